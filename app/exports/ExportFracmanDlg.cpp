/*
 * Exports microcracks by copying the form's choices into one settings object for the kernel. The
 * constructor takes the opening state of the cap and sub-lattice widgets from the input form, and
 * applySubGridActive keeps the threshold in step with later clicks. exportFile leaves the
 * file-name check, the button states and the error box to exportWith.
 */
#include "ExportFracmanDlg.h"

#include "ui_ExportFracmanDlg.h"

#include "core/Kernel.h"
#include "exports/ExportSettings.h"

using morvellattice::Kernel;

ExportFracmanDlg::ExportFracmanDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                                   QWidget* parent)
    : ExportDialogFrame(mainWindow, lastFolder, model, parent), ui_(std::make_unique<Ui::ExportFracmanDlg>()) {
    ui_->setupUi(this);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ExportFracmanDlg::chooseFile);
    connect(ui_->exportBt, &QPushButton::clicked, this, &ExportFracmanDlg::exportFile);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ExportFracmanDlg::cancel);
    connect(ui_->cancelExportBt, &QPushButton::clicked, this, &ExportFracmanDlg::cancelRunningExport);
    connect(ui_->subGridActiveChk, &QCheckBox::clicked, this, &ExportFracmanDlg::applySubGridActive);
    // Reads the input form once, at opening; a later change there does not reach this dialog while
    // it exists.
    followInputForm(ui_->apetureCapGb, ui_->subGridActiveChk, ui_->connectivityThresholdLbl,
                    ui_->connectivityThresholdDsb);
    setUpFrame({ui_->filenameEdt, ui_->resultsEdt, ui_->statusPb, ui_->exportBt, ui_->cancelExportBt, ui_->cancelBt});
}

ExportFracmanDlg::~ExportFracmanDlg() = default;

// Looks at the click alone: a disabled box cannot be clicked, so the form's own sub-lattice
// setting need not be asked again.
void ExportFracmanDlg::applySubGridActive(bool on) {
    ui_->connectivityThresholdLbl->setEnabled(on);
    ui_->connectivityThresholdDsb->setEnabled(on);
}

void ExportFracmanDlg::chooseFile() { browseOutput(QStringLiteral("Save As"), QStringLiteral("FRACMAN (*.fab)")); }

void ExportFracmanDlg::exportFile() {
    // There is no entry to check beyond the file name, which exportWith tests itself.
    exportWith([] { return true; },
               [this] {
                   morvellattice::FracmanMicrocrackSettings settings;
                   settings.connectedOnly = ui_->connectedCkb->isChecked();
                   settings.proppedOnly = ui_->proppedCkb->isChecked();
                   settings.apertureCap =
                       ui_->useThisApertureCap->isChecked() ? ui_->conductivityApertureCapDsb->value() : -1.0;
                   settings.subLattice = ui_->subGridActiveChk->isChecked();
                   // Sent whether the sub-lattice box is checked or not; subLattice tells the
                   // kernel which case it has.
                   settings.connectivityThreshold = ui_->connectivityThresholdDsb->value();
                   settings.includeNaturalFractures = ui_->includeNaturalFracturesCbx->isChecked();
                   if (Kernel* k = Kernel::me_)
                       k->exportMicrocrackFracmanFile(ui_->filenameEdt->text(), settings, &cancel_);
               },
               QStringLiteral("Error exporting microcracks"));
}

// Closes the dialog, while cancelRunningExport leaves it open and asks the exporter to stop.
void ExportFracmanDlg::cancel() { reject(); }

void ExportFracmanDlg::cancelRunningExport(bool) { cancelExport(); }
