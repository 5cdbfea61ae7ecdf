/*
 * Edits one injection entry, with its well-stage pairs held in a separate table item until Save.
 * Choosing a pumping schedule only shows that schedule's defaults beside the fields; they enter
 * the fields when the apply button is clicked. The constructor connects signals before it fills
 * the widgets, so that filling them already updates the default labels and enabled states. The
 * caller's entry is read during construction and written only in saveAndClose, so Cancel leaves it
 * as it was.
 */
#include "InjectionSequenceDlg.h"

#include "ui_InjectionSequenceDlg.h"

#include "InjectionSequenceWellStageItem.h"
#include "PumpingScheduleDlg.h"

#include "model/ModelData.h"

#include <algorithm>

namespace ml = morvellattice;

// The earliest start is read only during construction, so the reference need not outlive it. The
// entry and the model are kept as plain pointers and must outlive the dialog.
InjectionSequenceDlg::InjectionSequenceDlg(bool editable, ml::ModelData* model, ml::InjectionSequence* entry,
                                           const double& earliestStart, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::InjectionSequenceDlgClass>()), model_(model), entry_(entry) {
    item_ = new InjectionSequenceWellStageItem(model, model && model->useFieldUnits, this);
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &InjectionSequenceDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->pumpingScheduleCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &InjectionSequenceDlg::showPumpingSchedule);
    connect(ui_->applyPumpingDefaultBt, &QPushButton::clicked, this, &InjectionSequenceDlg::applyPumpingDefaults);
    connect(ui_->simplifiedFlagRb, &QRadioButton::toggled, this, &InjectionSequenceDlg::selectSimplifiedFlag);
    connect(ui_->plugMostProducingClustersChk, &QCheckBox::toggled, this,
            &InjectionSequenceDlg::enablePlugMostProducingClusters);
    connect(ui_->wellStageAddBt, &QPushButton::clicked, this, &InjectionSequenceDlg::addWellStage);
    connect(ui_->wellStageDeleteBt, &QPushButton::clicked, this, &InjectionSequenceDlg::deleteWellStage);
    connect(ui_->wellStageCloneBt, &QPushButton::clicked, this, &InjectionSequenceDlg::cloneWellStage);
    // A dialog that is not editable still lets its fields be changed, but without Save nothing
    // reaches the entry.
    ui_->saveBt->setEnabled(editable);
    // Offered first and even without a model, so that an entry can state that it has no fluid, and
    // applyPumpingDefaults can find this text.
    ui_->fluidTypeCb->addItem(QString::fromLatin1(ml::InjectionSequence::noFluidType));
    if (model_) {
        for (const auto& fluid : model_->fluids)
            ui_->fluidTypeCb->addItem(QString::fromStdString(fluid.first));
        // The first name inserted becomes current and shows its defaults.
        for (const auto& schedule : model_->pumpingSchedules)
            ui_->pumpingScheduleCb->addItem(QString::fromStdString(schedule.first));
    }
    // The limit goes in before the value, as the spin box clamps to it. With an earliest start of
    // 20, a stored start of 15 is shown, and later saved, as 20.
    ui_->startTimeDsb->setMinimum(earliestStart);
    // findText gives -1 for a name not in the list, which leaves the combo box without a current
    // item. The same holds for the fluid type below.
    ui_->pumpingScheduleCb->setCurrentIndex(ui_->pumpingScheduleCb->findText(entry_->pumpingSchedule));
    ui_->pumpingTimeDsb->setValue(entry_->pumpingTime);
    ui_->startTimeDsb->setValue(std::max(earliestStart, entry_->startTime));
    ui_->fluidTypeCb->setCurrentIndex(ui_->fluidTypeCb->findText(entry_->fluidType));
    ui_->fluidTimeStepFactorDsb->setValue(entry_->fluidTimeStepFactor);
    ui_->fullFlowRb->setChecked(entry_->fluidFlowType == 0);
    ui_->simplifiedFlagRb->setChecked(entry_->fluidFlowType == 1);
    ui_->simplifiedPresGradFlagCbx->setChecked(entry_->simplifiedPressureGradient);
    ui_->plugMostProducingClustersChk->setChecked(entry_->addClusterPluggingBalls);
    ui_->totalInjectedBallsSb->setValue(entry_->clusterPluggingBallsNumber);
    // The table item works on this copy; the pairs have to be in place before populate builds the
    // rows from them.
    item_->wellStages = entry_->wellStages;
    const bool field = model_ && model_->useFieldUnits;
    ui_->pumpTimeLbl->setText(field ? QStringLiteral("Pumping time (min)") : QStringLiteral("Pumping time (sec)"));
    ui_->startTimeLbl->setText(field ? QStringLiteral("Start time (min)") : QStringLiteral("Start time (sec)"));
    connect(ui_->wellStageView, &QTableView::doubleClicked, item_, &InjectionSequenceWellStageItem::editRow);
    item_->setupTable(ui_->wellStageView);
    item_->populate();
    // The two dependent fields are set directly as well, since toggled does not fire when loading
    // leaves a button in the state it already had.
    ui_->simplifiedPresGradFlagCbx->setEnabled(entry_->fluidFlowType == 1);
    ui_->totalInjectedBallsSb->setEnabled(entry_->addClusterPluggingBalls);
}

// Deletes the item before the widgets go. Although the dialog is its parent, it is not deleted
// twice, because a destroyed QObject leaves its parent's list of children.
InjectionSequenceDlg::~InjectionSequenceDlg() { delete item_; }

// Finds the schedule by the text shown, not by index. The result points into the model's own map
// and is null without a model or a matching name, which both callers handle.
const ml::PumpingSchedule* InjectionSequenceDlg::currentSchedule() const {
    if (!model_) return nullptr;
    const auto it = model_->pumpingSchedules.find(ui_->pumpingScheduleCb->currentText().toStdString());
    return it == model_->pumpingSchedules.end() ? nullptr : &it->second;
}

// The index is not used, as currentSchedule looks up by text. Without a schedule the labels fall
// back to 0 and a blank fluid, so no defaults of an earlier choice remain.
void InjectionSequenceDlg::showPumpingSchedule(int) {
    const ml::PumpingSchedule* schedule = currentSchedule();
    if (!schedule) {
        ui_->defaultPumpingLbl->setText(QStringLiteral("0"));
        ui_->defaultFluidTypeLbl->clear();
        ui_->defaultFluidTimeStepFactorLbl->setText(QStringLiteral("0"));
        return;
    }
    // The labels are rounded to significant digits: a pumping time of 1234.56 shows as 1234.6.
    ui_->defaultPumpingLbl->setText(QString::number(PumpingScheduleDlg::schedulePumpingTime(*schedule), 'g', 5));
    ui_->defaultFluidTypeLbl->setText(schedule->fluidType);
    ui_->defaultFluidTimeStepFactorLbl->setText(QString::number(schedule->fluidTimeStepFactor, 'g', 6));
}

// Reads the schedule again instead of parsing the rounded labels, so 1234.56 reaches the spin box
// and not the 1234.6 on display. Without a schedule the fields are reset to zero and the no-fluid
// text.
void InjectionSequenceDlg::applyPumpingDefaults() {
    const ml::PumpingSchedule* schedule = currentSchedule();
    if (!schedule) {
        ui_->pumpingTimeDsb->setValue(0.0);
        ui_->fluidTypeCb->setCurrentIndex(
            ui_->fluidTypeCb->findText(QString::fromLatin1(ml::InjectionSequence::noFluidType)));
        ui_->fluidTimeStepFactorDsb->setValue(0.0);
        return;
    }
    ui_->pumpingTimeDsb->setValue(PumpingScheduleDlg::schedulePumpingTime(*schedule));
    ui_->fluidTypeCb->setCurrentIndex(ui_->fluidTypeCb->findText(schedule->fluidType));
    ui_->fluidTimeStepFactorDsb->setValue(schedule->fluidTimeStepFactor);
}

// These three change only the item's copy of the pairs; saveAndClose carries it into the entry.
void InjectionSequenceDlg::addWellStage() { item_->addRow(); }
void InjectionSequenceDlg::deleteWellStage() { item_->deleteRows(); }
void InjectionSequenceDlg::cloneWellStage() { item_->cloneRows(); }

// The disabled options are written as shown; a flow mode neither button
// shows stays as it was.
void InjectionSequenceDlg::saveAndClose() {
    // accept() hides the dialog but returns here, so the entry is complete before exec() hands
    // control back to the caller. A slot connected to accepted() would run earlier and still see
    // the old entry.
    accept();
    entry_->pumpingSchedule = ui_->pumpingScheduleCb->currentText();
    entry_->pumpingTime = ui_->pumpingTimeDsb->value();
    entry_->startTime = ui_->startTimeDsb->value();
    entry_->fluidType = ui_->fluidTypeCb->currentText();
    entry_->fluidTimeStepFactor = ui_->fluidTimeStepFactorDsb->value();
    entry_->wellStages = item_->wellStages;
    if (ui_->fullFlowRb->isChecked())
        entry_->fluidFlowType = 0;
    else if (ui_->simplifiedFlagRb->isChecked())
        entry_->fluidFlowType = 1;
    entry_->simplifiedPressureGradient = ui_->simplifiedPresGradFlagCbx->isChecked();
    entry_->addClusterPluggingBalls = ui_->plugMostProducingClustersChk->isChecked();
    entry_->clusterPluggingBallsNumber = ui_->totalInjectedBallsSb->value();
}

// Only the enabled state follows the radio button; the tick is kept, so switching to full flow and
// back brings the earlier choice back.
void InjectionSequenceDlg::selectSimplifiedFlag(bool on) { ui_->simplifiedPresGradFlagCbx->setEnabled(on); }

void InjectionSequenceDlg::enablePlugMostProducingClusters(bool on) { ui_->totalInjectedBallsSb->setEnabled(on); }
