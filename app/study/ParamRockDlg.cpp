#include "ParamRockDlg.h"

#include "model/ModelData.h"
#include "study/ParamMaterial.h"

ParamRockDlg::ParamRockDlg(int, morvellattice::ParamMaterial* record, morvellattice::ModelData* model, bool fieldUnits,
                           QWidget* parent)
    : QDialog(parent), record_(record), model_(model), rows_(model) {
    ui.setupUi(this);
    rows_.install(
        {{ui.youngsEdt, ui.youngsStdDevEdt, ui.youngsDistribCb, 1e21, 5, "Young's modulus standard deviation"},
         {ui.ucsEdt, ui.ucsStdDevEdt, ui.ucsDistribCb, 1e20, 3, "UCS standard deviation"},
         {ui.tensileStrengthEdt, ui.tensileStrengthStdDevEdt, ui.tensileStrengthDistribCb, 1e20, 5,
          "Tensile strength standard deviation"},
         {ui.fractureToughnessEdt, ui.fractureToughnessStdDevEdt, ui.fractureToughnessDistribCb, 1e20, 5,
          "Fracture toughness standard deviation"}});
    loadFromRecord();
    ui.youngsModulusLb->setText(fieldUnits ? QStringLiteral("Young's modulus (psi)")
                                           : QStringLiteral("Young's modulus (Pa)"));
    ui.ucsLb->setText(fieldUnits ? QStringLiteral("UCS (psi) (*)") : QStringLiteral("UCS (MPa) (*)"));
    ui.tensileStrengthLb->setText(fieldUnits ? QStringLiteral("Tensile strength (psi)")
                                             : QStringLiteral("Tensile strength (Pa)"));
    ui.fractureToughnessLbl->setText(fieldUnits ? QStringLiteral("Fracture Toughness (psi*in^0.5)")
                                                : QStringLiteral("Fracture Toughness (Pa*m^0.5)"));
}

void ParamRockDlg::loadFromRecord() {
    ui.activeCBx->setChecked(record_->active);
    ui.materialNameEdt->setText(record_->name);
    rows_.show(0, record_->youngs);
    rows_.show(1, record_->ucs);
    rows_.show(2, record_->tensStrength);
    rows_.show(3, record_->fracToughness);
}

void ParamRockDlg::saveToRecord() {
    record_->active = ui.activeCBx->isChecked();
    rows_.store(0, record_->youngs);
    rows_.store(1, record_->ucs);
    rows_.store(2, record_->tensStrength);
    rows_.store(3, record_->fracToughness);
}

void ParamRockDlg::on_okBt_clicked() {
    if (!rows_.check()) return;
    saveToRecord();
    accept();
}

void ParamRockDlg::on_resetBt_clicked() {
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

void ParamRockDlg::on_cancelBt_clicked() { reject(); }
