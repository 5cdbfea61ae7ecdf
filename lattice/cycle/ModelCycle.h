#pragma once
// The time loop of a model: the cycle, its fluid and mechanical steps, the
// sub-lattice iteration, the trace lines, the cluster aperture statistics
// and the timing report (ModelCycle.cpp and the Cycle*.cpp beside it). It
// works on the model it is handed and keeps no state of its own; its two
// steps are also what the periodic thermal-mechanical equilibrium runs
// (ICycleSteps).

#include "core/ICycleSteps.h"

#include <atomic>

class QElapsedTimer;
struct SimulationOptions;

namespace morvelxd {
class IMPIDomain;
}

namespace morvellattice {

class Global;
class Lattice;
class PassCompanion;
class RunControl;
class SBLattice;

class ModelCycle : public ICycleSteps {
public:
    explicit ModelCycle(Global& model) : model_(model) {}

    // Global::cycle: advances the model by options.duration seconds of
    // simulated time: per step the fluid step (sub-steps, implicit sweeps,
    // matrix flow, well flow), the thermal step, the periodic
    // thermal-mechanical equilibrium, the trace, the mechanical step, the
    // time advance and the history sample, under run (attached to the model
    // from now on). Ends at the end time, at a cancel (seen by the run's
    // event check) or at an abort of the stage logic; all three take the
    // same end (forced sample, event filter, timing report,
    // cycleCompleted). A model restored from a results file only gets the
    // warning "Cannot cycle a results file". The first cycle after a
    // restore resumes the saved cycle when the options are the same
    // (Global::CycleRecord). Exceptions of the passes propagate.
    void cycle(RunControl& run, const double& convergenceFactor, bool matrixFlow, const SimulationOptions& options);
    // Global::fluidStep: the step's fluid part; dtStep gets the step's fluid
    // time (0 when the step has none), which becomes the mechanical step at
    // the mass scale (dtStep / critical step)^2; under the simplified regime
    // the node velocities follow a change of it (Lattice::scaleNodeVelocities).
    // False when the stage logic aborted the run (CycleFluidStep.cpp).
    bool fluidStep(double& dtStep, const double& dtRef, bool mechanical, bool fluid, bool matrixFlow,
                   QElapsedTimer& fluidTimer) override;
    // Global::mechanicalStep: force-displacement, breakage and law of motion
    // (repeated under the simplified regime); nothing unless mechanical
    // (CycleMechanicalStep.cpp).
    void mechanicalStep(double& dtStep, bool mechanical, bool fluid, QElapsedTimer& mechanicalTimer) override;
    // Global::subLatticeIteration: one iteration of the active sub-lattice
    // after the main lattice moved: the update, then (some zone active) the
    // velocity interpolation, its force-displacement and law of motion
    // (CycleMechanicalStep.cpp).
    void subLatticeIteration(SBLattice& subLattice, const Lattice& lattice);
    // Global::writeTrace: trace lines of the step (the facade's trace
    // settings; CycleTrace.cpp).
    void writeTrace(const SimulationOptions& options, const double& percentDone);
    // Global::updateClusterAverages: mean, initial and peak aperture of every
    // cluster from its fluid joints; skipped under the simplified regime
    // (CycleClusterAverages.cpp).
    void updateClusterAverages();
    // Global::reportTimings: takes the named timers of the phases and prints
    // them (rank 0; CycleReportTimings.cpp).
    void reportTimings(morvelxd::IMPIDomain* domain);

    // Whether the time loop may run a step's fluid sub-steps beside its
    // force pass where the run allows it (the default); either gives the
    // same results.
    static void allowBesideForcePass(bool allowed) { besideForcePassAllowed_.store(allowed); }

    // Whether a step of a cycle with these options runs its fluid
    // sub-steps, sink and trace beside its force pass now (ModelCycle.cpp).
    bool besideForcePass(bool fluid, const SimulationOptions& options, bool matrixFlow) const;

private:
    // mechanicalStep with a companion beside its force pass (ForcePass).
    void mechanicalStep(double& dtStep, bool mechanical, bool fluid, QElapsedTimer& mechanicalTimer,
                        PassCompanion* companion);

    Global& model_;
    static inline std::atomic<bool> besideForcePassAllowed_{true};
};

} // namespace morvellattice
