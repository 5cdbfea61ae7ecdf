/*
 * Places a library pumping schedule into one injection entry. The constructor loads the entry into
 * the widgets, a change of the combo looks the schedule up by name and shows its defaults, and
 * Save writes the widgets back. Save looks the schedule up again instead of reading the labels, so
 * the stored numbers are not rounded to the digits shown. The entry and the model are raw pointers
 * that must outlive the dialog, and both may be null.
 */
#include "PumpingSchedule2SimSeqDlg.h"

#include "ui_PumpingSchedule2SimSeqDlg.h"

#include "NameLists.h"
#include "PumpingScheduleDlg.h"

#include "model/ModelData.h"

#include <algorithm>

using morvellattice::InjectionSequence;
using morvellattice::PumpingSchedule;

namespace {

// The map is searched by the UTF-8 form of the name, matched exactly. The result points into the
// model's map, null for no model or an unknown name.
const PumpingSchedule* findSchedule(const morvellattice::ModelData* model, const QString& name) {
    if (!model) return nullptr;
    auto it = model->pumpingSchedules.find(name.toUtf8().toStdString());
    return it == model->pumpingSchedules.end() ? nullptr : &it->second;
}

} // namespace

PumpingSchedule2SimSeqDlg::PumpingSchedule2SimSeqDlg(bool editable, morvellattice::ModelData* model,
                                                     InjectionSequence* entry, const double* minimumStart,
                                                     QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PumpSched2SequenceDlgClass>()), model_(model), entry_(entry) {
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &PumpingSchedule2SimSeqDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the combo is filled, so the index changes made below already fill the
    // default labels.
    connect(ui_->pumpingScheduleCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PumpingSchedule2SimSeqDlg::showPumpingSchedule);
    connect(ui_->simplifiedFlagRb, &QRadioButton::toggled, this, &PumpingSchedule2SimSeqDlg::selectSimplifiedFlag);
    connect(ui_->plugMostProducingClustersChk, &QCheckBox::toggled, this,
            &PumpingSchedule2SimSeqDlg::enablePlugMostProducingClusters);
    ui_->saveBt->setEnabled(editable);
    if (model_) ui_->pumpingScheduleCb->addItems(libraryNames(model_->pumpingSchedules));
    const double minimum = minimumStart ? *minimumStart : 0.0;
    ui_->startTimeDsb->setMinimum(minimum);
    if (entry_) {
        const int found =
            ui_->pumpingScheduleCb->findText(entry_->pumpingSchedule, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // A name not in the library falls back to the first item; in an empty combo index 0
        // selects nothing.
        ui_->pumpingScheduleCb->setCurrentIndex(found >= 0 ? found : 0);
        // An entry at 30 with a minimum of 45 opens at 45, and Save then stores 45.
        ui_->startTimeDsb->setValue(std::max(minimum, entry_->startTime));
        if (entry_->fluidFlowType == 0) ui_->fullFlowRb->setChecked(true);
        if (entry_->fluidFlowType == 1) ui_->simplifiedFlagRb->setChecked(true);
        ui_->simplifiedPresGradFlagCbx->setChecked(entry_->simplifiedPressureGradient);
        ui_->plugMostProducingClustersChk->setChecked(entry_->addClusterPluggingBalls);
        ui_->totalInjectedBallsSb->setValue(entry_->clusterPluggingBallsNumber);
    }
    const bool field = model_ && model_->useFieldUnits;
    ui_->startTimeLbl->setText(field ? QStringLiteral("Start time (min)") : QStringLiteral("Start time (sec)"));
    ui_->pumpTimeLbl->setText(field ? QStringLiteral("Pumping time (min)") : QStringLiteral("Pumping time (sec)"));
    // Set directly because toggled fires only on a change: a button that keeps its state sends no
    // signal.
    ui_->simplifiedPresGradFlagCbx->setEnabled(entry_ && entry_->fluidFlowType == 1);
    ui_->totalInjectedBallsSb->setEnabled(entry_ && entry_->addClusterPluggingBalls);
}

PumpingSchedule2SimSeqDlg::~PumpingSchedule2SimSeqDlg() = default;

// The index is ignored; the lookup goes by the current text, which is empty when no item is
// current.
void PumpingSchedule2SimSeqDlg::showPumpingSchedule(int) {
    if (const PumpingSchedule* s = findSchedule(model_, ui_->pumpingScheduleCb->currentText())) {
        ui_->defaultPumpingLbl->setText(QString::number(PumpingScheduleDlg::schedulePumpingTime(*s), 'f', 5));
        ui_->defaultFluidTypeLbl->setText(s->fluidType);
        ui_->defaultFluidTimeStepFactorLbl->setText(QString::number(s->fluidTimeStepFactor, 'f', 6));
    } else {
        ui_->defaultPumpingLbl->setText(QStringLiteral("0"));
        ui_->defaultFluidTypeLbl->clear();
        ui_->defaultFluidTimeStepFactorLbl->setText(QStringLiteral("0"));
    }
}

void PumpingSchedule2SimSeqDlg::selectSimplifiedFlag(bool on) { ui_->simplifiedPresGradFlagCbx->setEnabled(on); }

void PumpingSchedule2SimSeqDlg::enablePlugMostProducingClusters(bool on) { ui_->totalInjectedBallsSb->setEnabled(on); }

void PumpingSchedule2SimSeqDlg::saveAndClose() {
    if (!entry_) {
        accept();
        return;
    }
    entry_->pumpingSchedule = ui_->pumpingScheduleCb->currentText();
    entry_->startTime = ui_->startTimeDsb->value();
    // With neither button checked the entry keeps its flow type.
    if (ui_->fullFlowRb->isChecked()) entry_->fluidFlowType = 0;
    if (ui_->simplifiedFlagRb->isChecked()) entry_->fluidFlowType = 1;
    // A disabled box still reports its state, so the flag is stored even with full flow selected.
    entry_->simplifiedPressureGradient = ui_->simplifiedPresGradFlagCbx->isChecked();
    entry_->addClusterPluggingBalls = ui_->plugMostProducingClustersChk->isChecked();
    entry_->clusterPluggingBallsNumber = ui_->totalInjectedBallsSb->value();
    // Copies the values as they stand now; an unknown schedule leaves these three fields as they
    // were. Rows of 10 and 5 give a pumping time of 15.
    if (const PumpingSchedule* s = findSchedule(model_, entry_->pumpingSchedule)) {
        entry_->fluidType = s->fluidType;
        entry_->fluidTimeStepFactor = s->fluidTimeStepFactor;
        entry_->pumpingTime = PumpingScheduleDlg::schedulePumpingTime(*s);
    }
    accept();
}
