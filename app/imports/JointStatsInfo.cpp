#include "JointStatsInfo.h"

#include "ImportTexts.h"
#include "ui_JointStatsInfo.h"

#include "model/ModelData.h"

#include <QMessageBox>
#include <QSignalBlocker>
#include <cmath>

JointStatsInfo::JointStatsInfo(morvellattice::ModelData* model, QWidget* parent)
    : QDialog(parent), ui_(new Ui::JointStatsInfoClass) {
    ui_->setupUi(this);
    ui_->noticeEdtBox->setEnabled(false);
    {
        const QSignalBlocker block(ui_->descriptionCb);
        fillJointConditions(*ui_->descriptionCb, model);
    }
    applyDescription(ui_->descriptionCb->currentText());
}

JointStatsInfo::~JointStatsInfo() { delete ui_; }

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

void JointStatsInfo::on_descriptionCb_currentIndexChanged(int) { applyDescription(ui_->descriptionCb->currentText()); }

void JointStatsInfo::applyDescription(const QString& text) {
    const bool user = text == userDefinedText();
    ui_->tensileStrengthDsb->setEnabled(user);
    ui_->frictionDsb->setEnabled(user);
    ui_->cohesionDsb->setEnabled(user);
    if (user) return;
    // A joint condition carries its friction coefficient between parentheses.
    const int open = text.indexOf(QLatin1Char('('));
    double factor = 0.0;
    if (open >= 0) {
        const int close = text.indexOf(QLatin1Char(')'), open + 1);
        factor = text.mid(open + 1, close < 0 ? -1 : close - open - 1).toDouble();
    }
    ui_->frictionDsb->setValue(std::atan(factor) * 180.0 / 3.1416);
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
    applyToNextJoints = ui_->getJointInfoChkBox->isChecked();
    accept();
}
