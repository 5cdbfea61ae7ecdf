#pragma once
// One run of the console engine over a project file: load and check the
// project, restore its state file when it was saved over this very file,
// run the batch steps (those its simulation sequences make when it has no
// steps of its own) one after the other through the kernel (each a reset
// of the lattice, then a run; the first failure ends the job), then save
// the state and write the result files beside the project file:
//
//   <name>.sav          the model state (restored by the next run)
//   <name>_history.csv  every history of the model
//   <name>_mc.csv       the broken springs (microcracks)
//   <name>_cfrac.csv, <name>_pres.csv, <name>_inj.csv
//                       cluster fracture area, pressure and flow rate
//                       histories, when a step's post-processing asks
//   <name>_mc-grid.csv, <name>_JointNormDisp.csv, <name>_matrix.csv
//                       microcracks per grid cell, joint normal
//                       displacement and matrix flow, when the last step's
//                       post-processing asks (the grid file it names or
//                       generates, <name>_temp-grid.cor by default)
//   the fluid-element table under the name a step gives it
//
// Everything is written to a temporary beside its target and renamed over
// it once complete, and only after every step has run: a failed or
// interrupted run leaves the previous state and results as they were. The
// project file itself is only read.
//
// Exit codes: 0 done, 1 failure (the message on standard error), 130
// interrupted (SIGINT or SIGTERM; the run stops at the next step).

#include "ConsoleOutput.h"
#include "EngineCommandLine.h"
#include "RunTotals.h"

#include <QStringList>

#include <vector>

namespace morvellattice {

class BatchSimulation;
class BatchSimulationData;
class Kernel;
class ModelData;
class ParametricStudyData;
struct PostProcess;

class ConsoleRun {
public:
    static constexpr int exitFailure = 1;
    static constexpr int exitInterrupted = 130;

    explicit ConsoleRun(const EngineCommandLine& options) : options_(options) {}
    int exec();

private:
    int fail(const QString& text);
    // Builds the model when none is held, resets the lattice as the step
    // asks, then runs it; false (reported) on the first failure.
    bool runStep(Kernel& kernel, ModelData& model, BatchSimulation& batch, ParametricStudyData& study,
                 const BatchSimulationData& step, int index, int count);
    bool writeResults(Kernel& kernel, ModelData& model, const std::vector<BatchSimulationData>& steps);
    void writeMicrocrackGrid(Kernel& kernel, const PostProcess& p, const QString& base, bool* cancel);

    const EngineCommandLine& options_;
    ConsoleOutput output_;
    RunTotals::Meter meter_;
    QStringList written_;
};

} // namespace morvellattice
