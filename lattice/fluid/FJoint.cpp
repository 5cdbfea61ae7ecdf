/*
 * Keeps the state of a fluid joint and its ties to spring, pipes and cluster, and derives
 * aperture, conductivity and the upstream neighbour from them. Rarely needed data lives outside
 * the record: cold groups are made on demand, while reserved values and stored spring ids sit in
 * one process-wide table behind a mutex, with two flags in the joint telling whether an entry
 * exists. A new spring goes through setSpring, which raises the link edit count and passes a
 * changed open state on to the pipes. setCluster books the joint's area with the cluster, whose
 * pressure and joint set findUpstream later reads.
 */
#include "fluid/FJoint.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/IMPIDomain.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJointSpringLinks.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/JointConductivityTerms.h"
#include "fluid/Pipe.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace morvellattice {

namespace {

using units::cubicFeetPerCubicMetre;
// Conductivity m3 -> mD ft with feetPerMetre.
using units::millidarcyPerSquareMetre;

// Limit of accumulator class k (1..5) of the library configuration: pipes
// add to a joint from any thread, so the deterministic modes take fixed point
// (a limit of 0 as its default); mode 0 takes compensated sums.
double limitOfClass(int k) { return morvel::Accumulator::config_.orderFreeLimit(size_t(k - 1)); }

// Binding these references calls both pool functions while statics are initialized, so the pools
// are built then and not at the first joint.
[[maybe_unused]] morvel::BlockMemory& poolAtLoad = FJoint::pool();
[[maybe_unused]] morvel::BlockMemory& coldPoolAtLoad = FJointThermal::coldPool();

// The joints' reserved values other than (+0, +0) and stored spring
// references, by joint. Never destroyed: joints may outlive the statics at
// exit.
struct SideValues {
    double reserved1 = 0.0;
    double reserved2 = 0.0;
    int64_t springId = 0;
};
struct SideTable {
    std::mutex lock;
    // The key is the joint's address, so the destructor has to remove the entry: the same address
    // can later belong to another joint.
    std::unordered_map<const FJoint*, SideValues> values;
};
SideTable& sideTable() {
    static SideTable* table = new SideTable;
    return *table;
}

// Compares bits, not values: -0.0 equals 0.0 but has its sign bit set, so it is stored and read
// back with its sign.
bool positiveZero(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof(bits));
    return bits == 0;
}

// The read interface (getEffectiveAperture, getConductivity) is handed no
// model: it reads the process's current one.
JointConductivityTerms readerTerms() { return JointConductivityTerms::of(Global::instance()); }

} // namespace

// The sequence number decides, which keeps the order independent of memory layout; the address
// only separates distinct pipes that share a number, which would otherwise compare as equivalent.
bool PipeOrder::operator()(const Pipe* a, const Pipe* b) const {
    if (a->seq_ != b->seq_) return a->seq_ < b->seq_;
    return a < b;
}

// Records of 8-byte alignment at most, in 8-byte steps (a 392-byte joint
// would take 400 bytes of a block in 16-byte ones).
static_assert(alignof(FJoint) <= 8, "the joint pool hands out 8-byte aligned records");
// A field that changes the record size stops the build here, so the size cannot grow unnoticed.
static_assert(sizeof(FJoint) == 384, "a fluid joint takes 384 bytes of the joint pool");

morvel::BlockMemory& FJoint::pool() {
    static morvel::BlockMemory memory(256000, "fjointMemory", 8);
    return memory;
}

morvel::BlockMemory& FJointThermal::coldPool() {
    static morvel::BlockMemory memory(65536, "fjointColdMemory", 8);
    return memory;
}

// Sets the accumulators' limits before any term is added; a merely default-constructed record
// would lack the configured ones.
FJointThermal FJointThermal::fresh() {
    FJointThermal t;
    t.heatExchange.setLimit(limitOfClass(5));
    t.heatTotal.setLimit(limitOfClass(5));
    t.rockHeat.setLimit(limitOfClass(5));
    return t;
}

FJointProppant FJointProppant::fresh() {
    FJointProppant p;
    p.proppantExchange.setLimit(limitOfClass(5));
    return p;
}

namespace fjointlinks {

namespace {
// Tells only that some link changed, not which: a reader remembers the number and compares it
// later. Here setSpring and the destructor raise it.
std::atomic<uint64_t> linkEdits{0};
} // namespace

uint64_t edits() { return linkEdits.load(std::memory_order_acquire); }
void noteEdit() { linkEdits.fetch_add(1, std::memory_order_acq_rel); }

} // namespace fjointlinks

FJoint::FJoint(int64_t seq) : seq_(seq) {
    averageLength_.setLimit(limitOfClass(1));
    unitRate_.setLimit(limitOfClass(2));
    maxRate_.setLimit(limitOfClass(3));
    flowRate_.setLimit(limitOfClass(4));
    // A joint created after the mask was set gets its cold groups at once; with mask 0 none is
    // made. Changing the mask does nothing to joints that already exist.
    if (const uint8_t born = groupsAtBirth().load(std::memory_order_acquire)) makeColdGroups(born);
}

FJoint::~FJoint() {
    fjointlinks::noteEdit();
    // A joint with neither flag has no entry, so it is destroyed without taking the table lock.
    if (hasReservedValues_ || hasStoredSpringId_) {
        SideTable& table = sideTable();
        std::lock_guard<std::mutex> hold(table.lock);
        table.values.erase(this);
    }
}

std::atomic<uint8_t>& FJoint::groupsAtBirth() {
    static std::atomic<uint8_t> groups{0};
    return groups;
}

// The edit functions are called for their effect of providing the group; the references they
// return are dropped.
void FJoint::makeColdGroups(uint8_t mask) {
    if (mask & thermalGroup) editThermal();
    if (mask & leakoffGroup) editLeakoff();
    if (mask & proppantGroup) editProppant();
    if (mask & twoFluidGroup) editTwoFluid();
    if (mask & stageBalanceGroup) editStageBalance();
    if (mask & groupingGroup) editGrouping();
}

double FJoint::reservedValue1() const {
    if (!hasReservedValues_) return 0.0;
    SideTable& table = sideTable();
    std::lock_guard<std::mutex> hold(table.lock);
    // at() relies on the flag and the table agreeing: a set flag without an entry would throw
    // std::out_of_range.
    return table.values.at(this).reserved1;
}

double FJoint::reservedValue2() const {
    if (!hasReservedValues_) return 0.0;
    SideTable& table = sideTable();
    std::lock_guard<std::mutex> hold(table.lock);
    return table.values.at(this).reserved2;
}

// Keeps the rule that an entry exists exactly while one of the two flags is set. Storing (+0, +0)
// in a joint that has no reserved values returns before the lock.
void FJoint::setReservedValues(double first, double second) {
    const bool none = positiveZero(first) && positiveZero(second);
    if (none && !hasReservedValues_) return;
    SideTable& table = sideTable();
    std::lock_guard<std::mutex> hold(table.lock);
    // The entry can go only if no spring id shares it; otherwise both zeros are written and the id
    // stays.
    if (none && !hasStoredSpringId_) {
        table.values.erase(this);
    } else {
        SideValues& v = table.values[this];
        v.reserved1 = first;
        v.reserved2 = second;
    }
    hasReservedValues_ = !none;
}

int64_t FJoint::storedSpringId() const {
    if (!hasStoredSpringId_) return 0;
    SideTable& table = sideTable();
    std::lock_guard<std::mutex> hold(table.lock);
    return table.values.at(this).springId;
}

void FJoint::setStoredSpringId(int64_t id) {
    SideTable& table = sideTable();
    std::lock_guard<std::mutex> hold(table.lock);
    table.values[this].springId = id;
    // The flag marks presence, not value, so a stored id of 0 still counts as stored and keeps the
    // entry alive.
    hasStoredSpringId_ = true;
}

void FJoint::clearStoredSpringId() {
    if (!hasStoredSpringId_) return;
    SideTable& table = sideTable();
    std::lock_guard<std::mutex> hold(table.lock);
    // Reserved values in the same entry must survive, so then only the id is zeroed.
    if (hasReservedValues_)
        table.values.at(this).springId = 0;
    else
        table.values.erase(this);
    hasStoredSpringId_ = false;
}

double FJoint::takeReservedValue1() {
    const double first = reservedValue1();
    // The argument reservedValue2() is evaluated before setReservedValues locks the table; the
    // mutex is not recursive, so reading it inside that lock would deadlock. If the second value
    // is +0 and no spring id is stored, the entry disappears.
    if (hasReservedValues_) setReservedValues(0.0, reservedValue2());
    return first;
}

const void* FJoint::convertToType(uint32_t type) const {
    if (type == typeCode) return this;
    // The cast matters because the result is a void pointer: it must hold the address of the
    // interface part, which can differ from the joint's own.
    if (type == interfaceTypeCode) return static_cast<const IFJoint*>(this);
    return ThingID::convertToType(type);
}

DVect3 FJoint::getPosition(bool units) const { return units::shown(position_, units, units::feetPerMetre); }

double FJoint::getPressure(bool units) const { return units::shown(pressure_, units, units::psiPerPascal); }

double FJoint::getVolume(bool units) const { return units::shown(volume_, units, cubicFeetPerCubicMetre); }

double FJoint::springValue() const { return spring_ ? spring_->getHydraulicStart() : 0.0; }

const ISpring* FJoint::getSpring() const { return spring_; }

double FJoint::getFlowRate(bool units) const {
    return units::shown(flowRate_.toDouble(), units, units::bblPerMinPerCubicMetrePerSecond);
}

double FJoint::getTemperature(bool units) const { return units::shownTemperature(temperature_, units); }

double FJoint::getInjectionRate(bool units) const {
    return units::shown(injectionRate_, units, units::bblPerMinPerCubicMetrePerSecond);
}

double FJoint::getAperture(bool units) const { return units::shown(aperture_, units, units::inchesPerMetre); }

// With units set, the aperture comes in inches and the result leaves in mD ft; the computation
// between is in SI. An aperture of 0 or less selects the effective aperture.
double FJoint::getConductivity(bool units, const double& aperture) const {
    const double a = units::toSI(aperture, units, units::metresPerInch);
    const double c = computeConductivity(a, readerTerms());
    return units ? c * millidarcyPerSquareMetre * units::feetPerMetre : c;
}

const ICluster* FJoint::getCluster() const { return cluster_; }

QString FJoint::getStateText() const {
    if (!spring_) return QString();
    if (spring_->brokenState() != 0) return QStringLiteral("MC");
    QString text = QStringLiteral("PEJ");
    // Bit 24 counts only on a spring with a joint property; without one, bit 5 can still give
    // "slipped". A broken spring returned earlier, whatever its flags.
    const uint32_t flags = spring_->flagWord();
    if (spring_->hasJointProp() && (flags & (1u << 24)))
        text += QStringLiteral(" open");
    else if (flags & (1u << 5))
        text += QStringLiteral(" slipped");
    return text;
}

double FJoint::getEffectiveAperture() const { return effectiveAperture(readerTerms()); }

double FJoint::effectiveAperture(const JointConductivityTerms& g) const {
    if (!g.allowApertureChange) return aperture_;
    // An aperture of 0.004 m under a cap of 0.003 m gives 0.003 m; a cap of 0 or less means no
    // cap.
    if (g.apertureCapMode == 1) return g.fixedApertureCap > 0.0 ? std::min(aperture_, g.fixedApertureCap) : aperture_;
    if (g.apertureCapMode == 2) {
        const Clust* cluster = spring_ ? Clust::ofSpring(*spring_) : nullptr;
        // The limit follows the cluster's average: factor 1.5 and average 0.002 m cap the joint at
        // 0.003 m. Without a cluster or a positive factor, the aperture stands.
        if (cluster && g.clusterCapFactor > 0.0) return std::min(aperture_, g.clusterCapFactor * cluster->avgAperture_);
    }
    return aperture_;
}

uint8_t FJoint::springStateNow() const {
    if (!spring_) return 0;
    const uint32_t flags = spring_->flagWord();
    // The cluster is looked up only on a spring that has a fluid link; without one, both the
    // wellbore and the cluster bit stay clear.
    const Clust* c = spring_->fluidLink() ? Clust::ofSpring(*spring_) : nullptr;
    const bool wellbore = c && (c->kind_ == Clust::OpenHole || c->kind_ == Clust::PerforationTunnel);
    return uint8_t((flags & (Spring::SKIP_MECH | Spring::INACTIVE) ? 0 : springOpen) |
                   (flags & Spring::IMPERMEABLE_JOINT ? springImpermeable : 0) | (wellbore ? springWellbore : 0) |
                   (c ? springCluster : 0));
}

// The pointer has to be stored before the refresh, which reads the new spring's flags and cluster.
void FJoint::setSpring(SpringML* spring) {
    spring_ = spring;
    fjointlinks::noteEdit();
    refreshSpringState();
}

// The state byte is a snapshot: a change of the spring's flags reaches the pipes only through this
// call. It is stored before the loop, so a pipe that asks this joint sees the new state.
void FJoint::refreshSpringState() {
    const uint8_t now = springStateNow();
    if (now == springState_) return;
    springState_ = now;
    for (Pipe* p : pipes_)
        p->refreshOpen();
}

double FJoint::getLeakoffVolume(bool units) const {
    return units::shown(leakoff().leakoffVolume, units, cubicFeetPerCubicMetre);
}

// The ids are the sequence numbers of the pipes, cut to 32 bits; getNeighbourNames gives those of
// the joints at the other ends.
std::vector<int32_t> FJoint::getNeighbourIds() const {
    std::vector<int32_t> ids;
    ids.reserve(pipes_.size());
    for (const Pipe* p : pipes_)
        ids.push_back(int32_t(p->seq_));
    return ids;
}

const IPipe* FJoint::getPipeAt(int index) const {
    if (index < 0 || size_t(index) >= pipes_.size()) throw std::out_of_range("invalid vector subscript");
    return *(pipes_.begin() + index);
}

const ICluster* FJoint::getSpringCluster() const { return spring_ ? Clust::ofSpring(*spring_) : nullptr; }

QStringList FJoint::getNeighbourNames() const {
    // The set drops a neighbour reached by two pipes and sorts by number, so 9 comes before 10,
    // unlike in a text sort.
    std::set<int64_t> seqs;
    for (const Pipe* p : pipes_) {
        for (const FJoint* end : {p->fjoint1_, p->fjoint2_})
            if (end && end != this) seqs.insert(end->seq_);
    }
    QStringList names;
    for (int64_t s : seqs)
        names.append(QString::number(s));
    return names;
}

bool FJoint::isOwnedHere() const {
    const morvelxd::IMPIDomain* domain = defaultProcessDomain();
    // Without an initialized domain one process holds the whole model, so every joint counts as
    // owned.
    if (!domain || !domain->isInitialized()) return true;
    const double p[3] = {position_.x(), position_.y(), position_.z()};
    return domain->fjointOwnership(p, nullptr, nullptr) == 1;
}

void FJoint::setCluster(Clust* cluster) {
    if (!cluster) return;
    // Only the first cluster of a joint receives its area, and only from the owning process, so
    // the sum over the processes holds it once. A null cluster was ignored above, so this call
    // cannot detach a joint.
    if (!cluster_ && spring_ && isOwnedHere()) {
        const Global* model = Global::instance();
        const Lattice* lattice = model ? model->L() : nullptr;
        if (!lattice) throw Exception("FJoint::setCluster: the model has no lattice");
        // Cross-section pi (s/2)^2 of the joint's spring.
        const double s = lattice->springRadius(spring_);
        // A value s of 0.2 gives pi x 0.25 x 0.04, about 0.0314.
        const double area = M_PI * 0.25 * s * s;
        std::lock_guard<CheapSpinLock> guard(cluster->lock_);
        cluster->areaIncrement_.add(area);
    }
    if (cluster != cluster_) {
        // The upstream joint was found for the former cluster and means nothing in the new one.
        upstream_ = nullptr;
        cluster_ = cluster;
    }
}

double FJoint::updateProppantConcentration(const double& threshold, const double& normal, const double& offset,
                                           const double& area, bool twoFluids) {
    if (volume_ != 0.0 && oldVolume_ != 0.0) {
        // c' = c V0 / V
        const double ratio = oldVolume_ / volume_;
        // The proppant amount c V is kept: c = 0.3 with the volume shrinking from 2 to 1.5 gives
        // 0.4. A result that is zero, negative or NaN leaves the old concentration.
        const double c = proppantConcentration_ * ratio;
        if (c > 0.0) proppantConcentration_ = c;
        if (twoFluids) {
            const double f0 = twoFluid().fluidFraction;
            const double f = f0 * ratio;
            // The fluid fraction scales alike but stops at 1: 0.9 x 4/3 = 1.2 becomes 1.0.
            setFluidFraction(std::min(f > 0.0 ? f : f0, 1.0));
        }
    }
    // A pack fuller than the maximum volume fraction carries -N / A - p.
    double stress = 0.0;
    // Uses the concentration just updated. With N = -5e6, A = 2 and p = 1e6 the pack carries 2.5e6
    // - 1e6 = 1.5e6; a negative result becomes 0.
    if (proppantConcentration_ != 0.0 && threshold / proppantConcentration_ < 1.0 && area != 0.0)
        stress = std::max(0.0, -normal / area - offset);
    // A zero is written only where the group already exists: it clears an old stress without
    // making a group for a joint that has no proppant.
    if (stress != 0.0 || hasProppant()) editProppant().proppantStress = stress;
    return stress;
}

JointConductivityTerms JointConductivityTerms::of(const Global* model) {
    JointConductivityTerms t;
    // Without a model the default terms are returned; if their network pointer is null,
    // computeConductivity gives 0.
    if (!model) return t;
    const Global::Fluid& g = model->fluid();
    t.allowApertureChange = g.allowApertureChange;
    t.apertureCapMode = g.apertureCapMode;
    t.fixedApertureCap = g.fixedApertureCap;
    t.clusterCapFactor = g.clusterCapFactor;
    t.proppantStressLimit = model->proppant().proppantStressLimit;
    t.permeabilityMethod = model->proppant().permeabilityMethod;
    t.proppant = model->boreholeNetwork();
    return t;
}

double FJoint::computeConductivity(const double& a, const JointConductivityTerms& terms) const {
    const double stress = std::min(terms.proppantStressLimit, FJoint::proppant().proppantStress);
    const FluidBHContainer* proppant = terms.proppant;
    if (!proppant) return 0.0;
    // The aperture passed in acts as an upper limit: 0.003 on a joint 0.005 wide gives 0.003,
    // while 0.008 leaves 0.005.
    const double w = terms.allowApertureChange && a > 0.0 ? std::min(aperture_, a) : effectiveAperture(terms);
    // Curves take the areal proppant mass w c rho_p; the stress table a
    // permeability, times the width.
    if (terms.permeabilityMethod != 0)
        return proppant->proppantPermeability(w * proppantConcentration_ * proppant->particleDensity_, stress);
    return w * proppant->proppantPermeability(proppantConcentration_, stress);
}

void FJoint::applyDepletionPressure(const double& value, double cavitationPressure) {
    if (aperture_ <= 0.0) return;
    pressure_ = value;
    saturation_ = 1.0;
    // Only a cavitation pressure of exactly 0 turns a negative pressure into an empty joint; with
    // another value the negative pressure stays and the saturation remains 1.
    if (value < 0.0 && cavitationPressure == 0.0) {
        pressure_ = 0.0;
        saturation_ = 0.0;
    }
}

double FJoint::nodeLevel(const Lattice* lattice) const {
    if (!spring_) return 0.0;
    if (!lattice) throw Exception("FJoint::nodeLevel: the model has no lattice");
    // The mean keeps halves: marks 4 and 5 give 4.5.
    return 0.5 * double(lattice->nodeAt(spring_->end1()).mark_ + lattice->nodeAt(spring_->end2()).mark_);
}

double FJoint::springSize(const Lattice* lattice) const { return springSize(lattice, nullptr); }

double FJoint::springSize(const Lattice* lattice, const NodeArray* nodes) const {
    if (!spring_) return 1.0;
    if (!lattice) throw Exception("FJoint::springSize: the model has no lattice");
    const int64_t e1 = spring_->end1(), e2 = spring_->end2();
    // Bound, node i's record is record i of the array's store.
    if (nodes && nodes->isBound()) {
        const int64_t n = int64_t(nodes->size());
        // Both ends must lie inside the array and have a node before the store is indexed;
        // otherwise the lattice lookup below supplies the same mean.
        if (e1 >= 0 && e1 < n && e2 >= 0 && e2 < n && (*nodes)[size_t(e1)] && (*nodes)[size_t(e2)]) {
            const NodeStore::State* const state = nodes->store().state.data();
            return 0.5 * (state[e1].sizeFactor + state[e2].sizeFactor);
        }
    }
    return 0.5 * (lattice->nodeAt(e1).sizeFactor() + lattice->nodeAt(e2).sizeFactor());
}

FJoint* FJoint::neighbourThrough(const Pipe& pipe) const { return pipe.other(this); }

FJoint* FJoint::findUpstream(Clust* cluster, bool& reached, const Lattice* lattice) const {
    if (!cluster) return nullptr;
    const double m = nodeLevel(lattice);
    const double d0 = cluster->pressure_ - cluster->pressureDrop_;
    // Returns before reached is touched, so the caller's value survives when the driving pressure
    // is below 100.
    if (d0 < 100.0) return nullptr;
    reached = true;
    int64_t count = 0;
    double best = d0;
    FJoint* candidate = nullptr;
    for (const Pipe* p : pipes_) {
        FJoint* n = neighbourThrough(*p);
        if (!n || !n->isOpen()) continue;
        // A neighbour in the cluster's own joint set ends the search at once, whatever the
        // pressures or the share of linked neighbours.
        if (cluster->fluidJointSet_.count(n)) return n;
        if (n->cluster_ != cluster) {
            if (n->upstream_) ++count;
            continue;
        }
        const double h = n->pressure_;
        // One neighbour in the same cluster that is not plugged and has a lower pressure than this
        // joint is enough to clear reached.
        if (!n->pluggedWithFines_ && pressure_ > h) reached = false;
        const double dp = d0 - h;
        // Picks the pressure nearest below d0: with d0 = 1e6, neighbours at 4e5 and 7e5 give dp
        // 6e5 and 3e5, so the second wins. Starting best at d0 also rules out pressures of 0 or
        // less.
        if (!(dp > 0.0 && dp < best)) {
            if (n->upstream_) ++count;
            continue;
        }
        if (!n->upstream_) continue;
        ++count;
        // A neighbour fed by this joint would close a loop of two; it counts as linked but cannot
        // be chosen.
        if (n->upstream_ == this) continue;
        if (m >= n->nodeLevel(lattice)) {
            best = dp;
            candidate = n;
        }
    }
    if (pipes_.empty()) return nullptr;
    // More than 0.3 of all pipes, closed ones included, must lead to a neighbour with an upstream
    // joint: 1 of 4 is too few, 2 of 4 is enough.
    return double(count) / double(pipes_.size()) > 0.3 ? candidate : nullptr;
}

} // namespace morvellattice
