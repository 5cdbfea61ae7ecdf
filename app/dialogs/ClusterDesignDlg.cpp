#include "ClusterDesignDlg.h"

#include "model/CADLayer.h"
#include "model/ModelData.h"

#include <QDoubleValidator>
#include <QLocale>
#include <QMessageBox>

using morvellattice::ClusterDesign;
using morvellattice::ClusterSpecification;

namespace {

const QString userDefined = QString::fromLatin1(morvellattice::CADLayer::userDefinedJointCondition);

QString g6(double value) { return QString::number(value, 'g', 6); }

} // namespace

ClusterDesignDlg::ClusterDesignDlg(morvellattice::ModelData* modelData, bool editMode, ClusterDesign* design,
                                   bool fieldUnits, QWidget* parent)
    : QDialog(parent), modelData(modelData), editMode(editMode), design(design) {
    ui.setupUi(this);
    perforationFactorValidator = new QDoubleValidator(-1e21, 1e21, 6, ui.perforationFactorEdt);
    perforationFactorValidator->setNotation(QDoubleValidator::ScientificNotation);
    perforationFactorValidator->setLocale(QLocale::c());
    ui.perforationFactorEdt->setValidator(perforationFactorValidator);

    if (modelData)
        for (const std::string& condition : modelData->jointConditions)
            ui.descriptionCb->addItem(QString::fromStdString(condition));
    ui.descriptionCb->addItem(userDefined);

    loadDesign();

    const auto unit = [fieldUnits](const char* si, const char* field) {
        return QString::fromUtf8(fieldUnits ? field : si);
    };
    ui.cylLengthLbl->setText(unit("Cylinder length (m)", "Cylinder length (ft)"));
    ui.perfurationDiamterLbl->setText(unit("Perforation Diameter (m)", "Perforation Diameter (in)"));
    ui.radiusLbl->setText(unit("Radius (m)", "Radius (ft)"));
    ui.tensileStrengthLbl->setText(unit("Tensile strength (MPa)", "Tensile strength (psi)"));
    ui.cohesionLbl->setText(unit("Cohesion (MPa)", "Cohesion (psi)"));
    ui.apertureLbl->setText(unit("Aperture (m)", "Aperture (in)"));

    // The enabled states of the record, whatever the slots set while loading.
    const ClusterSpecification& cluster = design ? design->cluster : ClusterSpecification();
    on_cylindricalRb_toggled(cluster.shape == ClusterSpecification::Cylindrical);
    on_pressureLossCalculationChk_toggled(cluster.pressureLossActive);
    on_installJointChk_toggled(design && design->installJoint);
    on_descriptionCb_currentIndexChanged(ui.descriptionCb->currentText());
}

void ClusterDesignDlg::loadDesign() {
    if (!design) return;
    const ClusterSpecification& c = design->cluster;
    ui.clusterDesignNameEdt->setText(QString::fromStdString(design->name));
    if (c.shape == ClusterSpecification::Spherical) ui.sphericalRb->setChecked(true);
    if (c.shape == ClusterSpecification::Cylindrical) ui.cylindricalRb->setChecked(true);
    ui.cylLengthDsb->setValue(c.cylinderLength);
    ui.radiusDsb->setValue(c.radius);
    ui.numberOfPerforationsSb->setValue(c.numberOfPerforations);
    ui.pressureLossCalculationChk->setChecked(c.pressureLossActive);
    ui.perforationDiamterDsb->setValue(c.perforationDiameter);
    ui.perforationFactorEdt->setText(g6(c.perforationFactor));
    ui.dischargeCoefficientDsb->setValue(c.dischargeCoefficient);
    ui.installJointChk->setChecked(design->installJoint);
    ui.jointRadiusFactorDsb->setValue(design->jointRadiusFactor);
    ui.installClusterPressureHistoryChk->setChecked(design->clusterPressureHistory);
    ui.installClusterPressureDropHistoryChk->setChecked(design->clusterPressureDropHistory);
    ui.installFlowRateHistoryChk->setChecked(design->clusterFlowRateHistory);
    ui.installClusterFracrureAreaChk->setChecked(design->clusterFractureAreaHistory);
    ui.installVolumeHistoryChk->setChecked(design->clusterVolumeHistory);
    const morvellattice::JointSetStat& joint = design->installedJoint;
    ui.descriptionCb->setCurrentIndex(ui.descriptionCb->findText(QString::fromStdString(joint.description),
                                                                 Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui.tensileStrengthDsb->setValue(joint.tensileStrength);
    ui.frictionDsb->setValue(joint.friction);
    ui.cohesionDsb->setValue(joint.cohesion);
    ui.apertureDsb->setValue(joint.distribution().val());
}

void ClusterDesignDlg::on_cylindricalRb_toggled(bool on) {
    ui.cylLengthLbl->setEnabled(on);
    ui.cylLengthDsb->setEnabled(on);
}

void ClusterDesignDlg::on_pressureLossCalculationChk_toggled(bool on) {
    ui.perforationDiamterDsb->setEnabled(on);
    ui.dischargeCoefficientDsb->setEnabled(on);
    ui.perforationFactorEdt->setEnabled(on);
}

void ClusterDesignDlg::on_installJointChk_toggled(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(ui.descriptionCb), static_cast<QWidget*>(ui.tensileStrengthDsb),
                       static_cast<QWidget*>(ui.frictionDsb), static_cast<QWidget*>(ui.cohesionDsb),
                       static_cast<QWidget*>(ui.apertureDsb), static_cast<QWidget*>(ui.jointRadiusFactorDsb)})
        w->setEnabled(on);
}

void ClusterDesignDlg::on_descriptionCb_currentIndexChanged(const QString& text) {
    const bool strengths = text == userDefined;
    ui.frictionDsb->setEnabled(strengths);
    ui.tensileStrengthDsb->setEnabled(strengths);
    ui.cohesionDsb->setEnabled(strengths);
}

QString ClusterDesignDlg::nameRefusal(const QString& name) const {
    if (name.isEmpty()) return QStringLiteral("You must enter a cluster design name");
    if (!modelData) return QString();
    const QString tail = QStringLiteral(
        "There is another cluster design with the same name in the database.\nPlease enter a different name or quit.");
    if (!editMode)
        return modelData->clusterDesigns.count(name.toStdString()) ? QStringLiteral("Unable to add entry. ") + tail
                                                                   : QString();
    for (const auto& entry : modelData->clusterDesigns) {
        if (&entry.second == design) continue;
        if (QString::fromStdString(entry.second.name).compare(name, Qt::CaseInsensitive) == 0) return tail;
    }
    return QString();
}

void ClusterDesignDlg::on_okBt_clicked() {
    const QString name = ui.clusterDesignNameEdt->text();
    const QString refusal = nameRefusal(name);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Invalid Entry"), refusal, QMessageBox::Ok);
        ui.clusterDesignNameEdt->setFocus(Qt::OtherFocusReason);
        if (!name.isEmpty()) setResult(QDialog::Rejected);
        return;
    }
    QString factor = ui.perforationFactorEdt->text();
    int position = 0;
    if (perforationFactorValidator->validate(factor, position) != QValidator::Acceptable) {
        QMessageBox::warning(ui.perforationFactorEdt, QStringLiteral("Invalid Entry"),
                             QStringLiteral("Value for %1 may be in wrong format or outside the range %2 to %3")
                                 .arg(QStringLiteral("'Perforation Factor'"), g6(perforationFactorValidator->bottom()),
                                      g6(perforationFactorValidator->top())),
                             QMessageBox::Ok);
        ui.perforationFactorEdt->setFocus(Qt::OtherFocusReason);
        return;
    }
    saveDesign();
    accept();
}

void ClusterDesignDlg::saveDesign() {
    if (!design) return;
    ClusterSpecification& c = design->cluster;
    design->name = ui.clusterDesignNameEdt->text().toStdString();
    c.shape = ui.sphericalRb->isChecked() ? ClusterSpecification::Spherical : ClusterSpecification::Cylindrical;
    c.cylinderLength = ui.cylLengthDsb->value();
    c.radius = ui.radiusDsb->value();
    c.pressureLossActive = ui.pressureLossCalculationChk->isChecked();
    c.numberOfPerforations = ui.numberOfPerforationsSb->value();
    c.perforationDiameter = ui.perforationDiamterDsb->value();
    c.perforationFactor = QLocale::c().toDouble(ui.perforationFactorEdt->text());
    c.dischargeCoefficient = ui.dischargeCoefficientDsb->value();
    design->installJoint = ui.installJointChk->isChecked();
    design->jointRadiusFactor = ui.jointRadiusFactorDsb->value();
    design->clusterPressureHistory = ui.installClusterPressureHistoryChk->isChecked();
    design->clusterPressureDropHistory = ui.installClusterPressureDropHistoryChk->isChecked();
    design->clusterFlowRateHistory = ui.installFlowRateHistoryChk->isChecked();
    design->clusterFractureAreaHistory = ui.installClusterFracrureAreaChk->isChecked();
    design->clusterVolumeHistory = ui.installVolumeHistoryChk->isChecked();
    morvellattice::JointSetStat& joint = design->installedJoint;
    joint.description = ui.descriptionCb->currentText().toStdString();
    joint.tensileStrength = ui.tensileStrengthDsb->value();
    joint.friction = ui.frictionDsb->value();
    joint.cohesion = ui.cohesionDsb->value();
    joint.setAperture(morvellattice::Distribution(ui.apertureDsb->value(), 0.0, QString()));
}
