// The steps of the batch, executed one at a time from the batch dialog:
// each is verified, builds the lattice when none is held, resets it with the
// step's options, runs for the step's time, saves the dataset under the
// step's name rule and post-processes. The kernel's messages of a step are
// collected into its log and handed to the dialog through batchStatus.

#include "ModelManager.h"

#include "IModelWindow.h"
#include "ModelGlobals.h"

#include "dialogs/BatchSimulationItemsDlg.h"
#include "dialogs/BatchStepTimes.h"
#include "dialogs/InputFormAccess.h"
#include "dialogs/ResetLatticeLauncher.h"

#include "batch/StepOptions.h"
#include "core/Kernel.h"
#include "cycle/SimulationOptions.h"
#include "gorsk/Exception.h"
#include "model/ModelData.h"
#include "study/ParametricStudyData.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSet>

using morvellattice::BatchSimulation;
using morvellattice::BatchSimulationData;
using morvellattice::Kernel;
using morvellattice::ResolutionSpecification;

namespace {

constexpr int maxFilesPerName = 5000;

// Typed text as one plain file-name part: no folder separators.
QString plainPart(QString text) {
    return text.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
}

QString onOff(bool on) { return on ? QStringLiteral("On") : QStringLiteral("Off"); }

QString fluidSolver() {
    return globalModelData.fluidTimeStepFactor > 1.0 ? QStringLiteral("Implicit") : QStringLiteral("Explicit");
}

QString fluidModeText(const BatchSimulationData& step) {
    if (!step.fluidFlag) return QString();
    if (step.fluidFlowType == 0)
        return QStringLiteral("Fluid mode:Full Flow - using %1 Solver, fluid time step factor = %2")
            .arg(fluidSolver())
            .arg(globalModelData.fluidTimeStepFactor, 0, 'E', 5);
    if (step.fluidFlowType == 1)
        return QStringLiteral("Fluid mode:Simpl. Logic") +
               (step.approximatePressureGradient ? QStringLiteral(" with pressure gradient") : QString());
    return QString();
}

QString statusText(const BatchSimulationData& step) {
    QString text = QStringLiteral("Cycling (");
    if (step.mechanicalFlag) text += QLatin1Char('M');
    if (step.fluidFlag)
        text += QStringLiteral("F%1").arg(step.approximatePressureGradient            ? QStringLiteral("[simplified]")
                                          : globalModelData.fluidTimeStepFactor > 1.0 ? QStringLiteral("[implicit]")
                                                                                      : QStringLiteral("[explicit]"));
    if (step.thermalFlag) text += QLatin1Char('T');
    return text + QStringLiteral(")...");
}

const char* timeUnit(int type) {
    switch (type) {
    case 0:
        return "seconds";
    case 1:
        return "minutes";
    case 2:
        return "days";
    default:
        return "";
    }
}

} // namespace

QString ModelManager::batchFolder() const {
    return BatchSimulationItemsDlg::resolvedFolder(batch_.savedFilesDirectory, currentFileName);
}

bool ModelManager::saveBatchItemFiles(const BatchSimulation& batch, const QString& folder, const double& simulationTime,
                                      bool fieldUnits, QString& error, QString& fileName,
                                      const BatchSimulationData& step) {
    if (!step.saveState) return false;
    if (folder.isEmpty()) {
        error = QStringLiteral("\nModel will not be saved: the batch has no folder for its files. Save the dataset "
                               "or choose a saved-files directory first.");
        return false;
    }
    const QString suffix = step.saveStateResultsFile ? QStringLiteral("_results.xml") : QStringLiteral(".xml");
    if (step.saveStateProjectName) {
        fileName = folder + QLatin1Char('/') + QFileInfo(fileName).completeBaseName() + suffix;
        return true;
    }
    // the base and step names are typed text: the file stays in the folder
    const QString name = plainPart(step.description);
    const QString prefix = folder + QLatin1Char('/') + plainPart(batch.savedFilesBaseName);
    const double time = fieldUnits ? simulationTime / 60.0 : simulationTime;
    for (int n = 0; n < maxFilesPerName; ++n) {
        const QString candidate = QStringLiteral("%1_%2_%3_%4").arg(prefix, name).arg(time, 0, 'g', -1).arg(n) + suffix;
        if (!QFileInfo::exists(candidate)) {
            fileName = candidate;
            return true;
        }
    }
    error = QStringLiteral("\nDirectory %1 has 5000 files. Please clean directory before run a batch simulation")
                .arg(folder);
    return false;
}

void ModelManager::refreshGuiAfterReset(const BatchSimulationData& step) {
    Kernel* k = Kernel::me_;
    if (!k) return;
    if (QWidget* form = inputForm()) ResetLatticeLauncher::refreshForm(*k, step.reset, form);
    if (!k->log().isEmpty()) emit batchStatus(k->log());
    k->resetLog();
}

void ModelManager::executeBatchItem(BatchSimulationData& step, bool& stop) {
    Kernel* k = Kernel::me_;
    if (!k) {
        stop = true;
        return;
    }
    if (modelWindow_) modelWindow_->setSimulationRunning(true);
    k->resetLog();
    k->logActive(true);
    k->setModelData(&globalModelData);
    output_.setCollectingList(&k->log());
    output_.setCollecting(true);
    QStringList lines;
    const auto flush = [&] {
        if (!lines.isEmpty()) emit batchStatus(lines);
        lines.clear();
    };
    // every path out of the step ends the collection and the run state
    const auto close = [&] {
        flush();
        k->logActive(false);
        output_.setCollecting(false);
        output_.setCollectingList(nullptr);
        if (modelWindow_) modelWindow_->setSimulationRunning(false);
    };
    const auto stamp = [] { return BatchStepTimes::endStamp(QDateTime::currentDateTime()); };

    lines << QStringLiteral("Version: ") + QLatin1String(programVersion)
          << QStringLiteral("Current directory: ") + QDir::currentPath();
    flush();

    if (!verifyModel("Unable to perform model simulation", &step, lines, false)) {
        stop = true;
        close();
        return;
    }
    step.startTime = BatchStepTimes::startStamp(QDateTime::currentDateTime());
    step.status = QStringLiteral("Running");
    emit updateSimulationStatus();

    const std::vector<ResolutionSpecification> resolutions =
        step.reset.resolutionGroupActive && !step.reset.resolutionSpecifications.empty()
            ? step.reset.resolutionSpecifications
            : globalModelData.resolutionSpecifications;
    if (!k->getGlobal()) {
        const QString failure = k->init(&globalModelData, globalModelData.calibrationMode, resolutions);
        if (!failure.isEmpty()) {
            lines << QStringLiteral("Failed to initialize model. Error:") + failure;
            QMessageBox::critical(window(), QStringLiteral("Error"), failure);
            stop = true;
            step.endTime = stamp();
            step.status = QStringLiteral("Canceled");
            close();
            return;
        }
    }

    // as Start does: the Solution page's interval is the run's, until a
    // step's reset sets its own (which the model then holds too)
    if (globalModelData.historySamplingInterval > 0)
        k->setHistSamplingInterval(globalModelData.historySamplingInterval);
    const QString folder = batchFolder();
    {
        BatchSimulation scratch;
        morvellattice::ParametricStudyData study(&scratch);
        const bool fullFlow = step.fluidFlag && step.fluidFlowType == 0;
        if (k->resetLattice(globalModelData.useFieldUnits, fullFlow, step.reset, folder, scratch, study))
            refreshGuiAfterReset(step);
    }

    const int samplingInterval =
        step.reset.historySamplingActive ? step.reset.historySamplingInterval : globalModelData.historySamplingInterval;
    lines << QStringLiteral("\nBatch Item Name: %1").arg(step.description)
          << QStringLiteral("Started Simulation - Time: %1 %2")
                 .arg(step.simulationTime, 0, 'g', -1)
                 .arg(QLatin1String(timeUnit(step.simulationTimeType)))
          << QStringLiteral("                   - Mode: Mech:%1  Elastic:%2  Prevent MC after elastic equil.:%3 "
                            "Reduce matrix stiffness:%4 Fluid:%5 %6  Thermal:%7  History Sample Interval:%8 "
                            "cycles\n")
                 .arg(onOff(step.mechanicalFlag), onOff(step.elasticFlag), onOff(step.preventMicrocracks),
                      onOff(step.reduceMatrixStiffness), onOff(step.fluidFlag), fluidModeText(step),
                      onOff(step.thermalFlag), QString::number(samplingInterval));
    flush();

    // the options of the kernel's road of a batch step, the console engine's
    SimulationOptions options = morvellattice::stepOptions(step, globalModelData.useFieldUnits);
    options.init = globalModelData.calibrationMode;
    options.label = statusText(step);
    QString result;
    runKernel(result, options, resolutions);
    lines << result << runReport_;
    if (!k->log().isEmpty()) emit batchStatus(k->log());
    k->resetLog();
    flush();

    QString error;
    QString name = currentFileName;
    if (saveBatchItemFiles(batch_, folder, k->simulationTime(), globalModelData.useFieldUnits, error, name, step)) {
        step.endTime = stamp();
        const QString previous = currentFileName;
        currentFileName = name;
        try {
            if (writeDataset(false, step.saveStateResultsFile)) {
                lines << QStringLiteral("\nFile saved: '%1'").arg(currentFileName);
                emit datasetNameChanged(currentFileName);
            } else {
                // the writer has shown why; the dataset stays the one saved before
                lines << QStringLiteral("\nModel will not be saved. Failure creating file '%1'.").arg(name);
                currentFileName = previous;
            }
        } catch (const Exception& e) {
            error = QStringLiteral("\nModel will not be saved. Failure creating file '%1'. Error: '%2")
                        .arg(name, e.message());
        } catch (const char* text) {
            error = QStringLiteral("\nModel will not be saved. Error on file '%1'. Error: '%2")
                        .arg(name, QString::fromLocal8Bit(text));
        }
        if (!error.isEmpty()) {
            lines << error;
            QMessageBox::critical(window(), QStringLiteral("Failure"), error);
            currentFileName = previous;
        }
    } else if (!error.isEmpty()) {
        lines << error;
        QMessageBox::warning(window(), QStringLiteral("Error"), error);
    }
    flush();

    const int index = int(&step - batch_.items.data());
    const bool inBatch = index >= 0 && index < int(batch_.items.size());
    if (!inBatch || index <= lastExecutedStep_) postFiles_ = morvellattice::PostProcessBatch();
    lastExecutedStep_ = inBatch ? index : -1;
    postFiles_.beginStep(inBatch ? index : 0);
    if (folder.isEmpty()) {
        lines << QStringLiteral("Post-processing: skipped, the batch has no folder for its files");
    } else {
        k->postProcessExecute(step.postProcess, folder, QFileInfo(currentFileName).fileName(), &postFiles_);
        lines << k->log();
        k->resetLog();
        for (const QString& why : postFiles_.failures())
            lines << QStringLiteral("Post-processing: %1").arg(why);
    }

    if (step.endTime.isEmpty()) step.endTime = stamp();
    step.status = stop || k->canceled() ? QStringLiteral("Canceled") : QStringLiteral("Completed");
    lines << step.status + QStringLiteral("\n\n");
    flush();
    emit updateSimulationStatus();
    close();
}

void ModelManager::onBuildSimulationSequence() {
    const auto answer =
        QMessageBox::question(nullptr, QStringLiteral("Delete batch items and pumping schedule for all boreholes"),
                              QStringLiteral("Hit either YES or NO button to delete or Abort to cancel"),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort);
    if (answer == QMessageBox::Abort) return;
    if (answer == QMessageBox::Yes) {
        for (auto& borehole : globalModelData.boreholes)
            borehole.injectionRates.clear();
        batch_.items.clear();
    }
    Kernel* k = Kernel::me_;
    if (!k) return;
    const size_t before = batch_.items.size();
    QSet<QString> wells;
    QStringList errors, notes;
    k->buildSimulationSequence(&globalModelData, batch_, wells,
                               InputFormAccess::checked(inputForm(), "useFieldUnitsChk"), errors, notes,
                               globalModelData.simSequences);
    emit stageListChanged();
    QString summary = QStringLiteral("Created %1 batch records\n").arg(batch_.items.size() - before);
    if (!errors.isEmpty()) summary += errors.join(QLatin1Char('\n'));
    if (wells.isEmpty()) {
        summary += QStringLiteral("\nNo injection rate records were created. (No pumping schedule defined)\n");
    } else {
        QStringList names = wells.values();
        names.sort();
        summary += QStringLiteral("\n\nCreated injection rate records for the following wells: ") +
                   names.join(QLatin1Char(',')) + QLatin1Char('\n') + notes.join(QLatin1Char('\n'));
    }
    QMessageBox::information(nullptr, QStringLiteral("Simulation sequence: "), summary, QMessageBox::Ok);
    if (batchDialog_) batchDialog_->refreshSteps();
}

void ModelManager::appendToBatchItems(ResolutionSpecification specification) {
    for (BatchSimulationData& step : batch_.items)
        step.reset.resolutionSpecifications.push_back(specification);
}

void ModelManager::deleteVARFromBatchItems(int row) {
    if (row < 0) return;
    for (BatchSimulationData& step : batch_.items) {
        auto& specs = step.reset.resolutionSpecifications;
        if (int(specs.size()) > row) specs.erase(specs.begin() + row);
    }
}
