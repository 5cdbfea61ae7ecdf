#include "PumpingSchedule2SimSeqDlg.h"

#include "NameLists.h"
#include "PumpingScheduleDlg.h"

#include "model/ModelData.h"

#include <algorithm>

using morvellattice::InjectionSequence;
using morvellattice::PumpingSchedule;

namespace {

const PumpingSchedule* findSchedule(const morvellattice::ModelData* model, const QString& name) {
    if (!model) return nullptr;
    auto it = model->pumpingSchedules.find(name.toUtf8().toStdString());
    return it == model->pumpingSchedules.end() ? nullptr : &it->second;
}

} // namespace

PumpingSchedule2SimSeqDlg::PumpingSchedule2SimSeqDlg(bool editable, morvellattice::ModelData* model,
                                                     InjectionSequence* entry, const double* minimumStart,
                                                     QWidget* parent)
    : QDialog(parent), model_(model), entry_(entry) {
    ui.setupUi(this);
    ui.saveBt->setEnabled(editable);
    if (model_) ui.pumpingScheduleCb->addItems(libraryNames(model_->pumpingSchedules));
    const double minimum = minimumStart ? *minimumStart : 0.0;
    ui.startTimeDsb->setMinimum(minimum);
    if (entry_) {
        const int found =
            ui.pumpingScheduleCb->findText(entry_->pumpingSchedule, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        ui.pumpingScheduleCb->setCurrentIndex(found >= 0 ? found : 0);
        ui.startTimeDsb->setValue(std::max(minimum, entry_->startTime));
        if (entry_->fluidFlowType == 0) ui.fullFlowRb->setChecked(true);
        if (entry_->fluidFlowType == 1) ui.simplifiedFlagRb->setChecked(true);
        ui.simplifiedPresGradFlagCbx->setChecked(entry_->simplifiedPressureGradient);
        ui.plugMostProducingClustersChk->setChecked(entry_->addClusterPluggingBalls);
        ui.totalInjectedBallsSb->setValue(entry_->clusterPluggingBallsNumber);
    }
    const bool field = model_ && model_->useFieldUnits;
    ui.startTimeLbl->setText(field ? QStringLiteral("Start time (min)") : QStringLiteral("Start time (sec)"));
    ui.pumpTimeLbl->setText(field ? QStringLiteral("Pumping time (min)") : QStringLiteral("Pumping time (sec)"));
    ui.simplifiedPresGradFlagCbx->setEnabled(entry_ && entry_->fluidFlowType == 1);
    ui.totalInjectedBallsSb->setEnabled(entry_ && entry_->addClusterPluggingBalls);
}

void PumpingSchedule2SimSeqDlg::on_pumpingScheduleCb_currentIndexChanged(int) {
    if (const PumpingSchedule* s = findSchedule(model_, ui.pumpingScheduleCb->currentText())) {
        ui.defaultPumpingLbl->setText(QString::number(PumpingScheduleDlg::schedulePumpingTime(*s), 'f', 5));
        ui.defaultFluidTypeLbl->setText(s->fluidType);
        ui.defaultFluidTimeStepFactorLbl->setText(QString::number(s->fluidTimeStepFactor, 'f', 6));
    } else {
        ui.defaultPumpingLbl->setText(QStringLiteral("0"));
        ui.defaultFluidTypeLbl->clear();
        ui.defaultFluidTimeStepFactorLbl->setText(QStringLiteral("0"));
    }
}

void PumpingSchedule2SimSeqDlg::on_simplifiedFlagRb_toggled(bool on) { ui.simplifiedPresGradFlagCbx->setEnabled(on); }

void PumpingSchedule2SimSeqDlg::on_plugMostProducingClustersChk_toggled(bool on) {
    ui.totalInjectedBallsSb->setEnabled(on);
}

void PumpingSchedule2SimSeqDlg::on_saveBt_clicked() {
    if (!entry_) {
        accept();
        return;
    }
    entry_->pumpingSchedule = ui.pumpingScheduleCb->currentText();
    entry_->startTime = ui.startTimeDsb->value();
    if (ui.fullFlowRb->isChecked()) entry_->fluidFlowType = 0;
    if (ui.simplifiedFlagRb->isChecked()) entry_->fluidFlowType = 1;
    entry_->simplifiedPressureGradient = ui.simplifiedPresGradFlagCbx->isChecked();
    entry_->addClusterPluggingBalls = ui.plugMostProducingClustersChk->isChecked();
    entry_->clusterPluggingBallsNumber = ui.totalInjectedBallsSb->value();
    if (const PumpingSchedule* s = findSchedule(model_, entry_->pumpingSchedule)) {
        entry_->fluidType = s->fluidType;
        entry_->fluidTimeStepFactor = s->fluidTimeStepFactor;
        entry_->pumpingTime = PumpingScheduleDlg::schedulePumpingTime(*s);
    }
    accept();
}
