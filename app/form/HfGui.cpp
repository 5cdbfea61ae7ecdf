/*
 * Shows a model on the pages of the input form and writes the user's edits back to it. The load
 * functions fill the widgets, rememberShown then records what each input shows, and
 * updateModelData later stores the fields whose display has changed since, so a value the form
 * rounds or clips is not damaged by a mere load and write. Tables work differently: their
 * controllers change the model's lists at once. Most slots just keep enabled states in step with
 * the choices made. While loading_ is set, unit conversion and writing back are held off, because
 * the widgets are then only partly filled.
 */
#include "HfGui.h"
#include "ui_HfGui.h"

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

// Points to the form constructed last; the table controllers pass it to their record dialogs. It
// is null before the first form exists and after that form is destroyed.
HfGui* hfGuiInstance = nullptr;

// The icons live in this static library; nothing else references them.
static void initFormResources() { Q_INIT_RESOURCE(hfform); }

namespace {

// Used in two ways: as the maximum of spin boxes that should not limit a pressure, and with both
// signs to recognise a sub-grid extent that was never set.
constexpr double largestDouble = std::numeric_limits<double>::max();
// The entry that stands for no base fluid. populateFluidComboBox puts it first in the base fluid
// list and applyBaseFluidProp compares the choice with it, so both have to use this text.
constexpr const char* noBaseFluid = "NONE";
// Positions of pages in mainTab. The feature and borehole buttons act only while their page is
// current, so these numbers have to follow the order of the tabs in the form.
constexpr int featuresTab = 2;
constexpr int hydraulicFracturingTab = 3;

// A number in exponent format with the given digits after the point.
QString exponent(double value, int digits) { return QStringLiteral("%1").arg(value, 0, 'e', digits); }
// Six digits after the point, so 1234.5 becomes 1.234500e+03. Anything beyond seven significant
// digits is lost in the text, which is why unedited fields are not written back.
QString exponent6(double value) { return exponent(value, 6); }

// The two headers and widths of a proppant table, creating its item model
// on first use.
void setTableHeaders(QTableView* view, const QStringList& labels, std::initializer_list<int> widths) {
    // A view without a standard item model gets one with no rows. On later calls the same model is
    // kept and only its headings are renamed, so rows already shown survive a change of units.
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
        // The asked width is a minimum: with 100 asked and a title that needs 130, the column gets
        // 130.
        header->resizeSection(column, std::max(width, header->sectionSizeHint(column)));
        ++column;
    }
}

// A combo box's choice handed to a handler of the form as the chosen text
// (the text overload of the signal is deprecated), and taken off again.
void connectTextChoice(HfGui* form, QComboBox* box, void (HfGui::*handler)(const QString&)) {
    // When the box loses its selection the index is -1 and itemText gives an empty string, which
    // the handlers that store a name in the model take as no choice.
    QObject::connect(box, qOverload<int>(&QComboBox::currentIndexChanged), form,
                     [form, box, handler](int index) { (form->*handler)(box->itemText(index)); });
}
void disconnectTextChoice(HfGui* form, QComboBox* box) {
    // The null slot removes every connection of this signal from the box to the form, not just the
    // one made by connectTextChoice. A further connection of the same signal to the form would be
    // lost at the next refill.
    QObject::disconnect(box, qOverload<int>(&QComboBox::currentIndexChanged), form, nullptr);
}

// One face of the model box: the record's fixed flag and value, the box and
// the spin box that show them.
template <class Record> struct Face {
    // Pointers to members let one loop serve six faces: record.*fixed and record.*value reach the
    // fields that belong to box and spin.
    bool Record::*fixed;
    double Record::*value;
    QCheckBox* box;
    QDoubleSpinBox* spin;
};

// North, south, east, west, top (up), bottom (down).
std::array<Face<morvellattice::FluidSettings>, 6> pressureFaces(const Ui::HfGuiClass& form) {
    using F = morvellattice::FluidSettings;
    // Loading and writing both loop over this table, so a face is read from and stored to the same
    // fields. A line that pairs the wrong box with a field would be wrong in both directions and
    // show no difference on screen.
    return {{{&F::pressureBoundaryNorth, &F::boundaryPressureNorth, form.fluidBCNCb, form.fluidBCNDsb},
             {&F::pressureBoundarySouth, &F::boundaryPressureSouth, form.fluidBCSCb, form.fluidBCSDsb},
             {&F::pressureBoundaryEast, &F::boundaryPressureEast, form.fluidBCECb, form.fluidBCEDsb},
             {&F::pressureBoundaryWest, &F::boundaryPressureWest, form.fluidBCWCb, form.fluidBCWDsb},
             {&F::pressureBoundaryTop, &F::boundaryPressureTop, form.fluidBCUCb, form.fluidBCUDsb},
             {&F::pressureBoundaryBottom, &F::boundaryPressureBottom, form.fluidBCDCb, form.fluidBCDDsb}}};
}

std::array<Face<morvellattice::ModelData>, 6> temperatureFaces(const Ui::HfGuiClass& form) {
    using M = morvellattice::ModelData;
    // The temperatures are fields of the model itself, while the pressures belong to its fluid
    // settings; hence the two record types.
    return {{{&M::fixNorthTemperature, &M::temperatureBcNorth, form.thermalBCNCb, form.thermalBCNDsb},
             {&M::fixSouthTemperature, &M::temperatureBcSouth, form.thermalBCSCb, form.thermalBCSDsb},
             {&M::fixEastTemperature, &M::temperatureBcEast, form.thermalBCECb, form.thermalBCEDsb},
             {&M::fixWestTemperature, &M::temperatureBcWest, form.thermalBCWCb, form.thermalBCWDsb},
             {&M::fixTopTemperature, &M::temperatureBcTop, form.thermalBCUCb, form.thermalBCUDsb},
             {&M::fixBottomTemperature, &M::temperatureBcBottom, form.thermalBCDCb, form.thermalBCDDsb}}};
}

} // namespace

HfGui::HfGui(morvellattice::ModelData* model, QWidget* parent)
    : QWidget(parent, Qt::WindowFlags()), model_(model), ui_(std::make_unique<Ui::HfGuiClass>()) {
    // Resources in a static library have to be registered by hand, and this is done before setupUi
    // so that icons named in the form can be found.
    initFormResources();
    hfGuiInstance = this;
    GuiItem::setInputForm(this);
    ui_->setupUi(this);
    // The slots are connected before the pages are loaded, so setting a widget during the load
    // also runs its slot and with it the enabled states. A slot that must not act during a load
    // has to test loading_ itself, as applyUnitSystem does.
    connectTextChoice(this, ui_->springModelCb, &HfGui::applySpringModel);
    connectTextChoice(this, ui_->rockMaterialCb, &HfGui::applyRockMaterial);
    connect(ui_->useFieldUnitsChk, &QCheckBox::toggled, this, &HfGui::applyUnitSystem);
    connect(ui_->stressRollerFarFieldBoundCkb, &QCheckBox::toggled, this, &HfGui::applyStressRollerFarFieldBound);
    connect(ui_->calibBendingTestChkBox, &QCheckBox::toggled, this, &HfGui::applyCalibBendingTest);
    connect(ui_->resolutionSpecAddBt, &QPushButton::clicked, this, &HfGui::addResolutionSpec);
    connect(ui_->resolutionSpecDeleteBt, &QPushButton::clicked, this, &HfGui::deleteResolutionSpec);
    connect(ui_->resolutionSpecCloneBt, &QPushButton::clicked, this, &HfGui::cloneResolutionSpec);
    connect(ui_->resolutionSpecNestBt, &QPushButton::clicked, this, &HfGui::nestResolutionSpec);
    connect(ui_->resolutionAddPerfTunnelResBt, &QPushButton::clicked, this, &HfGui::addPerfTunnelResolution);
    connect(ui_->featureAddBt, &QPushButton::clicked, this, &HfGui::addFeature);
    connect(ui_->featureDeleteBt, &QPushButton::clicked, this, &HfGui::deleteFeature);
    connect(ui_->featureCloneBt, &QPushButton::clicked, this, &HfGui::cloneFeature);
    connect(ui_->createInitialCracksBt, &QPushButton::clicked, this, &HfGui::createInitialCracks);
    connect(ui_->depletionAddBt, &QPushButton::clicked, this, &HfGui::addDepletion);
    connect(ui_->depletionDeleteBt, &QPushButton::clicked, this, &HfGui::deleteDepletion);
    connect(ui_->depletionCloneBt, &QPushButton::clicked, this, &HfGui::cloneDepletion);
    connect(ui_->propImportConductivityVsStressTableBt, &QPushButton::clicked, this,
            &HfGui::importConductivityVsStressTable);
    connect(ui_->propImportVelVsConcentrationTableBt, &QPushButton::clicked, this,
            &HfGui::importVelocityVsConcentrationTable);
    connect(ui_->propEraseConductivityVsStressTableBt, &QPushButton::clicked, this,
            &HfGui::eraseConductivityVsStressTable);
    connect(ui_->propEraseVelVsConcentrationTableBt, &QPushButton::clicked, this,
            &HfGui::eraseVelocityVsConcentrationTable);
    connect(ui_->importWellTrajectoryBt, &QPushButton::clicked, this, &HfGui::importWellTrajectory);
    connect(ui_->addWellTrajectoryBt, &QPushButton::clicked, this, &HfGui::addWellTrajectory);
    connect(ui_->deleteWellTrajectoryBt, &QPushButton::clicked, this, &HfGui::deleteWellTrajectory);
    connect(ui_->cloneWellTrajectoryBt, &QPushButton::clicked, this, &HfGui::cloneWellTrajectory);
    connect(ui_->buildWellTrajectoryBt, &QPushButton::clicked, this, &HfGui::buildWellTrajectory);
    connect(ui_->clusterAddBt, &QPushButton::clicked, this, &HfGui::addCluster);
    connect(ui_->clusterDeleteBt, &QPushButton::clicked, this, &HfGui::deleteCluster);
    connect(ui_->clusterCloneBt, &QPushButton::clicked, this, &HfGui::cloneCluster);
    connect(ui_->clusterImportBt, &QPushButton::clicked, this, &HfGui::importCluster);
    connect(ui_->simSequenceAddBt, &QPushButton::clicked, this, &HfGui::addSimSequence);
    connect(ui_->simSequenceDeleteBt, &QPushButton::clicked, this, &HfGui::deleteSimSequence);
    connect(ui_->simSequenceCloneBt, &QPushButton::clicked, this, &HfGui::cloneSimSequence);
    connect(ui_->simSequenceUpBt, &QPushButton::clicked, this, &HfGui::moveSimSequenceUp);
    connect(ui_->simSequenceDownBt, &QPushButton::clicked, this, &HfGui::moveSimSequenceDown);
    connect(ui_->historyAddBt, &QPushButton::clicked, this, &HfGui::addHistory);
    connect(ui_->historyDeleteBt, &QPushButton::clicked, this, &HfGui::deleteHistory);
    connect(ui_->historyCloneBt, &QPushButton::clicked, this, &HfGui::cloneHistory);
    connect(ui_->tabWidgetFeatures, &QTabWidget::currentChanged, this, &HfGui::followFeaturesTab);
    connectTextChoice(this, ui_->baseFluidPropCb, &HfGui::applyBaseFluidProp);
    connect(ui_->fluidResolutionDsb, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &HfGui::applyFluidResolution);
    connect(ui_->presGradFractureChk, &QCheckBox::toggled, this, &HfGui::applyPresGradFracture);
    connect(ui_->presGradMatrixChk, &QCheckBox::toggled, this, &HfGui::applyPresGradMatrix);
    connect(ui_->gradientPressureChk, &QCheckBox::toggled, this, &HfGui::applyGradientPressure);
    connect(ui_->propEffectSlurryViscActiveChk, &QCheckBox::toggled, this, &HfGui::applyPropEffectSlurryViscActive);
    connect(ui_->permFunctionStressChk, &QRadioButton::toggled, this, &HfGui::applyPermFunctionStress);
    connectTextChoice(this, ui_->permFunctionConductivityCurveNameCb, &HfGui::applyPermFunctionConductivityCurveName);
    connect(ui_->rockTempGradientChk, &QCheckBox::toggled, this, &HfGui::applyRockTempGradient);
    connect(ui_->fluidGradientTempChk, &QCheckBox::toggled, this, &HfGui::applyFluidGradientTemp);
    connect(ui_->thermalBCNCb, &QCheckBox::toggled, this, &HfGui::applyThermalBCN);
    connect(ui_->thermalBCSCb, &QCheckBox::toggled, this, &HfGui::applyThermalBCS);
    connect(ui_->thermalBCECb, &QCheckBox::toggled, this, &HfGui::applyThermalBCE);
    connect(ui_->thermalBCWCb, &QCheckBox::toggled, this, &HfGui::applyThermalBCW);
    connect(ui_->thermalBCUCb, &QCheckBox::toggled, this, &HfGui::applyThermalBCU);
    connect(ui_->thermalBCDCb, &QCheckBox::toggled, this, &HfGui::applyThermalBCD);
    connect(ui_->sinkActiveChk, &QCheckBox::toggled, this, &HfGui::applySinkActive);
    connect(ui_->sinkConstPressureRb, &QRadioButton::toggled, this, &HfGui::applySinkConstPressure);
    connect(ui_->simSequenceBatchBt, &QPushButton::clicked, this, &HfGui::requestSequenceBuild);
    connect(ui_->histSaUseThisApertureCapChk, &QCheckBox::toggled, this, &HfGui::applyHistSaUseThisApertureCap);
    connect(ui_->solutionSubstepActiveChk, &QCheckBox::toggled, this, &HfGui::applySolutionSubstepActive);
    connect(ui_->fjModelActiveChk, &QCheckBox::toggled, this, &HfGui::applyFjModelActive);
    connect(ui_->solutionFluidFlowRb, &QCheckBox::toggled, this, &HfGui::applySolutionFluidFlow);
    connect(ui_->solutionMatrixFlowRb, &QCheckBox::toggled, this, &HfGui::applySolutionMatrixFlow);
    connect(ui_->solutionCarterLeakoffRb, &QCheckBox::toggled, this, &HfGui::applySolutionCarterLeakoff);
    connect(ui_->simpUseYoungMinValChk, &QCheckBox::toggled, this, &HfGui::applySimpUseYoungMinVal);
    connect(ui_->allowApertureChangeCbx, &QCheckBox::toggled, this, &HfGui::applyAllowApertureChange);
    connect(ui_->doNotApplyCapRb, &QRadioButton::toggled, this, &HfGui::applyDoNotApplyCap);
    connect(ui_->fixedApertureCapRb, &QRadioButton::toggled, this, &HfGui::applyFixedApertureCap);
    connect(ui_->clusterAverageApertureFactorRb, &QRadioButton::toggled, this,
            &HfGui::applyClusterAverageApertureFactor);
    connect(ui_->noPressureDropRb, &QRadioButton::toggled, this, &HfGui::applyNoPressureDrop);
    connect(ui_->solutionThermalRb, &QCheckBox::toggled, this, &HfGui::applySolutionThermal);
    connect(ui_->subGridActiveChk, &QCheckBox::toggled, this, &HfGui::applySubGridActive);
    connect(ui_->accumDeterministicInteger64Bt, &QRadioButton::toggled, this, &HfGui::applyAccumDeterministicInteger64);
    // inputs_ lists the widgets whose display rememberShown records. It is gathered once, after
    // setupUi, so an input created later would not be in it and edited() would take it as changed
    // on each write.
    for (const QWidget* w : findChildren<QWidget*>()) {
        // the line edits inside spin and combo boxes are parts of those
        const bool part = qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) ||
                          qobject_cast<const QComboBox*>(w->parentWidget());
        if (!part && (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
                      qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
                      qobject_cast<const QPlainTextEdit*>(w)))
            inputs_.push_back(w);
    }

    // setValue clips to the range of the box, so the two pressure boxes get the largest maximum
    // there is. In field units the stored number is shown without scaling and can be large.
    ui_->fluidUPresDsb->setMaximum(largestDouble);
    ui_->gradientPresDsb->setMaximum(largestDouble);

    // The arguments are bottom, top and decimals. A validator restrains what the user types; text
    // set by the program with setText is not checked by it.
    setValidator(ui_->solutionParticleSizeEdt, particleSizeValidator_, 0, 1e16, 14);
    setValidator(ui_->rockLengthEdt, lengthValidator_, 0, 1e16, 14);
    setValidator(ui_->rockWidthEdt, widthValidator_, 0, 1e16, 14);
    setValidator(ui_->rockHeightEdt, heightValidator_, 0, 1e16, 14);
    setValidator(ui_->stressCalibVelEdt, calibVelocityValidator_, -1e16, 1e16, 14);
    setValidator(ui_->stressSigma1MagEdt, sigma1Validator_, -1e13, 1e13, 3);
    setValidator(ui_->stressSigma2MagEdt, sigma2Validator_, -1e13, 1e13, 3);
    setValidator(ui_->stressSigma3MagEdt, sigma3Validator_, -1e13, 1e13, 3);
    setValidator(ui_->overrideMinStressRefEdt, minStressRefValidator_, -1e13, 1e13, 14);
    setValidator(ui_->implicitConvergenceFactorEdt, implicitConvergenceValidator_, 1e-10, 1, 14);

    // The controllers start with SI units and get the real unit system from loadLabels. They are
    // children of the form, so Qt deletes them with it and the pointers need no delete.
    seamItem_ = new SeamGuiItem(model_, false, this);
    jointSetItem_ = new JointsetGuiItem(model_, false, this);
    historyItem_ = new HistoryGuiItem(model_, false, this);
    boreholeItem_ = new HfBoreholeGuiItem(model_, false, this);
    resolutionItem_ = new ResolutionSpecGuiItem(model_, false, this);
    depletionItem_ = new DepletionSpecGuiItem(model_, false, this);
    simSequenceItem_ = new SimSequenceItem(model_, false, this);
    wellGeometryItem_ = new EditWellGeometryItem(model_, false, this);

    // These fields have no state of their own to keep; their change only tells the rest of the
    // program, through setChanged, that the form differs.
    for (QDoubleSpinBox* box :
         {ui_->rockRefPointEastDsb, ui_->rockRefPointNorthDsb, ui_->rockRefPointUpDsb, ui_->azimuthDsb})
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, qOverload<double>(&HfGui::valueChanged));
    for (QLineEdit* edit : {ui_->rockLengthEdt, ui_->rockWidthEdt, ui_->rockHeightEdt})
        connect(edit, &QLineEdit::textChanged, this, qOverload<const QString&>(&HfGui::valueChanged));
    connect(ui_->stressCalibModeChkBox, &QCheckBox::toggled, this, &HfGui::onCalibrationModeChanged);
    // The main window's lock of the simulation settings (enableSimulationVariables)
    // is connected by the shell, which owns the main window.
    connect(ui_->useFieldUnitsChk, &QCheckBox::toggled, this, &HfGui::loadLabels);
    connect(this, &HfGui::allowApertureChangeCbxToggled, ui_->histSaApertureCapDsb, &QWidget::setEnabled);
    connect(this, &HfGui::allowApertureChangeCbxToggled, ui_->histSaUseThisApertureCapChk, &QWidget::setEnabled);
    connect(ui_->fluidTimeStepFactorDsb, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &HfGui::applyFluidTimeStepFactor);
    for (QDoubleSpinBox* box : {ui_->subGridBottomXDsb, ui_->subGridBottomYDsb, ui_->subGridBottomZDsb,
                                ui_->subGridTopXDsb, ui_->subGridTopYDsb, ui_->subGridTopZDsb})
        connect(box, &QDoubleSpinBox::textChanged, this, qOverload<const QString&>(&HfGui::valueChanged));
    connect(ui_->sinkActiveChk, &QCheckBox::toggled, this, qOverload<bool>(&HfGui::valueChanged));
    connect(ui_->sinkSetFixedBoundaryChk, &QCheckBox::toggled, this, qOverload<bool>(&HfGui::valueChanged));
    for (QDoubleSpinBox* box :
         {ui_->sinkPressureDsb, ui_->sinkRadiusDsb, ui_->sinkLengthDsb, ui_->sinkDipDsb, ui_->sinkDipDirectionDsb,
          ui_->sinkPresGradZDsb, ui_->sinkCoordXDsb, ui_->sinkCoordYDsb, ui_->sinkCoordZDsb})
        connect(box, &QDoubleSpinBox::textChanged, this, qOverload<const QString&>(&HfGui::valueChanged));
    connect(ui_->sinkUsesGlobalCoordinateCkb, &QCheckBox::toggled, this, qOverload<bool>(&HfGui::valueChanged));
    connect(ui_->multisteppingActiveChk, &QCheckBox::toggled, this, qOverload<bool>(&HfGui::valueChanged));

    // The first load runs as a reload: a model kept in oil-field units must
    // not have its tables converted again when its unit box is ticked.
    loading_ = true;
    // The lists have to be filled before loadRockPage, which looks up the model's spring model and
    // material in them. In an empty list each name would be missing and nothing would be selected.
    populateRockComboBoxes(ui_->springModelCb, ui_->rockMaterialCb);
    loadRockPage();
    loadRockPicture();

    bindTable(ui_->featJointSetTableView, jointSetItem_);
    bindTable(ui_->featSeamTableView, seamItem_);

    populateFluidPropComboBoxes();
    // fieldUnits() reads the unit box, which loadRockPage has just set. Loaded the other way
    // round, the pressures would be scaled for the wrong unit system.
    loadFluidPage();
    populateProppantProp();
    loadProppantPage();

    bindTable(ui_->historyTableView, historyItem_);
    bindTable(ui_->hfBoreholeTableView, boreholeItem_);
    // The second value of each entry is the number kept in the model. loadSolutionPage finds the
    // entry by that number, so the list is filled before that page is loaded.
    ui_->msEventTypeCb->addItem(QIcon(), QStringLiteral("Shear Events"), 0);
    ui_->msEventTypeCb->addItem(QIcon(), QStringLiteral("Tensile Events"), 1);
    ui_->msEventTypeCb->addItem(QIcon(), QStringLiteral("Shear and Tensile Events"), 2);
    loadThermalPage();
    loadSolutionPage();
    bindTable(ui_->resolutionSpecTableView, resolutionItem_);
    bindTable(ui_->depletionTableView, depletionItem_);

    simSequenceItem_->setMoveButtons(ui_->simSequenceUpBt, ui_->simSequenceDownBt);
    bindTable(ui_->simSequenceTableView, simSequenceItem_);

    connect(wellGeometryItem_, &EditWellGeometryItem::updateHFPage, this, &HfGui::onUpdateHFPage);
    bindTable(ui_->wellGeometryTableView, wellGeometryItem_);

    // toggled is sent only when a box changes. A setting that equals the state the form starts
    // with runs no slot during the load, so these enabled states are set here directly.
    const bool calibration = model_ && model_->calibrationMode;
    const bool substeps = model_ && model_->substepActive;
    ui_->stressCalibGroup->setEnabled(calibration);
    ui_->solutionMultistepMaxValSb->setEnabled(substeps);
    ui_->solutionMultistepFactorDsb->setEnabled(substeps);
    // The same rule as in applyFluidTimeStepFactor: implicit solver data applies to a factor above
    // 1, so a factor of exactly 1.0 leaves the group disabled.
    ui_->implicitSolverDataGb->setEnabled(ui_->fluidTimeStepFactorDsb->value() > 1.0);

    // The base fluid is selected before the high-viscosity fluid, because the list of the latter
    // leaves out the chosen base fluid. Unlike loadFluidPage, selectFluid also tries the name with
    // a capital first letter.
    if (model_) {
        selectFluid(ui_->fluidPropCb, model_->fluid.fluidType);
        selectFluid(ui_->baseFluidPropCb, model_->fluid.baseFluidType);
        selectFluid(ui_->highViscFluidPropCb, model_->fluid.highViscosityFluidType);
    }
    loading_ = false;

    // Called by hand because a model in SI units may leave the unit box unchanged, and then no
    // toggled signal would set the texts or pass the units to the controllers.
    loadLabels(ui_->useFieldUnitsChk->isChecked());

    setValidator(ui_->simplifiedMaxFluidTimeStepEdt, maxFluidTimeStepValidator_, 0, 999999.999, 12);
    setValidator(ui_->advectionTimeStepFactorEdt, advectionTimeStepFactorValidator_, 0, 999999.999, 12);
    setValidator(ui_->simpReferenceYoungModulusEdt, referenceYoungModulusValidator_, 0, 1e21, 6);
    ui_->simpReferenceYoungModulusEdt->setText(
        exponent6(model_ ? model_->smallestYoungsModulusFromRockProps() : largestDouble));
    setValidator(ui_->simpPressureDropRelaxFactEdt, pressureDropRelaxFactValidator_, 1e-8, 1, 6);
    ui_->simpPressureDropRelaxFactEdt->setText(exponent6(0.0001));

    // The pairs stand in the same order as the limits array in writeSolutionPage, which matches
    // them by index. Moving a pair here without moving its limit there would store a number in the
    // wrong field.
    accumulatorValidators_ = {{&accumAvePipeLenValidator_, ui_->accumAvePipeLenEdt},
                              {&accumUnbalFlowRateValidator_, ui_->accumUnbalFlowRateEdt},
                              {&accumMaxFlowRateValidator_, ui_->accumMaxFlowRateEdt},
                              {&accumFlowRateValidator_, ui_->accumFlowRateEdt},
                              {&accumPropConcIncValidator_, ui_->accumPropConcIncEdt},
                              {&accumNodalForcesValidator_, ui_->accumNodalForcesEdt},
                              {&accumMomentValidator_, ui_->accumMomentEdt}};
    for (auto& [member, edit] : accumulatorValidators_)
        setValidator(edit, *member, 0, 1e21, 6);

    if (model_) setModelEnabledStates();
    // Runs after everything above has set its widgets, so those values count as shown and not as
    // edits by the user.
    rememberShown();
    // Fields that could not show their value were gathered during all page loads and are reported
    // here in one message.
    reportOutOfRange();
}

HfGui::~HfGui() {
    // A newer form may have taken over the global pointer and the controllers' form. Each is
    // cleared only while it still points to this form, so destroying an old form does not cut off
    // the new one.
    if (hfGuiInstance == this) hfGuiInstance = nullptr;
    if (GuiItem::inputForm() == this) GuiItem::setInputForm(nullptr);
}

// This accessor and the two below read the widgets, not the model, so a caller sees a choice that
// updateModelData has not stored yet.
double HfGui::fluidTimeStepFactor() const { return ui_->fluidTimeStepFactorDsb->value(); }

bool HfGui::fieldUnits() const { return ui_->useFieldUnitsChk->isChecked(); }

bool HfGui::flatJointModelActive() const { return ui_->fjModelActiveChk->isChecked(); }

void HfGui::allowSubGrid(bool allowed) {
    // A ticked box stays enabled even when sub-grids are not allowed, as the user must still be
    // able to untick it.
    ui_->subGridActiveChk->setEnabled(allowed || ui_->subGridActiveChk->isChecked());
}

void HfGui::setValidator(QLineEdit* edit, QDoubleValidator*& member, double bottom, double top, int decimals) {
    // The edit owns the validator; member is a plain pointer to it for later use. Scientific
    // notation accepts both 1000 and 1e3. The 14 given to the constructor is replaced by
    // setDecimals.
    member = new QDoubleValidator(bottom, top, 14, edit);
    member->setNotation(QDoubleValidator::ScientificNotation);
    member->setDecimals(decimals);
    edit->setValidator(member);
}

template <class Item> void HfGui::bindTable(QTableView* view, Item* item) {
    // setupTable comes before populate, as it prepares the table and its headings for the rows. It
    // also appends its titles to headerLabels, so each controller is bound once.
    connect(view, &QTableView::doubleClicked, item, &Item::editRow);
    item->setupTable(view);
    item->populate();
}

// Forwards to the free function of the same name, so that the controllers can ask through the
// form. They pass the result to their dialogs.
bool HfGui::noLatticeModel() { return morvellattice::noLatticeModel(); }

// The enabled states that follow from the model, after the first load.
void HfGui::setModelEnabledStates() {
    // Needs a model, which the constructor checks before the call. The slots are called directly
    // here because a load runs them only for boxes that really changed.
    const morvellattice::ModelData& m = *model_;
    applyFjModelActive(ui_->fjModelActiveChk->isChecked());
    // Value 1 stands for the fixed cap. If aperture change is allowed, applyAllowApertureChange
    // sets these two boxes again from the radio buttons, so its call has to follow.
    ui_->fixedApertureCapDsb->setEnabled(m.applyApertureCap == 1);
    ui_->clusterAverageApertureFactorDsb->setEnabled(m.applyApertureCap != 1);
    applyAllowApertureChange(m.allowApertureChange);
    ui_->pressureBoundaryConditionsGb->setEnabled(m.rollerFarFieldBoundary);
    ui_->thermalBoundaryConditionsGb->setEnabled(m.rollerFarFieldBoundary);
    applyPresGradFracture((m.fluid.resetPressureType & 1) != 0);
    applyPresGradMatrix((m.fluid.resetPressureType & 4) != 0);
    ui_->gradientPresDsb->setEnabled(m.fluid.applyPressureGradient);
    ui_->presGradElevationDsb->setEnabled(m.fluid.applyPressureGradient);
    ui_->simpReferenceYoungModulusLbl->setEnabled(!m.simplifiedUsesSmallestYoungsModulus);
    ui_->simpReferenceYoungModulusEdt->setEnabled(!m.simplifiedUsesSmallestYoungsModulus);
    // Method 0 takes the permeability from the stress table on the page, any other from a named
    // conductivity curve, so just one of the two inputs is enabled.
    const bool stressTable = m.proppant.permeabilityMethod == 0;
    ui_->propConductivityVsStressGb->setEnabled(stressTable);
    ui_->permFunctionConductivityCurveNameCb->setEnabled(!stressTable);
    emit permFunctionStressChkToggled(stressTable);
    ui_->histSaApertureCapDsb->setEnabled(m.stimulatedAreaUseApertureCap);
    const bool slurry = m.proppant.slurryViscosityEffect != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->propEffectSlurryViscNoltesFormulaChk, ui_->propEffectSlurryViscKecksFormulaChk,
             ui_->propConcMaxfracViscCalcDsb, ui_->propConcMaxfracViscCalcLbl1, ui_->lpropConcMaxfracViscCalcLbl2})
        w->setEnabled(slurry);
    // Decides between the single fluid box and the high-viscosity box. The load alone would not do
    // this for a base fluid that was already selected.
    applyBaseFluidProp(QString(m.fluid.baseFluidType));
    ui_->accumulatorLimitsGb->setEnabled(m.deterministicBehaviorType == 2);
}

// ---------------------------------------------------------------- filling

void HfGui::populateRockComboBoxes(QComboBox* springModels, QComboBox* materials) {
    // Clearing a box and adding its first entry both change the index. With the handlers still
    // connected, the refill would write the first spring model and the first material into the
    // model.
    disconnectTextChoice(this, springModels);
    disconnectTextChoice(this, materials);
    springModels->clear();
    materials->clear();
    if (morvellattice::Kernel::me_) springModels->addItems(morvellattice::Kernel::me_->getSpringModelList());
    if (model_)
        for (const auto& entry : model_->materials)
            materials->addItem(QString::fromStdString(entry.first));
    // After the refill the boxes show their first entries, whatever the model holds. Callers
    // therefore select the model's names next.
    connectTextChoice(this, springModels, &HfGui::applySpringModel);
    connectTextChoice(this, materials, &HfGui::applyRockMaterial);
}

void HfGui::populateFluidComboBox(QComboBox* box) {
    // The selection is kept by its text, because a fluid added or removed shifts the positions.
    // Whether there was one is noted too: without it, the box would be searched for an empty name.
    const bool hadSelection = box->currentIndex() >= 0;
    const QString kept = box->currentText();
    const bool base = box == ui_->baseFluidPropCb;
    if (base) disconnectTextChoice(this, box);
    box->clear();
    if (base) box->addItem(QString::fromLatin1(noBaseFluid));
    const QString baseFluid = ui_->baseFluidPropCb->currentText();
    if (model_)
        for (const auto& entry : model_->fluids) {
            const QString name = QString::fromStdString(entry.first);
            // A fluid cannot be base and high-viscosity fluid at once. With Water as the base, the
            // high-viscosity list shows every fluid but Water, so this list has to be refilled
            // when the base changes.
            if (box == ui_->highViscFluidPropCb && name == baseFluid) continue;
            box->addItem(name);
        }
    // A fluid that is gone is not found, the index becomes -1 and the box shows no selection
    // rather than another fluid.
    if (hadSelection) box->setCurrentIndex(box->findText(kept, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (base) connectTextChoice(this, box, &HfGui::applyBaseFluidProp);
}

void HfGui::selectFluid(QComboBox* box, const QString& name) {
    // Refills the list before searching it. The exact name is tried first and then the name with
    // its first letter in upper case, so a stored "water" selects the entry "Water".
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
        // Only the headings carry the units here. The rows belong to the model and are put in by
        // fillTableFromRows.
        setTableHeaders(ui_->propConductivityVsStressTbl, {"Fract. permability (mD)", "Stress (psi)"}, {140, 100});
        setTableHeaders(ui_->propVelVsConcentrationTbl,
                        {"Settling velocity (dimensionless)", "Concentration (dimensionless)"}, {120, 120});
    } else {
        setTableHeaders(ui_->propConductivityVsStressTbl, {"Fract. permability (m^2)", "Stress (MPa)"}, {140, 100});
        setTableHeaders(ui_->propVelVsConcentrationTbl,
                        {"Settling velocity(dimensionless)", "Concentration(dimensionless)"}, {120, 120});
    }
}

// ---------------------------------------------------------------- loading

void HfGui::selectSpringModel() {
    if (!model_) return;
    const QString& name = model_->springModel;
    const int index = ui_->springModelCb->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && name.isEmpty()) {
        // no name is the built-in model, the list's first entry; the model
        // keeps its empty name until the user picks one
        const QSignalBlocker quiet(ui_->springModelCb);
        ui_->springModelCb->setCurrentIndex(0);
        return;
    }
    // A name the list lacks gives index -1, so the box shows nothing and its handler receives an
    // empty text. applySpringModel ignores that, and the model keeps its name.
    ui_->springModelCb->setCurrentIndex(index);
}

void HfGui::loadRockPage() {
    if (!model_) return;
    const morvellattice::ModelData& m = *model_;
    selectSpringModel();
    ui_->rockMaterialCb->setCurrentIndex(
        ui_->rockMaterialCb->findText(QString::fromStdString(m.material), Qt::MatchExactly | Qt::MatchCaseSensitive));
    showValue(ui_->rockRefPointEastDsb, m.referencePoint.x());
    showValue(ui_->rockRefPointNorthDsb, m.referencePoint.y());
    showValue(ui_->rockRefPointUpDsb, m.referencePoint.z());
    showValue(ui_->azimuthDsb, m.azimuth);
    // Eight digits after the point, so 1234.5 reads 1.23450000e+03. Further digits of the model
    // are not shown but survive as long as the field is not edited.
    ui_->rockLengthEdt->setText(exponent(m.length, 8));
    ui_->rockWidthEdt->setText(exponent(m.width, 8));
    ui_->rockHeightEdt->setText(exponent(m.height, 8));
    // A stress is kept in a vector that is no point in space: x is the magnitude, y the dip
    // direction and z the dip. writeRockPage takes the parts in the same order.
    const DVect3* sigmas[] = {&m.sigma1, &m.sigma2, &m.sigma3};
    QLineEdit* magnitudes[] = {ui_->stressSigma1MagEdt, ui_->stressSigma2MagEdt, ui_->stressSigma3MagEdt};
    QDoubleSpinBox* directions[] = {ui_->stressSigma1DDDsb, ui_->stressSigma2DDDsb, ui_->stressSigma3DDDsb};
    QDoubleSpinBox* dips[] = {ui_->stressSigma1DipDsb, ui_->stressSigma2DipDsb, ui_->stressSigma3DipDsb};
    for (int i = 0; i < 3; ++i) {
        // Three decimals, as the validator takes them: in exponent format
        // with three digits a magnitude of 123.45 would come back as 123.5.
        magnitudes[i]->setText(QString::number(sigmas[i]->x(), 'f', 3));
        showValue(directions[i], sigmas[i]->y());
        showValue(dips[i], sigmas[i]->z());
    }
    showValue(ui_->stressSigma1GradDsb, m.sigma1Gradient);
    showValue(ui_->stressSigma2GradDsb, m.sigma2Gradient);
    showValue(ui_->stressSigma3GradDsb, m.sigma3Gradient);
    ui_->overrideMinStressRefEdt->setText(exponent6(m.overrideMinStressReference));
    ui_->stressCalibVelEdt->setText(exponent(m.calibrationVelocity, 8));
    showValue(ui_->stressCalibConfPressDsb, m.calibrationConfinementPressure);
    ui_->stresscalibSymmetryCkb->setChecked(m.calibrationSymmetry);
    ui_->calibBendingTestChkBox->setChecked(m.calibrationBendingTest);
    showValue(ui_->calibAreaResFactorDsb, m.calibrationAreaResolutionFactor);
    // Set after the bending test box, on purpose of order: applyCalibBendingTest does nothing
    // outside calibration mode, but turning the mode on runs it again with the box already right.
    ui_->stressCalibModeChkBox->setChecked(m.calibrationMode);
    ui_->stressRollerFarFieldBoundCkb->setChecked(m.rollerFarFieldBoundary);
    // A change here runs two slots. applyUnitSystem returns because loading_ is set, as the
    // model's tables are already in this system, and loadLabels then sets the texts and the
    // controllers' units.
    ui_->useFieldUnitsChk->setChecked(m.useFieldUnits);
    showValue(ui_->latticeGridEdgeDsb, m.gridEdge);
    ui_->solutionSubstepActiveChk->setChecked(m.substepActive);
    showValue(ui_->solutionMultistepMaxValSb, m.substepMaxValue);
    showValue(ui_->solutionMultistepFactorDsb, m.substepFactor);
    ui_->userNotesEdt->setPlainText(m.userNotes);
    ui_->fileInfoEdt->setPlainText(m.fileInformation);
    // Initial cracks need a borehole, so the button follows whether the list has one. Adding,
    // deleting and building boreholes update it again.
    ui_->createInitialCracksBt->setEnabled(!m.boreholes.empty());
}

void HfGui::loadRockPicture() { ui_->rockPicture->setPixmap(QPixmap(QStringLiteral(":/hf/cube.bmp"))); }

void HfGui::loadFluidPage() {
    if (!model_) return;
    const morvellattice::FluidSettings& f = model_->fluid;
    // Pa as stored; MPa as shown in SI units.
    const double shown = fieldUnits() ? 1.0 : 1e-6;
    // The base fluid is selected before the high-viscosity one. Its change runs
    // applyBaseFluidProp, which refills the other list without the base fluid, so the last
    // selection is made in the final list.
    for (auto [box, name] : {std::pair{ui_->fluidPropCb, f.fluidType}, std::pair{ui_->baseFluidPropCb, f.baseFluidType},
                             std::pair{ui_->highViscFluidPropCb, f.highViscosityFluidType}})
        box->setCurrentIndex(box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // The type is a set of bits, 1 for fractures and 4 for the matrix: 5 ticks both boxes, 4 only
    // the second, 0 none. The boundary type below uses the same bits.
    ui_->presGradFractureChk->setChecked((f.resetPressureType & 1) != 0);
    ui_->presGradMatrixChk->setChecked((f.resetPressureType & 4) != 0);
    ui_->presBCFractureChk->setChecked((f.resetBoundaryPressureType & 1) != 0);
    ui_->presBCMatrixChk->setChecked((f.resetBoundaryPressureType & 4) != 0);
    showValue(ui_->fluidUPresDsb, f.uniformPressure * shown);
    ui_->gradientPressureChk->setChecked(f.applyPressureGradient);
    showValue(ui_->gradientPresDsb, f.pressureGradient * shown);
    showValue(ui_->presGradElevationDsb, f.pressureGradientElevation);
    showValue(ui_->cavitationPressureDsb, f.cavitationPressure * shown);
    for (const auto& face : pressureFaces(*ui_)) {
        // The tick comes from the record's flag and the number from its value; the value is shown
        // even if the face is not fixed, so it is there when the user ticks the box.
        face.box->setChecked(f.*face.fixed);
        showValue(face.spin, f.*face.value * shown);
    }
    showValue(ui_->fluidResolutionDsb, f.fluidResolution);

    ui_->sinkActiveChk->setChecked(f.sinkActive);
    ui_->sinkSetFixedBoundaryChk->setChecked(f.sinkFixedBoundary);
    (f.sinkConstantPressureActive ? ui_->sinkConstPressureRb : ui_->sinkPressureGradientRb)->setChecked(true);
    showValue(ui_->sinkPressureDsb, f.sinkConstantPressure);
    showValue(ui_->sinkPresGradZDsb, f.sinkPressureGradientZ);
    ui_->sinkUsesGlobalCoordinateCkb->setChecked(f.sinkUsesGlobalCoordinates);
    showValue(ui_->sinkRadiusDsb, f.sinkRadius);
    showValue(ui_->sinkLengthDsb, f.sinkLength);
    showValue(ui_->sinkDipDsb, f.sinkDip);
    showValue(ui_->sinkDipDirectionDsb, f.sinkDipDirection);
    showValue(ui_->sinkCoordXDsb, f.sinkCoordinate.x());
    showValue(ui_->sinkCoordYDsb, f.sinkCoordinate.y());
    showValue(ui_->sinkCoordZDsb, f.sinkCoordinate.z());
}

void HfGui::loadProppantPage() {
    if (!model_) return;
    const morvellattice::ProppantSettings& p = model_->proppant;
    showValue(ui_->propParticleDiameterDsb, p.particleDiameter);
    showValue(ui_->propParticleDensityDsb, p.particleDensity);
    showValue(ui_->propVolFractionAtMaxNoLoadPackingDsb, p.maxNoLoadPackingFraction);
    showValue(ui_->propConfinedModulusDsb, p.packConfinedModulus);
    showValue(ui_->propScreenOutRatioDsb, p.screenOutRatio);
    ui_->allowScreenOutChk->setChecked(p.allowScreenOut);
    (p.permeabilityMethod == 0 ? ui_->permFunctionStressChk : ui_->permFunctionConductivityChk)->setChecked(true);
    // 0 inactive (Nolte's shown), 1 Keck's formula, 2 Nolte's formula.
    if (p.slurryViscosityEffect >= 0 && p.slurryViscosityEffect <= 2) {
        // Any other number leaves these boxes as they were. writeProppantPage then keeps the
        // stored number until one of the boxes is edited.
        ui_->propEffectSlurryViscActiveChk->setChecked(p.slurryViscosityEffect != 0);
        (p.slurryViscosityEffect == 1 ? ui_->propEffectSlurryViscKecksFormulaChk
                                      : ui_->propEffectSlurryViscNoltesFormulaChk)
            ->setChecked(true);
    }
    showValue(ui_->propConcMaxfracViscCalcDsb, p.viscosityMaxConcentrationFraction);
    // The list of curves is filled from the model before the stored name is looked up in it. A
    // name without a curve shows no selection and stays in the model.
    populateConductivityCurveCombo();
    QComboBox* curves = ui_->permFunctionConductivityCurveNameCb;
    curves->setCurrentIndex(curves->findText(p.conductivityTableName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    fillTableFromRows(p.conductivityVsStress, ui_->propConductivityVsStressTbl, 2);
    fillTableFromRows(p.settlingVelocityVsConcentration, ui_->propVelVsConcentrationTbl, 2);
}

void HfGui::loadThermalPage() {
    if (!model_) return;
    const morvellattice::ModelData& m = *model_;
    showValue(ui_->rockInitTempDsp, m.initialRockTemperature);
    ui_->rockTempGradientChk->setChecked(m.applyRockTemperatureGradient);
    showValue(ui_->rockTempGradientDsb, m.rockTemperatureGradient);
    showValue(ui_->rockTempGradElevationDsb, m.rockTemperatureGradientElevation);
    showValue(ui_->fluidInitTempDsp, m.initialFluidTemperature);
    ui_->fluidGradientTempChk->setChecked(m.applyFluidTemperatureGradient);
    showValue(ui_->fluidTempGradientDsb, m.fluidTemperatureGradient);
    showValue(ui_->fluidTempGradElevationDsb, m.fluidTemperatureGradientElevation);
    showValue(ui_->initInjectedFluidTempDsp, m.initialInjectedFluidTemperature);
    for (const auto& face : temperatureFaces(*ui_)) {
        // Ticking a face runs its slot, which enables the spin box beside it. The number is set
        // whether or not the face is fixed.
        face.box->setChecked(m.*face.fixed);
        showValue(face.spin, m.*face.value);
    }
    ui_->solutionThermalRb->setChecked(m.thermalActive);
    ui_->multisteppingActiveChk->setChecked(m.thermalMultisteppingActive);
    showValue(ui_->maxNoAdvectionSubstepsSb, m.maxAdvectionStepsPerConductionStep);
    showValue(ui_->thermalSubstepFactorDsb, int(m.maxFluidStepsPerConductionStep));
}

void HfGui::loadSolutionPage() {
    if (!model_) return;
    const morvellattice::ModelData& m = *model_;
    ui_->solutionFluidFlowRb->setChecked(m.fluidFlowOption);
    // The form lets just one of the two options be active, but a model may hold both. Matrix flow
    // then wins. The Carter box goes into loadWrites_, so that rememberShown forgets it and the
    // next updateModelData stores it as off.
    if (m.matrixFlowOption && m.carterLeakOffOption) {
        QMessageBox::warning(this, QStringLiteral("Warning"),
                             QStringLiteral("'Matrix flow' and 'Carter Leak-off' are activated on solution/Fluid "
                                            "Tab. 'Carter Leak-off' will be deactivated"));
        ui_->solutionMatrixFlowRb->setChecked(true);
        ui_->solutionCarterLeakoffRb->setChecked(false);
        ui_->solutionCarterLeakoffRb->setEnabled(false);
        // announced, so written back
        loadWrites_.push_back(ui_->solutionCarterLeakoffRb);
    } else {
        ui_->solutionMatrixFlowRb->setChecked(m.matrixFlowOption);
        ui_->solutionCarterLeakoffRb->setChecked(m.carterLeakOffOption);
    }
    ui_->solutionParticleSizeEdt->setText(exponent(m.modelResolution, 8));
    showValue(ui_->fluidInitConvergeceFactorDsb, m.fluidInitConvergenceFactor);
    ui_->allowApertureChangeCbx->setChecked(m.allowApertureChange);
    QRadioButton* caps[] = {ui_->doNotApplyCapRb, ui_->fixedApertureCapRb, ui_->clusterAverageApertureFactorRb};
    // The stored number is the index into the three buttons: 0 no cap, 1 fixed cap, 2 cluster
    // average. A number outside that range is not used as an index and changes no button.
    if (m.applyApertureCap >= 0 && m.applyApertureCap < 3) caps[m.applyApertureCap]->setChecked(true);
    showValue(ui_->fixedApertureCapDsb, m.fixedApertureCap);
    showValue(ui_->clusterAverageApertureFactorDsb, m.clusterAverageCapFactor);
    showValue(ui_->clusterAverageUpdateIntervalDs, m.clusterAverageUpdateInterval);
    if (m.apertureCapEffect == 1) ui_->noPressureDropRb->setChecked(true);
    if (m.apertureCapEffect == 0) ui_->limitFlowRateRb->setChecked(true);
    // The update interval matters only when the pressure drop is switched off at the cap, so it
    // follows that button, as in applyNoPressureDrop.
    ui_->pressureDropUpdateIntervalDs->setEnabled(ui_->noPressureDropRb->isChecked());
    showValue(ui_->pressureDropUpdateIntervalDs, m.pressureDropUpdateInterval);

    ui_->solutionSpinOnChkB->setChecked(m.spin);
    showValue(ui_->fluidTimeStepIntervalSb, m.fluidTimeStepUpdateInterval);
    showValue(ui_->fluidTimeStepFactorDsb, m.fluidTimeStepFactor);
    ui_->simplifiedMaxFluidTimeStepEdt->setText(exponent6(m.simplifiedMaxTimeStep));
    ui_->advectionTimeStepFactorEdt->setText(exponent6(m.advectionTimeStepFactor));
    showValue(ui_->simplifiedRelaxFactorDsb, m.simplifiedRelaxationFactor);
    showValue(ui_->simplifiedMaxRelUnbalVolDsb, m.simplifiedMaxUnbalancedVolume);
    showValue(ui_->simplifiedMaxNoMechStepsDsb, m.simplifiedMaxMechanicalSteps);
    showValue(ui_->simplifiedFluidVelFactorDsb, m.simplifiedFluidVelocityFactor);
    // A stored modulus of 0 or less means that none was given; the smallest Young's modulus of the
    // rock properties is shown in its place. The model's own number stays until the field is
    // edited.
    ui_->simpReferenceYoungModulusEdt->setText(exponent6(m.simplifiedReferenceYoungsModulus > 0
                                                             ? m.simplifiedReferenceYoungsModulus
                                                             : m.smallestYoungsModulusFromRockProps()));
    ui_->simpUseYoungMinValChk->setChecked(m.simplifiedUsesSmallestYoungsModulus);
    ui_->simpPressureDropRelaxFactEdt->setText(exponent6(m.simplifiedPressureDropRelaxationFactor));
    ui_->hydrConnected2IntersectedHFChk->setChecked(m.hydraulicallyConnectedToIntersectedHF);
    ui_->useVoronoiChk->setChecked(m.useVoronoi);
    ui_->keepSpringsInsideClusterUnbrokenChk->setChecked(m.preserveInnerClusterSpringIntact);

    QRadioButton* modes[] = {ui_->accumNonDeterministicBt, ui_->accumDeterministicFloatQuadBt,
                             ui_->accumDeterministicInteger64Bt};
    // The stored type is the index of the button: 0 non-deterministic, 1 float quad, 2 64-bit
    // integer. writeSolutionPage stores the index back, so both arrays have to keep this order.
    for (int i = 0; i < 3; ++i)
        modes[i]->setChecked(m.deterministicBehaviorType == i);
    // Limits and edits are matched by index, so the two arrays have to be changed together.
    const double limits[] = {
        m.avgPipeLengthAccumulatorLimit, m.unbalancedFlowRateAccumulatorLimit,    m.maxFlowRateAccumulatorLimit,
        m.flowRateAccumulatorLimit,      m.proppantConcIncrementAccumulatorLimit, m.nodalForcesAccumulatorLimit,
        m.momentAccumulatorLimit};
    QLineEdit* edits[] = {ui_->accumAvePipeLenEdt, ui_->accumUnbalFlowRateEdt, ui_->accumMaxFlowRateEdt,
                          ui_->accumFlowRateEdt,   ui_->accumPropConcIncEdt,   ui_->accumNodalForcesEdt,
                          ui_->accumMomentEdt};
    for (int i = 0; i < 7; ++i)
        edits[i]->setText(exponent6(limits[i]));
    ui_->solutionMatrixFlowRb->setEnabled(m.fluidFlowOption);
    ui_->solutionCarterLeakoffRb->setEnabled(m.fluidFlowOption);

    showValue(ui_->slipThresholdDsb, m.shearVolumeThreshold);
    // The entry is found by its number and not by its position. An unknown number gives -1, so no
    // entry is selected.
    ui_->msEventTypeCb->setCurrentIndex(ui_->msEventTypeCb->findData(m.microseismicityEventType));
    showValue(ui_->msEventMinMagDsb, m.microseismicityMinMagnitude);

    showValue(ui_->histSaConductivityThresholdDsb, m.stimulatedAreaConductivityThreshold);
    ui_->histSaUseThisApertureCapChk->setChecked(m.stimulatedAreaUseApertureCap);
    showValue(ui_->histSaApertureCapDsb, m.stimulatedAreaApertureCap);
    showValue(ui_->historySamapleIntervalSb, m.historySamplingInterval);

    ui_->fjModelActiveChk->setChecked(m.flatJointModelActive);
    showValue(ui_->fjDiskRadiusMultiplierDsb, m.flatJointDiskRadiusMultiplier);
    showValue(ui_->fjNumberContactPointsSb, m.flatJointContactPoints);
    showValue(ui_->looseNodeCriterionSb, m.looseNodeCriterion);
    ui_->deleteInitialLooseNodesChk->setChecked(m.deleteInitialLooseNodes);
    showValue(ui_->looseNodeApertLimitDsb, m.looseNodeApertureLimit);
    showValue(ui_->implicitMinNumbIteractSb, m.implicitMinIterations);
    showValue(ui_->implicitMaxNumbIteractSb, m.implicitMaxIterations);
    ui_->implicitConvergenceFactorEdt->setText(exponent(m.implicitConvergenceCriterion, 8));
    showValue(ui_->mechTimeStepFactorDsb, m.mechanicalTimestepFactor);
    showValue(ui_->spFailLateRadiusMultiplierDsb, m.springFailureLatencyRadiusMultiplier);
    showValue(ui_->spFailLateTimeStepMultiplierDsb, m.springFailureLatencyTimeStepMultiplier);

    ui_->subGridActiveChk->setChecked(m.subgridActive);
    showValue(ui_->subGridResolutionDsb, m.subgridResolution);
    ui_->subGridDXFAddSeamNeigborInfoChk->setChecked(m.subgridAddDxfSeamsWithNeighborInfo);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->subGridResolutionDsb, ui_->subGridResolutionLbl,
                                                      ui_->subGridDXFAddSeamNeigborInfoChk, ui_->subGridExtentGb})
        w->setEnabled(m.subgridActive);
    // Sub-grid and flat joint model exclude each other: with the sub-grid active, the flat joint
    // box cannot be ticked.
    ui_->fjModelActiveChk->setEnabled(!m.subgridActive);
    // Runs after both boxes have been set from the model, as it reads them. If the model has both
    // options, the user is asked here, in the middle of the load.
    resolveFlatJointAndSubLattice();
    emit setChanged();
    // The ranges have to be set before the values. showValue compares with the range and setValue
    // clips to it, so the ranges of the model shown before would cut the extent of the new one.
    setSubGridExtentLimits();
    // An extent never set shows the whole model.
    const DCube& extent = m.subgridExtent;
    // An unset extent is recognised by its inverted corners, the lower one at the largest positive
    // number and the upper one at the largest negative. No real box has its lower corner above its
    // upper one.
    const bool unset = extent.lower() == DVect3(largestDouble, largestDouble, largestDouble) &&
                       extent.upper() == DVect3(-largestDouble, -largestDouble, -largestDouble);
    // The whole model lies at x from -length to 0, y to both sides of 0 and z from -height to 0. A
    // model of length 100, width 40 and height 30 gives bottom (-100, -20, -30) and top (0, 20,
    // 0).
    const DVect3 bottom = unset ? DVect3(-m.length, -m.width / 2, -m.height) : extent.lower();
    const DVect3 top = unset ? DVect3(0, m.width / 2, 0) : extent.upper();
    QDoubleSpinBox* bottoms[] = {ui_->subGridBottomXDsb, ui_->subGridBottomYDsb, ui_->subGridBottomZDsb};
    QDoubleSpinBox* tops[] = {ui_->subGridTopXDsb, ui_->subGridTopYDsb, ui_->subGridTopZDsb};
    for (int i = 0; i < 3; ++i) {
        showValue(bottoms[i], bottom[i]);
        showValue(tops[i], top[i]);
    }

    showValue(ui_->gravityDsb, m.gravity);
    showValue(ui_->seedDsb, m.seedValue);
    showValue(ui_->interGridFactorDsb, m.interpolationGridFactor);
    // The bending test uses the area factor, the other calibration uses confinement pressure and
    // symmetry. Outside calibration mode the three are left alone.
    if (ui_->stressCalibModeChkBox->isChecked()) {
        ui_->stressCalibConfPressDsb->setEnabled(!m.calibrationBendingTest);
        ui_->stresscalibSymmetryCkb->setEnabled(!m.calibrationBendingTest);
        ui_->calibAreaResFactorDsb->setEnabled(m.calibrationBendingTest);
    }
    SeamGuiItem::updateSubGridEnabled(this);
    showValue(ui_->tolAngleJointIntersectionDsb, m.jointIntersectionToleranceAngle);
}

template <class Box> void HfGui::showValue(Box* box, double value) {
    // setValue clips without a word, so a value outside the range is noted first for
    // reportOutOfRange. With a range of 0 to 100 and a model value of 150, the box shows 100 and
    // the note gives 150. As 100 is then remembered as shown, the model keeps 150.
    if (value < box->minimum() || value > box->maximum())
        outOfRange_ << QStringLiteral("%1: %2 (range %3 to %4)")
                           .arg(box->objectName())
                           .arg(value, 0, 'g', QLocale::FloatingPointShortest)
                           .arg(double(box->minimum()), 0, 'g', QLocale::FloatingPointShortest)
                           .arg(double(box->maximum()), 0, 'g', QLocale::FloatingPointShortest);
    box->setValue(value);
}

void HfGui::reportOutOfRange() {
    // The lines are joined and the list cleared before the message opens, because the message box
    // runs an event loop and a load during that time should start with an empty list.
    if (outOfRange_.isEmpty()) return;
    const QString fields = outOfRange_.join(QLatin1Char('\n'));
    outOfRange_.clear();
    QMessageBox::warning(this, QStringLiteral("Values outside their ranges"),
                         QStringLiteral("The form cannot show these values of the model; it shows the nearest value "
                                        "of each field, and the model keeps its own value until the field is "
                                        "edited:\n%1")
                             .arg(fields));
}

// Reduces a widget to a number and a text that can be compared: spin boxes and buttons fill the
// number, edits and combo boxes the text. A line edit is compared as text, so 1e3 retyped as 1000
// counts as edited. A widget of another kind gives the empty value each time and never looks
// changed.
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
    // A field refused by storeChecked keeps its older memory. It therefore still counts as edited,
    // and the next write checks it again instead of dropping what the user typed.
    for (const QWidget* w : inputs_)
        if (!refused_.contains(w)) rememberShown(w);
    // Widgets changed by the load itself, such as the answer to the flat joint question, are
    // removed again. edited() then reports them as changed and the next write stores them.
    for (const QWidget* w : loadWrites_)
        shown_.remove(w);
    loadWrites_.clear();
}

bool HfGui::edited(const QWidget* w) const {
    // A widget without a remembered value counts as edited. Removing an entry from shown_ is thus
    // the way to force a field to be written.
    const auto it = shown_.constFind(w);
    return it == shown_.constEnd() || !(*it == shownBy(w));
}

bool HfGui::edited(std::initializer_list<const QWidget*> widgets) const {
    // Used where several widgets make up one stored value, such as a group of radio buttons: a
    // change of any of them means the value has to be worked out anew.
    return std::any_of(widgets.begin(), widgets.end(), [this](const QWidget* w) { return edited(w); });
}

void HfGui::resetGui() {
    // The model shown before may have locked one of these boxes against the other. Both are freed
    // before the load, which then sets the locks that the present model needs.
    ui_->subGridActiveChk->setEnabled(true);
    ui_->fjModelActiveChk->setEnabled(true);
    loading_ = true;
    // The lists are refilled before the pages are loaded, since another model may bring other
    // materials and the names are looked up in the lists.
    populateRockComboBoxes(ui_->springModelCb, ui_->rockMaterialCb);
    loadRockPage();
    loadRockPicture();
    populateFluidComboBox(ui_->highViscFluidPropCb);
    populateFluidComboBox(ui_->fluidPropCb);
    populateFluidComboBox(ui_->baseFluidPropCb);
    loadFluidPage();
    loadProppantPage();
    loadThermalPage();
    loadSolutionPage();
    loading_ = false;
    rememberShown();
    // The tables are not part of inputs_, so they are refreshed from the model separately, after
    // loading_ has been cleared.
    for (GuiItem* item : controllers())
        item->refresh();
    reportOutOfRange();
}

void HfGui::setSubGridExtentLimits() {
    if (!model_) return;
    // The model's origin lies on its top face, at the end of its length and in the middle of its
    // width. A length of 100 gives x from -100 to 0, a width of 40 gives y from -20 to 20.
    // setRange also clips the number a box holds now.
    const double length = model_->length, halfWidth = model_->width / 2, height = model_->height;
    ui_->subGridBottomXDsb->setRange(-length, 0);
    ui_->subGridTopXDsb->setRange(-length, 0);
    ui_->subGridBottomYDsb->setRange(-halfWidth, halfWidth);
    ui_->subGridTopYDsb->setRange(-halfWidth, halfWidth);
    ui_->subGridBottomZDsb->setRange(-height, 0);
    ui_->subGridTopZDsb->setRange(-height, 0);
}

void HfGui::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The content takes the width of the form, but its height stops at 1250: a form 1400 high
    // gives a content 1250 high.
    if (event->size().width() != 5000)
        ui_->mainWidget->resize(event->size().width(), std::min(event->size().height(), 1250));
}

// ---------------------------------------------------------------- unit texts

void HfGui::loadLabels(bool fu) {
    // The first text is for SI units and the second for field units. These are texts only;
    // converting numbers is left to applyUnitSystem.
    const auto pick = [fu](const char* si, const char* field) { return QString::fromUtf8(fu ? field : si); };
    ui_->referencePointGb->setTitle(pick("Reference Point (m)", "Reference Point (ft)"));
    ui_->geometryGb->setTitle(pick("Geometry (m)", "Geometry (ft)"));
    ui_->stressGb->setTitle(
        pick("In-situ stress (MPa) - Gradient (MPa/m)", "In-situ stress (psi) - Gradient (psi/ft)"));
    ui_->stressCalibVelLbl->setText(pick("z-velocity (m/sec)", "z-velocity (ft/sec)"));
    ui_->stressCalibConfPressLbl->setText(pick("Confinement  pressure (MPa)", "Confinement  pressure (psi)"));
    ui_->cavitationPressureLbl->setText(pick("Cavitation pressure (MPa)", "Cavitation pressure (psi)"));
    ui_->pressureBoundaryConditionsGb->setTitle(
        pick("Pressure boundary conditions (MPa)", "Pressure boundary conditions (psi)"));
    ui_->constantPressureLbl->setText(pick("Constant pressure (MPa)", "Constant pressure (psi)"));
    ui_->gradientPressureChk->setText(pick("Pressure gradient.(MPa/m)", "Pressure gradient(psi/ft)"));
    ui_->presGradElevationLbl->setText(pick("Elevation of ref. point(m)", "Elevation of ref. point(ft)"));
    ui_->particleDensityLbl->setText(pick("Particle density (Kg/m^3)", "Particle density (lb/ft^3)"));
    ui_->particleDiameterLbl->setText(pick("Particle diameter (mm)", "Particle diameter (in)"));
    ui_->confModulusPackProppLbl->setText(pick("Conf. modulus pack. propp. (MPa)", "Conf. modulus pack. propp. (psi)"));
    ui_->rockInitTempLb->setText(pick("Initial temperarure (C)", "Initial temperarure (F)"));
    ui_->fluidInitialTempLbl->setText(pick("Initial temperarure (C)", "Initial temperarure (F)"));
    ui_->initInjectedFluidTempLb->setText(pick("Injected fluid temp. (C)", "Injected fluid temp. (F)"));
    ui_->thermalBoundaryConditionsGb->setTitle(
        pick("Thermal boundary conditions (degree C)", "Thermal boundary conditions (degree F)"));
    ui_->rockTempGradientChk->setText(pick("Gradient temperature (C/m)", "Gradient temperature (F/f)"));
    ui_->fluidGradientTempChk->setText(pick("Gradient temperature (C/m)", "Gradient temperature (F/f)"));
    ui_->histSaConductivityThresholdLbl->setText(pick("Conductivity (m3)", "Conductivity (mD*ft)"));
    ui_->histSaUseThisApertureCapChk->setText(pick("Use this aperture cap (m)", "Use this aperture cap (in)"));
    setSinkPressureLabel(ui_->sinkConstPressureRb->isChecked(), fu);
    ui_->sinkPresGradZLbl->setText(pick("Z Coordinate* (m)", "Z Coordinate* (ft)"));
    ui_->sinkGeometryGb->setTitle(pick("Geometry  (m)", "Geometry (ft)"));
    ui_->latticeGridEdgeLbl->setText(pick("Lattice grid edge (m)", "Lattice grid edge (ft)"));
    ui_->resolutionLbl->setText(pick("Resolution (cm)", "Resolution (ft)"));
    ui_->subGridResolutionLbl->setText(pick("Resolution (cm)", "Resolution (ft)"));
    ui_->fixedApertureCapRb->setText(pick("Apply fixed cap (m)", "Apply fixed cap (in)"));
    ui_->simpReferenceYoungModulusLbl->setText(pick("Reference Young's (Pa)", "Reference Young's (psi)"));
    ui_->slipThresholdLbl->setText(pick("Slip Threshold (m)", "Slip Threshold (in)"));
    ui_->subGridExtentGb->setTitle(pick("Extent (cm)", "Extent (ft)"));
    ui_->simplifiedMaxFluidTimeStepLbl->setText(pick("Maximum time step (sec)", "Maximum time step (min)"));
    ui_->looseNodeApertLimitLbl->setText(pick("Loose node aperture limit (m)", "Loose node aperture limit (in)"));
    ui_->gravityLbl->setText(pick("Gravity (m/s^2)", "Gravity (ft/s^2)"));
    // The controllers learn the unit system here, both at construction and after each change of
    // the unit box. applyUnitSystem was connected to that box earlier and so has already converted
    // the tables.
    for (GuiItem* item : controllers())
        if (item) item->setFieldUnits(fu);
    populateProppantProp();
    // Label and box are hidden in both unit systems, yet the value is still loaded into the box
    // and covered by writeSolutionPage.
    ui_->slipThresholdLbl->hide();
    ui_->slipThresholdDsb->hide();
}

// The text depends on two choices, the kind of pressure and the unit system. It is set from the
// slots of both, and each passes the present state of the other.
void HfGui::setSinkPressureLabel(bool constant, bool fu) {
    if (constant)
        ui_->sinkPressureLbl->setText(fu ? QStringLiteral("Constant pressure (psi)")
                                         : QStringLiteral("Constant pressure (MPa)"));
    else
        ui_->sinkPressureLbl->setText(fu ? QStringLiteral("Pressure gradient (psi/ft)")
                                         : QStringLiteral("Pressure gradient (MPa/m)"));
}

// ---------------------------------------------------------------- slots

void HfGui::valueChanged(double) { emit setChanged(); }

void HfGui::valueChanged(const QString&) {
    // The limits are set again before the change is told. A box that the new range clips sends its
    // signal and comes back here; that second pass finds the same ranges and so the calls end.
    setSubGridExtentLimits();
    emit setChanged();
}

void HfGui::valueChanged(bool) { emit setChanged(); }

void HfGui::onCalibrationModeChanged(bool on) {
    // Calibration does not use the in-situ stresses, so their fields are locked while it is on and
    // the calibration group takes their place.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->stressSigma1MagEdt, ui_->stressSigma2MagEdt, ui_->stressSigma3MagEdt, ui_->stressSigma1DDDsb,
             ui_->stressSigma2DDDsb, ui_->stressSigma3DDDsb, ui_->stressSigma1DipDsb, ui_->stressSigma2DipDsb,
             ui_->stressSigma3DipDsb, ui_->overrideMinStressRefEdt})
        w->setEnabled(!on);
    ui_->stressCalibGroup->setEnabled(on);
    // The bending test decides which fields of the group can be used. Its slot does nothing while
    // the mode is off, so it is run again when the mode comes on.
    if (on) applyCalibBendingTest(ui_->calibBendingTestChkBox->isChecked());
}

void HfGui::onEnableSimulationVariables(bool on) {
    ui_->stressCalibModeChkBox->setEnabled(on);
    ui_->solutionSpinOnChkB->setEnabled(on);
    ui_->useFieldUnitsChk->setEnabled(on);
    // The three boxes above follow the caller's wish alone. Everything below also needs that no
    // lattice exists, because these inputs describe the model the lattice is built from.
    const bool w = on && noLatticeModel();
    // Whole pages are switched here, which also covers the widgets on them: a child of a disabled
    // page cannot be used whatever its own state is.
    for (QTabWidget* tabs : {ui_->rockMainTab, ui_->solutionTabs})
        for (int i = 0; i < tabs->count(); ++i)
            tabs->widget(i)->setEnabled(w);
    for (QWidget* widget : std::initializer_list<QWidget*>{ui_->importWellTrajectoryBt,
                                                           ui_->addWellTrajectoryBt,
                                                           ui_->deleteWellTrajectoryBt,
                                                           ui_->cloneWellTrajectoryBt,
                                                           ui_->buildWellTrajectoryBt,
                                                           ui_->clusterImportBt,
                                                           ui_->clusterAddBt,
                                                           ui_->clusterDeleteBt,
                                                           ui_->clusterCloneBt,
                                                           ui_->simSequenceAddBt,
                                                           ui_->simSequenceDeleteBt,
                                                           ui_->simSequenceCloneBt,
                                                           ui_->simSequenceBatchBt,
                                                           ui_->simSequenceUpBt,
                                                           ui_->simSequenceDownBt,
                                                           ui_->featureButtonsGb,
                                                           ui_->tabWidgetFeatures->widget(3),
                                                           ui_->tabWidgetFeatures->widget(4),
                                                           ui_->createInitialCracksBt,
                                                           ui_->hfButtonsGb,
                                                           ui_->historyButtonsGb,
                                                           ui_->histSaConductivityThresholdDsb,
                                                           ui_->histSaApertureCapDsb,
                                                           ui_->historySamapleIntervalSb,
                                                           ui_->histSaUseThisApertureCapChk,
                                                           ui_->fluidPropGb,
                                                           ui_->pressureSelectionGb,
                                                           ui_->pressureBoundaryConditionsGb,
                                                           ui_->thermalBoundaryConditionsGb,
                                                           ui_->depletionAddBt,
                                                           ui_->depletionDeleteBt,
                                                           ui_->depletionCloneBt,
                                                           ui_->sinkInitialConditionsGb,
                                                           ui_->sinkGeometryGb,
                                                           ui_->sinkActiveChk})
        widget->setEnabled(w);
    // These two ignore w. The depletion dialog opened from the table is itself told through
    // noLatticeModel() whether the record may be changed.
    ui_->resoltionButtonsGb->setEnabled(true);
    ui_->depletionTableView->setEnabled(true);
}

void HfGui::applyFluidTimeStepFactor(double factor) { ui_->implicitSolverDataGb->setEnabled(factor > 1.0); }

void HfGui::onUpdateHFPage() {
    // Building a trajectory can change each of these lists, so their tables are read again. The
    // trajectory table is left out, since filling it again would wipe the "yes" in the rows just
    // built.
    for (GuiItem* item : std::initializer_list<GuiItem*>{boreholeItem_, historyItem_, jointSetItem_, resolutionItem_,
                                                         depletionItem_, seamItem_})
        if (item) item->refresh();
    emit setChanged();
}

// An empty name is no choice: the box lost its selection (a name the list
// does not hold), and the model keeps its own.
void HfGui::applySpringModel(const QString& name) {
    if (model_ && !name.isEmpty()) model_->springModel = name;
}

void HfGui::applyRockMaterial(const QString& name) {
    if (model_ && !name.isEmpty()) model_->material = name.toStdString();
}

void HfGui::applyUnitSystem(bool fu) {
    // During a load the box follows a model whose tables are already in that system, and
    // converting them again would change correct numbers.
    if (loading_ || !model_) return;
    morvellattice::schema::convertTableUnits(*model_, fu);
    // The fluid page's pressures are stored by the unit system shown.
    for (const QWidget* w :
         std::initializer_list<const QWidget*>{ui_->fluidUPresDsb, ui_->gradientPresDsb, ui_->cavitationPressureDsb})
        shown_.remove(w);
    for (const auto& face : pressureFaces(*ui_))
        shown_.remove(face.spin);
    if (simSequenceItem_) simSequenceItem_->refresh();
}

void HfGui::applyStressRollerFarFieldBound(bool on) {
    ui_->pressureBoundaryConditionsGb->setEnabled(on);
    ui_->thermalBoundaryConditionsGb->setEnabled(on);
}

void HfGui::applyCalibBendingTest(bool on) {
    // Outside calibration mode the whole group is disabled, so the choice has no effect yet;
    // onCalibrationModeChanged calls this slot when the mode is turned on.
    if (!ui_->stressCalibModeChkBox->isChecked()) return;
    ui_->calibAreaResFactorDsb->setEnabled(on);
    ui_->stressCalibConfPressDsb->setEnabled(!on);
    ui_->stresscalibSymmetryCkb->setEnabled(!on);
}

void HfGui::addPerfTunnelResolution() {
    if (model_) emit createPerfTunnelResolution();
}

void HfGui::followFeaturesTab(int) {}

void HfGui::applyBaseFluidProp(const QString& name) {
    // Without a base fluid the single fluid is used, with one the high-viscosity fluid joins it,
    // so just one of the two boxes is enabled. The list is refilled because it leaves out the base
    // fluid just chosen.
    const bool none = name == QLatin1String(noBaseFluid);
    ui_->fluidPropCb->setEnabled(none);
    ui_->highViscFluidPropCb->setEnabled(!none);
    if (!none) populateFluidComboBox(ui_->highViscFluidPropCb);
}

void HfGui::applyFluidResolution(double value) {
    constexpr double lowest = 0.6, highest = 1.2;
    // Both ends are allowed. A value of 1.5 is reported and set to 1.2, one of 0.3 to 0.6. The
    // correction sends valueChanged again, and that second call ends at this test without another
    // message.
    if (value >= lowest && value <= highest) return;
    QMessageBox::warning(
        this, QStringLiteral("Fluid Resolution"),
        QStringLiteral("The possible values for this fied are in the range '%1'and '%2'").arg(lowest).arg(highest));
    ui_->fluidResolutionDsb->setValue(value > highest ? highest : lowest);
}

void HfGui::setPressureInitialisationEnabled() {
    // The constant pressure can be used if either fractures or matrix are initialised. The
    // gradient fields need their own box ticked as well, so unticking both boxes above locks them
    // even while the gradient stays chosen.
    const bool on = ui_->presGradFractureChk->isChecked() || ui_->presGradMatrixChk->isChecked();
    ui_->constantPressureLbl->setEnabled(on);
    ui_->fluidUPresDsb->setEnabled(on);
    ui_->gradientPressureChk->setEnabled(on);
    const bool gradient = on && ui_->gradientPressureChk->isChecked();
    ui_->gradientPresDsb->setEnabled(gradient);
    ui_->presGradElevationLbl->setEnabled(gradient);
    ui_->presGradElevationDsb->setEnabled(gradient);
}

void HfGui::applyPresGradFracture(bool) { setPressureInitialisationEnabled(); }

void HfGui::applyPresGradMatrix(bool) { setPressureInitialisationEnabled(); }

void HfGui::applyGradientPressure(bool on) {
    ui_->gradientPresDsb->setEnabled(on);
    ui_->presGradElevationDsb->setEnabled(on);
}

void HfGui::applyPropEffectSlurryViscActive(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->propEffectSlurryViscKecksFormulaChk, ui_->propEffectSlurryViscNoltesFormulaChk,
             ui_->propConcMaxfracViscCalcLbl1, ui_->lpropConcMaxfracViscCalcLbl2, ui_->propConcMaxfracViscCalcDsb})
        w->setEnabled(on);
}

void HfGui::applyPermFunctionStress(bool on) {
    ui_->propConductivityVsStressGb->setEnabled(on);
    ui_->permFunctionConductivityCurveNameCb->setEnabled(!on);
    emit permFunctionStressChkToggled(on);
}

void HfGui::applyPermFunctionConductivityCurveName(const QString& name) {
    // A refill or a missing name can leave the box without text, which is no choice; the stored
    // name then stays. The name is written at once, not at the next updateModelData.
    if (model_ && !name.isEmpty()) model_->proppant.conductivityTableName = name;
}

void HfGui::applyRockTempGradient(bool on) {
    ui_->rockTempGradientDsb->setEnabled(on);
    ui_->rockTempGradElevationDsb->setEnabled(on);
}

void HfGui::applyFluidGradientTemp(bool on) {
    ui_->fluidTempGradientDsb->setEnabled(on);
    ui_->fluidTempGradElevationDsb->setEnabled(on);
}

// Each face has a slot of its own, as a check box enables only the temperature beside it.
void HfGui::applyThermalBCN(bool on) { ui_->thermalBCNDsb->setEnabled(on); }
void HfGui::applyThermalBCS(bool on) { ui_->thermalBCSDsb->setEnabled(on); }
void HfGui::applyThermalBCE(bool on) { ui_->thermalBCEDsb->setEnabled(on); }
void HfGui::applyThermalBCW(bool on) { ui_->thermalBCWDsb->setEnabled(on); }
void HfGui::applyThermalBCU(bool on) { ui_->thermalBCUDsb->setEnabled(on); }
void HfGui::applyThermalBCD(bool on) { ui_->thermalBCDDsb->setEnabled(on); }

void HfGui::applySinkActive(bool on) {
    // The sink's fields need both an active sink and no lattice. The box may be changed by
    // onUpdateActivateSink as well, so the lattice is tested here and not left to the state of the
    // box.
    const bool editable = on && noLatticeModel();
    ui_->sinkInitialConditionsGb->setEnabled(editable);
    ui_->sinkGeometryGb->setEnabled(editable);
    emit setChanged();
}

void HfGui::applySinkConstPressure(bool on) {
    // The Z coordinate belongs to a pressure gradient and is locked for a constant pressure. The
    // same pressure box serves both, so its label changes with the choice.
    ui_->sinkPresGradZLbl->setEnabled(!on);
    ui_->sinkPresGradZLbl_2->setEnabled(!on);
    ui_->sinkPresGradZDsb->setEnabled(!on);
    setSinkPressureLabel(on, fieldUnits());
}

void HfGui::requestSequenceBuild() { emit buildSimulationSequence(); }

void HfGui::applyHistSaUseThisApertureCap(bool on) { ui_->histSaApertureCapDsb->setEnabled(on); }

void HfGui::applySolutionSubstepActive(bool on) {
    ui_->solutionMultistepMaxValSb->setEnabled(on);
    ui_->solutionMultistepFactorDsb->setEnabled(on);
}

void HfGui::resolveFlatJointAndSubLattice() {
    // A flat joint can come from the box on this page or from a single seam, and either one
    // conflicts with the sub-grid.
    const bool flatJoint = ui_->fjModelActiveChk->isChecked() || SeamGuiItem::hasFlatJointSeam(model_);
    if (!flatJoint || !ui_->subGridActiveChk->isChecked()) {
        // Without a conflict no question is asked; the ticked box of the pair just locks the other
        // one. With neither ticked, both stay as they are.
        if (ui_->subGridActiveChk->isChecked())
            ui_->fjModelActiveChk->setEnabled(false);
        else if (ui_->fjModelActiveChk->isChecked())
            ui_->subGridActiveChk->setEnabled(false);
        return;
    }
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Invalid settings"),
        QStringLiteral("Flat joint model and Sub-grid are selected.\nPress 'YES' to leave Sub-grid active or 'NO' to "
                       "unselect it (will leave flat joint selected)"),
        QMessageBox::Yes | QMessageBox::No);
    // YES keeps the sub-grid and NO the flat joint model. Changing a tick runs the slot of that
    // box, which changes enabled states too, so each state is set after its tick.
    const bool subLattice = answer == QMessageBox::Yes;
    ui_->fjModelActiveChk->setChecked(!subLattice);
    ui_->fjModelActiveChk->setEnabled(!subLattice);
    ui_->subGridActiveChk->setChecked(subLattice);
    ui_->subGridActiveChk->setEnabled(subLattice);
    // the answer is the user's: the model takes it when the form is written
    loadWrites_.push_back(ui_->fjModelActiveChk);
    loadWrites_.push_back(ui_->subGridActiveChk);
}

void HfGui::applyFjModelActive(bool on) {
    ui_->fjDiskRadiusMultiplierDsb->setEnabled(on);
    ui_->fjNumberContactPointsSb->setEnabled(on);
    // The sub-grid box may become free or locked with this choice, and seams count as well, so the
    // rule is left to SeamGuiItem.
    SeamGuiItem::updateSubGridEnabled(this);
}

void HfGui::applySubGridActive(bool on) {
    ui_->subGridResolutionDsb->setEnabled(on);
    ui_->subGridResolutionLbl->setEnabled(on);
    ui_->subGridDXFAddSeamNeigborInfoChk->setEnabled(on);
    ui_->subGridExtentGb->setEnabled(on);
    // The counterpart to resolveFlatJointAndSubLattice: while the sub-grid is on, the flat joint
    // box cannot be ticked, so the question does not come up through this box.
    ui_->fjModelActiveChk->setEnabled(!on);
    emit setChanged();
}

void HfGui::applySolutionFluidFlow(bool on) {
    // This option goes to the model at once. writeSolutionPage has no line for it, so without this
    // assignment the choice would be lost.
    if (model_) model_->fluidFlowOption = on;
    ui_->solutionMatrixFlowRb->setEnabled(on);
    ui_->solutionCarterLeakoffRb->setEnabled(on);
}

void HfGui::applySolutionMatrixFlow(bool on) {
    // The other option is unticked before it is locked. Its slot runs with false and frees the
    // matrix box again, so the user can still undo this choice.
    if (on && ui_->solutionCarterLeakoffRb->isChecked()) ui_->solutionCarterLeakoffRb->setChecked(false);
    ui_->solutionCarterLeakoffRb->setEnabled(!on);
}

void HfGui::applySolutionCarterLeakoff(bool on) {
    // The mirror of applySolutionMatrixFlow. The two together keep at most one option ticked,
    // whichever the user picks first.
    if (on && ui_->solutionMatrixFlowRb->isChecked()) ui_->solutionMatrixFlowRb->setChecked(false);
    ui_->solutionMatrixFlowRb->setEnabled(!on);
}

void HfGui::applySimpUseYoungMinVal(bool on) {
    ui_->simpReferenceYoungModulusLbl->setEnabled(!on);
    ui_->simpReferenceYoungModulusEdt->setEnabled(!on);
}

void HfGui::applyAllowApertureChange(bool on) {
    ui_->applyApertyreCapGb->setEnabled(on);
    ui_->apertureCapEffectGb->setEnabled(on);
    // With aperture change off the groups are locked as a whole and the fields inside need no
    // change. When it comes on, each field follows the button it belongs to.
    if (on) {
        ui_->fixedApertureCapDsb->setEnabled(ui_->fixedApertureCapRb->isChecked());
        const bool average = ui_->clusterAverageApertureFactorRb->isChecked();
        ui_->clusterAverageApertureFactorDsb->setEnabled(average);
        ui_->clusterAverageUpdateIntervalDs->setEnabled(average);
    }
    emit allowApertureChangeCbxToggled(on);
}

void HfGui::applyDoNotApplyCap(bool on) {
    // When another button of the group is picked, the old one signals first and the new one after
    // it. What this slot enables on its way out is then corrected by the slot of the new button.
    ui_->fixedApertureCapDsb->setEnabled(!on);
    ui_->clusterAverageApertureFactorDsb->setEnabled(!on);
}

void HfGui::applyFixedApertureCap(bool on) {
    ui_->fixedApertureCapDsb->setEnabled(on);
    ui_->clusterAverageApertureFactorDsb->setEnabled(!on);
}

void HfGui::applyClusterAverageApertureFactor(bool on) {
    ui_->clusterAverageApertureFactorDsb->setEnabled(on);
    // The update interval is needed for the cluster average alone, so it follows this button and
    // no other.
    ui_->clusterAverageUpdateIntervalDs->setEnabled(on);
    ui_->fixedApertureCapDsb->setEnabled(!on);
}

void HfGui::applyNoPressureDrop(bool on) { ui_->pressureDropUpdateIntervalDs->setEnabled(on); }

void HfGui::applySolutionThermal(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->thermalAnalysisGb, ui_->thermalBoundaryConditionsGb,
                                                      ui_->rockTempInitGb, ui_->fluidTempInitGb,
                                                      ui_->maxNoAdvectionSubstepsLbl, ui_->maxNoAdvectionSubstepsSb})
        w->setEnabled(on);
}

// The limits belong to the 64-bit integer accumulators. In the other two modes they stay visible
// but locked.
void HfGui::applyAccumDeterministicInteger64(bool on) { ui_->accumulatorLimitsGb->setEnabled(on); }

// ---------------------------------------------------------------- table buttons

void HfGui::addResolutionSpec() { resolutionItem_->addRow(); }
void HfGui::deleteResolutionSpec() { resolutionItem_->deleteRows(); }
void HfGui::cloneResolutionSpec() { resolutionItem_->cloneRows(); }
void HfGui::nestResolutionSpec() { resolutionItem_->nestSelected(); }
// A trajectory read from text joins the model under its (new) name.
void HfGui::importWellTrajectory() {
    if (!model_) return;
    morvellattice::WellGeometry record;
    // The dialog fills a local record, so a cancelled import leaves the model as it was.
    WellGeometryImportDlg dialog(model_, &record, ui_->useFieldUnitsChk->isChecked(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    wellGeometryItem_->addImported(record);
}
void HfGui::addDepletion() { depletionItem_->addRow(); }
void HfGui::deleteDepletion() { depletionItem_->deleteRows(); }
void HfGui::cloneDepletion() { depletionItem_->cloneRows(); }
void HfGui::addWellTrajectory() { wellGeometryItem_->addRow(); }
void HfGui::deleteWellTrajectory() { wellGeometryItem_->deleteRows(); }
void HfGui::cloneWellTrajectory() { wellGeometryItem_->cloneRows(); }
void HfGui::buildWellTrajectory() {
    // The builds run their dialogs one after another before this returns. They may have made the
    // model's first borehole, which initial cracks need, so the button is looked at afterwards.
    wellGeometryItem_->buildTrajectories();
    if (model_ && !model_->boreholes.empty()) ui_->createInitialCracksBt->setEnabled(true);
}
void HfGui::addSimSequence() { simSequenceItem_->addRow(); }
void HfGui::deleteSimSequence() { simSequenceItem_->deleteRows(); }
void HfGui::cloneSimSequence() { simSequenceItem_->cloneRows(); }
void HfGui::moveSimSequenceUp() { simSequenceItem_->moveUp(); }
void HfGui::moveSimSequenceDown() { simSequenceItem_->moveDown(); }
void HfGui::addHistory() { historyItem_->addRow(); }
void HfGui::deleteHistory() { historyItem_->deleteRows(); }
void HfGui::cloneHistory() { historyItem_->cloneRows(); }

GuiItem* HfGui::currentFeatureController() const {
    // One set of buttons serves the joint set and the seam tables. On any other page there is no
    // controller, and the null result makes add, delete and clone do nothing.
    if (ui_->mainTab->currentIndex() != featuresTab) return nullptr;
    switch (ui_->tabWidgetFeatures->currentIndex()) {
    case 0:
        return jointSetItem_;
    case 1:
        return seamItem_;
    default:
        return nullptr;
    }
}

void HfGui::addFeature() {
    if (GuiItem* item = currentFeatureController()) item->addRow();
}

void HfGui::deleteFeature() {
    if (GuiItem* item = currentFeatureController()) item->deleteRows();
}

void HfGui::cloneFeature() {
    if (GuiItem* item = currentFeatureController()) item->cloneRows();
}

void HfGui::createInitialCracks() {
    if (ui_->mainTab->currentIndex() == featuresTab) jointSetItem_->addInitialCracks();
}

std::array<GuiItem*, 8> HfGui::controllers() const {
    // Unit changes and resetGui go through this list. A new controller has to be added here, or
    // its table would keep the old units and the rows of the model shown before.
    return {seamItem_,       jointSetItem_,  historyItem_,     boreholeItem_,
            resolutionItem_, depletionItem_, simSequenceItem_, wellGeometryItem_};
}

GuiItem* HfGui::boreholeControllerOnItsTab() const {
    // Null on any other page, so the borehole buttons act only while their table can be seen.
    return ui_->mainTab->currentIndex() == hydraulicFracturingTab ? boreholeItem_ : nullptr;
}

void HfGui::addCluster() {
    GuiItem* item = boreholeControllerOnItsTab();
    if (!item) return;
    item->addRow();
    // The test looks at the list and not at the dialog's result: a cancelled dialog adds nothing,
    // and the button keeps the state it had.
    if (model_ && !model_->boreholes.empty()) ui_->createInitialCracksBt->setEnabled(true);
}

void HfGui::deleteCluster() {
    GuiItem* item = boreholeControllerOnItsTab();
    if (!item) return;
    item->deleteRows();
    // Deleting can only take boreholes away, so the button is switched off when none is left and
    // is otherwise not touched. Cloning needs no such step, as it needs a borehole to copy.
    if (model_ && model_->boreholes.empty()) ui_->createInitialCracksBt->setEnabled(false);
}

void HfGui::cloneCluster() {
    if (GuiItem* item = boreholeControllerOnItsTab()) item->cloneRows();
}

void HfGui::eraseConductivityVsStressTable() {
    if (!model_) return;
    // The rows are removed from the model at once, without waiting for updateModelData. The table
    // is then drawn again from the empty list.
    model_->proppant.conductivityVsStress.clear();
    fillTableFromRows(model_->proppant.conductivityVsStress, ui_->propConductivityVsStressTbl, 2);
}

void HfGui::eraseVelocityVsConcentrationTable() {
    if (!model_) return;
    model_->proppant.settlingVelocityVsConcentration.clear();
    fillTableFromRows(model_->proppant.settlingVelocityVsConcentration, ui_->propVelVsConcentrationTbl, 2);
}

void HfGui::importConductivityVsStressTable() {
    if (!model_) return;
    // The reader is a temporary object that does its work within this statement and is given the
    // model's own rows to fill. The table is drawn afterwards from whatever the rows then hold.
    TwoColumnTableReader(this, &model_->proppant.conductivityVsStress,
                         QStringLiteral("Relative fracture conductivity versus stress carried by proppant pack"), 1, 2);
    fillTableFromRows(model_->proppant.conductivityVsStress, ui_->propConductivityVsStressTbl, 2);
}

void HfGui::importVelocityVsConcentrationTable() {
    if (!model_) return;
    TwoColumnTableReader(this, &model_->proppant.settlingVelocityVsConcentration,
                         QStringLiteral("Relative settling velocity vs concentration (volume fraction)"), 1, 2);
    fillTableFromRows(model_->proppant.settlingVelocityVsConcentration, ui_->propVelVsConcentrationTbl, 2);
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
    ui_->fluidTimeStepFactorDsb->setValue(factor);
    // A pushed value goes to the box, to the memory of what is shown and to the model. Without the
    // middle step the next updateModelData would take it for an edit and store the number as the
    // box rounds it, in place of the exact one.
    rememberShown(ui_->fluidTimeStepFactorDsb);
    if (model_) model_->fluidTimeStepFactor = factor;
}

// The same three steps for the line edits. A value of 0.123456789 is shown as 1.234568e-01, while
// the model gets all its digits.
void HfGui::showAndStore(QLineEdit* edit, double morvellattice::ModelData::*member, double value) {
    edit->setText(exponent6(value));
    rememberShown(edit);
    if (model_) model_->*member = value;
}

void HfGui::onUpdateFluidMaxTimeStep(double value) {
    showAndStore(ui_->simplifiedMaxFluidTimeStepEdt, &morvellattice::ModelData::simplifiedMaxTimeStep, value);
}

void HfGui::onUpdateAdvectionTimeStepFactor(double value) {
    showAndStore(ui_->advectionTimeStepFactorEdt, &morvellattice::ModelData::advectionTimeStepFactor, value);
}

void HfGui::onUpdateImplicitConvergenceFactor(double value) {
    showAndStore(ui_->implicitConvergenceFactorEdt, &morvellattice::ModelData::implicitConvergenceCriterion, value);
}

void HfGui::onUpdateSimpPressureDropRelaxFact(double value) {
    showAndStore(ui_->simpPressureDropRelaxFactEdt, &morvellattice::ModelData::simplifiedPressureDropRelaxationFactor,
                 value);
}

void HfGui::onUpdateSimplifiedRelaxationFactor(double value) {
    ui_->simplifiedRelaxFactorDsb->setValue(value);
    rememberShown(ui_->simplifiedRelaxFactorDsb);
    if (model_) model_->simplifiedRelaxationFactor = value;
}

void HfGui::onUpdateSimplifiedMaxNoMechSteps(double value) {
    // The cast cuts off the fraction, so 12.9 gives 12. Box and model both get the whole number
    // and stay equal.
    const int steps = int(value);
    ui_->simplifiedMaxNoMechStepsDsb->setValue(steps);
    rememberShown(ui_->simplifiedMaxNoMechStepsDsb);
    if (model_) model_->simplifiedMaxMechanicalSteps = steps;
}

void HfGui::onUpdateThermalTimeStepFactor(int factor) {
    ui_->thermalSubstepFactorDsb->setValue(factor);
    rememberShown(ui_->thermalSubstepFactorDsb);
    if (model_) model_->maxFluidStepsPerConductionStep = factor;
}

void HfGui::onUpdateHistorySamplingInterval(int cycles) {
    ui_->historySamapleIntervalSb->setValue(cycles);
    rememberShown(ui_->historySamapleIntervalSb);
    if (model_) model_->historySamplingInterval = cycles;
}

void HfGui::setGeometry(const DVect3& referencePoint, const DVect3& size) {
    // Only the widgets are set here, and they are not remembered as shown. The new geometry
    // therefore counts as an edit and reaches the model with the next updateModelData.
    ui_->rockRefPointEastDsb->setValue(referencePoint.x());
    ui_->rockRefPointNorthDsb->setValue(referencePoint.y());
    ui_->rockRefPointUpDsb->setValue(referencePoint.z());
    ui_->rockLengthEdt->setText(exponent(size.x(), 8));
    ui_->rockWidthEdt->setText(exponent(size.y(), 8));
    ui_->rockHeightEdt->setText(exponent(size.z(), 8));
}

// This and the two functions below also set just the widget, so updateModelData stores the values
// later like edits of the user.
void HfGui::onUpdateEventMinMag(double value) { ui_->msEventMinMagDsb->setValue(value); }
void HfGui::onUpdateActivateSink(bool on) { ui_->sinkActiveChk->setChecked(on); }
void HfGui::onUpdateActivateMultistep(bool on) { ui_->multisteppingActiveChk->setChecked(on); }

void HfGui::onUpdateActivateMicroseismicity(bool active) {
    ui_->microseismicityGb->setTitle(active ? QStringLiteral("Microseismicity is Active")
                                            : QStringLiteral("Microseismicity is Inactive"));
    ui_->microseismicityLbl->setText(active ? QStringLiteral("Deactivate MS via Reset dialog or batch pre-process")
                                            : QStringLiteral("Activate MS via Reset dialog or batch pre-process"));
}

void HfGui::populateConductivityCurveCombo() {
    QComboBox* curves = ui_->permFunctionConductivityCurveNameCb;
    // Disconnected for the refill, as the first entry added would otherwise become the stored
    // curve name. Callers select the right entry afterwards.
    disconnectTextChoice(this, curves);
    curves->clear();
    if (model_) curves->addItems(model_->conductivityCurves.keys());
    connectTextChoice(this, curves, &HfGui::applyPermFunctionConductivityCurveName);
}

void HfGui::populateFluidPropComboBoxes() {
    populateFluidComboBox(ui_->fluidPropCb);
    populateFluidComboBox(ui_->baseFluidPropCb);
    populateFluidComboBox(ui_->highViscFluidPropCb);
}

void HfGui::refreshRockMaterials() {
    // The text is taken before the refill, which clears the box; reselect needs it to tell whether
    // the material still exists. The spring model was refilled too and is selected again from the
    // model.
    const QString material = ui_->rockMaterialCb->currentText();
    populateRockComboBoxes(ui_->springModelCb, ui_->rockMaterialCb);
    selectSpringModel();
    reselect(ui_->rockMaterialCb, material, &HfGui::applyRockMaterial,
             QStringLiteral("Rock material property '%1' was deleted. Please select a new material on 'Main "
                            "Rock/Geometry' tab"));
}

void HfGui::refreshConductivityCurves() {
    const QString curve = ui_->permFunctionConductivityCurveNameCb->currentText();
    populateConductivityCurveCombo();
    reselect(ui_->permFunctionConductivityCurveNameCb, curve, &HfGui::applyPermFunctionConductivityCurveName,
             QStringLiteral("Conductive Table for proppant '%1' was deleted. Please select a new proppant name on "
                            "'Features/Proppant' tab"));
}

// Three outcomes: nothing was chosen before and nothing happens; the name is still in the list and
// is selected; or it was deleted, and the first entry is selected, stored and reported. If the
// list is empty the stored text is empty too, which the store handlers ignore, so the model keeps
// the old name.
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

void HfGui::importCluster() {
    QSettings settings;
    settings.beginGroup(QStringLiteral("HfGui"));
    const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open File"),
                                                          settings.value(QStringLiteral("path")).toString(),
                                                          QStringLiteral("Dravo v4.0 (*.xml)"));
    // An empty file name means that the file dialog was cancelled.
    if (!fileName.isEmpty()) importBoreholes(fileName);
}

void HfGui::importBoreholes(const QString& fileName) {
    namespace ml = morvellattice;
    if (!model_) return;
    ml::ModelData other;
    // The file is read into a temporary model, so a refused file leaves the boreholes of the form
    // as they are.
    if (!readDatasetFile(fileName, other)) return;
    for (const ml::HfBorehole& borehole : other.boreholes) {
        // Events are handled between two boreholes to keep the program responding during a long
        // import. Record and row are added together after that, so the row number equals the
        // borehole's index whenever another handler gets its turn.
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
    // During a load the widgets still mix old and new values, and writing them would spoil the
    // model being loaded.
    if (loading_ || !model_) return;
    writeRockPage();
    writeFluidPage();
    writeProppantPage();
    writeThermalPage();
    writeHistoryValues();
    writeSolutionPage();
    // The order matters: rememberShown skips the refused fields, so they still count as edited
    // next time. Clearing refused_ first would remember the refused text as shown, and it would
    // neither be checked nor reported again.
    rememberShown();
    refused_.clear();
}

void HfGui::writeRockPage() {
    // A member is given together with the widget that shows it. By the form's rule a field not
    // edited since the last load keeps the model's number, even if the form shows it rounded or
    // clipped.
    morvellattice::ModelData& m = *model_;
    put(ui_->springModelCb, m.springModel, ui_->springModelCb->currentText());
    put(ui_->rockMaterialCb, m.material, ui_->rockMaterialCb->currentText().toStdString());
    put(ui_->rockRefPointEastDsb, m.referencePoint.x(), ui_->rockRefPointEastDsb->value());
    put(ui_->rockRefPointNorthDsb, m.referencePoint.y(), ui_->rockRefPointNorthDsb->value());
    put(ui_->rockRefPointUpDsb, m.referencePoint.z(), ui_->rockRefPointUpDsb->value());
    put(ui_->azimuthDsb, m.azimuth, ui_->azimuthDsb->value());
    put(ui_->rockLengthEdt, m.length, number(ui_->rockLengthEdt));
    put(ui_->rockWidthEdt, m.width, number(ui_->rockWidthEdt));
    put(ui_->rockHeightEdt, m.height, number(ui_->rockHeightEdt));
    // The parts of a stress are taken in the order used by loadRockPage: magnitude, dip direction,
    // dip.
    DVect3* sigmas[] = {&m.sigma1, &m.sigma2, &m.sigma3};
    const QLineEdit* magnitudes[] = {ui_->stressSigma1MagEdt, ui_->stressSigma2MagEdt, ui_->stressSigma3MagEdt};
    const QDoubleSpinBox* directions[] = {ui_->stressSigma1DDDsb, ui_->stressSigma2DDDsb, ui_->stressSigma3DDDsb};
    const QDoubleSpinBox* dips[] = {ui_->stressSigma1DipDsb, ui_->stressSigma2DipDsb, ui_->stressSigma3DipDsb};
    for (int i = 0; i < 3; ++i) {
        put(magnitudes[i], sigmas[i]->x(), number(magnitudes[i]));
        put(directions[i], sigmas[i]->y(), directions[i]->value());
        put(dips[i], sigmas[i]->z(), dips[i]->value());
    }
    put(ui_->stressSigma1GradDsb, m.sigma1Gradient, ui_->stressSigma1GradDsb->value());
    put(ui_->stressSigma2GradDsb, m.sigma2Gradient, ui_->stressSigma2GradDsb->value());
    put(ui_->stressSigma3GradDsb, m.sigma3Gradient, ui_->stressSigma3GradDsb->value());
    put(ui_->overrideMinStressRefEdt, m.overrideMinStressReference, number(ui_->overrideMinStressRefEdt));
    put(ui_->stressRollerFarFieldBoundCkb, m.rollerFarFieldBoundary, ui_->stressRollerFarFieldBoundCkb->isChecked());
    put(ui_->stressCalibConfPressDsb, m.calibrationConfinementPressure, ui_->stressCalibConfPressDsb->value());
    put(ui_->stressCalibVelEdt, m.calibrationVelocity, number(ui_->stressCalibVelEdt));
    put(ui_->stressCalibModeChkBox, m.calibrationMode, ui_->stressCalibModeChkBox->isChecked());
    put(ui_->stresscalibSymmetryCkb, m.calibrationSymmetry, ui_->stresscalibSymmetryCkb->isChecked());
    put(ui_->calibBendingTestChkBox, m.calibrationBendingTest, ui_->calibBendingTestChkBox->isChecked());
    put(ui_->calibAreaResFactorDsb, m.calibrationAreaResolutionFactor, ui_->calibAreaResFactorDsb->value());
    put(ui_->latticeGridEdgeDsb, m.gridEdge, ui_->latticeGridEdgeDsb->value());
    put(ui_->useFieldUnitsChk, m.useFieldUnits, ui_->useFieldUnitsChk->isChecked());
    put(ui_->solutionSubstepActiveChk, m.substepActive, ui_->solutionSubstepActiveChk->isChecked());
    put(ui_->solutionMultistepMaxValSb, m.substepMaxValue, ui_->solutionMultistepMaxValSb->value());
    put(ui_->solutionMultistepFactorDsb, m.substepFactor, ui_->solutionMultistepFactorDsb->value());
    put(ui_->userNotesEdt, m.userNotes, ui_->userNotesEdt->toPlainText());
    put(ui_->fileInfoEdt, m.fileInformation, ui_->fileInfoEdt->toPlainText());
}

void HfGui::writeFluidPage() {
    morvellattice::FluidSettings& f = model_->fluid;
    // MPa as shown in SI units, Pa as stored.
    const double stored = fieldUnits() ? 1.0 : 1e6;
    put(ui_->fluidPropCb, f.fluidType, ui_->fluidPropCb->currentText());
    put(ui_->baseFluidPropCb, f.baseFluidType, ui_->baseFluidPropCb->currentText());
    put(ui_->highViscFluidPropCb, f.highViscosityFluidType, ui_->highViscFluidPropCb->currentText());
    // Both boxes make one number: fractures alone give 1, the matrix alone 4, both 5 and neither
    // 0. A change of either means the number is put together again.
    if (edited({ui_->presBCFractureChk, ui_->presBCMatrixChk}))
        f.resetBoundaryPressureType =
            (ui_->presBCFractureChk->isChecked() ? 1 : 0) | (ui_->presBCMatrixChk->isChecked() ? 4 : 0);
    put(ui_->cavitationPressureDsb, f.cavitationPressure, ui_->cavitationPressureDsb->value() * stored);
    // Uses the same table of faces as the load, so flag and pressure return to the fields they
    // came from.
    for (const auto& face : pressureFaces(*ui_)) {
        put(face.box, f.*face.fixed, face.box->isChecked());
        put(face.spin, f.*face.value, face.spin->value() * stored);
    }
    // The constant pressure initialises fractures, the gradient the matrix.
    if (edited({ui_->presGradFractureChk, ui_->fluidUPresDsb}))
        f.uniformPressure = ui_->presGradFractureChk->isChecked() ? ui_->fluidUPresDsb->value() * stored : 0.0;
    // The two pressures differ when their box is unticked: the constant pressure becomes 0 in the
    // model, while the gradient keeps its last stored number.
    if (ui_->presGradMatrixChk->isChecked() && edited({ui_->presGradMatrixChk, ui_->gradientPresDsb}))
        f.pressureGradient = ui_->gradientPresDsb->value() * stored;
    put(ui_->fluidResolutionDsb, f.fluidResolution, ui_->fluidResolutionDsb->value());
    put(ui_->presGradElevationDsb, f.pressureGradientElevation, ui_->presGradElevationDsb->value());
    put(ui_->gradientPressureChk, f.applyPressureGradient, ui_->gradientPressureChk->isChecked());
    if (edited({ui_->presGradFractureChk, ui_->presGradMatrixChk}))
        f.resetPressureType =
            (ui_->presGradFractureChk->isChecked() ? 1 : 0) | (ui_->presGradMatrixChk->isChecked() ? 4 : 0);
    put(ui_->sinkActiveChk, f.sinkActive, ui_->sinkActiveChk->isChecked());
    put(ui_->sinkSetFixedBoundaryChk, f.sinkFixedBoundary, ui_->sinkSetFixedBoundaryChk->isChecked());
    // Both buttons are looked at, though one result is stored, because picking either changes the
    // choice.
    if (edited({ui_->sinkConstPressureRb, ui_->sinkPressureGradientRb}))
        f.sinkConstantPressureActive = ui_->sinkConstPressureRb->isChecked();
    put(ui_->sinkPressureDsb, f.sinkConstantPressure, ui_->sinkPressureDsb->value());
    put(ui_->sinkPresGradZDsb, f.sinkPressureGradientZ, ui_->sinkPresGradZDsb->value());
    put(ui_->sinkUsesGlobalCoordinateCkb, f.sinkUsesGlobalCoordinates, ui_->sinkUsesGlobalCoordinateCkb->isChecked());
    put(ui_->sinkRadiusDsb, f.sinkRadius, ui_->sinkRadiusDsb->value());
    put(ui_->sinkLengthDsb, f.sinkLength, ui_->sinkLengthDsb->value());
    put(ui_->sinkDipDsb, f.sinkDip, ui_->sinkDipDsb->value());
    put(ui_->sinkDipDirectionDsb, f.sinkDipDirection, ui_->sinkDipDirectionDsb->value());
    put(ui_->sinkCoordXDsb, f.sinkCoordinate.x(), ui_->sinkCoordXDsb->value());
    put(ui_->sinkCoordYDsb, f.sinkCoordinate.y(), ui_->sinkCoordYDsb->value());
    put(ui_->sinkCoordZDsb, f.sinkCoordinate.z(), ui_->sinkCoordZDsb->value());
}

void HfGui::writeProppantPage() {
    morvellattice::ProppantSettings& p = model_->proppant;
    put(ui_->propParticleDiameterDsb, p.particleDiameter, ui_->propParticleDiameterDsb->value());
    put(ui_->propParticleDensityDsb, p.particleDensity, ui_->propParticleDensityDsb->value());
    put(ui_->propVolFractionAtMaxNoLoadPackingDsb, p.maxNoLoadPackingFraction,
        ui_->propVolFractionAtMaxNoLoadPackingDsb->value());
    put(ui_->propConfinedModulusDsb, p.packConfinedModulus, ui_->propConfinedModulusDsb->value());
    put(ui_->propScreenOutRatioDsb, p.screenOutRatio, ui_->propScreenOutRatioDsb->value());
    put(ui_->allowScreenOutChk, p.allowScreenOut, ui_->allowScreenOutChk->isChecked());
    put(ui_->propConcMaxfracViscCalcDsb, p.viscosityMaxConcentrationFraction, ui_->propConcMaxfracViscCalcDsb->value());
    // Method 0 is the stress table and 1 the named curve. A stored number other than these stays
    // until one of the buttons is edited.
    if (edited({ui_->permFunctionStressChk, ui_->permFunctionConductivityChk}))
        p.permeabilityMethod = ui_->permFunctionStressChk->isChecked() ? 0 : 1;
    put(ui_->permFunctionConductivityCurveNameCb, p.conductivityTableName,
        ui_->permFunctionConductivityCurveNameCb->currentText());
    // 0 inactive, 2 Nolte's formula, 1 Keck's; kept when no formula is chosen.
    if (!edited({ui_->propEffectSlurryViscActiveChk, ui_->propEffectSlurryViscNoltesFormulaChk,
                 ui_->propEffectSlurryViscKecksFormulaChk}))
        return;
    if (!ui_->propEffectSlurryViscActiveChk->isChecked())
        p.slurryViscosityEffect = 0;
    else if (ui_->propEffectSlurryViscNoltesFormulaChk->isChecked())
        p.slurryViscosityEffect = 2;
    else if (ui_->propEffectSlurryViscKecksFormulaChk->isChecked())
        p.slurryViscosityEffect = 1;
}

void HfGui::writeThermalPage() {
    morvellattice::ModelData& m = *model_;
    put(ui_->solutionThermalRb, m.thermalActive, ui_->solutionThermalRb->isChecked());
    put(ui_->multisteppingActiveChk, m.thermalMultisteppingActive, ui_->multisteppingActiveChk->isChecked());
    // The flag and the temperature are stored separately, so a temperature edited beside a face
    // that is later unticked is still kept.
    for (const auto& face : temperatureFaces(*ui_)) {
        put(face.box, m.*face.fixed, face.box->isChecked());
        put(face.spin, m.*face.value, face.spin->value());
    }
    put(ui_->rockInitTempDsp, m.initialRockTemperature, ui_->rockInitTempDsp->value());
    put(ui_->rockTempGradientChk, m.applyRockTemperatureGradient, ui_->rockTempGradientChk->isChecked());
    put(ui_->rockTempGradientDsb, m.rockTemperatureGradient, ui_->rockTempGradientDsb->value());
    put(ui_->rockTempGradElevationDsb, m.rockTemperatureGradientElevation, ui_->rockTempGradElevationDsb->value());
    put(ui_->fluidInitTempDsp, m.initialFluidTemperature, ui_->fluidInitTempDsp->value());
    put(ui_->fluidGradientTempChk, m.applyFluidTemperatureGradient, ui_->fluidGradientTempChk->isChecked());
    put(ui_->fluidTempGradientDsb, m.fluidTemperatureGradient, ui_->fluidTempGradientDsb->value());
    put(ui_->fluidTempGradElevationDsb, m.fluidTemperatureGradientElevation, ui_->fluidTempGradElevationDsb->value());
    put(ui_->initInjectedFluidTempDsp, m.initialInjectedFluidTemperature, ui_->initInjectedFluidTempDsp->value());
    put(ui_->thermalSubstepFactorDsb, m.maxFluidStepsPerConductionStep, ui_->thermalSubstepFactorDsb->value());
    put(ui_->maxNoAdvectionSubstepsSb, m.maxAdvectionStepsPerConductionStep, ui_->maxNoAdvectionSubstepsSb->value());
}

void HfGui::writeHistoryValues() {
    morvellattice::ModelData& m = *model_;
    put(ui_->histSaConductivityThresholdDsb, m.stimulatedAreaConductivityThreshold,
        ui_->histSaConductivityThresholdDsb->value());
    put(ui_->histSaApertureCapDsb, m.stimulatedAreaApertureCap, ui_->histSaApertureCapDsb->value());
    put(ui_->histSaUseThisApertureCapChk, m.stimulatedAreaUseApertureCap,
        ui_->histSaUseThisApertureCapChk->isChecked());
    put(ui_->historySamapleIntervalSb, m.historySamplingInterval, ui_->historySamapleIntervalSb->value());
}

void HfGui::writeSolutionPage() {
    morvellattice::ModelData& m = *model_;
    put(ui_->solutionMatrixFlowRb, m.matrixFlowOption, ui_->solutionMatrixFlowRb->isChecked());
    put(ui_->solutionCarterLeakoffRb, m.carterLeakOffOption, ui_->solutionCarterLeakoffRb->isChecked());
    put(ui_->solutionParticleSizeEdt, m.modelResolution, number(ui_->solutionParticleSizeEdt));
    put(ui_->fluidInitConvergeceFactorDsb, m.fluidInitConvergenceFactor, ui_->fluidInitConvergeceFactorDsb->value());
    put(ui_->allowApertureChangeCbx, m.allowApertureChange, ui_->allowApertureChangeCbx->isChecked());
    // 0 is no cap, 1 the fixed cap, and 2 is left when neither of these buttons is chosen. A
    // stored number outside this range stays until a button is edited.
    if (edited({ui_->doNotApplyCapRb, ui_->fixedApertureCapRb, ui_->clusterAverageApertureFactorRb}))
        m.applyApertureCap = ui_->doNotApplyCapRb->isChecked() ? 0 : ui_->fixedApertureCapRb->isChecked() ? 1 : 2;
    put(ui_->fixedApertureCapDsb, m.fixedApertureCap, ui_->fixedApertureCapDsb->value());
    put(ui_->clusterAverageApertureFactorDsb, m.clusterAverageCapFactor, ui_->clusterAverageApertureFactorDsb->value());
    put(ui_->clusterAverageUpdateIntervalDs, m.clusterAverageUpdateInterval,
        ui_->clusterAverageUpdateIntervalDs->value());
    // Two separate tests instead of a choice between two: if neither button is ticked, the stored
    // effect stays as it is.
    if (edited({ui_->limitFlowRateRb, ui_->noPressureDropRb})) {
        if (ui_->limitFlowRateRb->isChecked()) m.apertureCapEffect = 0;
        if (ui_->noPressureDropRb->isChecked()) m.apertureCapEffect = 1;
    }
    put(ui_->pressureDropUpdateIntervalDs, m.pressureDropUpdateInterval, ui_->pressureDropUpdateIntervalDs->value());
    put(ui_->solutionSpinOnChkB, m.spin, ui_->solutionSpinOnChkB->isChecked());
    const QString fluidTab = QStringLiteral("Invalid Entry on Tab Solution/Fluid");
    // Goes through storeChecked and not put, so a text the validator refuses is reported and does
    // not reach the model.
    storeChecked(ui_->simplifiedMaxFluidTimeStepEdt, fluidTab, QStringLiteral("Maximum Fluid time step"),
                 m.simplifiedMaxTimeStep);
    storeChecked(ui_->advectionTimeStepFactorEdt, QStringLiteral("Invalid Entry on Tab Solution/Thermal"),
                 QStringLiteral("Advection time step factor"), m.advectionTimeStepFactor);
    put(ui_->fluidTimeStepIntervalSb, m.fluidTimeStepUpdateInterval, ui_->fluidTimeStepIntervalSb->value());
    put(ui_->fluidTimeStepFactorDsb, m.fluidTimeStepFactor, ui_->fluidTimeStepFactorDsb->value());
    put(ui_->simplifiedRelaxFactorDsb, m.simplifiedRelaxationFactor, ui_->simplifiedRelaxFactorDsb->value());
    put(ui_->simplifiedMaxRelUnbalVolDsb, m.simplifiedMaxUnbalancedVolume, ui_->simplifiedMaxRelUnbalVolDsb->value());
    put(ui_->simplifiedMaxNoMechStepsDsb, m.simplifiedMaxMechanicalSteps, ui_->simplifiedMaxNoMechStepsDsb->value());
    put(ui_->simplifiedFluidVelFactorDsb, m.simplifiedFluidVelocityFactor, ui_->simplifiedFluidVelFactorDsb->value());
    storeChecked(ui_->simpReferenceYoungModulusEdt, fluidTab,
                 QStringLiteral("Simplified regime reference Young's Module"), m.simplifiedReferenceYoungsModulus);
    put(ui_->simpUseYoungMinValChk, m.simplifiedUsesSmallestYoungsModulus, ui_->simpUseYoungMinValChk->isChecked());
    put(ui_->hydrConnected2IntersectedHFChk, m.hydraulicallyConnectedToIntersectedHF,
        ui_->hydrConnected2IntersectedHFChk->isChecked());
    storeChecked(ui_->simpPressureDropRelaxFactEdt, fluidTab,
                 QStringLiteral("Simplified regime pressure drop relaxation factor"),
                 m.simplifiedPressureDropRelaxationFactor);
    put(ui_->useVoronoiChk, m.useVoronoi, ui_->useVoronoiChk->isChecked());
    put(ui_->keepSpringsInsideClusterUnbrokenChk, m.preserveInnerClusterSpringIntact,
        ui_->keepSpringsInsideClusterUnbrokenChk->isChecked());
    put(ui_->slipThresholdDsb, m.shearVolumeThreshold, ui_->slipThresholdDsb->value());
    // The number stored is the one attached to the entry, not its position, so entries can be
    // moved in the list without changing what a model means.
    put(ui_->msEventTypeCb, m.microseismicityEventType, ui_->msEventTypeCb->currentData().toInt());
    put(ui_->msEventMinMagDsb, m.microseismicityMinMagnitude, ui_->msEventMinMagDsb->value());
    const QRadioButton* modes[] = {ui_->accumNonDeterministicBt, ui_->accumDeterministicFloatQuadBt,
                                   ui_->accumDeterministicInteger64Bt};
    // The index of the ticked button is the stored type, in the order used by loadSolutionPage. If
    // none is ticked, the type is kept.
    if (edited({modes[0], modes[1], modes[2]}))
        for (int i = 0; i < 3; ++i)
            if (modes[i]->isChecked()) m.deterministicBehaviorType = i;
    double* limits[] = {
        &m.avgPipeLengthAccumulatorLimit, &m.unbalancedFlowRateAccumulatorLimit,    &m.maxFlowRateAccumulatorLimit,
        &m.flowRateAccumulatorLimit,      &m.proppantConcIncrementAccumulatorLimit, &m.nodalForcesAccumulatorLimit,
        &m.momentAccumulatorLimit};
    // Limit i belongs to pair i of accumulatorValidators_, which the constructor fills in this
    // same order. Each refused limit is reported on its own and the loop goes on with the next.
    for (size_t i = 0; i < accumulatorValidators_.size(); ++i)
        storeChecked(accumulatorValidators_[i].second, QStringLiteral("Invalid Entry"),
                     QStringLiteral("Accumulator Limit for 64-bit integer"), *limits[i]);
    put(ui_->fjModelActiveChk, m.flatJointModelActive, ui_->fjModelActiveChk->isChecked());
    put(ui_->fjDiskRadiusMultiplierDsb, m.flatJointDiskRadiusMultiplier, ui_->fjDiskRadiusMultiplierDsb->value());
    put(ui_->fjNumberContactPointsSb, m.flatJointContactPoints, ui_->fjNumberContactPointsSb->value());
    put(ui_->looseNodeCriterionSb, m.looseNodeCriterion, ui_->looseNodeCriterionSb->value());
    put(ui_->deleteInitialLooseNodesChk, m.deleteInitialLooseNodes, ui_->deleteInitialLooseNodesChk->isChecked());
    put(ui_->looseNodeApertLimitDsb, m.looseNodeApertureLimit, ui_->looseNodeApertLimitDsb->value());
    put(ui_->implicitMinNumbIteractSb, m.implicitMinIterations, ui_->implicitMinNumbIteractSb->value());
    put(ui_->implicitMaxNumbIteractSb, m.implicitMaxIterations, ui_->implicitMaxNumbIteractSb->value());
    put(ui_->implicitConvergenceFactorEdt, m.implicitConvergenceCriterion, number(ui_->implicitConvergenceFactorEdt));
    put(ui_->mechTimeStepFactorDsb, m.mechanicalTimestepFactor, ui_->mechTimeStepFactorDsb->value());
    put(ui_->spFailLateRadiusMultiplierDsb, m.springFailureLatencyRadiusMultiplier,
        ui_->spFailLateRadiusMultiplierDsb->value());
    put(ui_->spFailLateTimeStepMultiplierDsb, m.springFailureLatencyTimeStepMultiplier,
        ui_->spFailLateTimeStepMultiplierDsb->value());
    put(ui_->subGridActiveChk, m.subgridActive, ui_->subGridActiveChk->isChecked());
    put(ui_->subGridResolutionDsb, m.subgridResolution, ui_->subGridResolutionDsb->value());
    put(ui_->subGridDXFAddSeamNeigborInfoChk, m.subgridAddDxfSeamsWithNeighborInfo,
        ui_->subGridDXFAddSeamNeigborInfoChk->isChecked());
    // Reads the flag stored a few lines above, so it reflects the present choice. The check only
    // reports; an edited extent is stored below whether or not it has complaints.
    if (m.subgridActive) checkSubLatticeExtent();
    // An extent never set stays unset until one of its boxes is edited.
    if (edited({ui_->subGridBottomXDsb, ui_->subGridBottomYDsb, ui_->subGridBottomZDsb, ui_->subGridTopXDsb,
                ui_->subGridTopYDsb, ui_->subGridTopZDsb}))
        m.subgridExtent = DCube(
            DVect3(ui_->subGridBottomXDsb->value(), ui_->subGridBottomYDsb->value(), ui_->subGridBottomZDsb->value()),
            DVect3(ui_->subGridTopXDsb->value(), ui_->subGridTopYDsb->value(), ui_->subGridTopZDsb->value()));
    put(ui_->gravityDsb, m.gravity, ui_->gravityDsb->value());
    // The seed is edited in a box for decimal numbers, so it is cut to a whole number before it is
    // stored.
    put(ui_->seedDsb, m.seedValue, int(ui_->seedDsb->value()));
    put(ui_->interGridFactorDsb, m.interpolationGridFactor, ui_->interGridFactorDsb->value());
    put(ui_->tolAngleJointIntersectionDsb, m.jointIntersectionToleranceAngle,
        ui_->tolAngleJointIntersectionDsb->value());
}

// A value the validator refuses is reported, with the focus on its field, and
// the model keeps its last good value.
void HfGui::storeChecked(QLineEdit* edit, const QString& title, const QString& field, double& member) {
    // A field nobody edited is not checked. A number from a file that lies outside the limits is
    // therefore kept without a message each time the form is written.
    if (!edited(edit)) return;
    QString text = edit->text();
    int position = 0;
    const auto* validator = qobject_cast<const QDoubleValidator*>(edit->validator());
    // Only a text that is complete and within the limits passes; an unfinished one such as "1e" is
    // refused as well. validate may change its arguments, so it works on copies and the edit keeps
    // what was typed. Without a validator the text is taken as it is.
    if (!validator || validator->validate(text, position) == QValidator::Acceptable) {
        member = number(edit);
        return;
    }
    QMessageBox::warning(edit, title,
                         QStringLiteral("Value for '%1' may be in wrong format or outside the range %2 to %3")
                             .arg(field)
                             .arg(validator->bottom(), 0, 'g', QLocale::FloatingPointShortest)
                             .arg(validator->top(), 0, 'g', QLocale::FloatingPointShortest));
    // The cursor goes to the field that needs attention, and the entry in refused_ makes
    // rememberShown leave it marked as edited. If several fields are refused in one write, the
    // last one has the focus.
    edit->setFocus();
    refused_.insert(edit);
}

void HfGui::checkSubLatticeExtent() {
    QStringList messages;
    const QDoubleSpinBox* bottoms[] = {ui_->subGridBottomXDsb, ui_->subGridBottomYDsb, ui_->subGridBottomZDsb};
    const QDoubleSpinBox* tops[] = {ui_->subGridTopXDsb, ui_->subGridTopYDsb, ui_->subGridTopZDsb};
    const char* const axes[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        const double bottom = bottoms[i]->value(), top = tops[i]->value();
        // Bottom has to lie below top on each axis, and equal values are reported too. An axis
        // with both at 0 is passed over. Bottom -5 with top -10 gives a message; 0 and 0 gives
        // none.
        if ((bottom != 0 || top != 0) && bottom >= top)
            messages << QStringLiteral("Value for sub Lattice grid 'Bottom (%1)' (%2) is greater than 'Top (%1) (%3)")
                            .arg(QLatin1String(axes[i]))
                            .arg(bottom, 0, 'g', QLocale::FloatingPointShortest)
                            .arg(top, 0, 'g', QLocale::FloatingPointShortest);
    }
    // The axes are gathered first, so a wrong extent opens one message with a line for each bad
    // axis.
    if (!messages.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Invalid SubLattice Extent"), messages.join(QLatin1Char('\n')));
}
