#include "ParamStressDlg.h"

#include "ParamEntries.h"
#include "RecordEntry.h"

#include "model/ModelData.h"
#include "study/ParamStress.h"

#include <QButtonGroup>
#include <QDoubleValidator>

namespace {

constexpr int magnitudeDigits = 5;
const char* const spreadFields[3] = {"Sigma1 standard deviation", "Sigma2 standard deviation",
                                     "Sigma3 standard deviation"};

} // namespace

ParamStressDlg::ParamStressDlg(int row, morvellattice::ParamStress* record, morvellattice::ModelData* model,
                               bool fieldUnits, QWidget* parent)
    : QDialog(parent), row_(row), record_(record), model_(model) {
    ui.setupUi(this);
    orientation_ = new QButtonGroup(this);
    roll_ = new QButtonGroup(this);
    QRadioButton* const orientationButtons[3] = {ui.orientationSigma1DipRb, ui.orientationSigma2DipRb,
                                                 ui.orientationSigma3DipRb};
    QRadioButton* const rollButtons[3] = {ui.rollSigma1Rb, ui.rollSigma2Rb, ui.rollSigma3Rb};
    for (int k = 0; k < 3; ++k) {
        orientation_->addButton(orientationButtons[k], k);
        roll_->addButton(rollButtons[k], k);
    }
    QLineEdit* const spreads[3] = {ui.sigma1StdDevEdt, ui.sigma2StdDevEdt, ui.sigma3StdDevEdt};
    const double tops[3] = {1e21, 1e21, 1e20};
    for (int k = 0; k < 3; ++k)
        spreadValidators_[k] = installValidator(spreads[k], 0.0, tops[k], magnitudeDigits);
    loadFromRecord();
    ui.magnitudeGb->setTitle(fieldUnits ? QStringLiteral("Magnitude (psi)") : QStringLiteral("Magnitude (MPa)"));
}

void ParamStressDlg::checkComponent(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    // an exclusive group keeps its checked button: release it to clear it
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

void ParamStressDlg::orientationChosen(int n) {
    if (roll_->checkedId() == n) checkComponent(roll_, (n + 1) % 3);
    for (QAbstractButton* b : roll_->buttons())
        b->setEnabled(roll_->id(b) != n);
}

void ParamStressDlg::on_orientationSigma1DipRb_toggled(bool on) {
    if (on) orientationChosen(0);
}
void ParamStressDlg::on_orientationSigma2DipRb_toggled(bool on) {
    if (on) orientationChosen(1);
}
void ParamStressDlg::on_orientationSigma3DipRb_toggled(bool on) {
    if (on) orientationChosen(2);
}

void ParamStressDlg::loadFromRecord() {
    const morvellattice::ParamStress& r = *record_;
    ui.layerNameEdt->setText(r.layerName);
    const morvellattice::Distribution* sigmas[3] = {&r.sigma1, &r.sigma2, &r.sigma3};
    QLineEdit* const magnitudes[3] = {ui.sigma1MagEdt, ui.sigma2MagEdt, ui.sigma3MagEdt};
    QLineEdit* const spreads[3] = {ui.sigma1StdDevEdt, ui.sigma2StdDevEdt, ui.sigma3StdDevEdt};
    QDoubleSpinBox* const gradients[3] = {ui.stressSigma1GradDsb, ui.stressSigma2GradDsb, ui.stressSigma3GradDsb};
    for (int k = 0; k < 3; ++k)
        magnitudes[k]->setText(exponentText(sigmas[k]->val(), magnitudeDigits));
    ui.activeCBx->setChecked(r.active);
    fillDistributionKinds(*ui.distribributionCb, model_, r.distribution);
    for (int k = 0; k < 3; ++k) {
        spreads[k]->setText(exponentText(sigmas[k]->stdDev(), magnitudeDigits));
        gradients[k]->setValue(r.gradient[k]);
    }
    checkComponent(roll_, r.rollType);
    ui.rollMeanDsb->setValue(r.roll.val());
    ui.rollStdDevDsb->setValue(r.roll.stdDev());
    checkComponent(orientation_, r.orientationType);
    // the toggle does not fire when the button was checked already
    if (orientation_->checkedId() >= 0)
        orientationChosen(orientation_->checkedId());
    else
        for (QAbstractButton* b : roll_->buttons())
            b->setEnabled(false);
    ui.orientationMeanDipDsb->setValue(r.orientationDip.val());
    ui.orientationStdDevDipDsb->setValue(r.orientationDip.stdDev());
    ui.stressOrientDipDirDsb->setValue(r.orientationDipDir.val());
    ui.stressOrientDipDirStdDevDsb->setValue(r.orientationDipDir.stdDev());
}

void ParamStressDlg::saveToRecord() {
    morvellattice::ParamStress& r = *record_;
    r.active = ui.activeCBx->isChecked();
    r.distribution = ui.distribributionCb->currentText();
    morvellattice::Distribution* sigmas[3] = {&r.sigma1, &r.sigma2, &r.sigma3};
    const QLineEdit* const magnitudes[3] = {ui.sigma1MagEdt, ui.sigma2MagEdt, ui.sigma3MagEdt};
    const QLineEdit* const spreads[3] = {ui.sigma1StdDevEdt, ui.sigma2StdDevEdt, ui.sigma3StdDevEdt};
    for (int k = 0; k < 3; ++k)
        *sigmas[k] = morvellattice::Distribution(entryValue(magnitudes[k]), entryValue(spreads[k]), r.distribution);
    r.gradient = {ui.stressSigma1GradDsb->value(), ui.stressSigma2GradDsb->value(), ui.stressSigma3GradDsb->value()};
    if (orientation_->checkedId() >= 0) r.setOrientationType(orientation_->checkedId());
    r.orientationDip = morvellattice::Distribution(ui.orientationMeanDipDsb->value(),
                                                   ui.orientationStdDevDipDsb->value(), r.distribution);
    r.orientationDipDir = morvellattice::Distribution(ui.stressOrientDipDirDsb->value(),
                                                      ui.stressOrientDipDirStdDevDsb->value(), r.distribution);
    if (roll_->checkedId() >= 0) r.setRollType(roll_->checkedId());
    r.roll = morvellattice::Distribution(ui.rollMeanDsb->value(), ui.rollStdDevDsb->value(), r.distribution);
}

void ParamStressDlg::on_okBt_clicked() {
    QLineEdit* const spreads[3] = {ui.sigma1StdDevEdt, ui.sigma2StdDevEdt, ui.sigma3StdDevEdt};
    for (int k = 0; k < 3; ++k)
        if (!validateEntry(spreads[k], spreadValidators_[k], QString::fromLatin1(spreadFields[k]))) return;
    saveToRecord();
    accept();
}

void ParamStressDlg::on_resetBt_clicked() {
    morvellattice::ParamStress& r = *record_;
    DVect3 s1, s2, s3;
    std::array<double, 3> gradient;
    if (r.layerName == QLatin1String("Main Rock")) {
        s1 = model_->sigma1;
        s2 = model_->sigma2;
        s3 = model_->sigma3;
        gradient = {model_->sigma1Gradient, model_->sigma2Gradient, model_->sigma3Gradient};
    } else if (row_ >= 1 && std::size_t(row_) <= model_->seams.size()) {
        const morvellattice::Seam* seam = model_->seams[std::size_t(row_ - 1)];
        s1 = seam->sigma1();
        s2 = seam->sigma2();
        s3 = seam->sigma3();
        gradient = {seam->sigma1Gradient(), seam->sigma2Gradient(), seam->sigma3Gradient()};
    } else {
        warnNotReset(this, QStringLiteral("The model has no seam for layer '%1'").arg(r.layerName));
        return;
    }
    const char* gauss = morvellattice::Distribution::gaussName;
    r.sigma1 = morvellattice::Distribution(s1.x(), 0.0, gauss);
    r.sigma2 = morvellattice::Distribution(s2.x(), 0.0, gauss);
    r.sigma3 = morvellattice::Distribution(s3.x(), 0.0, gauss);
    r.gradient = gradient;
    loadFromRecord();
}

void ParamStressDlg::on_cancelBt_clicked() { reject(); }
