/*
 * Turns one corner, an edge length and three cell counts into the box for the kernel's grid
 * writer. The corner is west, north and bottom, so x and z grow from it while y shrinks.
 * createGrid first has the edge checked, then computes the box and starts the writer through
 * exportWith.
 */
#include "ExportGemDlg.h"

#include "ui_ExportGemDlg.h"

#include "core/Kernel.h"
#include "exports/ExportSettings.h"
#include "model/ModelData.h"

using morvellattice::Kernel;

ExportGemDlg::ExportGemDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model, QWidget* parent)
    : ExportDialogFrame(mainWindow, lastFolder, model, parent), ui_(std::make_unique<Ui::ExportGemDlg>()) {
    ui_->setupUi(this);
    connect(ui_->createtBt, &QPushButton::clicked, this, &ExportGemDlg::createGrid);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ExportGemDlg::cancel);
    connect(ui_->cancelExportBt, &QPushButton::clicked, this, &ExportGemDlg::cancelRunningExport);
    connect(ui_->browseGemFileBt, &QPushButton::clicked, this, &ExportGemDlg::chooseFile);
    // Relabels the box for feet and converts no value; a null model leaves the title as it is.
    if (model && model->useFieldUnits) ui_->gridPropertiesGb->setTitle(QStringLiteral("Grid Properties (ft)"));
    setUpFrame(
        {ui_->gemFilenameEdt, ui_->resultsEdt, ui_->statusPb, ui_->createtBt, ui_->cancelExportBt, ui_->cancelBt});
}

ExportGemDlg::~ExportGemDlg() = default;

void ExportGemDlg::chooseFile() {
    browseOutput(QStringLiteral("Create Grid File"), QStringLiteral("Grid file: (*.cor *.t3grid *.dat);;All (*.*)"));
}

void ExportGemDlg::createGrid() {
    const auto checks = [this] {
        // A zero edge would make the box collapse to a single point, whatever the counts.
        if (ui_->edgeGemFileDsb->value() == 0.0)
            return refuse(ui_->edgeGemFileDsb, QStringLiteral("Please valid positive value for 'Edge'"));
        return true;
    };
    const auto run = [this] {
        // With edge 10, west 100, north 500, bottom 20 and counts 5, 4 and 3, the lower corner is
        // (100, 460, 20) and the upper (150, 500, 50).
        const double edge = ui_->edgeGemFileDsb->value();
        const double west = ui_->westGemFileDsb->value(), north = ui_->northGemFileDsb->value();
        const double bottom = ui_->bottomGemFileDsb->value();
        // an empty count gives an empty box, which the writer refuses
        DCube extent(DVect3(west, north - ui_->njSb->value() * edge, bottom),
                     DVect3(west + ui_->niSb->value() * edge, north, bottom + ui_->nkSb->value() * edge));
        morvellattice::GridFileSettings settings;
        settings.edge = edge;
        settings.divideBySeam = true;
        settings.globalCoordinates = true;
        if (Kernel* k = Kernel::me_) k->createGridFile(ui_->gemFilenameEdt->text(), extent, settings, &cancel_);
    };
    // The last argument fills the progress bar at the end of each attempt, so a full bar does not
    // prove that a file was written.
    exportWith(checks, run, QStringLiteral("Error creating grid file"), true);
}

void ExportGemDlg::cancel() { reject(); }

void ExportGemDlg::cancelRunningExport(bool) { cancelExport(); }
