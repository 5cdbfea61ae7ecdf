// Periodic thermal-mechanical equilibrium: mechanical-only cycling, then
// fluid-only cycling to a steady flow, once the equilibrium frequency of
// simulated time has passed.

#include "mechanics/HeatTransfer.h"

#include "assembly/Lattice.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "core/ProgressReporter.h"
#include "core/RunControl.h"
#include "fluid/FluidJoint.h"

#include <QDebug>
#include <QElapsedTimer>

namespace morvellattice {

// Returns false only when pollEvents reports a stop; a pass that is switched off, not yet due or
// completed returns true. sinceLast belongs to the caller and carries the waiting time from call
// to call. With frequency 10, factor 1 and a clock step of 4, three calls raise it to 4, 8 and 12,
// and the fourth runs the cycling.
bool HeatTransfer::thermalMechanicalEquilibrium(Global& model, ICycleSteps& steps, const ThermalEquilibrium& options,
                                                double& dtStep, const double& dtRef, QElapsedTimer& fluidTimer,
                                                bool matrixFlow, QElapsedTimer& mechanicalTimer,
                                                ProgressReporter* cycleProgress, const double& factor,
                                                double& sinceLast) const {
    if (options.frequency <= 0.0) return true;
    if (sinceLast < options.frequency * factor) {
        sinceLast += model.clock().timeStep;
        return true;
    }
    const morvelxd::IMPIDomain* domain = splitDomain();
    if (!domain || domain->getRank() == 0)
        qDebug() << " Thermal-mechanical equilibrium time=" << options.mechanicalTime << " secs"
                 << " Time to steady-state flow=" << options.fluidSteadyStateTime << " secs\n";

    Global::Fluid& fluidSettings = model.fluid();
    ThermalSettings& thermal = model.thermal();
    RunControl& run = model.runControl();
    const bool allowApertureChange = fluidSettings.allowApertureChange;
    const double fluidTimeStepFactor = fluidSettings.fluidTimeStepFactor;
    // Both phases overwrite settings that the whole model shares, so every way out after this
    // point must call restore first.
    auto restore = [&]() {
        fluidSettings.allowApertureChange = allowApertureChange;
        fluidSettings.fluidTimeStepFactor = fluidTimeStepFactor;
    };
    const Lattice& lattice = *model.L();

    if (options.mechanicalTime > 0.0) {
        ProgressReporter progress(QStringLiteral("Cycling for thermal-mech. equilibrabium..."), options.mechanicalTime,
                                  model.output());
        fluidSettings.allowApertureChange = true;
        double elapsed = 0.0;
        for (int64_t n = 1; elapsed < options.mechanicalTime; ++n) {
            // The mechanical phase gets its own zero fluid step, so the caller's dtStep is not
            // involved in it.
            double noFluidStep = 0.0;
            steps.mechanicalStep(noFluidStep, true, false, mechanicalTimer);
            // A lattice without a positive step would never reach the time.
            if (!(lattice.runSettings().timeStepEstimate > 0.0)) break;
            // The estimate is read after the step and may change from step to step. The last step
            // may overshoot: a time of 1.0 with estimates of 0.3 takes four steps and ends at 1.2.
            elapsed += lattice.runSettings().timeStepEstimate;
            progress.update(elapsed);
            // Events are polled at every 50th step only. A stop leaves sinceLast as it was, so the
            // equilibrium is still due and the next call starts it again from the mechanical
            // phase.
            if (n % 50 == 0 && !run.pollEvents()) {
                restore();
                return false;
            }
        }
    }

    FluidJoint* network = model.fluidNetwork();
    if (network && options.fluidSteadyStateTime != 0.0) {
        ProgressReporter progress(QStringLiteral("Cycling for thermal-fluid steady-state..."),
                                  options.fluidSteadyStateTime, model.output());
        fluidSettings.allowApertureChange = true;
        // The flag and the free apertures hold for the first fluid step only; from the second step
        // on the apertures are held while the flow settles.
        thermal.steadyStateFirstStep = true;
        fluidSettings.fluidTimeStepFactor = options.fluidTimeStepFactor;
        double elapsed = 0.0;
        for (int64_t n = 1; elapsed < options.fluidSteadyStateTime; ++n) {
            // Cleared in every round, so no step length is carried over from the step before.
            dtStep = 0.0;
            if (!steps.fluidStep(dtStep, dtRef, false, true, matrixFlow, fluidTimer)) break;
            if (n == 1) {
                fluidSettings.allowApertureChange = false;
                thermal.steadyStateFirstStep = false;
            }
            // As in the mechanical phase, elapsed would stand still without a positive step and
            // the loop would not end.
            if (!(network->timeStep_ > 0.0)) break;
            elapsed += network->timeStep_;
            progress.update(elapsed);
            if (n % 50 == 0 && !run.pollEvents()) {
                restore();
                return false;
            }
        }
    }

    restore();
    // The waiting time restarts only here, after both phases, and counts from zero again.
    sinceLast = 0.0;
    if (cycleProgress) cycleProgress->report(cycleProgress->percent() + 1000, options.label);
    return true;
}

} // namespace morvellattice
