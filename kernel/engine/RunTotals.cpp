#include "RunTotals.h"
#include "events/AEContainer.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/FixedSum.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "events/AESlipJoint.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/SimplifiedLogic.h"
#include "fluid/StageRecord.h"
#include "mechanics/SpringCount.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/ZoneSB.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace morvellattice {

RunTotals RunTotals::measure(bool withVolumes) {
    RunTotals t;
    const Global* model = Global::instance();
    if (!model || !model->L()) return t;
    t.time = model->clock().time;
    t.steps = uint64_t(model->clock().stepCount);
    t.brokenSprings = model->L()->brokenSpringCount();
    const FluidJoint* network = model->fluidNetwork();
    if (!withVolumes || !network) return t;
    if (model->simplifiedLogic().active) {
        t.stageBooks = true;
        for (const StageRecord& stage : model->stages()) {
            t.taken += stage.totInjVol;
            t.stored += stage.storedVol;
            t.unbalanced += stage.unbalVol;
            t.leakedOff += stage.leakedOffVol;
        }
        return t;
    }
    // Each process of a split run holds the joints it owns: the stored
    // volume and the shortfall are the exact sums of every process's terms,
    // the one-process bits. Every process books the whole network's balance.
    FixedSum v[2] = {network->heldVolumeTerms(), network->shortfallTerms_};
    if (splitDomain()) FixedSum::allReduce(v, 2);
    t.stored = v[0].value();
    t.taken = network->balance_.injected;
    t.drawn = network->balance_.drawnFromMatrix;
    t.leakedOff = network->balance_.leakedOff();
    t.shortfall = v[1].value();
    return t;
}

RunTotals::Counts RunTotals::counts() {
    Counts c;
    const Global* model = Global::instance();
    const Lattice* lattice = model ? model->L() : nullptr;
    if (!lattice) return c;
    c.tensionEvents = double(lattice->tensionEventCount());
    c.slipEvents = double(lattice->slipEventCount());
    const morvelxd::IMPIDomain* domain = splitDomain();
    if (!domain) {
        c.nodes = double(lattice->nodeArray().size());
        c.springs = double(lattice->springCount());
        c.brokenSprings = double(lattice->brokenSpringCount());
        return c;
    }
    c.nodes = double(std::min<int64_t>(domain->ownNodeCount(), int64_t(lattice->nodeArray().size())));
    // A joint spring across a cut slips on both sides: its event counts
    // where its centre lies (tension events are kept there only).
    c.slipEvents = 0.0;
    for (const AESlipJoint* e : lattice->acousticEmission().slipEvents_) {
        const double p[3] = {e->position_.x(), e->position_.y(), e->position_.z()};
        if (domain->processOfPoint(p) == domain->getRank()) c.slipEvents += 1.0;
    }
    const int64_t ownSprings = domain->ownSpringCount();
    for (const SpringML* s : lattice->springs()) {
        if (!s) continue;
        const DVect3 m = (lattice->nodeAt(s->end1()).pos() + lattice->nodeAt(s->end2()).pos()) * 0.5;
        if (!countsSpringHere(ownSprings < 0 || s->id_ < ownSprings, m)) continue;
        c.springs += 1.0;
        if (s->brokenState() != 0) c.brokenSprings += 1.0;
    }
    return c;
}

RunTotals::SubLatticeCounts RunTotals::subLatticeCounts() {
    SubLatticeCounts c;
    const Global* model = Global::instance();
    if (!model || !model->L() || !model->isSubLatticeActive() || !model->subLattice()) return c;
    const GridSB& grid = model->subLattice()->grid();
    const NodeArray& nodes = grid.nodes();
    const int64_t nodeCount = int64_t(nodes.size());
    // A spring counts on the process whose box holds the first of its end
    // nodes in (x, y, z) order (a process builds the springs of which it
    // owns an end, so that one holds it; a midpoint at a corner of four
    // boxes may lie in a box that holds neither end), a point beyond every
    // box on rank 0.
    const morvelxd::IMPIDomain* domain = splitDomain();
    auto here = [domain](const DVect3& m) {
        if (!domain) return true;
        const double point[3] = {m.x(), m.y(), m.z()};
        const int32_t owner = domain->processOfPoint(point);
        return owner == domain->getRank() || (owner < 0 && domain->getRank() == 0);
    };
    for (const ZoneSB* zone : grid.zones()) {
        c.activeZones.push_back(zone->isActive() ? 1.0 : 0.0);
        if (!zone->isActive()) continue;
        for (const ISpring* s : zone->springs()) {
            const int64_t e1 = s->end1(), e2 = s->end2();
            if (e1 < 0 || e2 < 0 || e1 >= nodeCount || e2 >= nodeCount) continue;
            const DVect3& a = nodes[size_t(e1)]->pos();
            const DVect3& b = nodes[size_t(e2)]->pos();
            const bool aFirst = a.x() != b.x() ? a.x() < b.x() : a.y() != b.y() ? a.y() < b.y() : a.z() <= b.z();
            if (!here(aFirst ? a : b)) continue;
            c.springs += 1.0;
            if (s->brokenState() != 0) c.brokenSprings += 1.0;
        }
    }
    return c;
}

namespace {

// What the wells send into the clusters now, m3/s, in chain order: the
// injection rates of the inside joints of a kind-0 cluster, which feed the
// joints during the next step (they are set at the end of a step's wellbore
// flow), and the rates of the well nodes into open-hole and tunnel
// clusters, which raise the well volume in the same step. 0 without wells
// and while the simplified regime pumps through the stages instead. Each
// the exact sum of its rates (FixedSum), rounded once: a split run adds
// the rates of every process's joints, the one-process bits.
struct WellRates {
    double next = 0.0;
    double same = 0.0;
};

// The injection rates of the joints, of all of them or (a split run) of
// those this process owns.
void addJointRates(FixedSum& sum, const QVector<IFJoint*>& joints) {
    for (const IFJoint* joint : joints)
        sum.add(static_cast<const FJoint*>(joint)->injectionRate_);
}

// The same sum when every joint holds rate: the product count x rate,
// exactly, as its rounded value and the rounding's error (a product of two
// doubles is their sum).
void addEqualRates(FixedSum& sum, double rate, int32_t count) {
    const double product = rate * double(count);
    sum.add(product);
    sum.add(std::fma(rate, double(count), -product));
}

void addOwnedJointRates(FixedSum& sum, const QVector<IFJoint*>& joints) {
    for (const IFJoint* joint : joints) {
        const FJoint& j = *static_cast<const FJoint*>(joint);
        if (!j.isGhost_ && j.isOwnedHere()) sum.add(j.injectionRate_);
    }
}

// The rates of the clusters met: seen holds each kind-0 cluster met, with
// the count of its injections (Clust::insideRate_) when it was read. A
// cluster whose inside joints all took the well's share by an injection
// since the previous reading adds that share as often as it has joints;
// the others are read joint by joint. Collective in a split run.
WellRates wellRates(const Global& model, std::vector<RunTotals::Meter::SeenCluster>& seen) {
    WellRates r;
    const size_t kept = seen.size();
    size_t next = 0;
    const FluidBHContainer* wells = model.boreholeNetwork();
    if (!wells || model.simplifiedLogic().active) {
        seen.clear();
        return r;
    }
    // A split run meters each process's share: the joints it owns, and the
    // wells (held alike by every process) on rank 0; then every process
    // adds every share.
    const morvelxd::IMPIDomain* domain = splitDomain();
    const bool wellsHere = !domain || domain->getRank() == 0;
    FixedSum sums[2]; // next, same
    // A few clusters per well: the ones met so far, searched in turn.
    for (const auto& well : wells->boreholes_)
        for (int i = 0; i < well->nodeCount(); ++i) {
            const FluidBHNode& node = well->node(i);
            const Clust* c = node.cluster_;
            if (!c) continue;
            if (c->kind_ == Clust::OpenHole || c->kind_ == Clust::PerforationTunnel) {
                if (wellsHere) sums[1].add(node.clusterRate_);
            } else if (std::find_if(seen.begin(), seen.begin() + next, [c](const RunTotals::Meter::SeenCluster& s) {
                           return s.cluster == c;
                       }) == seen.begin() + next) {
                const Clust::InsideRate& share = c->insideRate_;
                // Only a split run's exchange makes ghost joints: one
                // process reads the rate alone, a line of each joint.
                if (domain)
                    addOwnedJointRates(sums[0], c->fJointsIn_);
                else if (next < kept && seen[next].cluster == c && seen[next].writes != share.writes &&
                         c->insideRateKnown())
                    addEqualRates(sums[0], share.rate, share.count);
                else
                    addJointRates(sums[0], c->fJointsIn_);
                if (next < kept && seen[next].cluster == c) {
                    seen[next].writes = share.writes;
                } else {
                    const RunTotals::Meter::SeenCluster met{c, share.writes};
                    if (next < kept)
                        seen[next] = met;
                    else
                        seen.push_back(met);
                }
                ++next;
            }
        }
    seen.resize(next);
    if (domain) FixedSum::allReduce(sums, 2);
    r.next = sums[0].value();
    r.same = sums[1].value();
    return r;
}

} // namespace

FluidMeterRecord RunTotals::Meter::record() {
    const Global* model = Global::instance();
    const FluidJoint* network = model ? model->fluidNetwork() : nullptr;
    return network ? network->meter_ : FluidMeterRecord();
}

void RunTotals::Meter::setRecord(const FluidMeterRecord& r) {
    Global* model = Global::instance();
    if (FluidJoint* network = model ? model->fluidNetwork() : nullptr) network->meter_ = r;
}

void RunTotals::Meter::start() {
    const Global* model = Global::instance();
    FluidMeterRecord r = record();
    const bool continued = !started_ && r.metered;
    if (!continued) {
        r.deliveredUntil = model ? model->clock().time : 0.0;
        r.lastRate = model ? wellRates(*model, seen_).next : 0.0;
    }
    if (!r.metered) {
        const RunTotals t = measure(true);
        r.initialStored = t.stored;
        r.initialTaken = t.taken;
        r.initialDrawn = t.drawn;
        r.initialLeakedOff = t.leakedOff;
        r.initialUnbalanced = t.unbalanced;
        r.initialPumped = 0.0;
        if (model)
            for (const StageRecord& stage : model->stages())
                r.initialPumped += stage.totInjVol;
        r.metered = true;
    }
    setRecord(r);
    started_ = true;
    closeFluidOffRun();
    if (model && model->fluidNetwork() && !model->lastCycle().fluid) {
        const RunTotals t = measure(true);
        const double at[5] = {t.stored, t.taken, t.drawn, t.leakedOff, t.unbalanced};
        std::copy(at, at + 5, fluidOffStart_);
        fluidOffOpen_ = true;
    }
}

void RunTotals::Meter::finish() { closeFluidOffRun(); }

void RunTotals::Meter::closeFluidOffRun() {
    if (!fluidOffOpen_) return;
    fluidOffOpen_ = false;
    const RunTotals t = measure(true);
    FluidMeterRecord r = record();
    r.initialStored += t.stored - fluidOffStart_[0];
    r.initialTaken += t.taken - fluidOffStart_[1];
    r.initialDrawn += t.drawn - fluidOffStart_[2];
    r.initialLeakedOff += t.leakedOff - fluidOffStart_[3];
    r.initialUnbalanced += t.unbalanced - fluidOffStart_[4];
    setRecord(r);
}

void RunTotals::Meter::step() {
    // Called at every model step: the network's record in place.
    Global* model = Global::instance();
    FluidJoint* network = model ? model->fluidNetwork() : nullptr;
    if (!network) return;
    FluidMeterRecord& r = network->meter_;
    const double t = model->clock().time;
    const double dt = t - r.deliveredUntil;
    r.deliveredUntil = t;
    // The step just done fed the joints the rates read before it.
    const WellRates rates = wellRates(*model, seen_);
    if (dt > 0.0) r.delivered += (r.lastRate + rates.same) * dt;
    r.lastRate = rates.next;
}

double RunTotals::Meter::injected() const {
    double pumped = 0.0;
    if (const Global* model = Global::instance())
        for (const StageRecord& stage : model->stages())
            pumped += stage.totInjVol;
    const FluidMeterRecord r = record();
    return r.delivered + pumped - r.initialPumped;
}

double RunTotals::Meter::initialStore() const { return record().initialStored; }
double RunTotals::Meter::initialTaken() const { return record().initialTaken; }
double RunTotals::Meter::initialDrawn() const { return record().initialDrawn; }
double RunTotals::Meter::initialLeakedOff() const { return record().initialLeakedOff; }
double RunTotals::Meter::initialUnbalanced() const { return record().initialUnbalanced; }

} // namespace morvellattice
