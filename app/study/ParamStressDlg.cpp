/*
 * Edits the stress variation of one layer and keeps its orientation and roll components apart. Two
 * button groups use the ids 0 to 2 for Sigma 1 to 3, so a checked id is also the component index
 * stored in the record. Picking an orientation goes through orientationChosen, which moves the
 * roll away if needed and locks the matching roll button. OK validates the three standard
 * deviations and saves the form. Reset works the other way round from a plain redisplay: it writes
 * model values into the record and then loads the form from it.
 */
#include "ParamStressDlg.h"
#include "ui_ParamStressDlg.h"

#include "ParamEntries.h"
#include "RecordEntry.h"

#include "model/ModelData.h"
#include "study/ParamStress.h"

#include <QButtonGroup>
#include <QDoubleValidator>

namespace {

constexpr int magnitudeDigits = 5;
// Indexed like spreadValidators_, so the name reported for a bad entry matches its edit box.
const char* const spreadFields[3] = {"Sigma1 standard deviation", "Sigma2 standard deviation",
                                     "Sigma3 standard deviation"};

} // namespace

ParamStressDlg::ParamStressDlg(int row, morvellattice::ParamStress* record, morvellattice::ModelData* model,
                               bool fieldUnits, QWidget* parent)
    : QDialog(parent), row_(row), record_(record), model_(model), ui_(std::make_unique<Ui::ParamStressDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &ParamStressDlg::acceptEntries);
    connect(ui_->resetBt, &QPushButton::clicked, this, &ParamStressDlg::resetValues);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ParamStressDlg::cancel);
    // The toggled signal fires for the button being released as well as for the one being checked,
    // which is why the three slots act only when on is true.
    connect(ui_->orientationSigma1DipRb, &QRadioButton::toggled, this, &ParamStressDlg::applyOrientationSigma1Dip);
    connect(ui_->orientationSigma2DipRb, &QRadioButton::toggled, this, &ParamStressDlg::applyOrientationSigma2Dip);
    connect(ui_->orientationSigma3DipRb, &QRadioButton::toggled, this, &ParamStressDlg::applyOrientationSigma3Dip);
    orientation_ = new QButtonGroup(this);
    roll_ = new QButtonGroup(this);
    QRadioButton* const orientationButtons[3] = {ui_->orientationSigma1DipRb, ui_->orientationSigma2DipRb,
                                                 ui_->orientationSigma3DipRb};
    QRadioButton* const rollButtons[3] = {ui_->rollSigma1Rb, ui_->rollSigma2Rb, ui_->rollSigma3Rb};
    for (int k = 0; k < 3; ++k) {
        // The explicit ids let the rest of the class use checkedId() as a component index; without
        // them Qt would hand out negative ids.
        orientation_->addButton(orientationButtons[k], k);
        roll_->addButton(rollButtons[k], k);
    }
    QLineEdit* const spreads[3] = {ui_->sigma1StdDevEdt, ui_->sigma2StdDevEdt, ui_->sigma3StdDevEdt};
    const double tops[3] = {1e21, 1e21, 1e20};
    // The validators are kept because acceptEntries passes them to validateEntry together with the
    // same edit boxes.
    for (int k = 0; k < 3; ++k)
        spreadValidators_[k] = installValidator(spreads[k], 0.0, tops[k], magnitudeDigits);
    // Loading needs the button groups filled and the toggled connections in place, since it checks
    // buttons by id and relies on their slots.
    loadFromRecord();
    ui_->magnitudeGb->setTitle(fieldUnits ? QStringLiteral("Magnitude (psi)") : QStringLiteral("Magnitude (MPa)"));
}

void ParamStressDlg::checkComponent(QButtonGroup* group, int id) {
    // button() returns null for an id the group does not know, such as -1, and that case falls
    // through to clearing the group.
    if (QAbstractButton* b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    // an exclusive group keeps its checked button: release it to clear it
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    // Exclusive mode has to come back, or the user could check several components at once.
    group->setExclusive(true);
}

void ParamStressDlg::orientationChosen(int n) {
    // A roll on the chosen component moves on by one with wrap-around. With n = 2 and roll 2 it
    // goes to (2 + 1) % 3 = 0, Sigma 1; with n = 0 and roll 2 it stays.
    if (roll_->checkedId() == n) checkComponent(roll_, (n + 1) % 3);
    // Runs after the move, so the button that gets disabled is no longer the checked one.
    for (QAbstractButton* b : roll_->buttons())
        b->setEnabled(roll_->id(b) != n);
}

void ParamStressDlg::applyOrientationSigma1Dip(bool on) {
    if (on) orientationChosen(0);
}
void ParamStressDlg::applyOrientationSigma2Dip(bool on) {
    if (on) orientationChosen(1);
}
void ParamStressDlg::applyOrientationSigma3Dip(bool on) {
    if (on) orientationChosen(2);
}

void ParamStressDlg::loadFromRecord() {
    const morvellattice::ParamStress& r = *record_;
    ui_->layerNameEdt->setText(r.layerName);
    // The parallel arrays let one loop serve the three components; index k must mean the same
    // Sigma in each of them.
    const morvellattice::Distribution* sigmas[3] = {&r.sigma1, &r.sigma2, &r.sigma3};
    QLineEdit* const magnitudes[3] = {ui_->sigma1MagEdt, ui_->sigma2MagEdt, ui_->sigma3MagEdt};
    QLineEdit* const spreads[3] = {ui_->sigma1StdDevEdt, ui_->sigma2StdDevEdt, ui_->sigma3StdDevEdt};
    QDoubleSpinBox* const gradients[3] = {ui_->stressSigma1GradDsb, ui_->stressSigma2GradDsb, ui_->stressSigma3GradDsb};
    for (int k = 0; k < 3; ++k)
        magnitudes[k]->setText(exponentText(sigmas[k]->val(), magnitudeDigits));
    ui_->activeCBx->setChecked(r.active);
    fillDistributionKinds(*ui_->distribributionCb, model_, r.distribution);
    for (int k = 0; k < 3; ++k) {
        spreads[k]->setText(exponentText(sigmas[k]->stdDev(), magnitudeDigits));
        gradients[k]->setValue(r.gradient[k]);
    }
    // The roll is set before the orientation so that orientationChosen sees it and can resolve a
    // clash. A record with roll 1 and orientation 1 ends with roll 2 checked and roll button 1
    // disabled.
    checkComponent(roll_, r.rollType);
    ui_->rollMeanDsb->setValue(r.roll.val());
    ui_->rollStdDevDsb->setValue(r.roll.stdDev());
    checkComponent(orientation_, r.orientationType);
    // the toggle does not fire when the button was checked already
    if (orientation_->checkedId() >= 0)
        orientationChosen(orientation_->checkedId());
    else
        for (QAbstractButton* b : roll_->buttons())
            b->setEnabled(false);
    ui_->orientationMeanDipDsb->setValue(r.orientationDip.val());
    ui_->orientationStdDevDipDsb->setValue(r.orientationDip.stdDev());
    ui_->stressOrientDipDirDsb->setValue(r.orientationDipDir.val());
    ui_->stressOrientDipDirStdDevDsb->setValue(r.orientationDipDir.stdDev());
}

void ParamStressDlg::saveToRecord() {
    morvellattice::ParamStress& r = *record_;
    r.active = ui_->activeCBx->isChecked();
    // Stored first because the Distribution objects built below all take their kind from
    // r.distribution.
    r.distribution = ui_->distribributionCb->currentText();
    morvellattice::Distribution* sigmas[3] = {&r.sigma1, &r.sigma2, &r.sigma3};
    const QLineEdit* const magnitudes[3] = {ui_->sigma1MagEdt, ui_->sigma2MagEdt, ui_->sigma3MagEdt};
    const QLineEdit* const spreads[3] = {ui_->sigma1StdDevEdt, ui_->sigma2StdDevEdt, ui_->sigma3StdDevEdt};
    for (int k = 0; k < 3; ++k)
        *sigmas[k] = morvellattice::Distribution(entryValue(magnitudes[k]), entryValue(spreads[k]), r.distribution);
    r.gradient = {ui_->stressSigma1GradDsb->value(), ui_->stressSigma2GradDsb->value(),
                  ui_->stressSigma3GradDsb->value()};
    // checkedId() is -1 when no button is checked; the record then keeps the type it had. The roll
    // is treated the same way below.
    if (orientation_->checkedId() >= 0) r.setOrientationType(orientation_->checkedId());
    r.orientationDip = morvellattice::Distribution(ui_->orientationMeanDipDsb->value(),
                                                   ui_->orientationStdDevDipDsb->value(), r.distribution);
    r.orientationDipDir = morvellattice::Distribution(ui_->stressOrientDipDirDsb->value(),
                                                      ui_->stressOrientDipDirStdDevDsb->value(), r.distribution);
    if (roll_->checkedId() >= 0) r.setRollType(roll_->checkedId());
    r.roll = morvellattice::Distribution(ui_->rollMeanDsb->value(), ui_->rollStdDevDsb->value(), r.distribution);
}

void ParamStressDlg::acceptEntries() {
    QLineEdit* const spreads[3] = {ui_->sigma1StdDevEdt, ui_->sigma2StdDevEdt, ui_->sigma3StdDevEdt};
    // Stops at the first entry that fails, before anything is written, so the record never
    // receives part of the form.
    for (int k = 0; k < 3; ++k)
        if (!validateEntry(spreads[k], spreadValidators_[k], QString::fromLatin1(spreadFields[k]))) return;
    saveToRecord();
    accept();
}

void ParamStressDlg::resetValues() {
    morvellattice::ParamStress& r = *record_;
    DVect3 s1, s2, s3;
    std::array<double, 3> gradient;
    // The main rock is recognised by its layer name, not by its row. Other layers are found by
    // position: row 1 is seams[0], row 2 is seams[1]. A row beyond the number of seams, or row 0
    // under another name, ends in the warning with the record unchanged.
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
    // The x component of each model vector becomes the mean, with a standard deviation of 0.
    r.sigma1 = morvellattice::Distribution(s1.x(), 0.0, gauss);
    r.sigma2 = morvellattice::Distribution(s2.x(), 0.0, gauss);
    r.sigma3 = morvellattice::Distribution(s3.x(), 0.0, gauss);
    r.gradient = gradient;
    // Reloads the whole form, so entries typed since the last load, the dip and roll fields
    // included, go back to what the record holds.
    loadFromRecord();
}

void ParamStressDlg::cancel() { reject(); }

ParamStressDlg::~ParamStressDlg() = default;
