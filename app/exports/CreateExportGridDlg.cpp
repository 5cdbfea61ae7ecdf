#include "CreateExportGridDlg.h"

#include "ui_CreateExportGridDlg.h"

#include "core/Kernel.h"
#include "exports/ExportSettings.h"
#include "model/ModelData.h"

using morvellattice::Kernel;

CreateExportGridDlg::CreateExportGridDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                                         QWidget* parent)
    : ExportDialogFrame(mainWindow, lastFolder, model, parent), ui_(std::make_unique<Ui::CreateExportGridDlg>()) {
    ui_->setupUi(this);
    connect(ui_->browseBt, &QPushButton::clicked, this, &CreateExportGridDlg::chooseFile);
    connect(ui_->createtBt, &QPushButton::clicked, this, &CreateExportGridDlg::createGrid);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &CreateExportGridDlg::cancel);
    connect(ui_->cancelExportBt, &QPushButton::clicked, this, &CreateExportGridDlg::cancelRunningExport);
    setUpFrame({ui_->filenameEdt, ui_->resultsEdt, ui_->statusPb, ui_->createtBt, ui_->cancelExportBt, ui_->cancelBt});
    if (!model) return;
    if (model->useFieldUnits) {
        ui_->edgeLbl->setText(QStringLiteral("Edge (ft)"));
        ui_->extentGb->setTitle(QStringLiteral("Extent (ft)"));
    }
    // the model block: length along x from -L to 0, width centred on 0,
    // height from -H to 0
    ui_->lengthLowerDsb->setValue(-model->length);
    ui_->lengthUpperDsb->setValue(0.0);
    ui_->widthLowerDsb->setValue(-model->width / 2.0);
    ui_->widthUpperDsb->setValue(model->width / 2.0);
    ui_->heightLowerDsb->setValue(-model->height);
    ui_->heightUpperDsb->setValue(0.0);
}

CreateExportGridDlg::~CreateExportGridDlg() = default;

void CreateExportGridDlg::chooseFile() {
    browseOutput(QStringLiteral("Create Grid File"), QStringLiteral("Grid file: (*.cor *.t3grid *.dat);;All (*.*)"));
}

void CreateExportGridDlg::createGrid() {
    const auto checks = [this] {
        if (ui_->edgeDsb->value() == 0.0)
            return refuse(ui_->edgeDsb, QStringLiteral("Please valid positive value for 'Edge'"));
        const struct {
            QDoubleSpinBox* lower;
            QDoubleSpinBox* upper;
            const char* message;
        } bounds[] = {
            {ui_->lengthLowerDsb, ui_->lengthUpperDsb, "Length Upper value must be greater than Length Lower value"},
            {ui_->widthLowerDsb, ui_->widthUpperDsb, "Width Upper value must be greater than Width Lower value"},
            {ui_->heightLowerDsb, ui_->heightUpperDsb, "Height Upper value must be greater than Height Lower value"},
        };
        for (const auto& b : bounds)
            if (!(b.upper->value() > b.lower->value()))
                return refuse(b.upper, QString::fromLatin1(b.message), QStringLiteral("Error"), this);
        return true;
    };
    const auto run = [this] {
        DCube extent(DVect3(ui_->lengthLowerDsb->value(), ui_->widthLowerDsb->value(), ui_->heightLowerDsb->value()),
                     DVect3(ui_->lengthUpperDsb->value(), ui_->widthUpperDsb->value(), ui_->heightUpperDsb->value()));
        morvellattice::GridFileSettings settings;
        settings.edge = ui_->edgeDsb->value();
        settings.divideBySeam = ui_->divideBySeamChk->isChecked();
        settings.globalCoordinates = ui_->usesGlobalCoordinatesCbx->isChecked();
        if (Kernel* k = Kernel::me_) k->createGridFile(ui_->filenameEdt->text(), extent, settings, &cancel_);
    };
    exportWith(checks, run, QStringLiteral("Error creating grid file"), true);
}

void CreateExportGridDlg::cancel() { reject(); }

void CreateExportGridDlg::cancelRunningExport(bool) { cancelExport(); }
