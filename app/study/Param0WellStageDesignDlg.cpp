#include "Param0WellStageDesignDlg.h"

#include "model/ModelData.h"
#include "study/Param0BoreholeStageDesign.h"

#include <QMessageBox>

Param0WellStageDesignDlg::Param0WellStageDesignDlg(morvellattice::ModelData* model,
                                                   morvellattice::Param0BoreholeStageDesign* record, bool fieldUnits,
                                                   QWidget* parent)
    : QDialog(parent), record_(record), fieldUnits_(fieldUnits) {
    ui.setupUi(this);
    if (model)
        for (std::size_t i = 0; i < model->boreholes.size(); ++i)
            ui.boreholesCb->addItem(model->boreholes[i].name, int(i));
    ui.measureDepthLbl->setText(fieldUnits_ ? tr("Measure depth (ft)") : tr("Measure depth (m)"));
    if (model) ui.wellStageDesignCb->addItems(model->stageDesigns.keys());

    const morvellattice::Param0BoreholeStageDesign shown =
        record_ ? *record_ : morvellattice::Param0BoreholeStageDesign();
    ui.stageNameEdt->setText(shown.stageMeasureDepth.stageName);
    ui.wellStageDesignCb->setCurrentIndex(ui.wellStageDesignCb->findText(shown.stageMeasureDepth.stageDesignName,
                                                                         Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui.measureDepthDsb->setValue(shown.stageMeasureDepth.measuredDepth);
    ui.boreholesCb->setCurrentIndex(
        ui.boreholesCb->findText(shown.boreholeName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (shown.stageMeasureDepth.stageDesignName.isEmpty() && ui.wellStageDesignCb->count() > 0)
        ui.wellStageDesignCb->setCurrentIndex(0);
}

void Param0WellStageDesignDlg::refuse(QWidget* field, const QString& title, const QString& text) {
    QMessageBox::warning(this, title, text, QMessageBox::Ok);
    field->setFocus();
}

void Param0WellStageDesignDlg::on_okBt_clicked() {
    if (ui.boreholesCb->currentIndex() < 0) {
        refuse(ui.boreholesCb, tr("Borehole name"), tr("Please select a borehole"));
        return;
    }
    if (ui.stageNameEdt->text().isEmpty()) {
        refuse(ui.stageNameEdt, tr("Stage name"), tr("Must have a valid name for 'stage name'"));
        return;
    }
    if (ui.wellStageDesignCb->currentText().isEmpty()) {
        refuse(ui.wellStageDesignCb, tr("Stage design name"), tr("Must have a valid name for 'stage design name'"));
        return;
    }
    if (record_) {
        record_->stageMeasureDepth.stageDesignName = ui.wellStageDesignCb->currentText();
        record_->stageMeasureDepth.measuredDepth = ui.measureDepthDsb->value();
        record_->stageMeasureDepth.stageName = ui.stageNameEdt->text();
        record_->boreholeName = ui.boreholesCb->currentText();
    }
    accept();
}
