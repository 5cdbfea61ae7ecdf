// The run options of a batch step, which the batch run and the console
// engine share.

#include "batch/StepOptions.h"

#include "cycle/SimulationOptions.h"
#include "model/UnitFactors.h"
#include "study/BatchSimulation.h"

namespace morvellattice {

namespace {

constexpr double secondsPerDay = 86400.0;

} // namespace

double stepSeconds(double time, int32_t unit) {
    if (unit == 1) return time * units::secondsPerMinute;
    if (unit == 2) return time * secondsPerDay;
    return time;
}

SimulationOptions stepOptions(const BatchSimulationData& step, bool fieldUnits) {
    SimulationOptions o;
    o.mechanical = step.mechanicalFlag;
    o.elastic = step.elasticFlag;
    o.preventMicroCracking = step.preventMicrocracks;
    o.reduceMatrixStiffness = step.reduceMatrixStiffness;
    o.stiffnessValue = step.matrixStiffnessValue;
    o.fluid = step.fluidFlag;
    o.fluidMode = step.fluidFlowType;
    o.approximatePressureGradient = step.approximatePressureGradient;
    o.thermal = step.thermalFlag;
    o.duration = stepSeconds(step.simulationTime, step.simulationTimeType);
    // mechanics and fluid cycled together take no separate thermal-mechanical
    // equilibria; the equilibrium times are minutes in field units
    if (!(step.mechanicalFlag && step.fluidFlag)) {
        o.equilibriumFrequency = step.equilibriumFrequency * secondsPerDay;
        o.mechanicalEquilibriumTime = units::toSI(step.equilibriumTime, fieldUnits, units::secondsPerMinute);
        o.fluidSteadyStateTime = units::toSI(step.fluidSteadyStateTime, fieldUnits, units::secondsPerMinute);
    }
    o.equilibriumFluidTimeStepFactor = step.equilibriumFluidTimeStepFactor;
    o.label = step.description;
    return o;
}

LatticeResetSettings stepResetSettings(const BatchSimulationData& step, bool fieldUnits) {
    return {fieldUnits, step.fluidFlag && step.fluidFlowType == 0};
}

} // namespace morvellattice
