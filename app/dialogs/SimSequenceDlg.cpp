#include "SimSequenceDlg.h"

#include "HfGui.h"
#include "InjectionSequenceItem.h"
#include "ResolutionEditorDlg.h"

#include "core/Kernel.h"

#include <QMessageBox>

#include <algorithm>

namespace ml = morvellattice;

void raiseStartTimes(QVector<ml::InjectionSequence>& entries) {
    for (int i = 1; i < entries.size(); ++i)
        entries[i].startTime = std::max(entries[i].startTime, entries[i - 1].startTime + entries[i - 1].pumpingTime);
}

void warnOverlap(QWidget* parent, const QString& title, int item) {
    QMessageBox::warning(parent, title,
                         QStringLiteral("'Start time' must be greater or equal to 'start time' plus 'pumping time' of "
                                        "item %1")
                             .arg(item),
                         QMessageBox::Ok);
}

SimSequenceDlg::SimSequenceDlg(bool editable, bool fieldUnits, ml::ModelData* model, ml::SimSequence* record,
                               QWidget* parent)
    : QDialog(parent), model_(model), record_(record), fieldUnits_(fieldUnits) {
    ui.setupUi(this);
    ui.saveBt->setEnabled(editable);
    Form::setUnitCaptions(ui, fieldUnits);
    item_ = new InjectionSequenceItem(model, fieldUnits, this);
    ui.nameEdt->setText(record_->name);
    ui.resetSubGrid3Chk->setChecked(record_->resetSubGridPhase3);
    item_->injectionSequences = record_->injectionSequences;
    ui.resolutionGroupApplyChk->setChecked(record_->resolutionGroupActive);
    domains_ = record_->batchResolutionSpecifications;
    Form::showRest(ui, *record_);
    updatePumpTime();
    // The entry dialog closes before the total is taken again.
    connect(ui.injectionTableView, &QTableView::doubleClicked, item_, &InjectionSequenceItem::editRow);
    connect(ui.injectionTableView, &QTableView::doubleClicked, this, &SimSequenceDlg::updatePumpTime);
    item_->setupTable(ui.injectionTableView);
    item_->populate();
    Form::applyOpeningRule(ui, *record_, editable);
    ui.editDomainResolutionBt->setEnabled(record_->resolutionGroupActive);
}

SimSequenceDlg::~SimSequenceDlg() { delete item_; }

void SimSequenceDlg::updatePumpTime(const QModelIndex&) {
    ui.pumpTimeLbl->setText(QString::number(injectionPhaseEnd(item_->injectionSequences), 'f', 6));
}

void SimSequenceDlg::on_resolutionGroupApplyChk_toggled(bool on) {
    ui.editDomainResolutionBt->setEnabled(on);
    Form::phase1(ui, on);
}

void SimSequenceDlg::on_saveBt_clicked() {
    const int overlap = ml::Kernel::validateInjectionSequence(item_->injectionSequences);
    if (overlap != -1) {
        warnOverlap(this, QStringLiteral("Invalid Injection Sequence"), overlap);
        return;
    }
    accept();
    Form::write(ui, *record_);
    record_->injectionSequences = item_->injectionSequences;
    record_->batchResolutionSpecifications = domains_;
    if (hfGuiInstance) hfGuiInstance->guiChanged();
}

// The editor works on a copy: its Cancel, or a refused OK left by closing,
// keeps the working list.
void SimSequenceDlg::on_editDomainResolutionBt_clicked() {
    std::vector<ml::ResolutionSpecification> copy = domains_;
    ResolutionEditorDlg editor(model_, fieldUnits_, &copy, this);
    if (editor.exec() == QDialog::Accepted) domains_ = copy;
}

void SimSequenceDlg::on_timeAddBt_clicked() {
    item_->addRow();
    updatePumpTime();
}

void SimSequenceDlg::on_timeDeleteBt_clicked() {
    item_->deleteRows();
    updatePumpTime();
}

void SimSequenceDlg::on_timeCloneBt_clicked() {
    item_->cloneRows();
    updatePumpTime();
}

void SimSequenceDlg::on_updateStartTimeBt_clicked() {
    raiseStartTimes(item_->injectionSequences);
    item_->clearRows();
    item_->populate();
    updatePumpTime();
}
