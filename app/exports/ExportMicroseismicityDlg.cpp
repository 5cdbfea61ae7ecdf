/*
 * Joins the widgets of the microseismicity export dialog to the shared export frame, which browses
 * for the file, runs the export and cancels it; what is added here is the kernel call and its one
 * option. setupUi creates the widgets, so it runs before the connects and setUpFrame use them.
 */
#include "ExportMicroseismicityDlg.h"

#include "ui_ExportMicroseismicityDlg.h"

#include "core/Kernel.h"

using morvellattice::Kernel;

ExportMicroseismicityDlg::ExportMicroseismicityDlg(QWidget* mainWindow, QString* lastFolder,
                                                   morvellattice::ModelData* model, QWidget* parent)
    : ExportDialogFrame(mainWindow, lastFolder, model, parent), ui_(std::make_unique<Ui::ExportMicroseismicityDlg>()) {
    ui_->setupUi(this);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ExportMicroseismicityDlg::chooseFile);
    connect(ui_->exportBt, &QPushButton::clicked, this, &ExportMicroseismicityDlg::exportFile);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ExportMicroseismicityDlg::cancel);
    connect(ui_->cancelExportBt, &QPushButton::clicked, this, &ExportMicroseismicityDlg::cancelRunningExport);
    setUpFrame({ui_->filenameEdt, ui_->resultsEdt, ui_->statusPb, ui_->exportBt, ui_->cancelExportBt, ui_->cancelBt});
}

ExportMicroseismicityDlg::~ExportMicroseismicityDlg() = default;

void ExportMicroseismicityDlg::chooseFile() {
    browseOutput(QStringLiteral("Save As"), QStringLiteral("Dravo v4.0 (*.csv)"));
}

void ExportMicroseismicityDlg::exportFile() {
    // The first callable accepts whatever the form holds; the second does the export.
    exportWith([] { return true; },
               [this] {
                   // The named QByteArray keeps alive the bytes that constData() points to until
                   // the kernel call returns.
                   const QByteArray file = ui_->filenameEdt->text().toUtf8();
                   if (Kernel* k = Kernel::me_)
                       k->exportAcousticEmissions(file.constData(), ui_->usesGlobalCoordinatesCbx->isChecked(),
                                                  &cancel_);
               },
               QStringLiteral("Error exporting microseismicity events"));
}

// Closes the dialog as rejected; a running export is stopped by cancelRunningExport instead.
void ExportMicroseismicityDlg::cancel() { reject(); }

void ExportMicroseismicityDlg::cancelRunningExport(bool) { cancelExport(); }
