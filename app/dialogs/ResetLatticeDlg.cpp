/*
 * Gathers the settings of a lattice reset into options_. The constructor connects the enable
 * rules, then fills the widgets from the model and, if given, the input form. While the dialog is
 * open, the boxes switch their dependent inputs on and off, and segment temperatures and
 * resolution specifications are edited in working copies. OK runs check(), which stops at the
 * first refusal and keeps the dialog open; if it passes, transfer() copies the widgets into
 * options_, ticked segment temperatures go into the model, and the dialog is accepted.
 */
#include "ResetLatticeDlg.h"

#include "InputFormAccess.h"
#include "LastFolderPrompt.h"
#include "NumberEdits.h"
#include "ResolutionEditorDlg.h"

#include "ui_ResetLatticeDlg.h"

#include "model/JointSet.h"
#include "model/ModelData.h"

#include <QDoubleValidator>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardItemModel>

using morvellattice::ModelData;
using morvellattice::ResetLattice;
using morvellattice::Segment;

namespace {

// Pressures are divided by this on the way into the widgets and multiplied by it on the way out
// when field units are off. The constructor and transfer() must apply the same factor, or an
// untouched value would change on OK.
constexpr double megaPascal = 1000000.0;

// Ignores case, so a base fluid name that differs from the "none" marker only in its capitals
// still counts as no base fluid.
bool sameText(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

// The model and the input form may both be null: a null model is replaced by default values for
// filling the widgets, and a null form by fixed starting values.
ResetLatticeDlg::ResetLatticeDlg(ModelData* model, bool fieldUnits, QWidget* parent, QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::ResetLatticeClass>()), fieldUnits_(fieldUnits), modelData_(model),
      inputForm_(inputForm) {
    // connected before the settings below, which run the enable rules
    ui_->setupUi(this);
    connect(ui_->OKButton, &QPushButton::clicked, this, &ResetLatticeDlg::acceptChecked);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->editDomainResolutionBt, &QPushButton::clicked, this, &ResetLatticeDlg::editDomainResolution);
    connect(ui_->browseDepletionGeometryFileBt, &QPushButton::clicked, this,
            &ResetLatticeDlg::browseDepletionGeometryFile);
    connect(ui_->browseDepletionPorePressureFileBt, &QPushButton::clicked, this,
            &ResetLatticeDlg::browseDepletionPorePressureFile);
    connect(ui_->browseImportInitialStateFileBt, &QPushButton::clicked, this,
            &ResetLatticeDlg::browseImportInitialStateFile);
    connect(ui_->propConcBrowseBt, &QPushButton::clicked, this, &ResetLatticeDlg::browsePropConc);
    // The overload is named because currentIndexChanged also has a QString form in Qt 5; the slot
    // needs the index to look up the item's data.
    connect(ui_->applyDepletionOptionsCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ResetLatticeDlg::enableDepletionOption);
    // toggled, unlike clicked, also fires when code changes the tick, so setChecked() further down
    // runs these rules too. It doesn't fire when the state stays the same, which is why several
    // inputs get their starting state by hand below.
    connect(ui_->resetPressureChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableResetPressure);
    connect(ui_->resetJointsPresureChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableResetJointsPressure);
    connect(ui_->gradientPressureChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableGradientPressure);
    connect(ui_->fractionPressureIncChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableFractionPressureInc);
    connect(ui_->resetLatticeGridEdgeChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableResetLatticeGridEdge);
    connect(ui_->plugMostProducingClustersChk, &QCheckBox::toggled, this,
            &ResetLatticeDlg::enablePlugMostProducingClusters);
    connect(ui_->applyProppantFinestoClustersChk, &QCheckBox::toggled, this,
            &ResetLatticeDlg::enableApplyProppantFinestoClusters);
    connect(ui_->resolutionGroupApplyChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableResolutionGroupApply);
    connect(ui_->resolutionGroupGridChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableResolutionGroupGrid);
    connect(ui_->applyProppantConcJointsChk, &QCheckBox::toggled, this,
            &ResetLatticeDlg::enableApplyProppantConcJoints);
    // Each radio button has its own slot. When the choice moves from one to the other both slots
    // run, and they set the same final state in either order.
    connect(ui_->volumeFractionRb, &QRadioButton::toggled, this, &ResetLatticeDlg::selectVolumeFraction);
    connect(ui_->propConcentrationRb, &QRadioButton::toggled, this, &ResetLatticeDlg::selectPropConcentration);
    connect(ui_->applyMaxPropStressChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableApplyMaxPropStress);
    connect(ui_->linerBoreholesChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableLinerBoreholes);
    connect(ui_->installLinerCementChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableInstallLinerCement);
    connect(ui_->resetTemperatureCasingChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableResetTemperatureCasing);
    connect(ui_->resetTemperatureCementChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableResetTemperatureCement);
    connect(ui_->switchFluidTypeChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableSwitchFluidType);
    connect(ui_->resetConductivityCurvesBox, &QCheckBox::toggled, this,
            &ResetLatticeDlg::enableResetConductivityCurves);
    connect(ui_->resetTimeChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableResetTime);
    connect(ui_->importInitialStateChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableImportInitialState);
    connect(ui_->importproppantConcentrationChk, &QCheckBox::toggled, this,
            &ResetLatticeDlg::enableImportProppantConcentration);
    connect(ui_->userDefCrackCounterChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableUserDefCrackCounter);
    connect(ui_->overrideCreationTimeChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableOverrideCreationTime);
    connect(ui_->maxFluidTimeStepChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableMaxFluidTimeStep);
    connect(ui_->advectionTimeStepFactorCbx, &QCheckBox::toggled, this,
            &ResetLatticeDlg::enableAdvectionTimeStepFactor);
    connect(ui_->implicitConvergenceFactorChk, &QCheckBox::toggled, this,
            &ResetLatticeDlg::enableImplicitConvergenceFactor);
    connect(ui_->resetThermalTimeStepFactorChk, &QCheckBox::toggled, this,
            &ResetLatticeDlg::enableResetThermalTimeStepFactor);
    connect(ui_->historySampleIntervalCbx, &QCheckBox::toggled, this, &ResetLatticeDlg::enableHistorySampleInterval);
    connect(ui_->togleMicroseismicityChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableToggleMicroseismicity);
    connect(ui_->combineMicroseismicitySlipEventsChk, &QCheckBox::toggled, this,
            &ResetLatticeDlg::enableCombineMicroseismicitySlipEvents);
    connect(ui_->msEventMinMagChk, &QCheckBox::toggled, this, &ResetLatticeDlg::enableMsEventMinMag);
    // Set before fillSegmentTable(), which works on this pointer.
    segmentTable_ = ui_->resetTemperatureSegmentTableView;
    // Stands in for a null model so that the code below can read m without testing it. Being
    // static, it is built once and shared by later dialogs; being const, it can't pick up values
    // from one of them. modelData_ itself stays null.
    static const ModelData none;
    const ModelData& m = model ? *model : none;

    // A calibration velocity can be entered only for a model in calibration mode. transfer() reads
    // both widgets regardless, so the tick decides whether the value counts.
    ui_->calibVelChk->setEnabled(m.calibrationMode);
    ui_->calibVelEdt->setEnabled(m.calibrationMode);
    ui_->latticeGridEdgeDsb->setValue(m.gridEdge);
    ui_->interGridFactorDsb->setValue(m.interpolationGridFactor);
    // Taken from the input form by widget name and not from the model, so the box starts from what
    // that form shows.
    if (inputForm_)
        ui_->allowApertureChangeCbx->setChecked(InputFormAccess::checked(inputForm_, "allowApertureChangeCbx"));

    // The limits are installed before the texts are set. check() later asks NumberEdits whether
    // the texts are acceptable, so a limit changed here also changes what OK refuses.
    NumberEdits::install(ui_->calibVelEdt, -1e16, 1e16, 14);
    NumberEdits::install(ui_->simplifiedMaxFluidTimeStepEdt, 0.0, 999999.999, 12);
    NumberEdits::install(ui_->advectionTimeStepFactorEdt, 0.0, 999999.999, 12);
    NumberEdits::install(ui_->implicitConvergenceFactorEdt, 0.0, 999999.999, 12);
    NumberEdits::install(ui_->simpPressureDropRelaxFactEdt, 1e-8, 1.0, 6);
    // Six decimals in exponent form: 0.00123456789 becomes 1.234568e-03. transfer() parses the
    // text back, so digits beyond these are dropped from options_ even if the user never touches
    // the edit.
    ui_->simplifiedMaxFluidTimeStepEdt->setText(QString::number(m.simplifiedMaxTimeStep, 'e', 6));
    ui_->advectionTimeStepFactorEdt->setText(QString::number(m.advectionTimeStepFactor, 'e', 6));
    ui_->implicitConvergenceFactorEdt->setText(QString::number(m.implicitConvergenceCriterion, 'e', 6));
    if (inputForm_) {
        const double relax = InputFormAccess::value(inputForm_, "simpPressureDropRelaxFactEdt", 0.0);
        ui_->simpPressureDropRelaxFactEdt->setText(QString::number(relax, 'e', 6));
        ui_->simplifiedRelaxFactorDsb->setValue(InputFormAccess::value(inputForm_, "simplifiedRelaxFactorDsb", 0.0));
    } else {
        // Starting values used when there is no input form to read from. The text lies inside the
        // range installed above, so ticking the box without typing passes check().
        ui_->simpPressureDropRelaxFactEdt->setText(QStringLiteral("1.0e-4"));
        ui_->simplifiedRelaxFactorDsb->setValue(1.0);
    }

    // The number attached to each item is what check(), transfer() and enableDepletionOption()
    // compare, not its position or text. Items can be reordered or translated, but 1 must stay the
    // built-in definition and 2 the grid file. Adding the first item to an empty combo makes it
    // current, which runs enableDepletionOption() and switches the grid file inputs off.
    ui_->applyDepletionOptionsCb->addItem(tr("Do not apply depletion pore pressure"), 0);
    ui_->applyDepletionOptionsCb->addItem(tr("Apply pore pressure using built-in definition"), 1);
    ui_->applyDepletionOptionsCb->addItem(tr("Apply pore pressure using grid file"), 2);

    // A working copy: editDomainResolution() changes this one, so the model's own specifications
    // stay as they are while the dialog is open.
    options_.resolutionSpecifications = m.resolutionSpecifications;

    // With field units off, a stored 35000000 is shown as 35 under the MPa label; with field units
    // on, the stored number is shown unchanged under psi.
    const double pressureScale = fieldUnits_ ? 1.0 : megaPascal;
    ui_->resetFluidtoConstPresDsb->setValue(m.fluid.uniformPressure / pressureScale);
    ui_->gradientPresDsb->setValue(m.fluid.pressureGradient / pressureScale);
    ui_->restFluidtoLevelDsp->setValue(m.fluid.pressureGradientElevation);
    // Joints and microcracks start ticked, so unless the matrix box is ticked too the pressure
    // type worked out in transfer() is 1 + 2 = 3.
    ui_->resetJointsPresureChk->setChecked(true);
    ui_->resetMicroCrackPreesureChk->setChecked(true);

    // The flag picks the unit texts of the labels only; apart from the two pressures scaled above,
    // the numbers are not converted here.
    const bool f = fieldUnits_;
    ui_->resetLatticeGridEdgeChk->setText(f ? tr("Reset lattice grid edge (ft)") : tr("Reset lattice grid edge (m)"));
    ui_->maxFluidTimeStepChk->setText(f ? tr("Set fluid maximum timestep (min)")
                                        : tr("Set fluid maximum timestep (sec)"));
    ui_->resetTimeChk->setText(f ? tr("Reset time (min)") : tr("Reset time (sec)"));
    ui_->applyProppantFinestoClustersChk->setText(f ? tr("Apply proppant fines to frac. tip (ft3)")
                                                    : tr("Apply proppant fines to frac. tip (m3)"));
    ui_->constantPressureLbl->setText(f ? tr("Constant pressure (psi)") : tr("Constant pressure (MPa)"));
    ui_->gradientPressureChk->setText(f ? tr("Gradient pressure (psi/ft)") : tr("Gradient pressure (MPa/m)"));
    ui_->resetPresGradElevationLbl->setText(f ? tr("Elevation of ref. point (ft)  ")
                                              : tr("Elevation of ref. point (m)"));
    // The boxes that govern these inputs haven't been toggled, so no enable rule has run for them
    // yet; their starting state is set directly.
    ui_->latticeGridEdgeDsb->setEnabled(false);
    ui_->simplifiedMaxFluidTimeStepEdt->setEnabled(false);
    ui_->resetTimeDsb->setEnabled(false);
    ui_->totalInjectedBallsSb->setEnabled(false);
    ui_->finesVolumeDsb->setEnabled(false);
    ui_->editDomainResolutionBt->setEnabled(false);
    // With no specifications there is nothing to apply or edit. The edit button is enabled only
    // through this box, so it stays off as well.
    if (m.resolutionSpecifications.empty()) ui_->resolutionGroupApplyChk->setEnabled(false);

    fillSegmentTable();
    // "All" comes first and so becomes the current entry of an empty combo.
    ui_->resetJointsPressureLabelCb->addItems(jointLabelChoices(m));

    ui_->propConcentrationRb->setText(f ? tr("Concentration (lbm/ft2)") : tr("Concentration (kg/m2)"));
    // Must come before the loop below: if this changes the tick, selectVolumeFraction() runs and
    // enables the fraction input. The loop then switches the whole group off until
    // applyProppantConcJointsChk is ticked.
    ui_->volumeFractionRb->setChecked(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->volumeFractionRb, ui_->volumFractDsb, ui_->propConcentrationRb,
                                         ui_->particleConcentrationDsb, ui_->propConcentrationToClusterOnlyChk})
        w->setEnabled(false);
    ui_->propConcExtentGb->setTitle(f ? tr("Extent (ft)") : tr("Extent (m)"));
    ui_->propConcTransGb->setText(f ? tr("Shift (ft)") : tr("Shift (m)"));

    ui_->historySamapleIntervalSb->setValue(m.historySamplingInterval);
    ui_->importInitialStateFileEdt->setEnabled(false);
    ui_->browseImportInitialStateFileBt->setEnabled(false);
    ui_->importInitialStateConnectedCracksChk->setEnabled(false);

    // The liner and its cement choose from the same list of model materials.
    for (const auto& rock : m.materials) {
        ui_->linerMaterialCb->addItem(QString::fromStdString(rock.first));
        ui_->linerCementMaterialCb->addItem(QString::fromStdString(rock.first));
    }
    // Looked up first because findText() gives -1 for a missing name and setCurrentIndex(-1) would
    // clear the choice. For an unknown material the combos keep the entry they already have.
    if (m.materials.count(m.material)) {
        const QString material = QString::fromStdString(m.material);
        ui_->linerMaterialCb->setCurrentIndex(ui_->linerMaterialCb->findText(material, Qt::MatchExactly));
        ui_->linerCementMaterialCb->setCurrentIndex(ui_->linerCementMaterialCb->findText(material, Qt::MatchExactly));
    }

    const morvellattice::FluidSettings& fluid = m.fluid;
    QString selected;
    // With a base fluid set, only that fluid and its high viscosity partner are offered, starting
    // on the base fluid. Otherwise every fluid of the model is offered, starting on the current
    // one.
    if (!sameText(fluid.baseFluidType, morvellattice::FluidSettings::noBaseFluid)) {
        ui_->fluidTypeCb->addItems({fluid.baseFluidType, fluid.highViscosityFluidType});
        selected = fluid.baseFluidType;
    } else {
        for (const auto& entry : m.fluids)
            ui_->fluidTypeCb->addItem(QString::fromStdString(entry.first));
        selected = fluid.fluidType;
    }
    // Matches case exactly, unlike sameText() above. A name that isn't in the list gives -1, which
    // leaves no fluid selected, and currentText() of a combo that can't be edited is then empty.
    ui_->fluidTypeCb->setCurrentIndex(ui_->fluidTypeCb->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));

    // The import extent starts as the whole model: length and height run from minus their size up
    // to 0, while width is centred on 0. A model 100 long, 60 wide and 40 high gives the corners
    // (-100, -30, -40) and (0, 30, 0), the axis order transfer() uses to build the cube.
    ui_->propConcLengthLowerDsb->setValue(-m.length);
    ui_->propConcLengthUpperDsb->setValue(0.0);
    ui_->propConcWidthLowerDsb->setValue(-0.5 * m.width);
    ui_->propConcWidthUpperDsb->setValue(0.5 * m.width);
    ui_->propConcHeightLowerDsb->setValue(-m.height);
    ui_->propConcHeightUpperDsb->setValue(0.0);

    // A curve can be chosen only when permeability method 1 is in use and the model has curves;
    // otherwise the combo gets no entries here and its group is switched off. A table name that
    // matches no curve leaves nothing selected.
    if (m.proppant.permeabilityMethod == 1 && !m.conductivityCurves.isEmpty()) {
        QComboBox* curves = ui_->permFunctionConductivityCurveNameCb;
        curves->addItems(m.conductivityCurves.keys());
        curves->setCurrentIndex(
            curves->findText(m.proppant.conductivityTableName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else {
        ui_->conductivityCurvesGb->setEnabled(false);
    }

    // Called directly because toggled fires only on a change; this brings the liner, cement and
    // temperature inputs into line with the state the boxes start in.
    enableLinerBoreholes(ui_->linerBoreholesChk->isChecked());
    // These four pairs need no slot of their own, as the tick is passed straight to setEnabled().
    // Nothing runs until the first toggle, so the starting state of the inputs comes from the form
    // design.
    connect(ui_->fluidTimeStepFactorChk, &QCheckBox::toggled, ui_->fluidTimeStepFactorDsb, &QWidget::setEnabled);
    connect(ui_->simpPressureDropRelaxFactChk, &QCheckBox::toggled, ui_->simpPressureDropRelaxFactEdt,
            &QWidget::setEnabled);
    connect(ui_->simplifiedRelaxFactorChk, &QCheckBox::toggled, ui_->simplifiedRelaxFactorDsb, &QWidget::setEnabled);
    connect(ui_->simplifiedMaxNoMechStepsChk, &QCheckBox::toggled, ui_->simplifiedMaxNoMechStepsDsb,
            &QWidget::setEnabled);

    // The depletion grid's translation starts at the model's reference point; transfer() reads the
    // three values back as depletionTranslation.
    ui_->depEastDsb->setValue(m.referencePoint.x());
    ui_->depNorthDsb->setValue(m.referencePoint.y());
    ui_->depUpDsb->setValue(m.referencePoint.z());
    ui_->advectionTimeStepFactorEdt->setEnabled(false);
    ui_->implicitConvergenceFactorEdt->setEnabled(false);
}

ResetLatticeDlg::~ResetLatticeDlg() = default;

// Lists "All", then each distinct label in the order of the joint sets. Null sets are skipped, and
// sets sharing a label give one entry: labels A, B, A become All, A, B. Labels that differ only in
// case stay separate.
QStringList ResetLatticeDlg::jointLabelChoices(const ModelData& model) {
    QStringList labels{QStringLiteral("All")};
    for (const morvellattice::JointSet* set : model.jointSets)
        if (set && !labels.contains(set->label)) labels << set->label;
    return labels;
}

// ---- segment temperatures ----

void ResetLatticeDlg::fillSegmentTable() {
    // The data and the table model must exist before the rows are appended. To be called once,
    // since a second call would connect doubleClicked again and open the editor twice for one
    // double click.
    segments_ = SegmentTemperatures::fromModel(modelData_);
    segmentModel_ = SegmentTemperatures::setUpTable(segmentTable_);
    for (int c = 0; c < 3; ++c)
        segmentTable_->setColumnWidth(c, 90);
    // Rows go in vector order, because editSegmentTemperature() uses the row number as the index
    // into the segments. Sorting the view's model would break that link.
    for (int i = 0; i < int(segments_.segments.size()); ++i)
        segmentModel_->appendRow(segmentRow(i));
    connect(segmentTable_, &QTableView::doubleClicked, this, &ResetLatticeDlg::editSegmentTemperature);
}

// i must be a valid index into segments_.segments, as operator[] does no range check;
// fillSegmentTable() passes only indexes below its size.
QList<QStandardItem*> ResetLatticeDlg::segmentRow(int i) const {
    return SegmentTemperatures::cells(segments_, i, SegmentTemperatures::text(segments_.segments[size_t(i)]));
}

// Works on segments_, the dialog's own set, and passes the table model along with it. The model is
// written later, in acceptChecked().
void ResetLatticeDlg::editSegmentTemperature(const QModelIndex& index) {
    SegmentTemperatures::edit(segments_, index.row(), segmentModel_, this, inputForm_);
}

// ---- prompts ----

void ResetLatticeDlg::browseDepletionGeometryFile() {
    const QString f = LastFolderPrompt::openFile(this, tr("Depletion Geometry (*.cor *.csv *.dat *.txt);;All (*.*)"));
    // An empty name means the prompt was cancelled, so the path already entered is kept. The other
    // browse slots follow the same rule.
    if (!f.isEmpty()) ui_->depletionGeometryFileEdt->setText(f);
}

void ResetLatticeDlg::browseDepletionPorePressureFile() {
    const QString f =
        LastFolderPrompt::openFile(this, tr("Depletion Pore Pressure (*.cor *.csv *.dat *.txt);;All (*.*)"));
    if (!f.isEmpty()) ui_->depletionPorePressureFileEdt->setText(f);
}

void ResetLatticeDlg::browseImportInitialStateFile() {
    const QString f = LastFolderPrompt::openFile(this, tr("Initial State File (*.xml);;All (*.*)"));
    if (!f.isEmpty()) ui_->importInitialStateFileEdt->setText(f);
}

void ResetLatticeDlg::browsePropConc() {
    // Opens at the path already in the edit, where the three prompts above go through
    // LastFolderPrompt.
    const QString f = QFileDialog::getOpenFileName(this, tr("Open File"), ui_->propConcFilenameEdt->text(),
                                                   tr("Fluid ElementFile  (*.csv *.dat *.txt);;All (*.*)"));
    if (!f.isEmpty()) ui_->propConcFilenameEdt->setText(f);
}

void ResetLatticeDlg::editDomainResolution() {
    // A second copy, on top of the one in options_, so that cancelling the editor also discards
    // what was changed in it. The editor holds a pointer to this local vector, which outlives it
    // because it is declared first.
    std::vector<morvellattice::ResolutionSpecification> copy = options_.resolutionSpecifications;
    ResolutionEditorDlg editor(modelData_, fieldUnits_, &copy, this);
    if (editor.exec() == QDialog::Accepted) options_.resolutionSpecifications = copy;
}

// ---- OK ----

std::optional<ResetLatticeDlg::Refusal> ResetLatticeDlg::check() const {
    // Returns the first refusal found, so the order of the tests decides which message the user
    // sees when several inputs are wrong. Nothing is changed here. A refusal may carry the widget
    // that should get the focus; without one the focus is left alone.
    const QString error = tr("Error");
    // Comparing with exactly 0.0 works because a double spin box rounds its value to its decimals:
    // with two decimals, an entry of 0.004 is held as 0.0 and refused. The same holds for the
    // other double spin boxes tested below.
    if (ui_->resetLatticeGridEdgeChk->isChecked() && ui_->latticeGridEdgeDsb->value() == 0.0)
        return Refusal{error, tr("Please enter a value greater than ZERO for the Lattice edge"),
                       ui_->latticeGridEdgeDsb};
    if (ui_->resetThermalTimeStepFactorChk->isChecked() && ui_->resetThermalTimeStepFactorDsb->value() == 0.0)
        return Refusal{error,
                       tr("Please enter a value greater than ZERO for 'Max. number of fluid flow steps per conduction "
                          "step"),
                       ui_->resetThermalTimeStepFactorDsb};
    if (ui_->plugMostProducingClustersChk->isChecked() && ui_->totalInjectedBallsSb->value() == 0)
        return Refusal{error,
                       tr("Please enter a value greater than ZERO for the number of balls that will be injected in the "
                          "most producing clusters"),
                       ui_->totalInjectedBallsSb};
    if (ui_->applyProppantFinestoClustersChk->isChecked() && ui_->finesVolumeDsb->value() == 0.0)
        return Refusal{error,
                       tr("Please enter a value greater than ZERO for the volume of fines that will be applied the tip "
                          "of the most producing clusters"),
                       ui_->finesVolumeDsb};
    // A concentration needs the particle density from the input form, while a volume fraction
    // doesn't, so the density is asked for only in concentration mode.
    if (ui_->applyProppantConcJointsChk->isChecked() && !ui_->volumeFractionRb->isChecked() &&
        InputFormAccess::value(inputForm_, "propParticleDensityDsb", 0.0) == 0.0)
        return Refusal{error, tr("Please populate Proppant Properties on Features/Proppant tab")};
    // Both files are needed together, so one empty path is enough to refuse. The test applies only
    // to item data 2, the grid file choice.
    if (ui_->applyDepletionOptionsCb->currentData().toInt() == 2 &&
        (ui_->depletionGeometryFileEdt->text().isEmpty() || ui_->depletionPorePressureFileEdt->text().isEmpty()))
        return Refusal{error, tr("Please provide a valid path for Depletion files  or unselect 'Apply pore pressure "
                                 "using grid file' option")};
    if (ui_->importInitialStateChk->isChecked() && ui_->importInitialStateFileEdt->text().isEmpty())
        return Refusal{error,
                       tr("Please provide a valid path for Initaial State file or unselect 'Import Initial State' "
                          "checkbox."),
                       ui_->importInitialStateFileEdt};
    // acceptChecked() compares the title with this same translated text to recognise a range
    // message, so the wording must be changed in both places together.
    const QString invalid = tr("Invalid Entry");
    // Tested only while ticked, because transfer() leaves this text unread otherwise.
    if (ui_->simpPressureDropRelaxFactChk->isChecked() && !NumberEdits::acceptable(ui_->simpPressureDropRelaxFactEdt))
        return Refusal{invalid,
                       NumberEdits::rangeMessage(QStringLiteral("Simplified regime pressure drop relaxation factor"),
                                                 ui_->simpPressureDropRelaxFactEdt),
                       ui_->simpPressureDropRelaxFactEdt};
    if (ui_->importproppantConcentrationChk->isChecked() && ui_->propConcFilenameEdt->text().isEmpty())
        return Refusal{error, tr("Please provide a valid path for 'Import aperture/prop. conc' file or unselect "
                                 "'Import Aperture or Proppant Concentration' option")};
    // checked whether or not their box is ticked
    const std::pair<const char*, QLineEdit*> edits[] = {
        {"Maximum Fluid time step", ui_->simplifiedMaxFluidTimeStepEdt},
        {"Advection time step factor", ui_->advectionTimeStepFactorEdt},
        {"Implicit mode convergence factor", ui_->implicitConvergenceFactorEdt},
    };
    // transfer() converts these three texts whether or not their boxes are ticked, so each must be
    // acceptable before OK goes through. The first bad one is reported and gets the focus, unless
    // its box has left it disabled.
    for (const auto& [field, edit] : edits)
        if (!NumberEdits::acceptable(edit))
            return Refusal{invalid, NumberEdits::rangeMessage(QLatin1String(field), edit), edit};
    return std::nullopt;
}

void ResetLatticeDlg::acceptChecked() {
    // On a refusal nothing has been transferred yet, and returning without accept() keeps the
    // dialog open with all entries in place. A refusal with no focus widget is handled too, since
    // qobject_cast of null gives null and the dialog then becomes the message's parent.
    if (const std::optional<Refusal> r = check()) {
        // a range message belongs to its line edit
        QWidget* parent = qobject_cast<QLineEdit*>(r->focus) && r->title == tr("Invalid Entry") ? r->focus : this;
        QMessageBox::warning(parent, r->title, r->text, QMessageBox::Ok);
        // Set after the message box has closed, so the cursor lands in the input to be corrected.
        if (r->focus) r->focus->setFocus();
        return;
    }
    // Runs before accept(), which ends the dialog, so options_ is complete by the time a caller
    // sees the accepted result.
    transfer();
    // the edited segment temperatures reach the model only from an accepted
    // dialog
    if (ui_->resetTemperatureGB->isChecked() && modelData_) SegmentTemperatures::writeInto(*modelData_, segments_);
    accept();
}

// Copies the widgets into options_ without testing them; check() must have passed first. Most
// values are copied even when their box is unticked, next to a flag that holds the tick, so a
// reader of options_ must look at the flag before using the value. The pressure drop relaxation
// factor and the conductivity curve name are the exceptions, written only when ticked.
void ResetLatticeDlg::transfer() {
    ResetLattice& o = options_;
    const Ui::ResetLatticeClass& u = *ui_;
    // Without the tick, both the factor and its flag keep what options_ already held.
    if (u.simpPressureDropRelaxFactChk->isChecked()) {
        o.simpPressureDropRelaxFactor = u.simpPressureDropRelaxFactEdt->text().toDouble();
        o.simpPressureDropRelaxActive = true;
    }
    o.simpRelaxFactorActive = u.simplifiedRelaxFactorChk->isChecked();
    o.simpRelaxFactor = u.simplifiedRelaxFactorDsb->value();
    o.simpMaxMechStepsActive = u.simplifiedMaxNoMechStepsChk->isChecked();
    o.simpMaxMechSteps = double(u.simplifiedMaxNoMechStepsDsb->value());

    o.importFluidData = u.importproppantConcentrationChk->isChecked();
    o.fluidDataFile = u.propConcFilenameEdt->text();
    // 0 selects aperture and 1 proppant concentration.
    o.fluidDataKind = u.importApertureTypeRb->isChecked() ? 0 : 1;
    o.importTagActive = u.userDefCrackCounterChk->isChecked();
    o.importTag = u.userDefCrackCounterDsb->value();
    o.importValueActive = u.overrideCreationTimeChk->isChecked();
    o.importValue = u.overrideCreationTimeDsb->value();
    o.importConvertFactor = u.propConcUseFieldUnitsChk->isChecked();
    o.importConnectedOnly = u.importConnectedOnlyChk->isChecked();
    // Lower corner first, then upper, each in the order length, width, height that the constructor
    // used for the starting values.
    o.importExtent = DCube(
        DVect3(u.propConcLengthLowerDsb->value(), u.propConcWidthLowerDsb->value(), u.propConcHeightLowerDsb->value()),
        DVect3(u.propConcLengthUpperDsb->value(), u.propConcWidthUpperDsb->value(), u.propConcHeightUpperDsb->value()));
    o.importTranslation =
        DVect3(u.propConcTransEastDsb->value(), u.propConcTransNorthDsb->value(), u.propcConcTransUpDsb->value());
    o.importRotation = u.propConcRotateDsb->value();

    o.resetNodeDisplacement = u.resetDisplacementsBox->isChecked();
    o.resetSubGrid = u.resetSubGridBox->isChecked();
    o.incrementCrackCounter = u.incrementCrackCounterBox->isChecked();
    o.resetCalibrationVelocity = u.calibVelChk->isChecked();
    o.calibrationVelocity = u.calibVelEdt->text().toDouble(); // 0 when empty or not a number
    o.initializeReferencePressure = u.initializeReferencePressureBox->isChecked();
    o.setFluidToRockTemperature = u.setFluidTempToRockTempChk->isChecked();
    o.removeCoreOpenHole = u.removeCoreOpenholeCompletionChk->isChecked();
    o.removeCoreBoreholes = u.removeCoreBoreholesChk->isChecked();
    o.installLiner = u.linerBoreholesChk->isChecked();
    o.linerMaterial = u.linerMaterialCb->currentText();
    o.linerCementMaterial = u.linerCementMaterialCb->currentText();
    o.installCement = u.installLinerCementChk->isChecked();
    o.resetCasingTemperature = u.resetTemperatureCasingChk->isChecked();
    o.resetCementTemperature = u.resetTemperatureCementChk->isChecked();
    o.casingTemperature = u.casingTemperatureDsb->value();
    o.cementTemperature = u.cementTemperatureDsb->value();
    o.removeCorePerfTunnel = u.removeCorePerforationTunnelsChk->isChecked();
    o.toggleMicroseismicity = u.togleMicroseismicityChk->isChecked();
    // 0 means switch on and 1 switch off; the choice matters only together with
    // toggleMicroseismicity above.
    o.microseismicityChoice = u.microseismicitOnRb->isChecked() ? 0 : 1;
    o.combineSlipEvents = u.combineMicroseismicitySlipEventsChk->isChecked();
    o.eventMinimumActive = u.msEventMinMagChk->isChecked();
    o.eventMinimumMagnitude = u.msEventMinMagDsb->value();
    o.combineMagnitudeRange = u.maxMagSubtrahendInputSb->value();
    o.allowApertureChange = u.allowApertureChangeCbx->isChecked();
    o.activateSink = u.activateSinkChk->isChecked();
    o.activateMultistepping = u.activeMultistepChk->isChecked();
    o.healMicrocracks = u.healMicrocracksChx->isChecked();
    o.resetGridEdge = u.resetLatticeGridEdgeChk->isChecked();
    o.gridEdge = u.latticeGridEdgeDsb->value();
    o.addPluggingBalls = u.plugMostProducingClustersChk->isChecked();
    o.removeDiversionBalls = u.unplugClustersChk->isChecked();
    o.pluggingBallCount = u.totalInjectedBallsSb->value();
    o.applyProppantFines = u.applyProppantFinestoClustersChk->isChecked();
    o.finesVolume = u.finesVolumeDsb->value();
    o.reinstallSlipStrength = u.reinstallStrengthOnSlippingJointsChk->isChecked();
    o.fluidTimeStepFactor = u.fluidTimeStepFactorDsb->value();
    o.fluidTimeStepFactorActive = u.fluidTimeStepFactorChk->isChecked();
    o.resolutionGroupActive = u.resolutionGroupApplyChk->isChecked();
    o.relaxationGridFactorActive = u.resolutionGroupGridChk->isChecked();
    o.relaxationGridFactor = u.interGridFactorDsb->value();
    o.resetSegmentTemperature = u.resetTemperatureGB->isChecked();
    o.fluidMaxTimeStep = u.simplifiedMaxFluidTimeStepEdt->text().toDouble();
    o.fluidMaxTimeStepActive = u.maxFluidTimeStepChk->isChecked();
    o.advectionTimeStepFactor = u.advectionTimeStepFactorEdt->text().toDouble();
    o.advectionTimeStepActive = u.advectionTimeStepFactorCbx->isChecked();
    o.implicitConvergenceFactor = u.implicitConvergenceFactorEdt->text().toDouble();
    o.implicitConvergenceActive = u.implicitConvergenceFactorChk->isChecked();

    o.resetPressure = u.resetPressureChk->isChecked();
    o.applyPressureGradient = u.gradientPressureChk->isChecked();
    o.blendPressure = u.fractionPressureIncChk->isChecked();
    o.blendFactor = u.fractionPressureIncDsb->value();
    // The reverse of the scaling in the constructor: with field units off, 35 entered as MPa is
    // stored as 35000000; with field units on, the entry is stored as typed. The elevation below
    // is not scaled.
    const double pressureScale = fieldUnits_ ? 1.0 : megaPascal;
    o.uniformPressure = u.resetFluidtoConstPresDsb->value() * pressureScale;
    o.gradientPressure = u.gradientPresDsb->value() * pressureScale;
    o.gradientElevation = u.restFluidtoLevelDsp->value();
    // A sum of bits, one for each place whose pressure is reset: 1 joints, 2 microcracks, 4
    // matrix. Joints and matrix without microcracks give 1 + 4 = 5, and 0 means that none is
    // chosen. A further place would need the next free bit, 8.
    o.resetPressureType = (u.resetJointsPresureChk->isChecked() ? 1 : 0) +
                          (u.resetMicroCrackPreesureChk->isChecked() ? 2 : 0) +
                          (u.resetMatrixPressureChk->isChecked() ? 4 : 0);
    o.jointLabels = u.resetJointsPressureLabelCb->currentText();

    o.applyProppantConcentration = u.applyProppantConcJointsChk->isChecked();
    o.applyMaxProppantStress = u.applyMaxPropStressChk->isChecked();
    o.maxProppantStress = u.maxPropStressDsb->value();
    // 0 takes the volume fraction and 1 the concentration. Both numbers are copied below, so the
    // mode tells which of them applies.
    o.proppantMode = u.volumeFractionRb->isChecked() ? 0 : 1;
    o.jointVolumeFraction = u.volumFractDsb->value();
    o.jointProppantConcentration = u.particleConcentrationDsb->value();
    o.proppantOption = u.propConcentrationToClusterOnlyChk->isChecked();
    o.switchFluidType = u.switchFluidTypeChk->isChecked();
    o.newFluidType = u.fluidTypeCb->currentText();
    // There is no separate flag for this choice: unless the box is ticked, the name in options_ is
    // left as it was.
    if (u.resetConductivityCurvesBox->isChecked())
        o.conductivityCurveName = u.permFunctionConductivityCurveNameCb->currentText();

    // The item data gives two flags that are never both true: 1 sets the built-in one, 2 the grid
    // file one, and 0 leaves both off.
    const int depletion = u.applyDepletionOptionsCb->currentData().toInt();
    o.depletionBuiltIn = depletion == 1;
    o.depletionGridFileActive = depletion == 2;
    o.depletionGridFile = u.depletionGeometryFileEdt->text();
    o.depletionPressureFile = u.depletionPorePressureFileEdt->text();
    o.depletionTranslation = DVect3(u.depEastDsb->value(), u.depNorthDsb->value(), u.depUpDsb->value());
    o.depletionGridRotation = u.gridRotationDsb->value();
    o.depletionUniformGrid = u.depletionRectUniformGridChk->isChecked();
    o.depletionConversion = u.depletionGeoFileConvertChk->isChecked();
    o.depletionPressureFactor = u.pressureConvFactorDsb->value();
    o.depletionInitialPressure = u.initialPressureDsb->value();
    o.importInitialState = u.importInitialStateChk->isChecked();
    o.initialStateFile = u.importInitialStateFileEdt->text();
    o.initialStateConnectedOnly = u.importInitialStateConnectedCracksChk->isChecked();
    o.resetSimulationTime = u.resetTimeChk->isChecked();
    o.newSimulationTime = u.resetTimeDsb->value();
    o.resetThermalTimeStep = u.resetThermalTimeStepFactorChk->isChecked();
    o.thermalTimeStepFactor = u.resetThermalTimeStepFactorDsb->value();
    o.historySamplingActive = u.historySampleIntervalCbx->isChecked();
    o.historySamplingInterval = u.historySamapleIntervalSb->value();
}

// ---- enable rules ----

void ResetLatticeDlg::enableResetPressure(bool b) {
    // These follow the main pressure box alone; the inputs further down also depend on a box of
    // their own.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->resetJointsPresureChk, ui_->resetMicroCrackPreesureChk,
                                                      ui_->resetMatrixPressureChk, ui_->resetFluidtoConstPresDsb,
                                                      ui_->constantPressureLbl, ui_->gradientPressureChk,
                                                      ui_->fractionPressureIncChk})
        w->setEnabled(b);
    // An input is usable only if the main box and its own box are both ticked. With the gradient
    // box ticked and the main box cleared, the gradient inputs go off but the tick stays, so
    // ticking the main box again brings them back.
    ui_->resetJointsPressureLabelCb->setEnabled(b && ui_->resetJointsPresureChk->isChecked());
    ui_->gradientPresDsb->setEnabled(b && ui_->gradientPressureChk->isChecked());
    ui_->restFluidtoLevelDsp->setEnabled(b && ui_->gradientPressureChk->isChecked());
    ui_->fractionPressureIncDsb->setEnabled(b && ui_->fractionPressureIncChk->isChecked());
}

void ResetLatticeDlg::enableResetJointsPressure(bool b) { ui_->resetJointsPressureLabelCb->setEnabled(b); }

// Doesn't look at the main pressure box: while that is clear the gradient box is disabled, so the
// user can't toggle it.
void ResetLatticeDlg::enableGradientPressure(bool b) {
    ui_->gradientPresDsb->setEnabled(b);
    ui_->restFluidtoLevelDsp->setEnabled(b);
}

void ResetLatticeDlg::enableFractionPressureInc(bool b) { ui_->fractionPressureIncDsb->setEnabled(b); }
void ResetLatticeDlg::enableResetLatticeGridEdge(bool b) { ui_->latticeGridEdgeDsb->setEnabled(b); }
void ResetLatticeDlg::enablePlugMostProducingClusters(bool b) { ui_->totalInjectedBallsSb->setEnabled(b); }
void ResetLatticeDlg::enableApplyProppantFinestoClusters(bool b) { ui_->finesVolumeDsb->setEnabled(b); }
// Switches the editor button only; the specifications in options_ stay, and resolutionGroupActive
// records whether the box is ticked.
void ResetLatticeDlg::enableResolutionGroupApply(bool b) { ui_->editDomainResolutionBt->setEnabled(b); }
void ResetLatticeDlg::enableResolutionGroupGrid(bool b) { ui_->interGridFactorDsb->setEnabled(b); }

void ResetLatticeDlg::enableApplyProppantConcJoints(bool b) {
    ui_->volumeFractionRb->setEnabled(b);
    ui_->propConcentrationRb->setEnabled(b);
    // The tick of the main box brings back only the input of the selected mode. With the fraction
    // selected, its input is enabled while the concentration and the cluster-only box stay off.
    ui_->volumFractDsb->setEnabled(b && ui_->volumeFractionRb->isChecked());
    ui_->particleConcentrationDsb->setEnabled(b && ui_->propConcentrationRb->isChecked());
    ui_->propConcentrationToClusterOnlyChk->setEnabled(b && ui_->propConcentrationRb->isChecked());
}

// The mirror image of selectPropConcentration(). Choosing the concentration calls this with false
// and the other with true, and both leave the fraction off and the concentration on. A new input
// for one mode must be added to both slots.
void ResetLatticeDlg::selectVolumeFraction(bool b) {
    ui_->volumFractDsb->setEnabled(b);
    ui_->particleConcentrationDsb->setEnabled(!b);
    ui_->propConcentrationToClusterOnlyChk->setEnabled(!b);
}

void ResetLatticeDlg::selectPropConcentration(bool b) {
    ui_->volumFractDsb->setEnabled(!b);
    ui_->particleConcentrationDsb->setEnabled(b);
    ui_->propConcentrationToClusterOnlyChk->setEnabled(b);
}

void ResetLatticeDlg::enableApplyMaxPropStress(bool b) { ui_->maxPropStressDsb->setEnabled(b); }

// Ignores its argument and reads the boxes, so the constructor can call it to set the starting
// state and a toggle gets the same result.
void ResetLatticeDlg::enableLinerBoreholes(bool) {
    const bool c = ui_->linerBoreholesChk->isChecked();
    // Cement depends on two ticks, the liner's and its own. Clearing the liner box switches the
    // cement choices off without clearing the cement tick, so they return when the liner is ticked
    // again.
    const bool cement = c && ui_->installLinerCementChk->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->linerMaterialCb, ui_->linerMaterialLb,
                                                      ui_->installLinerCementChk, ui_->resetTemperatureCasingChk})
        w->setEnabled(c);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->linerCementMaterialCb, ui_->linerCementMaterialLb,
                                                      ui_->resetTemperatureCementChk})
        w->setEnabled(cement);
    // The casing temperature likewise needs the liner box and its own box ticked.
    ui_->casingTemperatureDsb->setEnabled(c && ui_->resetTemperatureCasingChk->isChecked());
    ui_->cementTemperatureDsb->setEnabled(c && ui_->resetTemperatureCementChk->isChecked());
}

// Takes only the cement box into account, as that box can be clicked only while the liner box has
// it enabled.
void ResetLatticeDlg::enableInstallLinerCement(bool b) {
    ui_->linerCementMaterialCb->setEnabled(b);
    ui_->linerCementMaterialLb->setEnabled(b);
    ui_->resetTemperatureCementChk->setEnabled(b);
}

void ResetLatticeDlg::enableResetTemperatureCasing(bool b) { ui_->casingTemperatureDsb->setEnabled(b); }
void ResetLatticeDlg::enableResetTemperatureCement(bool b) { ui_->cementTemperatureDsb->setEnabled(b); }
void ResetLatticeDlg::enableSwitchFluidType(bool b) { ui_->fluidTypeCb->setEnabled(b); }

// Switches the curve list only. When the constructor found no usable curves, the disabled group
// around it keeps the list off whatever is set here.
void ResetLatticeDlg::enableResetConductivityCurves(bool b) { ui_->permFunctionConductivityCurveNameCb->setEnabled(b); }

void ResetLatticeDlg::enableDepletionOption(int idx) {
    // Asks the item for its data instead of trusting the position. An index of -1, meaning no
    // selection, gives an invalid value that reads as 0, so the grid file inputs go off.
    const bool g = ui_->applyDepletionOptionsCb->itemData(idx).toInt() == 2;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->grdFileInfGB, ui_->initialPressureDsb, ui_->depletionInitialPresLbl,
                                         ui_->pressureConvFactorLbl, ui_->pressureConvFactorDsb})
        w->setEnabled(g);
}

void ResetLatticeDlg::enableResetTime(bool b) { ui_->resetTimeDsb->setEnabled(b); }

// The constructor switches these three off by hand to match an unticked box; an input added here
// needs the same there.
void ResetLatticeDlg::enableImportInitialState(bool b) {
    ui_->importInitialStateFileEdt->setEnabled(b);
    ui_->browseImportInitialStateFileBt->setEnabled(b);
    ui_->importInitialStateConnectedCracksChk->setEnabled(b);
}

void ResetLatticeDlg::enableImportProppantConcentration(bool b) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->propConcBrowseBt, ui_->propConcFilenameEdt, ui_->importApertureTypeRb, ui_->importPropConcTypeRb,
             ui_->propConcUseFieldUnitsChk, ui_->importConnectedOnlyChk, ui_->label_20, ui_->label_21,
             ui_->propConcTransEastDsb, ui_->propConcTransNorthDsb, ui_->propcConcTransUpDsb, ui_->propConcRotateDsb,
             ui_->propConcTransGb, ui_->userDefCrackCounterChk, ui_->overrideCreationTimeChk})
        w->setEnabled(b);
    // These two numbers need the import box and their own box ticked. Their boxes keep their ticks
    // while the import is off, so switching it on again restores the earlier state.
    ui_->userDefCrackCounterDsb->setEnabled(b && ui_->userDefCrackCounterChk->isChecked());
    ui_->overrideCreationTimeDsb->setEnabled(b && ui_->overrideCreationTimeChk->isChecked());
}

void ResetLatticeDlg::enableUserDefCrackCounter(bool b) { ui_->userDefCrackCounterDsb->setEnabled(b); }
void ResetLatticeDlg::enableOverrideCreationTime(bool b) { ui_->overrideCreationTimeDsb->setEnabled(b); }
// Governs typing only: check() still tests this text while it is disabled, as it does the two
// factors below.
void ResetLatticeDlg::enableMaxFluidTimeStep(bool b) { ui_->simplifiedMaxFluidTimeStepEdt->setEnabled(b); }
void ResetLatticeDlg::enableAdvectionTimeStepFactor(bool b) { ui_->advectionTimeStepFactorEdt->setEnabled(b); }

void ResetLatticeDlg::enableImplicitConvergenceFactor(bool b) { ui_->implicitConvergenceFactorEdt->setEnabled(b); }

void ResetLatticeDlg::enableResetThermalTimeStepFactor(bool b) { ui_->resetThermalTimeStepFactorDsb->setEnabled(b); }

// The interval starts at the model's own value, and the tick reaches options_ as
// historySamplingActive.
void ResetLatticeDlg::enableHistorySampleInterval(bool b) { ui_->historySamapleIntervalSb->setEnabled(b); }

void ResetLatticeDlg::enableToggleMicroseismicity(bool b) {
    ui_->microseismicitOnRb->setEnabled(b);
    ui_->microseismicitOffRb->setEnabled(b);
}

// The number switched here is stored by transfer() as combineMagnitudeRange, which goes with the
// combineSlipEvents flag.
void ResetLatticeDlg::enableCombineMicroseismicitySlipEvents(bool b) {
    ui_->maxMagSubtrahendInputLbl->setEnabled(b);
    ui_->maxMagSubtrahendInputSb->setEnabled(b);
}

void ResetLatticeDlg::enableMsEventMinMag(bool b) { ui_->msEventMinMagDsb->setEnabled(b); }
