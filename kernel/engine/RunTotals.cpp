#include "RunTotals.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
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
    // The simplified regime keeps its pumped volumes in the stages.
    t.taken = network->balance_.injected;
    for (const StageRecord& stage : model->stages())
        t.taken += stage.totInjVol;
    t.drawn = network->balance_.drawnFromMatrix;
    t.leakedOff = network->balance_.leakedOff();
    return t;
}

void RunTotals::Meter::start() {
    const Global* model = Global::instance();
    lastTime_ = model ? model->clock().time : 0.0;
    if (!started_) {
        const RunTotals t = measure(true);
        initialStore_ = t.stored;
        initialTaken_ = t.taken;
        initialDrawn_ = t.drawn;
        initialLeakedOff_ = t.leakedOff;
    }
    started_ = true;
}

void RunTotals::Meter::step() {
    const Global* model = Global::instance();
    if (!model) return;
    const double t = model->clock().time;
    const double dt = t - lastTime_;
    lastTime_ = t;
    const FluidBHContainer* wells = model->boreholeNetwork();
    if (!wells || !(dt > 0.0)) return;
    // q dt over the well nodes that feed a cluster, in chain order
    double rate = 0.0;
    for (const auto& well : wells->boreholes_)
        for (int i = 0; i < well->nodeCount(); ++i)
            rate += well->node(i).clusterRate_;
    delivered_ += rate * dt;
}

double RunTotals::Meter::injected() const {
    double pumped = 0.0;
    if (const Global* model = Global::instance())
        for (const StageRecord& stage : model->stages())
            pumped += stage.totInjVol;
    return delivered_ + pumped;
}

} // namespace morvellattice
