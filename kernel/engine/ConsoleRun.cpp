#include "ConsoleRun.h"

#include "RunTotals.h"

#include "batch/StepOptions.h"
#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include "gorsk/Exception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <csignal>
#include <exception>

namespace morvellattice {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void requestStop(int) { stopRequested = 1; }

QString stepName(const BatchSimulationData& step, int index) {
    return step.description.isEmpty() ? QStringLiteral("step %1").arg(index + 1)
                                      : QStringLiteral("step %1 '%2'").arg(index + 1).arg(step.description);
}

} // namespace

int ConsoleRun::fail(const QString& text) {
    output_.endLine();
    std::fprintf(stderr, "dravo_cons_4.0: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    return exitFailure;
}

bool ConsoleRun::runStep(Kernel& kernel, ModelData& model, BatchSimulation& batch, ParametricStudyData& study,
                         const BatchSimulationData& step, int index, int count) {
    const QString name = stepName(step, index);
    output_.information(QStringLiteral("Running %1 of %2: %3 s of simulated time")
                            .arg(name)
                            .arg(count)
                            .arg(stepSeconds(step.simulationTime, step.simulationTimeType), 0, 'g', 6));
    const std::vector<ResolutionSpecification> resolutions =
        step.reset.resolutionGroupActive ? step.reset.resolutionSpecifications : std::vector<ResolutionSpecification>();
    // The reset works on a model in memory: the first step builds it.
    if (!kernel.getGlobal()) {
        kernel.setModelData(&model);
        const QString text = kernel.init(&model, false, resolutions);
        if (!text.isEmpty()) {
            fail(QStringLiteral("%1: the model was not built: %2").arg(name, text));
            return false;
        }
    }
    kernel.setModelData(&model);
    const bool fullFlow = step.fluidFlag && step.fluidFlowType == 0;
    const QString folder = QFileInfo(options_.inputFile).absolutePath();
    if (!kernel.resetLattice(model.useFieldUnits, fullFlow, step.reset, folder, batch, study)) {
        fail(QStringLiteral("%1: the reset of the lattice failed: %2").arg(name, output_.lastError()));
        return false;
    }
    const QString text = kernel.run(&model, stepOptions(step, model.useFieldUnits), resolutions);
    RunTotals t = RunTotals::measure(false);
    t.injected = meter_.injected();
    output_.status(name, t, true);
    output_.endLine();
    if (!text.isEmpty()) {
        fail(QStringLiteral("%1 failed: %2").arg(name, text));
        return false;
    }
    return true;
}

int ConsoleRun::exec() {
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    const QString project = QFileInfo(options_.inputFile).absoluteFilePath();
    QElapsedTimer wall;
    wall.start();
    try {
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
        for (int i = 1; i < messages.size(); ++i)
            if (!messages[i].isEmpty()) output_.information(messages[i]);
        if (options_.accumulationMode >= 0) model.deterministicBehaviorType = options_.accumulationMode;

        QStringList errors, warnings;
        if (!Kernel::verifyModelData(&model, errors, warnings))
            return fail(QStringLiteral("the model of '%1' is not valid:\n  %2").arg(project, errors.join("\n  ")));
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
                                .arg(project, (problems.isEmpty() ? log : problems).join("\n  ")));
            output_.information(QStringLiteral("%1 batch steps made from %2 simulation sequences")
                                    .arg(batch.items.size())
                                    .arg(model.simSequences.size()));
        }
        const std::vector<BatchSimulationData>& steps = batch.items;
        if (steps.empty())
            return fail(QStringLiteral("'%1' has no batch steps or simulation sequences: there is nothing to run")
                            .arg(project));
        for (size_t i = 0; i < steps.size(); ++i) {
            BatchSimulationData step = steps[i];
            const QString name = stepName(step, int(i));
            if (!Kernel::verifyBatchItemData(&model, &step, errors, warnings))
                return fail(QStringLiteral("%1 is not valid:\n  %2").arg(name, errors.join("\n  ")));
            if (!(stepSeconds(step.simulationTime, step.simulationTimeType) >= 0.0))
                return fail(QStringLiteral("%1 has a negative simulation time").arg(name));
        }

        const QString restored = kernel.restoreState(project, &model);
        if (restored == QLatin1String("XML file was altered. Unable to set the model"))
            output_.information(QStringLiteral("The state file was saved with another version of '%1': the run "
                                               "starts from the beginning")
                                    .arg(project));
        else if (!restored.isEmpty())
            return fail(restored);
        else if (kernel.getGlobal())
            output_.information(
                QStringLiteral("Continuing from the saved state at t = %1 s").arg(kernel.simulationTime(), 0, 'g', 6));
        // The model time this run starts from: a continued run's rate counts
        // the time it simulated itself.
        const double startTime = kernel.getGlobal() ? kernel.simulationTime() : 0.0;

        QString label;
        LatticeInterface* facade = kernel.latticeInterface();
        QObject::connect(facade, &LatticeInterface::cycleStarted, [&](double) { meter_.start(); });
        QObject::connect(facade, &LatticeInterface::stepCountChanged, [&](int) {
            if (stopRequested) kernel.setCanceled(true);
            meter_.step();
            RunTotals t = RunTotals::measure(false);
            t.injected = meter_.injected();
            output_.status(label, t, false);
        });
        for (size_t i = 0; i < steps.size(); ++i) {
            label = stepName(steps[i], int(i));
            if (!runStep(kernel, model, batch, study, steps[i], int(i), int(steps.size()))) return exitFailure;
            if (stopRequested) break;
        }
        if (stopRequested) {
            fail(QStringLiteral("interrupted: the state and results of '%1' were left as they were").arg(project));
            return exitInterrupted;
        }
        const double simulated = kernel.simulationTime();
        const double runSeconds = wall.elapsed() * 1e-3;

        if (!writeResults(kernel, model, steps)) return exitFailure;
        const QString state = Kernel::companionFileName(project, QStringLiteral(".sav"));
        if (!kernel.saveModel(project, &model, false))
            return fail(QStringLiteral("the state file '%1' was not written: %2").arg(state, output_.lastError()));
        written_.prepend(state);

        const RunTotals t = RunTotals::measure(true);
        const double injected = meter_.injected();
        output_.endLine();
        std::printf("Run of %s finished: %d batch steps, %llu mechanical steps in the last, simulated time %.6g s\n",
                    QFileInfo(project).fileName().toLocal8Bit().constData(), int(steps.size()),
                    static_cast<unsigned long long>(t.steps), simulated);
        std::printf("  wall time %.3g s on %d threads, %.4g simulated s per wall s\n", runSeconds, options_.threads,
                    runSeconds > 0.0 ? (simulated - startTime) / runSeconds : 0.0);
        std::printf("  %d nodes, %d springs, %lld broken springs\n", kernel.getNNodes(), kernel.getSpringCount(),
                    static_cast<long long>(t.brokenSprings));
        // stored: what the joints hold beyond the fluid they held at the start;
        // drawn: the pore fluid new cracks took from the rock during the run
        const double stored = t.stored - meter_.initialStore();
        const double drawn = t.drawn - meter_.initialDrawn();
        const double leakedOff = t.leakedOff - meter_.initialLeakedOff();
        std::printf("  fluid: injected %.9g m3, stored %.9g m3, leaked off %.9g m3\n", injected, stored, leakedOff);
        std::printf("  pore fluid drawn into new cracks: %.9g m3\n", drawn);
        // injected + drawn - stored - leaked off: the fluid the joint measure does not account for
        std::printf("  fluid balance: unaccounted %.9g m3\n", injected + drawn - stored - leakedOff);
        std::printf("Results:\n");
        for (const QString& f : written_)
            std::printf("  %s\n", f.toLocal8Bit().constData());
        std::fflush(stdout);
        output_.quiet();
        return 0;
    } catch (const Exception& e) {
        return fail(e.message());
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
}

// The microcrack table per cell of the step's grid file (a relative name
// lies beside the project), the grid written first when the step asks.
void ConsoleRun::writeMicrocrackGrid(Kernel& kernel, const PostProcess& p, const QString& base, bool* cancel) {
    const QDir folder = QFileInfo(options_.inputFile).absoluteDir();
    QString grid = p.gridFileName.isEmpty() ? QString() : folder.absoluteFilePath(p.gridFileName);
    if (p.outputMcGridGenerate) {
        if (grid.isEmpty()) grid = base + QStringLiteral("_temp-grid.cor");
        if (grid == QFileInfo(options_.inputFile).absoluteFilePath()) {
            output_.warning(QStringLiteral("The grid file would replace the project file: not written"));
            return;
        }
        DCube extent = p.outputMcGridExtent;
        bool failed = false;
        const QString text = kernel.createGridFile(grid, p.useGlobalCoordinates, extent, p.outputMcGridEdge,
                                                   p.outputMcGridDivideBySeam, &failed);
        if (failed) {
            output_.warning(QStringLiteral("The grid file '%1' was not written: %2").arg(grid, text.trimmed()));
            return;
        }
        written_ << grid;
    }
    if (grid.isEmpty()) {
        output_.warning(QStringLiteral("The microcrack grid table needs a grid file: none is named"));
        return;
    }
    Kernel::ExportGridCells cells;
    if (!kernel.getExportGridCentroids(DVect3(0.0), 0.0, grid, false, cells, cancel)) {
        output_.warning(QStringLiteral("The grid file '%1' was not read: no microcrack grid table").arg(grid));
        return;
    }
    const QString file = base + QStringLiteral("_mc-grid.csv");
    const double aperture = p.useThisApertureForConductivity ? p.apertureForConductivity : -1.0;
    kernel.exportMicrocracksCSVGrid(file, cells, p.outputMcIncludeNaturalFractures, aperture, p.outputMcUseSubGrid,
                                    p.outputConnectivityThreshold, p.outputMcIncludeOpenFractures, false, true, cancel,
                                    false);
    written_ << file;
}

bool ConsoleRun::writeResults(Kernel& kernel, ModelData& model, const std::vector<BatchSimulationData>& steps) {
    const QString project = QFileInfo(options_.inputFile).absoluteFilePath();
    const QString base = project.left(project.size() - 4);
    const PostProcess& last = steps.back().postProcess;
    bool clusterArea = false, clusterPressure = false, clusterRate = false;
    for (const BatchSimulationData& s : steps) {
        clusterArea = clusterArea || s.postProcess.outputClustFractureArea;
        clusterPressure = clusterPressure || s.postProcess.outputPressure;
        clusterRate = clusterRate || s.postProcess.outputInjectionRate;
    }
    const int warningsBefore = output_.warningCount();
    const int errorsBefore = output_.errorCount();
    bool cancel = false;
    auto done = [&](const QString& file) { written_ << file; };

    if (!model.histories.empty()) {
        const QString file = base + QStringLiteral("_history.csv");
        kernel.exportHistory("Export History", file.toUtf8().constData(), 0.0, last.useGlobalCoordinates, &cancel);
        done(file);
    }
    {
        const QString file = base + QStringLiteral("_mc.csv");
        const double aperture = last.useThisApertureForConductivity ? last.apertureForConductivity : -1.0;
        kernel.exportMicrocracksCSVSprings(DVect3(0.0), 0.0, file, last.outputMcConnected, last.outputMcPropped,
                                           aperture, false, last.outputConnectivityThreshold, true, &cancel);
        done(file);
    }
    const struct {
        bool asked;
        const char* suffix;
        void (Kernel::*write)(const QString&);
    } clusterTables[] = {
        {clusterArea, "_cfrac.csv", &Kernel::exportClusterFractureAreaHistory},
        {clusterPressure, "_pres.csv", &Kernel::exportClusterPressureHistory},
        {clusterRate, "_inj.csv", &Kernel::exportClusterInjectionRateHistory},
    };
    for (const auto& t : clusterTables) {
        if (!t.asked) continue;
        const QString file = base + QLatin1String(t.suffix);
        (kernel.*t.write)(file);
        done(file);
    }
    for (const BatchSimulationData& s : steps) {
        const PostProcess& p = s.postProcess;
        if (!p.outputFluidElements) continue;
        if (p.outputFluidElemFileName.isEmpty()) {
            output_.warning(QStringLiteral("You must specify a file name when exporting fluid nodes"));
            continue;
        }
        // A relative name lies beside the project file.
        const QString file = QDir(QFileInfo(project).absolutePath()).absoluteFilePath(p.outputFluidElemFileName);
        if (QFileInfo(file).absoluteFilePath() == project) {
            output_.warning(QStringLiteral("The fluid-element file would replace the project file: not written"));
            continue;
        }
        const double aperture = p.useThisApertureForConductivity ? p.apertureForConductivity : -1.0;
        kernel.exportFluidElementsCSV(file, aperture, p.outputFilterFluidElemMinCreationTime,
                                      p.outputFilterFluidElemMaxCreationTime, p.outputFilterFluidElemConnectedOnly,
                                      &cancel);
        done(file);
    }
    if (last.outputMcUsingGrid) writeMicrocrackGrid(kernel, last, base, &cancel);
    if (last.outputJointNormalDisplacement) {
        const QString file = base + QStringLiteral("_JointNormDisp.csv");
        kernel.exportJointDisplacement(file.toUtf8().constData());
        done(file);
    }
    if (last.outputMatrix) {
        const QString file = base + QStringLiteral("_matrix.csv");
        kernel.exportMatrixCSVSprings(file, &cancel);
        done(file);
    }
    if (last.outputMicroseismicity)
        output_.information(QStringLiteral("Not written (not available in this build): the microseismicity table"));
    if (output_.warningCount() != warningsBefore || output_.errorCount() != errorsBefore) {
        fail(QStringLiteral("some result files were not written (see the messages above); the state file was not "
                            "saved"));
        return false;
    }
    return true;
}

} // namespace morvellattice
