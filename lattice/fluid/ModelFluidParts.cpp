// The model's operations on its fluid and borehole networks and the
// simplified regime's settings that the model's read interface forwards.

#include "assembly/ModelParts.h"

#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/SimplifiedLogic.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"

#include <cmath>
#include <limits>

namespace morvellattice::fluidnetwork {

// Hands the reset to one of two network calls, chosen by applyGradient; gradient and elevation
// have no effect when it is false. The selection is passed on as a signed 32-bit value.
QString resetPressure(FluidJoint& network, bool fieldUnits, bool applyGradient, bool blend, unsigned nodeSelection,
                      bool initializeMatrixFlow, const QString& jointLabels, const double& gradient,
                      const double& uniform, const double& blendFactor, const double& elevation) {
    // Passed to either call, at a different position in each, and returned as that call leaves it.
    QString message;
    if (applyGradient)
        network.setPressureByElevation(message, fieldUnits, uniform, gradient, elevation, int32_t(nodeSelection),
                                       jointLabels, initializeMatrixFlow, false, false, blend, blendFactor);
    else
        network.setUniformPressure(fieldUnits, uniform, int32_t(nodeSelection), jointLabels, initializeMatrixFlow,
                                   false, false, message, blend, blendFactor);
    return message;
}

// Appends to index without clearing it, so a second call with the same map lists each pipe twice.
// Null pipes and pipes with ID 0 are left out. Pipes sharing an ID stay together in network order:
// IDs 7, 0, 7 give one entry, 7, with two pipes. The map holds plain pointers and does not own the
// pipes.
void indexPipes(const FluidJoint& network, std::map<uint64_t, std::vector<Pipe*>>& index) {
    for (Pipe* pipe : network.pipes())
        if (pipe && pipe->getID() != 0) index[pipe->getID()].push_back(pipe);
}

double confinedModulus(const FluidBHContainer& boreholes) { return boreholes.confinedModulus_; }

double particleDensity(const FluidBHContainer& boreholes) { return boreholes.particleDensity_; }

void computeAdvectionTimeStep(FluidJoint& network, double factor) { network.computeAdvectionTimeStep(factor); }

// Converting a double outside int's range is undefined in C++, so the limits are tested before the
// cast: 2.9 gives 2, -2.9 gives -2 and 1e10 gives 2147483647.
void setSimplifiedMaxMechanicalSteps(SimplifiedLogic& logic, double steps) {
    // Toward zero, kept inside int (NaN gives 0).
    const double t = std::trunc(steps);
    // Stays 0 for NaN, which fails both limit comparisons and is then kept from the cast.
    int32_t n = 0;
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        n = std::numeric_limits<int32_t>::max();
    else if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        n = std::numeric_limits<int32_t>::min();
    else if (!std::isnan(t))
        n = static_cast<int32_t>(t);
    logic.maxMechanicalSteps = n;
}

void setSimplifiedRelaxationFactor(SimplifiedLogic& logic, double factor) { logic.relaxationFactor = factor; }

void selectConductivityTable(FluidBHContainer& boreholes, const QString& name, const ModelData& model) {
    boreholes.selectConductivityTable(name, model);
}

// With a fixed sink boundary, activation waits until the mean sink pressure has reached the
// threshold; until then the returned list holds one message and activateSink() is not called.
// Without a model or that setting, the sink is activated directly and its threshold is left as it
// was.
QStringList initializeSink(FluidJoint& network, const ModelData* model) {
    if (model && model->fluid.sinkFixedBoundary) {
        const bool fu = ModelInSI::reportsInFieldUnits(*model);
        SinkRecord& sink = network.sink_;
        const double entered = model->fluid.sinkConstantPressure;
        // Stored before the comparison, so the sink keeps the new threshold even when activation
        // is held back.
        sink.thresholdPressure = ModelInSI::Sink::of(*model).constantPressure;
        network.countSinkJoints();
        const double current = sink.meanPressure();
        // Both sides are in Pa. Equality passes: a threshold of 5 MPa holds back a mean of 3 MPa
        // but not one of 5 MPa.
        if (sink.thresholdPressure > current) {
            // The mean sink pressure (Pa) in the unit the threshold is entered in.
            const QString unit = fu ? QStringLiteral("psi") : QStringLiteral("Mpa");
            // Only the mean is converted for the message; the threshold is shown as entered.
            const double shown = units::shown(current, fu, units::psiPerPascal, units::megapascalPerPascal);
            return {QStringLiteral("Sink will be activated when the current the sink fluid nodes pressure %1 %2 is "
                                   "greater than pressure threshold %3 %4")
                        .arg(QString::number(shown, 'g', 6), unit, QString::number(entered, 'g', -1), unit)};
        }
    }
    return network.activateSink();
}

} // namespace morvellattice::fluidnetwork
