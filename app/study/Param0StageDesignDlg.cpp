#include "Param0StageDesignDlg.h"

#include "Param0FileId.h"
#include "Param0WellStageDesignItem.h"

#include "model/ModelData.h"

#include <QMessageBox>

Param0StageDesignDlg::Param0StageDesignDlg(morvellattice::Param0StageDesign* record, morvellattice::ModelData* model,
                                           bool fieldUnits, QWidget* parent)
    : QDialog(parent), model_(model), record_(record), working_(record ? *record : morvellattice::Param0StageDesign()),
      fieldUnits_(fieldUnits) {
    ui.setupUi(this);
    if (model_) {
        for (std::size_t i = 0; i < model_->boreholes.size(); ++i)
            ui.boreholesCb->addItem(model_->boreholes[i].name, int(i));
        for (const auto& trajectory : model_->wellGeometries)
            ui.wellTrajectoryCb->addItem(QString::fromStdString(trajectory.first));
    }
    ui.boreholesCb->setCurrentIndex(ui.boreholesCb->count() > 0 ? 0 : -1);
    ui.getStageDesignBt->setEnabled(ui.wellTrajectoryCb->count() > 0);
    ui.fileIDEdt->setText(working_.fileId);

    stages_ = new Param0WellStageDesignItem(model_, &working_, fieldUnits_, this);
    connect(ui.param0wellStageDesignTableView, &QAbstractItemView::doubleClicked, stages_,
            &Param0WellStageDesignItem::editRow);
    stages_->setupTable(ui.param0wellStageDesignTableView);
    stages_->populate();
    ui.slideMeasureDepthLbl->setText(fieldUnits_ ? tr("feet") : tr("meters"));
}

Param0StageDesignDlg::~Param0StageDesignDlg() { delete stages_; }

void Param0StageDesignDlg::on_saveBt_clicked() {
    if (!fileIdAccepted(this, ui.fileIDEdt, QStringLiteral("sd_"))) return;
    working_.fileId = ui.fileIDEdt->text();
    if (record_) *record_ = working_;
    accept();
}

void Param0StageDesignDlg::on_getStageDesignBt_clicked() {
    if (!model_) return;
    const QString name = ui.wellTrajectoryCb->currentText();
    const auto found = model_->wellGeometries.find(name.toStdString());
    if (found == model_->wellGeometries.end()) {
        QMessageBox::warning(this, tr("Unable to get stage design records"),
                             tr("Well trajectory %1 does not exist").arg(name), QMessageBox::Ok);
        return;
    }
    QString borehole = ui.boreholesCb->currentText();
    // A placeholder the user replaces in the stage's dialog.
    if (borehole.isEmpty()) borehole = tr("Please enter borehole name");
    for (const morvellattice::StageMeasureDepth& stage : found->second.stages) {
        morvellattice::Param0BoreholeStageDesign placed;
        placed.boreholeName = borehole;
        placed.stageMeasureDepth = stage;
        working_.boreholeStageDesign.append(placed);
    }
    stages_->refresh();
}

void Param0StageDesignDlg::on_stagesSlideBt_clicked() {
    const double offset = ui.slideMeasureDepthDsb->value();
    if (offset != 0.0) stages_->slideSelectedStages(offset);
}

void Param0StageDesignDlg::on_stagesAddBt_clicked() { stages_->addRow(); }
void Param0StageDesignDlg::on_stagesDeleteBt_clicked() { stages_->deleteRows(); }
void Param0StageDesignDlg::on_stagesCloneBt_clicked() { stages_->cloneRows(); }
