#include "InjectionSequenceDlg.h"

#include "InjectionSequenceWellStageItem.h"
#include "PumpingScheduleDlg.h"

#include "model/ModelData.h"

#include <algorithm>

namespace ml = morvellattice;

InjectionSequenceDlg::InjectionSequenceDlg(bool editable, ml::ModelData* model, ml::InjectionSequence* entry,
                                           const double& earliestStart, QWidget* parent)
    : QDialog(parent), model_(model), entry_(entry) {
    item_ = new InjectionSequenceWellStageItem(model, model && model->useFieldUnits, this);
    ui.setupUi(this);
    ui.saveBt->setEnabled(editable);
    ui.fluidTypeCb->addItem(QString::fromLatin1(ml::InjectionSequence::noFluidType));
    if (model_) {
        for (const auto& fluid : model_->fluids)
            ui.fluidTypeCb->addItem(QString::fromStdString(fluid.first));
        // The first name inserted becomes current and shows its defaults.
        for (const auto& schedule : model_->pumpingSchedules)
            ui.pumpingScheduleCb->addItem(QString::fromStdString(schedule.first));
    }
    ui.startTimeDsb->setMinimum(earliestStart);
    ui.pumpingScheduleCb->setCurrentIndex(ui.pumpingScheduleCb->findText(entry_->pumpingSchedule));
    ui.pumpingTimeDsb->setValue(entry_->pumpingTime);
    ui.startTimeDsb->setValue(std::max(earliestStart, entry_->startTime));
    ui.fluidTypeCb->setCurrentIndex(ui.fluidTypeCb->findText(entry_->fluidType));
    ui.fluidTimeStepFactorDsb->setValue(entry_->fluidTimeStepFactor);
    ui.fullFlowRb->setChecked(entry_->fluidFlowType == 0);
    ui.simplifiedFlagRb->setChecked(entry_->fluidFlowType == 1);
    ui.simplifiedPresGradFlagCbx->setChecked(entry_->simplifiedPressureGradient);
    ui.plugMostProducingClustersChk->setChecked(entry_->addClusterPluggingBalls);
    ui.totalInjectedBallsSb->setValue(entry_->clusterPluggingBallsNumber);
    item_->wellStages = entry_->wellStages;
    const bool field = model_ && model_->useFieldUnits;
    ui.pumpTimeLbl->setText(field ? QStringLiteral("Pumping time (min)") : QStringLiteral("Pumping time (sec)"));
    ui.startTimeLbl->setText(field ? QStringLiteral("Start time (min)") : QStringLiteral("Start time (sec)"));
    connect(ui.wellStageView, &QTableView::doubleClicked, item_, &InjectionSequenceWellStageItem::editRow);
    item_->setupTable(ui.wellStageView);
    item_->populate();
    ui.simplifiedPresGradFlagCbx->setEnabled(entry_->fluidFlowType == 1);
    ui.totalInjectedBallsSb->setEnabled(entry_->addClusterPluggingBalls);
}

InjectionSequenceDlg::~InjectionSequenceDlg() { delete item_; }

const ml::PumpingSchedule* InjectionSequenceDlg::currentSchedule() const {
    if (!model_) return nullptr;
    const auto it = model_->pumpingSchedules.find(ui.pumpingScheduleCb->currentText().toStdString());
    return it == model_->pumpingSchedules.end() ? nullptr : &it->second;
}

void InjectionSequenceDlg::on_pumpingScheduleCb_currentIndexChanged(int) {
    const ml::PumpingSchedule* schedule = currentSchedule();
    if (!schedule) {
        ui.defaultPumpingLbl->setText(QStringLiteral("0"));
        ui.defaultFluidTypeLbl->clear();
        ui.defaultFluidTimeStepFactorLbl->setText(QStringLiteral("0"));
        return;
    }
    ui.defaultPumpingLbl->setText(QString::number(PumpingScheduleDlg::schedulePumpingTime(*schedule), 'g', 5));
    ui.defaultFluidTypeLbl->setText(schedule->fluidType);
    ui.defaultFluidTimeStepFactorLbl->setText(QString::number(schedule->fluidTimeStepFactor, 'g', 6));
}

void InjectionSequenceDlg::on_applyPumpingDefaultBt_clicked() {
    const ml::PumpingSchedule* schedule = currentSchedule();
    if (!schedule) {
        ui.pumpingTimeDsb->setValue(0.0);
        ui.fluidTypeCb->setCurrentIndex(
            ui.fluidTypeCb->findText(QString::fromLatin1(ml::InjectionSequence::noFluidType)));
        ui.fluidTimeStepFactorDsb->setValue(0.0);
        return;
    }
    ui.pumpingTimeDsb->setValue(PumpingScheduleDlg::schedulePumpingTime(*schedule));
    ui.fluidTypeCb->setCurrentIndex(ui.fluidTypeCb->findText(schedule->fluidType));
    ui.fluidTimeStepFactorDsb->setValue(schedule->fluidTimeStepFactor);
}

void InjectionSequenceDlg::on_wellStageAddBt_clicked() { item_->addRow(); }
void InjectionSequenceDlg::on_wellStageDeleteBt_clicked() { item_->deleteRows(); }
void InjectionSequenceDlg::on_wellStageCloneBt_clicked() { item_->cloneRows(); }

// The disabled options are written as shown; a flow mode neither button
// shows stays as it was.
void InjectionSequenceDlg::on_saveBt_clicked() {
    accept();
    entry_->pumpingSchedule = ui.pumpingScheduleCb->currentText();
    entry_->pumpingTime = ui.pumpingTimeDsb->value();
    entry_->startTime = ui.startTimeDsb->value();
    entry_->fluidType = ui.fluidTypeCb->currentText();
    entry_->fluidTimeStepFactor = ui.fluidTimeStepFactorDsb->value();
    entry_->wellStages = item_->wellStages;
    if (ui.fullFlowRb->isChecked())
        entry_->fluidFlowType = 0;
    else if (ui.simplifiedFlagRb->isChecked())
        entry_->fluidFlowType = 1;
    entry_->simplifiedPressureGradient = ui.simplifiedPresGradFlagCbx->isChecked();
    entry_->addClusterPluggingBalls = ui.plugMostProducingClustersChk->isChecked();
    entry_->clusterPluggingBallsNumber = ui.totalInjectedBallsSb->value();
}
