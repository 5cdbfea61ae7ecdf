#include "SimSequenceResourceDlg.h"

#include "InjectionSequenceItem.h"

#include "core/Kernel.h"

namespace ml = morvellattice;

SimSequenceResourceDlg::SimSequenceResourceDlg(bool editable, bool fieldUnits, ml::ModelData* model,
                                               ml::SimSequence* record, QWidget* parent)
    : QDialog(parent), record_(record) {
    ui.setupUi(this);
    ui.saveBt->setEnabled(editable);
    Form::setUnitCaptions(ui, fieldUnits);
    item_ = new PumpingSchedule2SimSeqItem(model, fieldUnits, this);
    ui.nameEdt->setText(record_->name);
    ui.resetSubGrid3Chk->setChecked(record_->resetSubGridPhase3);
    item_->injectionSequences = record_->injectionSequences;
    ui.resolutionGroupApplyChk->setChecked(record_->resolutionGroupActive);
    Form::showRest(ui, *record_);
    connect(ui.pumpingSchedudeTableView, &QTableView::doubleClicked, item_, &PumpingSchedule2SimSeqItem::editRow);
    connect(ui.pumpingSchedudeTableView, &QTableView::doubleClicked, this, &SimSequenceResourceDlg::updatePumpTime);
    item_->setupTable(ui.pumpingSchedudeTableView);
    item_->populate();
    Form::applyOpeningRule(ui, *record_, editable);
    updatePumpTime();
}

SimSequenceResourceDlg::~SimSequenceResourceDlg() { delete item_; }

void SimSequenceResourceDlg::updatePumpTime(const QModelIndex&) {
    ui.pumpTimeLbl->setText(QString::number(injectionPhaseEnd(item_->injectionSequences), 'f', 6));
}

// The entry's resolution domains pass through untouched.
void SimSequenceResourceDlg::on_saveBt_clicked() {
    const int overlap = ml::Kernel::validateInjectionSequence(item_->injectionSequences);
    if (overlap != -1) {
        warnOverlap(this, QStringLiteral("Invalid Injection Sequence in Pumping Schedule"), overlap);
        return;
    }
    accept();
    Form::write(ui, *record_);
    record_->injectionSequences = item_->injectionSequences;
}

void SimSequenceResourceDlg::on_pumpingScheduleAddBt_clicked() {
    item_->addRow();
    updatePumpTime();
}

void SimSequenceResourceDlg::on_pumpingScheduleDeleteBt_clicked() {
    item_->deleteRows();
    updatePumpTime();
}

void SimSequenceResourceDlg::on_pumpingScheduleCloneBt_clicked() {
    item_->cloneRows();
    updatePumpTime();
}

void SimSequenceResourceDlg::on_updateStartTimeBt_clicked() {
    raiseStartTimes(item_->injectionSequences);
    item_->clearRows();
    item_->populate();
    updatePumpTime();
}
