#pragma once
// One run of the console engine over a project file: hold the project's
// lock, load and check the project, restore its state file when it was saved
// over this very content, run the batch steps (those its simulation
// sequences make when it has no steps of its own) one after the other
// through the kernel (each a reset of the lattice, then a run; the first
// failure ends the job), then write the results and the state beside the
// project file:
//
//   <name>.sav          the model state (restored by the next run)
//   <name>_history.csv  every history of the model
//   <name>_mc.csv       the broken springs (microcracks)
//   <name>_cfrac.csv, <name>_pres.csv, <name>_inj.csv
//                       cluster fracture area, pressure and flow rate
//                       histories, when a step's post-processing asks
//   <name>_mc-grid.csv, <name>_JointNormDisp.csv, <name>_matrix.csv,
//   <name>_mseis.csv    microcracks per grid cell, joint normal
//                       displacement, matrix flow and microseismic events,
//                       when the last step's post-processing asks (the grid
//                       file it names or generates, <name>_temp-grid.cor by
//                       default)
//   the fluid-element table under the name a step gives it
//   post_process/       after each step, the files its post-processing
//                       asks for and the peak-value files
//                       (Kernel::postProcessExecute), written as the step
//                       ends and not replaced with the state
//   <name>.lock         held while the run goes on (QLockFile): a second
//                       run over the project is refused
//
// The state and the results are replaced together or not at all
// (StagedFiles): all are written to temporaries, renamed over the earlier
// files once the last is complete. A result table that cannot be written is
// reported and fails the run (exit code 1), but the state and the other
// tables are still saved; an earlier file of the failed table is removed
// with them, as it does not belong to the new state. A state that cannot be
// written leaves every earlier file as it was. The project file itself is
// only read; the state pairs with the content the run loaded.
//
// SIGTERM (a scheduler's time limit) ends the run at the end of the current
// step and saves the state and results reached, with the record of where
// the run stopped (RunRecord): the next run over the same file continues the
// stopped step to its end and runs the steps after it. SIGINT ends it there
// too but leaves the earlier state and results as they were.
//
// Under mpirun with -doms NX NY NZ (one box per process) the run is split
// over the processes: it starts from the project's state file (a one-process
// run makes it), only rank 0 prints and writes files, and a failure on any
// rank ends every rank with exit code 1.
//
// Exit codes: 0 done, 1 failure (the message on standard error), 130
// interrupted by SIGINT, 143 stopped by SIGTERM with the state saved.

#include "ConsoleOutput.h"
#include "EngineCommandLine.h"
#include "EngineProcesses.h"
#include "RunRecord.h"
#include "RunTotals.h"

#include "exports/PostProcessBatch.h"
#include "exports/RankGather.h"
#include "exports/ResultExports.h"

#include <QByteArray>
#include <QStringList>

#include <string>
#include <vector>

namespace morvellattice {

class BatchSimulation;
class BatchSimulationData;
class Kernel;
class ModelData;
class ParametricStudyData;
class StagedFiles;
class FileSyncs;
struct PostProcess;

class ConsoleRun {
public:
    static constexpr int exitFailure = 1;
    static constexpr int exitInterrupted = 130;
    static constexpr int exitStopped = 143;

    ConsoleRun(const EngineCommandLine& options, const EngineProcesses& processes);
    int exec();

private:
    // Prints the failure (rank r > 0 of a split run names itself) and, in a
    // split run, ends every process with exit code 1.
    int fail(const QString& text);
    // A failure every rank finds alike (the same files and arguments): rank
    // 0 prints it, and every rank ends with exit code 1 on its own.
    int failTogether(const QString& text);
    // A split run: the process boxes of -doms over the model restored from
    // the state file, which must exist. Empty, or why the run cannot start.
    QString startSplitRun(Kernel& kernel, ModelData& model, const QString& project, const QString& stateFile);
    bool split() const { return processes_.size() > 1; }
    // Rank 0 prints and writes files; the other ranks of a split run only
    // compute.
    bool speaks() const { return processes_.rank() == 0; }
    int run();
    // The stop asked for by a signal (SIGINT, SIGTERM or 0), agreed by every
    // process of a split run (collective there): kept in stop_.
    void refreshStop();
    // Collective in a split run: mine is true on every process.
    bool agreed(bool mine) const;
    // The closing summary's counts (RunTotals::counts), summed over the
    // processes of a split run (collective).
    RunTotals::Counts summedCounts() const;
    // The summary's sub-lattice line (RunTotals::subLatticeCounts, summed
    // over the processes of a split run, collective); empty without an
    // active sub-lattice.
    std::string subLatticeSummary() const;
    // Rank 0 stages target (StagedFiles::stage); in a split run every
    // process learns rank 0's temporary (empty: not staged, why on rank 0)
    // (collective there).
    QString stage(StagedFiles& staged, const QString& target, QString& why);
    // Builds the model when none is held, resets the lattice as the step
    // asks, then runs it to its end: the simulated time after the reset
    // (set in at.stepStart) plus the step's time (at.stepEnd). A step a run
    // stopped (resumed, at as recorded) goes on without its reset, its cycle
    // continued to the same end. False (reported) on the first failure.
    bool runStep(Kernel& kernel, ModelData& model, BatchSimulation& batch, ParametricStudyData& study,
                 const BatchSimulationData& step, int index, int count, bool resumed, RunRecord& at);
    // The files the step's post-processing asks for, under "post_process"
    // beside the project, named after it (Kernel::postProcessExecute),
    // staged with the state and the tables; what was not written fails the
    // run at its end, as a table does.
    void postProcess(Kernel& kernel, const BatchSimulationData& step, int index, PostProcessBatch& files,
                     StagedFiles& staged);
    // The result files of the run, to write beside the project.
    QStringList resultTargets(const std::vector<BatchSimulationData>& steps) const;
    // Writes the tables to their temporaries; one text per table not written.
    // syncs, when given, takes the syncs of the tables copied.
    QStringList writeResults(Kernel& kernel, ModelData& model, const std::vector<BatchSimulationData>& steps,
                             StagedFiles& staged, FileSyncs* syncs);
    // The post-processing file holding the bytes the result table of kind
    // would get from last, the final step's settings: written by that step
    // with the same settings, the model not moved on since, a single
    // process. Empty when the table is to be exported.
    QString sameTable(const Kernel& kernel, ResultKind kind, const std::vector<BatchSimulationData>& steps) const;
    void writeMicrocrackGrid(Kernel& kernel, const PostProcess& p, const QString& base, StagedFiles& staged,
                             QStringList& failures, bool* cancel);

    const EngineCommandLine& options_;
    const EngineProcesses& processes_;
    // The project file made absolute once, at the start: every file of the
    // run goes beside it even when the current folder goes away meanwhile
    // (a relative name would then resolve against "/").
    const QString project_;
    ConsoleOutput output_;
    RunTotals::Meter meter_;
    QStringList written_;
    QStringList postProcessFiles_;
    QStringList postProcessFailures_;
    // The last post-processing: its step, the kernel's step count and time
    // then, and the tables it wrote (PostProcessBatch::writtenAs). A result
    // table the same export would write again over the model as it was is
    // copied from there (sameTable).
    struct {
        int step = -1;
        unsigned long steps = 0;
        double time = 0.0;
        PostProcessBatch files;
    } postProcessed_;
    QByteArray projectDigest_;
    int stop_ = 0;
    // The collectives of a split run, once its process boxes are set up
    // (startSplitRun); a single process answers for itself.
    RankGather ranks_{nullptr};
};

} // namespace morvellattice
