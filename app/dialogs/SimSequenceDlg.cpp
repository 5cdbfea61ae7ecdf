/*
 * Edits a simulation sequence on two working copies, the entries in item_ and the resolution
 * domains in domains_, while the widgets hold the other fields. The shared Form does the loading,
 * enabling and saving; this dialog adds the domain editor and the report to the input form. The
 * record must outlive the dialog.
 */
#include "SimSequenceDlg.h"

#include "ui_SimSequenceDlg.h"

#include "GuiItem.h"
#include "InputFormAccess.h"
#include "ResolutionEditorDlg.h"

#include "core/Kernel.h"

#include <QMessageBox>

#include <algorithm>

namespace ml = morvellattice;

// Working downwards lets each entry see the already raised start above it: starts 0, 5, 12 with
// pumping times 10, 4, 3 become 0, 10, 14. Gaps are kept, since a start is never lowered.
void raiseStartTimes(QVector<ml::InjectionSequence>& entries) {
    for (int i = 1; i < entries.size(); ++i)
        entries[i].startTime = std::max(entries[i].startTime, entries[i - 1].startTime + entries[i - 1].pumpingTime);
}

bool entriesInOrder(QWidget* parent, const QString& title, const QVector<ml::InjectionSequence>& entries) {
    const int overlap = ml::Kernel::validateInjectionSequence(entries);
    // -1 means that no overlap was found; another value is the item number shown in the warning.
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
    connect(ui_->resolutionGroupApplyChk, &QCheckBox::toggled, ui_->editDomainResolutionBt, &QWidget::setEnabled);
    connect(ui_->editDomainResolutionBt, &QPushButton::clicked, this, &SimSequenceDlg::editDomainResolution);
    ui_->saveBt->setEnabled(editable);
    Form::setUnitCaptions(*ui_, fieldUnits);
    item_ = new InjectionSequenceItem(model, fieldUnits, this);
    // The phase toggles must be connected before show sets the boxes.
    Form::connectPhases(*this, *ui_, *item_, ui_->timeAddBt, ui_->timeDeleteBt, ui_->timeCloneBt,
                        ui_->updateStartTimeBt);
    domains_ = record_->batchResolutionSpecifications;
    Form::show(*ui_, *record_, *item_);
    updatePumpTime();
    // The entry dialog closes before the total is taken again.
    connect(ui_->injectionTableView, &QTableView::doubleClicked, item_, &InjectionSequenceItem::editRow);
    // Qt calls slots in connection order, so this must stay after the connection to editRow.
    connect(ui_->injectionTableView, &QTableView::doubleClicked, this, &SimSequenceDlg::updatePumpTime);
    item_->setupTable(ui_->injectionTableView);
    item_->populate();
    // setChecked emits toggled only on a change, so boxes already in the record's state fired
    // nothing; the enabled states are set outright here.
    Form::applyOpeningRule(*ui_, *record_, editable);
    ui_->editDomainResolutionBt->setEnabled(record_->resolutionGroupActive);
}

SimSequenceDlg::~SimSequenceDlg() { delete item_; }

void SimSequenceDlg::saveAndClose() {
    // A refused save leaves the dialog open and the record untouched. Form::save accepts before it
    // writes, but exec returns only once this slot has ended, so its caller sees the complete
    // record.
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

void SimSequenceDlg::updatePumpTime(const QModelIndex&) { Form::showPumpTime(*ui_, *item_); }
