#pragma once
// One fluid step of the time loop (Global::fluidStep) in three parts:
// begin (stage activation, the flow rates, the step and its sub-step
// count), the sub-steps (the front's cluster sums, implicit sweeps,
// pressures, matrix flow, well flow, cluster holds) and finish (the step's fluid time, the mass scale and the
// mechanical step). The step's length is known from begin on, so the time
// loop may run the sub-steps and finish beside the next force pass
// (ModelCycle.cpp). Used by the files of this folder only.

#include "worrin/Timer.h"

#include <cstdint>
#include <optional>

class QElapsedTimer;

namespace morvellattice {

class FluidBHContainer;
class FluidJoint;
class Global;
class ModelCycle;

class FluidStepRun {
public:
    // The timer of the fluid step, begin to finish.
    static constexpr const char* fluidTimer = "Fluid time";

    // For a model with a fluid network; timer covers begin to finish.
    FluidStepRun(Global& model, QElapsedTimer& timer);
    ~FluidStepRun();
    FluidStepRun(const FluidStepRun&) = delete;
    FluidStepRun& operator=(const FluidStepRun&) = delete;

    // False when the stage logic aborted the run (nothing else to do then).
    // The simplified regime's whole fluid step is made here, from the
    // caller's dtStep.
    bool begin(ModelCycle& cycle, const double& dtRef, bool mechanical, bool matrixFlow, double dtStep);
    // The sub-steps of the full flow (nothing under the simplified regime).
    void subSteps();
    // dtStep = the step's fluid time (0 when it has none); the mass scale,
    // the model's step and the lattice's step estimate follow it; under the
    // simplified regime the node velocities follow a change of it.
    void finish(double& dtStep);

    // The fluid time finish gives, from begin on.
    double plannedStep() const { return planned_; }
    // The lattice's step estimate takes the planned step now, as finish
    // sets it: for a force pass that runs beside the sub-steps, which do not
    // read it.
    void announceStep() const;

private:
    Global& model_;
    QElapsedTimer& timer_;
    FluidJoint* network_ = nullptr;
    FluidBHContainer* boreholes_ = nullptr;
    std::optional<morvel::ScopedTimer> fluidTime_;
    bool bulkFactorsTaken_ = false;
    bool simplified_ = false;
    bool mechanical_ = false;
    bool matrixFlow_ = false;
    bool multiplier_ = false;
    bool groupCap_ = false;
    int32_t subSteps_ = 1;
    double dt_ = 0.0;
    double planned_ = 0.0;
};

} // namespace morvellattice
