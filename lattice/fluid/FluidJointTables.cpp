// The fluid network's fluid table and flow calibration factor, and the
// model-build entry points that reach them.

#include "fluid/FluidJoint.h"

#include "assembly/ModelBuildStages.h"
#include "fluid/FlowCalibration.h"
#include "model/ModelData.h"

namespace morvellattice {

void FluidJoint::buildFluidTable(const ModelData& model) {
    fluidTable_.build(model);
    singleFluidIndex_ = fluidTable_.singleFluidIndex();
    singleFluid_ = fluidTable_.singleFluid();
    fluidIndexA_ = fluidTable_.fluidIndexA();
    fluidIndexB_ = fluidTable_.fluidIndexB();
}

void FluidJoint::applyFlowCalibration(const ModelData& model) {
    flowCalibrationFactor_ = flowCalibrationFactor(model.flowCalibrationFactors, model.fluid.fluidResolution);
}

namespace fluidnetwork {

void buildFluidTable(FluidJoint& network, ModelData& model) { network.buildFluidTable(model); }

// The model keeps the current fluid's viscosity (Pa s) as its fourth fluid
// value.
double currentFluidValue(const FluidJoint& network) { return network.fluidTable_.current().viscosity; }

void scalePressureDropWeight(FluidJoint& network, double factor) { network.pressureDropWeight_ *= factor; }

} // namespace fluidnetwork

} // namespace morvellattice
