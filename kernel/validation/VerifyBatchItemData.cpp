// Kernel::verifyBatchItemData: the checks of one batch step against the
// fluid settings of the model.

#include "core/Kernel.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"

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
    return errors.isEmpty();
}

} // namespace morvellattice
