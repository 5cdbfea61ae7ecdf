#pragma once
// The two steps of the time loop (cycle/ModelCycle.h), as the periodic
// thermal-mechanical equilibrium below it runs them.

class QElapsedTimer;

namespace morvellattice {

class ICycleSteps {
public:
    virtual ~ICycleSteps() = default;
    // The step's fluid part; false when the stage logic aborted the run.
    virtual bool fluidStep(double& dtStep, const double& dtRef, bool mechanical, bool fluid, bool matrixFlow,
                           QElapsedTimer& fluidTimer) = 0;
    // The step's mechanical part; nothing unless mechanical.
    virtual void mechanicalStep(double& dtStep, bool mechanical, bool fluid, QElapsedTimer& mechanicalTimer) = 0;
};

} // namespace morvellattice
