#include "HfGui.h"

#include "dialogs/NoLatticeModel.h"

#include "DatasetFile.h"
#include "DepletionDomainGuiItem.h"
#include "EditWellGeometryItem.h"
#include "HfBoreholeGuiItem.h"
#include "HistoryGuiItem.h"
#include "JointsetGuiItem.h"
#include "ResolutionDomainGuiItem.h"
#include "SeamGuiItem.h"
#include "SimSequenceItem.h"
#include "TwoColumnTableReader.h"

#include "core/Kernel.h"
#include "dialogs/WellGeometryImportDlg.h"
#include "model/ModelData.h"
#include "project/TableSchemas.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>
#include <array>
#include <limits>

HfGui* hfGuiInstance = nullptr;

// The icons live in this static library; nothing else references them.
static void initFormResources() { Q_INIT_RESOURCE(hfform); }

namespace {

constexpr double largestDouble = std::numeric_limits<double>::max();
constexpr const char* noBaseFluid = "NONE";
constexpr int featuresTab = 2;
constexpr int hydraulicFracturingTab = 3;

// A number in exponent format with the given digits after the point.
QString exponent(double value, int digits) { return QStringLiteral("%1").arg(value, 0, 'e', digits); }
QString exponent6(double value) { return exponent(value, 6); }

// The two headers and widths of a proppant table, creating its item model
// on first use.
void setTableHeaders(QTableView* view, const QStringList& labels, std::initializer_list<int> widths) {
    auto* items = qobject_cast<QStandardItemModel*>(view->model());
    if (!items) {
        items = new QStandardItemModel(0, labels.size(), view);
        view->setModel(items);
    }
    items->setHorizontalHeaderLabels(labels);
    // never narrower than the column's title
    QHeaderView* header = view->horizontalHeader();
    int column = 0;
    for (int width : widths) {
        header->resizeSection(column, std::max(width, header->sectionSizeHint(column)));
        ++column;
    }
}

// One face of the model box: the record's fixed flag and value, the box and
// the spin box that show them.
template <class Record> struct Face {
    bool Record::*fixed;
    double Record::*value;
    QCheckBox* box;
    QDoubleSpinBox* spin;
};

// North, south, east, west, top (up), bottom (down).
std::array<Face<morvellattice::FluidSettings>, 6> pressureFaces(const Ui::HfGuiClass& ui) {
    using F = morvellattice::FluidSettings;
    return {{{&F::pressureBoundaryNorth, &F::boundaryPressureNorth, ui.fluidBCNCb, ui.fluidBCNDsb},
             {&F::pressureBoundarySouth, &F::boundaryPressureSouth, ui.fluidBCSCb, ui.fluidBCSDsb},
             {&F::pressureBoundaryEast, &F::boundaryPressureEast, ui.fluidBCECb, ui.fluidBCEDsb},
             {&F::pressureBoundaryWest, &F::boundaryPressureWest, ui.fluidBCWCb, ui.fluidBCWDsb},
             {&F::pressureBoundaryTop, &F::boundaryPressureTop, ui.fluidBCUCb, ui.fluidBCUDsb},
             {&F::pressureBoundaryBottom, &F::boundaryPressureBottom, ui.fluidBCDCb, ui.fluidBCDDsb}}};
}

std::array<Face<morvellattice::ModelData>, 6> temperatureFaces(const Ui::HfGuiClass& ui) {
    using M = morvellattice::ModelData;
    return {{{&M::fixNorthTemperature, &M::temperatureBcNorth, ui.thermalBCNCb, ui.thermalBCNDsb},
             {&M::fixSouthTemperature, &M::temperatureBcSouth, ui.thermalBCSCb, ui.thermalBCSDsb},
             {&M::fixEastTemperature, &M::temperatureBcEast, ui.thermalBCECb, ui.thermalBCEDsb},
             {&M::fixWestTemperature, &M::temperatureBcWest, ui.thermalBCWCb, ui.thermalBCWDsb},
             {&M::fixTopTemperature, &M::temperatureBcTop, ui.thermalBCUCb, ui.thermalBCUDsb},
             {&M::fixBottomTemperature, &M::temperatureBcBottom, ui.thermalBCDCb, ui.thermalBCDDsb}}};
}

} // namespace

HfGui::HfGui(morvellattice::ModelData* model, QWidget* parent) : QWidget(parent, Qt::WindowFlags()), model_(model) {
    initFormResources();
    hfGuiInstance = this;
    GuiItem::setInputForm(this);
    ui.setupUi(this);
    for (const QWidget* w : findChildren<QWidget*>()) {
        // the line edits inside spin and combo boxes are parts of those
        const bool part = qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) ||
                          qobject_cast<const QComboBox*>(w->parentWidget());
        if (!part && (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
                      qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
                      qobject_cast<const QPlainTextEdit*>(w)))
            inputs_.push_back(w);
    }

    ui.fluidUPresDsb->setMaximum(largestDouble);
    ui.gradientPresDsb->setMaximum(largestDouble);

    setValidator(ui.solutionParticleSizeEdt, particleSizeValidator_, 0, 1e16, 14);
    setValidator(ui.rockLengthEdt, lengthValidator_, 0, 1e16, 14);
    setValidator(ui.rockWidthEdt, widthValidator_, 0, 1e16, 14);
    setValidator(ui.rockHeightEdt, heightValidator_, 0, 1e16, 14);
    setValidator(ui.stressCalibVelEdt, calibVelocityValidator_, -1e16, 1e16, 14);
    setValidator(ui.stressSigma1MagEdt, sigma1Validator_, -1e13, 1e13, 3);
    setValidator(ui.stressSigma2MagEdt, sigma2Validator_, -1e13, 1e13, 3);
    setValidator(ui.stressSigma3MagEdt, sigma3Validator_, -1e13, 1e13, 3);
    setValidator(ui.overrideMinStressRefEdt, minStressRefValidator_, -1e13, 1e13, 14);
    setValidator(ui.implicitConvergenceFactorEdt, implicitConvergenceValidator_, 1e-10, 1, 14);

    seamItem_ = new SeamGuiItem(model_, false, this);
    jointSetItem_ = new JointsetGuiItem(model_, false, this);
    historyItem_ = new HistoryGuiItem(model_, false, this);
    boreholeItem_ = new HfBoreholeGuiItem(model_, false, this);
    resolutionItem_ = new ResolutionSpecGuiItem(model_, false, this);
    depletionItem_ = new DepletionSpecGuiItem(model_, false, this);
    simSequenceItem_ = new SimSequenceItem(model_, false, this);
    wellGeometryItem_ = new EditWellGeometryItem(model_, false, this);

    for (QObject* box : {ui.rockRefPointEastDsb, ui.rockRefPointNorthDsb, ui.rockRefPointUpDsb, ui.azimuthDsb})
        connect(box, SIGNAL(valueChanged(double)), this, SLOT(valueChanged(double)));
    for (QObject* edit : {ui.rockLengthEdt, ui.rockWidthEdt, ui.rockHeightEdt})
        connect(edit, SIGNAL(textChanged(const QString&)), this, SLOT(valueChanged(const QString&)));
    connect(ui.stressCalibModeChkBox, SIGNAL(toggled(bool)), this, SLOT(onCalibrationModeChanged(bool)));
    // The main window's lock of the simulation settings (enableSimulationVariables)
    // is connected by the shell, which owns the main window.
    connect(ui.useFieldUnitsChk, SIGNAL(toggled(bool)), this, SLOT(loadLabels(bool)));
    connect(this, SIGNAL(allowApertureChangeCbxToggled(bool)), ui.histSaApertureCapDsb, SLOT(setEnabled(bool)));
    connect(this, SIGNAL(allowApertureChangeCbxToggled(bool)), ui.histSaUseThisApertureCapChk, SLOT(setEnabled(bool)));
    connect(ui.fluidTimeStepFactorDsb, SIGNAL(valueChanged(const double&)), this,
            SLOT(on_fluidTimeStepFactorChanged(const double&)));
    for (QObject* box : {ui.subGridBottomXDsb, ui.subGridBottomYDsb, ui.subGridBottomZDsb, ui.subGridTopXDsb,
                         ui.subGridTopYDsb, ui.subGridTopZDsb})
        connect(box, SIGNAL(valueChanged(const QString&)), this, SLOT(valueChanged(const QString&)));
    connect(ui.sinkActiveChk, SIGNAL(toggled(bool)), this, SLOT(valueChanged(bool)));
    connect(ui.sinkSetFixedBoundaryChk, SIGNAL(toggled(bool)), this, SLOT(valueChanged(bool)));
    for (QObject* box : {ui.sinkPressureDsb, ui.sinkRadiusDsb, ui.sinkLengthDsb, ui.sinkDipDsb, ui.sinkDipDirectionDsb,
                         ui.sinkPresGradZDsb, ui.sinkCoordXDsb, ui.sinkCoordYDsb, ui.sinkCoordZDsb})
        connect(box, SIGNAL(valueChanged(const QString&)), this, SLOT(valueChanged(const QString&)));
    connect(ui.sinkUsesGlobalCoordinateCkb, SIGNAL(toggled(bool)), this, SLOT(valueChanged(bool)));
    connect(ui.multisteppingActiveChk, SIGNAL(toggled(bool)), this, SLOT(valueChanged(bool)));

    // The first load runs as a reload: a model kept in oil-field units must
    // not have its tables converted again when its unit box is ticked.
    loading_ = true;
    populateRockComboBoxes(ui.springModelCb, ui.rockMaterialCb);
    loadRockPage();
    loadRockPicture();

    bindTable(ui.featJointSetTableView, jointSetItem_);
    bindTable(ui.featSeamTableView, seamItem_);

    populateFluidPropComboBoxes();
    loadFluidPage();
    populateProppantProp();
    loadProppantPage();

    bindTable(ui.historyTableView, historyItem_);
    bindTable(ui.hfBoreholeTableView, boreholeItem_);
    ui.msEventTypeCb->addItem(QIcon(), QStringLiteral("Shear Events"), 0);
    ui.msEventTypeCb->addItem(QIcon(), QStringLiteral("Tensile Events"), 1);
    ui.msEventTypeCb->addItem(QIcon(), QStringLiteral("Shear and Tensile Events"), 2);
    loadThermalPage();
    loadSolutionPage();
    bindTable(ui.resolutionSpecTableView, resolutionItem_);
    bindTable(ui.depletionTableView, depletionItem_);

    simSequenceItem_->setMoveButtons(ui.simSequenceUpBt, ui.simSequenceDownBt);
    bindTable(ui.simSequenceTableView, simSequenceItem_);

    connect(wellGeometryItem_, SIGNAL(updateHFPage()), this, SLOT(onUpdateHFPage()));
    bindTable(ui.wellGeometryTableView, wellGeometryItem_);

    const bool calibration = model_ && model_->calibrationMode;
    const bool substeps = model_ && model_->substepActive;
    ui.stressCalibGroup->setEnabled(calibration);
    ui.solutionMultistepMaxValSb->setEnabled(substeps);
    ui.solutionMultistepFactorDsb->setEnabled(substeps);
    ui.implicitSolverDataGb->setEnabled(ui.fluidTimeStepFactorDsb->value() > 1.0);

    if (model_) {
        selectFluid(ui.fluidPropCb, model_->fluid.fluidType);
        selectFluid(ui.baseFluidPropCb, model_->fluid.baseFluidType);
        selectFluid(ui.highViscFluidPropCb, model_->fluid.highViscosityFluidType);
    }
    loading_ = false;

    loadLabels(ui.useFieldUnitsChk->isChecked());

    setValidator(ui.simplifiedMaxFluidTimeStepEdt, maxFluidTimeStepValidator_, 0, 999999.999, 12);
    setValidator(ui.advectionTimeStepFactorEdt, advectionTimeStepFactorValidator_, 0, 999999.999, 12);
    setValidator(ui.simpReferenceYoungModulusEdt, referenceYoungModulusValidator_, 0, 1e21, 6);
    ui.simpReferenceYoungModulusEdt->setText(
        exponent6(model_ ? model_->smallestYoungsModulusFromRockProps() : largestDouble));
    setValidator(ui.simpPressureDropRelaxFactEdt, pressureDropRelaxFactValidator_, 1e-8, 1, 6);
    ui.simpPressureDropRelaxFactEdt->setText(exponent6(0.0001));

    accumulatorValidators_ = {{&accumAvePipeLenValidator_, ui.accumAvePipeLenEdt},
                              {&accumUnbalFlowRateValidator_, ui.accumUnbalFlowRateEdt},
                              {&accumMaxFlowRateValidator_, ui.accumMaxFlowRateEdt},
                              {&accumFlowRateValidator_, ui.accumFlowRateEdt},
                              {&accumPropConcIncValidator_, ui.accumPropConcIncEdt},
                              {&accumNodalForcesValidator_, ui.accumNodalForcesEdt},
                              {&accumMomentValidator_, ui.accumMomentEdt}};
    for (auto& [member, edit] : accumulatorValidators_)
        setValidator(edit, *member, 0, 1e21, 6);

    if (model_) setModelEnabledStates();
    rememberShown();
    reportOutOfRange();
}

HfGui::~HfGui() {
    if (hfGuiInstance == this) hfGuiInstance = nullptr;
    if (GuiItem::inputForm() == this) GuiItem::setInputForm(nullptr);
}

void HfGui::setValidator(QLineEdit* edit, QDoubleValidator*& member, double bottom, double top, int decimals) {
    member = new QDoubleValidator(bottom, top, 14, edit);
    member->setNotation(QDoubleValidator::ScientificNotation);
    member->setDecimals(decimals);
    edit->setValidator(member);
}

template <class Item> void HfGui::bindTable(QTableView* view, Item* item) {
    connect(view, SIGNAL(doubleClicked(QModelIndex)), item, SLOT(editRow(QModelIndex)));
    item->setupTable(view);
    item->populate();
}

bool HfGui::noLatticeModel() { return morvellattice::noLatticeModel(); }

// The enabled states that follow from the model, after the first load.
void HfGui::setModelEnabledStates() {
    const morvellattice::ModelData& m = *model_;
    on_fjModelActiveChk_toggled(ui.fjModelActiveChk->isChecked());
    ui.fixedApertureCapDsb->setEnabled(m.applyApertureCap == 1);
    ui.clusterAverageApertureFactorDsb->setEnabled(m.applyApertureCap != 1);
    on_allowApertureChangeCbx_toggled(m.allowApertureChange);
    ui.pressureBoundaryConditionsGb->setEnabled(m.rollerFarFieldBoundary);
    ui.thermalBoundaryConditionsGb->setEnabled(m.rollerFarFieldBoundary);
    on_presGradFractureChk_toggled((m.fluid.resetPressureType & 1) != 0);
    on_presGradMatrixChk_toggled((m.fluid.resetPressureType & 4) != 0);
    ui.gradientPresDsb->setEnabled(m.fluid.applyPressureGradient);
    ui.presGradElevationDsb->setEnabled(m.fluid.applyPressureGradient);
    ui.simpReferenceYoungModulusLbl->setEnabled(!m.simplifiedUsesSmallestYoungsModulus);
    ui.simpReferenceYoungModulusEdt->setEnabled(!m.simplifiedUsesSmallestYoungsModulus);
    const bool stressTable = m.proppant.permeabilityMethod == 0;
    ui.propConductivityVsStressGb->setEnabled(stressTable);
    ui.permFunctionConductivityCurveNameCb->setEnabled(!stressTable);
    emit permFunctionStressChkToggled(stressTable);
    ui.histSaApertureCapDsb->setEnabled(m.stimulatedAreaUseApertureCap);
    const bool slurry = m.proppant.slurryViscosityEffect != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui.propEffectSlurryViscNoltesFormulaChk, ui.propEffectSlurryViscKecksFormulaChk,
             ui.propConcMaxfracViscCalcDsb, ui.propConcMaxfracViscCalcLbl1, ui.lpropConcMaxfracViscCalcLbl2})
        w->setEnabled(slurry);
    on_baseFluidPropCb_currentIndexChanged(QString(m.fluid.baseFluidType));
    ui.accumulatorLimitsGb->setEnabled(m.deterministicBehaviorType == 2);
}

// ---------------------------------------------------------------- filling

void HfGui::populateRockComboBoxes(QComboBox* springModels, QComboBox* materials) {
    disconnect(springModels, SIGNAL(currentIndexChanged(QString)), nullptr, nullptr);
    disconnect(materials, SIGNAL(currentIndexChanged(QString)), nullptr, nullptr);
    springModels->clear();
    materials->clear();
    if (morvellattice::Kernel::me_) springModels->addItems(morvellattice::Kernel::me_->getSpringModelList());
    if (model_)
        for (const auto& entry : model_->materials)
            materials->addItem(QString::fromStdString(entry.first));
    connect(springModels, SIGNAL(currentIndexChanged(QString)), this,
            SLOT(on_springModelCb_currentIndexChanged(QString)));
    connect(materials, SIGNAL(currentIndexChanged(QString)), this,
            SLOT(on_rockMaterialCb_currentIndexChanged(QString)));
}

void HfGui::populateFluidComboBox(QComboBox* box) {
    const bool hadSelection = box->currentIndex() >= 0;
    const QString kept = box->currentText();
    const bool base = box == ui.baseFluidPropCb;
    if (base) disconnect(box, SIGNAL(currentIndexChanged(QString)), nullptr, nullptr);
    box->clear();
    if (base) box->addItem(QString::fromLatin1(noBaseFluid));
    const QString baseFluid = ui.baseFluidPropCb->currentText();
    if (model_)
        for (const auto& entry : model_->fluids) {
            const QString name = QString::fromStdString(entry.first);
            if (box == ui.highViscFluidPropCb && name == baseFluid) continue;
            box->addItem(name);
        }
    if (hadSelection) box->setCurrentIndex(box->findText(kept, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (base)
        connect(box, SIGNAL(currentIndexChanged(QString)), this, SLOT(on_baseFluidPropCb_currentIndexChanged(QString)));
}

void HfGui::selectFluid(QComboBox* box, const QString& name) {
    populateFluidComboBox(box);
    int index = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && !name.isEmpty()) {
        QString capitalised = name;
        capitalised[0] = capitalised[0].toUpper();
        index = box->findText(capitalised, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    // A name the list lacks shows no selection (the refill may have chosen
    // the first entry); the model keeps the name.
    box->setCurrentIndex(index);
}

void HfGui::populateProppantProp() {
    if (fieldUnits()) {
        setTableHeaders(ui.propConductivityVsStressTbl, {"Fract. permability (mD)", "Stress (psi)"}, {140, 100});
        setTableHeaders(ui.propVelVsConcentrationTbl,
                        {"Settling velocity (dimensionless)", "Concentration (dimensionless)"}, {120, 120});
    } else {
        setTableHeaders(ui.propConductivityVsStressTbl, {"Fract. permability (m^2)", "Stress (MPa)"}, {140, 100});
        setTableHeaders(ui.propVelVsConcentrationTbl,
                        {"Settling velocity(dimensionless)", "Concentration(dimensionless)"}, {120, 120});
    }
}

// ---------------------------------------------------------------- loading

void HfGui::selectSpringModel() {
    if (!model_) return;
    const QString& name = model_->springModel;
    const int index = ui.springModelCb->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && name.isEmpty()) {
        // no name is the built-in model, the list's first entry; the model
        // keeps its empty name until the user picks one
        const QSignalBlocker quiet(ui.springModelCb);
        ui.springModelCb->setCurrentIndex(0);
        return;
    }
    ui.springModelCb->setCurrentIndex(index);
}

void HfGui::loadRockPage() {
    if (!model_) return;
    const morvellattice::ModelData& m = *model_;
    selectSpringModel();
    ui.rockMaterialCb->setCurrentIndex(
        ui.rockMaterialCb->findText(QString::fromStdString(m.material), Qt::MatchExactly | Qt::MatchCaseSensitive));
    showValue(ui.rockRefPointEastDsb, m.referencePoint.x());
    showValue(ui.rockRefPointNorthDsb, m.referencePoint.y());
    showValue(ui.rockRefPointUpDsb, m.referencePoint.z());
    showValue(ui.azimuthDsb, m.azimuth);
    ui.rockLengthEdt->setText(exponent(m.length, 8));
    ui.rockWidthEdt->setText(exponent(m.width, 8));
    ui.rockHeightEdt->setText(exponent(m.height, 8));
    const DVect3* sigmas[] = {&m.sigma1, &m.sigma2, &m.sigma3};
    QLineEdit* magnitudes[] = {ui.stressSigma1MagEdt, ui.stressSigma2MagEdt, ui.stressSigma3MagEdt};
    QDoubleSpinBox* directions[] = {ui.stressSigma1DDDsb, ui.stressSigma2DDDsb, ui.stressSigma3DDDsb};
    QDoubleSpinBox* dips[] = {ui.stressSigma1DipDsb, ui.stressSigma2DipDsb, ui.stressSigma3DipDsb};
    for (int i = 0; i < 3; ++i) {
        // Three decimals, as the validator takes them: in exponent format
        // with three digits a magnitude of 123.45 would come back as 123.5.
        magnitudes[i]->setText(QString::number(sigmas[i]->x(), 'f', 3));
        showValue(directions[i], sigmas[i]->y());
        showValue(dips[i], sigmas[i]->z());
    }
    showValue(ui.stressSigma1GradDsb, m.sigma1Gradient);
    showValue(ui.stressSigma2GradDsb, m.sigma2Gradient);
    showValue(ui.stressSigma3GradDsb, m.sigma3Gradient);
    ui.overrideMinStressRefEdt->setText(exponent6(m.overrideMinStressReference));
    ui.stressCalibVelEdt->setText(exponent(m.calibrationVelocity, 8));
    showValue(ui.stressCalibConfPressDsb, m.calibrationConfinementPressure);
    ui.stresscalibSymmetryCkb->setChecked(m.calibrationSymmetry);
    ui.calibBendingTestChkBox->setChecked(m.calibrationBendingTest);
    showValue(ui.calibAreaResFactorDsb, m.calibrationAreaResolutionFactor);
    ui.stressCalibModeChkBox->setChecked(m.calibrationMode);
    ui.stressRollerFarFieldBoundCkb->setChecked(m.rollerFarFieldBoundary);
    ui.useFieldUnitsChk->setChecked(m.useFieldUnits);
    showValue(ui.latticeGridEdgeDsb, m.gridEdge);
    ui.solutionSubstepActiveChk->setChecked(m.substepActive);
    showValue(ui.solutionMultistepMaxValSb, m.substepMaxValue);
    showValue(ui.solutionMultistepFactorDsb, m.substepFactor);
    ui.userNotesEdt->setPlainText(m.userNotes);
    ui.fileInfoEdt->setPlainText(m.fileInformation);
    ui.createInitialCracksBt->setEnabled(!m.boreholes.empty());
}

void HfGui::loadRockPicture() { ui.rockPicture->setPixmap(QPixmap(QStringLiteral(":/hf/cube.bmp"))); }

void HfGui::loadFluidPage() {
    if (!model_) return;
    const morvellattice::FluidSettings& f = model_->fluid;
    // Pa as stored; MPa as shown in SI units.
    const double shown = fieldUnits() ? 1.0 : 1e-6;
    for (auto [box, name] : {std::pair{ui.fluidPropCb, f.fluidType}, std::pair{ui.baseFluidPropCb, f.baseFluidType},
                             std::pair{ui.highViscFluidPropCb, f.highViscosityFluidType}})
        box->setCurrentIndex(box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui.presGradFractureChk->setChecked((f.resetPressureType & 1) != 0);
    ui.presGradMatrixChk->setChecked((f.resetPressureType & 4) != 0);
    ui.presBCFractureChk->setChecked((f.resetBoundaryPressureType & 1) != 0);
    ui.presBCMatrixChk->setChecked((f.resetBoundaryPressureType & 4) != 0);
    showValue(ui.fluidUPresDsb, f.uniformPressure * shown);
    ui.gradientPressureChk->setChecked(f.applyPressureGradient);
    showValue(ui.gradientPresDsb, f.pressureGradient * shown);
    showValue(ui.presGradElevationDsb, f.pressureGradientElevation);
    showValue(ui.cavitationPressureDsb, f.cavitationPressure * shown);
    for (const auto& face : pressureFaces(ui)) {
        face.box->setChecked(f.*face.fixed);
        showValue(face.spin, f.*face.value * shown);
    }
    showValue(ui.fluidResolutionDsb, f.fluidResolution);

    ui.sinkActiveChk->setChecked(f.sinkActive);
    ui.sinkSetFixedBoundaryChk->setChecked(f.sinkFixedBoundary);
    (f.sinkConstantPressureActive ? ui.sinkConstPressureRb : ui.sinkPressureGradientRb)->setChecked(true);
    showValue(ui.sinkPressureDsb, f.sinkConstantPressure);
    showValue(ui.sinkPresGradZDsb, f.sinkPressureGradientZ);
    ui.sinkUsesGlobalCoordinateCkb->setChecked(f.sinkUsesGlobalCoordinates);
    showValue(ui.sinkRadiusDsb, f.sinkRadius);
    showValue(ui.sinkLengthDsb, f.sinkLength);
    showValue(ui.sinkDipDsb, f.sinkDip);
    showValue(ui.sinkDipDirectionDsb, f.sinkDipDirection);
    showValue(ui.sinkCoordXDsb, f.sinkCoordinate.x());
    showValue(ui.sinkCoordYDsb, f.sinkCoordinate.y());
    showValue(ui.sinkCoordZDsb, f.sinkCoordinate.z());
}

void HfGui::loadProppantPage() {
    if (!model_) return;
    const morvellattice::ProppantSettings& p = model_->proppant;
    showValue(ui.propParticleDiameterDsb, p.particleDiameter);
    showValue(ui.propParticleDensityDsb, p.particleDensity);
    showValue(ui.propVolFractionAtMaxNoLoadPackingDsb, p.maxNoLoadPackingFraction);
    showValue(ui.propConfinedModulusDsb, p.packConfinedModulus);
    showValue(ui.propScreenOutRatioDsb, p.screenOutRatio);
    ui.allowScreenOutChk->setChecked(p.allowScreenOut);
    (p.permeabilityMethod == 0 ? ui.permFunctionStressChk : ui.permFunctionConductivityChk)->setChecked(true);
    // 0 inactive (Nolte's shown), 1 Keck's formula, 2 Nolte's formula.
    if (p.slurryViscosityEffect >= 0 && p.slurryViscosityEffect <= 2) {
        ui.propEffectSlurryViscActiveChk->setChecked(p.slurryViscosityEffect != 0);
        (p.slurryViscosityEffect == 1 ? ui.propEffectSlurryViscKecksFormulaChk
                                      : ui.propEffectSlurryViscNoltesFormulaChk)
            ->setChecked(true);
    }
    showValue(ui.propConcMaxfracViscCalcDsb, p.viscosityMaxConcentrationFraction);
    populateConductivityCurveCombo();
    QComboBox* curves = ui.permFunctionConductivityCurveNameCb;
    curves->setCurrentIndex(curves->findText(p.conductivityTableName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    fillTableFromRows(p.conductivityVsStress, ui.propConductivityVsStressTbl, 2);
    fillTableFromRows(p.settlingVelocityVsConcentration, ui.propVelVsConcentrationTbl, 2);
}

void HfGui::loadThermalPage() {
    if (!model_) return;
    const morvellattice::ModelData& m = *model_;
    showValue(ui.rockInitTempDsp, m.initialRockTemperature);
    ui.rockTempGradientChk->setChecked(m.applyRockTemperatureGradient);
    showValue(ui.rockTempGradientDsb, m.rockTemperatureGradient);
    showValue(ui.rockTempGradElevationDsb, m.rockTemperatureGradientElevation);
    showValue(ui.fluidInitTempDsp, m.initialFluidTemperature);
    ui.fluidGradientTempChk->setChecked(m.applyFluidTemperatureGradient);
    showValue(ui.fluidTempGradientDsb, m.fluidTemperatureGradient);
    showValue(ui.fluidTempGradElevationDsb, m.fluidTemperatureGradientElevation);
    showValue(ui.initInjectedFluidTempDsp, m.initialInjectedFluidTemperature);
    for (const auto& face : temperatureFaces(ui)) {
        face.box->setChecked(m.*face.fixed);
        showValue(face.spin, m.*face.value);
    }
    ui.solutionThermalRb->setChecked(m.thermalActive);
    ui.multisteppingActiveChk->setChecked(m.thermalMultisteppingActive);
    showValue(ui.maxNoAdvectionSubstepsSb, m.maxAdvectionStepsPerConductionStep);
    showValue(ui.thermalSubstepFactorDsb, int(m.maxFluidStepsPerConductionStep));
}

void HfGui::loadSolutionPage() {
    if (!model_) return;
    const morvellattice::ModelData& m = *model_;
    ui.solutionFluidFlowRb->setChecked(m.fluidFlowOption);
    if (m.matrixFlowOption && m.carterLeakOffOption) {
        QMessageBox::warning(this, QStringLiteral("Warning"),
                             QStringLiteral("'Matrix flow' and 'Carter Leak-off' are activated on solution/Fluid "
                                            "Tab. 'Carter Leak-off' will be deactivated"));
        ui.solutionMatrixFlowRb->setChecked(true);
        ui.solutionCarterLeakoffRb->setChecked(false);
        ui.solutionCarterLeakoffRb->setEnabled(false);
        // announced, so written back
        loadWrites_.push_back(ui.solutionCarterLeakoffRb);
    } else {
        ui.solutionMatrixFlowRb->setChecked(m.matrixFlowOption);
        ui.solutionCarterLeakoffRb->setChecked(m.carterLeakOffOption);
    }
    ui.solutionParticleSizeEdt->setText(exponent(m.modelResolution, 8));
    showValue(ui.fluidInitConvergeceFactorDsb, m.fluidInitConvergenceFactor);
    ui.allowApertureChangeCbx->setChecked(m.allowApertureChange);
    QRadioButton* caps[] = {ui.doNotApplyCapRb, ui.fixedApertureCapRb, ui.clusterAverageApertureFactorRb};
    if (m.applyApertureCap >= 0 && m.applyApertureCap < 3) caps[m.applyApertureCap]->setChecked(true);
    showValue(ui.fixedApertureCapDsb, m.fixedApertureCap);
    showValue(ui.clusterAverageApertureFactorDsb, m.clusterAverageCapFactor);
    showValue(ui.clusterAverageUpdateIntervalDs, m.clusterAverageUpdateInterval);
    if (m.apertureCapEffect == 1) ui.noPressureDropRb->setChecked(true);
    if (m.apertureCapEffect == 0) ui.limitFlowRateRb->setChecked(true);
    ui.pressureDropUpdateIntervalDs->setEnabled(ui.noPressureDropRb->isChecked());
    showValue(ui.pressureDropUpdateIntervalDs, m.pressureDropUpdateInterval);

    ui.solutionSpinOnChkB->setChecked(m.spin);
    showValue(ui.fluidTimeStepIntervalSb, m.fluidTimeStepUpdateInterval);
    showValue(ui.fluidTimeStepFactorDsb, m.fluidTimeStepFactor);
    ui.simplifiedMaxFluidTimeStepEdt->setText(exponent6(m.simplifiedMaxTimeStep));
    ui.advectionTimeStepFactorEdt->setText(exponent6(m.advectionTimeStepFactor));
    showValue(ui.simplifiedRelaxFactorDsb, m.simplifiedRelaxationFactor);
    showValue(ui.simplifiedMaxRelUnbalVolDsb, m.simplifiedMaxUnbalancedVolume);
    showValue(ui.simplifiedMaxNoMechStepsDsb, m.simplifiedMaxMechanicalSteps);
    showValue(ui.simplifiedFluidVelFactorDsb, m.simplifiedFluidVelocityFactor);
    ui.simpReferenceYoungModulusEdt->setText(exponent6(m.simplifiedReferenceYoungsModulus > 0
                                                           ? m.simplifiedReferenceYoungsModulus
                                                           : m.smallestYoungsModulusFromRockProps()));
    ui.simpUseYoungMinValChk->setChecked(m.simplifiedUsesSmallestYoungsModulus);
    ui.simpPressureDropRelaxFactEdt->setText(exponent6(m.simplifiedPressureDropRelaxationFactor));
    ui.hydrConnected2IntersectedHFChk->setChecked(m.hydraulicallyConnectedToIntersectedHF);
    ui.useVoronoiChk->setChecked(m.useVoronoi);
    ui.keepSpringsInsideClusterUnbrokenChk->setChecked(m.preserveInnerClusterSpringIntact);

    QRadioButton* modes[] = {ui.accumNonDeterministicBt, ui.accumDeterministicFloatQuadBt,
                             ui.accumDeterministicInteger64Bt};
    for (int i = 0; i < 3; ++i)
        modes[i]->setChecked(m.deterministicBehaviorType == i);
    const double limits[] = {
        m.avgPipeLengthAccumulatorLimit, m.unbalancedFlowRateAccumulatorLimit,    m.maxFlowRateAccumulatorLimit,
        m.flowRateAccumulatorLimit,      m.proppantConcIncrementAccumulatorLimit, m.nodalForcesAccumulatorLimit,
        m.momentAccumulatorLimit};
    QLineEdit* edits[] = {ui.accumAvePipeLenEdt,  ui.accumUnbalFlowRateEdt, ui.accumMaxFlowRateEdt, ui.accumFlowRateEdt,
                          ui.accumPropConcIncEdt, ui.accumNodalForcesEdt,   ui.accumMomentEdt};
    for (int i = 0; i < 7; ++i)
        edits[i]->setText(exponent6(limits[i]));
    ui.solutionMatrixFlowRb->setEnabled(m.fluidFlowOption);
    ui.solutionCarterLeakoffRb->setEnabled(m.fluidFlowOption);

    showValue(ui.slipThresholdDsb, m.shearVolumeThreshold);
    ui.msEventTypeCb->setCurrentIndex(ui.msEventTypeCb->findData(m.microseismicityEventType));
    showValue(ui.msEventMinMagDsb, m.microseismicityMinMagnitude);

    showValue(ui.histSaConductivityThresholdDsb, m.stimulatedAreaConductivityThreshold);
    ui.histSaUseThisApertureCapChk->setChecked(m.stimulatedAreaUseApertureCap);
    showValue(ui.histSaApertureCapDsb, m.stimulatedAreaApertureCap);
    showValue(ui.historySamapleIntervalSb, m.historySamplingInterval);

    ui.fjModelActiveChk->setChecked(m.flatJointModelActive);
    showValue(ui.fjDiskRadiusMultiplierDsb, m.flatJointDiskRadiusMultiplier);
    showValue(ui.fjNumberContactPointsSb, m.flatJointContactPoints);
    showValue(ui.looseNodeCriterionSb, m.looseNodeCriterion);
    ui.deleteInitialLooseNodesChk->setChecked(m.deleteInitialLooseNodes);
    showValue(ui.looseNodeApertLimitDsb, m.looseNodeApertureLimit);
    showValue(ui.implicitMinNumbIteractSb, m.implicitMinIterations);
    showValue(ui.implicitMaxNumbIteractSb, m.implicitMaxIterations);
    ui.implicitConvergenceFactorEdt->setText(exponent(m.implicitConvergenceCriterion, 8));
    showValue(ui.mechTimeStepFactorDsb, m.mechanicalTimestepFactor);
    showValue(ui.spFailLateRadiusMultiplierDsb, m.springFailureLatencyRadiusMultiplier);
    showValue(ui.spFailLateTimeStepMultiplierDsb, m.springFailureLatencyTimeStepMultiplier);

    ui.subGridActiveChk->setChecked(m.subgridActive);
    showValue(ui.subGridResolutionDsb, m.subgridResolution);
    ui.subGridDXFAddSeamNeigborInfoChk->setChecked(m.subgridAddDxfSeamsWithNeighborInfo);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.subGridResolutionDsb, ui.subGridResolutionLbl,
                                                      ui.subGridDXFAddSeamNeigborInfoChk, ui.subGridExtentGb})
        w->setEnabled(m.subgridActive);
    ui.fjModelActiveChk->setEnabled(!m.subgridActive);
    resolveFlatJointAndSubLattice();
    emit setChanged();
    setSubGridExtentLimits();
    // An extent never set shows the whole model.
    const DCube& extent = m.subgridExtent;
    const bool unset = extent.lower() == DVect3(largestDouble, largestDouble, largestDouble) &&
                       extent.upper() == DVect3(-largestDouble, -largestDouble, -largestDouble);
    const DVect3 bottom = unset ? DVect3(-m.length, -m.width / 2, -m.height) : extent.lower();
    const DVect3 top = unset ? DVect3(0, m.width / 2, 0) : extent.upper();
    QDoubleSpinBox* bottoms[] = {ui.subGridBottomXDsb, ui.subGridBottomYDsb, ui.subGridBottomZDsb};
    QDoubleSpinBox* tops[] = {ui.subGridTopXDsb, ui.subGridTopYDsb, ui.subGridTopZDsb};
    for (int i = 0; i < 3; ++i) {
        showValue(bottoms[i], bottom[i]);
        showValue(tops[i], top[i]);
    }

    showValue(ui.gravityDsb, m.gravity);
    showValue(ui.seedDsb, m.seedValue);
    showValue(ui.interGridFactorDsb, m.interpolationGridFactor);
    if (ui.stressCalibModeChkBox->isChecked()) {
        ui.stressCalibConfPressDsb->setEnabled(!m.calibrationBendingTest);
        ui.stresscalibSymmetryCkb->setEnabled(!m.calibrationBendingTest);
        ui.calibAreaResFactorDsb->setEnabled(m.calibrationBendingTest);
    }
    SeamGuiItem::updateSubGridEnabled(this);
    showValue(ui.tolAngleJointIntersectionDsb, m.jointIntersectionToleranceAngle);
}

template <class Box> void HfGui::showValue(Box* box, double value) {
    if (value < box->minimum() || value > box->maximum())
        outOfRange_ << QStringLiteral("%1: %2 (range %3 to %4)")
                           .arg(box->objectName())
                           .arg(value, 0, 'g', QLocale::FloatingPointShortest)
                           .arg(double(box->minimum()), 0, 'g', QLocale::FloatingPointShortest)
                           .arg(double(box->maximum()), 0, 'g', QLocale::FloatingPointShortest);
    box->setValue(value);
}

void HfGui::reportOutOfRange() {
    if (outOfRange_.isEmpty()) return;
    const QString fields = outOfRange_.join(QLatin1Char('\n'));
    outOfRange_.clear();
    QMessageBox::warning(this, QStringLiteral("Values outside their ranges"),
                         QStringLiteral("The form cannot show these values of the model; it shows the nearest value "
                                        "of each field, and the model keeps its own value until the field is "
                                        "edited:\n%1")
                             .arg(fields));
}

HfGui::Shown HfGui::shownBy(const QWidget* w) {
    if (const auto* box = qobject_cast<const QDoubleSpinBox*>(w)) return {box->value(), {}};
    if (const auto* box = qobject_cast<const QSpinBox*>(w)) return {double(box->value()), {}};
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return {0, edit->text()};
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return {button->isChecked() ? 1.0 : 0.0, {}};
    if (const auto* box = qobject_cast<const QComboBox*>(w)) return {0, box->currentText()};
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return {0, edit->toPlainText()};
    return {};
}

void HfGui::rememberShown() {
    for (const QWidget* w : inputs_)
        if (!refused_.contains(w)) rememberShown(w);
    for (const QWidget* w : loadWrites_)
        shown_.remove(w);
    loadWrites_.clear();
}

bool HfGui::edited(const QWidget* w) const {
    const auto it = shown_.constFind(w);
    return it == shown_.constEnd() || !(*it == shownBy(w));
}

bool HfGui::edited(std::initializer_list<const QWidget*> widgets) const {
    return std::any_of(widgets.begin(), widgets.end(), [this](const QWidget* w) { return edited(w); });
}

void HfGui::resetGui() {
    ui.subGridActiveChk->setEnabled(true);
    ui.fjModelActiveChk->setEnabled(true);
    loading_ = true;
    populateRockComboBoxes(ui.springModelCb, ui.rockMaterialCb);
    loadRockPage();
    loadRockPicture();
    populateFluidComboBox(ui.highViscFluidPropCb);
    populateFluidComboBox(ui.fluidPropCb);
    populateFluidComboBox(ui.baseFluidPropCb);
    loadFluidPage();
    loadProppantPage();
    loadThermalPage();
    loadSolutionPage();
    loading_ = false;
    rememberShown();
    for (GuiItem* item : controllers())
        item->refresh();
    reportOutOfRange();
}

void HfGui::setSubGridExtentLimits() {
    if (!model_) return;
    const double length = model_->length, halfWidth = model_->width / 2, height = model_->height;
    ui.subGridBottomXDsb->setRange(-length, 0);
    ui.subGridTopXDsb->setRange(-length, 0);
    ui.subGridBottomYDsb->setRange(-halfWidth, halfWidth);
    ui.subGridTopYDsb->setRange(-halfWidth, halfWidth);
    ui.subGridBottomZDsb->setRange(-height, 0);
    ui.subGridTopZDsb->setRange(-height, 0);
}

void HfGui::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != 5000)
        ui.mainWidget->resize(event->size().width(), std::min(event->size().height(), 1250));
}

// ---------------------------------------------------------------- unit texts

void HfGui::loadLabels(bool fu) {
    const auto pick = [fu](const char* si, const char* field) { return QString::fromUtf8(fu ? field : si); };
    ui.referencePointGb->setTitle(pick("Reference Point (m)", "Reference Point (ft)"));
    ui.geometryGb->setTitle(pick("Geometry (m)", "Geometry (ft)"));
    ui.stressGb->setTitle(pick("In-situ stress (MPa) - Gradient (MPa/m)", "In-situ stress (psi) - Gradient (psi/ft)"));
    ui.stressCalibVelLbl->setText(pick("z-velocity (m/sec)", "z-velocity (ft/sec)"));
    ui.stressCalibConfPressLbl->setText(pick("Confinement  pressure (MPa)", "Confinement  pressure (psi)"));
    ui.cavitationPressureLbl->setText(pick("Cavitation pressure (MPa)", "Cavitation pressure (psi)"));
    ui.pressureBoundaryConditionsGb->setTitle(
        pick("Pressure boundary conditions (MPa)", "Pressure boundary conditions (psi)"));
    ui.constantPressureLbl->setText(pick("Constant pressure (MPa)", "Constant pressure (psi)"));
    ui.gradientPressureChk->setText(pick("Pressure gradient.(MPa/m)", "Pressure gradient(psi/ft)"));
    ui.presGradElevationLbl->setText(pick("Elevation of ref. point(m)", "Elevation of ref. point(ft)"));
    ui.particleDensityLbl->setText(pick("Particle density (Kg/m^3)", "Particle density (lb/ft^3)"));
    ui.particleDiameterLbl->setText(pick("Particle diameter (mm)", "Particle diameter (in)"));
    ui.confModulusPackProppLbl->setText(pick("Conf. modulus pack. propp. (MPa)", "Conf. modulus pack. propp. (psi)"));
    ui.rockInitTempLb->setText(pick("Initial temperarure (C)", "Initial temperarure (F)"));
    ui.fluidInitialTempLbl->setText(pick("Initial temperarure (C)", "Initial temperarure (F)"));
    ui.initInjectedFluidTempLb->setText(pick("Injected fluid temp. (C)", "Injected fluid temp. (F)"));
    ui.thermalBoundaryConditionsGb->setTitle(
        pick("Thermal boundary conditions (degree C)", "Thermal boundary conditions (degree F)"));
    ui.rockTempGradientChk->setText(pick("Gradient temperature (C/m)", "Gradient temperature (F/f)"));
    ui.fluidGradientTempChk->setText(pick("Gradient temperature (C/m)", "Gradient temperature (F/f)"));
    ui.histSaConductivityThresholdLbl->setText(pick("Conductivity (m3)", "Conductivity (mD*ft)"));
    ui.histSaUseThisApertureCapChk->setText(pick("Use this aperture cap (m)", "Use this aperture cap (in)"));
    setSinkPressureLabel(ui.sinkConstPressureRb->isChecked(), fu);
    ui.sinkPresGradZLbl->setText(pick("Z Coordinate* (m)", "Z Coordinate* (ft)"));
    ui.sinkGeometryGb->setTitle(pick("Geometry  (m)", "Geometry (ft)"));
    ui.latticeGridEdgeLbl->setText(pick("Lattice grid edge (m)", "Lattice grid edge (ft)"));
    ui.resolutionLbl->setText(pick("Resolution (cm)", "Resolution (ft)"));
    ui.subGridResolutionLbl->setText(pick("Resolution (cm)", "Resolution (ft)"));
    ui.fixedApertureCapRb->setText(pick("Apply fixed cap (m)", "Apply fixed cap (in)"));
    ui.simpReferenceYoungModulusLbl->setText(pick("Reference Young's (Pa)", "Reference Young's (psi)"));
    ui.slipThresholdLbl->setText(pick("Slip Threshold (m)", "Slip Threshold (in)"));
    ui.subGridExtentGb->setTitle(pick("Extent (cm)", "Extent (ft)"));
    ui.simplifiedMaxFluidTimeStepLbl->setText(pick("Maximum time step (sec)", "Maximum time step (min)"));
    ui.looseNodeApertLimitLbl->setText(pick("Loose node aperture limit (m)", "Loose node aperture limit (in)"));
    ui.gravityLbl->setText(pick("Gravity (m/s^2)", "Gravity (ft/s^2)"));
    for (GuiItem* item : controllers())
        if (item) item->setFieldUnits(fu);
    populateProppantProp();
    ui.slipThresholdLbl->hide();
    ui.slipThresholdDsb->hide();
}

void HfGui::setSinkPressureLabel(bool constant, bool fu) {
    if (constant)
        ui.sinkPressureLbl->setText(fu ? QStringLiteral("Constant pressure (psi)")
                                       : QStringLiteral("Constant pressure (MPa)"));
    else
        ui.sinkPressureLbl->setText(fu ? QStringLiteral("Pressure gradient (psi/ft)")
                                       : QStringLiteral("Pressure gradient (MPa/m)"));
}

// ---------------------------------------------------------------- slots

void HfGui::valueChanged(double) { emit setChanged(); }

void HfGui::valueChanged(const QString&) {
    setSubGridExtentLimits();
    emit setChanged();
}

void HfGui::valueChanged(bool) { emit setChanged(); }

void HfGui::onCalibrationModeChanged(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui.stressSigma1MagEdt, ui.stressSigma2MagEdt, ui.stressSigma3MagEdt, ui.stressSigma1DDDsb,
             ui.stressSigma2DDDsb, ui.stressSigma3DDDsb, ui.stressSigma1DipDsb, ui.stressSigma2DipDsb,
             ui.stressSigma3DipDsb, ui.overrideMinStressRefEdt})
        w->setEnabled(!on);
    ui.stressCalibGroup->setEnabled(on);
    if (on) on_calibBendingTestChkBox_toggled(ui.calibBendingTestChkBox->isChecked());
}

void HfGui::onEnableSimulationVariables(bool on) {
    ui.stressCalibModeChkBox->setEnabled(on);
    ui.solutionSpinOnChkB->setEnabled(on);
    ui.useFieldUnitsChk->setEnabled(on);
    const bool w = on && noLatticeModel();
    for (QTabWidget* tabs : {ui.rockMainTab, ui.solutionTabs})
        for (int i = 0; i < tabs->count(); ++i)
            tabs->widget(i)->setEnabled(w);
    for (QWidget* widget : std::initializer_list<QWidget*>{ui.importWellTrajectoryBt,
                                                           ui.addWellTrajectoryBt,
                                                           ui.deleteWellTrajectoryBt,
                                                           ui.cloneWellTrajectoryBt,
                                                           ui.buildWellTrajectoryBt,
                                                           ui.clusterImportBt,
                                                           ui.clusterAddBt,
                                                           ui.clusterDeleteBt,
                                                           ui.clusterCloneBt,
                                                           ui.simSequenceAddBt,
                                                           ui.simSequenceDeleteBt,
                                                           ui.simSequenceCloneBt,
                                                           ui.simSequenceBatchBt,
                                                           ui.simSequenceUpBt,
                                                           ui.simSequenceDownBt,
                                                           ui.featureButtonsGb,
                                                           ui.tabWidgetFeatures->widget(3),
                                                           ui.tabWidgetFeatures->widget(4),
                                                           ui.createInitialCracksBt,
                                                           ui.hfButtonsGb,
                                                           ui.historyButtonsGb,
                                                           ui.histSaConductivityThresholdDsb,
                                                           ui.histSaApertureCapDsb,
                                                           ui.historySamapleIntervalSb,
                                                           ui.histSaUseThisApertureCapChk,
                                                           ui.fluidPropGb,
                                                           ui.pressureSelectionGb,
                                                           ui.pressureBoundaryConditionsGb,
                                                           ui.thermalBoundaryConditionsGb,
                                                           ui.depletionAddBt,
                                                           ui.depletionDeleteBt,
                                                           ui.depletionCloneBt,
                                                           ui.sinkInitialConditionsGb,
                                                           ui.sinkGeometryGb,
                                                           ui.sinkActiveChk})
        widget->setEnabled(w);
    ui.resoltionButtonsGb->setEnabled(true);
    ui.depletionTableView->setEnabled(true);
}

void HfGui::on_fluidTimeStepFactorChanged(const double& factor) { ui.implicitSolverDataGb->setEnabled(factor > 1.0); }

void HfGui::onUpdateHFPage() {
    for (GuiItem* item : std::initializer_list<GuiItem*>{boreholeItem_, historyItem_, jointSetItem_, resolutionItem_,
                                                         depletionItem_, seamItem_})
        if (item) item->refresh();
    emit setChanged();
}

// An empty name is no choice: the box lost its selection (a name the list
// does not hold), and the model keeps its own.
void HfGui::on_springModelCb_currentIndexChanged(const QString& name) {
    if (model_ && !name.isEmpty()) model_->springModel = name;
}

void HfGui::on_rockMaterialCb_currentIndexChanged(const QString& name) {
    if (model_ && !name.isEmpty()) model_->material = name.toStdString();
}

void HfGui::on_useFieldUnitsChk_toggled(bool fu) {
    if (loading_ || !model_) return;
    morvellattice::schema::convertTableUnits(*model_, fu);
    // The fluid page's pressures are stored by the unit system shown.
    for (const QWidget* w :
         std::initializer_list<const QWidget*>{ui.fluidUPresDsb, ui.gradientPresDsb, ui.cavitationPressureDsb})
        shown_.remove(w);
    for (const auto& face : pressureFaces(ui))
        shown_.remove(face.spin);
    if (simSequenceItem_) simSequenceItem_->refresh();
}

void HfGui::on_stressRollerFarFieldBoundCkb_toggled(bool on) {
    ui.pressureBoundaryConditionsGb->setEnabled(on);
    ui.thermalBoundaryConditionsGb->setEnabled(on);
}

void HfGui::on_calibBendingTestChkBox_toggled(bool on) {
    if (!ui.stressCalibModeChkBox->isChecked()) return;
    ui.calibAreaResFactorDsb->setEnabled(on);
    ui.stressCalibConfPressDsb->setEnabled(!on);
    ui.stresscalibSymmetryCkb->setEnabled(!on);
}

void HfGui::on_resolutionAddPerfTunnelResBt_clicked() {
    if (model_) emit createPerfTunnelResolution();
}

void HfGui::on_tabWidgetFeatures_currentChanged(int) {}

void HfGui::on_baseFluidPropCb_currentIndexChanged(const QString& name) {
    const bool none = name == QLatin1String(noBaseFluid);
    ui.fluidPropCb->setEnabled(none);
    ui.highViscFluidPropCb->setEnabled(!none);
    if (!none) populateFluidComboBox(ui.highViscFluidPropCb);
}

void HfGui::on_fluidResolutionDsb_valueChanged(double value) {
    constexpr double lowest = 0.6, highest = 1.2;
    if (value >= lowest && value <= highest) return;
    QMessageBox::warning(
        this, QStringLiteral("Fluid Resolution"),
        QStringLiteral("The possible values for this fied are in the range '%1'and '%2'").arg(lowest).arg(highest));
    ui.fluidResolutionDsb->setValue(value > highest ? highest : lowest);
}

void HfGui::setPressureInitialisationEnabled() {
    const bool on = ui.presGradFractureChk->isChecked() || ui.presGradMatrixChk->isChecked();
    ui.constantPressureLbl->setEnabled(on);
    ui.fluidUPresDsb->setEnabled(on);
    ui.gradientPressureChk->setEnabled(on);
    const bool gradient = on && ui.gradientPressureChk->isChecked();
    ui.gradientPresDsb->setEnabled(gradient);
    ui.presGradElevationLbl->setEnabled(gradient);
    ui.presGradElevationDsb->setEnabled(gradient);
}

void HfGui::on_presGradFractureChk_toggled(bool) { setPressureInitialisationEnabled(); }

void HfGui::on_presGradMatrixChk_toggled(bool) { setPressureInitialisationEnabled(); }

void HfGui::on_gradientPressureChk_toggled(bool on) {
    ui.gradientPresDsb->setEnabled(on);
    ui.presGradElevationDsb->setEnabled(on);
}

void HfGui::on_propEffectSlurryViscActiveChk_toggled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui.propEffectSlurryViscKecksFormulaChk, ui.propEffectSlurryViscNoltesFormulaChk,
             ui.propConcMaxfracViscCalcLbl1, ui.lpropConcMaxfracViscCalcLbl2, ui.propConcMaxfracViscCalcDsb})
        w->setEnabled(on);
}

void HfGui::on_permFunctionStressChk_toggled(bool on) {
    ui.propConductivityVsStressGb->setEnabled(on);
    ui.permFunctionConductivityCurveNameCb->setEnabled(!on);
    emit permFunctionStressChkToggled(on);
}

void HfGui::on_permFunctionConductivityCurveNameCb_currentIndexChanged(const QString& name) {
    if (model_ && !name.isEmpty()) model_->proppant.conductivityTableName = name;
}

void HfGui::on_rockTempGradientChk_toggled(bool on) {
    ui.rockTempGradientDsb->setEnabled(on);
    ui.rockTempGradElevationDsb->setEnabled(on);
}

void HfGui::on_fluidGradientTempChk_toggled(bool on) {
    ui.fluidTempGradientDsb->setEnabled(on);
    ui.fluidTempGradElevationDsb->setEnabled(on);
}

void HfGui::on_thermalBCNCb_toggled(bool on) { ui.thermalBCNDsb->setEnabled(on); }
void HfGui::on_thermalBCSCb_toggled(bool on) { ui.thermalBCSDsb->setEnabled(on); }
void HfGui::on_thermalBCECb_toggled(bool on) { ui.thermalBCEDsb->setEnabled(on); }
void HfGui::on_thermalBCWCb_toggled(bool on) { ui.thermalBCWDsb->setEnabled(on); }
void HfGui::on_thermalBCUCb_toggled(bool on) { ui.thermalBCUDsb->setEnabled(on); }
void HfGui::on_thermalBCDCb_toggled(bool on) { ui.thermalBCDDsb->setEnabled(on); }

void HfGui::on_sinkActiveChk_toggled(bool on) {
    const bool editable = on && noLatticeModel();
    ui.sinkInitialConditionsGb->setEnabled(editable);
    ui.sinkGeometryGb->setEnabled(editable);
    emit setChanged();
}

void HfGui::on_sinkConstPressureRb_toggled(bool on) {
    ui.sinkPresGradZLbl->setEnabled(!on);
    ui.sinkPresGradZLbl_2->setEnabled(!on);
    ui.sinkPresGradZDsb->setEnabled(!on);
    setSinkPressureLabel(on, fieldUnits());
}

void HfGui::on_simSequenceBatchBt_clicked() { emit buildSimulationSequence(); }

void HfGui::on_histSaUseThisApertureCapChk_toggled(bool on) { ui.histSaApertureCapDsb->setEnabled(on); }

void HfGui::on_solutionSubstepActiveChk_toggled(bool on) {
    ui.solutionMultistepMaxValSb->setEnabled(on);
    ui.solutionMultistepFactorDsb->setEnabled(on);
}

void HfGui::resolveFlatJointAndSubLattice() {
    const bool flatJoint = ui.fjModelActiveChk->isChecked() || SeamGuiItem::hasFlatJointSeam(model_);
    if (!flatJoint || !ui.subGridActiveChk->isChecked()) {
        if (ui.subGridActiveChk->isChecked())
            ui.fjModelActiveChk->setEnabled(false);
        else if (ui.fjModelActiveChk->isChecked())
            ui.subGridActiveChk->setEnabled(false);
        return;
    }
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Invalid settings"),
        QStringLiteral("Flat joint model and Sub-grid are selected.\nPress 'YES' to leave Sub-grid active or 'NO' to "
                       "unselect it (will leave flat joint selected)"),
        QMessageBox::Yes | QMessageBox::No);
    const bool subLattice = answer == QMessageBox::Yes;
    ui.fjModelActiveChk->setChecked(!subLattice);
    ui.fjModelActiveChk->setEnabled(!subLattice);
    ui.subGridActiveChk->setChecked(subLattice);
    ui.subGridActiveChk->setEnabled(subLattice);
    // the answer is the user's: the model takes it when the form is written
    loadWrites_.push_back(ui.fjModelActiveChk);
    loadWrites_.push_back(ui.subGridActiveChk);
}

void HfGui::on_fjModelActiveChk_toggled(bool on) {
    ui.fjDiskRadiusMultiplierDsb->setEnabled(on);
    ui.fjNumberContactPointsSb->setEnabled(on);
    SeamGuiItem::updateSubGridEnabled(this);
}

void HfGui::on_subGridActiveChk_toggled(bool on) {
    ui.subGridResolutionDsb->setEnabled(on);
    ui.subGridResolutionLbl->setEnabled(on);
    ui.subGridDXFAddSeamNeigborInfoChk->setEnabled(on);
    ui.subGridExtentGb->setEnabled(on);
    ui.fjModelActiveChk->setEnabled(!on);
    emit setChanged();
}

void HfGui::on_solutionFluidFlowRb_toggled(bool on) {
    if (model_) model_->fluidFlowOption = on;
    ui.solutionMatrixFlowRb->setEnabled(on);
    ui.solutionCarterLeakoffRb->setEnabled(on);
}

void HfGui::on_solutionMatrixFlowRb_toggled(bool on) {
    if (on && ui.solutionCarterLeakoffRb->isChecked()) ui.solutionCarterLeakoffRb->setChecked(false);
    ui.solutionCarterLeakoffRb->setEnabled(!on);
}

void HfGui::on_solutionCarterLeakoffRb_toggled(bool on) {
    if (on && ui.solutionMatrixFlowRb->isChecked()) ui.solutionMatrixFlowRb->setChecked(false);
    ui.solutionMatrixFlowRb->setEnabled(!on);
}

void HfGui::on_simpUseYoungMinValChk_toggled(bool on) {
    ui.simpReferenceYoungModulusLbl->setEnabled(!on);
    ui.simpReferenceYoungModulusEdt->setEnabled(!on);
}

void HfGui::on_allowApertureChangeCbx_toggled(bool on) {
    ui.applyApertyreCapGb->setEnabled(on);
    ui.apertureCapEffectGb->setEnabled(on);
    if (on) {
        ui.fixedApertureCapDsb->setEnabled(ui.fixedApertureCapRb->isChecked());
        const bool average = ui.clusterAverageApertureFactorRb->isChecked();
        ui.clusterAverageApertureFactorDsb->setEnabled(average);
        ui.clusterAverageUpdateIntervalDs->setEnabled(average);
    }
    emit allowApertureChangeCbxToggled(on);
}

void HfGui::on_doNotApplyCapRb_toggled(bool on) {
    ui.fixedApertureCapDsb->setEnabled(!on);
    ui.clusterAverageApertureFactorDsb->setEnabled(!on);
}

void HfGui::on_fixedApertureCapRb_toggled(bool on) {
    ui.fixedApertureCapDsb->setEnabled(on);
    ui.clusterAverageApertureFactorDsb->setEnabled(!on);
}

void HfGui::on_clusterAverageApertureFactorRb_toggled(bool on) {
    ui.clusterAverageApertureFactorDsb->setEnabled(on);
    ui.clusterAverageUpdateIntervalDs->setEnabled(on);
    ui.fixedApertureCapDsb->setEnabled(!on);
}

void HfGui::on_noPressureDropRb_toggled(bool on) { ui.pressureDropUpdateIntervalDs->setEnabled(on); }

void HfGui::on_solutionThermalRb_toggled(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui.thermalAnalysisGb, ui.thermalBoundaryConditionsGb, ui.rockTempInitGb,
                                         ui.fluidTempInitGb, ui.maxNoAdvectionSubstepsLbl, ui.maxNoAdvectionSubstepsSb})
        w->setEnabled(on);
}

void HfGui::on_accumDeterministicInteger64Bt_toggled(bool on) { ui.accumulatorLimitsGb->setEnabled(on); }

// ---------------------------------------------------------------- table buttons

void HfGui::on_resolutionSpecAddBt_clicked() { resolutionItem_->addRow(); }
void HfGui::on_resolutionSpecDeleteBt_clicked() { resolutionItem_->deleteRows(); }
void HfGui::on_resolutionSpecCloneBt_clicked() { resolutionItem_->cloneRows(); }
void HfGui::on_resolutionSpecNestBt_clicked() { resolutionItem_->nestSelected(); }
// A trajectory read from text joins the model under its (new) name.
void HfGui::on_importWellTrajectoryBt_clicked() {
    if (!model_) return;
    morvellattice::WellGeometry record;
    WellGeometryImportDlg dialog(model_, &record, ui.useFieldUnitsChk->isChecked(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    wellGeometryItem_->addImported(record);
}
void HfGui::on_depletionAddBt_clicked() { depletionItem_->addRow(); }
void HfGui::on_depletionDeleteBt_clicked() { depletionItem_->deleteRows(); }
void HfGui::on_depletionCloneBt_clicked() { depletionItem_->cloneRows(); }
void HfGui::on_addWellTrajectoryBt_clicked() { wellGeometryItem_->addRow(); }
void HfGui::on_deleteWellTrajectoryBt_clicked() { wellGeometryItem_->deleteRows(); }
void HfGui::on_cloneWellTrajectoryBt_clicked() { wellGeometryItem_->cloneRows(); }
void HfGui::on_buildWellTrajectoryBt_clicked() {
    wellGeometryItem_->buildTrajectories();
    if (model_ && !model_->boreholes.empty()) ui.createInitialCracksBt->setEnabled(true);
}
void HfGui::on_simSequenceAddBt_clicked() { simSequenceItem_->addRow(); }
void HfGui::on_simSequenceDeleteBt_clicked() { simSequenceItem_->deleteRows(); }
void HfGui::on_simSequenceCloneBt_clicked() { simSequenceItem_->cloneRows(); }
void HfGui::on_simSequenceUpBt_clicked() { simSequenceItem_->moveUp(); }
void HfGui::on_simSequenceDownBt_clicked() { simSequenceItem_->moveDown(); }
void HfGui::on_historyAddBt_clicked() { historyItem_->addRow(); }
void HfGui::on_historyDeleteBt_clicked() { historyItem_->deleteRows(); }
void HfGui::on_historyCloneBt_clicked() { historyItem_->cloneRows(); }

GuiItem* HfGui::currentFeatureController() const {
    if (ui.mainTab->currentIndex() != featuresTab) return nullptr;
    switch (ui.tabWidgetFeatures->currentIndex()) {
    case 0:
        return jointSetItem_;
    case 1:
        return seamItem_;
    default:
        return nullptr;
    }
}

void HfGui::on_featureAddBt_clicked() {
    if (GuiItem* item = currentFeatureController()) item->addRow();
}

void HfGui::on_featureDeleteBt_clicked() {
    if (GuiItem* item = currentFeatureController()) item->deleteRows();
}

void HfGui::on_featureCloneBt_clicked() {
    if (GuiItem* item = currentFeatureController()) item->cloneRows();
}

void HfGui::on_createInitialCracksBt_clicked() {
    if (ui.mainTab->currentIndex() == featuresTab) jointSetItem_->addInitialCracks();
}

std::array<GuiItem*, 8> HfGui::controllers() const {
    return {seamItem_,       jointSetItem_,  historyItem_,     boreholeItem_,
            resolutionItem_, depletionItem_, simSequenceItem_, wellGeometryItem_};
}

GuiItem* HfGui::boreholeControllerOnItsTab() const {
    return ui.mainTab->currentIndex() == hydraulicFracturingTab ? boreholeItem_ : nullptr;
}

void HfGui::on_clusterAddBt_clicked() {
    GuiItem* item = boreholeControllerOnItsTab();
    if (!item) return;
    item->addRow();
    if (model_ && !model_->boreholes.empty()) ui.createInitialCracksBt->setEnabled(true);
}

void HfGui::on_clusterDeleteBt_clicked() {
    GuiItem* item = boreholeControllerOnItsTab();
    if (!item) return;
    item->deleteRows();
    if (model_ && model_->boreholes.empty()) ui.createInitialCracksBt->setEnabled(false);
}

void HfGui::on_clusterCloneBt_clicked() {
    if (GuiItem* item = boreholeControllerOnItsTab()) item->cloneRows();
}

void HfGui::on_propEraseConductivityVsStressTableBt_clicked() {
    if (!model_) return;
    model_->proppant.conductivityVsStress.clear();
    fillTableFromRows(model_->proppant.conductivityVsStress, ui.propConductivityVsStressTbl, 2);
}

void HfGui::on_propEraseVelVsConcentrationTableBt_clicked() {
    if (!model_) return;
    model_->proppant.settlingVelocityVsConcentration.clear();
    fillTableFromRows(model_->proppant.settlingVelocityVsConcentration, ui.propVelVsConcentrationTbl, 2);
}

void HfGui::on_propImportConductivityVsStressTableBt_clicked() {
    if (!model_) return;
    TwoColumnTableReader(this, &model_->proppant.conductivityVsStress,
                         QStringLiteral("Relative fracture conductivity versus stress carried by proppant pack"), 1, 2);
    fillTableFromRows(model_->proppant.conductivityVsStress, ui.propConductivityVsStressTbl, 2);
}

void HfGui::on_propImportVelVsConcentrationTableBt_clicked() {
    if (!model_) return;
    TwoColumnTableReader(this, &model_->proppant.settlingVelocityVsConcentration,
                         QStringLiteral("Relative settling velocity vs concentration (volume fraction)"), 1, 2);
    fillTableFromRows(model_->proppant.settlingVelocityVsConcentration, ui.propVelVsConcentrationTbl, 2);
}

// ---------------------------------------------------------------- pushed values

void HfGui::onUpdateJointPage() { jointSetItem_->refresh(); }
void HfGui::onUpdateSeamPage() { seamItem_->refresh(); }
void HfGui::onUpdateHistoryPage() { historyItem_->refresh(); }

void HfGui::onUpdateResolutionSpecPage() {
    resolutionItem_->refresh();
    depletionItem_->refresh();
}

void HfGui::onUpdateFluidTimeStepFactor(const double& factor) {
    ui.fluidTimeStepFactorDsb->setValue(factor);
    rememberShown(ui.fluidTimeStepFactorDsb);
    if (model_) model_->fluidTimeStepFactor = factor;
}

void HfGui::showAndStore(QLineEdit* edit, double morvellattice::ModelData::*member, double value) {
    edit->setText(exponent6(value));
    rememberShown(edit);
    if (model_) model_->*member = value;
}

void HfGui::onUpdateFluidMaxTimeStep(double value) {
    showAndStore(ui.simplifiedMaxFluidTimeStepEdt, &morvellattice::ModelData::simplifiedMaxTimeStep, value);
}

void HfGui::onUpdateAdvectionTimeStepFactor(double value) {
    showAndStore(ui.advectionTimeStepFactorEdt, &morvellattice::ModelData::advectionTimeStepFactor, value);
}

void HfGui::onUpdateImplicitConvergenceFactor(double value) {
    showAndStore(ui.implicitConvergenceFactorEdt, &morvellattice::ModelData::implicitConvergenceCriterion, value);
}

void HfGui::onUpdateSimpPressureDropRelaxFact(double value) {
    showAndStore(ui.simpPressureDropRelaxFactEdt, &morvellattice::ModelData::simplifiedPressureDropRelaxationFactor,
                 value);
}

void HfGui::onUpdateSimplifiedRelaxationFactor(double value) {
    ui.simplifiedRelaxFactorDsb->setValue(value);
    rememberShown(ui.simplifiedRelaxFactorDsb);
    if (model_) model_->simplifiedRelaxationFactor = value;
}

void HfGui::onUpdateSimplifiedMaxNoMechSteps(double value) {
    const int steps = int(value);
    ui.simplifiedMaxNoMechStepsDsb->setValue(steps);
    rememberShown(ui.simplifiedMaxNoMechStepsDsb);
    if (model_) model_->simplifiedMaxMechanicalSteps = steps;
}

void HfGui::onUpdateThermalTimeStepFactor(int factor) {
    ui.thermalSubstepFactorDsb->setValue(factor);
    rememberShown(ui.thermalSubstepFactorDsb);
    if (model_) model_->maxFluidStepsPerConductionStep = factor;
}

void HfGui::onUpdateHistorySamplingInterval(int cycles) {
    ui.historySamapleIntervalSb->setValue(cycles);
    rememberShown(ui.historySamapleIntervalSb);
    if (model_) model_->historySamplingInterval = cycles;
}

void HfGui::setGeometry(const DVect3& referencePoint, const DVect3& size) {
    ui.rockRefPointEastDsb->setValue(referencePoint.x());
    ui.rockRefPointNorthDsb->setValue(referencePoint.y());
    ui.rockRefPointUpDsb->setValue(referencePoint.z());
    ui.rockLengthEdt->setText(exponent(size.x(), 8));
    ui.rockWidthEdt->setText(exponent(size.y(), 8));
    ui.rockHeightEdt->setText(exponent(size.z(), 8));
}

void HfGui::onUpdateEventMinMag(double value) { ui.msEventMinMagDsb->setValue(value); }
void HfGui::onUpdateActivateSink(bool on) { ui.sinkActiveChk->setChecked(on); }
void HfGui::onUpdateActivateMultistep(bool on) { ui.multisteppingActiveChk->setChecked(on); }

void HfGui::onUpdateActivateMicroseismicity(bool active) {
    ui.microseismicityGb->setTitle(active ? QStringLiteral("Microseismicity is Active")
                                          : QStringLiteral("Microseismicity is Inactive"));
    ui.microseismicityLbl->setText(active ? QStringLiteral("Deactivate MS via Reset dialog or batch pre-process")
                                          : QStringLiteral("Activate MS via Reset dialog or batch pre-process"));
}

void HfGui::populateConductivityCurveCombo() {
    QComboBox* curves = ui.permFunctionConductivityCurveNameCb;
    disconnect(curves, SIGNAL(currentIndexChanged(QString)), nullptr, nullptr);
    curves->clear();
    if (model_) curves->addItems(model_->conductivityCurves.keys());
    connect(curves, SIGNAL(currentIndexChanged(QString)), this,
            SLOT(on_permFunctionConductivityCurveNameCb_currentIndexChanged(QString)));
}

void HfGui::populateFluidPropComboBoxes() {
    populateFluidComboBox(ui.fluidPropCb);
    populateFluidComboBox(ui.baseFluidPropCb);
    populateFluidComboBox(ui.highViscFluidPropCb);
}

void HfGui::refreshRockMaterials() {
    const QString material = ui.rockMaterialCb->currentText();
    populateRockComboBoxes(ui.springModelCb, ui.rockMaterialCb);
    selectSpringModel();
    reselect(ui.rockMaterialCb, material, &HfGui::on_rockMaterialCb_currentIndexChanged,
             QStringLiteral("Rock material property '%1' was deleted. Please select a new material on 'Main "
                            "Rock/Geometry' tab"));
}

void HfGui::refreshConductivityCurves() {
    const QString curve = ui.permFunctionConductivityCurveNameCb->currentText();
    populateConductivityCurveCombo();
    reselect(ui.permFunctionConductivityCurveNameCb, curve,
             &HfGui::on_permFunctionConductivityCurveNameCb_currentIndexChanged,
             QStringLiteral("Conductive Table for proppant '%1' was deleted. Please select a new proppant name on "
                            "'Features/Proppant' tab"));
}

void HfGui::reselect(QComboBox* box, const QString& name, void (HfGui::*store)(const QString&),
                     const QString& deleted) {
    // Nothing was chosen before: nothing was deleted either.
    if (name.isEmpty()) return;
    const int index = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        box->setCurrentIndex(index);
        return;
    }
    // The refill already shows the first entry, so no index change would
    // carry it to the model.
    box->setCurrentIndex(0);
    (this->*store)(box->currentText());
    box->setFocus();
    QMessageBox::warning(this, QStringLiteral("Warning"), deleted.arg(name));
}

// ---------------------------------------------------------------- borehole import

void HfGui::on_clusterImportBt_clicked() {
    QSettings settings;
    settings.beginGroup(QStringLiteral("HfGui"));
    const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open File"),
                                                          settings.value(QStringLiteral("path")).toString(),
                                                          QStringLiteral("Dravo v4.0 (*.xml)"));
    if (!fileName.isEmpty()) importBoreholes(fileName);
}

void HfGui::importBoreholes(const QString& fileName) {
    namespace ml = morvellattice;
    if (!model_) return;
    ml::ModelData other;
    if (!readDatasetFile(fileName, other)) return;
    for (const ml::HfBorehole& borehole : other.boreholes) {
        QCoreApplication::processEvents();
        model_->boreholes.push_back(borehole);
        boreholeItem_->appendRecordRow(borehole);
    }
    emit setChanged();
}

// ---------------------------------------------------------------- writing

namespace {

// The C-locale number of a line edit; 0 when the text is none.
double number(const QLineEdit* edit) { return QLocale::c().toDouble(edit->text().trimmed()); }

} // namespace

void HfGui::updateModelData() {
    if (loading_ || !model_) return;
    writeRockPage();
    writeFluidPage();
    writeProppantPage();
    writeThermalPage();
    writeHistoryValues();
    writeSolutionPage();
    rememberShown();
    refused_.clear();
}

void HfGui::writeRockPage() {
    morvellattice::ModelData& m = *model_;
    put(ui.springModelCb, m.springModel, ui.springModelCb->currentText());
    put(ui.rockMaterialCb, m.material, ui.rockMaterialCb->currentText().toStdString());
    put(ui.rockRefPointEastDsb, m.referencePoint.x(), ui.rockRefPointEastDsb->value());
    put(ui.rockRefPointNorthDsb, m.referencePoint.y(), ui.rockRefPointNorthDsb->value());
    put(ui.rockRefPointUpDsb, m.referencePoint.z(), ui.rockRefPointUpDsb->value());
    put(ui.azimuthDsb, m.azimuth, ui.azimuthDsb->value());
    put(ui.rockLengthEdt, m.length, number(ui.rockLengthEdt));
    put(ui.rockWidthEdt, m.width, number(ui.rockWidthEdt));
    put(ui.rockHeightEdt, m.height, number(ui.rockHeightEdt));
    DVect3* sigmas[] = {&m.sigma1, &m.sigma2, &m.sigma3};
    const QLineEdit* magnitudes[] = {ui.stressSigma1MagEdt, ui.stressSigma2MagEdt, ui.stressSigma3MagEdt};
    const QDoubleSpinBox* directions[] = {ui.stressSigma1DDDsb, ui.stressSigma2DDDsb, ui.stressSigma3DDDsb};
    const QDoubleSpinBox* dips[] = {ui.stressSigma1DipDsb, ui.stressSigma2DipDsb, ui.stressSigma3DipDsb};
    for (int i = 0; i < 3; ++i) {
        put(magnitudes[i], sigmas[i]->x(), number(magnitudes[i]));
        put(directions[i], sigmas[i]->y(), directions[i]->value());
        put(dips[i], sigmas[i]->z(), dips[i]->value());
    }
    put(ui.stressSigma1GradDsb, m.sigma1Gradient, ui.stressSigma1GradDsb->value());
    put(ui.stressSigma2GradDsb, m.sigma2Gradient, ui.stressSigma2GradDsb->value());
    put(ui.stressSigma3GradDsb, m.sigma3Gradient, ui.stressSigma3GradDsb->value());
    put(ui.overrideMinStressRefEdt, m.overrideMinStressReference, number(ui.overrideMinStressRefEdt));
    put(ui.stressRollerFarFieldBoundCkb, m.rollerFarFieldBoundary, ui.stressRollerFarFieldBoundCkb->isChecked());
    put(ui.stressCalibConfPressDsb, m.calibrationConfinementPressure, ui.stressCalibConfPressDsb->value());
    put(ui.stressCalibVelEdt, m.calibrationVelocity, number(ui.stressCalibVelEdt));
    put(ui.stressCalibModeChkBox, m.calibrationMode, ui.stressCalibModeChkBox->isChecked());
    put(ui.stresscalibSymmetryCkb, m.calibrationSymmetry, ui.stresscalibSymmetryCkb->isChecked());
    put(ui.calibBendingTestChkBox, m.calibrationBendingTest, ui.calibBendingTestChkBox->isChecked());
    put(ui.calibAreaResFactorDsb, m.calibrationAreaResolutionFactor, ui.calibAreaResFactorDsb->value());
    put(ui.latticeGridEdgeDsb, m.gridEdge, ui.latticeGridEdgeDsb->value());
    put(ui.useFieldUnitsChk, m.useFieldUnits, ui.useFieldUnitsChk->isChecked());
    put(ui.solutionSubstepActiveChk, m.substepActive, ui.solutionSubstepActiveChk->isChecked());
    put(ui.solutionMultistepMaxValSb, m.substepMaxValue, ui.solutionMultistepMaxValSb->value());
    put(ui.solutionMultistepFactorDsb, m.substepFactor, ui.solutionMultistepFactorDsb->value());
    put(ui.userNotesEdt, m.userNotes, ui.userNotesEdt->toPlainText());
    put(ui.fileInfoEdt, m.fileInformation, ui.fileInfoEdt->toPlainText());
}

void HfGui::writeFluidPage() {
    morvellattice::FluidSettings& f = model_->fluid;
    // MPa as shown in SI units, Pa as stored.
    const double stored = fieldUnits() ? 1.0 : 1e6;
    put(ui.fluidPropCb, f.fluidType, ui.fluidPropCb->currentText());
    put(ui.baseFluidPropCb, f.baseFluidType, ui.baseFluidPropCb->currentText());
    put(ui.highViscFluidPropCb, f.highViscosityFluidType, ui.highViscFluidPropCb->currentText());
    if (edited({ui.presBCFractureChk, ui.presBCMatrixChk}))
        f.resetBoundaryPressureType =
            (ui.presBCFractureChk->isChecked() ? 1 : 0) | (ui.presBCMatrixChk->isChecked() ? 4 : 0);
    put(ui.cavitationPressureDsb, f.cavitationPressure, ui.cavitationPressureDsb->value() * stored);
    for (const auto& face : pressureFaces(ui)) {
        put(face.box, f.*face.fixed, face.box->isChecked());
        put(face.spin, f.*face.value, face.spin->value() * stored);
    }
    // The constant pressure initialises fractures, the gradient the matrix.
    if (edited({ui.presGradFractureChk, ui.fluidUPresDsb}))
        f.uniformPressure = ui.presGradFractureChk->isChecked() ? ui.fluidUPresDsb->value() * stored : 0.0;
    if (ui.presGradMatrixChk->isChecked() && edited({ui.presGradMatrixChk, ui.gradientPresDsb}))
        f.pressureGradient = ui.gradientPresDsb->value() * stored;
    put(ui.fluidResolutionDsb, f.fluidResolution, ui.fluidResolutionDsb->value());
    put(ui.presGradElevationDsb, f.pressureGradientElevation, ui.presGradElevationDsb->value());
    put(ui.gradientPressureChk, f.applyPressureGradient, ui.gradientPressureChk->isChecked());
    if (edited({ui.presGradFractureChk, ui.presGradMatrixChk}))
        f.resetPressureType =
            (ui.presGradFractureChk->isChecked() ? 1 : 0) | (ui.presGradMatrixChk->isChecked() ? 4 : 0);
    put(ui.sinkActiveChk, f.sinkActive, ui.sinkActiveChk->isChecked());
    put(ui.sinkSetFixedBoundaryChk, f.sinkFixedBoundary, ui.sinkSetFixedBoundaryChk->isChecked());
    if (edited({ui.sinkConstPressureRb, ui.sinkPressureGradientRb}))
        f.sinkConstantPressureActive = ui.sinkConstPressureRb->isChecked();
    put(ui.sinkPressureDsb, f.sinkConstantPressure, ui.sinkPressureDsb->value());
    put(ui.sinkPresGradZDsb, f.sinkPressureGradientZ, ui.sinkPresGradZDsb->value());
    put(ui.sinkUsesGlobalCoordinateCkb, f.sinkUsesGlobalCoordinates, ui.sinkUsesGlobalCoordinateCkb->isChecked());
    put(ui.sinkRadiusDsb, f.sinkRadius, ui.sinkRadiusDsb->value());
    put(ui.sinkLengthDsb, f.sinkLength, ui.sinkLengthDsb->value());
    put(ui.sinkDipDsb, f.sinkDip, ui.sinkDipDsb->value());
    put(ui.sinkDipDirectionDsb, f.sinkDipDirection, ui.sinkDipDirectionDsb->value());
    put(ui.sinkCoordXDsb, f.sinkCoordinate.x(), ui.sinkCoordXDsb->value());
    put(ui.sinkCoordYDsb, f.sinkCoordinate.y(), ui.sinkCoordYDsb->value());
    put(ui.sinkCoordZDsb, f.sinkCoordinate.z(), ui.sinkCoordZDsb->value());
}

void HfGui::writeProppantPage() {
    morvellattice::ProppantSettings& p = model_->proppant;
    put(ui.propParticleDiameterDsb, p.particleDiameter, ui.propParticleDiameterDsb->value());
    put(ui.propParticleDensityDsb, p.particleDensity, ui.propParticleDensityDsb->value());
    put(ui.propVolFractionAtMaxNoLoadPackingDsb, p.maxNoLoadPackingFraction,
        ui.propVolFractionAtMaxNoLoadPackingDsb->value());
    put(ui.propConfinedModulusDsb, p.packConfinedModulus, ui.propConfinedModulusDsb->value());
    put(ui.propScreenOutRatioDsb, p.screenOutRatio, ui.propScreenOutRatioDsb->value());
    put(ui.allowScreenOutChk, p.allowScreenOut, ui.allowScreenOutChk->isChecked());
    put(ui.propConcMaxfracViscCalcDsb, p.viscosityMaxConcentrationFraction, ui.propConcMaxfracViscCalcDsb->value());
    if (edited({ui.permFunctionStressChk, ui.permFunctionConductivityChk}))
        p.permeabilityMethod = ui.permFunctionStressChk->isChecked() ? 0 : 1;
    put(ui.permFunctionConductivityCurveNameCb, p.conductivityTableName,
        ui.permFunctionConductivityCurveNameCb->currentText());
    // 0 inactive, 2 Nolte's formula, 1 Keck's; kept when no formula is chosen.
    if (!edited({ui.propEffectSlurryViscActiveChk, ui.propEffectSlurryViscNoltesFormulaChk,
                 ui.propEffectSlurryViscKecksFormulaChk}))
        return;
    if (!ui.propEffectSlurryViscActiveChk->isChecked())
        p.slurryViscosityEffect = 0;
    else if (ui.propEffectSlurryViscNoltesFormulaChk->isChecked())
        p.slurryViscosityEffect = 2;
    else if (ui.propEffectSlurryViscKecksFormulaChk->isChecked())
        p.slurryViscosityEffect = 1;
}

void HfGui::writeThermalPage() {
    morvellattice::ModelData& m = *model_;
    put(ui.solutionThermalRb, m.thermalActive, ui.solutionThermalRb->isChecked());
    put(ui.multisteppingActiveChk, m.thermalMultisteppingActive, ui.multisteppingActiveChk->isChecked());
    for (const auto& face : temperatureFaces(ui)) {
        put(face.box, m.*face.fixed, face.box->isChecked());
        put(face.spin, m.*face.value, face.spin->value());
    }
    put(ui.rockInitTempDsp, m.initialRockTemperature, ui.rockInitTempDsp->value());
    put(ui.rockTempGradientChk, m.applyRockTemperatureGradient, ui.rockTempGradientChk->isChecked());
    put(ui.rockTempGradientDsb, m.rockTemperatureGradient, ui.rockTempGradientDsb->value());
    put(ui.rockTempGradElevationDsb, m.rockTemperatureGradientElevation, ui.rockTempGradElevationDsb->value());
    put(ui.fluidInitTempDsp, m.initialFluidTemperature, ui.fluidInitTempDsp->value());
    put(ui.fluidGradientTempChk, m.applyFluidTemperatureGradient, ui.fluidGradientTempChk->isChecked());
    put(ui.fluidTempGradientDsb, m.fluidTemperatureGradient, ui.fluidTempGradientDsb->value());
    put(ui.fluidTempGradElevationDsb, m.fluidTemperatureGradientElevation, ui.fluidTempGradElevationDsb->value());
    put(ui.initInjectedFluidTempDsp, m.initialInjectedFluidTemperature, ui.initInjectedFluidTempDsp->value());
    put(ui.thermalSubstepFactorDsb, m.maxFluidStepsPerConductionStep, ui.thermalSubstepFactorDsb->value());
    put(ui.maxNoAdvectionSubstepsSb, m.maxAdvectionStepsPerConductionStep, ui.maxNoAdvectionSubstepsSb->value());
}

void HfGui::writeHistoryValues() {
    morvellattice::ModelData& m = *model_;
    put(ui.histSaConductivityThresholdDsb, m.stimulatedAreaConductivityThreshold,
        ui.histSaConductivityThresholdDsb->value());
    put(ui.histSaApertureCapDsb, m.stimulatedAreaApertureCap, ui.histSaApertureCapDsb->value());
    put(ui.histSaUseThisApertureCapChk, m.stimulatedAreaUseApertureCap, ui.histSaUseThisApertureCapChk->isChecked());
    put(ui.historySamapleIntervalSb, m.historySamplingInterval, ui.historySamapleIntervalSb->value());
}

void HfGui::writeSolutionPage() {
    morvellattice::ModelData& m = *model_;
    put(ui.solutionMatrixFlowRb, m.matrixFlowOption, ui.solutionMatrixFlowRb->isChecked());
    put(ui.solutionCarterLeakoffRb, m.carterLeakOffOption, ui.solutionCarterLeakoffRb->isChecked());
    put(ui.solutionParticleSizeEdt, m.modelResolution, number(ui.solutionParticleSizeEdt));
    put(ui.fluidInitConvergeceFactorDsb, m.fluidInitConvergenceFactor, ui.fluidInitConvergeceFactorDsb->value());
    put(ui.allowApertureChangeCbx, m.allowApertureChange, ui.allowApertureChangeCbx->isChecked());
    if (edited({ui.doNotApplyCapRb, ui.fixedApertureCapRb, ui.clusterAverageApertureFactorRb}))
        m.applyApertureCap = ui.doNotApplyCapRb->isChecked() ? 0 : ui.fixedApertureCapRb->isChecked() ? 1 : 2;
    put(ui.fixedApertureCapDsb, m.fixedApertureCap, ui.fixedApertureCapDsb->value());
    put(ui.clusterAverageApertureFactorDsb, m.clusterAverageCapFactor, ui.clusterAverageApertureFactorDsb->value());
    put(ui.clusterAverageUpdateIntervalDs, m.clusterAverageUpdateInterval, ui.clusterAverageUpdateIntervalDs->value());
    if (edited({ui.limitFlowRateRb, ui.noPressureDropRb})) {
        if (ui.limitFlowRateRb->isChecked()) m.apertureCapEffect = 0;
        if (ui.noPressureDropRb->isChecked()) m.apertureCapEffect = 1;
    }
    put(ui.pressureDropUpdateIntervalDs, m.pressureDropUpdateInterval, ui.pressureDropUpdateIntervalDs->value());
    put(ui.solutionSpinOnChkB, m.spin, ui.solutionSpinOnChkB->isChecked());
    const QString fluidTab = QStringLiteral("Invalid Entry on Tab Solution/Fluid");
    storeChecked(ui.simplifiedMaxFluidTimeStepEdt, fluidTab, QStringLiteral("Maximum Fluid time step"),
                 m.simplifiedMaxTimeStep);
    storeChecked(ui.advectionTimeStepFactorEdt, QStringLiteral("Invalid Entry on Tab Solution/Thermal"),
                 QStringLiteral("Advection time step factor"), m.advectionTimeStepFactor);
    put(ui.fluidTimeStepIntervalSb, m.fluidTimeStepUpdateInterval, ui.fluidTimeStepIntervalSb->value());
    put(ui.fluidTimeStepFactorDsb, m.fluidTimeStepFactor, ui.fluidTimeStepFactorDsb->value());
    put(ui.simplifiedRelaxFactorDsb, m.simplifiedRelaxationFactor, ui.simplifiedRelaxFactorDsb->value());
    put(ui.simplifiedMaxRelUnbalVolDsb, m.simplifiedMaxUnbalancedVolume, ui.simplifiedMaxRelUnbalVolDsb->value());
    put(ui.simplifiedMaxNoMechStepsDsb, m.simplifiedMaxMechanicalSteps, ui.simplifiedMaxNoMechStepsDsb->value());
    put(ui.simplifiedFluidVelFactorDsb, m.simplifiedFluidVelocityFactor, ui.simplifiedFluidVelFactorDsb->value());
    storeChecked(ui.simpReferenceYoungModulusEdt, fluidTab,
                 QStringLiteral("Simplified regime reference Young's Module"), m.simplifiedReferenceYoungsModulus);
    put(ui.simpUseYoungMinValChk, m.simplifiedUsesSmallestYoungsModulus, ui.simpUseYoungMinValChk->isChecked());
    put(ui.hydrConnected2IntersectedHFChk, m.hydraulicallyConnectedToIntersectedHF,
        ui.hydrConnected2IntersectedHFChk->isChecked());
    storeChecked(ui.simpPressureDropRelaxFactEdt, fluidTab,
                 QStringLiteral("Simplified regime pressure drop relaxation factor"),
                 m.simplifiedPressureDropRelaxationFactor);
    put(ui.useVoronoiChk, m.useVoronoi, ui.useVoronoiChk->isChecked());
    put(ui.keepSpringsInsideClusterUnbrokenChk, m.preserveInnerClusterSpringIntact,
        ui.keepSpringsInsideClusterUnbrokenChk->isChecked());
    put(ui.slipThresholdDsb, m.shearVolumeThreshold, ui.slipThresholdDsb->value());
    put(ui.msEventTypeCb, m.microseismicityEventType, ui.msEventTypeCb->currentData().toInt());
    put(ui.msEventMinMagDsb, m.microseismicityMinMagnitude, ui.msEventMinMagDsb->value());
    const QRadioButton* modes[] = {ui.accumNonDeterministicBt, ui.accumDeterministicFloatQuadBt,
                                   ui.accumDeterministicInteger64Bt};
    if (edited({modes[0], modes[1], modes[2]}))
        for (int i = 0; i < 3; ++i)
            if (modes[i]->isChecked()) m.deterministicBehaviorType = i;
    double* limits[] = {
        &m.avgPipeLengthAccumulatorLimit, &m.unbalancedFlowRateAccumulatorLimit,    &m.maxFlowRateAccumulatorLimit,
        &m.flowRateAccumulatorLimit,      &m.proppantConcIncrementAccumulatorLimit, &m.nodalForcesAccumulatorLimit,
        &m.momentAccumulatorLimit};
    for (size_t i = 0; i < accumulatorValidators_.size(); ++i)
        storeChecked(accumulatorValidators_[i].second, QStringLiteral("Invalid Entry"),
                     QStringLiteral("Accumulator Limit for 64-bit integer"), *limits[i]);
    put(ui.fjModelActiveChk, m.flatJointModelActive, ui.fjModelActiveChk->isChecked());
    put(ui.fjDiskRadiusMultiplierDsb, m.flatJointDiskRadiusMultiplier, ui.fjDiskRadiusMultiplierDsb->value());
    put(ui.fjNumberContactPointsSb, m.flatJointContactPoints, ui.fjNumberContactPointsSb->value());
    put(ui.looseNodeCriterionSb, m.looseNodeCriterion, ui.looseNodeCriterionSb->value());
    put(ui.deleteInitialLooseNodesChk, m.deleteInitialLooseNodes, ui.deleteInitialLooseNodesChk->isChecked());
    put(ui.looseNodeApertLimitDsb, m.looseNodeApertureLimit, ui.looseNodeApertLimitDsb->value());
    put(ui.implicitMinNumbIteractSb, m.implicitMinIterations, ui.implicitMinNumbIteractSb->value());
    put(ui.implicitMaxNumbIteractSb, m.implicitMaxIterations, ui.implicitMaxNumbIteractSb->value());
    put(ui.implicitConvergenceFactorEdt, m.implicitConvergenceCriterion, number(ui.implicitConvergenceFactorEdt));
    put(ui.mechTimeStepFactorDsb, m.mechanicalTimestepFactor, ui.mechTimeStepFactorDsb->value());
    put(ui.spFailLateRadiusMultiplierDsb, m.springFailureLatencyRadiusMultiplier,
        ui.spFailLateRadiusMultiplierDsb->value());
    put(ui.spFailLateTimeStepMultiplierDsb, m.springFailureLatencyTimeStepMultiplier,
        ui.spFailLateTimeStepMultiplierDsb->value());
    put(ui.subGridActiveChk, m.subgridActive, ui.subGridActiveChk->isChecked());
    put(ui.subGridResolutionDsb, m.subgridResolution, ui.subGridResolutionDsb->value());
    put(ui.subGridDXFAddSeamNeigborInfoChk, m.subgridAddDxfSeamsWithNeighborInfo,
        ui.subGridDXFAddSeamNeigborInfoChk->isChecked());
    if (m.subgridActive) checkSubLatticeExtent();
    // An extent never set stays unset until one of its boxes is edited.
    if (edited({ui.subGridBottomXDsb, ui.subGridBottomYDsb, ui.subGridBottomZDsb, ui.subGridTopXDsb, ui.subGridTopYDsb,
                ui.subGridTopZDsb}))
        m.subgridExtent =
            DCube(DVect3(ui.subGridBottomXDsb->value(), ui.subGridBottomYDsb->value(), ui.subGridBottomZDsb->value()),
                  DVect3(ui.subGridTopXDsb->value(), ui.subGridTopYDsb->value(), ui.subGridTopZDsb->value()));
    put(ui.gravityDsb, m.gravity, ui.gravityDsb->value());
    put(ui.seedDsb, m.seedValue, int(ui.seedDsb->value()));
    put(ui.interGridFactorDsb, m.interpolationGridFactor, ui.interGridFactorDsb->value());
    put(ui.tolAngleJointIntersectionDsb, m.jointIntersectionToleranceAngle, ui.tolAngleJointIntersectionDsb->value());
}

// A value the validator refuses is reported, with the focus on its field, and
// the model keeps its last good value.
void HfGui::storeChecked(QLineEdit* edit, const QString& title, const QString& field, double& member) {
    if (!edited(edit)) return;
    QString text = edit->text();
    int position = 0;
    const auto* validator = qobject_cast<const QDoubleValidator*>(edit->validator());
    if (!validator || validator->validate(text, position) == QValidator::Acceptable) {
        member = number(edit);
        return;
    }
    QMessageBox::warning(edit, title,
                         QStringLiteral("Value for '%1' may be in wrong format or outside the range %2 to %3")
                             .arg(field)
                             .arg(validator->bottom(), 0, 'g', QLocale::FloatingPointShortest)
                             .arg(validator->top(), 0, 'g', QLocale::FloatingPointShortest));
    edit->setFocus();
    refused_.insert(edit);
}

void HfGui::checkSubLatticeExtent() {
    QStringList messages;
    const QDoubleSpinBox* bottoms[] = {ui.subGridBottomXDsb, ui.subGridBottomYDsb, ui.subGridBottomZDsb};
    const QDoubleSpinBox* tops[] = {ui.subGridTopXDsb, ui.subGridTopYDsb, ui.subGridTopZDsb};
    const char* const axes[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        const double bottom = bottoms[i]->value(), top = tops[i]->value();
        if ((bottom != 0 || top != 0) && bottom >= top)
            messages << QStringLiteral("Value for sub Lattice grid 'Bottom (%1)' (%2) is greater than 'Top (%1) (%3)")
                            .arg(QLatin1String(axes[i]))
                            .arg(bottom, 0, 'g', QLocale::FloatingPointShortest)
                            .arg(top, 0, 'g', QLocale::FloatingPointShortest);
    }
    if (!messages.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Invalid SubLattice Extent"), messages.join(QLatin1Char('\n')));
}
