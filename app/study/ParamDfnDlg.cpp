#include "ParamDfnDlg.h"

#include "dialogs/JointConditions.h"

#include "study/ParamDfn.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

ParamDfnDlg::ParamDfnDlg(morvellattice::ParamDfn* record, morvellattice::ModelData* model, const QString& projectPath,
                         bool fieldUnits, QWidget* parent)
    : QDialog(parent), record_(record), model_(model), projectPath_(projectPath) {
    ui.setupUi(this);
    fillJointConditions(*ui.descriptionCb, model_);

    const morvellattice::ParamDfn& r = *record_;
    ui.fileNameEdt->setText(r.filename);
    ui.descriptionCb->setCurrentIndex(ui.descriptionCb->findText(r.description));
    ui.labelEdt->setText(r.label);
    ui.refEastDsb->setValue(r.translation[0]);
    ui.refNorthDsb->setValue(r.translation[1]);
    ui.refUpDsb->setValue(r.translation[2]);
    ui.apertureDsb->setValue(r.aperture);
    ui.tensileStrengthDsb->setValue(r.tensileStrength);
    ui.frictionDsb->setValue(r.friction);
    ui.cohesionDsb->setValue(r.cohesion);
    ui.dilationAngleDsb->setValue(r.dilationAngle);
    ui.zeroDilationSlipDsb->setValue(r.zeroDilationSlip);
    ui.normalStiffnessDsb->setValue(r.normalStiffness);
    ui.shearStiffnessDsb->setValue(r.shearStiffness);
    ui.normalStiffnessOverrideFileCbx->setChecked(r.overrideKn);
    ui.shearStiffnessOverrideFileCbx->setChecked(r.overrideKs);
    ui.apertureOverrideFileCbx->setChecked(r.overrideApert);
    ui.jointImpermeableCkb->setChecked(r.impermeable);
    ui.excludeFromSubLatticeCreationCkb->setChecked(r.excludeFromSubLatticeCreation);
    ui.rotateDipDirectionDsb->setValue(r.rotation);
    enableJointProperties();

    ui.tensileStrengthLbl->setText(fieldUnits ? QStringLiteral("Tensile strength (psi)")
                                              : QStringLiteral("Tensile strength (MPa)"));
    ui.cohesionLbl->setText(fieldUnits ? QStringLiteral("Cohesion (psi)") : QStringLiteral("Cohesion (MPa)"));
    ui.zeroDilationSlipLbl->setText(fieldUnits ? QStringLiteral("Zero dilation slip (inch)")
                                               : QStringLiteral("Zero dilation slip (mm)"));
    ui.stiffnessGb->setTitle(fieldUnits ? QStringLiteral("Stiffness (psi/ft)") : QStringLiteral("Stiffness (GPa/m)"));
    ui.apertureGb->setTitle(fieldUnits ? QStringLiteral("Aperture (fluid) (in)")
                                       : QStringLiteral("Aperture (fluid) (m)"));
}

bool ParamDfnDlg::userDefined() const { return ui.descriptionCb->currentText() == userDefinedText(); }

void ParamDfnDlg::enableJointProperties() {
    const bool typed = userDefined();
    for (QWidget* w : {static_cast<QWidget*>(ui.tensileStrengthDsb), static_cast<QWidget*>(ui.frictionDsb),
                       static_cast<QWidget*>(ui.cohesionDsb), static_cast<QWidget*>(ui.dilationAngleDsb),
                       static_cast<QWidget*>(ui.zeroDilationSlipDsb)})
        w->setEnabled(typed);
}

void ParamDfnDlg::on_descriptionCb_currentIndexChanged(int) { enableJointProperties(); }

void ParamDfnDlg::on_browseBt_clicked() {
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open File"), QFileInfo(projectPath_).absolutePath(), QStringLiteral("FRACMAN (*.fab)"));
    if (!file.isEmpty()) ui.fileNameEdt->setText(file);
}

void ParamDfnDlg::on_okBt_clicked() {
    if (userDefined() && ui.frictionDsb->value() <= ui.frictionDsb->minimum()) {
        QMessageBox::warning(this, QStringLiteral("Invalid entry"),
                             QStringLiteral("Please enter a value greater that ZERO for 'Friction Angle'"),
                             QMessageBox::Ok);
        ui.frictionDsb->setFocus(Qt::OtherFocusReason);
        return;
    }
    morvellattice::ParamDfn& r = *record_;
    r.filename = ui.fileNameEdt->text();
    r.translation = {ui.refEastDsb->value(), ui.refNorthDsb->value(), ui.refUpDsb->value()};
    r.aperture = ui.apertureDsb->value();
    r.label = ui.labelEdt->text();
    r.description = ui.descriptionCb->currentText();
    r.tensileStrength = ui.tensileStrengthDsb->value();
    r.friction = ui.frictionDsb->value();
    r.cohesion = ui.cohesionDsb->value();
    r.dilationAngle = ui.dilationAngleDsb->value();
    r.zeroDilationSlip = ui.zeroDilationSlipDsb->value();
    r.normalStiffness = ui.normalStiffnessDsb->value();
    r.shearStiffness = ui.shearStiffnessDsb->value();
    r.impermeable = ui.jointImpermeableCkb->isChecked();
    r.excludeFromSubLatticeCreation = ui.excludeFromSubLatticeCreationCkb->isChecked();
    r.rotation = ui.rotateDipDirectionDsb->value();
    r.overrideKn = ui.normalStiffnessOverrideFileCbx->isChecked();
    r.overrideKs = ui.shearStiffnessOverrideFileCbx->isChecked();
    r.overrideApert = ui.apertureOverrideFileCbx->isChecked();
    accept();
}

void ParamDfnDlg::on_cancelBt_clicked() { reject(); }
