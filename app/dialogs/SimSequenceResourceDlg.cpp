#include "SimSequenceResourceDlg.h"

#include "ui_SimSequenceResourceDlg.h"

namespace ml = morvellattice;

SimSequenceResourceDlg::SimSequenceResourceDlg(bool editable, bool fieldUnits, ml::ModelData* model,
                                               ml::SimSequence* record, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::SimSequenceResourceDlgClass>()), record_(record) {
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &SimSequenceResourceDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->resolutionGroupApplyChk, &QCheckBox::toggled, this,
            &SimSequenceResourceDlg::enableResolutionGroupApply);
    connect(ui_->saveStatePhase1Chk, &QCheckBox::toggled, this, &SimSequenceResourceDlg::enableSaveStatePhase1);
    connect(ui_->equilibrateModelPhase2Chk, &QCheckBox::toggled, this,
            &SimSequenceResourceDlg::enableEquilibrateModelPhase2);
    connect(ui_->saveStatePhase2Chk, &QCheckBox::toggled, this, &SimSequenceResourceDlg::enableSaveStatePhase2);
    connect(ui_->saveStatePhase3Chk, &QCheckBox::toggled, this, &SimSequenceResourceDlg::enableSaveStatePhase3);
    connect(ui_->equilibrateModelPhase4Chk, &QCheckBox::toggled, this,
            &SimSequenceResourceDlg::enableEquilibrateModelPhase4);
    connect(ui_->resetPressurePhase4Box, &QCheckBox::toggled, this, &SimSequenceResourceDlg::enableResetPressurePhase4);
    connect(ui_->saveStatePhase4Chk, &QCheckBox::toggled, this, &SimSequenceResourceDlg::enableSaveStatePhase4);
    connect(ui_->pumpingScheduleAddBt, &QPushButton::clicked, this, &SimSequenceResourceDlg::addEntry);
    connect(ui_->pumpingScheduleDeleteBt, &QPushButton::clicked, this, &SimSequenceResourceDlg::deleteEntries);
    connect(ui_->pumpingScheduleCloneBt, &QPushButton::clicked, this, &SimSequenceResourceDlg::cloneEntries);
    connect(ui_->updateStartTimeBt, &QPushButton::clicked, this, &SimSequenceResourceDlg::updateStartTimes);
    ui_->saveBt->setEnabled(editable);
    Form::setUnitCaptions(*ui_, fieldUnits);
    item_ = new PumpingSchedule2SimSeqItem(model, fieldUnits, this);
    Form::show(*ui_, *record_, *item_);
    connect(ui_->pumpingSchedudeTableView, &QTableView::doubleClicked, item_, &PumpingSchedule2SimSeqItem::editRow);
    connect(ui_->pumpingSchedudeTableView, &QTableView::doubleClicked, this, &SimSequenceResourceDlg::updatePumpTime);
    item_->setupTable(ui_->pumpingSchedudeTableView);
    item_->populate();
    Form::applyOpeningRule(*ui_, *record_, editable);
    updatePumpTime();
}

SimSequenceResourceDlg::~SimSequenceResourceDlg() { delete item_; }

// The entry's resolution domains pass through untouched.
void SimSequenceResourceDlg::saveAndClose() {
    Form::save(*this, *ui_, QStringLiteral("Invalid Injection Sequence in Pumping Schedule"), *item_, *record_);
}

void SimSequenceResourceDlg::enableResolutionGroupApply(bool on) { Form::phase1(*ui_, on); }

void SimSequenceResourceDlg::enableSaveStatePhase1(bool on) { Form::saveOptions1(*ui_, on); }

void SimSequenceResourceDlg::enableEquilibrateModelPhase2(bool on) { Form::phase2(*ui_, on); }

void SimSequenceResourceDlg::enableSaveStatePhase2(bool on) { Form::saveOptions2(*ui_, on); }

void SimSequenceResourceDlg::enableSaveStatePhase3(bool on) { Form::saveOptions3(*ui_, on); }

void SimSequenceResourceDlg::enableEquilibrateModelPhase4(bool on) { Form::phase4(*ui_, on); }

void SimSequenceResourceDlg::enableResetPressurePhase4(bool on) { ui_->pressurePhase4Dsb->setEnabled(on); }

void SimSequenceResourceDlg::enableSaveStatePhase4(bool on) { Form::saveOptions4(*ui_, on); }

void SimSequenceResourceDlg::addEntry() { Form::changeEntries(*ui_, *item_, &InjectionEntriesItem::addRow); }

void SimSequenceResourceDlg::deleteEntries() { Form::changeEntries(*ui_, *item_, &InjectionEntriesItem::deleteRows); }

void SimSequenceResourceDlg::cloneEntries() { Form::changeEntries(*ui_, *item_, &InjectionEntriesItem::cloneRows); }

void SimSequenceResourceDlg::updateStartTimes() { Form::updateStartTimes(*ui_, *item_); }

void SimSequenceResourceDlg::updatePumpTime(const QModelIndex&) { Form::showPumpTime(*ui_, *item_); }
