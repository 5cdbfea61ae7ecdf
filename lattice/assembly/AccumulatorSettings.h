#pragma once
// The process-wide settings of the extended-precision sums come from the
// model description: initialisation and a restore put them in force before
// any node or fluid joint is made, so that a restored run sums as the run
// that saved it did. The console engine's -acc replaces the description's
// "deterministic behavior type" before either (kernel/engine/README.md).
//
// A mode outside 0..2 or a negative limit is refused: the sums would be of
// a kind nobody asked for. A limit of 0 stands for its default.

#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <QString>

#include <cmath>

namespace morvellattice {

// Why the model's accumulation settings cannot be used; empty when they can.
inline QString accumulatorSettingsError(const ModelData& model) {
    if (model.deterministicBehaviorType < 0 || model.deterministicBehaviorType > 2)
        return QStringLiteral("The \"deterministic behavior type\" is %1: it must be 0 (non-deterministic), 1 "
                              "(deterministic, extended-precision floating point) or 2 (deterministic, 64-bit integer)")
            .arg(model.deterministicBehaviorType);
    const struct {
        const char* item;
        double value;
    } limits[] = {
        {"64-bit integer average pipe length accumulator limit", model.avgPipeLengthAccumulatorLimit},
        {"64-bit integer unbalanced flow rate accumulator limit", model.unbalancedFlowRateAccumulatorLimit},
        {"64-bit integer maximum flow rate accumulator limit", model.maxFlowRateAccumulatorLimit},
        {"64-bit integer flow rate accumulator limit", model.flowRateAccumulatorLimit},
        {"64-bit integer proppant conc. increment accumulator limit", model.proppantConcIncrementAccumulatorLimit},
        {"64-bit integer nodal forces accumulator limit", model.nodalForcesAccumulatorLimit},
        {"64-bit integer moment accumulator limit", model.momentAccumulatorLimit},
    };
    for (const auto& l : limits)
        if (!(l.value >= 0.0) || std::isinf(l.value))
            return QStringLiteral("The \"%1\" is %2: a limit must be a positive number, or 0 for its default")
                .arg(QLatin1String(l.item))
                .arg(l.value);
    return QString();
}

inline morvel::AccumulatorConfig accumulatorSettings(const ModelData& model) {
    morvel::AccumulatorConfig c;
    c.deterministicType = model.deterministicBehaviorType;
    c.limits = {{model.avgPipeLengthAccumulatorLimit, model.unbalancedFlowRateAccumulatorLimit,
                 model.maxFlowRateAccumulatorLimit, model.flowRateAccumulatorLimit,
                 model.proppantConcIncrementAccumulatorLimit, model.nodalForcesAccumulatorLimit,
                 model.momentAccumulatorLimit}};
    return c;
}

// Puts the model's settings in force; throws on settings that cannot be used.
inline void applyAccumulatorSettings(const ModelData& model) {
    const QString error = accumulatorSettingsError(model);
    if (!error.isEmpty()) throw Exception(error);
    morvel::Accumulator::config_ = accumulatorSettings(model);
}

} // namespace morvellattice
