/*
 * Edits one batch step: it copies the step's fields into the controls, lets the toggle slots grey
 * out what does not apply, and writes everything back on Save. The slots are connected before
 * loading, so loading drives them, and applyInitialStates then settles the states that loading
 * leaves open. Save runs all checks before the first write, so a refused Save changes neither the
 * step nor the model. Domain resolutions and segment temperatures are kept in members of the
 * dialog while it is open and reach the step only on Save.
 */
#include "BatchSimulationDlg.h"

#include "InputFormAccess.h"
#include "LastFolderPrompt.h"
#include "NumberEdits.h"
#include "ResetLatticeDlg.h"
#include "ResolutionEditorDlg.h"

#include "ui_BatchSimulationDlg.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <QDoubleValidator>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardItemModel>

#include <cmath>
#include <initializer_list>

using morvellattice::BatchSimulationData;
using morvellattice::ModelData;
using morvellattice::PostProcess;
using morvellattice::ResetLattice;
using morvellattice::Segment;

namespace {

// Without field units the step holds pressures in Pa while the form shows MPa. Loading divides by
// this factor and saving multiplies by it, so both must use it for the same fields.
constexpr double megaPascal = 1000000.0;

void enable(std::initializer_list<QWidget*> widgets, bool on) {
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

// The item of the combo box whose text is text becomes current; none: the
// current item stays.
void selectText(QComboBox* combo, const QString& text) {
    // The match is exact and respects case, so names that differ only in case stay apart. findText
    // returns -1 for a name that is not in the list, and setting that index would blank the box.
    const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) combo->setCurrentIndex(i);
}

} // namespace

BatchSimulationDlg::BatchSimulationDlg(ModelData* model, BatchSimulationData* step, bool fieldUnits, bool matrixFlow,
                                       bool newStep, QWidget* parent, QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::BatchSimulationDlgClass>()), modelData_(model),
      batchSimulationData_(step), fieldUnits_(fieldUnits), matrixFlow_(matrixFlow), newStep_(newStep),
      inputForm_(inputForm) {
    // A working list for the resolution editor. It is written back only in
    // saveBatchSimulationData, so Cancel drops all changes made to it.
    if (step) resolutionSpecifications_ = step->reset.resolutionSpecifications;
    // from here on every state change of a control runs its slot
    ui_->setupUi(this);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->saveBt, &QPushButton::clicked, this, &BatchSimulationDlg::acceptChecked);
    connect(ui_->editDomainResolutionBt, &QPushButton::clicked, this, &BatchSimulationDlg::editDomainResolution);
    connect(ui_->gridBrowseBt, &QPushButton::clicked, this, &BatchSimulationDlg::browseGrid);
    connect(ui_->propConcBrowseBt, &QPushButton::clicked, this, &BatchSimulationDlg::browsePropConc);
    connect(ui_->browseDepletionGeometryFileBt, &QPushButton::clicked, this,
            &BatchSimulationDlg::browseDepletionGeometryFile);
    connect(ui_->browseDepletionPorePressureFileBt, &QPushButton::clicked, this,
            &BatchSimulationDlg::browseDepletionPorePressureFile);
    connect(ui_->browseFluidElemFileBt, &QPushButton::clicked, this, &BatchSimulationDlg::browseFluidElemFile);
    connect(ui_->browseImportInitialStateFileBt, &QPushButton::clicked, this,
            &BatchSimulationDlg::browseImportInitialStateFile);
    // The slot gets the index of the new item and looks up the item's data itself. It also runs
    // with -1 when the choice is cleared.
    connect(ui_->applyDepletionOptionsCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &BatchSimulationDlg::enableDepletionOption);
    // This one uses clicked, which fires for the user's clicks but not for setChecked, so loading
    // does not run enableSubGrid. The threshold's state after loading comes from
    // enableOutputMicrocrack instead.
    connect(ui_->useSubGridCkb, &QCheckBox::clicked, this, &BatchSimulationDlg::enableSubGrid);
    connect(ui_->resetPressureChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableResetPressure);
    connect(ui_->resetJointsPresureChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableResetJointsPressure);
    connect(ui_->gradientPressureChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableGradientPressure);
    connect(ui_->plugMostProducingClustersChk, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enablePlugMostProducingClusters);
    connect(ui_->applyProppantFinestoClustersChk, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enableApplyProppantFinestoClusters);
    connect(ui_->resolutionGroupChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableResolutionGroup);
    connect(ui_->applyProppantConcJointsChk, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enableApplyProppantConcJoints);
    // Both buttons of the pair are connected, so a switch runs two slots: one for the button going
    // off and one for the button going on.
    connect(ui_->volumeFractionRb, &QRadioButton::toggled, this, &BatchSimulationDlg::selectVolumeFraction);
    connect(ui_->propConcentrationRb, &QRadioButton::toggled, this, &BatchSimulationDlg::selectPropConcentration);
    connect(ui_->linerBoreholesChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableLinerBoreholes);
    connect(ui_->installLinerCementChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableInstallLinerCement);
    connect(ui_->resetTemperatureCasingChk, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enableResetTemperatureCasing);
    connect(ui_->resetTemperatureCementChk, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enableResetTemperatureCement);
    connect(ui_->fluidFlagCbx, &QCheckBox::toggled, this, &BatchSimulationDlg::enableFluidFlag);
    connect(ui_->thermalFlagCbx, &QCheckBox::toggled, this, &BatchSimulationDlg::enableThermalFlag);
    connect(ui_->mechFlagCbx, &QCheckBox::toggled, this, &BatchSimulationDlg::enableMechFlag);
    connect(ui_->elasticFlagCbx, &QCheckBox::toggled, this, &BatchSimulationDlg::enableElasticFlag);
    connect(ui_->reduceMatrixStiffChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableReduceMatrixStiff);
    connect(ui_->fullFlowRb, &QRadioButton::toggled, this, &BatchSimulationDlg::selectFullFlow);
    connect(ui_->simplifiedFlagRb, &QRadioButton::toggled, this, &BatchSimulationDlg::selectSimplifiedFlag);
    connect(ui_->maxFluidTimeStepChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableMaxFluidTimeStep);
    connect(ui_->implicitConvergenceFactorChk, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enableImplicitConvergenceFactor);
    connect(ui_->simplifiedRelaxFactorChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableSimplifiedRelaxFactor);
    connect(ui_->simplifiedMaxNoMechStepsChk, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enableSimplifiedMaxNoMechSteps);
    connect(ui_->resetSimTimeChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableResetSimTime);
    connect(ui_->resetThermalTimeStepFactorChk, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enableResetThermalTimeStepFactor);
    connect(ui_->historySampleIntervalCbx, &QCheckBox::toggled, this, &BatchSimulationDlg::enableHistorySampleInterval);
    connect(ui_->togleMicroseismicityChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableToggleMicroseismicity);
    connect(ui_->msEventMinMagChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableMsEventMinMag);
    connect(ui_->switchFluidTypeChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableSwitchFluidType);
    connect(ui_->importInitialStateChk, &QCheckBox::toggled, this, &BatchSimulationDlg::enableImportInitialState);
    connect(ui_->importproppantConcentrationChk, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enableImportProppantConcentration);
    connect(ui_->outputMicrocrackCbx, &QCheckBox::toggled, this, &BatchSimulationDlg::enableOutputMicrocrack);
    connect(ui_->outputMicrocracksUsingGridCbx, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enableOutputMicrocracksUsingGrid);
    connect(ui_->outputMicrocracksGenerateGridCbx, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enableOutputMicrocracksGenerateGrid);
    connect(ui_->exportFluidElemntsFileChk, &QCheckBox::toggled, this,
            &BatchSimulationDlg::enableExportFluidElementsFile);
    connect(ui_->saveStatesCbx, &QCheckBox::toggled, this, &BatchSimulationDlg::enableSaveStates);
    // The lists must be filled before the step is loaded, because loading finds its items by text
    // or by data and would find nothing in an empty box.
    fillChoices();
    setUnitCaptions();
    // The unit of this title comes from the tick box on the input form and not from fieldUnits_.
    // Without an input form the title keeps the text of the form file.
    if (inputForm_)
        ui_->apertureCapGb->setTitle(InputFormAccess::checked(inputForm_, "useFieldUnitsChk")
                                         ? tr("Aperture cap for conductivity computation (in)")
                                         : tr("Aperture cap for conductivity computation (m)"));

    // The validators limit what can be typed, but setText bypasses them. A loaded value outside 0
    // to 999999.999 therefore shows up unchanged, and check() catches it on Save.
    maxFluidTimeStepValidator_ = NumberEdits::install(ui_->simplifiedMaxFluidTimeStepEdt, 0.0, 999999.999, 12);
    implicitConvergenceFactorValidator_ = NumberEdits::install(ui_->implicitConvergenceFactorEdt, 0.0, 999999.999, 12);
    // A dialog without a step keeps the form's own values and states. With a step, loading comes
    // first because applyInitialStates reads the tick boxes that loading has set.
    if (step) {
        loadBatchSimulationData();
        applyInitialStates();
    }
    // The lower bound is above zero, so a factor of 0 does not pass the check once its box is
    // ticked.
    pressureDropRelaxFactorValidator_ = NumberEdits::install(ui_->simpPressureDropRelaxFactEdt, 1e-8, 1.0, 6);
    // For a new step the factor on the input form replaces the one just loaded, so this has to
    // come after loading. An existing step keeps its own factor.
    if (newStep_ && inputForm_)
        ui_->fluidTimeStepFactorDsb->setValue(
            InputFormAccess::value(inputForm_, "fluidTimeStepFactorDsb", ui_->fluidTimeStepFactorDsb->value()));
    // The same rule as in applyIntervalRule, applied once more for the case without a step, where
    // applyInitialStates has not run.
    if (ui_->mechFlagCbx->isChecked() && ui_->fluidFlagCbx->isChecked() && ui_->thermalFlagCbx->isChecked())
        ui_->intervalForMechEquilGb->setEnabled(false);
    // The table is filled last. It reads the step directly and does not depend on the controls.
    populateSegmentTemperatureTable();
}

BatchSimulationDlg::~BatchSimulationDlg() = default;

// True if the model names a base fluid, compared without regard to case with the marker for none;
// false without a model. It decides both which fluids are offered and whether the simplified flow
// logic can be chosen.
bool BatchSimulationDlg::hasBaseFluid() const {
    return modelData_ && modelData_->fluid.baseFluidType.compare(
                             QLatin1String(morvellattice::FluidSettings::noBaseFluid), Qt::CaseInsensitive) != 0;
}

// ---- building ----

void BatchSimulationDlg::fillChoices() {
    // An empty model stands in when there is none, so the code below needs no null checks. It is
    // static because m is a reference that must stay valid, and it is never changed.
    static const ModelData none;
    const ModelData& m = modelData_ ? *modelData_ : none;
    ui_->resetJointsPressureLabelCb->addItems(ResetLatticeDlg::jointLabelChoices(m));

    // Loading, checking, saving and enableDepletionOption all go by the number stored with the
    // item, never by its position. The items can be reordered, but 0, 1 and 2 must keep their
    // meaning.
    ui_->applyDepletionOptionsCb->addItem(tr("Do not apply depletion pore pressure"), 0);
    ui_->applyDepletionOptionsCb->addItem(tr("Apply pore pressure using built-in definition"), 1);
    ui_->applyDepletionOptionsCb->addItem(tr("Apply pore pressure using grid file"), 2);
    // loading picks the item
    ui_->applyDepletionOptionsCb->setCurrentIndex(-1);
    // These numbers are the time types stored in the step. Loading looks them up with findData, so
    // a new unit needs a number of its own.
    ui_->symTimeTypeCb->addItem(tr("Seconds"), 0);
    ui_->symTimeTypeCb->addItem(tr("Minutes"), 1);
    ui_->symTimeTypeCb->addItem(tr("Days"), 2);
    ui_->symTimeTypeCb->setCurrentIndex(0);

    // Both lists offer every material of the model and start at the model's main one. Loading then
    // selects the step's own materials where the model still has them.
    for (const auto& rock : m.materials) {
        ui_->linerMaterialCb->addItem(QString::fromStdString(rock.first));
        ui_->linerCementMaterialCb->addItem(QString::fromStdString(rock.first));
    }
    const QString mainRock = QString::fromStdString(m.material);
    selectText(ui_->linerMaterialCb, mainRock);
    selectText(ui_->linerCementMaterialCb, mainRock);

    // With a base fluid the choice is between exactly two fluids, the base fluid and the high
    // viscosity one. Otherwise every fluid of the model is offered and the model's current fluid
    // is selected.
    if (hasBaseFluid()) {
        ui_->fluidTypeCb->addItems({m.fluid.baseFluidType, m.fluid.highViscosityFluidType});
        ui_->fluidTypeCb->setCurrentIndex(0);
    } else {
        for (const auto& fluid : m.fluids)
            ui_->fluidTypeCb->addItem(QString::fromStdString(fluid.first));
        selectText(ui_->fluidTypeCb, m.fluid.fluidType);
    }
}

void BatchSimulationDlg::setUnitCaptions() {
    // Only captions change here; no number is converted. The fields that need a conversion, the
    // uniform and the gradient pressure, get it when the step is loaded and saved.
    const bool f = fieldUnits_;
    Ui::BatchSimulationDlgClass& u = *ui_;
    u.maxFluidTimeStepChk->setText(f ? tr("Set fluid maximum timestep (min)") : tr("Set fluid maximum timestep (sec)"));
    u.constantPressureLbl->setText(f ? tr("Constant pressure (psi)") : tr("Constant pressure (MPa)"));
    u.resetPresGradElevationLbl->setText(f ? tr("Elevation of ref. point (ft)") : tr("Elevation of ref. point (m)"));
    u.gradientPressureChk->setText(f ? tr("Gradient pressure (psi/ft)") : tr("Gradient pressure (MPa/m)"));
    u.filterFluidElemTimeLbl->setText(f ? tr("Filter by crack creation simulation time: Minimum (min.)")
                                        : tr("Filter by crack creation simulation time: Minimum (secs)"));
    u.filterFluidElemEndTimeLb->setText(f ? tr("Maximum (min)") : tr("Maximum (secs)"));
    u.propConcentrationRb->setText(f ? tr("Concentration (lbm/ft2)") : tr("Concentration (kg/m2)"));
    u.applyProppantFinestoClustersChk->setText(f ? tr("Apply proppant fines to frac. tip (ft3)")
                                                 : tr("Apply proppant fines to frac. tip (m3)"));
    u.importExtentGb->setTitle(f ? tr("Extent (ft)") : tr("Extent (m)"));
    u.propConcTransGb->setText(f ? tr("Shift (ft)") : tr("Shift (m)"));
}

void BatchSimulationDlg::loadBatchSimulationData() {
    // Each setChecked or setCurrentIndex that changes a control runs its slot at once, so a line
    // here can also alter controls set earlier. Every field loaded here needs its counterpart in
    // saveBatchSimulationData, or Save would put back a stale or default value.
    const BatchSimulationData& s = *batchSimulationData_;
    const ResetLattice& r = s.reset;
    const PostProcess& p = s.postProcess;
    Ui::BatchSimulationDlgClass& u = *ui_;
    // 25000000 Pa is shown as 25 in MPa; in field units the stored psi value is shown as it is.
    const double pressureScale = fieldUnits_ ? 1.0 : megaPascal;

    u.nameEdt->setText(s.description);
    u.simTimeDsb->setValue(s.simulationTime);
    // findData returns -1 for an unknown time type, and the box then stays at Seconds, where
    // fillChoices left it.
    const int unit = u.symTimeTypeCb->findData(s.simulationTimeType);
    if (unit >= 0) u.symTimeTypeCb->setCurrentIndex(unit);
    u.mechFlagCbx->setChecked(s.mechanicalFlag);
    u.elasticFlagCbx->setChecked(s.elasticFlag);
    u.preventMCAfterElasticEquChk_->setChecked(s.preventMicrocracks);
    u.reduceMatrixStiffChk->setChecked(s.reduceMatrixStiffness);
    u.reduceMatrixStiffDsb_->setValue(s.matrixStiffnessValue);
    // Fluid flow excludes the elastic option: if a step has both flags set, the slot of this box
    // clears the elastic box again, and with it the two elastic options loaded above.
    u.fluidFlagCbx->setChecked(s.fluidFlag);
    // A flow type other than 0 or 1 selects neither button here. Save is refused as long as
    // neither is chosen.
    if (s.fluidFlowType == 0) u.fullFlowRb->setChecked(true);
    if (s.fluidFlowType == 1) u.simplifiedFlagRb->setChecked(true);
    u.simplifiedPresGradFlagCbx->setChecked(s.approximatePressureGradient);
    u.historySampleIntervalCbx->setChecked(r.historySamplingActive);
    u.historySamapleIntervalSb->setValue(r.historySamplingInterval);
    u.thermalFlagCbx->setChecked(s.thermalFlag);
    u.thermalEquiFrequencyDsb->setValue(s.equilibriumFrequency);
    u.thermalEquiTimeDsb->setValue(s.equilibriumTime);
    u.thermalSteadStateTimeDsb->setValue(s.fluidSteadyStateTime);
    u.fluidTimeStepFactorForTMEquiDsb->setValue(s.equilibriumFluidTimeStepFactor);
    u.resolutionGroupChk->setChecked(r.resolutionGroupActive);
    u.resetDisplacementsBox->setChecked(r.resetNodeDisplacement);
    u.resetSubGridBox->setChecked(r.resetSubGrid);
    u.incrementCrackCounterBox->setChecked(r.incrementCrackCounter);
    u.initializeReferencePressureBox->setChecked(r.initializeReferencePressure);
    u.removeCoreOpenholeCompletionChk->setChecked(r.removeCoreOpenHole);
    u.removeCorePerforationTunnelsChk->setChecked(r.removeCorePerfTunnel);
    u.removeCoreBoreholesChk->setChecked(r.removeCoreBoreholes);
    u.linerBoreholesChk->setChecked(r.installLiner);
    selectText(u.linerMaterialCb, r.linerMaterial);
    selectText(u.linerCementMaterialCb, r.linerCementMaterial);
    u.installLinerCementChk->setChecked(r.installCement);
    u.resetTemperatureCasingChk->setChecked(r.resetCasingTemperature);
    u.resetTemperatureCementChk->setChecked(r.resetCementTemperature);
    u.casingTemperatureDsb->setValue(r.casingTemperature);
    u.cementTemperatureDsb->setValue(r.cementTemperature);
    u.resetTemperatureGB->setChecked(r.resetSegmentTemperature);
    u.resetPressureChk->setChecked(r.resetPressure);
    // A label that is no longer in the list gives -1 and blanks the box, unlike selectText, which
    // would leave another label standing.
    u.resetJointsPressureLabelCb->setCurrentIndex(
        u.resetJointsPressureLabelCb->findText(r.jointLabels, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // The type is a sum of bits: 1 for joints, 2 for microcracks and 4 for the matrix. A stored 5
    // ticks the first and the third box.
    u.resetJointsPresureChk->setChecked(r.resetPressureType & 1);
    u.resetMicroCrackPreesureChk->setChecked(r.resetPressureType & 2);
    u.resetMatrixPressureChk->setChecked(r.resetPressureType & 4);
    u.gradientPressureChk->setChecked(r.applyPressureGradient);
    u.resetFluidtoConstPresDsb->setValue(r.uniformPressure / pressureScale);
    u.gradientPresDsb->setValue(r.gradientPressure / pressureScale);
    u.restFluidtoLevelDsp->setValue(r.gradientElevation);
    u.togleMicroseismicityChk->setChecked(r.toggleMicroseismicity);
    if (r.microseismicityChoice == 0) u.microseismicitOnRb->setChecked(true);
    if (r.microseismicityChoice == 1) u.microseismicitOffRb->setChecked(true);
    u.msEventMinMagChk->setChecked(r.eventMinimumActive);
    u.msEventMinMagDsb->setValue(r.eventMinimumMagnitude);
    u.allowApertureChangeCbx->setChecked(r.allowApertureChange);
    u.plugMostProducingClustersChk->setChecked(r.addPluggingBalls);
    u.unplugClustersChk->setChecked(r.removeDiversionBalls);
    u.totalInjectedBallsSb->setValue(r.pluggingBallCount);
    u.applyProppantFinestoClustersChk->setChecked(r.applyProppantFines);
    u.finesVolumeDsb->setValue(r.finesVolume);
    u.reinstallStrengthOnSlippingJointsChk->setChecked(r.reinstallSlipStrength);
    u.fluidTimeStepFactorDsb->setValue(r.fluidTimeStepFactor);
    u.maxFluidTimeStepChk->setChecked(r.fluidMaxTimeStepActive);
    // Six digits after the point in exponent form, so 0.5 appears as 5.000000e-01. QString::number
    // writes a decimal point in every language setting, which is what saving expects when it reads
    // the text back.
    u.simplifiedMaxFluidTimeStepEdt->setText(QString::number(r.fluidMaxTimeStep, 'e', 6));
    u.simpPressureDropRelaxFactChk->setChecked(r.simpPressureDropRelaxActive);
    u.simpPressureDropRelaxFactEdt->setText(QString::number(r.simpPressureDropRelaxFactor, 'e', 6));
    u.applyProppantConcJointsChk->setChecked(r.applyProppantConcentration);
    if (r.proppantMode == 0) u.volumeFractionRb->setChecked(true);
    if (r.proppantMode == 1) u.propConcentrationRb->setChecked(true);
    u.volumFractDsb->setValue(r.jointVolumeFraction);
    u.particleConcentrationDsb->setValue(r.jointProppantConcentration);
    u.resetSimTimeChk->setChecked(r.resetSimulationTime);
    u.resetSimTimeDsb->setValue(r.newSimulationTime);
    u.resetThermalTimeStepFactorChk->setChecked(r.resetThermalTimeStep);
    u.resetThermalTimeStepFactorDsb->setValue(r.thermalTimeStepFactor);
    u.simplifiedRelaxFactorChk->setChecked(r.simpRelaxFactorActive);
    u.simplifiedRelaxFactorDsb->setValue(r.simpRelaxFactor);
    u.simplifiedMaxNoMechStepsChk->setChecked(r.simpMaxMechStepsActive);
    // The step keeps this count as a floating point number while the box holds whole numbers, so
    // 12.7 is shown as 12.
    u.simplifiedMaxNoMechStepsDsb->setValue(int(std::trunc(r.simpMaxMechSteps)));
    u.healMicrocracksChx->setChecked(r.healMicrocracks);
    u.implicitConvergenceFactorChk->setChecked(r.implicitConvergenceActive);
    u.implicitConvergenceFactorEdt->setText(QString::number(r.implicitConvergenceFactor, 'e', 6));
    // Clearing the choice first makes the next selection a real change, so enableDepletionOption
    // runs even if the same item is picked again.
    u.applyDepletionOptionsCb->setCurrentIndex(-1);
    // The step has two flags but the box has one choice. The built-in definition wins if both are
    // set, and with neither the item for no depletion pressure is selected.
    u.applyDepletionOptionsCb->setCurrentIndex(u.applyDepletionOptionsCb->findData(r.depletionBuiltIn          ? 1
                                                                                   : r.depletionGridFileActive ? 2
                                                                                                               : 0));
    u.depletionGeometryFileEdt->setText(r.depletionGridFile);
    u.depletionPorePressureFileEdt->setText(r.depletionPressureFile);
    u.depEastDsb->setValue(r.depletionTranslation.x());
    u.depNorthDsb->setValue(r.depletionTranslation.y());
    u.depUpDsb->setValue(r.depletionTranslation.z());
    u.gridRotationDsb->setValue(r.depletionGridRotation);
    u.depletionRectUniformGridChk->setChecked(r.depletionUniformGrid);
    u.depletionGeoFileConvertChk->setChecked(r.depletionConversion);
    u.pressureConvFactorDsb->setValue(r.depletionPressureFactor);
    u.initialPressureDsb->setValue(r.depletionInitialPressure);
    u.importInitialStateChk->setChecked(r.importInitialState);
    u.importInitialStateFileEdt->setText(r.initialStateFile);
    u.importInitialStateConnectedCracksChk->setChecked(r.initialStateConnectedOnly);
    u.importproppantConcentrationChk->setChecked(r.importFluidData);
    u.propConcFilenameEdt->setText(r.fluidDataFile);
    // Kind 1 is proppant concentration and kind 0 is aperture, the same numbers the depletion
    // workflow writes into its import steps.
    if (r.fluidDataKind == 1) u.importPropConcTypeRb->setChecked(true);
    if (r.fluidDataKind == 0) u.importApertureTypeRb->setChecked(true);
    u.propConcUseFieldUnitsChk->setChecked(r.importConvertFactor);
    u.importConnectedOnlyChk->setChecked(r.importConnectedOnly);
    // Length, width and height run along x, y and z. Saving builds the box in the same order,
    // lower point first.
    u.importLengthLowerDsb->setValue(r.importExtent.lower().x());
    u.importLengthUpperDsb->setValue(r.importExtent.upper().x());
    u.importWidthLowerDsb->setValue(r.importExtent.lower().y());
    u.importWidthUpperDsb->setValue(r.importExtent.upper().y());
    u.importHeightLowerDsb->setValue(r.importExtent.lower().z());
    u.importHeightUpperDsb->setValue(r.importExtent.upper().z());
    u.propConcTransEastDsb->setValue(r.importTranslation.x());
    u.propConcTransNorthDsb->setValue(r.importTranslation.y());
    u.propcConcTransUpDsb->setValue(r.importTranslation.z());
    u.propConcRotateDsb->setValue(r.importRotation);
    u.switchFluidTypeChk->setChecked(r.switchFluidType);
    selectText(u.fluidTypeCb, r.newFluidType);
    u.saveStatesCbx->setChecked(s.saveState);
    u.saveStateUsingSameNameChk->setChecked(s.saveStateProjectName);
    u.saveStateResultsFileChk->setChecked(s.saveStateResultsFile);

    u.usesGlobalCoordinatesCbx->setChecked(p.useGlobalCoordinates);
    u.outputMicrocrackCbx->setChecked(p.outputMicrocracks);
    u.connectedCkb->setChecked(p.outputMcConnected);
    u.proppedCkb->setChecked(p.outputMcPropped);
    u.useSubGridCkb->setChecked(p.outputMcUseSubGrid);
    u.connectivityThresholdDsb->setValue(p.outputConnectivityThreshold);
    u.useThisApertureCap->setChecked(p.useThisApertureForConductivity);
    u.conductivityApertureCapDsb->setValue(p.apertureForConductivity);
    u.outputMicrocracksUsingGridCbx->setChecked(p.outputMcUsingGrid);
    u.includeNaturalFracturesCbx->setChecked(p.outputMcIncludeNaturalFractures);
    u.includeOpenFracturesCbx->setChecked(p.outputMcIncludeOpenFractures);
    u.gridFileNameEdt->setText(p.gridFileName);
    u.outputMicrocracksGenerateGridCbx->setChecked(p.outputMcGridGenerate);
    u.edgeDsb->setValue(p.outputMcGridEdge);
    u.divideBySeamChk->setChecked(p.outputMcGridDivideBySeam);
    const DCube grid = p.outputMcGridExtent;
    u.lengthLowerDsb->setValue(grid.lower().x());
    u.lengthUpperDsb->setValue(grid.upper().x());
    u.widthLowerDsb->setValue(grid.lower().y());
    u.widthUpperDsb->setValue(grid.upper().y());
    u.heightLowerDsb->setValue(grid.lower().z());
    u.heightUpperDsb->setValue(grid.upper().z());
    u.outputClusterFractureAreaCbx->setChecked(p.outputClustFractureArea);
    u.outputHistoriesCbx->setChecked(p.outputHistories);
    u.outputJointNormalDisplacementsCbx->setChecked(p.outputJointNormalDisplacement);
    u.outputHistInjectionPressureCbx->setChecked(p.outputPressure);
    u.outputHistClusterInjectionRateCbx->setChecked(p.outputInjectionRate);
    u.outputMicroseismicEventsCbx->setChecked(p.outputMicroseismicity);
    u.outputMatrixCbx->setChecked(p.outputMatrix);
    u.exportFluidElemntsFileChk->setChecked(p.outputFluidElements);
    u.fluidElemFileNameEdt->setText(p.outputFluidElemFileName);
    u.filterFluidElemMinTimeDsb->setValue(p.outputFilterFluidElemMinCreationTime);
    u.filterFluidElemMaxTimeDsb->setValue(p.outputFilterFluidElemMaxCreationTime);
    u.filterFluidElemConnectedOnlyChk->setChecked(p.outputFilterFluidElemConnectedOnly);
}

// The enabled states that loading leaves to the form's defaults.
void BatchSimulationDlg::applyInitialStates() {
    // A control that already has the loaded value sends no signal, so its slot never ran during
    // loading. The states are therefore set here directly from the step's flags, whatever the form
    // started with.
    const BatchSimulationData& s = *batchSimulationData_;
    const ResetLattice& r = s.reset;
    Ui::BatchSimulationDlgClass& u = *ui_;
    // Called with the step's flag rather than left to the signal: it also settles the label list
    // and the gradient fields, which depend on a second box each.
    enableResetPressure(r.resetPressure);
    u.totalInjectedBallsSb->setEnabled(r.addPluggingBalls);
    u.finesVolumeDsb->setEnabled(r.applyProppantFines);
    // Needed even after loading has run the slots: choosing a radio button there enables its value
    // box, whether or not the proppant option itself is on. This call switches the boxes off again
    // if it is not.
    enableApplyProppantConcJoints(r.applyProppantConcentration);
    enableImportInitialState(r.importInitialState);
    enableFluidFlag(s.fluidFlag);
    u.simplifiedPresGradFlagCbx->setEnabled(s.approximatePressureGradient);
    enableThermalFlag(s.thermalFlag);
    enableMechFlag(s.mechanicalFlag);
    // A model without resolution specifications has no groups to apply, so the option cannot be
    // switched by the user.
    if (!modelData_ || modelData_->resolutionSpecifications.empty()) u.resolutionGroupChk->setEnabled(false);
    u.editDomainResolutionBt->setEnabled(r.resolutionGroupActive);
    u.simpPressureDropRelaxFactEdt->setEnabled(r.simpPressureDropRelaxActive);
    // Here the box drives the edit directly, without a slot of the dialog. The connection is made
    // after loading, so the line above has to set the starting state.
    connect(u.simpPressureDropRelaxFactChk, &QCheckBox::toggled, u.simpPressureDropRelaxFactEdt, &QWidget::setEnabled);
    // Derives all liner controls from the boxes as loaded, including the cement fields, which
    // depend on two boxes at once.
    enableLinerFields();
    // One call settles the whole microcrack block, because the method passes the state down to the
    // grid options and from there to the grid generation.
    enableOutputMicrocrack(s.postProcess.outputMicrocracks);
    enableFluidElementExport(s.postProcess.outputFluidElements);
    enable({u.saveStateUsingSameNameChk, u.saveStateResultsFileChk}, s.saveState);
    u.fluidTypeCb->setEnabled(r.switchFluidType);
    if (s.mechanicalFlag && s.fluidFlag && s.thermalFlag) u.intervalForMechEquilGb->setEnabled(false);
}

// ---- segment temperatures ----

void BatchSimulationDlg::populateSegmentTemperatureTable() {
    // The dialog works on its own set of rows. On Save they always go into the step, and into the
    // model only if the temperature group is ticked.
    segmentRows_ = SegmentTemperatures::fromModel(modelData_);
    QTableView* view = ui_->resetTemperatureSegmentTableView;
    segmentTable_ = SegmentTemperatures::setUpTable(view);
    // Table row i shows segment i. editSegmentTemperature relies on this when it passes the
    // clicked row number on, so the table must not be sorted or filtered.
    for (int i = 0; i < int(segmentRows_.segments.size()); ++i)
        segmentTable_->appendRow(buildSegmentTemperatureRow(i, false));
    connect(view, &QTableView::doubleClicked, this, &BatchSimulationDlg::editSegmentTemperature);
}

// Makes the cells for segment i. With fromRow set, the row is shown as it stands; otherwise the
// value stored in the step is first taken over into the row, so this call changes segmentRows_ as
// well as building cells.
QList<QStandardItem*> BatchSimulationDlg::buildSegmentTemperatureRow(int i, bool fromRow) {
    Segment& row = segmentRows_.segments[size_t(i)];
    if (fromRow) return SegmentTemperatures::cells(segmentRows_, i, SegmentTemperatures::text(row));
    QString temperature = QLatin1String(Segment::temperatureLoose);
    // Static, so that the reference below stays valid when there is no step. An empty list means
    // that no row has an entry.
    static const std::vector<ResetLattice::SegmentTemperature> none;
    const auto& values = batchSimulationData_ ? batchSimulationData_->reset.segmentTemperatureValues : none;
    // a row without an entry keeps the model segment's own temperature
    if (size_t(i) < values.size()) {
        // An entry holds either a number or a text, and get_if returns null if it is not a number.
        // An entry of 80 makes the row fixed at 80; a text makes it loose with the temperature set
        // to 0.
        if (const double* v = std::get_if<double>(&values[size_t(i)])) {
            row.temperatureMode = QLatin1String(Segment::temperatureFixed);
            row.temperature = *v;
            temperature = SegmentTemperatures::text(row);
        } else {
            row.temperatureMode = QLatin1String(Segment::temperatureLoose);
            row.temperature = 0.0;
        }
    }
    return SegmentTemperatures::cells(segmentRows_, i, temperature);
}

// Works on the dialog's rows and the table. The step is not written until Save.
void BatchSimulationDlg::editSegmentTemperature(const QModelIndex& index) {
    SegmentTemperatures::edit(segmentRows_, index.row(), segmentTable_, this, inputForm_);
}

// ---- editors and file prompts ----

void BatchSimulationDlg::editDomainResolution() {
    // The editor gets a copy, so its Cancel leaves the dialog's list alone. Its OK replaces that
    // list, which then still waits for this dialog's own Save.
    std::vector<morvellattice::ResolutionSpecification> copy = resolutionSpecifications_;
    ResolutionEditorDlg editor(modelData_, fieldUnits_, &copy, this);
    if (editor.exec() == QDialog::Accepted) resolutionSpecifications_ = copy;
}

// As in the other file prompts below, an empty name means the prompt was cancelled, and the edit
// keeps its path.
void BatchSimulationDlg::browseDepletionGeometryFile() {
    const QString f = LastFolderPrompt::openFile(this, tr("Depletion Geometry (*.cor *.csv *.dat *.txt);;All (*.*)"));
    if (!f.isEmpty()) ui_->depletionGeometryFileEdt->setText(f);
}

void BatchSimulationDlg::browseDepletionPorePressureFile() {
    const QString f =
        LastFolderPrompt::openFile(this, tr("Depletion Pore Pressure (*.cor *.csv *.dat *.txt);;All (*.*)"));
    if (!f.isEmpty()) ui_->depletionPorePressureFileEdt->setText(f);
}

void BatchSimulationDlg::browseFluidElemFile() {
    const QString f = LastFolderPrompt::openFile(this, tr("Fluid Elememts (*.csv *.dat *.txt);;All (*.*)"));
    if (!f.isEmpty()) ui_->fluidElemFileNameEdt->setText(f);
}

void BatchSimulationDlg::browseImportInitialStateFile() {
    const QString f = LastFolderPrompt::openFile(this, tr("Initial State File (*.xml);;All (*.*)"));
    if (!f.isEmpty()) ui_->importInitialStateFileEdt->setText(f);
}

void BatchSimulationDlg::browseGrid() {
    // This prompt and the one for the fluid data start at the path already in the edit, whereas
    // the others leave the starting folder to LastFolderPrompt.
    const QString f =
        QFileDialog::getOpenFileName(this, tr("Open file"), ui_->gridFileNameEdt->text(), tr("Export grid (*.*)"));
    if (!f.isEmpty()) ui_->gridFileNameEdt->setText(f);
}

void BatchSimulationDlg::browsePropConc() {
    const QString f = QFileDialog::getOpenFileName(this, tr("Open File"), ui_->propConcFilenameEdt->text(),
                                                   tr("Fluid ElementFile  (*.csv *.dat *.txt);;All (*.*)"));
    if (!f.isEmpty()) ui_->propConcFilenameEdt->setText(f);
}

// ---- Save ----

std::optional<BatchSimulationDlg::Refusal> BatchSimulationDlg::check() const {
    // Looks for the first reason to refuse Save and writes nothing itself. A refusal carries a
    // title, a text, the field to focus and whether the message box belongs to that field. The
    // order of the tests decides which message the user sees first when several entries are wrong.
    const Ui::BatchSimulationDlgClass& u = *ui_;
    const QString error = tr("Error");
    if (u.plugMostProducingClustersChk->isChecked() && u.totalInjectedBallsSb->value() == 0)
        return Refusal{error,
                       tr("Please enter a value greater than ZERO for the number of balls that will be injetced in the "
                          "most producing clusters"),
                       u.totalInjectedBallsSb};
    // The grid comes either from a file or from the numbers on the form. The file name is required
    // only for the first case, the edge length and the extent only for the second.
    const bool grid = u.outputMicrocracksUsingGridCbx->isChecked();
    const bool generate = grid && u.outputMicrocracksGenerateGridCbx->isChecked();
    if (grid && u.gridFileNameEdt->text().isEmpty() && !u.outputMicrocracksGenerateGridCbx->isChecked())
        return Refusal{error, tr("Please valid path for 'Microcrack external grid file name'"), u.gridFileNameEdt};
    if (generate && u.edgeDsb->value() <= 0.0)
        return Refusal{error, tr("Please valid positive value for 'Grid Edge'"), u.edgeDsb};
    // Unlike the corners in the zone dialog, these bounds are not sorted: a lower bound of 10 with
    // an upper bound of -10 is refused, and the upper box gets the focus. Width and height follow
    // the same pattern.
    if (generate && u.lengthLowerDsb->value() > u.lengthUpperDsb->value())
        return Refusal{error, tr("Length Upper value must be greater than Length Lower value"), u.lengthUpperDsb};
    if (generate && u.widthLowerDsb->value() > u.widthUpperDsb->value())
        return Refusal{error, tr("Width Upper value must be greater than Width Lower value"), u.widthUpperDsb};
    if (generate && u.heightLowerDsb->value() > u.heightUpperDsb->value())
        return Refusal{error, tr("Height Upper value must be greater than Height Lower value"), u.heightUpperDsb};
    // Comparing with exactly 0.0 works here because the spin box rounds its value to its own
    // number of decimals.
    if (u.applyProppantFinestoClustersChk->isChecked() && u.finesVolumeDsb->value() == 0.0)
        return Refusal{error,
                       tr("Please enter a value greater than ZERO for the volume of fines that will be applied the tip "
                          "of the most producing clusters"),
                       u.finesVolumeDsb};
    // With no item selected the data is empty and converts to 0, which counts as no depletion
    // pressure. No field is named for the focus, since either of the two file names may be the
    // empty one.
    if (u.applyDepletionOptionsCb->currentData().toInt() == 2 &&
        (u.depletionGeometryFileEdt->text().isEmpty() || u.depletionPorePressureFileEdt->text().isEmpty()))
        return Refusal{error, tr("Please provide a valid path for Depletion files or unselect 'Apply pore pressure "
                                 "using grid file' option")};
    if (u.importInitialStateChk->isChecked() && u.importInitialStateFileEdt->text().isEmpty())
        return Refusal{error,
                       tr("Please provide a valid path for Initaial State file or unselect 'Import Initial State' "
                          "checkbox."),
                       u.importInitialStateFileEdt};
    // Tested only while its box is ticked. With the box clear, a text that is not a number passes
    // and is stored as 0 along with the inactive flag.
    if (u.simpPressureDropRelaxFactChk->isChecked() && !NumberEdits::acceptable(u.simpPressureDropRelaxFactEdt))
        return Refusal{tr("Invalid Entry on Tab Pre-Process"),
                       NumberEdits::rangeMessage(tr("Simplified regime pressure drop relaxation factor"),
                                                 u.simpPressureDropRelaxFactEdt),
                       u.simpPressureDropRelaxFactEdt, true};
    if (u.exportFluidElemntsFileChk->isChecked() && u.fluidElemFileNameEdt->text().isEmpty())
        return Refusal{tr("Error on 'Post-Process' tab"),
                       tr("Please provide a valid file name for fluid elements export or uncheck the correspondibg "
                          "checkbox."),
                       u.exportFluidElemntsFileChk};
    // checked whether or not their boxes are ticked
    const QString invalid = tr("Invalid Entry");
    // Saving converts this text and the next one to numbers in every case, and a text that is not
    // a number would silently become 0.
    if (!NumberEdits::acceptable(u.simplifiedMaxFluidTimeStepEdt))
        return Refusal{invalid,
                       NumberEdits::rangeMessage(tr("Maximum Fluid time step"), u.simplifiedMaxFluidTimeStepEdt),
                       u.simplifiedMaxFluidTimeStepEdt, true};
    if (!NumberEdits::acceptable(u.implicitConvergenceFactorEdt))
        return Refusal{invalid,
                       NumberEdits::rangeMessage(tr("Implicit Convergence Factor"), u.implicitConvergenceFactorEdt),
                       u.implicitConvergenceFactorEdt, true};
    // possible only for a step loaded with another flow type: refused before
    // anything is written
    if (!u.fullFlowRb->isChecked() && !u.simplifiedFlagRb->isChecked())
        return Refusal{error, tr("Invalid fluid flow mode type"), u.fullFlowRb};
    // An empty result means there is nothing to refuse, and acceptChecked goes on to write.
    return std::nullopt;
}

void BatchSimulationDlg::acceptChecked() {
    // Every refusal that places the message on its field also names that field, so focus is not
    // null where it serves as the parent. The others use the dialog as parent.
    if (const std::optional<Refusal> r = check()) {
        QMessageBox::warning(r->boxOnField ? r->focus : this, r->title, r->text, QMessageBox::Ok);
        // Set after the message box has closed, so the cursor ends up in the field to correct.
        if (r->focus) r->focus->setFocus();
        return;
    }
    // With the group ticked, the segment temperatures also go into the model itself and so outlast
    // this step. The list in the step is written by the next call whether or not the group is
    // ticked.
    if (ui_->resetTemperatureGB->isChecked() && modelData_) SegmentTemperatures::writeInto(*modelData_, segmentRows_);
    // The step is complete before accept() ends exec, so the caller can read it right away.
    saveBatchSimulationData();
    accept();
}

void BatchSimulationDlg::saveBatchSimulationData() {
    // Without a step, Save only closes the dialog.
    if (!batchSimulationData_) return;
    BatchSimulationData& s = *batchSimulationData_;
    ResetLattice& r = s.reset;
    PostProcess& p = s.postProcess;
    const Ui::BatchSimulationDlgClass& u = *ui_;
    // The reverse of loading: 25 typed in MPa is stored as 25000000 Pa, and psi is stored as
    // typed.
    const double pressureScale = fieldUnits_ ? 1.0 : megaPascal;
    // The exponent texts were written with a decimal point, so they are read with the C locale and
    // not with the user's, where a comma might be expected.
    const QLocale c = QLocale::c();

    s.description = u.nameEdt->text();
    s.simulationTime = u.simTimeDsb->value();
    s.simulationTimeType = u.symTimeTypeCb->currentData().toInt();
    s.mechanicalFlag = u.mechFlagCbx->isChecked();
    s.elasticFlag = u.elasticFlagCbx->isChecked();
    // Both options make sense only with the elastic equilibration, so they are stored as off
    // whenever it is off.
    s.preventMicrocracks = u.preventMCAfterElasticEquChk_->isChecked() && s.elasticFlag;
    s.reduceMatrixStiffness = u.reduceMatrixStiffChk->isChecked() && s.elasticFlag;
    // The stiffness value is overwritten only while its box is ticked. Otherwise the step keeps
    // the number it had.
    if (u.reduceMatrixStiffChk->isChecked()) s.matrixStiffnessValue = u.reduceMatrixStiffDsb_->value();
    s.fluidFlag = u.fluidFlagCbx->isChecked();
    // Everything that is not full flow is stored as 1. This is sound only because check() has
    // already refused the case where neither button is chosen.
    s.fluidFlowType = u.fullFlowRb->isChecked() ? 0 : 1;
    s.approximatePressureGradient = u.simplifiedPresGradFlagCbx->isChecked();
    r.historySamplingActive = u.historySampleIntervalCbx->isChecked();
    r.historySamplingInterval = u.historySamapleIntervalSb->value();
    s.thermalFlag = u.thermalFlagCbx->isChecked();
    s.equilibriumFrequency = u.thermalEquiFrequencyDsb->value();
    s.equilibriumTime = u.thermalEquiTimeDsb->value();
    s.fluidSteadyStateTime = u.thermalSteadStateTimeDsb->value();
    s.equilibriumFluidTimeStepFactor = u.fluidTimeStepFactorForTMEquiDsb->value();
    r.resolutionGroupActive = u.resolutionGroupChk->isChecked();
    r.resetNodeDisplacement = u.resetDisplacementsBox->isChecked();
    r.resetSubGrid = u.resetSubGridBox->isChecked();
    r.incrementCrackCounter = u.incrementCrackCounterBox->isChecked();
    r.initializeReferencePressure = u.initializeReferencePressureBox->isChecked();
    r.removeCoreOpenHole = u.removeCoreOpenholeCompletionChk->isChecked();
    r.removeCorePerfTunnel = u.removeCorePerforationTunnelsChk->isChecked();
    r.removeCoreBoreholes = u.removeCoreBoreholesChk->isChecked();
    r.installLiner = u.linerBoreholesChk->isChecked();
    r.linerMaterial = u.linerMaterialCb->currentText();
    r.linerCementMaterial = u.linerCementMaterialCb->currentText();
    r.installCement = u.installLinerCementChk->isChecked();
    r.resetCasingTemperature = u.resetTemperatureCasingChk->isChecked();
    r.resetCementTemperature = u.resetTemperatureCementChk->isChecked();
    r.casingTemperature = u.casingTemperatureDsb->value();
    r.cementTemperature = u.cementTemperatureDsb->value();
    r.resetSegmentTemperature = u.resetTemperatureGB->isChecked();
    r.resetPressure = u.resetPressureChk->isChecked();
    r.jointLabels = u.resetJointsPressureLabelCb->currentText();
    // The same bits that loading tests: joints and matrix ticked give 1 + 4 = 5, and all three
    // boxes give 7.
    r.resetPressureType = (u.resetJointsPresureChk->isChecked() ? 1 : 0) +
                          (u.resetMicroCrackPreesureChk->isChecked() ? 2 : 0) +
                          (u.resetMatrixPressureChk->isChecked() ? 4 : 0);
    r.applyPressureGradient = u.gradientPressureChk->isChecked();
    r.uniformPressure = u.resetFluidtoConstPresDsb->value() * pressureScale;
    r.gradientPressure = u.gradientPresDsb->value() * pressureScale;
    r.gradientElevation = u.restFluidtoLevelDsp->value();
    r.toggleMicroseismicity = u.togleMicroseismicityChk->isChecked();
    // 0 stands for on and 1 for off, so the number reads the other way round from a flag. If
    // neither button is chosen, off is stored.
    r.microseismicityChoice = u.microseismicitOnRb->isChecked() ? 0 : 1;
    r.eventMinimumActive = u.msEventMinMagChk->isChecked();
    r.eventMinimumMagnitude = u.msEventMinMagDsb->value();
    r.allowApertureChange = u.allowApertureChangeCbx->isChecked();
    r.addPluggingBalls = u.plugMostProducingClustersChk->isChecked();
    r.removeDiversionBalls = u.unplugClustersChk->isChecked();
    r.pluggingBallCount = u.totalInjectedBallsSb->value();
    r.applyProppantFines = u.applyProppantFinestoClustersChk->isChecked();
    r.finesVolume = u.finesVolumeDsb->value();
    r.reinstallSlipStrength = u.reinstallStrengthOnSlippingJointsChk->isChecked();
    r.fluidTimeStepFactor = u.fluidTimeStepFactorDsb->value();
    r.fluidMaxTimeStepActive = u.maxFluidTimeStepChk->isChecked();
    r.fluidMaxTimeStep = c.toDouble(u.simplifiedMaxFluidTimeStepEdt->text());
    r.simpPressureDropRelaxActive = u.simpPressureDropRelaxFactChk->isChecked();
    r.simpPressureDropRelaxFactor = c.toDouble(u.simpPressureDropRelaxFactEdt->text()); // 0 when no number
    r.applyProppantConcentration = u.applyProppantConcJointsChk->isChecked();
    // 0 stands for the volume fraction and 1 for the concentration. Both values are stored below,
    // so the one not in use is still there when the step is opened again.
    r.proppantMode = u.volumeFractionRb->isChecked() ? 0 : 1;
    r.jointVolumeFraction = u.volumFractDsb->value();
    r.jointProppantConcentration = u.particleConcentrationDsb->value();
    r.resetSimulationTime = u.resetSimTimeChk->isChecked();
    r.newSimulationTime = u.resetSimTimeDsb->value();
    r.resetThermalTimeStep = u.resetThermalTimeStepFactorChk->isChecked();
    r.thermalTimeStepFactor = u.resetThermalTimeStepFactorDsb->value();
    r.simpRelaxFactorActive = u.simplifiedRelaxFactorChk->isChecked();
    r.simpRelaxFactor = u.simplifiedRelaxFactorDsb->value();
    r.simpMaxMechStepsActive = u.simplifiedMaxNoMechStepsChk->isChecked();
    r.simpMaxMechSteps = double(u.simplifiedMaxNoMechStepsDsb->value());
    r.healMicrocracks = u.healMicrocracksChx->isChecked();
    r.implicitConvergenceActive = u.implicitConvergenceFactorChk->isChecked();
    r.implicitConvergenceFactor = c.toDouble(u.implicitConvergenceFactorEdt->text());
    // One choice is split back into two flags, of which at most one can be true. No selection
    // gives 0 and clears both.
    const int depletion = u.applyDepletionOptionsCb->currentData().toInt();
    r.depletionBuiltIn = depletion == 1;
    r.depletionGridFileActive = depletion == 2;
    r.depletionGridFile = u.depletionGeometryFileEdt->text();
    r.depletionPressureFile = u.depletionPorePressureFileEdt->text();
    r.depletionTranslation = DVect3(u.depEastDsb->value(), u.depNorthDsb->value(), u.depUpDsb->value());
    r.depletionGridRotation = u.gridRotationDsb->value();
    r.depletionUniformGrid = u.depletionRectUniformGridChk->isChecked();
    r.depletionConversion = u.depletionGeoFileConvertChk->isChecked();
    r.depletionPressureFactor = u.pressureConvFactorDsb->value();
    r.depletionInitialPressure = u.initialPressureDsb->value();
    r.importInitialState = u.importInitialStateChk->isChecked();
    r.initialStateFile = u.importInitialStateFileEdt->text();
    r.initialStateConnectedOnly = u.importInitialStateConnectedCracksChk->isChecked();
    r.importFluidData = u.importproppantConcentrationChk->isChecked();
    r.fluidDataFile = u.propConcFilenameEdt->text();
    // 0 stands for aperture and 1 for proppant concentration, as loading expects.
    r.fluidDataKind = u.importApertureTypeRb->isChecked() ? 0 : 1;
    r.importConvertFactor = u.propConcUseFieldUnitsChk->isChecked();
    r.importConnectedOnly = u.importConnectedOnlyChk->isChecked();
    // Lower point first, with length, width and height as x, y and z; the values are taken as
    // typed.
    r.importExtent =
        DCube(DVect3(u.importLengthLowerDsb->value(), u.importWidthLowerDsb->value(), u.importHeightLowerDsb->value()),
              DVect3(u.importLengthUpperDsb->value(), u.importWidthUpperDsb->value(), u.importHeightUpperDsb->value()));
    r.importTranslation =
        DVect3(u.propConcTransEastDsb->value(), u.propConcTransNorthDsb->value(), u.propcConcTransUpDsb->value());
    r.importRotation = u.propConcRotateDsb->value();
    r.switchFluidType = u.switchFluidTypeChk->isChecked();
    r.newFluidType = u.fluidTypeCb->currentText();
    s.saveState = u.saveStatesCbx->isChecked();
    s.saveStateProjectName = u.saveStateUsingSameNameChk->isChecked();
    s.saveStateResultsFile = u.saveStateResultsFileChk->isChecked();

    p.useGlobalCoordinates = u.usesGlobalCoordinatesCbx->isChecked();
    p.outputMicrocracks = u.outputMicrocrackCbx->isChecked();
    p.outputMcConnected = u.connectedCkb->isChecked();
    p.outputMcPropped = u.proppedCkb->isChecked();
    p.outputMcUseSubGrid = u.useSubGridCkb->isChecked();
    p.outputConnectivityThreshold = u.connectivityThresholdDsb->value();
    p.useThisApertureForConductivity = u.useThisApertureCap->isChecked();
    p.apertureForConductivity = u.conductivityApertureCapDsb->value();
    p.outputMcUsingGrid = u.outputMicrocracksUsingGridCbx->isChecked();
    p.outputMcIncludeNaturalFractures = u.includeNaturalFracturesCbx->isChecked();
    p.outputMcIncludeOpenFractures = u.includeOpenFracturesCbx->isChecked();
    p.gridFileName = u.gridFileNameEdt->text();
    p.outputMcGridGenerate = u.outputMicrocracksGenerateGridCbx->isChecked();
    p.outputMcGridEdge = u.edgeDsb->value();
    p.outputMcGridDivideBySeam = u.divideBySeamChk->isChecked();
    p.outputMcGridExtent =
        DCube(DVect3(u.lengthLowerDsb->value(), u.widthLowerDsb->value(), u.heightLowerDsb->value()),
              DVect3(u.lengthUpperDsb->value(), u.widthUpperDsb->value(), u.heightUpperDsb->value()));
    p.outputClustFractureArea = u.outputClusterFractureAreaCbx->isChecked();
    p.outputHistories = u.outputHistoriesCbx->isChecked();
    p.outputJointNormalDisplacement = u.outputJointNormalDisplacementsCbx->isChecked();
    p.outputPressure = u.outputHistInjectionPressureCbx->isChecked();
    p.outputInjectionRate = u.outputHistClusterInjectionRateCbx->isChecked();
    p.outputMicroseismicity = u.outputMicroseismicEventsCbx->isChecked();
    p.outputMatrix = u.outputMatrixCbx->isChecked();
    p.outputFluidElements = u.exportFluidElemntsFileChk->isChecked();
    p.outputFluidElemFileName = u.fluidElemFileNameEdt->text();
    p.outputFilterFluidElemMinCreationTime = u.filterFluidElemMinTimeDsb->value();
    p.outputFilterFluidElemMaxCreationTime = u.filterFluidElemMaxTimeDsb->value();
    p.outputFilterFluidElemConnectedOnly = u.filterFluidElemConnectedOnlyChk->isChecked();

    // Only now do the edits made in the resolution editor reach the step.
    r.resolutionSpecifications = resolutionSpecifications_;
    // The list is rebuilt from scratch, one entry per row and in row order, because
    // buildSegmentTemperatureRow finds entries by their index. Loose rows get the marker text and
    // all others their number: a fixed 80, a loose row and a fixed 95 become 80, text, 95.
    // Skipping loose rows would shift the later ones.
    segmentTemperatureValues_.clear();
    for (const Segment& row : segmentRows_.segments)
        if (row.temperatureMode == QLatin1String(Segment::temperatureLoose))
            segmentTemperatureValues_.emplace_back(std::string(Segment::temperatureLoose));
        else
            segmentTemperatureValues_.emplace_back(row.temperature);
    r.segmentTemperatureValues = segmentTemperatureValues_;
}

// ---- enable rules ----

void BatchSimulationDlg::applyIntervalRule() {
    // The interval settings need the thermal option and are blocked once all three options run
    // together: thermal alone, with mechanical or with fluid enables the group, while thermal,
    // mechanical and fluid together disable it. The slots of all three boxes call this. It reads
    // the boxes instead of taking a parameter, which works because toggled is sent after the state
    // has changed.
    ui_->intervalForMechEquilGb->setEnabled(ui_->thermalFlagCbx->isChecked() &&
                                            !(ui_->mechFlagCbx->isChecked() && ui_->fluidFlagCbx->isChecked()));
}

// Works in two levels: switching off disables everything below, and switching on enables the
// direct options first.
void BatchSimulationDlg::enableResetPressure(bool b) {
    Ui::BatchSimulationDlgClass& u = *ui_;
    enable({u.resetJointsPresureChk, u.resetMicroCrackPreesureChk, u.resetMatrixPressureChk, u.resetFluidtoConstPresDsb,
            u.constantPressureLbl, u.gradientPressureChk},
           b);
    // The second level follows its own boxes as well. Without the test on the joints box, ticking
    // the reset would open the label list even though joints are not to be reset.
    u.resetJointsPressureLabelCb->setEnabled(b && u.resetJointsPresureChk->isChecked());
    enable({u.gradientPresDsb, u.resetPresGradElevationLbl, u.restFluidtoLevelDsp},
           b && u.gradientPressureChk->isChecked());
}

void BatchSimulationDlg::enableResetJointsPressure(bool b) { ui_->resetJointsPressureLabelCb->setEnabled(b); }

void BatchSimulationDlg::enableGradientPressure(bool b) {
    enable({ui_->gradientPresDsb, ui_->resetPresGradElevationLbl, ui_->restFluidtoLevelDsp}, b);
}

void BatchSimulationDlg::enablePlugMostProducingClusters(bool b) { ui_->totalInjectedBallsSb->setEnabled(b); }
void BatchSimulationDlg::enableApplyProppantFinestoClusters(bool b) { ui_->finesVolumeDsb->setEnabled(b); }
void BatchSimulationDlg::enableResolutionGroup(bool b) { ui_->editDomainResolutionBt->setEnabled(b); }

// The same two-level rule: each value box needs the option itself and its own radio button, so at
// most one of the two is enabled.
void BatchSimulationDlg::enableApplyProppantConcJoints(bool b) {
    enable({ui_->volumeFractionRb, ui_->propConcentrationRb}, b);
    ui_->volumFractDsb->setEnabled(b && ui_->volumeFractionRb->isChecked());
    ui_->particleConcentrationDsb->setEnabled(b && ui_->propConcentrationRb->isChecked());
}

// Sets both boxes to opposite states, as does the slot of the other button. On a switch both slots
// run and reach the same result, so their order does not matter.
void BatchSimulationDlg::selectVolumeFraction(bool b) {
    ui_->volumFractDsb->setEnabled(b);
    ui_->particleConcentrationDsb->setEnabled(!b);
}

void BatchSimulationDlg::selectPropConcentration(bool b) {
    ui_->particleConcentrationDsb->setEnabled(b);
    ui_->volumFractDsb->setEnabled(!b);
}

// The argument is not used: the shared method reads the boxes itself and can therefore also be
// called after loading.
void BatchSimulationDlg::enableLinerBoreholes(bool) { enableLinerFields(); }

void BatchSimulationDlg::enableLinerFields() {
    Ui::BatchSimulationDlgClass& u = *ui_;
    // The controls form a chain: the liner opens its material, the cement option and the casing
    // temperature option, and the cement option in turn opens the cement material and the cement
    // temperature option.
    const bool c = u.linerBoreholesChk->isChecked();
    enable({u.linerMaterialCb, u.linerMaterialLb, u.installLinerCementChk, u.resetTemperatureCasingChk}, c);
    enable({u.linerCementMaterialCb, u.linerCementMaterialLb, u.resetTemperatureCementChk},
           c && u.installLinerCementChk->isChecked());
    u.casingTemperatureDsb->setEnabled(c && u.resetTemperatureCasingChk->isChecked());
    u.cementTemperatureDsb->setEnabled(c && u.resetTemperatureCementChk->isChecked());
}

void BatchSimulationDlg::enableInstallLinerCement(bool b) {
    enable({ui_->linerCementMaterialCb, ui_->linerCementMaterialLb, ui_->resetTemperatureCementChk}, b);
}

void BatchSimulationDlg::enableResetTemperatureCasing(bool b) { ui_->casingTemperatureDsb->setEnabled(b); }
void BatchSimulationDlg::enableResetTemperatureCement(bool b) { ui_->cementTemperatureDsb->setEnabled(b); }

// Switching fluid flow on clears the elastic box, which runs enableElasticFlag and so clears the
// elastic options too. Switching it off does not bring the tick back.
void BatchSimulationDlg::enableFluidFlag(bool b) {
    Ui::BatchSimulationDlgClass& u = *ui_;
    u.fluidFlowOptionGb->setEnabled(b);
    if (b) {
        // a base fluid runs only the full logic
        if (hasBaseFluid()) enable({u.simplifiedFlagRb, u.simplifiedPresGradFlagCbx}, false);
        u.elasticFlagCbx->setChecked(false);
    }
    // This slot and enableThermalFlag each test the other's box first, so that switching one of
    // the two options off does not release the elastic box while the other is still on.
    if (!u.thermalFlagCbx->isChecked()) u.elasticFlagCbx->setEnabled(!b);
    applyIntervalRule();
}

// The mirror image of the fluid slot: thermal and elastic exclude each other in the same way, and
// the interval group is worked out again at the end.
void BatchSimulationDlg::enableThermalFlag(bool b) {
    if (b) ui_->elasticFlagCbx->setChecked(false);
    if (!ui_->fluidFlagCbx->isChecked()) ui_->elasticFlagCbx->setEnabled(!b);
    applyIntervalRule();
}

void BatchSimulationDlg::enableMechFlag(bool b) {
    ui_->elasticFlagCbx->setEnabled(b);
    applyIntervalRule();
}

void BatchSimulationDlg::enableElasticFlag(bool b) {
    enable({ui_->preventMCAfterElasticEquChk_, ui_->reduceMatrixStiffChk}, b);
    // The options are cleared and not just greyed out, so none of them stays ticked without the
    // elastic equilibration. They have to be ticked again after it is switched back on.
    if (!b) {
        ui_->preventMCAfterElasticEquChk_->setChecked(false);
        ui_->reduceMatrixStiffChk->setChecked(false);
    }
}

void BatchSimulationDlg::enableReduceMatrixStiff(bool b) { ui_->reduceMatrixStiffDsb_->setEnabled(b); }

// The time step factor goes with the full flow logic, so it follows this button alone.
void BatchSimulationDlg::selectFullFlow(bool b) {
    enable({ui_->fluidTimeStepFactorDsb, ui_->fluidTimeStepFactorLbl, ui_->fluidTimeStepFactorLbl1}, b);
}

// The approximate pressure gradient goes with the simplified logic and is greyed out when the
// other button is chosen.
void BatchSimulationDlg::selectSimplifiedFlag(bool b) { ui_->simplifiedPresGradFlagCbx->setEnabled(b); }

// This slot and the short ones after it gate one input each. A cleared box leaves the value in the
// field, and Save stores it together with the inactive flag, so it is back when the step is opened
// again.
void BatchSimulationDlg::enableMaxFluidTimeStep(bool b) { ui_->simplifiedMaxFluidTimeStepEdt->setEnabled(b); }

void BatchSimulationDlg::enableImplicitConvergenceFactor(bool b) { ui_->implicitConvergenceFactorEdt->setEnabled(b); }

void BatchSimulationDlg::enableSimplifiedRelaxFactor(bool b) { ui_->simplifiedRelaxFactorDsb->setEnabled(b); }

void BatchSimulationDlg::enableSimplifiedMaxNoMechSteps(bool b) { ui_->simplifiedMaxNoMechStepsDsb->setEnabled(b); }

void BatchSimulationDlg::enableResetSimTime(bool b) { ui_->resetSimTimeDsb->setEnabled(b); }

void BatchSimulationDlg::enableResetThermalTimeStepFactor(bool b) { ui_->resetThermalTimeStepFactorDsb->setEnabled(b); }

void BatchSimulationDlg::enableHistorySampleInterval(bool b) { ui_->historySamapleIntervalSb->setEnabled(b); }

void BatchSimulationDlg::enableToggleMicroseismicity(bool b) {
    enable({ui_->microseismicitOnRb, ui_->microseismicitOffRb}, b);
}

void BatchSimulationDlg::enableMsEventMinMag(bool b) { ui_->msEventMinMagDsb->setEnabled(b); }
void BatchSimulationDlg::enableSwitchFluidType(bool b) { ui_->fluidTypeCb->setEnabled(b); }

void BatchSimulationDlg::enableImportInitialState(bool b) {
    enable({ui_->importInitialStateFileEdt, ui_->browseImportInitialStateFileBt,
            ui_->importInitialStateConnectedCracksChk},
           b);
}

void BatchSimulationDlg::enableImportProppantConcentration(bool b) {
    Ui::BatchSimulationDlgClass& u = *ui_;
    QDoubleSpinBox* const box[] = {u.lengthLowerDsb, u.lengthUpperDsb, u.widthLowerDsb,
                                   u.widthUpperDsb,  u.heightLowerDsb, u.heightUpperDsb};
    bool zero = true;
    for (const QDoubleSpinBox* d : box)
        zero = zero && d->value() == 0.0;
    if (b && zero && modelData_) {
        const ModelData& m = *modelData_;
        const double bounds[] = {-m.length, 0.0, -0.5 * m.width, 0.5 * m.width, -m.height, 0.0};
        for (int i = 0; i < 6; ++i)
            box[i]->setValue(bounds[i]);
    }
    enable({u.propConcBrowseBt, u.propConcFilenameEdt, u.importApertureTypeRb, u.importPropConcTypeRb,
            u.propConcUseFieldUnitsChk, u.importConnectedOnlyChk, u.label_20, u.label_21, u.propConcTransEastDsb,
            u.propConcTransNorthDsb, u.propcConcTransUpDsb, u.propConcRotateDsb, u.propConcTransGb},
           b);
}

void BatchSimulationDlg::enableDepletionOption(int index) {
    Ui::BatchSimulationDlgClass& u = *ui_;
    // Index -1 means no selection and counts as no grid file. Otherwise the item's number decides:
    // 2 is the grid file and the only choice that opens these fields.
    const bool c = index >= 0 && u.applyDepletionOptionsCb->itemData(index).toInt() == 2;
    enable({u.grdFileInfGB, u.depletionInitialPresLbl, u.initialPressureDsb, u.pressureConvFactorDsb,
            u.pressureConvFactorLbl},
           c);
}

// The top of a chain of three methods: microcrack output opens the grid option, the grid option
// opens its file and the generate box, and that box opens the edge and extent fields. Each method
// combines the state from above with its own box, so switching off at the top closes all levels
// and switching on opens only those already ticked.
void BatchSimulationDlg::enableOutputMicrocrack(bool b) {
    Ui::BatchSimulationDlgClass& u = *ui_;
    enable({u.connectedCkb, u.proppedCkb, u.useSubGridCkb}, b);
    enable({u.connectivityThresholdLbl, u.connectivityThresholdDsb}, b && u.useSubGridCkb->isChecked());
    // The aperture cap also depends on a tick box of the input form, which is read at this moment.
    // Without an input form the group is left as it is.
    if (inputForm_) u.apertureCapGb->setEnabled(b && InputFormAccess::checked(inputForm_, "allowApertureChangeCbx"));
    u.outputMicrocracksUsingGridCbx->setEnabled(b);
    // Called directly because the grid box itself has not changed, so its own signal will not
    // come.
    enableOutputMicrocracksUsingGrid(b && u.outputMicrocracksUsingGridCbx->isChecked());
}

void BatchSimulationDlg::enableSubGrid(bool checked) {
    enable({ui_->connectivityThresholdLbl, ui_->connectivityThresholdDsb}, checked);
}

void BatchSimulationDlg::enableOutputMicrocracksUsingGrid(bool b) {
    Ui::BatchSimulationDlgClass& u = *ui_;
    enable({u.includeNaturalFracturesCbx, u.includeOpenFracturesCbx, u.gridFileNameEdt, u.gridBrowseBt,
            u.outputMicrocracksGenerateGridCbx},
           b);
    // The last level of the chain. It closes when the grid option is switched off, even if the
    // generate box stays ticked.
    enableOutputMicrocracksGenerateGrid(b && u.outputMicrocracksGenerateGridCbx->isChecked());
}

void BatchSimulationDlg::enableOutputMicrocracksGenerateGrid(bool b) {
    enable({ui_->gridFileNameLbl, ui_->edgeLbl, ui_->edgeDsb, ui_->divideBySeamChk, ui_->extentGb}, b);
}

// Shared by the slot of the export box and by applyInitialStates, so the same set of fields is
// switched in both cases.
void BatchSimulationDlg::enableFluidElementExport(bool b) {
    Ui::BatchSimulationDlgClass& u = *ui_;
    enable({u.fluidElemFileNameEdt, u.browseFluidElemFileBt, u.filterFluidElemTimeLbl, u.filterFluidElemEndTimeLb,
            u.filterFluidElemMinTimeDsb, u.filterFluidElemMaxTimeDsb, u.filterFluidElemConnectedOnlyChk},
           b);
}

void BatchSimulationDlg::enableExportFluidElementsFile(bool b) { enableFluidElementExport(b); }

void BatchSimulationDlg::enableSaveStates(bool b) {
    // The two boxes are greyed out but keep their ticks. Save stores them whether or not saving a
    // state is switched on.
    enable({ui_->saveStateUsingSameNameChk, ui_->saveStateResultsFileChk}, b);
}
