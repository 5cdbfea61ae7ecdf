// The phases of a batch reset that every rank runs on its own part of the
// model: fluid pressures, node displacements and counters, the clock, the
// solver settings of the model, microseismicity, aperture change, proppant
// in joints, the fluid type and the conductivity curves. Values arrive in
// the record's unit system and are converted to SI here.

#include "batch/LatticeResetRun.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/NodeArray.h"
#include "cycle/LatticeInterface.h"
#include "fluid/IFJointContainer.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "study/ResetLattice.h"

#include <cmath>

namespace morvellattice {

namespace {

// Text for the numbers in the summary lines. The 'g' format drops trailing zeros and turns to
// exponent form for very large or small values, so 0.5 is shown as 0.5 and not as 0.500000.
QString number(double v) { return QString::number(v, 'g', -1); }

} // namespace

// Each phase is switched by its own item of the record, or by the settings, and appends its
// sentences to lines in the order the phases run. The model and the description must exist, as
// both are used unchecked; lattice may be null, and most phases that need it are then skipped.
// Only the proppant and fluid type phases can end the run early, through fail, and what earlier
// phases changed by then stays changed.
bool LatticeResetRun::settingsPhases(const ResetLattice& r, IGlobal* model, ILattice* lattice,
                                     QStringList& lines) const {
    // A reference to the kernel's own description, so what is written here outlives the step.
    ModelData& d = *session_.data();
    IBatchKernel& kernel = session_.kernel();
    const bool f = settings_.fieldUnits;

    if (r.resetPressure) {
        if (!model->getFluidJoints()) {
            session_.waitNotice(QString());
            session_.error(QStringLiteral("Reset Pressure Failed! Make sure that 'Fluid' is active."));
        } else {
            // The item's ft, psi/ft and psi (or m, Pa/m, Pa) in SI; the report
            // in the description's units.
            const double elevation = units::toSI(r.gradientElevation, f, units::metresPerFoot);
            // Psi per foot needs both factors: 0.433 psi/ft times about 6894.76 Pa/psi times
            // 3.28084 ft/m gives about 9795 Pa/m.
            const double gradient = units::toSI(r.gradientPressure, f, units::pascalPerPsi * units::feetPerMetre);
            const double uniform = units::toSI(r.uniformPressure, f, units::pascalPerPsi);
            // The type packs two choices: the low two bits are a selection from 0 to 3 and the bit
            // of value 4 is a separate switch. Type 6, for example, is passed on as selection 2
            // with the switch on.
            const unsigned type = unsigned(r.resetPressureType);
            lines << session_.facade()->resetPressure(d.useFieldUnits, r.applyPressureGradient, r.blendPressure,
                                                      type & 3u, (type & 4u) != 0, r.jointLabels, gradient, uniform,
                                                      r.blendFactor, elevation);
        }
    }

    // The pattern of most settings below: the model gets the value for the calculation, the
    // description keeps it, and the kernel is notified with the same number. A new setting that
    // leaves one of them out would let the three disagree.
    if (r.simpPressureDropRelaxActive) {
        model->setPressureDropRelaxationFactor(r.simpPressureDropRelaxFactor);
        d.simplifiedPressureDropRelaxationFactor = r.simpPressureDropRelaxFactor;
        kernel.notifyUpdateSimpPressureDropRelaxFact(r.simpPressureDropRelaxFactor);
        lines << QStringLiteral("Setting Simplified Logic Pressure drop relaxation factor to %1")
                     .arg(number(r.simpPressureDropRelaxFactor));
    }
    if (r.simpRelaxFactorActive) {
        model->setSimplifiedRelaxationFactor(r.simpRelaxFactor);
        d.simplifiedRelaxationFactor = r.simpRelaxFactor;
        kernel.notifyUpdateSimplifiedRelaxationFactor(r.simpRelaxFactor);
        lines << QStringLiteral("Setting Simplified Logic Relaxation Factor to %1").arg(number(r.simpRelaxFactor));
    }
    if (r.simpMaxMechStepsActive) {
        model->setSimplifiedMaxMechanicalSteps(r.simpMaxMechSteps);
        // The description holds a whole number, so a fractional part would be dropped here, while
        // the model and the notification get the record's value.
        d.simplifiedMaxMechanicalSteps = int(r.simpMaxMechSteps);
        kernel.notifyUpdateSimplifiedMaxNoMechSteps(r.simpMaxMechSteps);
        lines << QStringLiteral("Setting Simplified Logic Maximum Number of Mechanical Interactions to %1")
                     .arg(number(r.simpMaxMechSteps));
    }
    // Where the step's interval, the run's (the facade's) and the Solution
    // page's differ, one sentence says which is used.
    const int inForce = session_.facade()->histSamplingInterval();
    // Has to come before the interval is set below, since that overwrites both values compared
    // here. At most one sentence is added: with 50 steps in force, a step asking for 10 gives the
    // first, and a step without the item gives the second if the description says 100.
    if (r.historySamplingActive && r.historySamplingInterval != inForce)
        lines << QStringLiteral("History sampling: the batch step's interval of %1 steps is used, not the %2 steps "
                                "in force before the step.")
                     .arg(r.historySamplingInterval)
                     .arg(inForce);
    else if (!r.historySamplingActive && inForce != d.historySamplingInterval)
        lines << QStringLiteral("History sampling: the run's interval of %1 steps is used, not the %2 steps of the "
                                "Solution page.")
                     .arg(inForce)
                     .arg(d.historySamplingInterval);
    if (r.historySamplingActive) {
        // The facade and the description get the same interval, so a later step without the item
        // finds them equal and adds no sentence, unless something else changes one of them.
        session_.facade()->setHistSamplingInterval(r.historySamplingInterval);
        d.historySamplingInterval = r.historySamplingInterval;
        kernel.notifyUpdateHistorySamplingInterval(r.historySamplingInterval);
        lines << QStringLiteral("History sampling interval was set to %1").arg(r.historySamplingInterval);
    }
    if (r.resetNodeDisplacement && lattice) {
        NodeArray& nodes = lattice->nodeArray();
        const int64_t count = lattice->nodeCount();
        // Entries of the node array can be null and are passed over.
        for (int64_t i = 0; i < count; ++i)
            if (Node* node = nodes[size_t(i)]) node->resetDisplacement();
        lines << QStringLiteral("Reset node displacemnet was performed on %1 nodes").arg(count);
    }
    if (r.incrementCrackCounter && lattice) lattice->incrementChangeCounter();
    // Runs after the pressure phase, so it works on the pressures that phase has left, not on
    // those from before the step.
    if (r.initializeReferencePressure && lattice) {
        lattice->initializeReferencePressure();
        lines << QStringLiteral("'Initialize Reference Pressure' was executed");
    }
    if (r.setFluidToRockTemperature) {
        if (IFJointContainer* fluid = model->getFluidJoints()) {
            // The container does the work and returns the sentence for the summary.
            lines << fluid->applyRockTemperature();
        } else {
            session_.waitNotice(QString());
            session_.error(QStringLiteral("'Set fluid temperature to rock temperature'! failed. Make sure the model is "
                                          "initialized and that 'Fluid' is active."));
        }
    }
    if (r.resetGridEdge) {
        // Stored before the grid is rebuilt, because buildZoneGrid is handed the description. The
        // edge goes in unconverted, in the record's units, which is why the sentence names feet or
        // meters.
        d.gridEdge = r.gridEdge;
        model->buildZoneGrid(&d);
        lines << (f ? QStringLiteral("Lattice grid edge was reset to %1 feet")
                    : QStringLiteral("Lattice grid edge was reset to %1 meters"))
                     .arg(number(r.gridEdge));
        // Comes after the rebuild, so that the plot is not told to update while the old grid is
        // still in place.
        kernel.notifyUpdatePlot(0);
    }
    if (r.resetSimulationTime) {
        // In field units the time is in minutes: 2.5 is set as 150 seconds, while the summary
        // shows the 2.5 as entered.
        model->setTime(units::toSI(r.newSimulationTime, f, units::secondsPerMinute));
        lines << QStringLiteral("Simulation time was set to %1 %2")
                     .arg(number(r.newSimulationTime), f ? QStringLiteral("minutes") : QStringLiteral("seconds"));
    }
    if (r.resetThermalTimeStep) {
        // The conduction step is bounded by this many fluid steps; the
        // description keeps it for the next run's settings.
        model->setFluidStepsPerConduction(r.thermalTimeStepFactor);
        d.maxFluidStepsPerConductionStep = r.thermalTimeStepFactor;
        kernel.notifyUpdateThermalTimeStepFactor(int(r.thermalTimeStepFactor));
        lines << QStringLiteral("Thermal timestep factor was reset to %1").arg(number(r.thermalTimeStepFactor));
    }
    if (r.reinstallSlipStrength && lattice) {
        const uint32_t n = lattice->reinstallJointStrength(0);
        lines << QStringLiteral("Restored strength on slipping joints %1 springs").arg(n);
    }
    // A step's own "allow aperture change" shadows the Solution page's (a
    // step without the item takes that one).
    if (r.allowApertureChange != d.allowApertureChange)
        lines << QStringLiteral("Aperture change: the batch step's \"allow aperture change\" (%1) is used, not the "
                                "Solution page's (%2).")
                     .arg(r.allowApertureChange ? QStringLiteral("yes") : QStringLiteral("no"),
                          d.allowApertureChange ? QStringLiteral("yes") : QStringLiteral("no"));
    // Compared with the model's own state, not the description's, so the model is set and the log
    // written only on a real change. With the page at yes, the step at no and the model already at
    // no, the sentence above is added but nothing happens here. The description is left as it is.
    if (model->allowApertureChange() != r.allowApertureChange) {
        model->setAllowApertureChange(r.allowApertureChange);
        session_.log(r.allowApertureChange ? QStringLiteral("Aperture change is allowed")
                                           : QStringLiteral("Aperture change is not allowed"));
    }
    // This switch comes from the run's settings; the record only supplies the factor.
    if (settings_.setFluidTimeStep) {
        model->setFluidTimeStepFactor(r.fluidTimeStepFactor);
        d.fluidTimeStepFactor = r.fluidTimeStepFactor;
        kernel.notifyUpdateFluidTimeStepFactor(r.fluidTimeStepFactor);
        lines << QStringLiteral("Fluid Timestep Factor was set to %1").arg(number(r.fluidTimeStepFactor));
    }
    if (r.fluidMaxTimeStepActive) {
        // Only the model gets seconds. An entry of 0.5 minutes reaches it as 30, while the
        // description, the notification and the summary keep 0.5.
        model->setSimplifiedMaxTimeStep(units::toSI(r.fluidMaxTimeStep, f, units::secondsPerMinute));
        d.simplifiedMaxTimeStep = r.fluidMaxTimeStep;
        kernel.notifyUpdateFluidMaxTimeStep(r.fluidMaxTimeStep);
        lines << (f ? QStringLiteral("Setting Fluid Maximum Timestep to %1 min.")
                    : QStringLiteral("Setting Fluid Maximum Timestep to %1 sec."))
                     .arg(number(r.fluidMaxTimeStep));
    }
    if (r.advectionTimeStepActive) {
        model->setAdvectionTimeStepFactor(r.advectionTimeStepFactor);
        d.advectionTimeStepFactor = r.advectionTimeStepFactor;
        kernel.notifyUpdateAdvectionTimeStepFactor(r.advectionTimeStepFactor);
        lines << QStringLiteral("Setting Advection Timestep Factor to %1").arg(number(r.advectionTimeStepFactor));
    }
    if (r.implicitConvergenceActive) {
        model->setImplicitConvergenceFactor(r.implicitConvergenceFactor);
        d.implicitConvergenceCriterion = r.implicitConvergenceFactor;
        kernel.notifyUpdateImplicitConvergenceFactor(r.implicitConvergenceFactor);
        lines << QStringLiteral("Setting implicit convergence factor to %1").arg(number(r.implicitConvergenceFactor));
    }
    if (r.toggleMicroseismicity) {
        // Choice 0 turns it on and any other value turns it off.
        const bool active = r.microseismicityChoice == 0;
        model->setMicroseismicityActive(active);
        lines << (active ? QStringLiteral("Microseismicity active") : QStringLiteral("Microseismicity inactive"));
        kernel.notifyUpdateActivateMicroseismicity(active);
    }
    if (r.eventMinimumActive) {
        // Kept in the description and passed on by the notification; the model is not called here.
        d.microseismicityMinMagnitude = r.eventMinimumMagnitude;
        kernel.notifyUpdateEventMinMag(r.eventMinimumMagnitude);
        lines
            << QStringLiteral("Minimum inactive slip event magnitude set to: %1").arg(number(r.eventMinimumMagnitude));
    }
    if (r.applyMaxProppantStress) {
        // psi in field units; the cap is held in Pa.
        model->setProppantStressLimit(units::toSI(r.maxProppantStress, f, units::pascalPerPsi));
        lines << QStringLiteral("Max prop stress set");
    }

    if (r.applyProppantConcentration) {
        // Unlike the phases above, a missing lattice is a failure here and not a reason to skip.
        if (!model->getBoreholes() || !lattice)
            return fail(QStringLiteral("Reset proppant concentration failed! Make sure that hidraulic fracture "
                                       "logic is active and there is fluid injection applied to the "
                                       "borehole(s).\n"));
        // Read from the pressure reset's type, even when that phase is off: types 2, 3, 6 and 7
        // have this bit set. The joint labels are passed along either way.
        const bool allSprings = (unsigned(r.resetPressureType) & 2u) != 0;
        QString text;
        bool applied = false;
        // Mode 1 takes a mass per area, where 1 lb/ft² becomes about 4.88 kg/m²; mode 0 takes a
        // volume fraction, which has no unit to convert. Any other mode calls neither, leaves
        // applied false and so ends in the failure below.
        if (r.proppantMode == 1)
            applied = lattice->applyProppantAreaConcentration(
                allSprings, r.jointLabels,
                units::toSI(r.jointProppantConcentration, f, units::kgPerSquareMetrePerPoundPerSquareFoot),
                r.proppantOption, text);
        else if (r.proppantMode == 0)
            applied = lattice->applyProppantConcentration(allSprings, r.jointLabels, r.jointVolumeFraction, text);
        // The same text serves both outcomes: it is added to the error on failure and to the
        // summary on success.
        if (!applied) return fail(QStringLiteral("Reset proppant concentration failed.\n") + text);
        lines << text;
    }

    if (r.switchFluidType) {
        if (!model->getFluidJoints())
            return fail(QStringLiteral("Switch fluid type failed! Unable to find 'Fluid Joint Container'. Make "
                                       "sure that you have Fluid Option ON.\n"));
        // A copy taken before the switch, because setFluidType is handed the writable description
        // and the summary still has to name the old fluid.
        const QString current = d.fluid.fluidType;
        // Asking for the fluid already in use only warns, and the phases after it still run.
        if (r.newFluidType == current) {
            session_.waitNotice(QString());
            session_.warning(
                QStringLiteral("Switch fluid type failed! Current fluid selected is %1. Please select a fluid "
                               "type that is different from the current model fluid type.")
                    .arg(current));
        } else {
            // Fluid names are keys of the model's fluids in UTF-8.
            const QByteArray name = r.newFluidType.toUtf8();
            // Looked up before the model is touched, so an undefined name ends the step with the
            // old fluid still selected.
            if (d.fluids.find(name.toStdString()) == d.fluids.end())
                return fail(QStringLiteral("Switch fluid type failed! Fluid type '%1' is not defined in the "
                                           "model.")
                                .arg(r.newFluidType));
            // The pointer is into name, which has to stay alive during the call.
            model->setFluidType(name.constData(), &d);
            lines << QStringLiteral("Switched fluid type %1 to fluid type %2.").arg(current, r.newFluidType);
        }
    }

    // There is no separate switch for this phase: a name that is not empty is the request. The
    // temporary UTF-8 bytes last only until the call returns.
    if (!r.conductivityCurveName.isEmpty()) {
        model->updateConductivityTable(r.conductivityCurveName.toUtf8().constData());
        lines << QStringLiteral("Conductibity curves were reset");
    }
    return true;
}

} // namespace morvellattice
