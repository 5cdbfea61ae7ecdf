#include "RunTotals.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/StageRecord.h"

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
    t.stored = network->heldVolume();
    t.drawn = network->drawnVolume_ + network->heldVolume(true);
    for (const FJoint* j : network->fjoints_)
        if (!network->fjoints_.isGhost(j) && j->isOpen())
            t.leakedOff += j->leakoffVolume_ + j->matrixLeakoffVolume_.toDouble();
    return t;
}

RunTotals::Meter::Record RunTotals::Meter::record() const {
    const Global* model = Global::instance();
    const FluidJoint* network = model ? model->fluidNetwork() : nullptr;
    if (!network) return own_;
    const FluidJoint::Balance& b = network->balance_;
    return {b.metered, b.delivered, b.deliveredUntil, b.initialStored, b.initialDrawn, b.initialLeakedOff};
}

void RunTotals::Meter::setRecord(const Record& r) {
    Global* model = Global::instance();
    FluidJoint* network = model ? model->fluidNetwork() : nullptr;
    if (!network) {
        own_ = r;
        return;
    }
    network->balance_ = {r.metered, r.delivered, r.deliveredUntil, r.initialStored, r.initialDrawn, r.initialLeakedOff};
}

void RunTotals::Meter::start() {
    const Global* model = Global::instance();
    Record r = record();
    const bool continued = !started_ && r.metered;
    if (!continued) r.deliveredUntil = model ? model->clock().time : 0.0;
    if (!r.metered) {
        const RunTotals t = measure(true);
        r.initialStored = t.stored;
        r.initialDrawn = t.drawn;
        r.initialLeakedOff = t.leakedOff;
        r.metered = true;
    }
    setRecord(r);
    started_ = true;
}

void RunTotals::Meter::step() {
    const Global* model = Global::instance();
    if (!model) return;
    Record r = record();
    const double t = model->clock().time;
    const double dt = t - r.deliveredUntil;
    r.deliveredUntil = t;
    const FluidBHContainer* wells = model->boreholeNetwork();
    if (wells && dt > 0.0) {
        // q dt over the well nodes that feed a cluster, in chain order
        double rate = 0.0;
        for (const auto& well : wells->boreholes_)
            for (int i = 0; i < well->nodeCount(); ++i)
                rate += well->node(i).clusterRate_;
        r.delivered += rate * dt;
    }
    setRecord(r);
}

double RunTotals::Meter::injected() const {
    double pumped = 0.0;
    if (const Global* model = Global::instance())
        for (const StageRecord& stage : model->stages())
            pumped += stage.totInjVol;
    return record().delivered + pumped;
}

} // namespace morvellattice
