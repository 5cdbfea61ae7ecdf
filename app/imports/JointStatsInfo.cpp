#include "JointStatsInfo.h"

#include "ImportTexts.h"
#include "ui_JointStatsInfo.h"

#include "model/ModelData.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <cmath>

JointStatsInfo::JointStatsInfo(morvellattice::ModelData* model, QWidget* parent)
    : QDialog(parent), ui_(new Ui::JointStatsInfoClass) {
    ui_->setupUi(this);
    fillJointConditions(*ui_->descriptionCb, model);
    on_descriptionCb_currentIndexChanged(ui_->descriptionCb->currentIndex());
}

JointStatsInfo::~JointStatsInfo() { delete ui_; }

void JointStatsInfo::setJoint(int number, const QString& desc, double tensile, double fric, double coh, double dilation,
                              double zeroSlip) {
    setWindowTitle(QStringLiteral("JointStats Data - Joint Number %1").arg(number));
    description = desc;
    tensileStrength = tensile;
    friction = fric;
    cohesion = coh;
    dilationAngle = dilation;
    zeroDilationSlip = zeroSlip;
}

void JointStatsInfo::on_descriptionCb_currentIndexChanged(int) {
    const QString text = ui_->descriptionCb->currentText();
    const bool user = text == userDefinedText();
    ui_->tensileStrengthDsb->setEnabled(user);
    ui_->frictionDsb->setEnabled(user);
    ui_->cohesionDsb->setEnabled(user);
    if (user) return;
    // A joint condition ends with its friction factor in parentheses.
    static const QRegularExpression factor(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = factor.match(text);
    if (m.hasMatch()) ui_->frictionDsb->setValue(std::atan(m.captured(1).toDouble()) * 180.0 / 3.1416);
}

void JointStatsInfo::on_okBt_clicked() {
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
    applyToNext = ui_->getJointInfoChkBox->isChecked();
    accept();
}
