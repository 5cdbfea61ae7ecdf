#include "ConsoleRun.h"

#include "FileSyncs.h"
#include "RunTotals.h"
#include "StagedFiles.h"

#include "batch/StepOptions.h"
#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"
#include "exports/ExportGridReader.h"
#include "exports/GridFileWriter.h"
#include "exports/PostProcessBatch.h"
#include "exports/ResultExports.h"
#include "model/History.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include "gorsk/Exception.h"
#include "worrin/BlockMemory.h"
#include "worrin/ThreadPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace morvellattice {

namespace {

// The first stop asked for; SIGINT wins over SIGTERM.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void requestStop(int signal) {
    if (stopSignal == 0 || signal == SIGINT) stopSignal = signal;
}

QString stepName(const BatchSimulationData& step, int index) {
    return step.description.isEmpty() ? QStringLiteral("step %1").arg(index + 1)
                                      : QStringLiteral("step %1 '%2'").arg(index + 1).arg(step.description);
}

// The first input file a step reads that is not there, as "the item 'x'
// names 'path', which does not exist" (empty when all are): the initial
// state to import and its state file, the depletion grid and pore-pressure
// files, the aperture or proppant table, and the microcrack grid the
// post-processing reads. Paths are checked as their readers open them: the
// reset's as given, the post-processing grid beside the project.
QString missingInput(const BatchSimulationData& step, const QString& projectFolder) {
    const ResetLattice& r = step.reset;
    const PostProcess& p = step.postProcess;
    struct Named {
        bool read;
        const char* item;
        QString path;
    };
    const QString initialState = r.initialStateFile.isEmpty()
                                     ? QString()
                                     : Kernel::companionFileName(r.initialStateFile, QStringLiteral(".sav"));
    const Named named[] = {
        {r.importInitialState, "import initial state file name", r.initialStateFile},
        {r.importInitialState && !initialState.isEmpty() && QFileInfo(r.initialStateFile).isFile(),
         "import initial state file name", initialState},
        {r.depletionGridFileActive, "depletion - grid file", r.depletionGridFile},
        {r.depletionGridFileActive, "depletion - pore pressure file", r.depletionPressureFile},
        {r.importFluidData, "import proppant filename", r.fluidDataFile},
        {p.outputMcUsingGrid && !p.outputMcGridGenerate && !p.gridFileName.isEmpty(),
         "output microcracks grid file name", QDir(projectFolder).absoluteFilePath(p.gridFileName)},
    };
    for (const Named& n : named) {
        if (!n.read) continue;
        if (n.path.isEmpty())
            return QStringLiteral("the item '%1' names no file, and the step reads one").arg(QLatin1String(n.item));
        const QFileInfo info(n.path);
        if (!info.isFile())
            return QStringLiteral("the item '%1' names '%2', which %3")
                .arg(QLatin1String(n.item), info.absoluteFilePath(),
                     info.exists() ? QStringLiteral("is not a file") : QStringLiteral("does not exist"));
    }
    return QString();
}

// Copies the bytes of from to the new file to; false (to not written) when
// a read or write fails. With syncs, to's sync is left to them.
bool copiedWhole(const QString& from, const QString& to, FileSyncs* syncs) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return false;
    if (syncs) return syncs->write(to, bytes);
    QSaveFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

bool definesHistory(const ModelData& model, int kind) {
    for (const History& h : model.histories)
        if (h.type == kind) return true;
    return false;
}

// Where a step's fluid-element table goes: a relative name lies beside the project.
QString fluidElementFile(const QString& project, const PostProcess& p) {
    return QDir(QFileInfo(project).absolutePath()).absoluteFilePath(p.outputFluidElemFileName);
}

// Why another run holds the project's lock.
// Why a lock file could not be made beside the project: QLockFile keeps no
// reason, so a small file is written in its place to find it (a folder that
// is not writable, a full disk, ...).
QString lockFailure(const QString& lockName) {
    QTemporaryFile probe(QFileInfo(lockName).absolutePath() + QStringLiteral("/.lock-probe-XXXXXX"));
    if (!probe.open()) return QStringLiteral("its folder is not writable (%1)").arg(probe.errorString());
    if (probe.write("0123456789\n") != 11 || !probe.flush()) return probe.errorString();
    return QStringLiteral("it could not be written");
}

QString lockHolder(const QLockFile& lock) {
    qint64 pid = 0;
    QString host, program;
    if (!lock.getLockInfo(&pid, &host, &program)) return QStringLiteral("another run");
    return QStringLiteral("%1 (process %2 on %3)")
        .arg(program.isEmpty() ? QStringLiteral("another run") : program)
        .arg(pid)
        .arg(host.isEmpty() ? QStringLiteral("this machine") : host);
}

// What the released model leaves goes while the state's fsync runs, so that
// the exit finds little to unmap: the pools' blocks (on the worker pool), the
// pool's idle threads (nothing after runs a pass: an empty pool stays for the
// kernel's teardown) and the memory the allocator keeps of what was freed.
void releaseAfterModel() {
    morvel::BlockMemory::releaseEmptyPools(morvel::ThreadPool::global_);
    morvel::ThreadPool::destroyGlobal();
    morvel::ThreadPool::createGlobal(0);
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

void ConsoleRun::refreshStop() {
    // SIGINT wins over SIGTERM; a split run stops where any process was
    // told to, all processes at the same step.
    auto severity = [](int signal) { return signal == SIGINT ? 2 : signal ? 1 : 0; };
    const int agreed = std::max(processes_.maxOf(severity(stopSignal)), severity(stop_));
    stop_ = agreed == 2 ? SIGINT : agreed == 1 ? SIGTERM : 0;
}

bool ConsoleRun::agreed(bool mine) const { return !ranks_.anyRank(!mine); }

// With an active sub-lattice, the summary's line of its active zones,
// springs and broken springs (summed over the processes of a split run,
// collective); else empty.
std::string ConsoleRun::subLatticeSummary() const {
    RunTotals::SubLatticeCounts c = RunTotals::subLatticeCounts();
    const int zones = processes_.maxOf(int(c.activeZones.size()));
    if (zones <= 0) return std::string();
    std::vector<double> values(size_t(zones) + 2, 0.0);
    std::copy(c.activeZones.begin(), c.activeZones.end(), values.begin());
    values[size_t(zones)] = c.springs;
    values[size_t(zones) + 1] = c.brokenSprings;
    processes_.sumInPlace(values.data(), int(values.size()));
    // a zone active on any process is active
    const auto active = std::count_if(values.begin(), values.begin() + zones, [](double v) { return v > 0.0; });
    char line[160];
    const int n =
        std::snprintf(line, sizeof line, "  sub-lattice: %d of %d zones active, %.0f springs in them, %.0f broken\n",
                      int(active), zones, values[size_t(zones)], values[size_t(zones) + 1]);
    return std::string(line, size_t(std::clamp(n, 0, int(sizeof line) - 1)));
}

RunTotals::Counts ConsoleRun::summedCounts() const {
    RunTotals::Counts c = RunTotals::counts();
    double values[5] = {c.nodes, c.springs, c.brokenSprings, c.tensionEvents, c.slipEvents};
    if (!processes_.sumInPlace(values, 5)) return c;
    return {values[0], values[1], values[2], values[3], values[4]};
}

QString ConsoleRun::stage(StagedFiles& staged, const QString& target, QString& why) {
    why.clear();
    QString temporary = speaks() ? staged.stage(target, why) : QString();
    // The other processes of a split run write nothing: they learn whether
    // rank 0 staged the file, and under which name.
    return QString::fromUtf8(ranks_.fromRankZero(temporary.toUtf8()));
}

int ConsoleRun::fail(const QString& text) {
    output_.endLine();
    if (speaks())
        std::fprintf(stderr, "dravo_cons_4.0: %s\n", text.toLocal8Bit().constData());
    else
        std::fprintf(stderr, "dravo_cons_4.0: rank %d: %s\n", processes_.rank(), text.toLocal8Bit().constData());
    std::fflush(stderr);
    processes_.abortAll(exitFailure);
    return exitFailure;
}

int ConsoleRun::failTogether(const QString& text) {
    if (!speaks()) return exitFailure;
    output_.endLine();
    std::fprintf(stderr, "dravo_cons_4.0: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    return exitFailure;
}

QString ConsoleRun::startSplitRun(Kernel& kernel, ModelData& model, const QString& project, const QString& stateFile) {
    const QString boxes =
        QStringLiteral("%1 x %2 x %3").arg(options_.domains[0]).arg(options_.domains[1]).arg(options_.domains[2]);
    const QString howToSave = QStringLiteral("Make it with a one-process run of the project (dravo_cons_4.0 -in "
                                             "%1), which initialises the model and saves it there")
                                  .arg(QFileInfo(project).fileName());
    if (!QFileInfo(stateFile).isFile())
        return QStringLiteral("a run split over %1 processes (-doms %2) starts from the saved state '%3', which does "
                              "not exist. %4")
            .arg(processes_.size())
            .arg(boxes, stateFile, howToSave);
    kernel.setDomainSimple(Vector3<int>(options_.domains[0], options_.domains[1], options_.domains[2]));
    kernel.createMPIDomainAndCommunicator(&model);
    LatticeInterface* facade = kernel.latticeInterface();
    ranks_ = RankGather(facade->MPIDomain());
    if (!facade->mpiOn() || !facade->MPIDomainCommunicator() || !ranks_.split())
        return QStringLiteral("the %1 process boxes of -doms %2 were not set up over the model of '%3'")
            .arg(options_.boxCount())
            .arg(boxes, project);
    return QString();
}

bool ConsoleRun::runStep(Kernel& kernel, ModelData& model, BatchSimulation& batch, ParametricStudyData& study,
                         const BatchSimulationData& step, int index, int count, bool resumed, RunRecord& at) {
    const QString name = stepName(step, index);
    const double full = stepSeconds(step.simulationTime, step.simulationTimeType);
    if (resumed)
        output_.information(QStringLiteral("Continuing %1 of %2: %3 s of simulated time to its end at t = %4 s")
                                .arg(name)
                                .arg(count)
                                .arg(RunRecord::remaining(kernel.simulationTime(), at.stepEnd), 0, 'g', 6)
                                .arg(at.stepEnd, 0, 'g', 6));
    else
        output_.information(
            QStringLiteral("Running %1 of %2: %3 s of simulated time").arg(name).arg(count).arg(full, 0, 'g', 6));
    const std::vector<ResolutionSpecification> resolutions =
        step.reset.resolutionGroupActive ? step.reset.resolutionSpecifications : std::vector<ResolutionSpecification>();
    // The reset works on a model in memory: the first step builds it.
    if (!kernel.getGlobal()) {
        kernel.setModelData(&model);
        const QString text = kernel.init(&model, false, resolutions);
        if (!text.isEmpty()) {
            fail(QStringLiteral("%1: the model was not built: %2").arg(name, ConsoleOutput::consoleText(text)));
            return false;
        }
    }
    kernel.setModelData(&model);
    if (!resumed) {
        const QString folder = QFileInfo(project_).absolutePath();
        const LatticeResetRun resetRun(kernel, stepResetSettings(step, model.useFieldUnits));
        if (!resetRun.run(step.reset, folder, batch, study)) {
            fail(QStringLiteral("%1: the reset of the lattice failed: %2").arg(name, output_.lastError()));
            return false;
        }
    }
    SimulationOptions options = stepOptions(step, model.useFieldUnits);
    options.continuable = true;
    if (resumed) {
        // The cycle goes on as one: its steps counted on, its end the very
        // time the stopped cycle ran to (it runs while the time is below its
        // start plus the duration).
        options.continued = true;
        options.stepsDone = at.stepsDone;
        options.startTime = at.stepStart;
        options.duration = RunRecord::remaining(kernel.simulationTime(), at.stepEnd);
    } else {
        at.stepStart = kernel.simulationTime();
        at.stepEnd = at.stepStart + full;
        options.duration = full;
    }
    const QString text = kernel.run(&model, options, resolutions);
    RunTotals t = RunTotals::measure(false);
    // The whole run's delivery (every process meters all of it).
    t.injected = meter_.injected();
    output_.status(name, t, true);
    output_.endLine();
    if (!text.isEmpty()) {
        fail(QStringLiteral("%1 failed: %2").arg(name, ConsoleOutput::consoleText(text)));
        return false;
    }
    return true;
}

ConsoleRun::ConsoleRun(const EngineCommandLine& options, const EngineProcesses& processes)
    : options_(options), processes_(processes), project_(QFileInfo(options.inputFile).absoluteFilePath()) {}

int ConsoleRun::exec() {
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    const QString& project = project_;
    // One run per project at a time: a second would overwrite the files of the
    // first. A lock whose process is gone (killed) is taken over.
    const QString lockName = Kernel::companionFileName(project, QStringLiteral(".lock"));
    QLockFile lock(lockName);
    lock.setStaleLockTime(0);
    // Rank 0 holds the lock for every process of a split run.
    if (speaks() && !lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError)
            return fail(QStringLiteral("'%1' is being run by %2: one run at a time works on a project. Wait for "
                                       "it to end, or remove '%3' if that process is gone")
                            .arg(project, lockHolder(lock), QFileInfo(lockName).fileName()));
        return fail(QStringLiteral("unable to create the lock file '%1' beside the project: %2")
                        .arg(lockName, lockFailure(lockName)));
    }
    try {
        return run();
    } catch (const Exception& e) {
        return fail(ConsoleOutput::consoleText(e.message()));
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
}

int ConsoleRun::run() {
    const QString& project = project_;
    const QString stateFile = Kernel::companionFileName(project, QStringLiteral(".sav"));
    QElapsedTimer wall;
    wall.start();

    if (!speaks()) output_.mute();
    // The pool of the threads asked for, before the kernel would make one
    // of its default size; the caller is the first thread.
    morvel::ThreadPool::createGlobal(uint32_t(options_.threads - 1));
    Kernel kernel;
    kernel.setOutput(&output_);
    // A node brick beside the program replaces the built-in one.
    kernel.setEngineFilePath(QCoreApplication::applicationDirPath());
    kernel.setUpdatePlotIntervalType(Kernel::IntervalSteps);
    kernel.setUpdatePlotInterval(1 << 30);
    kernel.setNoThreads(options_.threads - 1); // the caller is the first thread

    ModelData model;
    BatchSimulation batch;
    ParametricStudyData study(&batch);
    const QStringList messages = kernel.loadXmlFile(project, &model, &batch, nullptr);
    if (messages.isEmpty() || !messages.first().isEmpty())
        return fail(
            QStringLiteral("unable to read '%1': %2")
                .arg(project, messages.isEmpty() ? QStringLiteral("no answer from the reader") : messages.first()));
    projectDigest_ = kernel.loadedProjectDigest();
    for (int i = 1; i < messages.size(); ++i)
        if (!messages[i].isEmpty()) output_.information(messages[i]);
    model.deterministicBehaviorType = options_.modeFor(model.deterministicBehaviorType);
    // As the desktop program's Start does: the Solution page's interval is the
    // run's, until a batch step sets its own.
    if (model.historySamplingInterval > 0) kernel.setHistSamplingInterval(model.historySamplingInterval);

    QStringList errors, warnings;
    auto listed = [](const QStringList& texts) {
        QStringList out;
        for (const QString& t : texts)
            out << ConsoleOutput::consoleText(t);
        return out.join(QStringLiteral("\n  "));
    };
    if (!Kernel::verifyModelData(&model, errors, warnings))
        return fail(QStringLiteral("the model of '%1' is not valid:\n  %2").arg(project, listed(errors)));
    if (batch.items.empty() && !model.simSequences.isEmpty()) {
        // The steps of the simulation sequences, and their wells' injection entries, in memory only.
        QSet<QString> wells;
        QStringList log, problems;
        const bool built = kernel.buildSimulationSequence(&model, batch, wells, model.useFieldUnits, log, problems,
                                                          model.simSequences);
        for (const QString& line : log)
            output_.information(line);
        if (!built)
            return fail(QStringLiteral("the simulation sequences of '%1' were not expanded:\n  %2")
                            .arg(project, listed(problems.isEmpty() ? log : problems)));
        output_.information(QStringLiteral("%1 batch steps made from %2 simulation sequences")
                                .arg(batch.items.size())
                                .arg(model.simSequences.size()));
    }
    const std::vector<BatchSimulationData>& steps = batch.items;
    if (steps.empty())
        return fail(
            QStringLiteral("'%1' has no batch steps or simulation sequences: there is nothing to run").arg(project));
    for (size_t i = 0; i < steps.size(); ++i) {
        BatchSimulationData step = steps[i];
        const QString name = stepName(step, int(i));
        if (!Kernel::verifyBatchItemData(&model, &step, errors, warnings))
            return fail(QStringLiteral("%1 is not valid:\n  %2").arg(name, listed(errors)));
        if (!(stepSeconds(step.simulationTime, step.simulationTimeType) >= 0.0))
            return fail(QStringLiteral("%1 has a negative simulation time").arg(name));
        // The files a step names go beside the project and into its post_process folder.
        const PostProcess& p = step.postProcess;
        const QString named = p.outputFluidElements && !PostProcessBatch::isPlainName(p.outputFluidElemFileName) &&
                                      !p.outputFluidElemFileName.isEmpty()
                                  ? QStringLiteral("its fluid-element table '%1'").arg(p.outputFluidElemFileName)
                              : p.outputMcUsingGrid && p.outputMcGridGenerate && !p.gridFileName.isEmpty() &&
                                      !PostProcessBatch::isPlainName(p.gridFileName)
                                  ? QStringLiteral("the grid file it generates '%1'").arg(p.gridFileName)
                                  : QString();
        if (!named.isEmpty())
            return fail(QStringLiteral("%1 names %2, which is not a plain file name: the files a step writes go "
                                       "beside the project and into its post_process folder, so the name holds no "
                                       "folder, \"..\" or control character")
                            .arg(name, ConsoleOutput::consoleText(named)));
        const QString missing = missingInput(step, QFileInfo(project).absolutePath());
        if (!missing.isEmpty())
            return fail(QStringLiteral("%1 of '%2': %3").arg(name, project, ConsoleOutput::consoleText(missing)));
    }

    // What a stopped run left: a journalled replacement is completed, its
    // temporaries removed, before the state is read.
    StagedFiles staged(stateFile);
    if (speaks()) {
        for (const QString& line : staged.recover(resultTargets(steps)))
            output_.information(line);
        const QString folder = QFileInfo(project).absolutePath();
        const QString lead = QFileInfo(PostProcessBatch::basePath(folder, QFileInfo(project).fileName())).fileName();
        for (const QString& line : staged.removeLeftovers(PostProcessBatch::folderPath(folder), lead + "_"))
            output_.information(line);
    }
    // The other ranks read the state once rank 0 has completed it.
    if (split() && !processes_.barrier()) return fail(QStringLiteral("the processes of the run did not meet"));

    if (split()) {
        const QString why = startSplitRun(kernel, model, project, stateFile);
        if (!why.isEmpty()) return failTogether(why);
    }
    QByteArray record;
    const QString restored = kernel.restoreState(project, &model, projectDigest_, &record);
    if (split() && (!restored.isEmpty() || !kernel.getGlobal()))
        return fail(restored == QLatin1String(Kernel::alteredProjectText)
                        ? QStringLiteral("the state file '%1' was saved over another version of '%2': a split run "
                                         "starts from a state of this very project. Make it anew with a "
                                         "one-process run (dravo_cons_4.0 -in %3)")
                              .arg(stateFile, project, QFileInfo(project).fileName())
                    : restored.isEmpty() ? QStringLiteral("the state file '%1' holds no model").arg(stateFile)
                                         : restored);
    RunRecord resume;
    bool resuming = false;
    if (restored == QLatin1String(Kernel::alteredProjectText))
        output_.information(QStringLiteral("The state file was saved with another version of '%1': the run "
                                           "starts from the beginning")
                                .arg(project));
    else if (!restored.isEmpty())
        return fail(restored);
    else if (kernel.getGlobal()) {
        resuming = RunRecord::decode(record, resume);
        if (resuming && resume.steps != int(steps.size())) {
            output_.warning(QStringLiteral("The state file records a stopped run of %1 batch steps, and '%2' has %3: "
                                           "the run starts its steps from the first")
                                .arg(resume.steps)
                                .arg(project)
                                .arg(steps.size()));
            resuming = false;
        } else if (!resuming && !record.isEmpty()) {
            output_.warning(QStringLiteral("The state file holds a run record this engine does not read: the run "
                                           "starts its steps from the first"));
        }
        if (resuming)
            output_.information(QStringLiteral("Continuing from the saved state at t = %1 s, where a run stopped by "
                                               "SIGTERM left %2")
                                    .arg(kernel.simulationTime(), 0, 'g', 6)
                                    .arg(stepName(steps[size_t(resume.step)], resume.step)));
        else
            output_.information(
                QStringLiteral("Continuing from the saved state at t = %1 s").arg(kernel.simulationTime(), 0, 'g', 6));
    }
    // The model time this run starts from: a continued run's rate counts
    // the time it simulated itself.
    const double startTime = kernel.getGlobal() ? kernel.simulationTime() : 0.0;

    QString label;
    LatticeInterface* facade = kernel.latticeInterface();
    // Nothing on this thread asks for the event loop's full pass often: no
    // input or sockets, stop requests come by signal (refreshStop at every
    // step), the kernel's plot timer has no listener here, and nothing posts
    // to this thread what a step must answer: the posted events wait for
    // the full pass too.
    facade->setEventPassInterval(std::chrono::milliseconds(100));
    facade->setPostedEventsAtEveryPoll(false);
    QObject::connect(facade, &LatticeInterface::cycleStarted, [&](double) { meter_.start(); });
    QObject::connect(facade, &LatticeInterface::cycleCompleted, [&] { meter_.step(); }); // the last step
    facade->addStepHook([&](int) {
        // The step under way runs to its end; the cycle stops after it.
        refreshStop();
        if (stop_) kernel.setCanceled(true);
        meter_.step();
        // The totals only for a status line due now; a split run reads them
        // at every step (collective).
        if (!split() && !output_.statusDue()) return;
        RunTotals t = RunTotals::measure(false);
        // Every process of a split run meters the delivery of all of them.
        t.injected = meter_.injected();
        output_.status(label, t, false);
    });

    // Where the run stands: the step under way, whether it began, its end.
    RunRecord reached;
    reached.steps = int(steps.size());
    bool ranAStep = false;
    bool complete = true;
    // Each step's post-processing files; those of the steps a continued run
    // does not run again are theirs already.
    const size_t first = resuming ? size_t(resume.step) : 0;
    PostProcessBatch postProcessed{int(first)};
    // The post-processing files are staged with the state and the tables.
    postProcessed.setStager(
        [this, &staged](const QString& target, QString& why) { return stage(staged, target, why); });
    for (size_t j = 0; j < first; ++j)
        for (const QString& f : PostProcessBatch::fixedTargets(steps[j].postProcess, QFileInfo(project).absolutePath(),
                                                               QFileInfo(project).fileName()))
            postProcessed.reserve(f);
    for (size_t i = first; i < steps.size(); ++i) {
        const bool resumed = resuming && int(i) == resume.step && resume.begun;
        RunRecord at = resumed ? resume : RunRecord();
        reached.step = int(i);
        reached.begun = false;
        refreshStop();
        if (stop_) {
            complete = false;
            break;
        }
        label = stepName(steps[i], int(i));
        ranAStep = true;
        if (!runStep(kernel, model, batch, study, steps[i], int(i), int(steps.size()), resumed, at)) return exitFailure;
        reached.begun = true;
        reached.stepStart = at.stepStart;
        reached.stepEnd = at.stepEnd;
        reached.stepsDone = uint32_t(kernel.stepCount());
        refreshStop();
        if (stop_ && kernel.simulationTime() < at.stepEnd) {
            complete = false;
            break;
        }
        // Every process of a split run takes part; rank 0 writes.
        if (stop_ != SIGINT) postProcess(kernel, steps[i], int(i), postProcessed, staged);
    }
    refreshStop();
    if (stop_ == SIGINT) {
        failTogether(
            QStringLiteral("interrupted by SIGINT: the state and results of '%1' were left as they were").arg(project));
        return exitInterrupted;
    }
    if (!complete && !ranAStep) {
        failTogether(QStringLiteral("stopped by SIGTERM before a step ran: the state and results of '%1' were left "
                                    "as they were, and a run over it begins where this one would have")
                         .arg(project));
        return exitStopped;
    }
    reached.stoppedAt = kernel.simulationTime();
    const double simulated = kernel.simulationTime();
    const double runSeconds = wall.elapsed() * 1e-3;

    // The tables first, then the state; nothing replaces the earlier files
    // before the state is whole on the disk. Every process of a split run
    // takes part in both (they are gathered to rank 0, which writes the
    // files). A single process leaves the end of the state's writing and its
    // fsync to a thread of their own: the summary's figures are taken and
    // the model released meanwhile.
    // A single process's copied tables are synced while the state is written.
    FileSyncs syncs;
    QStringList failures = writeResults(kernel, model, steps, staged, split() ? nullptr : &syncs);
    const QByteArray runRecord = complete ? QByteArray() : reached.encode();
    // The state keeps the meter's figures with a run of the fluid off taken in.
    meter_.finish();
    QString why;
    const QString stateTemporary = stage(staged, stateFile, why);
    bool saved = false;
    if (split())
        saved =
            !stateTemporary.isEmpty() && kernel.saveState(stateTemporary, stateFile, projectDigest_, &model, runRecord);
    else if (!stateTemporary.isEmpty())
        kernel.beginSaveState(stateTemporary, stateFile, projectDigest_, &model, runRecord);
    // The summary's counts, summed over the processes of a split run
    // (collective: before the other processes leave).
    const RunTotals::Counts counts = summedCounts();
    const RunTotals t = RunTotals::measure(true);
    const double injected = meter_.injected();
    // taken: what the joints (or, in the simplified regime, the stages) took
    // in from the wells during the run; stored: what they hold beyond the
    // fluid they held at the start; drawn: the pore fluid new cracks took
    // from the rock matrix (the start's figures are the model's)
    const double taken = t.taken - meter_.initialTaken();
    const double stored = t.stored - meter_.initialStore();
    const double drawn = t.drawn - meter_.initialDrawn();
    const double leakedOff = t.leakedOff - meter_.initialLeakedOff();
    const double unbalanced = t.unbalanced - meter_.initialUnbalanced();
    const std::string subLattice = subLatticeSummary();
    const IGlobal* global = kernel.getGlobal();
    const bool withLattice = global && const_cast<IGlobal*>(global)->getLattice();
    bool projectChanged = false;
    if (!split()) {
        projectChanged = Kernel::getFileHash(project) != projectDigest_;
        // Only warnings and errors from here on: the release's progress
        // lines do not show.
        output_.quiet();
        kernel.resetModel();
        releaseAfterModel();
        saved = !stateTemporary.isEmpty() && kernel.finishSaveState();
    }
    // Kernel::saveState answers alike on every process.
    if (!speaks()) return !saved ? exitFailure : complete ? 0 : exitStopped;
    if (!saved) {
        staged.discard();
        return fail(QStringLiteral("the state file '%1' was not written: %2. The earlier state and results were "
                                   "left as they were")
                        .arg(stateFile, stateTemporary.isEmpty() ? why : output_.lastError()));
    }
    bool stateReplaced = false;
    syncs.wait();
    const QStringList notReplaced = staged.commit(stateReplaced);
    if (!stateReplaced)
        return fail(QStringLiteral("the state file '%1' was not saved: %2. The earlier state and results were left "
                                   "as they were")
                        .arg(stateFile, notReplaced.join(QStringLiteral("; "))));
    for (const QString& f : notReplaced)
        failures << f;
    failures << postProcessFailures_;
    for (const QString& f : QStringList(written_))
        if (!QFileInfo(f).isFile()) written_.removeAll(f);
    written_.prepend(stateFile);
    written_ << postProcessFiles_;
    if (split()) projectChanged = Kernel::getFileHash(project) != projectDigest_;
    if (projectChanged)
        output_.warning(QStringLiteral("'%1' changed while the run went on: the state saved belongs to the content "
                                       "the run loaded, and a run over the changed file starts from the beginning")
                            .arg(project));

    output_.endLine();
    const QByteArray name = QFileInfo(project).fileName().toLocal8Bit();
    if (complete)
        std::printf("Run of %s finished: %d batch steps, %llu mechanical steps in the last, simulated time %.6g s\n",
                    name.constData(), int(steps.size()), static_cast<unsigned long long>(t.steps), simulated);
    else
        std::printf("Run of %s stopped by SIGTERM in step %d of %d at simulated time %.6g s: the state and results "
                    "reached are saved, and a run over the same project file continues from there\n",
                    name.constData(), reached.step + 1, int(steps.size()), simulated);
    std::printf("  wall time %.3g s on %d threads, %.4g simulated s per wall s\n", runSeconds, options_.threads,
                runSeconds > 0.0 ? (simulated - startTime) / runSeconds : 0.0);
    std::printf("  %.0f nodes, %.0f springs, %.0f broken springs\n", counts.nodes, counts.springs,
                counts.brokenSprings);
    std::fputs(subLattice.c_str(), stdout);
    if (withLattice)
        std::printf("  microseismic events: %.0f (%.0f from broken springs and %.0f from slipping joints)\n",
                    counts.tensionEvents + counts.slipEvents, counts.tensionEvents, counts.slipEvents);
    std::printf("  fluid: injected %.9g m3, stored %.9g m3, leaked off %.9g m3 (the wells delivered %.9g m3)\n", taken,
                stored, leakedOff, injected);
    // the simplified regime: pumped, not yet taken up by the fractures
    if (t.stageBooks) std::printf("  unbalanced stage volume: %.9g m3\n", unbalanced);
    std::printf("  pore fluid drawn from the matrix: %.9g m3\n", drawn);
    // full flow: fluid a step asked of joints beyond what they held (0 unless the fluid step is too long)
    if (!t.stageBooks) std::printf("  fluid shortfall: %.9g m3\n", t.shortfall);
    // injected + drawn - stored - unbalanced - leaked off: the fluid the balance does not account for
    std::printf("  fluid balance: unaccounted %.9g m3\n", taken + drawn - stored - unbalanced - leakedOff);
    std::printf("Results:\n");
    for (const QString& f : written_)
        std::printf("  %s\n", f.toLocal8Bit().constData());
    std::fflush(stdout);
    output_.quiet();
    if (!failures.isEmpty()) {
        fail(QStringLiteral("%1 of the results were not written; the state and the other results were saved:\n  %2")
                 .arg(failures.size())
                 .arg(failures.join(QStringLiteral("\n  "))));
        return exitFailure;
    }
    return complete ? 0 : exitStopped;
}

QStringList ConsoleRun::resultTargets(const std::vector<BatchSimulationData>& steps) const {
    const QString& project = project_;
    const QString base = project.left(project.size() - 4);
    QStringList targets;
    for (const char* suffix : {"_history.csv", "_mc.csv", "_cfrac.csv", "_pres.csv", "_inj.csv", "_mc-grid.csv",
                               "_JointNormDisp.csv", "_matrix.csv", "_mseis.csv", "_temp-grid.cor"})
        targets << base + QLatin1String(suffix);
    const QDir folder = QFileInfo(project).absoluteDir();
    for (const BatchSimulationData& s : steps) {
        if (!s.postProcess.outputFluidElemFileName.isEmpty()) targets << fluidElementFile(project, s.postProcess);
        if (s.postProcess.outputMcGridGenerate && !s.postProcess.gridFileName.isEmpty())
            targets << folder.absoluteFilePath(s.postProcess.gridFileName);
    }
    targets.removeAll(project);
    return targets;
}

// The microcrack table per cell of the step's grid file (a relative name
// lies beside the project), the grid written first when the step asks.
void ConsoleRun::writeMicrocrackGrid(Kernel& kernel, const PostProcess& p, const QString& base, StagedFiles& staged,
                                     QStringList& failures, bool* cancel) {
    const QString& project = project_;
    const QDir folder = QFileInfo(project).absoluteDir();
    QString grid = p.gridFileName.isEmpty() ? QString() : folder.absoluteFilePath(p.gridFileName);
    const ResultExport& gridTable = resultExport(ResultKind::MicrocrackGrid);
    const QString table = base + QLatin1String(gridTable.suffix);
    auto notWritten = [&](const QString& why) {
        staged.retire(table);
        failures
            << QStringLiteral("the %1 table '%2' was not written: %3").arg(QLatin1String(gridTable.what), table, why);
    };
    // The grid the table is read over: a generated one is read from its temporary.
    QString gridToRead = grid;
    if (p.outputMcGridGenerate) {
        if (grid.isEmpty()) grid = base + QStringLiteral("_temp-grid.cor");
        if (grid == project) return notWritten(QStringLiteral("its grid file would replace the project file"));
        QString why;
        gridToRead = stage(staged, grid, why);
        if (gridToRead.isEmpty())
            return notWritten(QStringLiteral("its grid file '%1' cannot be written: %2").arg(grid, why));
        DCube extent = p.outputMcGridExtent;
        bool failed = false;
        const QString text = GridFileWriter(kernel).write(gridToRead, extent, gridFileSettings(p), &failed);
        if (!agreed(!failed && (!speaks() || QFileInfo(gridToRead).isFile()))) {
            staged.drop(grid);
            return notWritten(QStringLiteral("its grid file '%1' was not written: %2")
                                  .arg(grid, ConsoleOutput::consoleText(text).replace(gridToRead, grid)));
        }
        written_ << grid;
    }
    if (grid.isEmpty()) return notWritten(QStringLiteral("the step names no grid file and generates none"));
    Kernel::ExportGridCells cells;
    const QString unread = ExportGridReader(kernel).centroidsFromRankZero(gridToRead, cells, cancel);
    if (!unread.isEmpty())
        return notWritten(QStringLiteral("its grid file '%1' was not read: %2")
                              .arg(grid, ConsoleOutput::consoleText(unread).replace(gridToRead, grid)));
    QString why;
    const QString temporary = stage(staged, table, why);
    if (temporary.isEmpty()) return notWritten(why);
    QString failure;
    try {
        gridTable.write(kernel, temporary, {p, &cells}, cancel);
        failure = kernel.exportFailure();
    } catch (const Exception& e) {
        failure = e.message();
    }
    if (!speaks()) return;
    if (failure.isEmpty() && !QFileInfo(temporary).isFile()) failure = QStringLiteral("no file was written");
    if (!failure.isEmpty()) {
        staged.drop(table);
        return notWritten(ConsoleOutput::consoleText(failure).replace(temporary, table));
    }
    written_ << table;
}

QString ConsoleRun::sameTable(const Kernel& kernel, ResultKind kind,
                              const std::vector<BatchSimulationData>& steps) const {
    const auto& done = postProcessed_;
    if (split() || steps.empty() || done.step != int(steps.size()) - 1 || done.steps != kernel.stepCount() ||
        done.time != kernel.simulationTime())
        return QString();
    // the post-processing's microcrack table may be over the sub-lattice;
    // the fluid-element and grid tables are not written through here
    if (kind == ResultKind::Microcracks && microcrackTableSettings(steps.back().postProcess).subLattice)
        return QString();
    if (kind == ResultKind::FluidElements || kind == ResultKind::MicrocrackGrid) return QString();
    return done.files.writtenAs(QLatin1String(resultExport(kind).suffix));
}

QStringList ConsoleRun::writeResults(Kernel& kernel, ModelData& model, const std::vector<BatchSimulationData>& steps,
                                     StagedFiles& staged, FileSyncs* syncs) {
    const QString& project = project_;
    const QString base = project.left(project.size() - 4);
    const PostProcess& last = steps.back().postProcess;
    bool clusterArea = false, clusterPressure = false, clusterRate = false;
    for (const BatchSimulationData& s : steps) {
        clusterArea = clusterArea || s.postProcess.outputClustFractureArea;
        clusterPressure = clusterPressure || s.postProcess.outputPressure;
        clusterRate = clusterRate || s.postProcess.outputInjectionRate;
    }
    QStringList failures;
    bool cancel = false;
    // Writes one table through its temporary; a failure (the export's
    // reason, a thrown failure, no file) is listed and the table dropped.
    // write answers the export's failure.
    auto table = [&](const QString& what, const QString& target, const std::function<QString(const QString&)>& write) {
        QString why;
        const QString temporary = stage(staged, target, why);
        QString failure = why;
        if (!temporary.isEmpty()) {
            try {
                failure = write(temporary);
            } catch (const Exception& e) {
                failure = e.message();
            }
        }
        if (!speaks()) return;
        if (!temporary.isEmpty()) {
            if (failure.isEmpty() && !QFileInfo(temporary).isFile()) failure = QStringLiteral("no file was written");
            failure = ConsoleOutput::consoleText(failure).replace(temporary, target);
        }
        if (failure.isEmpty()) {
            written_ << target;
            return;
        }
        staged.retire(target);
        failures << QStringLiteral("the %1 '%2' was not written: %3").arg(what, target, failure);
    };

    // Writes the registered table of kind from p to its file beside the project.
    // A table the last post-processing wrote alike is copied from there.
    auto write = [&](ResultKind kind, const PostProcess& p) {
        const ResultExport& e = resultExport(kind);
        const QString same = &p == &last ? sameTable(kernel, kind, steps) : QString();
        table(QStringLiteral("%1 table").arg(QLatin1String(e.what)), base + QLatin1String(e.suffix),
              [&](const QString& file) {
                  if (!same.isEmpty() && copiedWhole(same, file, syncs)) return QString();
                  e.write(kernel, file, {p}, &cancel);
                  return kernel.exportFailure();
              });
    };
    if (!model.histories.empty()) write(ResultKind::History, last);
    write(ResultKind::Microcracks, last);
    // A cluster table is written when any step asks for it.
    const struct {
        bool asked;
        ResultKind kind;
    } clusterTables[] = {
        {clusterArea, ResultKind::ClusterFractureArea},
        {clusterPressure, ResultKind::ClusterPressure},
        {clusterRate, ResultKind::ClusterFlowRate},
    };
    for (const auto& t : clusterTables) {
        if (!t.asked) continue;
        const ResultExport& e = resultExport(t.kind);
        if (!definesHistory(model, e.historyKind)) {
            const QString file = base + QLatin1String(e.suffix);
            staged.retire(file);
            failures << QStringLiteral("the %1 table '%2' was not written: the project defines no %1 history")
                            .arg(QLatin1String(e.what), file);
            continue;
        }
        write(t.kind, last);
    }
    for (const BatchSimulationData& s : steps) {
        const PostProcess& p = s.postProcess;
        if (!p.outputFluidElements) continue;
        if (p.outputFluidElemFileName.isEmpty()) {
            failures << QStringLiteral("the fluid-element table was not written: its step names no file for it");
            continue;
        }
        const QString file = fluidElementFile(project, p);
        if (QFileInfo(file).absoluteFilePath() == project) {
            failures << QStringLiteral("the fluid-element table '%1' was not written: it would replace the project "
                                       "file")
                            .arg(file);
            continue;
        }
        const ResultExport& e = resultExport(ResultKind::FluidElements);
        table(QStringLiteral("%1 table").arg(QLatin1String(e.what)), file, [&](const QString& temporary) {
            e.write(kernel, temporary, {p}, &cancel);
            return kernel.exportFailure();
        });
    }
    if (last.outputMcUsingGrid) writeMicrocrackGrid(kernel, last, base, staged, failures, &cancel);
    if (last.outputJointNormalDisplacement) write(ResultKind::JointNormalDisplacement, last);
    if (last.outputMatrix) write(ResultKind::Matrix, last);
    if (last.outputMicroseismicity) write(ResultKind::Microseismicity, last);
    return failures;
}

void ConsoleRun::postProcess(Kernel& kernel, const BatchSimulationData& step, int index, PostProcessBatch& files,
                             StagedFiles& staged) {
    const QFileInfo project(project_);
    files.beginStep(index);
    kernel.postProcessExecute(step.postProcess, project.absolutePath(), project.fileName(), &files);
    // A file that was not written keeps no temporary; the texts name targets.
    QStringList failures = files.failures();
    for (const auto& s : files.stagedFiles()) {
        if (!files.writtenFiles().contains(s.second)) staged.drop(s.second);
        for (QString& why : failures)
            why.replace(s.first, s.second);
    }
    postProcessed_.step = index;
    postProcessed_.steps = kernel.stepCount();
    postProcessed_.time = kernel.simulationTime();
    postProcessed_.files = files;
    postProcessFiles_ << files.writtenFiles();
    for (const QString& why : failures)
        postProcessFailures_
            << QStringLiteral("%1, post-processing: %2").arg(stepName(step, index), ConsoleOutput::consoleText(why));
}

} // namespace morvellattice
