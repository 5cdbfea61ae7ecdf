/*
 * Edits one cluster design: its perforations, an optional installed joint and the histories to
 * record. The constructor wires the slots, fills the description list, loads the design and then
 * sets which fields are enabled. The design is written only by saveDesign, which acceptChecked
 * calls once the name and the perforation factor have passed, so a cancel leaves it untouched. The
 * design is held by pointer and not owned; without one the form still opens, but nothing is loaded
 * or saved.
 */
#include "ClusterDesignDlg.h"

#include "ui_ClusterDesignDlg.h"

#include "model/CADLayer.h"
#include "model/ModelData.h"

#include <QDoubleValidator>
#include <QLocale>
#include <QMessageBox>

using morvellattice::ClusterDesign;
using morvellattice::ClusterSpecification;

namespace {

const QString userDefined = QString::fromLatin1(morvellattice::CADLayer::userDefinedJointCondition);

// Six significant digits, with an exponent where that is shorter: 1e21 reads "1e+21".
QString g6(double value) { return QString::number(value, 'g', 6); }

} // namespace

ClusterDesignDlg::ClusterDesignDlg(morvellattice::ModelData* modelData, bool editMode, ClusterDesign* design,
                                   bool fieldUnits, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ClusterDesignDlgClass>()), modelData(modelData), editMode(editMode),
      design(design) {
    ui_->setupUi(this);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->okBt, &QPushButton::clicked, this, &ClusterDesignDlg::acceptChecked);
    connect(ui_->cylindricalRb, &QRadioButton::toggled, this, &ClusterDesignDlg::selectCylindrical);
    connect(ui_->pressureLossCalculationChk, &QCheckBox::toggled, this,
            &ClusterDesignDlg::enablePressureLossCalculation);
    // The signal carries only an index, so the text is looked up; an index of -1 gives an empty
    // text, which counts as not user defined.
    connect(ui_->descriptionCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { selectDescription(ui_->descriptionCb->itemText(index)); });
    connect(ui_->installJointChk, &QCheckBox::toggled, this, &ClusterDesignDlg::enableInstallJoint);
    // Accepts plain and exponent notation. The C locale makes the point the decimal sign on every
    // system, matching how g6 writes the number and how saveDesign reads it.
    perforationFactorValidator = new QDoubleValidator(-1e21, 1e21, 6, ui_->perforationFactorEdt);
    perforationFactorValidator->setNotation(QDoubleValidator::ScientificNotation);
    perforationFactorValidator->setLocale(QLocale::c());
    ui_->perforationFactorEdt->setValidator(perforationFactorValidator);

    if (modelData)
        for (const std::string& condition : modelData->jointConditions)
            ui_->descriptionCb->addItem(QString::fromStdString(condition));
    // Added even without a model, so the list is never empty. The list must be complete before
    // loadDesign, which can select only what is in it.
    ui_->descriptionCb->addItem(userDefined);

    loadDesign();

    // Only the captions follow the unit system. The numbers are shown and saved as the design
    // holds them, so they must already be in the captioned units.
    const auto unit = [fieldUnits](const char* si, const char* field) {
        return QString::fromUtf8(fieldUnits ? field : si);
    };
    ui_->cylLengthLbl->setText(unit("Cylinder length (m)", "Cylinder length (ft)"));
    ui_->perfurationDiamterLbl->setText(unit("Perforation Diameter (m)", "Perforation Diameter (in)"));
    ui_->radiusLbl->setText(unit("Radius (m)", "Radius (ft)"));
    ui_->tensileStrengthLbl->setText(unit("Tensile strength (MPa)", "Tensile strength (psi)"));
    ui_->cohesionLbl->setText(unit("Cohesion (MPa)", "Cohesion (psi)"));
    ui_->apertureLbl->setText(unit("Aperture (m)", "Aperture (in)"));

    // The enabled states of the record, whatever the slots set while loading.
    const ClusterSpecification& cluster = design ? design->cluster : ClusterSpecification();
    // Called directly because toggled fires only on a change: loading a value that equals the
    // form's initial state runs no slot.
    selectCylindrical(cluster.shape == ClusterSpecification::Cylindrical);
    enablePressureLossCalculation(cluster.pressureLossActive);
    enableInstallJoint(design && design->installJoint);
    // Comes last because enableInstallJoint switches the same three strength fields, and the
    // description is to decide on them.
    selectDescription(ui_->descriptionCb->currentText());
}

ClusterDesignDlg::~ClusterDesignDlg() = default;

void ClusterDesignDlg::loadDesign() {
    if (!design) return;
    const ClusterSpecification& c = design->cluster;
    ui_->clusterDesignNameEdt->setText(QString::fromStdString(design->name));
    // Two separate tests: a shape that is neither of these leaves the buttons as the form set
    // them.
    if (c.shape == ClusterSpecification::Spherical) ui_->sphericalRb->setChecked(true);
    if (c.shape == ClusterSpecification::Cylindrical) ui_->cylindricalRb->setChecked(true);
    ui_->cylLengthDsb->setValue(c.cylinderLength);
    ui_->radiusDsb->setValue(c.radius);
    ui_->numberOfPerforationsSb->setValue(c.numberOfPerforations);
    ui_->pressureLossCalculationChk->setChecked(c.pressureLossActive);
    ui_->perforationDiamterDsb->setValue(c.perforationDiameter);
    ui_->perforationFactorEdt->setText(g6(c.perforationFactor));
    ui_->dischargeCoefficientDsb->setValue(c.dischargeCoefficient);
    ui_->installJointChk->setChecked(design->installJoint);
    ui_->jointRadiusFactorDsb->setValue(design->jointRadiusFactor);
    ui_->installClusterPressureHistoryChk->setChecked(design->clusterPressureHistory);
    ui_->installClusterPressureDropHistoryChk->setChecked(design->clusterPressureDropHistory);
    ui_->installFlowRateHistoryChk->setChecked(design->clusterFlowRateHistory);
    ui_->installClusterFracrureAreaChk->setChecked(design->clusterFractureAreaHistory);
    ui_->installVolumeHistoryChk->setChecked(design->clusterVolumeHistory);
    const morvellattice::JointSetStat& joint = design->installedJoint;
    // The match is exact, including case. A description that is not in the list gives -1, which
    // leaves the box without a selection.
    ui_->descriptionCb->setCurrentIndex(ui_->descriptionCb->findText(QString::fromStdString(joint.description),
                                                                     Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui_->tensileStrengthDsb->setValue(joint.tensileStrength);
    ui_->frictionDsb->setValue(joint.friction);
    ui_->cohesionDsb->setValue(joint.cohesion);
    // The dialog edits the aperture as a single number, taken from its distribution.
    ui_->apertureDsb->setValue(joint.distribution().val());
}

void ClusterDesignDlg::selectCylindrical(bool on) {
    ui_->cylLengthLbl->setEnabled(on);
    ui_->cylLengthDsb->setEnabled(on);
}

void ClusterDesignDlg::enablePressureLossCalculation(bool on) {
    ui_->perforationDiamterDsb->setEnabled(on);
    ui_->dischargeCoefficientDsb->setEnabled(on);
    ui_->perforationFactorEdt->setEnabled(on);
}

// Covers all the joint's fields, including the strengths that selectDescription also switches, so
// whichever of the two runs later decides those. The casts give the braced list one element type,
// without which the loop would not compile.
void ClusterDesignDlg::enableInstallJoint(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(ui_->descriptionCb), static_cast<QWidget*>(ui_->tensileStrengthDsb),
                       static_cast<QWidget*>(ui_->frictionDsb), static_cast<QWidget*>(ui_->cohesionDsb),
                       static_cast<QWidget*>(ui_->apertureDsb), static_cast<QWidget*>(ui_->jointRadiusFactorDsb)})
        w->setEnabled(on);
}

// Strength, friction and cohesion can be typed only for the user-defined entry. Only the enabled
// state changes, so the numbers stay when another condition is picked.
void ClusterDesignDlg::selectDescription(const QString& text) {
    const bool strengths = text == userDefined;
    ui_->frictionDsb->setEnabled(strengths);
    ui_->tensileStrengthDsb->setEnabled(strengths);
    ui_->cohesionDsb->setEnabled(strengths);
}

// Returns the text of the warning, or an empty string when the name may be used. Without a model
// only the empty name is refused.
QString ClusterDesignDlg::nameRefusal(const QString& name) const {
    if (name.isEmpty()) return QStringLiteral("You must enter a cluster design name");
    if (!modelData) return QString();
    const QString tail = QStringLiteral(
        "There is another cluster design with the same name in the database.\nPlease enter a different name or quit.");
    // A new design is looked up by the key of clusterDesigns; an edited one is compared with the
    // stored names of the others.
    if (!editMode)
        return modelData->clusterDesigns.count(name.toStdString()) ? QStringLiteral("Unable to add entry. ") + tail
                                                                   : QString();
    for (const auto& entry : modelData->clusterDesigns) {
        // The design is recognised by its address, so in edit mode it must point to the entry
        // inside clusterDesigns. A copy would meet its own name there and be refused when saved
        // unchanged.
        if (&entry.second == design) continue;
        // Case is ignored: renaming to "stage a" is refused while another design is called "Stage
        // A".
        if (QString::fromStdString(entry.second.name).compare(name, Qt::CaseInsensitive) == 0) return tail;
    }
    return QString();
}

// Each refusal warns, puts the focus on the field concerned and returns with the dialog still open
// and the design unchanged.
void ClusterDesignDlg::acceptChecked() {
    const QString name = ui_->clusterDesignNameEdt->text();
    const QString refusal = nameRefusal(name);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Invalid Entry"), refusal, QMessageBox::Ok);
        ui_->clusterDesignNameEdt->setFocus(Qt::OtherFocusReason);
        if (!name.isEmpty()) setResult(QDialog::Rejected);
        return;
    }
    // validate takes its text and cursor position by non-const reference, hence the two local
    // variables.
    QString factor = ui_->perforationFactorEdt->text();
    int position = 0;
    // While typing, the line edit lets unfinished input such as "1e" or an empty field stand. Only
    // here is it refused, so saveDesign can convert the text without checking.
    if (perforationFactorValidator->validate(factor, position) != QValidator::Acceptable) {
        QMessageBox::warning(ui_->perforationFactorEdt, QStringLiteral("Invalid Entry"),
                             QStringLiteral("Value for %1 may be in wrong format or outside the range %2 to %3")
                                 .arg(QStringLiteral("'Perforation Factor'"), g6(perforationFactorValidator->bottom()),
                                      g6(perforationFactorValidator->top())),
                             QMessageBox::Ok);
        ui_->perforationFactorEdt->setFocus(Qt::OtherFocusReason);
        return;
    }
    saveDesign();
    accept();
}

void ClusterDesignDlg::saveDesign() {
    if (!design) return;
    ClusterSpecification& c = design->cluster;
    // Only the name inside the design changes; the key it is stored under in clusterDesigns is not
    // touched here.
    design->name = ui_->clusterDesignNameEdt->text().toStdString();
    // Whatever is not spherical is stored as cylindrical.
    c.shape = ui_->sphericalRb->isChecked() ? ClusterSpecification::Spherical : ClusterSpecification::Cylindrical;
    // Disabled fields are stored as well, so the cylinder length of a spherical cluster is still
    // there when the shape is switched back.
    c.cylinderLength = ui_->cylLengthDsb->value();
    c.radius = ui_->radiusDsb->value();
    c.pressureLossActive = ui_->pressureLossCalculationChk->isChecked();
    c.numberOfPerforations = ui_->numberOfPerforationsSb->value();
    c.perforationDiameter = ui_->perforationDiamterDsb->value();
    c.perforationFactor = QLocale::c().toDouble(ui_->perforationFactorEdt->text());
    c.dischargeCoefficient = ui_->dischargeCoefficientDsb->value();
    design->installJoint = ui_->installJointChk->isChecked();
    design->jointRadiusFactor = ui_->jointRadiusFactorDsb->value();
    design->clusterPressureHistory = ui_->installClusterPressureHistoryChk->isChecked();
    design->clusterPressureDropHistory = ui_->installClusterPressureDropHistoryChk->isChecked();
    design->clusterFlowRateHistory = ui_->installFlowRateHistoryChk->isChecked();
    design->clusterFractureAreaHistory = ui_->installClusterFracrureAreaChk->isChecked();
    design->clusterVolumeHistory = ui_->installVolumeHistoryChk->isChecked();
    morvellattice::JointSetStat& joint = design->installedJoint;
    joint.description = ui_->descriptionCb->currentText().toStdString();
    joint.tensileStrength = ui_->tensileStrengthDsb->value();
    joint.friction = ui_->frictionDsb->value();
    joint.cohesion = ui_->cohesionDsb->value();
    // The counterpart of loadDesign's val(): a new distribution is built around the one number in
    // the field.
    joint.setAperture(morvellattice::Distribution(ui_->apertureDsb->value(), 0.0, QString()));
}
