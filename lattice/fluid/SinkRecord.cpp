/*
 * Turns the pressure sum gathered over a sink's joints into a mean and an opening test, lists the
 * joints in a repeatable order, and stores or restores the record according to the state version.
 */
#include "fluid/SinkRecord.h"

#include "core/Archive.h"
#include "fluid/FJoint.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include <algorithm>

namespace morvellattice {

std::vector<FJoint*> SinkRecord::orderedJoints() const {
    std::vector<FJoint*> ordered(joints.begin(), joints.end());
    // The address decides only between joints with equal sequence numbers.
    std::sort(ordered.begin(), ordered.end(),
              [](const FJoint* a, const FJoint* b) { return a->seq_ != b->seq_ ? a->seq_ < b->seq_ : a < b; });
    return ordered;
}

bool SinkRecord::thresholdReached(const ModelData& model) {
    const FluidSettings& f = model.fluid;
    // Set before the early return, so the threshold is refreshed even without a fixed boundary.
    thresholdPressure = ModelInSI::Sink::of(model).constantPressure;
    if (!f.sinkFixedBoundary) return false;
    return meanPressure() > thresholdPressure;
}

// The uncounted value of -1 also gives 0.
double SinkRecord::meanPressure() const { return jointCount > 0.0 ? pressureSum / jointCount : 0.0; }

void SinkRecord::archive(Archive& ar, int32_t minorVersion, const ModelData& model) {
    if (minorVersion >= 31) {
        ar.archiveAccumulator(energy);
        ar.archiveDouble(flowRate);
        if (minorVersion > 31) ar.archiveAccumulator(power);
        if (minorVersion > 32) ar.archiveDouble(temperature);
    }
    // What a continued run goes on from: the sums as they were, whether the
    // sink opened during the run (it stays open) and its pending watch.
    bool opened = active;
    if (minorVersion >= 37) {
        ar.archiveAccumulatorState(energy);
        ar.archiveAccumulatorState(power);
        ar.archiveBool(opened);
        ar.archiveBool(pending);
        ar.archiveDouble(thresholdPressure);
        ar.archiveDouble(pressureSum);
    }
    // Below version 37 nothing is read into opened, so the model setting alone decides.
    if (!ar.isStore()) active = model.fluid.sinkActive || (minorVersion >= 37 && opened);
}

} // namespace morvellattice
