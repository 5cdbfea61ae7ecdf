/*
 * Keeps one zone's spring list and computes fracture data, mean stress and mid-plane fluxes from
 * it on demand. Fracture data and stress share one lazily created record that the zone owns, while
 * the fluxes are returned by value and leave the record alone. For fracture data, each listed
 * spring passes through crackShare, which decides whether it counts and fills its share; the
 * record then sums and averages the shares. Spring pointers and packed codes sit in two parallel
 * lists, so an index must mean the same spring in both.
 */
#include "zones/ZoneExport.h"

#include "assembly/Global.h"
#include "assembly/LatticeModel.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <cmath>

namespace morvellattice {

namespace {

constexpr uint32_t impermeableJointFlag = 0x20000;
// Used for two quantities: the component of the unit direction along the plane's normal, and the
// distance in m from the start point to the plane.
constexpr double parallelTolerance = 1e-7;

void requireLattice(const ILattice* lattice, const char* operation) {
    if (!lattice) throw Exception("%1 needs the lattice", operation);
}

// A missing node raises an Exception that names its index, so callers can use the position without
// a check.
DVect3 endPosition(const ILattice& lattice, int64_t end) {
    const INode* node = lattice.node(end);
    if (!node) throw Exception("Zone data: node %1 of a zone spring does not exist", end);
    return node->position(false);
}

// Whether the line p + t n crosses the mid-plane of box normal to axis at a
// point inside the box (bounds inclusive) on the two other axes.
bool crossesMidPlane(const DCube& box, int axis, const DVect3& p, const DVect3& n) {
    // Example: with the plane at x = 1, p.x = 0.5 and n = (0.6, 0.8, 0), a is 0.5 and t = 0.5 /
    // 0.6 = 0.833, so q.x = 1 and q.y = p.y + 0.667. The step t is not limited to the spring's
    // length: the line counts, not the segment.
    const double g = n[axis];
    if (std::fabs(g) < parallelTolerance) return false;
    const double a = box.centre()[axis] - p[axis];
    // p on the plane: the line meets it at p itself.
    const DVect3 q = std::fabs(a) < parallelTolerance ? p : p + n * (a / g);
    for (int b = 0; b < 3; ++b) {
        // On its own axis q already lies on the mid-plane.
        if (b == axis) continue;
        if (q[b] < box.lower()[b] || q[b] > box.upper()[b]) return false;
    }
    return true;
}

} // namespace

// Returns false for a spring that does not count and leaves share untouched. True means the spring
// must be added, even when the share is inactive.
bool crackShare(const ILattice& lattice, const ISpring& s, bool includeIntact, double apertureArgument, bool cubicLaw,
                bool activeOnly, CrackShare& share) {
    // A crack: a spring with a fluid element that is broken, seeded as a
    // crack, or intact and permeable when intact springs are included.
    if (!s.hasFluidElement()) return false;
    // The joint flag matters only for intact springs that are no initial crack; a broken spring
    // counts even when it carries the flag.
    const bool counted =
        s.brokenState() != 0 || s.isInitialCrack() || (includeIntact && (s.flagWord() & impermeableJointFlag) == 0);
    if (!counted) return false;
    // The caller reuses one share for the whole list, so it starts afresh here and keeps nothing
    // of the previous spring.
    share = CrackShare();
    share.active = !activeOnly || lattice.hasActiveFluidJoint(&s);
    // Still reported as counted, so that addCrack raises the number that the means are divided by.
    if (!share.active) return true;

    const DVect3 p1 = endPosition(lattice, s.end1());
    const DVect3 p2 = endPosition(lattice, s.end2());
    share.length = (p2 - p1).mag();
    share.fractureVolume = lattice.springArea(&s);
    share.fluidVolume = lattice.springAreaValue(&s);
    share.matrixPressure = s.matrixPressure(false);
    share.fluidFraction = lattice.springFluidFlag(&s);
    // Fracture permeability k (I - n n) of the spring, n along the spring.
    s.addPermeability(&lattice, &share.permeability, apertureArgument, cubicLaw);
    share.joint = s.hasJointProp();
    // Null without a joint; addCrack reads the name only when joint is set.
    share.jointSet = share.joint ? s.jointSetName() : nullptr;
    share.linkCount = int32_t(s.subLatticeLinkCount());
    return true;
}

ZoneExport::ZoneExport(const DCube& box) { setExtent(box); }

ZoneExport::~ZoneExport() { delete data_; }

// Both lists grow together, which keeps each code at its spring's index.
void ZoneExport::addSpring(const ISpring* spring, int32_t endCode, bool owner) {
    springs_.push_back(spring);
    springCodes_.push_back(zonecode::pack(endCode, owner));
}

// The vectors' reserve takes a total capacity, hence the current size is added to count.
void ZoneExport::reserveSprings(size_t count) {
    springs_.reserve(springs_.size() + count);
    springCodes_.reserve(springCodes_.size() + count);
}

// Returns the index of the first new entry. The new entries are null springs with code 0 and must
// all be filled before any computation, which dereferences every listed spring.
size_t ZoneExport::appendSpringRoom(size_t count) {
    const size_t first = springs_.size();
    springs_.resize(first + count, nullptr);
    springCodes_.resize(first + count, 0);
    return first;
}

// The volume is stored along with the box, so both change together.
double ZoneExport::setExtent(const DCube& box) {
    extent_ = box;
    volume_ = volume(false);
    return volume_;
}

double ZoneExport::volume(bool fieldUnits) const {
    const DVect3 e = extent_.upper() - extent_.lower();
    const double v = e.x() * e.y() * e.z();
    return units::shown(v, fieldUnits, units::cubicFeetPerCubicMetre);
}

// The flag falls with the record; otherwise the next computeFractureData would return a new, empty
// record as finished.
void ZoneExport::clearData() {
    delete data_;
    data_ = nullptr;
    dataComputed_ = false;
}

ZoneData& ZoneExport::ensureData() {
    if (!data_) data_ = new ZoneData;
    return *data_;
}

ZoneData* ZoneExport::fractureData(const ILattice* lattice, bool fieldUnits, bool includeIntact,
                                   const double* permeabilityArgs, bool cubicLaw, bool spare, bool activeOnly) {
    ensureData();
    return computeFractureData(lattice, fieldUnits, includeIntact, permeabilityArgs, cubicLaw, spare, activeOnly);
}

// The record is gathered in SI whatever the caller's unit flag: it is
// computed once and then read in either unit system through its accessors.
ZoneData* ZoneExport::computeFractureData(const ILattice* lattice, bool, bool includeIntact,
                                          const double* permeabilityArgs, bool cubicLaw, bool, bool activeOnly) {
    ZoneData& d = ensureData();
    // A finished record is returned whatever the arguments are: another includeIntact, aperture
    // argument or activeOnly takes effect only after clearData.
    if (dataComputed_) return data_;
    requireLattice(lattice, "Zone fracture data");

    // Start the sums afresh (an interrupted computation leaves none behind);
    // the stress fields stay.
    const SymTensor stress = d.stressTensor_;
    const double stressVolume = d.stressVolume_;
    d.reset();
    d.stressTensor_ = stress;
    d.stressVolume_ = stressVolume;

    const double apertureArgument = permeabilityArgs ? *permeabilityArgs : 0.0;
    CrackShare share;
    for (const ISpring* s : springs_)
        if (crackShare(*lattice, *s, includeIntact, apertureArgument, cubicLaw, activeOnly, share)) d.addCrack(share);
    d.finishCracks();
    // Set last, so an Exception from crackShare leaves the flag down and the next call computes
    // again.
    dataComputed_ = true;
    return data_;
}

void ZoneExport::computeStress(const ILattice* lattice, bool shearTerm) {
    computeStressOf(lattice, shearTerm, springs_);
}

// Pairs springs[i] with the zone's code i, so the given list must follow the order of the zone's
// own list; a shorter one uses the first codes.
void ZoneExport::computeStressOf(const ILattice* lattice, bool shearTerm, const std::vector<const ISpring*>& springs) {
    ZoneData& d = ensureData();
    d.reset();
    requireLattice(lattice, "Zone stress");
    if (springs.size() > springCodes_.size())
        throw Exception("Zone stress: %1 springs given, the zone has end codes for %2", int64_t(springs.size()),
                        int64_t(springCodes_.size()));

    // Sum of force x branch over the zone's share of each spring.
    double sums[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double volumeSum = 0.0;
    // The mask strips the owner flag: code 6 (owner bit 4 plus end code 2) is passed on as 2.
    for (size_t i = 0; i < springs.size(); ++i)
        lattice->accumulateSpringStress(springs[i], springCodes_[i] & zonecode::endMask, sums, &volumeSum, shearTerm);
    // Holds the summed shares even when the Voronoi case below divides by the box volume.
    d.stressVolume_ = volumeSum;

    const Lattice* own = lattice->lattice();
    // Without a lattice or model behind the interface, the summed shares are the divisor.
    const Global* model = own ? modelOf(*own) : nullptr;
    const bool voronoi = model && model->geometry().useVoronoi;
    const double divisor = voronoi ? volume(false) : volumeSum;
    // The tensor keeps the zero it got from the reset.
    if (divisor == 0.0) return;
    d.stressTensor_ = SymTensor(sums[0], sums[1], sums[2], sums[3], sums[4], sums[5]).mul(1.0 / divisor);
}

// Shared by the three flux operations, which differ only in the value read from each spring. Every
// listed spring takes part regardless of its owner flag, so one listed in two zones can add to
// both.
template <typename Value> DVect3 ZoneExport::flux(const ILattice* lattice, Value value) const {
    requireLattice(lattice, "Zone flux");
    DVect3 f;
    for (const ISpring* s : springs_) {
        const double v = value(*s);
        const DVect3 p1 = lattice->nodePosition(s->end1(), false);
        const DVect3 p2 = lattice->nodePosition(s->end2(), false);
        const DVect3 n = (p2 - p1).unit();
        // One spring can add to several axes: v = 2 with n = (0.6, 0.8, 0) adds 1.2 to x and 1.6
        // to y if its line crosses both planes inside the box, and nothing to z.
        for (int axis = 0; axis < 3; ++axis)
            if (crossesMidPlane(extent_, axis, p1, n)) f[axis] += v * n[axis];
    }
    // Divide by the mid-plane areas; a flat zone has no flux density.
    const DVect3 e = extent_.upper() - extent_.lower();
    // Each area is the product of the two edges across the axis: a 2 x 3 x 4 box gives 12, 8 and
    // 6.
    const double areas[3] = {e.y() * e.z(), e.x() * e.z(), e.x() * e.y()};
    for (int axis = 0; axis < 3; ++axis)
        f[axis] = areas[axis] > 0.0 ? f[axis] / areas[axis] : 0.0;
    return f;
}

// The unit flag reaches only the spring's value; the areas stay in m2.
DVect3 ZoneExport::matrixFlowRateFlux(const ILattice* lattice, bool fieldUnits) const {
    return flux(lattice, [fieldUnits](const ISpring& s) { return s.matrixFlowRate(fieldUnits); });
}

DVect3 ZoneExport::matrixPressureFlux(const ILattice* lattice, bool fieldUnits) const {
    return flux(lattice, [fieldUnits](const ISpring& s) { return s.matrixPressure(fieldUnits); });
}

DVect3 ZoneExport::relativeMatrixPressureFlux(const ILattice* lattice, bool fieldUnits) const {
    return flux(lattice, [fieldUnits](const ISpring& s) { return s.relativeMatrixPressure(fieldUnits); });
}

} // namespace morvellattice
