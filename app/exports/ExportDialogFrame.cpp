/*
 * Runs an export from its start button to its end and shows its progress. A derived constructor
 * builds its form, then hands the widgets to setUpFrame; showStatus, exportWith and cancelExport
 * use those pointers unchecked, so they must come later. exportWith calls the derived dialog's
 * callbacks directly, while the kernel's signals arrive in showStatus and resetProgress. Two flags
 * work side by side: exporting_ tells that a run has not returned yet, cancel_ that it has been
 * asked to stop.
 */
#include "ExportDialogFrame.h"

#include "dialogs/InputFormAccess.h"
#include "form/HfGui.h"

#include "core/Kernel.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>

#include <exception>

using morvellattice::Kernel;

namespace {

const QString lastFolderKey = QStringLiteral("HfGui/path");

} // namespace

ExportDialogFrame::ExportDialogFrame(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                                     QWidget* parent)
    : QDialog(parent), mainWindow_(mainWindow), lastFolder_(lastFolder), model_(model) {}

void ExportDialogFrame::setUpFrame(const Widgets& widgets) {
    widgets_ = widgets;
    // Needs widgets_ filled in by the line above, as setRunning uses three of its buttons.
    setRunning(false);
    widgets_.progress->setMaximum(0);
    widgets_.progress->setValue(0);
    // Without a kernel the dialog still opens, but no status or progress reaches it.
    if (Kernel* kernel = Kernel::me_) {
        connect(kernel, &Kernel::updateStatus, this, &ExportDialogFrame::showStatus);
        connect(kernel, &Kernel::resetProgressBar, this, &ExportDialogFrame::resetProgress);
    }
}

void ExportDialogFrame::showStatus(const QString& msg, int perc) {
    if (!msg.isEmpty()) {
        QString text = widgets_.results->toPlainText();
        // The separator goes in front of a message, so "a" then "b" gives two lines with no blank
        // line at either end.
        if (!text.isEmpty()) text += QLatin1Char('\n');
        widgets_.results->setPlainText(text + msg);
    }
    widgets_.progress->setValue(perc);
}

void ExportDialogFrame::resetProgress(int n) {
    widgets_.progress->setMaximum(n);
    widgets_.progress->setValue(0);
}

void ExportDialogFrame::browseOutput(const QString& caption, const QString& filter) {
    QSettings settings;
    QString folder = settings.value(lastFolderKey, QString()).toString();
    // The shared folder takes the stored value before the prompt, so it is refreshed even when the
    // prompt is cancelled; the settings change after a choice only. A null lastFolder_ is skipped.
    if (lastFolder_) *lastFolder_ = folder;
    const QString name = QFileDialog::getSaveFileName(this, caption, folder, filter);
    if (name.isEmpty()) return;
    folder = QFileInfo(name).absolutePath();
    if (lastFolder_) *lastFolder_ = folder;
    settings.setValue(lastFolderKey, folder);
    widgets_.file->setText(name);
}

QString ExportDialogFrame::browseExportGrid() {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Open file"), lastFolder_ ? *lastFolder_ : QString(),
                                        QStringLiteral("Export grid (*.*)"));
}

void ExportDialogFrame::exportWith(const std::function<bool()>& checks, const std::function<void()>& run,
                                   const QString& errorTitle, bool fullBar) {
    // a start pressed inside the running exporter's event processing
    if (exporting_) return;
    // Set before anything that can process events, so a second start returns above without
    // clearing the results or cancel_. Otherwise that start would withdraw a cancel the running
    // exporter has not polled yet.
    exporting_ = true;
    widgets_.results->setPlainText(QString());
    cancel_ = false;
    setRunning(true);
    // An empty file name is refused first and checks is not called, so one start shows one refusal
    // at most.
    const bool valid =
        !widgets_.file->text().isEmpty() ? checks() : refuse(widgets_.file, QStringLiteral("Please enter a file name"));
    if (valid) {
        try {
            run();
        } catch (const std::exception& e) {
            QMessageBox::warning(nullptr, errorTitle, QString::fromUtf8(e.what()), QMessageBox::Ok);
        }
    }
    // Outside the try block, so a refused entry or a caught exception fills the bar too.
    if (fullBar) widgets_.progress->setValue(100);
    setRunning(false);
    exporting_ = false;
}

void ExportDialogFrame::cancelExport() {
    // Does not wait for the exporter: the buttons go idle here, and exportWith sets them idle
    // again once run has returned.
    setRunning(false);
    cancel_ = true;
}

// The constant false lets a check warn and fail in one return statement, which makes exportWith
// skip run.
bool ExportDialogFrame::refuse(QWidget* field, const QString& message, const QString& title, QWidget* parent) {
    QMessageBox::warning(parent, title, message, QMessageBox::Ok);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool ExportDialogFrame::checkExportGrid(bool onGrid, QLineEdit* grid) {
    if (!onGrid) return true;
    if (grid->text().isEmpty()) return refuse(grid, QStringLiteral("Please enter a export grid file name"));
    const QFileInfo info(grid->text());
    // isFile is false for a missing path and for a folder; the grid's contents are not read here.
    if (!info.isFile() || info.size() == 0)
        return refuse(grid, QStringLiteral("Export grid file is invalid, has size 0 or may not exist"));
    return true;
}

const QWidget* ExportDialogFrame::inputForm() { return hfGuiInstance; }

QString ExportDialogFrame::apertureCapTitle(bool fieldUnits) {
    return fieldUnits ? QStringLiteral("Aperture cap for conductivity computation (in)")
                      : QStringLiteral("Aperture cap for conductivity computation (m)");
}

void ExportDialogFrame::followInputForm(QGroupBox* apertureCap, QCheckBox* subLattice, QWidget* thresholdLabel,
                                        QWidget* threshold) {
    const QWidget* form = inputForm();
    if (!form) return;
    apertureCap->setEnabled(InputFormAccess::checked(form, "allowApertureChangeCbx"));
    apertureCap->setTitle(apertureCapTitle(InputFormAccess::checked(form, "useFieldUnitsChk")));
    const bool formSubLattice = InputFormAccess::checked(form, "subGridActiveChk");
    subLattice->setEnabled(formSubLattice);
    // The threshold needs both: with the sub-lattice on in the form but this box unchecked, the
    // box can be clicked while the threshold stays disabled.
    const bool both = formSubLattice && subLattice->isChecked();
    thresholdLabel->setEnabled(both);
    threshold->setEnabled(both);
}

void ExportDialogFrame::setRunning(bool running) {
    widgets_.start->setEnabled(!running);
    widgets_.cancelExport->setEnabled(running);
    widgets_.done->setEnabled(!running);
}
