/*
 * Edits the variation of one rock material through four rows held in rows_. The row numbers are
 * fixed: 0 is Young's modulus, 1 UCS, 2 tensile strength, 3 fracture toughness, and loading,
 * saving and resetting all rely on them. The constructor installs the rows, then loads the record,
 * then sets the unit labels. OK checks the rows before saving, and Reset looks the material up by
 * name in the model and passes its values to the rows.
 */
#include "ParamRockDlg.h"
#include "ui_ParamRockDlg.h"

#include "model/ModelData.h"
#include "study/ParamMaterial.h"

ParamRockDlg::ParamRockDlg(int, morvellattice::ParamMaterial* record, morvellattice::ModelData* model, bool fieldUnits,
                           QWidget* parent)
    : QDialog(parent), record_(record), model_(model), rows_(model),
      ui_(std::make_unique<Ui::ParamMaterialsDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &ParamRockDlg::acceptEntries);
    connect(ui_->resetBt, &QPushButton::clicked, this, &ParamRockDlg::resetValues);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ParamRockDlg::cancel);
    // The position in this list is the row number that show, store and showValues use, so
    // inserting an entry shifts the numbers in all three methods. The rows must exist before
    // loadFromRecord fills them.
    rows_.install(
        {{ui_->youngsEdt, ui_->youngsStdDevEdt, ui_->youngsDistribCb, 1e21, 5, "Young's modulus standard deviation"},
         {ui_->ucsEdt, ui_->ucsStdDevEdt, ui_->ucsDistribCb, 1e20, 3, "UCS standard deviation"},
         {ui_->tensileStrengthEdt, ui_->tensileStrengthStdDevEdt, ui_->tensileStrengthDistribCb, 1e20, 5,
          "Tensile strength standard deviation"},
         {ui_->fractureToughnessEdt, ui_->fractureToughnessStdDevEdt, ui_->fractureToughnessDistribCb, 1e20, 5,
          "Fracture toughness standard deviation"}});
    loadFromRecord();
    // The unit choice changes just the label texts; no value is converted here, so the record is
    // expected to hold numbers in the unit system shown.
    ui_->youngsModulusLb->setText(fieldUnits ? QStringLiteral("Young's modulus (psi)")
                                             : QStringLiteral("Young's modulus (Pa)"));
    ui_->ucsLb->setText(fieldUnits ? QStringLiteral("UCS (psi) (*)") : QStringLiteral("UCS (MPa) (*)"));
    ui_->tensileStrengthLb->setText(fieldUnits ? QStringLiteral("Tensile strength (psi)")
                                               : QStringLiteral("Tensile strength (Pa)"));
    ui_->fractureToughnessLbl->setText(fieldUnits ? QStringLiteral("Fracture Toughness (psi*in^0.5)")
                                                  : QStringLiteral("Fracture Toughness (Pa*m^0.5)"));
}

void ParamRockDlg::loadFromRecord() {
    ui_->activeCBx->setChecked(record_->active);
    ui_->materialNameEdt->setText(record_->name);
    rows_.show(0, record_->youngs);
    rows_.show(1, record_->ucs);
    rows_.show(2, record_->tensStrength);
    rows_.show(3, record_->fracToughness);
}

void ParamRockDlg::saveToRecord() {
    record_->active = ui_->activeCBx->isChecked();
    rows_.store(0, record_->youngs);
    rows_.store(1, record_->ucs);
    rows_.store(2, record_->tensStrength);
    rows_.store(3, record_->fracToughness);
}

void ParamRockDlg::acceptEntries() {
    // On a failed check the dialog stays open with the typed text, and the record keeps its old
    // content.
    if (!rows_.check()) return;
    saveToRecord();
    accept();
}

void ParamRockDlg::resetValues() {
    // The record's name is the key into the model's material table. Without a match the rows stay
    // as they are after the warning.
    const auto found = model_->materials.find(record_->name.toStdString());
    if (found == model_->materials.end()) {
        warnNotReset(this, QStringLiteral("The rock table has no material '%1'").arg(record_->name));
        return;
    }
    const morvellattice::MaterialProperty& m = found->second;
    rows_.showValues(0, m.youngsModulus, m.youngsModulusStdDev);
    rows_.showValues(1, m.ucs, m.ucsStdDev);
    rows_.showValues(2, m.tensileStrength, m.tensileStrengthStdDev);
    rows_.showValues(3, m.fractureToughness, m.fractureToughnessStdDev);
}

void ParamRockDlg::cancel() { reject(); }

ParamRockDlg::~ParamRockDlg() = default;
