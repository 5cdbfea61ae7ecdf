/*
 * Edits the variation of one fluid through three rows held in rows_. The row numbers are fixed: 0
 * is the flow behaviour index, 1 the viscosity, 2 the flow consistency index, and loading, saving
 * and resetting all address the rows by these numbers. The constructor installs the rows before it
 * loads the record into them. OK runs the row check and then saveToRecord, while Reset passes the
 * model's values to the rows and does not write to the record itself.
 */
#include "ParamFluidDlg.h"
#include "ui_ParamFluidDlg.h"

#include "model/ModelData.h"
#include "study/ParamFluid.h"

ParamFluidDlg::ParamFluidDlg(int, morvellattice::ParamFluid* record, morvellattice::ModelData* model, bool fieldUnits,
                             QWidget* parent)
    : QDialog(parent), record_(record), model_(model), rows_(model), ui_(std::make_unique<Ui::ParamFluidDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &ParamFluidDlg::acceptEntries);
    connect(ui_->resetBt, &QPushButton::clicked, this, &ParamFluidDlg::resetValues);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ParamFluidDlg::cancel);
    // The position in this list becomes the row number used by show, store and showValues, so a
    // changed order has to be repeated in those calls. It must run before loadFromRecord, which
    // already addresses rows 0 to 2.
    rows_.install(
        {{ui_->flowBehaviorIndexEdt, ui_->flowBehaviorIndexStdDevEdt, ui_->flowBehaviorIndexDistribCb, 1e21, 5,
          "Flow behavoir index standard deviation"},
         {ui_->viscosityEdt, ui_->viscosityStdDevEdt, ui_->viscosityDistribCb, 1e20, 3, "Viscosity standard deviation"},
         {ui_->flowConsistencyIndexEdt, ui_->flowConsistencyIndexStdDevEdt, ui_->flowConsistencyIndexCb, 1e20, 5,
          "Flow consistency index standard deviation"}});
    loadFromRecord();
    ui_->viscosityLb->setText(fieldUnits ? QStringLiteral("Viscosity (cP)") : QStringLiteral("Viscosity (Pa*s)"));
    ui_->flowConsistenceIndexLbl->setText(fieldUnits ? QStringLiteral("Flow Consistancy Index (lbf*sec^n/ft2)")
                                                     : QStringLiteral("Flow Consistancy Index( Pa.s^n)"));
}

void ParamFluidDlg::loadFromRecord() {
    ui_->activeCBx->setChecked(record_->active);
    ui_->fluidNameEdt->setText(record_->name);
    rows_.show(0, record_->flowBehaviorIndex);
    rows_.show(1, record_->viscosity);
    rows_.show(2, record_->flowConsistencyIndex);
}

void ParamFluidDlg::saveToRecord() {
    record_->active = ui_->activeCBx->isChecked();
    rows_.store(0, record_->flowBehaviorIndex);
    rows_.store(1, record_->viscosity);
    rows_.store(2, record_->flowConsistencyIndex);
}

void ParamFluidDlg::acceptEntries() {
    // On a failed check the dialog stays open and the record is untouched, because saveToRecord
    // comes after this return.
    if (!rows_.check()) return;
    saveToRecord();
    accept();
}

void ParamFluidDlg::resetValues() {
    // The record's name is the key into the model's fluid table. An unknown name ends in a warning
    // and leaves the rows as they were.
    const auto found = model_->fluids.find(record_->name.toStdString());
    if (found == model_->fluids.end()) {
        warnNotReset(this, QStringLiteral("The fluid table has no fluid '%1'").arg(record_->name));
        return;
    }
    const morvellattice::FluidProperty& f = found->second;
    rows_.showValues(0, f.flowBehaviorIndex, f.flowBehaviorIndexStdDev);
    rows_.showValues(1, f.viscosity, f.viscosityStdDev);
    rows_.showValues(2, f.flowConsistencyIndex, f.flowConsistencyIndexStdDev);
}

void ParamFluidDlg::cancel() { reject(); }

ParamFluidDlg::~ParamFluidDlg() = default;
