// The file side of the study dialog: the list of existing project files
// (chosen, removed, copied into the working directory), the merge files of
// the design sets, the merge of chosen pairs and the results dialog.

#include "ParametricStudyDlg.h"
#include "ui_ParametricStudyDlg.h"

#include "WholeRows.h"

#include "ParamResultsDlg.h"
#include "SelectCompDesignMergeFilesDlg.h"

#include "dialogs/GuiItem.h"
#include "dialogs/InputFormAccess.h"

#include "core/Kernel.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include "morvel/IKernelOutput.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardItemModel>

using morvellattice::Kernel;

namespace {

// The lookup is repeated on each use and gives null while no kernel instance exists, so callers
// test the pointer before sending notices or progress.
morvel::IKernelOutput* kernelOutput() { return Kernel::me_ ? Kernel::me_->output() : nullptr; }

// Items of a QStandardItemModel are editable by default. Clearing the flag keeps a double-click
// from changing a path that later steps treat as the location of a real file. The caller hands the
// cell to the model with appendRow, which then owns it.
QStandardItem* pathCell(const QString& path) {
    auto* cell = new QStandardItem(path);
    cell->setEditable(false);
    return cell;
}

} // namespace

// Keeps the realisation count equal to the number of listed files. It reads the model's rows, so
// it has to run after rows were added or removed, not before.
void ParametricStudyDlg::setSelectedFilesCount() { ui_->noRealizationsSb->setValue(loadedFiles->rowCount()); }

// Adds to the list instead of replacing it: with 3 rows present and 2 files chosen, the count
// becomes 5. A path chosen twice gets two rows, as nothing filters duplicates. Cancelling returns
// an empty list and leaves rows and count alone.
void ParametricStudyDlg::loadFiles() {
    const QStringList chosen =
        QFileDialog::getOpenFileNames(this, QStringLiteral("Select one or more files"), ui_->workingDirEdt->text(),
                                      QStringLiteral("Dravo v4.0 (*.xml)"));
    if (chosen.isEmpty()) return;
    for (const QString& path : chosen)
        loadedFiles->appendRow(pathCell(path));
    setSelectedFilesCount();
}

void ParametricStudyDlg::removeFiles() {
    removeWholeSelectedRows(ui_->loadedFilesTableView);
    setSelectedFilesCount();
}

void ParametricStudyDlg::copyFiles() {
    const QDir folder(ui_->workingDirEdt->text());
    const QString target = folder.absolutePath();
    // The text is tested as well as the folder, because a QDir built from an empty string means
    // the current directory, which exists and would pass the second test.
    if (ui_->workingDirEdt->text().isEmpty() || !folder.exists()) {
        QMessageBox::critical(this, QStringLiteral("Unable to copy files"),
                              QStringLiteral("Directory '%1' does not exist").arg(target));
        return;
    }
    const QStringList paths = selectedFilePaths();
    // Besides having nothing to do, an empty list would make the percentage below divide by zero.
    if (paths.isEmpty()) return;

    const QString counting = QStringLiteral("copying %1 files").arg(paths.size());
    morvel::IKernelOutput* out = kernelOutput();
    if (out) {
        out->waitNotice(QStringLiteral("Please wait, %1 to %2").arg(counting, ui_->workingDirEdt->text()));
        out->progress(-1, counting);
    }
    // Links are resolved once, outside the loop, since the target stays the same for each source.
    // The folder is known to exist here; for a missing one the canonical path would be empty.
    const QString canonicalTarget = QFileInfo(target).canonicalFilePath();
    QStringList copied, failures;
    for (int m = 0; m < paths.size(); ++m) {
        // Share of files already handled, in whole percent: at index 3 of 8 files, 300 / 8 gives
        // 37. A failed file counts as handled too.
        if (out) out->progress(100 * m / paths.size());
        const QFileInfo source(paths[m]);
        if (!source.exists()) {
            // Failures are collected and the loop goes on, so one bad file does not stop the rest
            // and the closing notice and progress calls are still reached.
            failures << QStringLiteral("File '%1' does not exist").arg(paths[m]);
            continue;
        }
        // The same folder by its text or through links: the source must
        // never be removed as the destination.
        if (source.absolutePath() == target ||
            QFileInfo(source.absolutePath()).canonicalFilePath() == canonicalTarget) {
            failures << QStringLiteral("Source directory '%1' is the same as destinaton directory '%2'")
                            .arg(source.absolutePath(), target);
            continue;
        }
        const QString destination = target + QLatin1Char('/') + source.fileName();
        // QFile::copy refuses to overwrite, so a file of the same name in the target has to go
        // first. This is why the same-folder test must come before this line.
        QFile::remove(destination);
        if (!QFile::copy(source.absoluteFilePath(), destination)) {
            failures << QStringLiteral("File '%1' could not be copied to '%2'").arg(paths[m], destination);
            continue;
        }
        copied << destination;
    }
    // After a copy the list names the copies, not their sources, and sources that failed drop out:
    // 4 copied out of 5 leave 4 rows. If nothing was copied the old list stays.
    if (!copied.isEmpty()) {
        loadedFiles->removeRows(0, loadedFiles->rowCount());
        for (const QString& path : copied)
            loadedFiles->appendRow(pathCell(path));
    }
    QString report = QStringLiteral("Copied %1 files to directory %2").arg(copied.size()).arg(target);
    if (!failures.isEmpty())
        report += QStringLiteral("\nFailed to copy the following (%1) file(s): \n%2")
                      .arg(failures.size())
                      .arg(failures.join(QLatin1Char('\n')));
    QMessageBox::information(this, QStringLiteral("Copy files"), report);
    if (out) {
        out->waitNotice(QString());
        out->progress(101);
    }
    setSelectedFilesCount();
}

// The work is done on the study's post-processing setup, which gets the working directory as it
// stands in the field. Its messages are the sole feedback here, shown in one box whatever the
// outcome.
void ParametricStudyDlg::createMergeFiles() {
    QStringList messages;
    paramStudyData->ppSetup().createParamMergedFile(modelData, ui_->workingDirEdt->text(), messages);
    QMessageBox::warning(this,
                         QStringLiteral("Results for generating 'merge' files completion design and simulation "
                                        "sequence"),
                         messages.join(QLatin1Char('\n')));
}

// Nothing is merged unless the selection dialog is accepted; its chosen pairs are read directly
// from the dialog object, which therefore has to live until the merge call returns.
void ParametricStudyDlg::mergeFiles() {
    SelectCompDesignMergeFilesDlg select(ui_->workingDirEdt->text(), this);
    if (select.exec() != QDialog::Accepted) return;
    // The kernel merges every pair on its own copy of the dataset, so the
    // model, batch and study held here keep their content.
    const bool fieldUnits = InputFormAccess::checked(GuiItem::inputForm(), "useFieldUnitsChk");
    QString merged;
    QStringList messages;
    paramStudyData->ppSetup().mergeParamMergeFiles(modelData, batchSimulation, paramStudyData, projectFileName,
                                                   select.mergeFilePairs, ui_->workingDirEdt->text(), merged,
                                                   fieldUnits, messages);
    QMessageBox::warning(this, QStringLiteral("Results for merging files completion design and simulation sequence"),
                         messages.join(QLatin1Char('\n')));
}

// Runs modally, so this dialog waits until the results are closed. The result code is not read,
// and no list or count here changes afterwards.
void ParametricStudyDlg::showResults() {
    ParamResultsDlg results(paramStudyData, batchSimulation->savedFilesDirectory, this);
    results.exec();
}
