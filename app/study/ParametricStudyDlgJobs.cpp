// The job side of the study dialog: the checks of the job input, the run
// files and the job script, submission, the status poll, termination and
// the log files of the runs.

#include "ParametricStudyDlg.h"
#include "ui_ParametricStudyDlg.h"

#include "core/Kernel.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"
#include "study/RunFileWriter.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

using morvellattice::Kernel;
using morvellattice::ParametricStudyRun;

namespace {

morvel::IKernelOutput* kernelOutput() { return Kernel::me_ ? Kernel::me_->output() : nullptr; }

// Does nothing without a kernel output, so callers need no test of their own. An empty text is
// what they pass once the work has ended, and it must be sent on failure paths too.
void waitNotice(const QString& text) {
    if (morvel::IKernelOutput* out = kernelOutput()) out->waitNotice(text);
}

void progress(int percent, const QString& text = QString()) {
    if (morvel::IKernelOutput* out = kernelOutput()) out->progress(percent, text);
}

// Ends with a space because the callers append a second sentence to it.
const QString refusedList = QStringLiteral("A file name cannot contain these charactes: \\ / : * ? \" < > |. ");

// The log file beside a run file: every ".xml" (any case) becomes ".out".
QString logFileOf(QString runFile) {
    // Works on its own copy of the name, so the caller's string stays as it is. "case1.XML" gives
    // "case1.out"; a name without ".xml" comes back unchanged.
    return runFile.replace(QRegularExpression(QStringLiteral("\\.xml"), QRegularExpression::CaseInsensitiveOption),
                           QStringLiteral(".out"));
}

} // namespace

bool ParametricStudyDlg::holdsRefusedCharacter(const QString& name) {
    // Built once and reused across calls. The four backslashes in the source reach the expression
    // as two, which match one literal backslash. An empty name holds no refused character, so
    // callers test for emptiness separately.
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|]"));
    return name.contains(refused);
}

// The result is false in every case, which lets a check warn, move the focus and leave with a
// single return statement.
bool ParametricStudyDlg::refuse(QWidget* field, const QString& title, const QString& text) {
    QMessageBox::warning(this, title, text);
    field->setFocus();
    return false;
}

// Checks run in order and stop at the first refusal, so the user sees one warning at a time. The
// widgets are read directly, since the run record is not yet updated when generateScript calls
// this.
bool ParametricStudyDlg::validateJobInput() {
    const QString badName = QStringLiteral("Invalid file name");
    if (ui_->parallelEnvironmentCb->currentText().isEmpty())
        return refuse(ui_->parallelEnvironmentCb, QStringLiteral("Parallel Environment or Partition"),
                      QStringLiteral("You must specify a 'Parallel Environment or Partition'"));
    if (!QFileInfo::exists(ui_->workingDirEdt->text()))
        return refuse(ui_->workingDirEdt, QStringLiteral("Invalid Directory"),
                      QStringLiteral("Directory %1 does not exist").arg(ui_->workingDirEdt->text()));
    const QString base = ui_->baseFileNameEdt->text();
    if (base.isEmpty())
        return refuse(ui_->baseFileNameEdt, badName, QStringLiteral("Please provide a base file name."));
    if (holdsRefusedCharacter(base))
        return refuse(ui_->baseFileNameEdt, badName,
                      refusedList + QStringLiteral("Please provide a 'valid' base file name"));
    // The grid name matters only while this option is ticked; otherwise an empty or odd name does
    // not block the job.
    if (ui_->outputMicrocracksUsingGridCbx->isChecked()) {
        const QString grid = ui_->gridFileNameEdt->text();
        if (grid.isEmpty())
            return refuse(ui_->gridFileNameEdt, badName, QStringLiteral("Please provide a GRID file name."));
        // Only the part after the last slash or backslash is tested, because separators and a
        // drive colon are themselves refused characters: "C:\grids\mesh.dat" is tested as
        // "mesh.dat".
        const QString last = grid.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
        if (holdsRefusedCharacter(last))
            return refuse(ui_->gridFileNameEdt, badName,
                          refusedList + QStringLiteral("Please provide a 'valid' GRID file name"));
    }
    return true;
}

void ParametricStudyDlg::generateScript() {
    ui_->paramStudyTabWidget->setCurrentIndex(4);
    if (!validateJobInput()) return;
    simulationFiles.clear();
    ParametricStudyRun& run = paramStudyData->ppRun();
    // Must come before the record is read below: the count, working directory, and the MPI, Slurm
    // and existing-files choices used from here on are taken from the run, not from the widgets.
    storeToData(&run);

    const QString counting = QStringLiteral("generating %1 files").arg(run.noRealizations);
    waitNotice(QStringLiteral("Please wait, %1 at %2").arg(counting, run.workingDir));
    progress(-1, counting);
    QString error;
    if (run.useExistingFiles) {
        simulationFiles = selectedFilePaths();
    } else {
        // The kernel writes the realisations (seeded once from the model's
        // seed, each varied on a fresh read of the project), each named
        // here as it begins, with the share done so far.
        const int count = run.noRealizations;
        // Called with n counted from 1, so n - 1 files are done when file n begins: for n = 3 of 8
        // the progress is 25. The name is listed before the file is complete, so the cleanup after
        // a failure also covers a half-written one. Processing events lets the window repaint
        // during the long write.
        const auto starting = [&](int n) {
            simulationFiles << run.getFileName(n);
            progress(int(std::floor(double(n - 1) / double(count) * 100.0)));
            QCoreApplication::processEvents();
        };
        QStringList messages;
        if (!morvellattice::RunFileWriter::write(modelData, batchSimulation, paramStudyData, messages, starting)) {
            error = messages.isEmpty() ? QStringLiteral("The run files were not written") : messages.last();
        } else if (!batchSimulation->items.empty()) {
            // Reached only after a successful write. The guard matters because back() on an empty
            // container is undefined.
            batchSimulation->items.back().postProcess = paramStudyData->ppOutput().postProcess;
        }
    }
    waitNotice(QString());
    progress(101);

    if (!error.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Failure"), error);
        // Only the branch that writes run files can set an error, so this deletes generated files
        // and never the user's existing ones. The list is emptied afterwards so that no deleted
        // file is offered.
        QDir folder(run.workingDir);
        for (const QString& file : simulationFiles)
            folder.remove(file);
        simulationFiles.clear();
    } else {
        reportSimulationFiles();
    }
    showSimulationFiles(simulationFiles.size());
    // Emptied first, so that a failure in the next step leaves a blank pane and not the script of
    // an earlier run.
    ui_->scriptEdt->clear();
    produceJobScript();
}

// Picks one of six generators from three flags in the run record, which storeToData must have
// filled beforehand. With MPI and existing files on and Slurm off, for example,
// generateSGEMPIscriptJob is called. The pane is filled only on success; otherwise the error
// appears under the title of the branch taken.
void ParametricStudyDlg::produceJobScript() {
    ParametricStudyRun& run = paramStudyData->ppRun();
    QString error, script, title = QStringLiteral("Error generating script:");
    bool ok = false;
    if (!run.useMpi) {
        if (!run.useExistingFiles)
            ok = run.useSlurmScript ? run.generateSlurmscriptJob(error, script)
                                    : run.generateSGEscriptJob(error, script);
        else
            ok = run.useSlurmScript ? run.generateSlurmscriptJob(selectedFilePaths(), error, script)
                                    : run.generateSGEscriptJob(selectedFilePaths(), error, script);
    } else if (!run.useExistingFiles) {
        // No generator is called here: ok stays false, so this text is shown as the error below.
        title = QStringLiteral("Error generating submit script:");
        error = QStringLiteral("To submit a simulation using MPI you must select option 'Existing files'");
    } else {
        title = QStringLiteral("Error generating MPI script:");
        const bool fieldUnits = modelData->useFieldUnits;
        ok = run.useSlurmScript ? run.generateSlurmMPIscriptJob(error, selectedFilePaths(), fieldUnits, script)
                                : run.generateSGEMPIscriptJob(error, selectedFilePaths(), fieldUnits, script);
    }
    if (ok)
        ui_->scriptEdt->setPlainText(script);
    else
        QMessageBox::critical(this, title, error);
}

void ParametricStudyDlg::copyScriptToClipBoard() {
    QApplication::clipboard()->setText(ui_->scriptEdt->document()->toPlainText(), QClipboard::Clipboard);
}

// startJob receives only the pointer for the reply; the text in the script pane is not passed to
// it. Polling begins only after a non-empty reply, so neither an exception nor a silent scheduler
// starts the timer from here.
void ParametricStudyDlg::submitJob() {
    ParametricStudyRun& run = paramStudyData->ppRun();
    QString reply;
    try {
        run.startJob(&reply);
    } catch (const Exception& e) {
        QMessageBox::critical(this, QStringLiteral("Error submiting job"), e.message());
        // The call may have stored some text before it threw; clearing it makes the test below
        // treat the attempt as failed.
        reply.clear();
    }
    if (reply.isEmpty()) return;
    QMessageBox::information(this, QStringLiteral("Job submit ") + run.jobName, reply);
    checkStatus();
    // Starting again is deliberate even though checkStatus may just have done it: a timer still
    // running from an earlier job is restarted with the interval now in the field. The field holds
    // seconds and QTimer takes milliseconds, so 30 becomes 30000.
    statusTimer->start(ui_->statusRefreshIntervalSb->value() * 1000);
}

void ParametricStudyDlg::checkStatus() {
    QString status;
    try {
        status = paramStudyData->ppRun().checkStatus();
    } catch (const Exception&) {
        status.clear(); // a scheduler that does not answer shows no jobs
    }
    ui_->statusEdt->setPlainText(status);
    // Only an idle timer is started, so an extra check by hand does not push back the next poll of
    // a running one.
    if (!statusTimer->isActive()) statusTimer->start(ui_->statusRefreshIntervalSb->value() * 1000);
}

void ParametricStudyDlg::terminateJob() {
    const QString job = ui_->jobNumberSb->text();
    QString reply;
    waitNotice(QStringLiteral("Please wait, terminating job %1").arg(job));
    try {
        paramStudyData->ppRun().killJob(job, &reply);
    } catch (const Exception& e) {
        // The notice is cleared before the message box, which is modal and would otherwise keep
        // "Please wait" standing until it is closed.
        waitNotice(QString());
        QMessageBox::critical(this, QStringLiteral("Error killing job"), e.message());
        return;
    }
    waitNotice(QString());
    if (!reply.isEmpty()) QMessageBox::information(this, QStringLiteral("Job %1 terminated").arg(job), reply);
}

void ParametricStudyDlg::loadLogFiles() {
    // A list that is already filled, by generation or an earlier load, is kept. The folder is
    // looked at only while the list is empty.
    if (!simulationFiles.isEmpty()) return;
    // The widgets are written into a temporary run, so looking for files leaves the study's own
    // record untouched.
    auto run = std::make_unique<ParametricStudyRun>(batchSimulation);
    storeToData(run.get());
    if (run->useExistingFiles) {
        // Files whose own name holds ".xml": a folder named so would
        // otherwise bring in every entry, "." and ".." among them.
        const QFileInfoList entries =
            QDir(run->workingDir).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        int taken = 0;
        for (const QFileInfo& entry : entries) {
            const QString path = entry.absoluteFilePath();
            // The text may stand anywhere in the name, so "a.xml.bak" is taken as well as "a.XML".
            // This matches logFileOf, which also replaces ".xml" wherever it occurs.
            if (!entry.fileName().contains(QLatin1String(".xml"), Qt::CaseInsensitive)) continue;
            simulationFiles << path;
            auto* cell = new QStandardItem(path);
            cell->setEditable(false);
            loadedFiles->appendRow(cell);
            ++taken;
        }
        ui_->noRealizationsSb->setValue(taken);
    } else {
        // Realisations are numbered from 1 up to and including the count, as in generation. Names
        // without a file on disk are left out, so a partly written set lists just what is there.
        for (int i = 1; i <= run->noRealizations; ++i)
            if (QFileInfo::exists(run->getFileName(i))) simulationFiles << run->getFileName(i);
    }
    reportSimulationFiles();
    showSimulationFiles(simulationFiles.size());
}

void ParametricStudyDlg::reportSimulationFiles() {
    const QString folder = ui_->workingDirEdt->text();
    if (simulationFiles.isEmpty())
        QMessageBox::information(this, QStringLiteral("Simulation files"),
                                 QStringLiteral("No files available on directory '%1'").arg(folder));
    else
        QMessageBox::information(this, QStringLiteral("Files on directory '%1'").arg(folder),
                                 simulationFiles.join(QLatin1Char('\n')));
}

// Reads the whole log at the moment of the call and replaces the pane's text, so output written
// later appears only after another call. A file that cannot be opened, such as the log of a run
// that has not started, is reported in the pane itself and not in a message box.
void ParametricStudyDlg::showLogFile() {
    const QString chosen = ui_->logFilesCb->currentText();
    if (chosen.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Unable to get log file"),
                              QStringLiteral("Please select a file name"));
        ui_->logFilesCb->setFocus();
        return;
    }
    const QString log = logFileOf(chosen);
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ui_->logEdt->setPlainText(QStringLiteral("Unable to open file %1. Error:").arg(log) + file.errorString());
        return;
    }
    ui_->logEdt->setPlainText(QString::fromUtf8(file.readAll()));
}
