/*
 * Asks for the properties of one joint and leaves the answers in public fields for the caller. The
 * chosen condition decides, through applyDescription, which strengths can be edited; acceptEntries
 * copies the widgets into the fields and closes the dialog.
 */
#include "JointStatsInfo.h"

#include "ImportTexts.h"
#include "ui_JointStatsInfo.h"

#include "model/ModelData.h"

#include <QMessageBox>
#include <QSignalBlocker>

JointStatsInfo::JointStatsInfo(morvellattice::ModelData* model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::JointStatsInfoClass>()) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &JointStatsInfo::acceptEntries);
    connect(ui_->descriptionCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &JointStatsInfo::applyChosenDescription);
    ui_->noticeEdtBox->setEnabled(false);
    {
        // Filling the combo would emit currentIndexChanged and run the slot on a half-filled list;
        // the explicit applyDescription call after the block does that work once.
        const QSignalBlocker block(ui_->descriptionCb);
        fillJointConditions(*ui_->descriptionCb, model);
    }
    applyDescription(ui_->descriptionCb->currentText());
}

JointStatsInfo::~JointStatsInfo() = default;

void JointStatsInfo::setJointData(int number, const QString& desc, double tensile, double fric, double coh,
                                  double dilation, double zeroSlip) {
    jointNumber = number;
    setWindowTitle(QStringLiteral("JointStats Data - Joint Number %1").arg(number));
    description = desc;
    tensileStrength = tensile;
    friction = fric;
    cohesion = coh;
    dilationAngle = dilation;
    zeroDilationSlip = zeroSlip;
}

void JointStatsInfo::applyChosenDescription(int) { applyDescription(ui_->descriptionCb->currentText()); }

// Only the user-defined entry unlocks the strengths. Any other condition locks them and sets its
// own friction angle, while tensile strength and cohesion keep the values shown.
void JointStatsInfo::applyDescription(const QString& text) {
    const bool user = text == userDefinedText();
    ui_->tensileStrengthDsb->setEnabled(user);
    ui_->frictionDsb->setEnabled(user);
    ui_->cohesionDsb->setEnabled(user);
    if (!user) ui_->frictionDsb->setValue(conditionFrictionAngle(text));
}

// The first four results are written before the check, so a refused entry has already replaced
// them while the dialog stays open. Zero friction is refused only for the user-defined condition.
void JointStatsInfo::acceptEntries() {
    description = ui_->descriptionCb->currentText();
    tensileStrength = ui_->tensileStrengthDsb->value();
    friction = ui_->frictionDsb->value();
    cohesion = ui_->cohesionDsb->value();
    if (description == userDefinedText() && friction == 0.0) {
        QMessageBox::warning(this, QStringLiteral("Invalid entry"),
                             QStringLiteral("Please enter a value greater that ZERO for 'Friction' "));
        return;
    }
    dilationAngle = ui_->dilationAngleDsb->value();
    zeroDilationSlip = ui_->zeroDilationSlipDsb->value();
    applyToNextJoints = ui_->getJointInfoChkBox->isChecked();
    accept();
}
