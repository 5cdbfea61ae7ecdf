#pragma once
// The process-wide settings of the extended-precision sums come from the
// model description: initialisation and a restore put them in force before
// any node or fluid joint is made, so that a restored run sums as the run
// that saved it did.

#include "model/ModelData.h"

#include "worrin/Accumulator.h"

namespace morvellattice {

inline morvel::AccumulatorConfig accumulatorSettings(const ModelData& model) {
    morvel::AccumulatorConfig c;
    c.deterministicType = model.deterministicBehaviorType;
    c.limits = {{model.avgPipeLengthAccumulatorLimit, model.unbalancedFlowRateAccumulatorLimit,
                 model.maxFlowRateAccumulatorLimit, model.flowRateAccumulatorLimit,
                 model.proppantConcIncrementAccumulatorLimit, model.nodalForcesAccumulatorLimit,
                 model.momentAccumulatorLimit}};
    return c;
}

inline void applyAccumulatorSettings(const ModelData& model) {
    morvel::Accumulator::config_ = accumulatorSettings(model);
}

} // namespace morvellattice
