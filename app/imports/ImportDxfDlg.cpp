/*
 * Edits one layer record through a form. The constructor connects the enabling slots, fills the
 * form with loadLayer and then settles the states that loading may not have triggered. OK collects
 * the form into a new record with storeLayer, checks it and only then replaces the list entry.
 * loadLayer and storeLayer must mirror each other: a field missing from either is lost or shown
 * wrongly when a layer is edited.
 */
#include "ImportDxfDlg.h"

#include "ImportTexts.h"
#include "ui_ImportDxfDlg.h"

#include "model/CADData.h"
#include "model/ModelData.h"
#include "validation/ModelChecks.h"

#include <QSignalBlocker>

#include <cmath>

using morvellattice::CADLayer;
using morvellattice::ModelChecks;

// Each dip direction and dip pair is turned into a direction vector before the three are compared.
// Dip directions 0, 90, 0 with dips 0, 0, 90 describe two horizontal axes at right angles and a
// vertical one, so they pass; three pairs of zeros describe the same axis three times and fail.
// The tolerance absorbs the rounding of the trigonometry.
bool stressesOrthogonal(const double (&dipDirection)[3], const double (&dip)[3]) {
    auto d = [&](int i) { return ModelChecks::principalDirection(dipDirection[i], dip[i]); };
    return ModelChecks::directionsOrthogonal(d(0), d(1), d(2), 1e-9);
}

ImportDxfDlg::ImportDxfDlg(morvellattice::ModelData* model, morvellattice::CADData* cadData, int layerIndex,
                           bool fieldUnits, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ImportDxfDlgClass>()), modelData_(model), cadData_(cadData),
      layerIndex_(layerIndex), fieldUnits_(fieldUnits) {
    ui_->setupUi(this);
    // The slots are connected before the form is loaded, so the values set by loadLayer already
    // run the enabling rules. Qt sends these signals only when a state really changes, which is
    // why some rules are applied once more by hand further down.
    connect(ui_->noneBt, &QRadioButton::toggled, this, &ImportDxfDlg::applyNoneType);
    connect(ui_->seamBt, &QRadioButton::toggled, this, &ImportDxfDlg::applySeamType);
    connect(ui_->jointBt, &QRadioButton::toggled, this, &ImportDxfDlg::applyJointType);
    connect(ui_->jointConditionCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ImportDxfDlg::applyJointCondition);
    connect(ui_->flatJointChk, &QCheckBox::toggled, this, &ImportDxfDlg::applyFlatJoint);
    connect(ui_->pressureActiveChk, &QCheckBox::toggled, this, &ImportDxfDlg::applyPressureActive);
    connect(ui_->gradientPressureChk, &QCheckBox::toggled, this, &ImportDxfDlg::applyGradientPressure);
    connect(ui_->leakoffActiveChk, &QCheckBox::toggled, this, &ImportDxfDlg::applyLeakoffActive);
    connect(ui_->seamMaterialTypeCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ImportDxfDlg::applySeamMaterialType);
    connect(ui_->okBt, &QPushButton::clicked, this, &ImportDxfDlg::acceptEntries);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ImportDxfDlg::cancel);
    // The entries come from the model's materials by name, and the same name is the key that
    // showMaterialLeakoff looks up.
    ui_->seamMaterialTypeCb->clear();
    for (const auto& entry : modelData_->materials)
        ui_->seamMaterialTypeCb->addItem(QString::fromStdString(entry.first));
    {
        // Without the blocker, strengthRule could run on a half-filled list; it is called once
        // after the block instead.
        const QSignalBlocker block(ui_->jointConditionCb);
        fillJointConditions(*ui_->jointConditionCb, modelData_);
    }
    strengthRule();
    // With no usable layer the dialog still opens, with the form's own values and label texts.
    // Setting the index to -1 lets acceptEntries recognise this case with one test and refuse to
    // save.
    if (layerIndex_ < 0 || !cadData_ || layerIndex_ >= cadData_->layers.size()) {
        layerIndex_ = -1;
        return;
    }
    const CADLayer& layer = cadData_->layers.at(layerIndex_);
    loadLayer(layer);
    // Set directly from the layer's kind, because a radio button that already had the right state
    // sends no signal while loading.
    ui_->seamGb->setEnabled(layer.kind == CADLayer::SeamLayer);
    ui_->jointGb->setEnabled(layer.kind == CADLayer::Joint);
    // The flag changes texts only; the numbers are shown and stored as they are, without
    // conversion.
    const bool f = fieldUnits_;
    ui_->tensileStrengthLbl->setText(f ? QStringLiteral("Tensile strength (psi)")
                                       : QStringLiteral("Tensile strength (MPa)"));
    ui_->cohesionLbl->setText(f ? QStringLiteral("Cohesion (psi)") : QStringLiteral("Cohesion (MPa)"));
    ui_->zeroDilationSlipLbl->setText(f ? QStringLiteral("Zero dilation slip (inch)")
                                        : QStringLiteral("Zero dilation slip (mm)"));
    ui_->stiffnessGb->setTitle(f ? QStringLiteral("Stiffness (psi/ft)") : QStringLiteral("Stiffness (GPa/m)"));
    ui_->apertureLbl->setText(f ? QStringLiteral("Aperture (fluid) (in)") : QStringLiteral("Aperture (fluid) (m)"));
    ui_->stressGb->setTitle(f ? QStringLiteral("In-situ stress (psi) - Gradient (psi/f)")
                              : QStringLiteral("In-situ stress (MPa) - Gradient (MPa/m)"));
    ui_->constantPressureLbl->setText(f ? QStringLiteral("Constant pressure (psi)")
                                        : QStringLiteral("Constant pressure (MPa)"));
    ui_->presGradElevationLbl->setText(f ? QStringLiteral("Elevation of ref. point (ft) *")
                                         : QStringLiteral("Elevation of ref. point (m) *"));
    ui_->gradientPressureChk->setText(f ? QStringLiteral("Gradient pressure (psi/ft)")
                                        : QStringLiteral("Gradient pressure (MPa/m)"));
    // The loaded value may equal the form's preset, in which case toggled was not sent and the two
    // fields would keep their preset state.
    applyFlatJoint(ui_->flatJointChk->isChecked());
}

ImportDxfDlg::~ImportDxfDlg() = default;

// When the user moves from one radio button to another, Qt reports the button going off first and
// the one going on last, so the slot of the new choice decides. From seam to none,
// applySeamType(false) first enables the joint group, then applyNoneType(true) disables both
// groups.
void ImportDxfDlg::applyNoneType(bool checked) {
    ui_->seamGb->setEnabled(!checked);
    ui_->jointGb->setEnabled(!checked);
}

void ImportDxfDlg::applySeamType(bool checked) {
    ui_->seamGb->setEnabled(checked);
    ui_->jointGb->setEnabled(!checked);
}

void ImportDxfDlg::applyJointType(bool checked) {
    ui_->seamGb->setEnabled(!checked);
    ui_->jointGb->setEnabled(checked);
    // The joint group has just been enabled as a whole, so the strength fields are set again
    // according to the chosen condition.
    if (checked) strengthRule();
}

void ImportDxfDlg::applyJointCondition(int) { strengthRule(); }

// Strengths can be typed in only while the user-defined entry is chosen. The test compares the
// displayed text, so that entry must read exactly as userDefinedText() returns it. Disabled fields
// keep their numbers, and storeLayer still saves them.
void ImportDxfDlg::strengthRule() {
    const bool user = ui_->jointConditionCb->currentText() == userDefinedText();
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->jointTensileStrengthDsb, ui_->jointFrictionAngleDsb,
                                         ui_->jointCohesionDsb, ui_->dilationAngleDsb, ui_->zeroDilationSlipDsb})
        w->setEnabled(user);
}

void ImportDxfDlg::applyFlatJoint(bool checked) {
    ui_->fjDiskRadiusMultiplierDsb->setEnabled(checked);
    ui_->fjNumberContactPointsSb->setEnabled(checked);
}

// Works on two levels. The reset boxes, the constant pressure and the gradient box follow the
// pressure switch alone; the gradient's own fields need the gradient box ticked as well. With
// pressure on and gradient off, the constant pressure can be edited but the gradient value cannot.
// The gradient box keeps its tick while disabled, so switching pressure on again brings its fields
// back.
void ImportDxfDlg::applyPressureActive(bool checked) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->resetJointsPresureChk, ui_->resetMatrixPressureChk,
                                         ui_->constantPressureLbl, ui_->constPresDsb, ui_->gradientPressureChk})
        w->setEnabled(checked);
    const bool gradient = checked && ui_->gradientPressureChk->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->gradientPresDsb, ui_->gradPresElevelDsp,
                                                      ui_->presGradElevationLbl, ui_->presGradElevRefPointLbl})
        w->setEnabled(gradient);
}

void ImportDxfDlg::applyGradientPressure(bool checked) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->gradientPresDsb, ui_->gradPresElevelDsp,
                                                      ui_->presGradElevationLbl, ui_->presGradElevRefPointLbl})
        w->setEnabled(checked);
}

// Only labels are switched here: the coefficients belong to the seam's material and cannot be
// edited in this dialog.
void ImportDxfDlg::applyLeakoffActive(bool checked) {
    ui_->carterLeakOffCoefLbl->setEnabled(checked);
    ui_->carterSpurrLossCoefLbl->setEnabled(checked);
}

void ImportDxfDlg::applySeamMaterialType(int) { showMaterialLeakoff(ui_->seamMaterialTypeCb->currentText()); }

// Shows the leak-off values of the named material for information; storeLayer does not read them
// back. The unit comes from the model's own flag, not from fieldUnits_.
void ImportDxfDlg::showMaterialLeakoff(const QString& material) {
    const auto it = modelData_->materials.find(material.toStdString());
    // An unknown or empty name leaves the previous text in both labels.
    if (it == modelData_->materials.end()) return;
    // Five decimals in exponent form keep very small coefficients readable: 0.00012 appears as
    // 1.20000e-04.
    const QString leakoff = QString::number(it->second.carterLeakOff, 'e', 5);
    const QString spurt = QString::number(it->second.carterSpurtLoss, 'e', 5);
    if (modelData_->useFieldUnits) {
        ui_->carterLeakOffCoefLbl->setText(
            QStringLiteral("Carter leak-off coefficient:   %1  ft/sqrt(sec)").arg(leakoff));
        ui_->carterSpurrLossCoefLbl->setText(QStringLiteral("Carter spurr-loss coefficient: %1  ft").arg(spurt));
    } else {
        ui_->carterLeakOffCoefLbl->setText(
            QStringLiteral("Carter leak-off coefficient:    %1 m/sqrt(sec)").arg(leakoff));
        ui_->carterSpurrLossCoefLbl->setText(QStringLiteral("Carter spurr-loss coefficient:  %1 m").arg(spurt));
    }
}

void ImportDxfDlg::loadLayer(const CADLayer& l) {
    ui_->layerName->setText(l.name);
    // In an exclusive group only the call that passes true changes anything, so the order of these
    // three lines does not matter.
    ui_->seamBt->setChecked(l.kind == CADLayer::SeamLayer);
    ui_->noneBt->setChecked(l.kind == CADLayer::None);
    ui_->jointBt->setChecked(l.kind == CADLayer::Joint);
    // A material that is no longer in the model gives index -1 and so no selection; acceptEntries
    // then asks for a material if the layer is a seam.
    ui_->seamMaterialTypeCb->setCurrentIndex(
        ui_->seamMaterialTypeCb->findText(l.seamMaterial, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui_->stressActiveChk->setChecked(l.stressActive);
    // Each stress is packed into one vector as magnitude, dip direction and dip: (20, 90, 0) fills
    // the three boxes with 20, 90 and 0. The arrays line up the widgets so that index i is the
    // same stress in all of them.
    const DVect3* sigmas[] = {&l.sigma1, &l.sigma2, &l.sigma3};
    QDoubleSpinBox* magnitude[] = {ui_->stressSigma1MagDsb, ui_->stressSigma2MagDsb, ui_->stressSigma3MagDsb};
    QDoubleSpinBox* direction[] = {ui_->stressSigma1DDDsb, ui_->stressSigma2DDDsb, ui_->stressSigma3DDDsb};
    QDoubleSpinBox* dip[] = {ui_->stressSigma1DipDsb, ui_->stressSigma2DipDsb, ui_->stressSigma3DipDsb};
    for (int i = 0; i < 3; ++i) {
        // A spin box limits a value to its range and rounds it to its decimals, so opening a layer
        // and pressing OK can store a slightly different number than was loaded.
        magnitude[i]->setValue(sigmas[i]->x());
        direction[i]->setValue(sigmas[i]->y());
        dip[i]->setValue(sigmas[i]->z());
    }
    ui_->stressSigma1GradDsb->setValue(l.sigma1Gradient);
    ui_->stressSigma2GradDsb->setValue(l.sigma2Gradient);
    ui_->stressSigma3GradDsb->setValue(l.sigma3Gradient);
    ui_->flatJointChk->setChecked(l.flatJointModel);
    ui_->fjDiskRadiusMultiplierDsb->setValue(l.flatJointDiskRadiusMultiplier);
    ui_->fjNumberContactPointsSb->setValue(l.flatJointContactPoints);
    ui_->pressureActiveChk->setChecked(l.pressureActive() != 0);
    // The mode combines two flags in one number, and each box shows its own flag.
    ui_->resetJointsPresureChk->setChecked(l.resetPressureMode() & CADLayer::resetJointPressure);
    ui_->resetMatrixPressureChk->setChecked(l.resetPressureMode() & CADLayer::resetMatrixPressure);
    ui_->constPresDsb->setValue(l.constantPressure());
    ui_->gradientPressureChk->setChecked(l.gradientPressureActive() != 0);
    ui_->gradientPresDsb->setValue(l.gradientPressure());
    ui_->gradPresElevelDsp->setValue(l.pressureGradientElevation());
    ui_->leakoffActiveChk->setChecked(l.leakOffActive() != 0);
    // A layer without a condition gets the first entry, while a name that is not in the list gives
    // -1 and leaves nothing selected.
    ui_->jointConditionCb->setCurrentIndex(
        l.jointCondition.isEmpty()
            ? 0
            : ui_->jointConditionCb->findText(l.jointCondition, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui_->jointTensileStrengthDsb->setValue(l.jointTensileStrength);
    ui_->jointFrictionAngleDsb->setValue(l.jointFriction);
    ui_->jointCohesionDsb->setValue(l.jointCohesion);
    ui_->jointApertureDsb->setValue(l.jointAperture);
    ui_->jointNormalStiffnessDsb->setValue(l.jointNormalStiffness);
    ui_->jointShearStiffnessDsb->setValue(l.jointShearStiffness);
    ui_->dilationAngleDsb->setValue(l.jointDilationAngle);
    ui_->zeroDilationSlipDsb->setValue(l.jointZeroDilationSlip);
    ui_->jointImpermeableCkb->setChecked(l.jointImpermeable);
    ui_->excludeFromSubLatticeCreationCkb->setChecked(l.excludeFromSubLattice);
}

// Reads the whole form into the given record, including disabled widgets and the fields of the
// kinds not chosen. The seam entries of a layer marked as joint are therefore still there if it is
// later turned back into a seam. The layer list itself is not touched.
void ImportDxfDlg::storeLayer(CADLayer& l) const {
    // If no button is checked, the record keeps the kind it came with.
    if (ui_->seamBt->isChecked())
        l.kind = CADLayer::SeamLayer;
    else if (ui_->noneBt->isChecked())
        l.kind = CADLayer::None;
    else if (ui_->jointBt->isChecked())
        l.kind = CADLayer::Joint;
    l.name = ui_->layerName->text();
    l.seamMaterial = ui_->seamMaterialTypeCb->currentText();
    l.stressActive = ui_->stressActiveChk->isChecked();
    l.sigma1 =
        DVect3(ui_->stressSigma1MagDsb->value(), ui_->stressSigma1DDDsb->value(), ui_->stressSigma1DipDsb->value());
    l.sigma2 =
        DVect3(ui_->stressSigma2MagDsb->value(), ui_->stressSigma2DDDsb->value(), ui_->stressSigma2DipDsb->value());
    l.sigma3 =
        DVect3(ui_->stressSigma3MagDsb->value(), ui_->stressSigma3DDDsb->value(), ui_->stressSigma3DipDsb->value());
    l.sigma1Gradient = ui_->stressSigma1GradDsb->value();
    l.sigma2Gradient = ui_->stressSigma2GradDsb->value();
    l.sigma3Gradient = ui_->stressSigma3GradDsb->value();
    l.flatJointModel = ui_->flatJointChk->isChecked();
    l.flatJointDiskRadiusMultiplier = ui_->fjDiskRadiusMultiplierDsb->value();
    l.flatJointContactPoints = ui_->fjNumberContactPointsSb->value();
    l.setPressureActive(ui_->pressureActiveChk->isChecked());
    // Adding works like combining bits here because each flag enters at most once: both boxes
    // ticked gives the sum, from which loadLayer picks out each flag again.
    l.setResetPressureMode((ui_->resetJointsPresureChk->isChecked() ? CADLayer::resetJointPressure : 0) +
                           (ui_->resetMatrixPressureChk->isChecked() ? CADLayer::resetMatrixPressure : 0));
    l.setConstantPressure(ui_->constPresDsb->value());
    l.setGradientPressureActive(ui_->gradientPressureChk->isChecked());
    l.setGradientPressure(ui_->gradientPresDsb->value());
    l.setPressureGradientElevation(ui_->gradPresElevelDsp->value());
    l.setLeakOffActive(ui_->leakoffActiveChk->isChecked());
    l.jointCondition = ui_->jointConditionCb->currentText();
    l.jointTensileStrength = ui_->jointTensileStrengthDsb->value();
    l.jointFriction = ui_->jointFrictionAngleDsb->value();
    l.jointCohesion = ui_->jointCohesionDsb->value();
    l.jointAperture = ui_->jointApertureDsb->value();
    l.jointNormalStiffness = ui_->jointNormalStiffnessDsb->value();
    l.jointShearStiffness = ui_->jointShearStiffnessDsb->value();
    l.jointDilationAngle = ui_->dilationAngleDsb->value();
    l.jointZeroDilationSlip = ui_->zeroDilationSlipDsb->value();
    l.jointImpermeable = ui_->jointImpermeableCkb->isChecked();
    l.excludeFromSubLattice = ui_->excludeFromSubLatticeCreationCkb->isChecked();
}

void ImportDxfDlg::acceptEntries() {
    // Starts from a default record rather than a copy of the old layer, so a CADLayer field that
    // storeLayer does not set returns to its default on OK. A new field has to be added there too.
    CADLayer layer;
    storeLayer(layer);
    // The material is required for seams alone; an empty text means that nothing is selected.
    if (layer.kind == CADLayer::SeamLayer && layer.seamMaterial.isEmpty()) {
        warn(nullptr, QStringLiteral("Error"), QStringLiteral("Please select a Seam material"));
        ui_->seamMaterialTypeCb->setFocus();
        return;
    }
    // The y and z parts of the packed stresses are the dip directions and dips; the magnitudes
    // play no part in the test.
    const double directions[3] = {layer.sigma1.y(), layer.sigma2.y(), layer.sigma3.y()};
    const double dips[3] = {layer.sigma1.z(), layer.sigma2.z(), layer.sigma3.z()};
    // This runs for each kind of layer and does not look at stressActive, so the three directions
    // must be valid even where the stresses are not used.
    if (!stressesOrthogonal(directions, dips)) {
        warn(this, QStringLiteral("STRESS DATA"),
             QStringLiteral("The model contains invalid stress information. The directions for the stresses must be "
                            "orthogonal."));
        ui_->stressSigma1DDDsb->setFocus();
        return;
    }
    // The friction angle matters here only when the strengths are typed in; with a named condition
    // the field is disabled and its number is not checked.
    if (layer.kind == CADLayer::Joint && layer.jointCondition == userDefinedText() && layer.jointFriction == 0.0) {
        warn(this, QStringLiteral("Invalid entry"),
             QStringLiteral("Please enter a value greater that ZERO for 'Friction'"));
        return;
    }
    // Reached with the -1 set by the constructor. Staying open would not help, since there is no
    // entry to write to, so the dialog closes as rejected.
    if (layerIndex_ < 0) {
        warn(nullptr, QStringLiteral("Error"), QStringLiteral("Invalid CAD layer index. Data was not saved"));
        reject();
        return;
    }
    // The index was compared with the list size in the constructor only, so the list must not
    // shrink while the dialog is open. The record is written before accept(), because the caller
    // rebuilds its table row from the list as soon as exec() returns.
    cadData_->layers[layerIndex_] = layer;
    accept();
}

void ImportDxfDlg::cancel() { reject(); }
