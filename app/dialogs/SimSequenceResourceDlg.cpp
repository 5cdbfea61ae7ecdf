#include "SimSequenceResourceDlg.h"

namespace ml = morvellattice;

SimSequenceResourceDlg::SimSequenceResourceDlg(bool editable, bool fieldUnits, ml::ModelData* model,
                                               ml::SimSequence* record, QWidget* parent)
    : QDialog(parent), record_(record) {
    ui.setupUi(this);
    ui.saveBt->setEnabled(editable);
    Form::setUnitCaptions(ui, fieldUnits);
    item_ = new PumpingSchedule2SimSeqItem(model, fieldUnits, this);
    Form::show(ui, *record_, *item_);
    connect(ui.pumpingSchedudeTableView, &QTableView::doubleClicked, item_, &PumpingSchedule2SimSeqItem::editRow);
    connect(ui.pumpingSchedudeTableView, &QTableView::doubleClicked, this, &SimSequenceResourceDlg::updatePumpTime);
    item_->setupTable(ui.pumpingSchedudeTableView);
    item_->populate();
    Form::applyOpeningRule(ui, *record_, editable);
    updatePumpTime();
}

SimSequenceResourceDlg::~SimSequenceResourceDlg() { delete item_; }

// The entry's resolution domains pass through untouched.
void SimSequenceResourceDlg::on_saveBt_clicked() {
    Form::save(*this, ui, QStringLiteral("Invalid Injection Sequence in Pumping Schedule"), *item_, *record_);
}
