// Kernel::verifyBatchItemData: the checks of one batch step against the
// fluid settings of the model, and of its times.

#include "core/Kernel.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <cmath>

namespace morvellattice {

bool Kernel::verifyBatchItemData(ModelData* model, BatchSimulationData* step, QStringList& errors,
                                 QStringList& /*warnings*/) {
    if (!step) return true;
    if (!model) {
        errors << QStringLiteral("No model description to verify.");
        return false;
    }
    const FluidSettings& fluid = model->fluid;
    if (model->fluidFlowOption &&
        fluid.baseFluidType.compare(QLatin1String(FluidSettings::noBaseFluid), Qt::CaseInsensitive) != 0) {
        if (step->fluidFlowType == 1)
            errors << QStringLiteral("Cannot run 'Simplified Fluid Logic' when 'Base Fluid Type' is specified.");
        if (fluid.highViscosityFluidType.isEmpty())
            errors << QStringLiteral("When a 'Base Fluid Type' is specified you must selct a 'High Viscosity "
                                     "Fluid' type.");
    }
    // The step's times: a step without end, or a clock set to no time, runs
    // no meaningful model.
    const QString name = step->description.isEmpty() ? QStringLiteral("Batch step")
                                                     : QStringLiteral("Batch step '%1'").arg(step->description);
    auto finite = [&](const char* item, double v) {
        if (!std::isfinite(v))
            errors << QStringLiteral("%1: '%2' is %3; it must be a finite number.")
                          .arg(name, QLatin1String(item), QString::number(v, 'g', 10));
    };
    finite("simulation time", step->simulationTime);
    if (step->reset.resetSimulationTime) finite("reset simulation time to", step->reset.newSimulationTime);
    return errors.isEmpty();
}

} // namespace morvellattice
