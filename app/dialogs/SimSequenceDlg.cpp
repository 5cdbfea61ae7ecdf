#include "SimSequenceDlg.h"

#include "ui_SimSequenceDlg.h"

#include "GuiItem.h"
#include "InputFormAccess.h"
#include "ResolutionEditorDlg.h"

#include "core/Kernel.h"

#include <QMessageBox>

#include <algorithm>

namespace ml = morvellattice;

void raiseStartTimes(QVector<ml::InjectionSequence>& entries) {
    for (int i = 1; i < entries.size(); ++i)
        entries[i].startTime = std::max(entries[i].startTime, entries[i - 1].startTime + entries[i - 1].pumpingTime);
}

bool entriesInOrder(QWidget* parent, const QString& title, const QVector<ml::InjectionSequence>& entries) {
    const int overlap = ml::Kernel::validateInjectionSequence(entries);
    if (overlap == -1) return true;
    QMessageBox::warning(parent, title,
                         QStringLiteral("'Start time' must be greater or equal to 'start time' plus 'pumping time' of "
                                        "item %1")
                             .arg(overlap),
                         QMessageBox::Ok);
    return false;
}

SimSequenceDlg::SimSequenceDlg(bool editable, bool fieldUnits, ml::ModelData* model, ml::SimSequence* record,
                               QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::SimSequenceDlgClass>()), model_(model), record_(record),
      fieldUnits_(fieldUnits) {
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &SimSequenceDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->resolutionGroupApplyChk, &QCheckBox::toggled, this, &SimSequenceDlg::enableResolutionGroupApply);
    connect(ui_->saveStatePhase1Chk, &QCheckBox::toggled, this, &SimSequenceDlg::enableSaveStatePhase1);
    connect(ui_->equilibrateModelPhase2Chk, &QCheckBox::toggled, this, &SimSequenceDlg::enableEquilibrateModelPhase2);
    connect(ui_->saveStatePhase2Chk, &QCheckBox::toggled, this, &SimSequenceDlg::enableSaveStatePhase2);
    connect(ui_->saveStatePhase3Chk, &QCheckBox::toggled, this, &SimSequenceDlg::enableSaveStatePhase3);
    connect(ui_->equilibrateModelPhase4Chk, &QCheckBox::toggled, this, &SimSequenceDlg::enableEquilibrateModelPhase4);
    connect(ui_->resetPressurePhase4Box, &QCheckBox::toggled, this, &SimSequenceDlg::enableResetPressurePhase4);
    connect(ui_->saveStatePhase4Chk, &QCheckBox::toggled, this, &SimSequenceDlg::enableSaveStatePhase4);
    connect(ui_->editDomainResolutionBt, &QPushButton::clicked, this, &SimSequenceDlg::editDomainResolution);
    connect(ui_->timeAddBt, &QPushButton::clicked, this, &SimSequenceDlg::addEntry);
    connect(ui_->timeDeleteBt, &QPushButton::clicked, this, &SimSequenceDlg::deleteEntries);
    connect(ui_->timeCloneBt, &QPushButton::clicked, this, &SimSequenceDlg::cloneEntries);
    connect(ui_->updateStartTimeBt, &QPushButton::clicked, this, &SimSequenceDlg::updateStartTimes);
    ui_->saveBt->setEnabled(editable);
    Form::setUnitCaptions(*ui_, fieldUnits);
    item_ = new InjectionSequenceItem(model, fieldUnits, this);
    domains_ = record_->batchResolutionSpecifications;
    Form::show(*ui_, *record_, *item_);
    updatePumpTime();
    // The entry dialog closes before the total is taken again.
    connect(ui_->injectionTableView, &QTableView::doubleClicked, item_, &InjectionSequenceItem::editRow);
    connect(ui_->injectionTableView, &QTableView::doubleClicked, this, &SimSequenceDlg::updatePumpTime);
    item_->setupTable(ui_->injectionTableView);
    item_->populate();
    Form::applyOpeningRule(*ui_, *record_, editable);
    ui_->editDomainResolutionBt->setEnabled(record_->resolutionGroupActive);
}

SimSequenceDlg::~SimSequenceDlg() { delete item_; }

void SimSequenceDlg::enableResolutionGroupApply(bool on) {
    ui_->editDomainResolutionBt->setEnabled(on);
    Form::phase1(*ui_, on);
}

void SimSequenceDlg::saveAndClose() {
    if (!Form::save(*this, *ui_, QStringLiteral("Invalid Injection Sequence"), *item_, *record_)) return;
    record_->batchResolutionSpecifications = domains_;
    InputFormAccess::reportChange(GuiItem::inputForm());
}

// The editor works on a copy: its Cancel, or a refused OK left by closing,
// keeps the working list.
void SimSequenceDlg::editDomainResolution() {
    std::vector<ml::ResolutionSpecification> copy = domains_;
    ResolutionEditorDlg editor(model_, fieldUnits_, &copy, this);
    if (editor.exec() == QDialog::Accepted) domains_ = copy;
}

void SimSequenceDlg::enableSaveStatePhase1(bool on) { Form::saveOptions1(*ui_, on); }

void SimSequenceDlg::enableEquilibrateModelPhase2(bool on) { Form::phase2(*ui_, on); }

void SimSequenceDlg::enableSaveStatePhase2(bool on) { Form::saveOptions2(*ui_, on); }

void SimSequenceDlg::enableSaveStatePhase3(bool on) { Form::saveOptions3(*ui_, on); }

void SimSequenceDlg::enableEquilibrateModelPhase4(bool on) { Form::phase4(*ui_, on); }

void SimSequenceDlg::enableResetPressurePhase4(bool on) { ui_->pressurePhase4Dsb->setEnabled(on); }

void SimSequenceDlg::enableSaveStatePhase4(bool on) { Form::saveOptions4(*ui_, on); }

void SimSequenceDlg::addEntry() { Form::changeEntries(*ui_, *item_, &InjectionEntriesItem::addRow); }

void SimSequenceDlg::deleteEntries() { Form::changeEntries(*ui_, *item_, &InjectionEntriesItem::deleteRows); }

void SimSequenceDlg::cloneEntries() { Form::changeEntries(*ui_, *item_, &InjectionEntriesItem::cloneRows); }

void SimSequenceDlg::updateStartTimes() { Form::updateStartTimes(*ui_, *item_); }

void SimSequenceDlg::updatePumpTime(const QModelIndex&) { Form::showPumpTime(*ui_, *item_); }
