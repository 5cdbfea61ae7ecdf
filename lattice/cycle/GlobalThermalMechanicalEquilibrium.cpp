// Periodic thermal-mechanical equilibrium: mechanical-only cycling, then
// fluid-only cycling to a steady flow, once the equilibrium frequency of
// simulated time has passed.

#include "assembly/Global.h"

#include "assembly/Lattice.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "core/ProgressReporter.h"
#include "cycle/SimulationOptions.h"
#include "fluid/FluidJoint.h"

#include <QDebug>
#include <QElapsedTimer>

namespace morvellattice {

// Returns false only when polling reports a cancel; a disabled, not yet due or completed
// equilibrium all return true. The mechanical phase runs before the fluid one, and either is
// skipped when its time is zero. A cancel leaves sinceLast as it was, so the next call with the
// same options starts the equilibrium again.
bool Global::thermalMechanicalEquilibrium(const SimulationOptions& options, double& dtStep, const double& dtRef,
                                          QElapsedTimer& fluidTimer, bool matrixFlow, QElapsedTimer& mechanicalTimer,
                                          ProgressReporter* cycleProgress, const double& factor, double& sinceLast) {
    if (options.equilibriumFrequency <= 0.0) return true;
    // The test comes before the addition, so the cycling starts on the call after the threshold is
    // reached. With a threshold of 10 and steps of 4, three calls raise sinceLast to 12 and the
    // fourth one cycles.
    if (sinceLast < options.equilibriumFrequency * factor) {
        sinceLast += clock_.timeStep;
        return true;
    }
    const morvelxd::IMPIDomain* domain = splitDomain();
    if (!domain || domain->getRank() == 0)
        qDebug() << " Thermal-mechanical equilibrium time=" << options.mechanicalEquilibriumTime << " secs"
                 << " Time to steady-state flow=" << options.fluidSteadyStateTime << " secs\n";

    const bool allowApertureChange = fluidSettings_.allowApertureChange;
    const double fluidTimeStepFactor = fluidSettings_.fluidTimeStepFactor;
    // Both phases overwrite these two settings, so the cancel returns and the normal end must all
    // pass through here.
    auto restore = [&]() {
        fluidSettings_.allowApertureChange = allowApertureChange;
        fluidSettings_.fluidTimeStepFactor = fluidTimeStepFactor;
    };
    const Lattice& lattice = *L();

    if (options.mechanicalEquilibriumTime > 0.0) {
        ProgressReporter progress(QStringLiteral("Cycling for thermal-mech. equilibrabium..."),
                                  options.mechanicalEquilibriumTime, output_);
        fluidSettings_.allowApertureChange = true;
        double elapsed = 0.0;
        for (int64_t n = 1; elapsed < options.mechanicalEquilibriumTime; ++n) {
            // Zero makes mechanicalStep leave massScaleFactor as it stands; the variable is
            // declared afresh for each pass because it is handed over by reference.
            double noFluidStep = 0.0;
            mechanicalStep(noFluidStep, true, false, mechanicalTimer);
            // A lattice without a positive step would never reach the time.
            if (!(lattice.runSettings().timeStepEstimate > 0.0)) break;
            elapsed += lattice.runSettings().timeStepEstimate;
            progress.update(elapsed);
            if (n % 50 == 0 && !runControl().pollEvents()) {
                restore();
                return false;
            }
        }
    }

    FluidJoint* network = fluidNetwork();
    if (network && options.fluidSteadyStateTime != 0.0) {
        ProgressReporter progress(QStringLiteral("Cycling for thermal-fluid steady-state..."),
                                  options.fluidSteadyStateTime, output_);
        fluidSettings_.allowApertureChange = true;
        thermal_.steadyStateFirstStep = true;
        fluidSettings_.fluidTimeStepFactor = options.equilibriumFluidTimeStepFactor;
        double elapsed = 0.0;
        for (int64_t n = 1; elapsed < options.fluidSteadyStateTime; ++n) {
            dtStep = 0.0;
            // A false here ends only the fluid phase: the settings are still restored, sinceLast
            // is cleared and the method returns true.
            if (!fluidStep(dtStep, dtRef, false, true, matrixFlow, fluidTimer)) break;
            // Aperture changes are allowed in the first fluid step alone; the remaining steps run
            // with them switched off.
            if (n == 1) {
                fluidSettings_.allowApertureChange = false;
                thermal_.steadyStateFirstStep = false;
            }
            // Without a positive step elapsed would stop growing and the loop would not end.
            if (!(network->timeStep_ > 0.0)) break;
            elapsed += network->timeStep_;
            progress.update(elapsed);
            if (n % 50 == 0 && !runControl().pollEvents()) {
                restore();
                return false;
            }
        }
    }

    restore();
    // Any excess over the threshold is dropped: 12 against 10 restarts from 0, not 2.
    sinceLast = 0.0;
    if (cycleProgress) cycleProgress->report(cycleProgress->percent() + 1000, options.label);
    return true;
}

} // namespace morvellattice
