/*
 * Edits one seam of the model, or a new one when the row points at no existing seam. The
 * constructor connects the slots, fills the combo boxes and then calls loadSeam, whose changes
 * fire those slots so that dependent widgets and labels follow. saveAndClose goes the other way
 * through storeSeam, but into a separate Seam: the model is changed after the stress directions
 * and the material have passed their tests. seamTypeChanged and materialIndex_ carry the selected
 * material over a refill of the material list, and panel_ handles the geometry widgets.
 */
#include "SeamEditDlg.h"

#include "ui_SeamEditDlg.h"

#include "InputFormAccess.h"

#include "core/Kernel.h"
#include "model/ModelData.h"
#include "model/SeamDXF.h"
#include "validation/ModelChecks.h"

#include <QMessageBox>

#include <cmath>

using morvellattice::ModelChecks;
using morvellattice::Seam;

namespace {

// Serves both as the entry added to the spring-model list and as the name compared with the
// selection, so the two cannot drift apart in spelling.
constexpr const char* flatJoint = Seam::flatJointModelName;

} // namespace

SeamEditDlg::SeamEditDlg(bool editable, morvellattice::ModelData* model, int row, bool fieldUnits, QWidget* parent,
                         QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::seamEditDlgClass>()), model_(model), row_(row), inputForm_(inputForm) {
    ui_->setupUi(this);
    // Connected before anything is filled, because loading relies on the slots: selecting the
    // material writes the Carter labels, and setting the check boxes enables the pressure and
    // leak-off widgets.
    connect(ui_->seamInfinitePlaneRbt, &QRadioButton::toggled, this, &SeamEditDlg::selectSeamInfinitePlane);
    connect(ui_->seamClosedVolumeRbt, &QRadioButton::toggled, this, &SeamEditDlg::selectSeamClosedVolume);
    connect(ui_->shapeCb, qOverload<int>(&QComboBox::currentIndexChanged), this, &SeamEditDlg::selectShape);
    connect(ui_->seamMaterialCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { selectMaterial(ui_->seamMaterialCb->itemText(index)); });
    connect(ui_->springModelCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { selectSpringModel(ui_->springModelCb->itemText(index)); });
    connect(ui_->pressureActiveChk, &QCheckBox::toggled, this, &SeamEditDlg::enablePressureActive);
    connect(ui_->gradientPressureChk, &QCheckBox::toggled, this, &SeamEditDlg::enableGradientPressure);
    connect(ui_->leakoffActiveChk, &QCheckBox::toggled, this, &SeamEditDlg::enableLeakoffActive);
    connect(ui_->seamSaveBt, &QPushButton::clicked, this, &SeamEditDlg::saveAndClose);
    connect(ui_->seamCancelBt, &QPushButton::clicked, this, &QDialog::reject);
    panel_ = GeometryPanel::over(*ui_, ui_->seamThicknessDsb,
                                 {ui_->seamPoint1X, ui_->seamPoint1Y, ui_->seamPoint1Z, ui_->seamPoint2X,
                                  ui_->seamPoint2Y, ui_->seamPoint2Z, ui_->p1xLbl, ui_->p1yLbl, ui_->p1zLbl,
                                  ui_->p2xLbl, ui_->p2yLbl, ui_->p2zLbl});
    ui_->fileNameLbl->hide();
    // The model is written in saveAndClose alone, which this button starts, so disabling it is
    // what makes the dialog read-only towards the model.
    ui_->seamSaveBt->setEnabled(editable);

    // The material and spring-model lists have to be filled before loadSeam, which looks up the
    // seam's entries in them by text.
    fillMaterialCombo();
    panel_.fillShapes(true);

    const bool subGrid = InputFormAccess::checked(inputForm_, "subGridActiveChk");
    ui_->springModelCb->addItems(morvellattice::Kernel::me_ ? morvellattice::Kernel::me_->getSpringModelList()
                                                            : QStringList{QStringLiteral("Default Model")});
    // The flat-joint model is offered only while the form's sub-grid option is off.
    if (!subGrid) ui_->springModelCb->addItem(QLatin1String(flatJoint));

    // A row of -1, a row equal to the seam count or a null model all mean a new seam, shown from a
    // default Seam that has its spring model set.
    const bool existing = model_ && row_ >= 0 && row_ < int(model_->seams.size());
    Seam fresh;
    fresh.setSpringModel(QStringLiteral("Default Model"));
    // Both arms are Seam lvalues, so the reference binds to the model's own object. A copy would
    // slice a SeamDXF down to a Seam, and the dynamic_cast further down would no longer find the
    // file name.
    const Seam& seam = existing ? *model_->seams[size_t(row_)] : fresh;
    loadSeam(seam);
    // For an excavation or a DXF seam loadSeam checks no type button, and a button that is already
    // checked fires no slot, so the type is applied explicitly here.
    seamTypeChanged(seam.seamType());
    panel_.setUpShape(seam.shape(), seam.seamType() == Seam::InfinitePlane);

    // Just the titles and labels follow the unit system; the values shown are those stored in the
    // seam, without conversion.
    panel_.setUnitTitles(fieldUnits);
    ui_->stressGb->setTitle(fieldUnits ? QStringLiteral("In-situ stress (psi) - Gradient (psi/f)")
                                       : QStringLiteral("In-situ stress (MPa) - Gradient (MPa/m)"));
    ui_->constantPressureLbl->setText(fieldUnits ? QStringLiteral("Constant pressure (psi)")
                                                 : QStringLiteral("Constant pressure (MPa)"));
    ui_->presGradElevationLbl->setText(fieldUnits ? QStringLiteral("Elevation of ref. point (ft) *")
                                                  : QStringLiteral("Elevation of ref. point (m) *"));
    ui_->gradientPressureChk->setText(fieldUnits ? QStringLiteral("Gradient pressure (psi/ft)")
                                                 : QStringLiteral("Gradient pressure (MPa/m)"));

    // Both the object's class and its type have to say DXF. The position, type and size widgets
    // are disabled for such a seam, and the file name is shown while the type buttons are hidden.
    if (auto* dxf = dynamic_cast<const morvellattice::SeamDXF*>(&seam); dxf && seam.seamType() == Seam::DxfSeam) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{ui_->refPointAndOrientationGb, ui_->typeGb, ui_->shapeLbl, ui_->shapeCb,
                                             ui_->lengthLabel, ui_->lengthDsb, ui_->widthLbl, ui_->widthDsb,
                                             ui_->heightLbl, ui_->seamThicknessDsb, ui_->trianglePointsGb})
            w->setEnabled(false);
        ui_->fileNameLbl->setText(QStringLiteral("Seam read from DXF file '%1'").arg(dxf->filename));
        ui_->fileNameLbl->show();
        ui_->fileNameLbl->setEnabled(true);
        ui_->seamInfinitePlaneRbt->hide();
        ui_->seamClosedVolumeRbt->hide();
    }
    // Has to come after loadSeam: changing the combo there can run selectSpringModel, which looks
    // at the name alone, and this line adds the sub-grid condition.
    ui_->flatJointModelGb->setEnabled(!subGrid && seam.springModel() == QLatin1String(flatJoint));
}

SeamEditDlg::~SeamEditDlg() = default;

// The magnitudes are not passed on, so the directions have to be orthogonal even where the
// stresses are zero. The tolerance of 1e-5 leaves room for rounding in the computed directions.
bool SeamEditDlg::stressDirectionsOrthogonal(const DVect3& s1, const DVect3& s2, const DVect3& s3) {
    // (magnitude, dip direction, dip) each
    auto direction = [](const DVect3& s) { return ModelChecks::principalDirection(s.y(), s.z()); };
    return ModelChecks::directionsOrthogonal(direction(s1), direction(s2), direction(s3), 1e-5);
}

// Adding to the emptied combo makes the first material current and fires selectMaterial for it, so
// a caller has to set the wanted index afterwards. Without a model the list stays empty.
void SeamEditDlg::fillMaterialCombo() {
    ui_->seamMaterialCb->clear();
    if (!model_) return;
    for (const auto& entry : model_->materials)
        ui_->seamMaterialCb->addItem(QString::fromStdString(entry.first));
}

// Each change fires its slot, as the user's would.
void SeamEditDlg::loadSeam(const Seam& s) {
    ui_->labelLbl->setText(s.label());
    ui_->seamRefEastDsb->setValue(s.origin().x());
    ui_->seamRefNorthDsb->setValue(s.origin().y());
    ui_->seamRefUpDsb->setValue(s.origin().z());
    ui_->seamDipDsb->setValue(s.dip());
    ui_->seamDipDirDsb->setValue(s.dipDirection());
    // A material that is not in the list gives -1, which leaves the combo without a selection;
    // saveAndClose then reads an empty name and asks for a material.
    materialIndex_ =
        ui_->seamMaterialCb->findText(QString::fromStdString(s.material()), Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui_->seamMaterialCb->setCurrentIndex(materialIndex_);
    ui_->seamThicknessDsb->setValue(s.thickness());
    panel_.showShape(s.shape());
    ui_->widthDsb->setValue(s.width());
    ui_->lengthDsb->setValue(s.length());
    // Checking a button runs seamTypeChanged, which refills the material list and restores the
    // index it finds selected. The material therefore has to be set before these two lines.
    if (s.seamType() == Seam::InfinitePlane) ui_->seamInfinitePlaneRbt->setChecked(true);
    if (s.seamType() == Seam::ClosedVolume) ui_->seamClosedVolumeRbt->setChecked(true);
    ui_->seamGlobalCordinateCkb->setChecked(s.usesGlobalCoordinate());
    ui_->seamPoint1X->setValue(s.point1().x());
    ui_->seamPoint1Y->setValue(s.point1().y());
    ui_->seamPoint1Z->setValue(s.point1().z());
    ui_->seamPoint2X->setValue(s.point2().x());
    ui_->seamPoint2Y->setValue(s.point2().y());
    ui_->seamPoint2Z->setValue(s.point2().z());
    ui_->stressActiveChk->setChecked(s.stressActive());
    // x, y and z of a sigma are its magnitude, dip direction and dip. storeSeam reads the fields
    // back in the same order, so a change of layout has to be made in both places.
    const DVect3* sigmas[] = {&s.sigma1(), &s.sigma2(), &s.sigma3()};
    QDoubleSpinBox* const fields[3][3] = {{ui_->stressSigma1MagDsb, ui_->stressSigma1DDDsb, ui_->stressSigma1DipDsb},
                                          {ui_->stressSigma2MagDsb, ui_->stressSigma2DDDsb, ui_->stressSigma2DipDsb},
                                          {ui_->stressSigma3MagDsb, ui_->stressSigma3DDDsb, ui_->stressSigma3DipDsb}};
    for (int i = 0; i < 3; ++i) {
        fields[i][0]->setValue(sigmas[i]->x());
        fields[i][1]->setValue(sigmas[i]->y());
        fields[i][2]->setValue(sigmas[i]->z());
    }
    ui_->stressSigma1GradDsb->setValue(s.sigma1Gradient());
    ui_->stressSigma2GradDsb->setValue(s.sigma2Gradient());
    ui_->stressSigma3GradDsb->setValue(s.sigma3Gradient());
    ui_->springModelCb->setCurrentIndex(
        ui_->springModelCb->findText(s.springModel(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui_->fjDiskRadiusMultiplierDsb->setValue(s.flatJointDiskRadiusMultiplier());
    ui_->fjNumberContactPointsSb->setValue(s.flatJointNumberOfContactPoints());
    ui_->pressureActiveChk->setChecked(s.initializePressureActive());
    ui_->resetJointsPresureChk->setChecked(s.initializesFractures());
    ui_->resetMatrixPressureChk->setChecked(s.initializePressureTypeExceeds3());
    ui_->constPresDsb->setValue(s.constantPressure());
    ui_->gradientPressureChk->setChecked(s.applyPressureGradient());
    ui_->gradientPresDsb->setValue(s.pressureGradient());
    ui_->gradPresElevelDsp->setValue(s.pressureGradElevation());
    ui_->leakoffActiveChk->setChecked(s.carterLeakoffActive());
}

void SeamEditDlg::storeSeam(Seam& s) const {
    s.setLabel(ui_->labelLbl->text());
    s.setOrigin(DVect3(ui_->seamRefEastDsb->value(), ui_->seamRefNorthDsb->value(), ui_->seamRefUpDsb->value()));
    s.setDip(ui_->seamDipDsb->value());
    s.setDipDirection(ui_->seamDipDirDsb->value());
    s.setMaterial(ui_->seamMaterialCb->currentText().toStdString());
    s.setThickness(ui_->seamThicknessDsb->value());
    s.setWidth(ui_->widthDsb->value());
    s.setLength(ui_->lengthDsb->value());
    s.setShape(GeometryPanel::shapeCodeFromName(ui_->shapeCb->currentText()));
    // With neither button checked, s keeps the type it came with. saveAndClose relies on this when
    // it sets the excavation type before calling here.
    if (ui_->seamInfinitePlaneRbt->isChecked())
        s.setSeamType(Seam::InfinitePlane);
    else if (ui_->seamClosedVolumeRbt->isChecked())
        s.setSeamType(Seam::ClosedVolume);
    s.setUsesGlobalCoordinate(ui_->seamGlobalCordinateCkb->isChecked());
    s.setPoint1(DVect3(ui_->seamPoint1X->value(), ui_->seamPoint1Y->value(), ui_->seamPoint1Z->value()));
    s.setPoint2(DVect3(ui_->seamPoint2X->value(), ui_->seamPoint2Y->value(), ui_->seamPoint2Z->value()));
    s.setStressActive(ui_->stressActiveChk->isChecked());
    s.setSigmas(
        DVect3(ui_->stressSigma1MagDsb->value(), ui_->stressSigma1DDDsb->value(), ui_->stressSigma1DipDsb->value()),
        DVect3(ui_->stressSigma2MagDsb->value(), ui_->stressSigma2DDDsb->value(), ui_->stressSigma2DipDsb->value()),
        DVect3(ui_->stressSigma3MagDsb->value(), ui_->stressSigma3DDDsb->value(), ui_->stressSigma3DipDsb->value()));
    s.setStressGradients(DVect3(ui_->stressSigma1GradDsb->value(), ui_->stressSigma2GradDsb->value(),
                                ui_->stressSigma3GradDsb->value()));
    // Has to follow the setters of type, width and length: an infinite plane is stored with no
    // extent, so 50 by 30 left in the fields becomes 0 by 0.
    if (s.seamType() == Seam::InfinitePlane) {
        s.setWidth(0.0);
        s.setLength(0.0);
    }
    s.setSpringModel(ui_->springModelCb->currentText());
    s.setFlatJointDiskRadiusMultiplier(ui_->fjDiskRadiusMultiplierDsb->value());
    s.setFlatJointNumberOfContactPoints(ui_->fjNumberContactPointsSb->value());
    s.setInitializePressureActive(ui_->pressureActiveChk->isChecked());
    // The two boxes are packed into one number, 1 for joints and 4 for the matrix: none gives 0,
    // both give 5. loadSeam recognises the matrix part by a value above 3, which holds for 4 and 5
    // but not for 1.
    s.setInitializePressureType((ui_->resetJointsPresureChk->isChecked() ? 1 : 0) +
                                (ui_->resetMatrixPressureChk->isChecked() ? 4 : 0));
    s.setConstantPressure(ui_->constPresDsb->value());
    s.setApplyPressureGradient(ui_->gradientPressureChk->isChecked());
    s.setPressureGradient(ui_->gradientPresDsb->value());
    s.setPressureGradElevation(ui_->gradPresElevelDsp->value());
    s.setCarterLeakoffActive(ui_->leakoffActiveChk->isChecked());
}

void SeamEditDlg::seamTypeChanged(int type) {
    if (type == Seam::DxfSeam) return;
    if (type == Seam::Excavation) {
        // Read before clear(), which resets the combo's index to -1.
        materialIndex_ = ui_->seamMaterialCb->currentIndex();
        ui_->seamMaterialCb->clear();
        ui_->seamMaterialCb->addItem(QStringLiteral("None"));
        ui_->seamMaterialCb->setEnabled(false);
        ui_->seamMaterialLbl->setEnabled(false);
    } else {
        // The material shown is kept over a change of type (the list of an
        // excavation holds only "None").
        if (ui_->seamMaterialCb->isEnabled()) materialIndex_ = ui_->seamMaterialCb->currentIndex();
        // The refill leaves the first material selected, so the kept index is set again after it;
        // without that, a change of type would silently switch the seam's material.
        fillMaterialCombo();
        ui_->seamMaterialCb->setEnabled(true);
        ui_->seamMaterialLbl->setEnabled(true);
        ui_->seamMaterialCb->setCurrentIndex(materialIndex_);
    }
    panel_.typeChanged(type);
}

// The bool is ignored, so this also runs when the button loses its check. With exclusive radio
// buttons Qt unchecks the old one before it reports the new one, so the call for the newly checked
// type comes last and its layout stays.
void SeamEditDlg::selectSeamInfinitePlane(bool) { seamTypeChanged(Seam::InfinitePlane); }

void SeamEditDlg::selectSeamClosedVolume(bool) { seamTypeChanged(Seam::ClosedVolume); }

void SeamEditDlg::selectShape(int) {
    // The panel is filled in after the constructor connects this handler.
    if (panel_.shape) panel_.applyShownShape();
}

void SeamEditDlg::selectMaterial(const QString& name) {
    if (!model_) return;
    const auto found = model_->materials.find(name.toStdString());
    // An unknown name, such as the "None" of an excavation or the empty text of a cleared list,
    // leaves the labels as they are.
    if (found == model_->materials.end()) return;
    // Five decimals in exponent form keep small coefficients readable: 0.00012 is shown as
    // 1.20000e-04. The unit system changes the label's unit text, not the number.
    const QString leakOff = QString::number(found->second.carterLeakOff, 'e', 5);
    const QString spurt = QString::number(found->second.carterSpurtLoss, 'e', 5);
    if (model_->useFieldUnits) {
        ui_->carterLeakOffCoefLbl->setText(
            QStringLiteral("Carter leak-off coefficient:   %1  ft/sqrt(sec)").arg(leakOff));
        ui_->carterSpurrLossCoefLbl->setText(QStringLiteral("Carter spurr-loss coefficient: %1  ft").arg(spurt));
    } else {
        ui_->carterLeakOffCoefLbl->setText(
            QStringLiteral("Carter leak-off coefficient:    %1 m/sqrt(sec)").arg(leakOff));
        ui_->carterSpurrLossCoefLbl->setText(QStringLiteral("Carter spurr-loss coefficient:  %1 m").arg(spurt));
    }
}

void SeamEditDlg::selectSpringModel(const QString& name) {
    ui_->flatJointModelGb->setEnabled(name == QLatin1String(flatJoint));
}

void SeamEditDlg::enablePressureActive(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->resetJointsPresureChk, ui_->resetMatrixPressureChk,
                                         ui_->constantPressureLbl, ui_->constPresDsb, ui_->gradientPressureChk})
        w->setEnabled(on);
    // The gradient fields depend on this box as well as on their own, so they are worked out again
    // here.
    enablePressureGradient();
}

void SeamEditDlg::enableGradientPressure(bool) { enablePressureGradient(); }

void SeamEditDlg::enablePressureGradient() {
    // Switching pressure off disables the gradient fields but leaves the gradient box ticked, so
    // the fields return when pressure is switched on again.
    const bool on = ui_->pressureActiveChk->isChecked() && ui_->gradientPressureChk->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->gradientPresDsb, ui_->presGradElevationLbl,
                                                      ui_->gradPresElevelDsp, ui_->presGradElevRefPointLbl})
        w->setEnabled(on);
}

void SeamEditDlg::enableLeakoffActive(bool on) {
    ui_->carterLeakOffCoefLbl->setEnabled(on);
    ui_->carterSpurrLossCoefLbl->setEnabled(on);
}

void SeamEditDlg::saveAndClose() {
    const bool existing = model_ && row_ >= 0 && row_ < int(model_->seams.size());
    const Seam* original = existing ? model_->seams[size_t(row_)] : nullptr;
    // Filled apart from the model, so a refused save leaves the seam in the list unchanged.
    Seam working;
    // No type button stands for an excavation (read from a project file):
    // it stays one, with its own material behind the list's "None".
    const bool excavation = original && original->seamType() == Seam::Excavation;
    if (excavation) working.setSeamType(Seam::Excavation);
    storeSeam(working);
    // Has to come after storeSeam, which has just written the list's "None" as the material.
    if (excavation) working.setMaterial(original->material());
    const auto refuse = [this](QWidget* focus, const QString& title, const QString& text) {
        QMessageBox::warning(this, title, text, QMessageBox::Ok);
        focus->setFocus();
    };
    // Tested whether or not the seam's stress is switched on, since the directions are stored in
    // both cases.
    if (!stressDirectionsOrthogonal(working.sigma1(), working.sigma2(), working.sigma3()))
        return refuse(ui_->stressSigma1DDDsb, QStringLiteral("STRESS DATA"),
                      QStringLiteral("The model contains invalid in-situ stress information. The directions of the "
                                     "stresses must be orthogonal."));
    // An excavation (reachable only from a project file) carries no material.
    if (working.material().empty() && working.seamType() != Seam::Excavation)
        return refuse(ui_->seamMaterialCb, QStringLiteral("MATERIAL"),
                      QStringLiteral("You must select a Seam Material"));
    // accept() hides the dialog, but this function runs on and changes the model afterwards. A
    // caller waiting in exec() gets control after that and sees the new values; a slot connected
    // directly to accepted() still sees the old ones.
    accept();
    if (!model_) return;
    if (!existing) {
        auto* seam = new Seam;
        *seam = working;
        // The counter is raised first and then used: from 7, the new seam gets number 8 and the
        // counter stays at 8. The raw pointer is handed to the model's list, and the dialog keeps
        // none.
        seam->setSeamId(++model_->seamIdCounter);
        model_->seams.push_back(seam);
    } else {
        // Joint sets name their seams by number: an edited seam keeps its
        // own. A DXF seam also keeps its faces, its file name and its type.
        Seam* seam = model_->seams[size_t(row_)];
        // Number and type are read before assignFrom and put back after it, because working is a
        // fresh Seam that has neither the number nor the DXF type.
        const int32_t number = seam->seamId();
        const bool dxf = seam->seamType() == Seam::DxfSeam;
        seam->assignFrom(working);
        seam->setSeamId(number);
        if (dxf) seam->setSeamType(Seam::DxfSeam);
    }
    // Reached for a new and an edited seam alike, once the model holds the new values; a refused
    // save or a null model returns earlier and reports nothing.
    InputFormAccess::reportChange(inputForm_);
}
