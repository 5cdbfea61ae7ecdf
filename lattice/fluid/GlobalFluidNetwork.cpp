// The model's operations on its fluid and borehole networks and the
// simplified regime's settings that outside callers reach through Global.

#include "assembly/Global.h"

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/SimplifiedLogic.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <cmath>
#include <limits>

namespace morvellattice {

// Returns the report for the user, or an empty string when no fluid network exists. With
// applyGradient, uniform is the pressure at elevation and the pressure changes with depth from
// there; without it, uniform holds everywhere. initializeMatrixFlow makes the network rewrite the
// springs' matrix pressures too. A nodeSelection of 0 takes in the open joints in the gradient
// branch, but no joints in the uniform one.
QString Global::resetPressure(bool fieldUnits, bool applyGradient, bool blend, unsigned nodeSelection,
                              bool initializeMatrixFlow, const QString& jointLabels, const double& gradient,
                              const double& uniform, const double& blendFactor, const double& elevation) {
    FluidJoint* network = fluidNetwork();
    if (!network) return QString();
    QString message;
    if (applyGradient)
        network->setPressureByElevation(message, fieldUnits, uniform, gradient, elevation, int32_t(nodeSelection),
                                        jointLabels, initializeMatrixFlow, false, false, blend, blendFactor);
    else
        network->setUniformPressure(fieldUnits, uniform, int32_t(nodeSelection), jointLabels, initializeMatrixFlow,
                                    false, false, message, blend, blendFactor);
    // Comes after both branches, so that the cluster update runs with the new joint pressures in
    // place.
    if (Lattice* lattice = L()) lattice->updateClusterPressures();
    return message;
}

// Built from the network at the first call that finds a pipe with a nonzero id, then returned as
// it stands. An empty result is not remembered, so the scan repeats until something is found.
// Pipes may share an id, hence a vector per key.
const std::map<uint64_t, std::vector<Pipe*>>& Global::pipeIndex() {
    if (!pipeIndex_.empty()) return pipeIndex_;
    if (const FluidJoint* network = fluidNetwork())
        for (Pipe* pipe : network->pipes_)
            if (pipe && pipe->getID() != 0) pipeIndex_[pipe->getID()].push_back(pipe);
    return pipeIndex_;
}

double Global::packedProppantModulus() const {
    if (boreholeNetwork_) return boreholeNetwork_.get()->confinedModulus_;
    return proppant_.packedModulus;
}

// Reads the particle density, from the borehole network when there is one and otherwise from the
// proppant settings; lb/ft3 with fieldUnits, else kg/m3.
double Global::fluidDensity(bool fieldUnits) const {
    const double density = boreholeNetwork_ ? boreholeNetwork_.get()->particleDensity_ : proppant_.particleDensity;
    return units::shown(density, fieldUnits, units::poundPerCubicFootPerKgPerCubicMetre);
}

// The factor is stored even without a network; with one, the step is recomputed at once.
void Global::setAdvectionTimeStepFactor(const double& factor) {
    thermal_.advectionTimeStepFactor = factor;
    if (FluidJoint* network = fluidNetwork()) network->computeAdvectionTimeStep(factor);
}

void Global::setSimplifiedMaxMechanicalSteps(const double& steps) {
    // Toward zero, kept inside int (NaN gives 0).
    const double t = std::trunc(steps);
    // Converting a double outside the int range is undefined in C++, so both bounds are tested
    // before the cast: 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647. NaN fails both
    // comparisons and leaves n at 0.
    int32_t n = 0;
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        n = std::numeric_limits<int32_t>::max();
    else if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        n = std::numeric_limits<int32_t>::min();
    else if (!std::isnan(t))
        n = static_cast<int32_t>(t);
    simplifiedLogic_.get()->maxMechanicalSteps = n;
}

// Does nothing without a borehole network; with one, a missing lattice or model description raises
// an exception.
void Global::updateConductivityTable(const char* name) {
    if (!boreholeNetwork_) return;
    const ModelData* model = lattice_ ? lattice_.get()->runSettings().modelData : nullptr;
    if (!model) throw Exception("Selecting a conductivity table needs the model description");
    boreholeNetwork_.get()->selectConductivityTable(QString::fromUtf8(name ? name : ""), *model);
}

void Global::setFluidType(const char* name, ModelData* model) {
    // The name goes into the model first, because the table below is built from that same model.
    if (model) model->fluid.fluidType = QString::fromUtf8(name ? name : "");
    if (FluidJoint* network = fluidNetwork(); network && model) network->buildFluidTable(*model);
}

void Global::resetFluidValues(const double& value) {
    fluidSettings_.fluidValues[0] = value;
    fluidSettings_.fluidValues[1] = 0.0;
    // Without a network, the last two values keep what they held before.
    if (const FluidJoint* network = fluidNetwork())
        fluidSettings_.fluidValues[2] = fluidSettings_.fluidValues[3] = fluidnetwork::currentFluidValue(*network);
}

QStringList Global::initializeSink() {
    FluidJoint* network = fluidNetwork();
    if (!network) return {QStringLiteral("Cannot initialize sink. Fluid Simulation not active")};
    const ModelData* model = L() ? L()->runSettings().modelData : nullptr;
    // The threshold test applies just to a sink with a fixed boundary; otherwise activation is
    // tried directly.
    if (model && model->fluid.sinkFixedBoundary) {
        const bool fu = model->useFieldUnits;
        SinkRecord& sink = network->sink_;
        const double entered = model->fluid.sinkConstantPressure;
        sink.thresholdPressure = ModelInSI::Sink::of(*model).constantPressure;
        const size_t count = sink.joints.size();
        // A sink without joints counts as pressure 0, which avoids dividing by zero.
        const double current = count ? sink.pressureSum / double(count) : 0.0;
        // For example, a sum of 3e7 Pa over 3 joints gives a mean of 1e7 Pa: a threshold of 1.2e7
        // returns the message and leaves the sink as it was, while a threshold of 1e7 goes on to
        // activation.
        if (sink.thresholdPressure > current) {
            // The mean sink pressure (Pa) in the unit the threshold is entered in.
            const QString unit = fu ? QStringLiteral("psi") : QStringLiteral("Mpa");
            const double shown = units::shown(current, fu, units::psiPerPascal, units::megapascalPerPascal);
            return {QStringLiteral("Sink will be activated when the current the sink fluid nodes pressure %1 %2 is "
                                   "greater than pressure threshold %3 %4")
                        .arg(QString::number(shown, 'g', 6), unit, QString::number(entered, 'g', -1), unit)};
        }
    }
    return network->activateSink();
}

void Global::setSimplifiedRelaxationFactor(const double& factor) { simplifiedLogic_.get()->relaxationFactor = factor; }

} // namespace morvellattice
