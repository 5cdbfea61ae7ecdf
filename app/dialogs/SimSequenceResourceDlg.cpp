/*
 * Edits a simulation sequence through the same shared Form as SimSequenceDlg, with its own button
 * and table names and a PumpingSchedule2SimSeqItem holding the entries. It offers no domain editor
 * and reports no change itself; the caller learns of a save from the dialog result.
 */
#include "SimSequenceResourceDlg.h"

#include "ui_SimSequenceResourceDlg.h"

namespace ml = morvellattice;

SimSequenceResourceDlg::SimSequenceResourceDlg(bool editable, bool fieldUnits, ml::ModelData* model,
                                               ml::SimSequence* record, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::SimSequenceResourceDlgClass>()), record_(record) {
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &SimSequenceResourceDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    ui_->saveBt->setEnabled(editable);
    Form::setUnitCaptions(*ui_, fieldUnits);
    item_ = new PumpingSchedule2SimSeqItem(model, fieldUnits, this);
    Form::connectPhases(*this, *ui_, *item_, ui_->pumpingScheduleAddBt, ui_->pumpingScheduleDeleteBt,
                        ui_->pumpingScheduleCloneBt, ui_->updateStartTimeBt);
    // Hands the entries to item_, so it must come before populate and updatePumpTime, which work
    // from them.
    Form::show(*ui_, *record_, *item_);
    connect(ui_->pumpingSchedudeTableView, &QTableView::doubleClicked, item_, &PumpingSchedule2SimSeqItem::editRow);
    connect(ui_->pumpingSchedudeTableView, &QTableView::doubleClicked, this, &SimSequenceResourceDlg::updatePumpTime);
    item_->setupTable(ui_->pumpingSchedudeTableView);
    item_->populate();
    Form::applyOpeningRule(*ui_, *record_, editable);
    updatePumpTime();
}

// The body runs before ui_ is destroyed, so item_ goes first.
SimSequenceResourceDlg::~SimSequenceResourceDlg() { delete item_; }

// The entry's resolution domains pass through untouched.
void SimSequenceResourceDlg::saveAndClose() {
    // When the entries overlap, the dialog stays open for correction; nothing follows the save, so
    // its result is not needed.
    Form::save(*this, *ui_, QStringLiteral("Invalid Injection Sequence in Pumping Schedule"), *item_, *record_);
}

// The index is ignored, as the total covers the whole list.
void SimSequenceResourceDlg::updatePumpTime(const QModelIndex&) { Form::showPumpTime(*ui_, *item_); }
