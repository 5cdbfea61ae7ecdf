/*
 * Exports the rock matrix in one of two ways, chosen by the export-grid box. With the grid, the
 * kernel first turns the grid file into cells and then writes a table for them; without it, a
 * single call writes the springs. applyUsesExportGrid enables the entries that only the grid way
 * reads, and the same box decides in exportFile whether the grid file is checked.
 */
#include "ExportMatrixDlg.h"

#include "ui_ExportMatrixDlg.h"

#include "core/Kernel.h"

#include <initializer_list>

using morvellattice::Kernel;

ExportMatrixDlg::ExportMatrixDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                                 QWidget* parent)
    : ExportDialogFrame(mainWindow, lastFolder, model, parent), ui_(std::make_unique<Ui::ExportMatrixDlg>()) {
    ui_->setupUi(this);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ExportMatrixDlg::chooseFile);
    connect(ui_->exportBt, &QPushButton::clicked, this, &ExportMatrixDlg::exportFile);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ExportMatrixDlg::cancel);
    connect(ui_->cancelExportBt, &QPushButton::clicked, this, &ExportMatrixDlg::cancelRunningExport);
    connect(ui_->browseGridBt, &QPushButton::clicked, this, &ExportMatrixDlg::chooseGridFile);
    connect(ui_->usesExportGridCbx, &QCheckBox::clicked, this, &ExportMatrixDlg::applyUsesExportGrid);
    setUpFrame({ui_->filenameEdt, ui_->resultsEdt, ui_->statusPb, ui_->exportBt, ui_->cancelExportBt, ui_->cancelBt});
    ui_->usesExportGridCbx->setChecked(true);
    // Called by hand, since the connection above listens to clicked, which setChecked does not
    // emit.
    applyUsesExportGrid(true);
}

ExportMatrixDlg::~ExportMatrixDlg() = default;

void ExportMatrixDlg::applyUsesExportGrid(bool on) {
    // The list's type is spelled out because the widgets have different classes and need a common
    // base pointer.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->filenameGridEdt, ui_->translationGb, ui_->usesFieldUnitsCbx,
                                                      ui_->rotatationAngleLb, ui_->rotatationAngleDsb})
        w->setEnabled(on);
}

void ExportMatrixDlg::chooseFile() { browseOutput(QStringLiteral("Save As"), QStringLiteral("Dravo v4.0 (*.csv)")); }

void ExportMatrixDlg::chooseGridFile() {
    const QString name = browseExportGrid();
    // A cancelled prompt returns an empty name, and the grid file entered before is kept.
    if (!name.isEmpty()) ui_->filenameGridEdt->setText(name);
}

void ExportMatrixDlg::exportFile() {
    exportWith([this] { return checkExportGrid(ui_->usesExportGridCbx->isChecked(), ui_->filenameGridEdt); },
               [this] {
                   Kernel* k = Kernel::me_;
                   if (!k) return;
                   const QString file = ui_->filenameEdt->text();
                   if (!ui_->usesExportGridCbx->isChecked()) {
                       k->exportMatrixCSVSprings(file, &cancel_);
                       return;
                   }
                   const DVect3 reference(ui_->refEastDsb->value(), ui_->refNorthDsb->value(), ui_->refUpDsb->value());
                   // Filled by the first call and read by the second, so the order is fixed. When
                   // getExportGridCentroids returns false, no table is written. Both calls get the
                   // cancel flag, so a cancel can take effect in either.
                   Kernel::ExportGridCells cells;
                   if (k->getExportGridCentroids(reference, ui_->rotatationAngleDsb->value(),
                                                 ui_->filenameGridEdt->text(), ui_->usesFieldUnitsCbx->isChecked(),
                                                 cells, &cancel_))
                       k->exportMatrixCSVGrid(file, cells, &cancel_);
               },
               QStringLiteral("Error exporting matrix"));
}

void ExportMatrixDlg::cancel() { reject(); }

void ExportMatrixDlg::cancelRunningExport(bool) { cancelExport(); }
