#include "SimSequenceDlg.h"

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
    : QDialog(parent), model_(model), record_(record), fieldUnits_(fieldUnits) {
    ui.setupUi(this);
    ui.saveBt->setEnabled(editable);
    Form::setUnitCaptions(ui, fieldUnits);
    item_ = new InjectionSequenceItem(model, fieldUnits, this);
    domains_ = record_->batchResolutionSpecifications;
    Form::show(ui, *record_, *item_);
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

void SimSequenceDlg::on_resolutionGroupApplyChk_toggled(bool on) {
    ui.editDomainResolutionBt->setEnabled(on);
    Form::phase1(ui, on);
}

void SimSequenceDlg::on_saveBt_clicked() {
    if (!Form::save(*this, ui, QStringLiteral("Invalid Injection Sequence"), *item_, *record_)) return;
    record_->batchResolutionSpecifications = domains_;
    InputFormAccess::reportChange(GuiItem::inputForm());
}

// The editor works on a copy: its Cancel, or a refused OK left by closing,
// keeps the working list.
void SimSequenceDlg::on_editDomainResolutionBt_clicked() {
    std::vector<ml::ResolutionSpecification> copy = domains_;
    ResolutionEditorDlg editor(model_, fieldUnits_, &copy, this);
    if (editor.exec() == QDialog::Accepted) domains_ = copy;
}
