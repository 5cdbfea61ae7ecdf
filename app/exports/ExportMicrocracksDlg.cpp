/*
 * Exports microcracks either as one row each or gathered on the cells of an export grid. The
 * export-grid box picks the layout, and with it the enabled widgets, the grid check, the settings
 * type and the kernel call. exportFile reads the entries both layouts share first, then branches.
 * The grid branch has to obtain its cells before it can write, while the row branch goes straight
 * to the kernel.
 */
#include "ExportMicrocracksDlg.h"

#include "ui_ExportMicrocracksDlg.h"

#include "core/Kernel.h"
#include "exports/ExportSettings.h"

#include <initializer_list>

using morvellattice::Kernel;

ExportMicrocracksDlg::ExportMicrocracksDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                                           QWidget* parent)
    : ExportDialogFrame(mainWindow, lastFolder, model, parent), ui_(std::make_unique<Ui::ExportMicrocracksDlg>()) {
    ui_->setupUi(this);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ExportMicrocracksDlg::chooseFile);
    connect(ui_->exportBt, &QPushButton::clicked, this, &ExportMicrocracksDlg::exportFile);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ExportMicrocracksDlg::cancel);
    connect(ui_->cancelExportBt, &QPushButton::clicked, this, &ExportMicrocracksDlg::cancelRunningExport);
    connect(ui_->browseGridBt, &QPushButton::clicked, this, &ExportMicrocracksDlg::chooseGridFile);
    connect(ui_->usesExportGridCbx, &QCheckBox::clicked, this, &ExportMicrocracksDlg::applyUsesExportGrid);
    connect(ui_->subGridActiveChk, &QCheckBox::clicked, this, &ExportMicrocracksDlg::applySubGridActive);
    // Sets the opening state of the threshold; after that applySubGridActive follows the clicks on
    // the sub-lattice box.
    followInputForm(ui_->apetureCapGb, ui_->subGridActiveChk, ui_->connectivityThresholdLbl,
                    ui_->connectivityThresholdDsb);
    // opens on one row per microcrack
    ui_->usesExportGridCbx->setChecked(false);
    // Needed even though the box opens unchecked: it disables the grid entries and enables the two
    // choices of the row layout.
    applyUsesExportGrid(false);
    setUpFrame({ui_->filenameEdt, ui_->resultsEdt, ui_->statusPb, ui_->exportBt, ui_->cancelExportBt, ui_->cancelBt});
}

ExportMicrocracksDlg::~ExportMicrocracksDlg() = default;

void ExportMicrocracksDlg::applyUsesExportGrid(bool on) {
    // These serve the grid layout: its file, placement and units, the two fracture choices and the
    // table format. Disabling them keeps their values, which matters for the placement entries.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->filenameGridEdt, ui_->translationGb, ui_->usesFieldUnitsCbx, ui_->rotatationAngleLb,
             ui_->rotatationAngleDsb, ui_->includeNaturalFracturesCbx, ui_->includeOpenFracturesCbx, ui_->formatGb})
        w->setEnabled(on);
    // Propped-only and quoted texts exist in the row settings alone, so they are enabled in the
    // opposite case. A new option must be placed on the side whose settings carry it.
    ui_->proppedCkb->setEnabled(!on);
    ui_->useQuotesInTextChk->setEnabled(!on);
}

void ExportMicrocracksDlg::applySubGridActive(bool on) {
    ui_->connectivityThresholdLbl->setEnabled(on);
    ui_->connectivityThresholdDsb->setEnabled(on);
}

void ExportMicrocracksDlg::chooseFile() {
    browseOutput(QStringLiteral("Save As"), QStringLiteral("Dravo v4.0 (*.csv)"));
}

void ExportMicrocracksDlg::chooseGridFile() {
    const QString name = browseExportGrid();
    if (!name.isEmpty()) ui_->filenameGridEdt->setText(name);
}

void ExportMicrocracksDlg::exportFile() {
    // The grid file is checked when the box is on; an outdated name left in the field does not
    // block the row layout.
    const auto checks = [this] { return checkExportGrid(ui_->usesExportGridCbx->isChecked(), ui_->filenameGridEdt); };
    const auto run = [this] {
        Kernel* k = Kernel::me_;
        if (!k) return;
        const bool subLattice = ui_->subGridActiveChk->isChecked();
        const double threshold = ui_->connectivityThresholdDsb->value();
        // The cap is worked out once for both layouts: a checked box with 0.5 sends 0.5, an
        // unchecked one sends -1.0.
        const double cap = ui_->useThisApertureCap->isChecked() ? ui_->conductivityApertureCapDsb->value() : -1.0;
        const QString file = ui_->filenameEdt->text();
        // read in both layouts: the last values entered shift and turn the
        // per-microcrack rows too
        const DVect3 reference(ui_->refEastDsb->value(), ui_->refNorthDsb->value(), ui_->refUpDsb->value());
        const double rotation = ui_->rotatationAngleDsb->value();
        // For a two-state box this gives the same answer as the isChecked used in checks, so a
        // grid run has had its file checked.
        if (ui_->usesExportGridCbx->checkState() == Qt::Checked) {
            Kernel::ExportGridCells cells;
            // A false result ends the run without a table; exportWith still puts the buttons back
            // to idle.
            if (!k->getExportGridCentroids(reference, rotation, ui_->filenameGridEdt->text(),
                                           ui_->usesFieldUnitsCbx->isChecked(), cells, &cancel_))
                return;
            // Reference and rotation are not in these settings, because getExportGridCentroids has
            // already been given them for the cells.
            morvellattice::MicrocrackGridSettings settings;
            settings.includeNaturalFractures = ui_->includeNaturalFracturesCbx->isChecked();
            settings.apertureCap = cap;
            settings.subLattice = subLattice;
            settings.connectivityThreshold = threshold;
            settings.includeOpenFractures = ui_->includeOpenFracturesCbx->isChecked();
            // The other format button is not read: unless this one is checked, ijkLayout is false.
            settings.ijkLayout = ui_->fileFormatIJKRb->isChecked();
            settings.connectedOnly = ui_->connectedCkb->isChecked();
            k->exportMicrocrackGridTable(file, cells, settings, &cancel_);
            return;
        }
        morvellattice::MicrocrackTableSettings settings;
        // There are no cells in this layout, so the placement goes to the kernel with the
        // settings.
        settings.reference = reference;
        settings.rotation = rotation;
        settings.connectedOnly = ui_->connectedCkb->isChecked();
        settings.proppedOnly = ui_->proppedCkb->isChecked();
        settings.apertureCap = cap;
        settings.subLattice = subLattice;
        settings.connectivityThreshold = threshold;
        settings.quoteTexts = ui_->useQuotesInTextChk->isChecked();
        k->exportMicrocrackTable(file, settings, &cancel_);
    };
    exportWith(checks, run, QStringLiteral("Error exporting microcracks"));
}

void ExportMicrocracksDlg::cancel() { reject(); }

// The argument is the button's checked state from clicked and has no use here.
void ExportMicrocracksDlg::cancelRunningExport(bool) { cancelExport(); }
