// The model-input form: the widgets of the designer form with their kinds,
// ranges and first values, the keyboard order, and the form built over a
// model description (validators, unit texts, enabled states, slots).

#include "HfGui.h"
#include "ui_HfGui.h"

#include "ModalAnswer.h"
#include "OkAnswer.h"
#include "TableCells.h"

#include "../../common/tests/GoldenFile.h"

#include "NamedWidget.h"
#include "core/Kernel.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "projectwriter/HfData2File.h"
#include "study/BatchSimulation.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// Exercises a Qt input form in two stages. FormSetup runs setupUi on a bare QWidget and holds the
// result against the two tables below, widgetRows and keyboardOrder. Form owns a ModelData and
// builds an HfGui over it; a test fills the model, calls build(), acts on child widgets found by
// object name, and then reads the widgets or the model after updateModelData() or resetGui().
// Message boxes open inside the call that causes them, so the object that answers them has to
// exist before that call. The model is shared by pointer between test and form, so what one side
// writes the other can read at once.
enum Kind { DoubleSpin, Spin, Check, Radio, LineEdit, Combo, Button, Table, TextEdit, Group, Label };

// Uses the enumerator as an index into names, so the order of Kind and the order of the strings
// have to stay the same. Combo, for example, is the sixth enumerator with value 5, and names[5] is
// "QComboBox". A new kind needs its string at the same position, since there is no bounds check.
const char* className(Kind kind) {
    static const char* const names[] = {"QDoubleSpinBox", "QSpinBox",  "QCheckBox",   "QRadioButton",
                                        "QLineEdit",      "QComboBox", "QPushButton", "QTableView",
                                        "QTextEdit",      "QGroupBox", "QLabel"};
    return names[kind];
}

// Range, decimals, single step and first value of the spin boxes; first
// check state of check boxes and radio buttons (in value); whether the
// set-up disables the widget itself.
struct WidgetRow {
    // The Qt object name, which is the key for findChild. Names with unusual spelling have to be
    // kept letter for letter, or the lookup finds nothing.
    const char* name;
    // Compared with the exact runtime class of the widget through className(), so a subclass of
    // the expected class would not match.
    Kind kind;
    // Read for the two spin box kinds. Rows of the other kinds carry zeros that the test does not
    // look at. Integer spin boxes share these double fields, and the test casts them back to int.
    double minimum, maximum;
    // Compared for DoubleSpin rows; the integer spin boxes carry 0 here.
    int decimals;
    // The step is compared for DoubleSpin rows. The value is the number shown in a spin box, while
    // for check boxes and radio buttons 0 means clear and anything else means checked.
    double step, value;
    // The widget's own state, without that of its parents. subGridBottomXDsb is true here although
    // its group subGridExtentGb is false, so the user still finds it greyed out.
    bool enabled;
};

// These are the values right after setupUi, and HfGui changes some of them later. The row of
// fluidUPresDsb ends at 10000000, while the test over a default model expects the largest double
// for the same box once the form is built. A change made in the form class therefore does not
// belong in this table.
const WidgetRow widgetRows[] = {
    {"rockRefPointEastDsb", DoubleSpin, -1000000000000, 1000000000000, 3, 1, 0, true},
    {"rockRefPointNorthDsb", DoubleSpin, -1000000000, 100000000, 3, 1, 0, true},
    {"rockRefPointUpDsb", DoubleSpin, -1000000000, 1000000000, 3, 1, 0, true},
    {"azimuthDsb", DoubleSpin, 0, 360, 3, 1, 0, true},
    {"springModelCb", Combo, 0, 0, 0, 0, 0, true},
    {"rockMaterialCb", Combo, 0, 0, 0, 0, 0, true},
    {"rockLengthEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"rockHeightEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"rockWidthEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"useFieldUnitsChk", Check, 0, 0, 0, 0, 0, true},
    {"stressSigma1MagEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"stressSigma1DDDsb", DoubleSpin, -360, 360, 3, 1, 0, true},
    {"stressSigma1DipDsb", DoubleSpin, -360, 360, 3, 1, 0, true},
    {"stressSigma1GradDsb", DoubleSpin, -360, 360, 3, 1, 0, true},
    {"stressSigma2MagEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"stressSigma2DDDsb", DoubleSpin, -360, 360, 3, 1, 0, true},
    {"stressSigma2DipDsb", DoubleSpin, -360, 360, 3, 1, 0, true},
    {"stressSigma2GradDsb", DoubleSpin, -360, 360, 3, 1, 0, true},
    {"stressSigma3MagEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"stressSigma3DDDsb", DoubleSpin, -360, 360, 3, 1, 0, true},
    {"stressSigma3DipDsb", DoubleSpin, -360, 360, 3, 1, 0, true},
    {"stressSigma3GradDsb", DoubleSpin, -360, 360, 3, 1, 0, true},
    {"overrideMinStressRefEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"stressRollerFarFieldBoundCkb", Check, 0, 0, 0, 0, 0, true},
    {"stressCalibModeChkBox", Check, 0, 0, 0, 0, 0, true},
    {"stressCalibVelEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"stressCalibConfPressDsb", DoubleSpin, -10000000000000, 10000000000000, 6, 1, 0, true},
    {"stresscalibSymmetryCkb", Check, 0, 0, 0, 0, 0, true},
    {"calibBendingTestChkBox", Check, 0, 0, 0, 0, 0, true},
    {"calibAreaResFactorDsb", DoubleSpin, 1, 10000000000000, 6, 1, 1, true},
    {"resolutionSpecAddBt", Button, 0, 0, 0, 0, 0, true},
    {"resolutionSpecDeleteBt", Button, 0, 0, 0, 0, 0, true},
    {"resolutionSpecCloneBt", Button, 0, 0, 0, 0, 0, true},
    {"resolutionSpecNestBt", Button, 0, 0, 0, 0, 0, true},
    {"resolutionAddPerfTunnelResBt", Button, 0, 0, 0, 0, 0, true},
    {"resolutionSpecTableView", Table, 0, 0, 0, 0, 0, true},
    {"featureAddBt", Button, 0, 0, 0, 0, 0, true},
    {"featureDeleteBt", Button, 0, 0, 0, 0, 0, true},
    {"featureCloneBt", Button, 0, 0, 0, 0, 0, true},
    {"tolAngleJointIntersectionDsb", DoubleSpin, 0, 90, 1, 1, 0, true},
    {"createInitialCracksBt", Button, 0, 0, 0, 0, 0, false},
    {"featJointSetTableView", Table, 0, 0, 0, 0, 0, true},
    {"featSeamTableView", Table, 0, 0, 0, 0, 0, true},
    {"fluidPropCb", Combo, 0, 0, 0, 0, 0, true},
    {"baseFluidPropCb", Combo, 0, 0, 0, 0, 0, true},
    {"highViscFluidPropCb", Combo, 0, 0, 0, 0, 0, true},
    {"fluidResolutionDsb", DoubleSpin, 0, 2, 2, 0.02, 0.8, true},
    {"cavitationPressureDsb", DoubleSpin, 0, 999999999999999, 9, 1, 1, true},
    {"presGradFractureChk", Check, 0, 0, 0, 0, 0, true},
    {"presGradMatrixChk", Check, 0, 0, 0, 0, 0, true},
    {"fluidUPresDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, true},
    {"gradientPressureChk", Check, 0, 0, 0, 0, 0, true},
    {"gradientPresDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, true},
    {"presGradElevationDsb", DoubleSpin, -1000000000, 10000000, 3, 1, 0, true},
    {"presBCFractureChk", Check, 0, 0, 0, 0, 0, true},
    {"presBCMatrixChk", Check, 0, 0, 0, 0, 0, true},
    {"fluidBCNCb", Check, 0, 0, 0, 0, 0, true},
    {"fluidBCNDsb", DoubleSpin, 0, 10000000, 5, 1, 0, true},
    {"fluidBCSCb", Check, 0, 0, 0, 0, 0, true},
    {"fluidBCSDsb", DoubleSpin, 0, 10000000, 5, 1, 0, true},
    {"fluidBCECb", Check, 0, 0, 0, 0, 0, true},
    {"fluidBCEDsb", DoubleSpin, 0, 10000000, 5, 1, 0, true},
    {"fluidBCWCb", Check, 0, 0, 0, 0, 0, true},
    {"fluidBCWDsb", DoubleSpin, 0, 10000000, 5, 1, 0, true},
    {"fluidBCUCb", Check, 0, 0, 0, 0, 0, true},
    {"fluidBCUDsb", DoubleSpin, 0, 10000000, 5, 1, 0, true},
    {"fluidBCDCb", Check, 0, 0, 0, 0, 0, true},
    {"fluidBCDDsb", DoubleSpin, 0, 10000000, 5, 1, 0, true},
    {"depletionAddBt", Button, 0, 0, 0, 0, 0, true},
    {"depletionDeleteBt", Button, 0, 0, 0, 0, 0, true},
    {"depletionCloneBt", Button, 0, 0, 0, 0, 0, true},
    {"depletionTableView", Table, 0, 0, 0, 0, 0, true},
    {"propParticleDiameterDsb", DoubleSpin, 0, 999999999.9999, 4, 1, 0, true},
    {"propParticleDensityDsb", DoubleSpin, 0, 1000000000, 4, 1, 0, true},
    {"propVolFractionAtMaxNoLoadPackingDsb", DoubleSpin, 0, 999999999, 4, 1, 0, true},
    {"propConfinedModulusDsb", DoubleSpin, 0, 999999999, 4, 1, 0, true},
    {"propScreenOutRatioDsb", DoubleSpin, 1, 999999999.9999, 4, 1, 1, true},
    {"allowScreenOutChk", Check, 0, 0, 0, 0, 0, true},
    {"propEffectSlurryViscActiveChk", Check, 0, 0, 0, 0, 0, true},
    {"propEffectSlurryViscKecksFormulaChk", Radio, 0, 0, 0, 0, 0, false},
    {"propEffectSlurryViscNoltesFormulaChk", Radio, 0, 0, 0, 0, 0, false},
    {"propConcMaxfracViscCalcLbl1", Label, 0, 0, 0, 0, 0, false},
    {"lpropConcMaxfracViscCalcLbl2", Label, 0, 0, 0, 0, 0, false},
    {"propConcMaxfracViscCalcDsb", DoubleSpin, 0, 1, 4, 0.1, 0.8, false},
    {"permFunctionConductivityChk", Radio, 0, 0, 0, 0, 0, true},
    {"permFunctionConductivityCurveNameCb", Combo, 0, 0, 0, 0, 0, true},
    {"permFunctionStressChk", Radio, 0, 0, 0, 0, 0, true},
    {"propConductivityVsStressTbl", Table, 0, 0, 0, 0, 0, true},
    {"propImportConductivityVsStressTableBt", Button, 0, 0, 0, 0, 0, true},
    {"propEraseConductivityVsStressTableBt", Button, 0, 0, 0, 0, 0, true},
    {"propVelVsConcentrationTbl", Table, 0, 0, 0, 0, 0, true},
    {"propImportVelVsConcentrationTableBt", Button, 0, 0, 0, 0, 0, true},
    {"propEraseVelVsConcentrationTableBt", Button, 0, 0, 0, 0, 0, true},
    {"rockInitTempDsp", DoubleSpin, -999999999, 10000000, 5, 1, 0, true},
    {"rockTempGradientChk", Check, 0, 0, 0, 0, 0, true},
    {"rockTempGradientDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, false},
    {"rockTempGradElevationDsb", DoubleSpin, -1000000000, 10000000, 3, 1, 0, false},
    {"fluidInitTempDsp", DoubleSpin, -999999999, 10000000, 5, 1, 0, true},
    {"fluidGradientTempChk", Check, 0, 0, 0, 0, 0, true},
    {"fluidTempGradientDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, false},
    {"fluidTempGradElevationDsb", DoubleSpin, -1000000000, 10000000, 3, 1, 0, false},
    {"initInjectedFluidTempDsp", DoubleSpin, -500, 500, 3, 1, 0, true},
    {"thermalBCNCb", Check, 0, 0, 0, 0, 0, true},
    {"thermalBCNDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, false},
    {"thermalBCSCb", Check, 0, 0, 0, 0, 0, true},
    {"thermalBCSDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, false},
    {"thermalBCECb", Check, 0, 0, 0, 0, 0, true},
    {"thermalBCEDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, false},
    {"thermalBCWCb", Check, 0, 0, 0, 0, 0, true},
    {"thermalBCWDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, false},
    {"thermalBCUCb", Check, 0, 0, 0, 0, 0, true},
    {"thermalBCUDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, false},
    {"thermalBCDCb", Check, 0, 0, 0, 0, 0, true},
    {"thermalBCDDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, false},
    {"sinkActiveChk", Check, 0, 0, 0, 0, 0, true},
    {"sinkSetFixedBoundaryChk", Check, 0, 0, 0, 0, 0, true},
    {"sinkConstPressureRb", Radio, 0, 0, 0, 0, 0, true},
    {"sinkPressureGradientRb", Radio, 0, 0, 0, 0, 0, true},
    {"sinkPressureDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, true},
    {"sinkPresGradZDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, true},
    {"sinkRadiusDsb", DoubleSpin, 0, 10000000, 5, 1, 0, true},
    {"sinkLengthDsb", DoubleSpin, 0, 10000000, 5, 1, 0, true},
    {"sinkDipDsb", DoubleSpin, -10000000, 10000000, 5, 1, 0, true},
    {"sinkDipDirectionDsb", DoubleSpin, -10000000, 10000000, 5, 1, 0, true},
    {"sinkCoordXDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, true},
    {"sinkCoordYDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, true},
    {"sinkCoordZDsb", DoubleSpin, -999999999, 10000000, 5, 1, 0, true},
    {"sinkUsesGlobalCoordinateCkb", Check, 0, 0, 0, 0, 0, true},
    {"importWellTrajectoryBt", Button, 0, 0, 0, 0, 0, true},
    {"addWellTrajectoryBt", Button, 0, 0, 0, 0, 0, true},
    {"deleteWellTrajectoryBt", Button, 0, 0, 0, 0, 0, true},
    {"cloneWellTrajectoryBt", Button, 0, 0, 0, 0, 0, true},
    {"buildWellTrajectoryBt", Button, 0, 0, 0, 0, 0, true},
    {"wellGeometryTableView", Table, 0, 0, 0, 0, 0, true},
    {"clusterImportBt", Button, 0, 0, 0, 0, 0, true},
    {"clusterAddBt", Button, 0, 0, 0, 0, 0, true},
    {"clusterDeleteBt", Button, 0, 0, 0, 0, 0, true},
    {"clusterCloneBt", Button, 0, 0, 0, 0, 0, true},
    {"hfBoreholeTableView", Table, 0, 0, 0, 0, 0, true},
    {"simSequenceAddBt", Button, 0, 0, 0, 0, 0, true},
    {"simSequenceDeleteBt", Button, 0, 0, 0, 0, 0, true},
    {"simSequenceCloneBt", Button, 0, 0, 0, 0, 0, true},
    {"simSequenceBatchBt", Button, 0, 0, 0, 0, 0, true},
    {"simSequenceUpBt", Button, 0, 0, 0, 0, 0, true},
    {"simSequenceDownBt", Button, 0, 0, 0, 0, 0, true},
    {"simSequenceTableView", Table, 0, 0, 0, 0, 0, true},
    {"histSaConductivityThresholdDsb", DoubleSpin, 0, 999999999, 3, 1, 0, true},
    {"histSaUseThisApertureCapChk", Check, 0, 0, 0, 0, 0, true},
    {"histSaApertureCapDsb", DoubleSpin, 0, 99.9, 6, 1, 0, true},
    {"historySamapleIntervalSb", Spin, -1, 999999999, 0, 1, 500, true},
    {"historyAddBt", Button, 0, 0, 0, 0, 0, true},
    {"historyDeleteBt", Button, 0, 0, 0, 0, 0, true},
    {"historyCloneBt", Button, 0, 0, 0, 0, 0, true},
    {"historyTableView", Table, 0, 0, 0, 0, 0, true},
    {"solutionParticleSizeEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"useVoronoiChk", Check, 0, 0, 0, 0, 0, true},
    {"keepSpringsInsideClusterUnbrokenChk", Check, 0, 0, 0, 0, 0, true},
    {"solutionSpinOnChkB", Check, 0, 0, 0, 0, 0, true},
    {"looseNodeCriterionSb", Spin, 0, 99, 0, 1, 2, true},
    {"deleteInitialLooseNodesChk", Check, 0, 0, 0, 0, 0, true},
    {"looseNodeApertLimitDsb", DoubleSpin, 1e-06, 999999999.999999, 6, 1, 0.02, true},
    {"mechTimeStepFactorDsb", DoubleSpin, 0, 10000, 5, 1, 1, true},
    {"latticeGridEdgeDsb", DoubleSpin, 0, 999999999, 5, 1, 0, true},
    {"interGridFactorDsb", DoubleSpin, 0, 999999, 5, 1, 2, true},
    {"solutionSubstepActiveChk", Check, 0, 0, 0, 0, 0, true},
    {"solutionMultistepMaxValSb", Spin, 1, 99999, 0, 1, 100, true},
    {"solutionMultistepFactorDsb", DoubleSpin, 0, 999999999, 5, 1, 1, true},
    {"msEventTypeCb", Combo, 0, 0, 0, 0, 0, true},
    {"msEventMinMagDsb", DoubleSpin, -999999, 999999, 2, 1, -5, true},
    {"fjModelActiveChk", Check, 0, 0, 0, 0, 0, true},
    {"fjDiskRadiusMultiplierDsb", DoubleSpin, 0.001, 1.1, 3, 0.1, 0.5, true},
    {"fjNumberContactPointsSb", Spin, 1, 99, 0, 1, 3, true},
    {"spFailLateRadiusMultiplierDsb", DoubleSpin, 0, 999999999, 3, 1, 10, true},
    {"spFailLateTimeStepMultiplierDsb", DoubleSpin, 0, 999999999, 3, 1, 20, true},
    {"gravityDsb", DoubleSpin, -100000000, 100000000, 5, 1, 0, true},
    {"seedDsb", DoubleSpin, 0, 100, 0, 1, 0, true},
    {"slipThresholdLbl", Label, 0, 0, 0, 0, 0, false},
    {"slipThresholdDsb", DoubleSpin, 0, 999999999, 5, 1, 0, false},
    {"solutionFluidFlowRb", Check, 0, 0, 0, 0, 0, true},
    {"solutionMatrixFlowRb", Check, 0, 0, 0, 0, 0, true},
    {"solutionCarterLeakoffRb", Check, 0, 0, 0, 0, 0, true},
    {"fluidInitConvergeceFactorDsb", DoubleSpin, 0, 1, 3, 1, 0, true},
    {"fluidTimeStepIntervalSb", Spin, 1, 99999999, 0, 1, 1, true},
    {"fluidTimeStepFactorDsb", DoubleSpin, 0, 99999999.999, 5, 1, 1, true},
    {"simplifiedMaxFluidTimeStepEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"implicitMinNumbIteractSb", Spin, 1, 500, 0, 1, 3, true},
    {"implicitMaxNumbIteractSb", Spin, 4, 100000, 0, 1, 500, true},
    {"implicitConvergenceFactorEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"simplifiedRelaxFactorDsb", DoubleSpin, 0, 9999999.99, 5, 1, 1, true},
    {"simplifiedMaxRelUnbalVolDsb", DoubleSpin, 0, 1, 5, 0.1, 0.05, true},
    {"simplifiedMaxNoMechStepsDsb", Spin, 1, 10000, 0, 1, 5, true},
    {"simplifiedFluidVelFactorDsb", DoubleSpin, 0.0001, 10, 4, 0.1, 1, true},
    {"simpPressureDropRelaxFactEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"simpUseYoungMinValChk", Check, 0, 0, 0, 0, 0, true},
    {"simpReferenceYoungModulusEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"hydrConnected2IntersectedHFChk", Check, 0, 0, 0, 0, 1, true},
    {"allowApertureChangeCbx", Check, 0, 0, 0, 0, 0, true},
    {"doNotApplyCapRb", Radio, 0, 0, 0, 0, 0, true},
    {"fixedApertureCapRb", Radio, 0, 0, 0, 0, 0, true},
    {"fixedApertureCapDsb", DoubleSpin, 0, 1, 12, 1, 0, true},
    {"clusterAverageApertureFactorRb", Radio, 0, 0, 0, 0, 0, true},
    {"clusterAverageApertureFactorDsb", DoubleSpin, 0, 99999, 4, 1, 2, true},
    {"clusterAverageUpdateIntervalDs", Spin, 1, 999999999, 0, 1, 10, true},
    {"limitFlowRateRb", Radio, 0, 0, 0, 0, 0, true},
    {"noPressureDropRb", Radio, 0, 0, 0, 0, 0, true},
    {"pressureDropUpdateIntervalDs", Spin, 1, 999999999, 0, 1, 10, true},
    {"solutionThermalRb", Check, 0, 0, 0, 0, 0, true},
    {"multisteppingActiveChk", Check, 0, 0, 0, 0, 0, true},
    {"maxNoAdvectionSubstepsSb", Spin, 0, 9999999, 0, 1, 1000, true},
    {"thermalSubstepFactorDsb", Spin, 0, 9999999, 0, 1, 0, true},
    {"advectionTimeStepFactorEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"subGridActiveChk", Check, 0, 0, 0, 0, 0, true},
    {"subGridResolutionLbl", Label, 0, 0, 0, 0, 0, false},
    {"subGridResolutionDsb", DoubleSpin, 0, 999999999, 5, 1, 1, false},
    {"subGridDXFAddSeamNeigborInfoChk", Check, 0, 0, 0, 0, 1, false},
    {"subGridExtentGb", Group, 0, 0, 0, 0, 0, false},
    {"subGridBottomXDsb", DoubleSpin, -2147483647, 2147483647, 3, 1, 0, true},
    {"subGridBottomYDsb", DoubleSpin, -10000000000000, 10000000000000, 3, 1, 0, true},
    {"subGridBottomZDsb", DoubleSpin, -10000000000000, 10000000000000, 3, 1, 0, true},
    {"subGridTopXDsb", DoubleSpin, -2147483647, 2147483647, 3, 1, 0, true},
    {"subGridTopYDsb", DoubleSpin, -2147483647, 2147483647, 3, 1, 0, true},
    {"subGridTopZDsb", DoubleSpin, -2147483647, 2147483647, 3, 1, 0, true},
    {"accumNonDeterministicBt", Radio, 0, 0, 0, 0, 1, true},
    {"accumDeterministicFloatQuadBt", Radio, 0, 0, 0, 0, 0, true},
    {"accumDeterministicInteger64Bt", Radio, 0, 0, 0, 0, 0, false},
    {"accumulatorLimitsGb", Group, 0, 0, 0, 0, 0, false},
    {"accumAvePipeLenEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"accumUnbalFlowRateEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"accumMaxFlowRateEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"accumFlowRateEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"accumPropConcIncEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"accumNodalForcesEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"accumMomentEdt", LineEdit, 0, 0, 0, 0, 0, true},
    {"userNotesEdt", TextEdit, 0, 0, 0, 0, 0, true},
    {"fileInfoEdt", TextEdit, 0, 0, 0, 0, 0, true},
};

// The keyboard order: the input widgets page by page, then the tab widgets
// and scroll areas, with the two widgets taken out of their places last.
const char* const keyboardOrder[] = {
    "rockRefPointEastDsb",
    "rockRefPointNorthDsb",
    "rockRefPointUpDsb",
    "azimuthDsb",
    "springModelCb",
    "rockMaterialCb",
    "rockLengthEdt",
    "rockHeightEdt",
    "rockWidthEdt",
    "useFieldUnitsChk",
    "stressSigma1MagEdt",
    "stressSigma1DDDsb",
    "stressSigma1DipDsb",
    "stressSigma1GradDsb",
    "stressSigma2MagEdt",
    "stressSigma2DDDsb",
    "stressSigma2DipDsb",
    "stressSigma2GradDsb",
    "stressSigma3MagEdt",
    "stressSigma3DDDsb",
    "stressSigma3DipDsb",
    "stressSigma3GradDsb",
    "overrideMinStressRefEdt",
    "stressRollerFarFieldBoundCkb",
    "stressCalibModeChkBox",
    "stressCalibVelEdt",
    "stressCalibConfPressDsb",
    "stresscalibSymmetryCkb",
    "calibBendingTestChkBox",
    "calibAreaResFactorDsb",
    "resolutionSpecAddBt",
    "resolutionSpecDeleteBt",
    "resolutionSpecCloneBt",
    "resolutionSpecNestBt",
    "resolutionAddPerfTunnelResBt",
    "resolutionSpecTableView",
    "featureAddBt",
    "featureDeleteBt",
    "featureCloneBt",
    "tolAngleJointIntersectionDsb",
    "createInitialCracksBt",
    "featJointSetTableView",
    "featSeamTableView",
    "fluidPropCb",
    "baseFluidPropCb",
    "highViscFluidPropCb",
    "fluidResolutionDsb",
    "cavitationPressureDsb",
    "presGradFractureChk",
    "presGradMatrixChk",
    "fluidUPresDsb",
    "gradientPressureChk",
    "gradientPresDsb",
    "presGradElevationDsb",
    "presBCFractureChk",
    "presBCMatrixChk",
    "fluidBCNCb",
    "fluidBCNDsb",
    "fluidBCSCb",
    "fluidBCSDsb",
    "fluidBCECb",
    "fluidBCEDsb",
    "fluidBCWCb",
    "fluidBCWDsb",
    "fluidBCUCb",
    "fluidBCUDsb",
    "fluidBCDCb",
    "fluidBCDDsb",
    "depletionAddBt",
    "depletionDeleteBt",
    "depletionCloneBt",
    "depletionTableView",
    "propParticleDiameterDsb",
    "propParticleDensityDsb",
    "propVolFractionAtMaxNoLoadPackingDsb",
    "propConfinedModulusDsb",
    "propScreenOutRatioDsb",
    "allowScreenOutChk",
    "propEffectSlurryViscActiveChk",
    "propEffectSlurryViscKecksFormulaChk",
    "propEffectSlurryViscNoltesFormulaChk",
    "propConcMaxfracViscCalcDsb",
    "permFunctionConductivityChk",
    "permFunctionConductivityCurveNameCb",
    "permFunctionStressChk",
    "propConductivityVsStressTbl",
    "propImportConductivityVsStressTableBt",
    "propEraseConductivityVsStressTableBt",
    "propVelVsConcentrationTbl",
    "propImportVelVsConcentrationTableBt",
    "propEraseVelVsConcentrationTableBt",
    "rockInitTempDsp",
    "rockTempGradientChk",
    "rockTempGradientDsb",
    "rockTempGradElevationDsb",
    "fluidInitTempDsp",
    "fluidGradientTempChk",
    "fluidTempGradientDsb",
    "fluidTempGradElevationDsb",
    "initInjectedFluidTempDsp",
    "thermalBCNCb",
    "thermalBCNDsb",
    "thermalBCSCb",
    "thermalBCSDsb",
    "thermalBCECb",
    "thermalBCEDsb",
    "thermalBCWCb",
    "thermalBCWDsb",
    "thermalBCUCb",
    "thermalBCUDsb",
    "thermalBCDCb",
    "thermalBCDDsb",
    "sinkActiveChk",
    "sinkSetFixedBoundaryChk",
    "sinkConstPressureRb",
    "sinkPressureGradientRb",
    "sinkPressureDsb",
    "sinkPresGradZDsb",
    "sinkRadiusDsb",
    "sinkLengthDsb",
    "sinkDipDsb",
    "sinkDipDirectionDsb",
    "sinkCoordXDsb",
    "sinkCoordYDsb",
    "sinkCoordZDsb",
    "sinkUsesGlobalCoordinateCkb",
    "importWellTrajectoryBt",
    "addWellTrajectoryBt",
    "deleteWellTrajectoryBt",
    "cloneWellTrajectoryBt",
    "buildWellTrajectoryBt",
    "wellGeometryTableView",
    "clusterImportBt",
    "clusterAddBt",
    "clusterDeleteBt",
    "clusterCloneBt",
    "hfBoreholeTableView",
    "simSequenceAddBt",
    "simSequenceDeleteBt",
    "simSequenceCloneBt",
    "simSequenceBatchBt",
    "simSequenceUpBt",
    "simSequenceTableView",
    "histSaConductivityThresholdDsb",
    "histSaUseThisApertureCapChk",
    "histSaApertureCapDsb",
    "historySamapleIntervalSb",
    "historyAddBt",
    "historyDeleteBt",
    "historyCloneBt",
    "historyTableView",
    "solutionParticleSizeEdt",
    "useVoronoiChk",
    "keepSpringsInsideClusterUnbrokenChk",
    "solutionSpinOnChkB",
    "looseNodeCriterionSb",
    "deleteInitialLooseNodesChk",
    "looseNodeApertLimitDsb",
    "mechTimeStepFactorDsb",
    "latticeGridEdgeDsb",
    "interGridFactorDsb",
    "solutionSubstepActiveChk",
    "solutionMultistepMaxValSb",
    "solutionMultistepFactorDsb",
    "msEventTypeCb",
    "fjModelActiveChk",
    "fjDiskRadiusMultiplierDsb",
    "fjNumberContactPointsSb",
    "spFailLateRadiusMultiplierDsb",
    "spFailLateTimeStepMultiplierDsb",
    "gravityDsb",
    "seedDsb",
    "slipThresholdDsb",
    "solutionFluidFlowRb",
    "solutionMatrixFlowRb",
    "solutionCarterLeakoffRb",
    "fluidInitConvergeceFactorDsb",
    "fluidTimeStepIntervalSb",
    "fluidTimeStepFactorDsb",
    "simplifiedMaxFluidTimeStepEdt",
    "implicitMinNumbIteractSb",
    "implicitMaxNumbIteractSb",
    "implicitConvergenceFactorEdt",
    "simplifiedRelaxFactorDsb",
    "simplifiedMaxRelUnbalVolDsb",
    "simplifiedMaxNoMechStepsDsb",
    "simplifiedFluidVelFactorDsb",
    "simpPressureDropRelaxFactEdt",
    "simpUseYoungMinValChk",
    "simpReferenceYoungModulusEdt",
    "hydrConnected2IntersectedHFChk",
    "allowApertureChangeCbx",
    "doNotApplyCapRb",
    "fixedApertureCapRb",
    "fixedApertureCapDsb",
    "clusterAverageApertureFactorRb",
    "clusterAverageApertureFactorDsb",
    "clusterAverageUpdateIntervalDs",
    "limitFlowRateRb",
    "noPressureDropRb",
    "pressureDropUpdateIntervalDs",
    "solutionThermalRb",
    "multisteppingActiveChk",
    "maxNoAdvectionSubstepsSb",
    "advectionTimeStepFactorEdt",
    "subGridActiveChk",
    "subGridResolutionDsb",
    "subGridDXFAddSeamNeigborInfoChk",
    "subGridBottomXDsb",
    "subGridBottomYDsb",
    "subGridBottomZDsb",
    "subGridTopXDsb",
    "subGridTopYDsb",
    "subGridTopZDsb",
    "accumNonDeterministicBt",
    "accumDeterministicFloatQuadBt",
    "accumDeterministicInteger64Bt",
    "accumAvePipeLenEdt",
    "accumUnbalFlowRateEdt",
    "accumMaxFlowRateEdt",
    "accumFlowRateEdt",
    "accumPropConcIncEdt",
    "accumNodalForcesEdt",
    "accumMomentEdt",
    "userNotesEdt",
    "fileInfoEdt",
    "rockMainTab",
    "tabBoreholeWidget",
    "solutionTabs",
    "scrollArea_2",
    "scrollArea_3",
    "scrollArea_4",
    "scrollArea_5",
    "scrollArea_6",
    "scrollArea",
    "scrollArea_7",
    "mainTab",
    "simSequenceDownBt",
    "thermalSubstepFactorDsb",
};

// Searches the whole tree below form, since findChild is recursive by default. The result is null
// both when the name is unknown and when the widget is not a T. ASSERT_NE cannot be used in a
// function that returns a value, so the failure is only recorded and the caller has to cope with a
// null pointer.
template <class T = QWidget> T* child(QWidget* form, const char* name) {
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(nullptr, w) << name;
    return w;
}

// Compares with a relative tolerance of 1e-9. For 999999999999999 that allows a difference of
// about a million, for 1e-06 only 1e-15. An expected 0 has to be met exactly, because the
// tolerance shrinks with the other number. The equality test in front also lets equal infinities
// pass, whose difference would not be a number.
bool sameDouble(double a, double b) { return a == b || std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)); }

// The designer form alone, before the form class adds its own settings.
class FormSetup : public testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so setupUi starts from an empty widget
    // and no test sees the changes of another.
    void SetUp() override { ui.setupUi(&form); }
    // Parent of the widgets that setupUi creates; they are destroyed together with it.
    QWidget form;
    // Holds plain pointers to the widgets and owns none of them, so it is of use only while form
    // lives.
    Ui::HfGuiClass ui;
};

// Takes the table row by row: look the widget up, compare class and enabled state, then compare
// the values that its kind has. The trace puts the widget's name into a failure message, which
// would otherwise show only two numbers.
TEST_F(FormSetup, widgetsHaveTheirKindRangeAndFirstValue) {
    for (const WidgetRow& row : widgetRows) {
        SCOPED_TRACE(row.name);
        QWidget* w = child(&form, row.name);
        // The missing widget has already been recorded as a failure by child(). Going on with the
        // next row lets one run report every mismatch instead of stopping at the first missing
        // name.
        if (!w) continue;
        EXPECT_STREQ(className(row.kind), w->metaObject()->className());
        // Qt sets WA_ForceDisabled when a widget itself is disabled, not when it merely sits in a
        // disabled parent. isEnabled() would mix the two and give false for the spin boxes inside
        // the disabled group boxes.
        EXPECT_EQ(row.enabled, !w->testAttribute(Qt::WA_ForceDisabled));
        // The branches select by the real class of the widget, not by row.kind. QDoubleSpinBox and
        // QSpinBox are siblings below QAbstractSpinBox, so at most one of the two casts succeeds.
        if (auto* box = qobject_cast<QDoubleSpinBox*>(w)) {
            EXPECT_EQ(row.decimals, box->decimals());
            // QDoubleSpinBox rounds its limits and its value to its number of decimals, hence the
            // tolerance. EXPECT_PRED2 prints both numbers when they differ, which EXPECT_TRUE
            // around the call would not.
            EXPECT_PRED2(sameDouble, row.minimum, box->minimum());
            EXPECT_PRED2(sameDouble, row.maximum, box->maximum());
            EXPECT_PRED2(sameDouble, row.step, box->singleStep());
            EXPECT_PRED2(sameDouble, row.value, box->value());
        } else if (auto* box = qobject_cast<QSpinBox*>(w)) {
            // The table holds these whole numbers as double; each is small enough for an int, the
            // largest being 999999999, so the cast loses nothing.
            EXPECT_EQ(int(row.minimum), box->minimum());
            EXPECT_EQ(int(row.maximum), box->maximum());
            EXPECT_EQ(int(row.value), box->value());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && row.kind != Button) {
            // Push buttons are QAbstractButtons as well, and the condition above keeps them out
            // because their rows carry no check state.
            EXPECT_EQ(row.value != 0, button->isChecked());
        }
    }
}

// Checks position, object name and tab text together. Positions matter beyond the looks: the test
// of the table buttons picks its pages by number, such as main tab 2 for the features and 3 for
// the boreholes, so a page inserted in between shifts those numbers.
TEST_F(FormSetup, pagesOpenOnTheFirstTabInTheirOrder) {
    struct Page {
        QTabWidget* tabs;
        int index;
        // The object name of the page widget, which stays the same when the visible text is
        // reworded.
        const char* page;
        // Compared character by character, including the leading space of " Info" and the trailing
        // space of "Fluid ".
        const char* text;
    };
    const Page pages[] = {
        {ui.mainTab, 0, "rockTab", "Main Rock"},
        {ui.mainTab, 1, "resolutionTab", "Resolution"},
        {ui.mainTab, 2, "tabFeatures", "Features"},
        {ui.mainTab, 3, "tabClusters", "Hydraulic Fracturing"},
        {ui.mainTab, 4, "tabHistory", "History"},
        {ui.mainTab, 5, "tabSolution", "Solution"},
        {ui.mainTab, 6, "fileInfoTab", " Info"},
        {ui.rockMainTab, 0, "rockPropTab", "Geometry"},
        {ui.rockMainTab, 1, "rockStressTab", "Stress/Calib."},
        {ui.tabWidgetFeatures, 0, "tabJointSets", "Joints"},
        {ui.tabWidgetFeatures, 1, "tabSeams", "Seam"},
        {ui.tabWidgetFeatures, 2, "tabFluid", "Fluid "},
        {ui.tabWidgetFeatures, 3, "tabPropant", "Proppant"},
        {ui.tabWidgetFeatures, 4, "tabThermal", "Thermal"},
        {ui.tabWidgetFeatures, 5, "tabSink", "Sink"},
        {ui.tabBoreholeWidget, 0, "wellTrajectoryTab", "Trajectory"},
        {ui.tabBoreholeWidget, 1, "boreholesTab", "Boreholes"},
        {ui.tabBoreholeWidget, 2, "simulationSequenceTab", "Sim.Sequence"},
        {ui.solutionTabs, 0, "solutionMechanicalTab", "Mechanical"},
        {ui.solutionTabs, 1, "solutionFluidTab", "Fluid"},
        {ui.solutionTabs, 2, "solutionThermalTab", "Thermal"},
        {ui.solutionTabs, 3, "solutionSBTabTab", "Sub Lattice"},
        {ui.solutionTabs, 4, "solutionDetreminismTab", "Determinism"},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.page);
        // Belongs to the tab widget rather than to the page, so it is repeated for the rows of one
        // tab widget. It makes sure that the form opens on the first page whichever page was last
        // open in the designer.
        EXPECT_EQ(0, p.tabs->currentIndex());
        EXPECT_EQ(QLatin1String(p.page), p.tabs->widget(p.index)->objectName());
        EXPECT_EQ(QLatin1String(p.text), p.tabs->tabText(p.index));
    }
    EXPECT_EQ(QTabWidget::West, ui.mainTab->tabPosition());
    EXPECT_TRUE(ui.tabWidgetFeatures->isMovable());
    EXPECT_EQ(QStringLiteral("HfGui"), form.windowTitle());
}

// Guards texts whose double spaces, trailing spaces or line breaks are easily lost when the
// designer file is edited. They are the texts of the bare form: the title of stressGb, for
// instance, is a different one once HfGui has applied its units.
TEST_F(FormSetup, textsKeepTheirSpacing) {
    // The common base class QWidget lets labels, buttons and group boxes stand in one list; the
    // loop finds out which accessor fits.
    const std::pair<QWidget*, const char*> texts[] = {
        {ui.rockHeightLbl, "Height  (H)"},
        {ui.stressCalibConfPressLbl, "Confinement  pressure (MPa)"},
        {ui.stressGb, "In-situ Stress [MPa] -  Gradient[MPa/m]"},
        {ui.referencePointGb, "Reference point"},
        {ui.gradientPressureChk, "Gradient  pressure (MPa/m)"},
        {ui.presGradElevationLbl, "Elevation of ref. point (m)  "},
        {ui.lpropConcMaxfracViscCalcLbl2, "  for visicosity  calculation"},
        {ui.label_9, "Fluid Resolution\nRange (0.6 to 1.2)"},
        {ui.addWellTrajectoryBt, "&Add"},
        {ui.microseismicityLbl, "Activate MS via Reset dialog or batch pre-process"},
    };
    for (const auto& [w, text] : texts) {
        QString shown;
        // QWidget has no text of its own, so the class decides between text() and title(). A
        // widget of another class leaves shown empty and fails the comparison below.
        if (auto* label = qobject_cast<QLabel*>(w))
            shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            shown = group->title();
        EXPECT_EQ(QString::fromUtf8(text), shown) << w->objectName().toStdString();
    }
}

// The order the set-up sets, as the designer file holds it.
TEST_F(FormSetup, keyboardOrderIsTheDesignerOrder) {
    // QStringLiteral needs a string literal, so DRAVO_FORM_UI has to expand to a quoted path. The
    // order is read from the designer file itself, not from the widgets that setupUi made.
    QFile file(QStringLiteral(DRAVO_FORM_UI));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    // A file that cannot be parsed ends the test here; going on would compare against an empty
    // list and hide the cause.
    ASSERT_TRUE(document.setContent(&file));
    QStringList stops;
    // The nodes come in document order, so the list built from them keeps the sequence of the tab
    // stops.
    const QDomNodeList nodes = document.elementsByTagName(QStringLiteral("tabstop"));
    for (int i = 0; i < nodes.size(); ++i)
        stops << nodes.at(i).toElement().text();
    QStringList expected;
    for (const char* name : keyboardOrder)
        expected << QString::fromLatin1(name);
    // Comparing the lists as a whole catches a missing stop, an additional one and two that
    // changed places.
    EXPECT_EQ(expected, stops);
    // This spin box has a row in widgetRows but no tab stop. Together with the equality above, the
    // line shows that the designer file does not list it either.
    EXPECT_FALSE(expected.contains(QStringLiteral("msEventMinMagDsb")));
}

// Tab moves through the input widgets in that order; the tab widgets and
// scroll areas at its end take their place after their own last children.
TEST_F(FormSetup, focusChainFollowsTheInputWidgets) {
    // Holds the front part of keyboardOrder, up to and including fileInfoEdt. The name is appended
    // before it is tested, so the last input widget is part of the list.
    QStringList inputs;
    for (const char* name : keyboardOrder) {
        inputs << QString::fromLatin1(name);
        if (inputs.last() == QLatin1String("fileInfoEdt")) break;
    }
    QStringList chain;
    // If the first widget is missing, w is null, the loop does not run and the final comparison
    // fails with an empty chain.
    QWidget* w = child(&form, keyboardOrder[0]);
    // The focus chain is a ring and has no end of its own. The walk stops when as many inputs are
    // found as expected; the limit of 20000 steps ends it when one of them is not in the ring.
    for (int steps = 0; w && steps < 20000 && chain.size() < inputs.size(); ++steps) {
        // The ring also runs through labels, group boxes and the inner parts of compound widgets,
        // which are passed over. The second condition counts a name at its first visit only, so
        // another turn round the ring adds nothing.
        if (inputs.contains(w->objectName()) && !chain.contains(w->objectName())) chain << w->objectName();
        w = w->nextInFocusChain();
    }
    EXPECT_EQ(inputs, chain);
}

// Fixes the starting point for the form class, which later narrows these ranges to the model size.
// The numbers are whole and small enough for a double to hold exactly, so plain equality is
// enough.
TEST_F(FormSetup, subLatticeExtentStartsWithTheSetUpRanges) {
    EXPECT_EQ(2147483647.0, ui.subGridTopZDsb->maximum());
    EXPECT_EQ(-10000000000000.0, ui.subGridBottomYDsb->minimum());
    // The box itself is enabled in its table row. The false comes from the disabled group box
    // between it and the form, which isEnabledTo takes into account.
    EXPECT_FALSE(ui.subGridBottomXDsb->isEnabledTo(&form));
}

// ------------------------------------------------------------------ the form

class Form : public testing::Test {
protected:
    // Kept out of SetUp so that a test can fill model first, because the constructor reads it. A
    // second call creates the new form before the assignment destroys the old one, so both exist
    // for a moment. Tests that replace the model between two builds reset the form first.
    void build() { form = std::make_unique<HfGui>(&model, nullptr); }
    // The form keeps a pointer to model and has to go before it. The order of the two members
    // below would give the same result; here it happens while the fixture is still complete.
    void TearDown() override { form.reset(); }
    // The object that the form reads and writes directly. Tests change it behind the form's back
    // to see what a reload or a write-back makes of it.
    morvellattice::ModelData model;
    // Null until build() is called.
    std::unique_ptr<HfGui> form;
};

// Walks through what the constructor adds to the bare designer form: the global instance pointer,
// the list of event types, wider ranges, hidden widgets and the table models.
TEST_F(Form, constructionOverADefaultModel) {
    build();
    EXPECT_EQ(form.get(), hfGuiInstance);
    // The loading state has to be over when the constructor returns.
    EXPECT_FALSE(form->isLoading());
    EXPECT_EQ(&model, form->model());
    EXPECT_EQ(0, namedChild<QTabWidget>(*form, "mainTab")->currentIndex());

    // An assertion rather than an expectation, because the loop below relies on the three entries.
    ASSERT_EQ(3, namedChild<QComboBox>(*form, "msEventTypeCb")->count());
    const char* const events[] = {"Shear Events", "Tensile Events", "Shear and Tensile Events"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QLatin1String(events[i]), namedChild<QComboBox>(*form, "msEventTypeCb")->itemText(i));
        // Each entry carries its own index as data. That number is what the model stores as event
        // type, so reordering the entries without their data would change the meaning of stored
        // models.
        EXPECT_EQ(i, namedChild<QComboBox>(*form, "msEventTypeCb")->itemData(i).toInt());
    }
    EXPECT_EQ(model.microseismicityEventType, namedChild<QComboBox>(*form, "msEventTypeCb")->currentData().toInt());

    // Line edits of this kind show six digits after the point in exponent form, so 0.0001 reads
    // 1.000000e-04.
    EXPECT_EQ(QStringLiteral("1.000000e-04"), namedChild<QLineEdit>(*form, "simpPressureDropRelaxFactEdt")->text());
    // The designer form stops at 10000000; the form class lifts the limit so that large pressures
    // are not cut off.
    EXPECT_EQ(std::numeric_limits<double>::max(), namedChild<QDoubleSpinBox>(*form, "fluidUPresDsb")->maximum());
    EXPECT_EQ(std::numeric_limits<double>::max(), namedChild<QDoubleSpinBox>(*form, "gradientPresDsb")->maximum());
    EXPECT_FALSE(namedChild<QGroupBox>(*form, "implicitSolverDataGb")->isEnabled())
        << "a time-step factor of exactly 1";
    // The form is not shown in this test, so isVisible() would be false for its other widgets too.
    // isHidden() tells whether the widget itself was hidden.
    EXPECT_TRUE(namedChild<QLabel>(*form, "slipThresholdLbl")->isHidden());
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(*form, "slipThresholdDsb")->isHidden());

    // Every bound table view has its controller's header.
    const std::pair<QTableView*, const char*> tables[] = {
        {namedChild<QTableView>(*form, "featSeamTableView"), "Name"},
        {namedChild<QTableView>(*form, "featJointSetTableView"), "Descr."},
        {namedChild<QTableView>(*form, "historyTableView"), "History Description"},
        {namedChild<QTableView>(*form, "hfBoreholeTableView"), "name"},
        {namedChild<QTableView>(*form, "resolutionSpecTableView"), "Name"},
        {namedChild<QTableView>(*form, "depletionTableView"), "Name"},
        {namedChild<QTableView>(*form, "simSequenceTableView"), "Name"},
        {namedChild<QTableView>(*form, "wellGeometryTableView"), "Well Name"},
        {namedChild<QTableView>(*form, "propConductivityVsStressTbl"), "Fract. permability (m^2)"},
        {namedChild<QTableView>(*form, "propVelVsConcentrationTbl"), "Settling velocity(dimensionless)"}};
    for (const auto& [view, header] : tables) {
        // Stops at a view without a model, since the lines below dereference it. The text of the
        // first column then tells whether the view got the model meant for it and not that of
        // another table.
        ASSERT_NE(nullptr, view->model()) << view->objectName().toStdString();
        EXPECT_EQ(0, view->model()->rowCount());
        EXPECT_EQ(QLatin1String(header), view->model()->headerData(0, Qt::Horizontal).toString());
    }
    // Destroyed here so that the clearing of the global pointer can be checked. The reset in
    // TearDown then finds nothing left to do.
    form.reset();
    EXPECT_EQ(nullptr, hfGuiInstance);
}

// The library has to be filled before build(), because the constructor works out the value. Of
// 5.5e10 and 1.25e10 the second is the smaller and appears as 1.250000e+10. Both materials also
// become entries of the selection box.
TEST_F(Form, referenceYoungsModulusIsTheSmallestOfTheRockLibrary) {
    model.materials["granite"].youngsModulus = 5.5e10;
    model.materials["shale"].youngsModulus = 1.25e10;
    build();
    EXPECT_EQ(QStringLiteral("1.250000e+10"), namedChild<QLineEdit>(*form, "simpReferenceYoungModulusEdt")->text());
    EXPECT_EQ(2, namedChild<QComboBox>(*form, "rockMaterialCb")->count());
}

// The group is open for factors above 1 and closed for 1 and below. The box shows five decimals,
// so 1.00001 is the first value above the limit that it can hold. Every factor is tried on two
// paths, through the constructor and through the box's own signal.
TEST_F(Form, implicitSolverFollowsTheFluidTimeStepFactor) {
    const std::pair<double, bool> cases[] = {{1.0, false}, {1.00001, true}, {0.5, false}, {2.0, true}};
    for (const auto& [factor, enabled] : cases) {
        model.fluidTimeStepFactor = factor;
        // Builds a new form for each factor, so that the state comes from the constructor and not
        // from the signal handling of the round before.
        build();
        EXPECT_EQ(enabled, namedChild<QGroupBox>(*form, "implicitSolverDataGb")->isEnabled())
            << "after construction at " << factor;
        // After construction the box already shows the factor, and setValue with an unchanged
        // value emits no signal. Going through 1.0 first makes the second call a real change; in
        // the case of 1.0 itself neither call has an effect.
        namedChild<QDoubleSpinBox>(*form, "fluidTimeStepFactorDsb")->setValue(1.0);
        namedChild<QDoubleSpinBox>(*form, "fluidTimeStepFactorDsb")->setValue(factor);
        EXPECT_EQ(enabled, namedChild<QGroupBox>(*form, "implicitSolverDataGb")->isEnabled()) << "typed " << factor;
    }
}

// Asks the validators directly, without typing. Invalid means the text can no longer become good,
// Intermediate means it may with further typing, and so may remain in the field. Such leftovers
// are what updateModelData() has to deal with later.
TEST_F(Form, validatorsRefuseValuesOutOfTheirRange) {
    build();
    struct Case {
        QLineEdit* edit;
        const char* text;
        QValidator::State state;
    };
    // The stress fields take three decimals, so 12.345 passes and the fourth digit of 12.3456 is
    // refused. A minus sign is Invalid where the lower limit is not negative, as for the lengths.
    // Numbers that are merely outside the range, such as 0 or 2 for the convergence factor, are
    // Intermediate.
    const Case cases[] = {
        {namedChild<QLineEdit>(*form, "stressSigma1MagEdt"), "12.345", QValidator::Acceptable},
        {namedChild<QLineEdit>(*form, "stressSigma2MagEdt"), "12.3456", QValidator::Invalid},
        {namedChild<QLineEdit>(*form, "stressSigma3MagEdt"), "-1e13", QValidator::Acceptable},
        {namedChild<QLineEdit>(*form, "overrideMinStressRefEdt"), "1e13", QValidator::Acceptable},
        {namedChild<QLineEdit>(*form, "rockLengthEdt"), "-1", QValidator::Invalid},
        {namedChild<QLineEdit>(*form, "rockWidthEdt"), "250", QValidator::Acceptable},
        {namedChild<QLineEdit>(*form, "rockHeightEdt"), "-0.5", QValidator::Invalid},
        {namedChild<QLineEdit>(*form, "stressCalibVelEdt"), "-2.5", QValidator::Acceptable},
        {namedChild<QLineEdit>(*form, "implicitConvergenceFactorEdt"), "1e-10", QValidator::Acceptable},
        {namedChild<QLineEdit>(*form, "implicitConvergenceFactorEdt"), "0", QValidator::Intermediate},
        {namedChild<QLineEdit>(*form, "implicitConvergenceFactorEdt"), "2", QValidator::Intermediate},
        {namedChild<QLineEdit>(*form, "simpPressureDropRelaxFactEdt"), "1e-9", QValidator::Intermediate},
        {namedChild<QLineEdit>(*form, "accumMomentEdt"), "1e20", QValidator::Acceptable},
        {namedChild<QLineEdit>(*form, "accumAvePipeLenEdt"), "-1", QValidator::Invalid},
        {namedChild<QLineEdit>(*form, "advectionTimeStepFactorEdt"), "1000000", QValidator::Intermediate},
    };
    for (const Case& c : cases) {
        ASSERT_NE(nullptr, c.edit->validator()) << c.edit->objectName().toStdString();
        // validate() takes text and position by non-const reference, so both have to be local
        // variables that it may change.
        QString text = QString::fromLatin1(c.text);
        int position = text.size();
        EXPECT_EQ(c.state, c.edit->validator()->validate(text, position))
            << c.edit->objectName().toStdString() << " " << c.text;
    }
}

// Switches the check box and compares the same widgets in both unit systems. The texts are
// compared as they stand, including their odd spacing and spelling, so a correction in the form
// has to be made here too.
TEST_F(Form, unitTextsFollowTheUnitCheckBox) {
    build();
    struct Case {
        QWidget* widget;
        const char* si;
        const char* field;
    };
    const Case cases[] = {
        {namedChild<QGroupBox>(*form, "referencePointGb"), "Reference Point (m)", "Reference Point (ft)"},
        {namedChild<QGroupBox>(*form, "geometryGb"), "Geometry (m)", "Geometry (ft)"},
        {namedChild<QGroupBox>(*form, "stressGb"), "In-situ stress (MPa) - Gradient (MPa/m)",
         "In-situ stress (psi) - Gradient (psi/ft)"},
        {namedChild<QCheckBox>(*form, "gradientPressureChk"), "Pressure gradient.(MPa/m)", "Pressure gradient(psi/ft)"},
        {namedChild<QLabel>(*form, "rockInitTempLb"), "Initial temperarure (C)", "Initial temperarure (F)"},
        {namedChild<QGroupBox>(*form, "sinkGeometryGb"), "Geometry  (m)", "Geometry (ft)"},
        {namedChild<QGroupBox>(*form, "subGridExtentGb"), "Extent (cm)", "Extent (ft)"},
        {namedChild<QLabel>(*form, "simplifiedMaxFluidTimeStepLbl"), "Maximum time step (sec)",
         "Maximum time step (min)"},
        {namedChild<QLabel>(*form, "sinkPressureLbl"), "Constant pressure (MPa)",
         "Constant pressure (psi)"}, // a constant-pressure sink
    };
    // Returns the title for everything that is neither label nor button, without checking the
    // cast. The table above therefore may hold labels, buttons and group boxes only.
    const auto shown = [](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
        return qobject_cast<QGroupBox*>(w)->title();
    };
    // The first round sets SI units. If the box is already clear, setChecked emits nothing and the
    // round checks the texts that the construction left; the second round then checks the switch.
    for (const bool fieldUnits : {false, true}) {
        namedChild<QCheckBox>(*form, "useFieldUnitsChk")->setChecked(fieldUnits);
        for (const Case& c : cases)
            EXPECT_EQ(QString::fromUtf8(fieldUnits ? c.field : c.si), shown(c.widget))
                << c.widget->objectName().toStdString();
        // The header belongs to the table's model and not to a widget of the form, so it has to be
        // updated separately and is checked separately.
        EXPECT_EQ(fieldUnits ? QStringLiteral("Stress (psi)") : QStringLiteral("Stress (MPa)"),
                  namedChild<QTableView>(*form, "propConductivityVsStressTbl")
                      ->model()
                      ->headerData(1, Qt::Horizontal)
                      .toString());
    }
}

// Runs through three groups of options that lock each other, in one sequence where each step
// starts from the state the former one left. Reordering the steps changes what the later
// expectations mean.
TEST_F(Form, exclusiveOptionsDisableEachOther) {
    build();
    namedChild<QCheckBox>(*form, "solutionFluidFlowRb")->setChecked(true);
    namedChild<QCheckBox>(*form, "solutionCarterLeakoffRb")->setChecked(true);
    // Enabled by hand so that the next step does not depend on whether the Carter option has
    // locked this box.
    namedChild<QCheckBox>(*form, "solutionMatrixFlowRb")->setEnabled(true);
    namedChild<QCheckBox>(*form, "solutionMatrixFlowRb")->setChecked(true);
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "solutionCarterLeakoffRb")->isChecked());
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "solutionCarterLeakoffRb")->isEnabled());
    // Clearing the matrix option unlocks the Carter option but does not bring back its check mark,
    // so the user has to choose again.
    namedChild<QCheckBox>(*form, "solutionMatrixFlowRb")->setChecked(false);
    EXPECT_TRUE(namedChild<QCheckBox>(*form, "solutionCarterLeakoffRb")->isEnabled());
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "solutionCarterLeakoffRb")->isChecked());
    // Without fluid flow both dependent options are locked. The model's flag changes at once
    // through the signal; updateModelData() is not called in this test.
    namedChild<QCheckBox>(*form, "solutionFluidFlowRb")->setChecked(false);
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "solutionMatrixFlowRb")->isEnabled());
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "solutionCarterLeakoffRb")->isEnabled());
    EXPECT_FALSE(model.fluidFlowOption);

    // The sub-lattice and the flat joint model exclude each other. Switching one on locks the
    // other's box, switching it off unlocks it, and the steps below try both directions.
    namedChild<QCheckBox>(*form, "subGridActiveChk")->setChecked(true);
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "fjModelActiveChk")->isEnabled());
    EXPECT_TRUE(namedChild<QGroupBox>(*form, "subGridExtentGb")->isEnabled());
    namedChild<QCheckBox>(*form, "subGridActiveChk")->setChecked(false);
    EXPECT_TRUE(namedChild<QCheckBox>(*form, "fjModelActiveChk")->isEnabled());
    namedChild<QCheckBox>(*form, "fjModelActiveChk")->setChecked(true);
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "subGridActiveChk")->isEnabled());
    namedChild<QCheckBox>(*form, "fjModelActiveChk")->setChecked(false);
    EXPECT_TRUE(namedChild<QCheckBox>(*form, "subGridActiveChk")->isEnabled());

    // Forbidding aperture changes locks the two history cap fields and the cap group, which have
    // no meaning then. Allowing them again has to unlock the history fields.
    namedChild<QCheckBox>(*form, "allowApertureChangeCbx")->setChecked(false);
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(*form, "histSaApertureCapDsb")->isEnabled());
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "histSaUseThisApertureCapChk")->isEnabled());
    EXPECT_FALSE(namedChild<QGroupBox>(*form, "applyApertyreCapGb")->isEnabled());
    namedChild<QCheckBox>(*form, "allowApertureChangeCbx")->setChecked(true);
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(*form, "histSaApertureCapDsb")->isEnabled());
    EXPECT_TRUE(namedChild<QCheckBox>(*form, "histSaUseThisApertureCapChk")->isEnabled());
}

// The flat joint model can come in through a single seam, although its own check box is clear. The
// seam has to be in the model before build(), because the constructor takes the lock from it.
TEST_F(Form, flatJointSeamKeepsTheSubLatticeOff) {
    auto* seam = new morvellattice::Seam;
    seam->setSpringModel(QStringLiteral("Flat Joint Model"));
    model.seams.push_back(seam);
    build();
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "subGridActiveChk")->isEnabled());
    EXPECT_EQ(1, namedChild<QTableView>(*form, "featSeamTableView")->model()->rowCount());
}

// A dataset that selects both the flat joint model (its box, or a seam on
// it) and the sub-lattice asks at load which stays; the answer is what the
// model takes when the form is written.
TEST_F(Form, flatJointAndSubLatticeTogetherAskWhichStays) {
    // Yes keeps the sub-lattice and No keeps the flat joint model. In the last case only a seam
    // uses flat joints, yet after No the flat joint box itself is expected to be checked and its
    // flag stored.
    const struct {
        const char* what;
        bool box, seam;
        // The button's text with its ampersand, which marks the shortcut key in Qt, so it belongs
        // to the string.
        const char* button;
        bool flatJoint; // what stays: the flat joint model, else the sub-lattice
    } cases[] = {
        {"the box, Yes", true, false, "&Yes", false},
        {"the box, No", true, false, "&No", true},
        {"a seam only, No", false, true, "&No", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from a default model. That is possible because the form of the previous
        // round has been reset at the end of the loop and no longer points to the old contents.
        model = morvellattice::ModelData();
        model.flatJointModelActive = c.box;
        model.subgridActive = true;
        if (c.seam) {
            auto* seam = new morvellattice::Seam;
            seam->setSpringModel(QStringLiteral("Flat Joint Model"));
            model.seams.push_back(seam);
        }
        // Collects title and text of each box that opens, joined by a bar, so that the number of
        // questions can be checked as well as their wording.
        QStringList asked;
        {
            // The question is asked inside build(), which does not return before it is answered,
            // so the handler has to stand ready first. The block ends its life right after the
            // construction.
            auto answer = modal::answer([&](QWidget* w) {
                asked << w->windowTitle() + QLatin1Char('|') + modal::text(w);
                modal::press(w, c.button);
            });
            build();
        }
        // Ends the test if nothing was asked, because first() must not be called on an empty list.
        ASSERT_EQ(1, asked.size());
        EXPECT_EQ(QStringLiteral("Invalid settings|Flat joint model and Sub-grid are selected.\nPress 'YES' to leave "
                                 "Sub-grid active or 'NO' to unselect it (will leave flat joint selected)"),
                  asked.first());
        // The option that stays is checked and open, the other is cleared and locked, so the two
        // boxes end up in the same state as after a choice by hand.
        EXPECT_EQ(c.flatJoint, namedChild<QCheckBox>(*form, "fjModelActiveChk")->isChecked());
        EXPECT_EQ(c.flatJoint, namedChild<QCheckBox>(*form, "fjModelActiveChk")->isEnabled());
        EXPECT_EQ(!c.flatJoint, namedChild<QCheckBox>(*form, "subGridActiveChk")->isChecked());
        EXPECT_EQ(!c.flatJoint, namedChild<QCheckBox>(*form, "subGridActiveChk")->isEnabled());
        // The answer has changed the widgets; this call carries it over into the model, where both
        // flags were or could be set before.
        form->updateModelData();
        EXPECT_EQ(c.flatJoint, model.flatJointModelActive);
        EXPECT_EQ(!c.flatJoint, model.subgridActive);
        form.reset();
    }
    // one of the two alone asks nothing
    model = morvellattice::ModelData();
    model.subgridActive = true;
    // Here the handler is only a guard. It would note an unwanted question, and the list has to
    // stay empty.
    QStringList asked;
    {
        auto answer = modal::answer([&](QWidget* w) {
            asked << modal::text(w);
            modal::escape(w);
        });
        build();
    }
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "fjModelActiveChk")->isEnabled());
    EXPECT_TRUE(namedChild<QCheckBox>(*form, "subGridActiveChk")->isChecked());
}

// The spin box itself allows 0 to 2, so a value outside 0.6 to 1.2 can be entered and is then
// corrected by the form with a message. 1.5 goes to the upper limit 1.2 and 0.4 to the lower limit
// 0.6.
TEST_F(Form, fluidResolutionOutsideItsRangeIsSetBack) {
    build();
    QDoubleSpinBox* box = namedChild<QDoubleSpinBox>(*form, "fluidResolutionDsb");
    const std::pair<double, double> cases[] = {{1.5, 1.2}, {0.4, 0.6}};
    for (const auto& [typed, kept] : cases) {
        QString text;
        // Has to exist before setValue, since the message box opens inside that call. A new one
        // for each round gives each message its own empty string.
        const auto answer = answerOk(text);
        box->setValue(typed);
        EXPECT_DOUBLE_EQ(kept, box->value());
        EXPECT_EQ(QStringLiteral("The possible values for this fied are in the range '0.6'and '1.2'"), text);
    }
    // Both limits belong to the allowed range. No answer is prepared here, because these values
    // must not open a box.
    for (const double accepted : {0.6, 1.2, 0.9}) {
        box->setValue(accepted);
        EXPECT_DOUBLE_EQ(accepted, box->value());
    }
}

// The feature buttons act on the joint-set or seam table only on the
// features tab, by the feature page's position; the borehole buttons only on
// the hydraulic-fracturing tab.
TEST_F(Form, tableButtonsActOnlyOnTheirTab) {
    // Two of each kind, so that a deletion leaves one behind and a click without effect can be
    // told from one that emptied the list.
    for (int i = 0; i < 2; ++i) {
        auto* set = new morvellattice::JointSetStat;
        set->itemId = i + 1;
        model.jointSets.push_back(set);
        auto* seam = new morvellattice::Seam;
        seam->setLabel(QStringLiteral("s%1").arg(i));
        seam->setSeamId(i + 1);
        model.seams.push_back(seam);
    }
    // The ids above are given by hand, so the counters are set to the highest one used.
    model.lastJointSetId = 2;
    model.seamIdCounter = 2;
    model.boreholes.resize(2);
    model.boreholes[0].name = QStringLiteral("W1");
    model.boreholes[1].name = QStringLiteral("W2");
    build();
    // The last three fields are the list sizes after the click. The rows share one model, so each
    // starts from the result of the row before: the first three change nothing, then one joint set
    // and one seam go, two borehole clicks on wrong tabs do nothing, and on tab 3 a deletion gives
    // 1 and a clone 2 again. Rows cannot be moved or left out on their own.
    const struct {
        int mainTab, featurePage;
        QPushButton* button;
        size_t jointSets, seams, boreholes;
    } cases[] = {
        {0, 0, namedChild<QPushButton>(*form, "featureDeleteBt"), 2, 2, 2},
        {2, 2, namedChild<QPushButton>(*form, "featureDeleteBt"), 2, 2, 2}, // fluid page
        {2, 5, namedChild<QPushButton>(*form, "featureDeleteBt"), 2, 2, 2}, // sink page
        {2, 0, namedChild<QPushButton>(*form, "featureDeleteBt"), 1, 2, 2},
        {2, 1, namedChild<QPushButton>(*form, "featureDeleteBt"), 1, 1, 2},
        {0, 0, namedChild<QPushButton>(*form, "clusterDeleteBt"), 1, 1, 2},
        {2, 0, namedChild<QPushButton>(*form, "clusterCloneBt"), 1, 1, 2},
        {3, 0, namedChild<QPushButton>(*form, "clusterDeleteBt"), 1, 1, 1},
        {3, 0, namedChild<QPushButton>(*form, "clusterCloneBt"), 1, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button->objectName().toStdString() << " on tab " << c.mainTab << "/"
                                        << c.featurePage);
        // Selects the first row in all three tables before every click. A button that does nothing
        // then does so because of the tab and not for want of a selection, and a deletion in the
        // round before cannot leave a table without one.
        for (QTableView* view :
             {namedChild<QTableView>(*form, "featJointSetTableView"),
              namedChild<QTableView>(*form, "featSeamTableView"), namedChild<QTableView>(*form, "hfBoreholeTableView")})
            selectRows(view, {0});
        // The tabs are set for every row, including the page inside the features tab, so no row
        // depends on the page that the one before left open.
        namedChild<QTabWidget>(*form, "mainTab")->setCurrentIndex(c.mainTab);
        namedChild<QTabWidget>(*form, "tabWidgetFeatures")->setCurrentIndex(c.featurePage);
        c.button->click();
        EXPECT_EQ(c.jointSets, model.jointSets.size());
        EXPECT_EQ(c.seams, model.seams.size());
        EXPECT_EQ(c.boreholes, model.boreholes.size());
    }
}

// The extent lies below and behind the origin: x runs from minus the length to 0, y from minus
// half the width to plus half the width, z starts at minus the height. A width of 40 therefore
// gives -20 to 20.
TEST_F(Form, subLatticeExtentIsBoundedByTheModelSize) {
    build();
    model.length = 100;
    model.width = 40;
    model.height = 60;
    // The sizes were put into the model without the form noticing. The changed text is what makes
    // it work out the ranges again, and it repeats the length already set so that field and model
    // agree.
    namedChild<QLineEdit>(*form, "rockLengthEdt")->setText(QStringLiteral("100"));
    EXPECT_EQ(-100.0, namedChild<QDoubleSpinBox>(*form, "subGridBottomXDsb")->minimum());
    EXPECT_EQ(0.0, namedChild<QDoubleSpinBox>(*form, "subGridTopXDsb")->maximum());
    EXPECT_EQ(-20.0, namedChild<QDoubleSpinBox>(*form, "subGridBottomYDsb")->minimum());
    EXPECT_EQ(20.0, namedChild<QDoubleSpinBox>(*form, "subGridTopYDsb")->maximum());
    EXPECT_EQ(-60.0, namedChild<QDoubleSpinBox>(*form, "subGridTopZDsb")->minimum());
}

// The onUpdate slots let other code set a value from outside. They change widget and model
// together, without updateModelData(), except where the expectations below say otherwise.
TEST_F(Form, valuesPushedIntoTheFormReachTheModel) {
    build();
    form->onUpdateSimpPressureDropRelaxFact(0.25);
    EXPECT_EQ(QStringLiteral("2.500000e-01"), namedChild<QLineEdit>(*form, "simpPressureDropRelaxFactEdt")->text());
    EXPECT_EQ(0.25, model.simplifiedPressureDropRelaxationFactor);
    // A neighbour with nearly the same name, checked to make sure that the slot wrote to the right
    // factor.
    EXPECT_EQ(1.0, model.simplifiedRelaxationFactor);
    // The slot takes a floating-point number for a count and cuts off the fraction, so 7.9 becomes
    // 7 and not 8.
    form->onUpdateSimplifiedMaxNoMechSteps(7.9);
    EXPECT_EQ(7, namedChild<QSpinBox>(*form, "simplifiedMaxNoMechStepsDsb")->value());
    EXPECT_EQ(7, model.simplifiedMaxMechanicalSteps);
    form->onUpdateFluidMaxTimeStep(12.5);
    EXPECT_EQ(QStringLiteral("1.250000e+01"), namedChild<QLineEdit>(*form, "simplifiedMaxFluidTimeStepEdt")->text());
    EXPECT_EQ(12.5, model.simplifiedMaxTimeStep);
    form->onUpdateFluidTimeStepFactor(2.0);
    EXPECT_EQ(2.0, form->fluidTimeStepFactor());
    EXPECT_EQ(2.0, model.fluidTimeStepFactor);
    EXPECT_TRUE(namedChild<QGroupBox>(*form, "implicitSolverDataGb")->isEnabled());
    // -1 is the lowest value of this box and has to pass through unchanged.
    form->onUpdateHistorySamplingInterval(-1);
    EXPECT_EQ(-1, namedChild<QSpinBox>(*form, "historySamapleIntervalSb")->value());
    EXPECT_EQ(-1, model.historySamplingInterval);
    // Remembered because this slot is the exception: it changes the box and leaves the model's
    // magnitude as it was.
    const double magnitude = model.microseismicityMinMagnitude;
    form->onUpdateEventMinMag(-2.5);
    EXPECT_EQ(-2.5, namedChild<QDoubleSpinBox>(*form, "msEventMinMagDsb")->value());
    EXPECT_EQ(magnitude, model.microseismicityMinMagnitude);
    // The first vector is the reference point, the second the size in the order length, width,
    // height. So 200, 100 and 50 go to the three line edits with eight decimals, and the 20 goes
    // to the north coordinate.
    form->setGeometry(DVect3(10, 20, 30), DVect3(200, 100, 50));
    EXPECT_EQ(QStringLiteral("2.00000000e+02"), namedChild<QLineEdit>(*form, "rockLengthEdt")->text());
    EXPECT_EQ(QStringLiteral("1.00000000e+02"), namedChild<QLineEdit>(*form, "rockWidthEdt")->text());
    EXPECT_EQ(QStringLiteral("5.00000000e+01"), namedChild<QLineEdit>(*form, "rockHeightEdt")->text());
    EXPECT_EQ(20.0, namedChild<QDoubleSpinBox>(*form, "rockRefPointNorthDsb")->value());
    // Title and hint go opposite ways: while the feature is active, the hint says how to
    // deactivate it.
    for (const bool active : {true, false}) {
        form->onUpdateActivateMicroseismicity(active);
        EXPECT_EQ(active ? QStringLiteral("Microseismicity is Active") : QStringLiteral("Microseismicity is Inactive"),
                  namedChild<QGroupBox>(*form, "microseismicityGb")->title());
        EXPECT_EQ(active,
                  namedChild<QLabel>(*form, "microseismicityLbl")->text().startsWith(QStringLiteral("Deactivate MS")));
    }
}

TEST_F(Form, aDeletedRockMaterialIsReplacedWithAWarning) {
    // The index operator of the map creates an entry with default values; here only the names
    // matter.
    model.materials["granite"];
    model.materials["shale"];
    model.material = "shale";
    build();
    QComboBox* box = namedChild<QComboBox>(*form, "rockMaterialCb");
    EXPECT_EQ(QStringLiteral("shale"), box->currentText());
    // A refresh with the library unchanged has to keep the selection. No answer is prepared, so no
    // box may open at this point.
    form->refreshRockMaterials();
    EXPECT_EQ(QStringLiteral("shale"), box->currentText());

    // Removes the selected material without telling the form. The next refresh has to notice that
    // the name is gone, report it and move box and model to a remaining material, for which only
    // granite is left.
    model.materials.erase("shale");
    QString text;
    const auto answer = answerOk(text);
    form->refreshRockMaterials();
    EXPECT_EQ(QStringLiteral("Rock material property 'shale' was deleted. Please select a new material on 'Main "
                             "Rock/Geometry' tab"),
              text);
    EXPECT_EQ(QStringLiteral("granite"), box->currentText());
    EXPECT_EQ("granite", model.material);
}

// A name the library lacks leaves the box without a selection and the model
// with its name.
TEST_F(Form, aMaterialMissingFromTheLibraryIsKept) {
    model.materials["granite"];
    model.material = "basalt";
    model.proppant.conductivityTableName = QStringLiteral("curve A");
    build();
    // The box does not fall back to the first entry. Doing so would write granite over the name in
    // the model, and the name that the dataset asked for would be lost.
    EXPECT_EQ(-1, namedChild<QComboBox>(*form, "rockMaterialCb")->currentIndex());
    EXPECT_EQ("basalt", model.material);
    // The same rule for the conductivity curve, whose table is not loaded either.
    EXPECT_EQ(QStringLiteral("curve A"), model.proppant.conductivityTableName);
}

TEST_F(Form, boreholesOfAnotherDatasetAreAppended) {
    build();
    // Counts the change signal from here on, so signals of the construction do not enter the
    // count.
    QSignalSpy changed(form.get(), &HfGui::setChanged);
    const QString sample = QStringLiteral(DRAVO_SAMPLES_DIR "/block-well-small.xml");
    form->importBoreholes(sample);
    // The number depends on the sample file, so it is read and not written down. It has to be
    // above zero, or the doubling below would prove nothing and the element access would be out of
    // range.
    const size_t imported = model.boreholes.size();
    ASSERT_LT(0u, imported);
    EXPECT_EQ(1, changed.count());
    // Importing the same file again doubles the list. Boreholes of equal name are neither merged
    // nor replaced, so the first one of the second import has the name of the first one of all.
    form->importBoreholes(sample);
    ASSERT_EQ(2 * imported, model.boreholes.size());
    EXPECT_EQ(model.boreholes[0].name, model.boreholes[imported].name);
    EXPECT_EQ(int(2 * imported), namedChild<QTableView>(*form, "hfBoreholeTableView")->model()->rowCount());
    EXPECT_TRUE(model.materials.empty()) << "only the boreholes come over";
}

TEST_F(Form, aBoreholeImportThatFailsChangesNothing) {
    // Deletes itself with its contents at the end of the test.
    QTemporaryDir dir;
    // Returns the full path of the new file. The QFile closes when the lambda returns, so the
    // content is on disk before the import opens it.
    const auto write = [&](const char* name, const char* content) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    // A root without a version is the legacy format "1.0".
    const QString oldVersion = write("old.xml", "<?xml version=\"1.0\"?><DUVoduruded></DUVoduruded>");
    const QString otherVersion = write("other.xml", "<?xml version=\"1.0\"?><DUVoduruded version=\"3.1.0\"/>");
    const QString broken = write("broken.xml", "<?xml version=\"1.0\"?><DUVoduruded version=\"2.0.0\"><page");
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    // A value not of its item's kind in the borehole page refuses the file.
    QFile sample(QStringLiteral(DRAVO_SAMPLES_DIR "/block-well-small.xml"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    // Starts from the good sample and spoils a single number, so that the refusal can come from
    // nothing else in the file.
    QByteArray refused = sample.readAll();
    const QByteArray rate = "\"initial injection rate\" type=\"double\">3.000000000e-02<";
    // If the sample's text changes, replace() would find nothing and the file would load without
    // complaint; this stops the test with the true cause.
    ASSERT_GE(refused.indexOf(rate), 0);
    refused.replace(rate, "\"initial injection rate\" type=\"double\">3.0e-02x<");
    const QString refusedValue = write("refused.xml", refused.constData());
    // Expected beginnings of the messages. The line number 1035 belongs to the sample, so adding
    // or removing lines before that value there means changing it here.
    const std::pair<QString, QString> cases[] = {
        {oldVersion, QStringLiteral("Configuration file %1 has an incorrect version.").arg(oldVersion)},
        {otherVersion, QStringLiteral("Error reading config file: ")},
        {broken, QStringLiteral("Error reading config file: ")},
        {refusedValue, QStringLiteral("Error reading config file: Line 1035, page 'boreholes'")},
        {missing, QStringLiteral("Failed opening file '%1'. Error: ").arg(missing)},
    };
    build();
    QSignalSpy changed(form.get(), &HfGui::setChanged);
    for (const auto& [file, message] : cases) {
        QString text;
        const auto answer = answerOk(text);
        form->importBoreholes(file);
        // Only the start is compared, since the rest comes from the XML parser or the operating
        // system and differs between them.
        EXPECT_TRUE(text.startsWith(message)) << text.toStdString();
    }
    EXPECT_TRUE(model.boreholes.empty());
    // No failed import may mark the project as changed, and none may leave some boreholes behind.
    EXPECT_EQ(0, changed.count());
}

// Builds over a default model, changes the model directly and lets resetGui() fetch it again. This
// differs from filling the model before build(), because here the widgets already show other
// values.
TEST_F(Form, resetGuiShowsTheModelAgain) {
    build();
    model.length = 200;
    model.width = 100;
    model.height = 50;
    model.sigma1 = DVect3(12.5, 90, 0);
    model.modelResolution = 50;
    model.proppant.slurryViscosityEffect = 1;
    model.fluidFlowOption = false;
    model.historySamplingInterval = 250;
    model.boreholes.resize(2);
    QSignalSpy changed(form.get(), &HfGui::setChanged);
    form->resetGui();
    EXPECT_FALSE(form->isLoading());
    // The reload has to emit the signal at least once; how often is left open.
    EXPECT_LT(0, changed.count());
    const std::pair<QLineEdit*, const char*> texts[] = {
        {namedChild<QLineEdit>(*form, "rockLengthEdt"), "2.00000000e+02"},
        {namedChild<QLineEdit>(*form, "rockWidthEdt"), "1.00000000e+02"},
        {namedChild<QLineEdit>(*form, "stressSigma1MagEdt"), "12.500"},
        {namedChild<QLineEdit>(*form, "solutionParticleSizeEdt"), "5.00000000e+01"}};
    for (const auto& [edit, text] : texts)
        EXPECT_EQ(QLatin1String(text), edit->text()) << text;
    EXPECT_TRUE(namedChild<QCheckBox>(*form, "propEffectSlurryViscActiveChk")->isChecked());
    // The effect is a number with two meanings behind one check box: 1 selects the first formula
    // button, 2 the second, which the end of the test tries.
    EXPECT_TRUE(namedChild<QRadioButton>(*form, "propEffectSlurryViscKecksFormulaChk")->isChecked());
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "solutionMatrixFlowRb")->isEnabled());
    EXPECT_EQ(250, namedChild<QSpinBox>(*form, "historySamapleIntervalSb")->value());
    EXPECT_EQ(-200.0, namedChild<QDoubleSpinBox>(*form, "subGridBottomXDsb")->value())
        << "an unset extent shows the whole model";
    // Half of the width of 100. Together with the -200 for the length it shows that an unset
    // extent follows the same rules as the ranges.
    EXPECT_EQ(50.0, namedChild<QDoubleSpinBox>(*form, "subGridTopYDsb")->value());
    EXPECT_EQ(2, namedChild<QTableView>(*form, "hfBoreholeTableView")->model()->rowCount());
    // The designer form starts with this button disabled; after the reload of this model it has to
    // be open.
    EXPECT_TRUE(namedChild<QPushButton>(*form, "createInitialCracksBt")->isEnabled());
    EXPECT_EQ(200.0, model.length) << "a reload writes nothing back";
    model.proppant.slurryViscosityEffect = 2;
    form->resetGui();
    EXPECT_TRUE(namedChild<QRadioButton>(*form, "propEffectSlurryViscNoltesFormulaChk")->isChecked());
}

// Goes from widgets to model, in SI units first and in field units after that. In SI units
// pressures are shown in MPa and stored a million times larger, so 2.5 becomes 2500000; in field
// units 2.5 is stored as 2.5.
TEST_F(Form, writingBackStoresTheFormsValues) {
    build();
    namedChild<QDoubleSpinBox>(*form, "cavitationPressureDsb")->setValue(2.5);
    // An emptied field is stored as 0, not skipped.
    namedChild<QLineEdit>(*form, "overrideMinStressRefEdt")->clear();
    namedChild<QLineEdit>(*form, "implicitConvergenceFactorEdt")->clear();
    // setText does not consult the validator, so text that could not be typed gets into the field.
    // It is stored as 0, like an empty field.
    namedChild<QLineEdit>(*form, "stressSigma1MagEdt")->setText(QStringLiteral("abc"));
    namedChild<QLineEdit>(*form, "rockLengthEdt")->setText(QStringLiteral("1.5e2"));
    namedChild<QRadioButton>(*form, "accumDeterministicFloatQuadBt")->setChecked(true);
    // A marker that differs from the 4 in the box. As the matrix option stays clear, the
    // write-back must not touch the gradient, and the 7 has to survive.
    model.fluid.pressureGradient = 7;
    namedChild<QCheckBox>(*form, "presGradFractureChk")->setChecked(true);
    namedChild<QCheckBox>(*form, "presGradMatrixChk")->setChecked(false);
    namedChild<QDoubleSpinBox>(*form, "fluidUPresDsb")->setValue(3);
    namedChild<QDoubleSpinBox>(*form, "gradientPresDsb")->setValue(4);
    form->updateModelData();
    EXPECT_EQ(2500000.0, model.fluid.cavitationPressure);
    EXPECT_EQ(0.0, model.overrideMinStressReference);
    EXPECT_EQ(0.0, model.implicitConvergenceCriterion);
    EXPECT_EQ(0.0, model.sigma1.x());
    EXPECT_EQ(150.0, model.length);
    EXPECT_EQ(1, model.deterministicBehaviorType);
    EXPECT_EQ(3000000.0, model.fluid.uniformPressure);
    EXPECT_EQ(7.0, model.fluid.pressureGradient) << "the matrix box is clear";
    // The type encodes the two options: 1 for the fracture option alone, 4 for the matrix option
    // alone, as the second half shows.
    EXPECT_EQ(1, model.fluid.resetPressureType);

    namedChild<QCheckBox>(*form, "presGradFractureChk")->setChecked(false);
    namedChild<QCheckBox>(*form, "presGradMatrixChk")->setChecked(true);
    namedChild<QCheckBox>(*form, "useFieldUnitsChk")->setChecked(true);
    // Entered again after the change of units, so that the expected 2.5 does not depend on what
    // the change did to the shown number.
    namedChild<QDoubleSpinBox>(*form, "cavitationPressureDsb")->setValue(2.5);
    namedChild<QDoubleSpinBox>(*form, "gradientPresDsb")->setValue(4);
    form->updateModelData();
    EXPECT_EQ(2.5, model.fluid.cavitationPressure);
    // With the fracture option clear, the uniform pressure is stored as 0, although the box was
    // last set to 3.
    EXPECT_EQ(0.0, model.fluid.uniformPressure);
    EXPECT_EQ(4.0, model.fluid.pressureGradient);
    EXPECT_EQ(4, model.fluid.resetPressureType);
    EXPECT_TRUE(model.useFieldUnits);
}

// A model shown and written back is the model it was.
TEST_F(Form, aReloadedModelWritesBackUnchanged) {
    model.length = 300;
    model.width = 120;
    model.height = 80;
    // Has three decimals, as many as the field shows, so it can come back exactly from its text.
    // That keeps rounding out of this test.
    model.sigma2 = DVect3(-6543.125, 45, 10);
    model.azimuth = 30;
    model.modelResolution = 40;
    model.fluid.cavitationPressure = 2e6;
    model.fluid.sinkActive = true;
    model.fluid.sinkConstantPressureActive = false;
    model.thermalActive = true;
    model.temperatureBcEast = 55;
    model.fixEastTemperature = true;
    model.subgridActive = true;
    // Lies within the ranges that follow from the size above, -300 to 0, -60 to 60 and -80 to 0. A
    // larger extent would be cut by the spin boxes and could not come back equal.
    model.subgridExtent = DCube(DVect3(-300, -60, -80), DVect3(-10, 60, 0));
    model.seedValue = 42;
    model.historySamplingInterval = 100;
    model.proppant.slurryViscosityEffect = 1;
    model.apertureCapEffect = 1;
    build();
    // Copied after build(), so the comparison covers the write-back alone.
    const morvellattice::ModelData before = model;
    form->updateModelData();
    EXPECT_EQ(before.length, model.length);
    EXPECT_EQ(before.width, model.width);
    EXPECT_EQ(before.sigma2, model.sigma2);
    EXPECT_EQ(before.azimuth, model.azimuth);
    EXPECT_EQ(before.modelResolution, model.modelResolution);
    EXPECT_EQ(before.fluid.cavitationPressure, model.fluid.cavitationPressure);
    EXPECT_EQ(before.fluid.sinkActive, model.fluid.sinkActive);
    EXPECT_EQ(before.fluid.sinkConstantPressureActive, model.fluid.sinkConstantPressureActive);
    EXPECT_EQ(before.thermalActive, model.thermalActive);
    EXPECT_EQ(before.temperatureBcEast, model.temperatureBcEast);
    EXPECT_EQ(before.fixEastTemperature, model.fixEastTemperature);
    EXPECT_EQ(before.subgridActive, model.subgridActive);
    EXPECT_EQ(before.subgridExtent.lower(), model.subgridExtent.lower());
    EXPECT_EQ(before.subgridExtent.upper(), model.subgridExtent.upper());
    EXPECT_EQ(before.seedValue, model.seedValue);
    EXPECT_EQ(before.historySamplingInterval, model.historySamplingInterval);
    EXPECT_EQ(before.proppant.slurryViscosityEffect, model.proppant.slurryViscosityEffect);
    EXPECT_EQ(before.apertureCapEffect, model.apertureCapEffect);
    EXPECT_EQ(before.implicitConvergenceCriterion, model.implicitConvergenceCriterion);
}

namespace {

// The project file the writer makes of model.
std::string projectFile(morvellattice::ModelData& model, morvellattice::BatchSimulation& batch, const QString& path) {
    // The file is handed to the writer unopened. The result is read through a second QFile on the
    // same path, so it is what actually reached the disk. If reading fails, the empty string does
    // not match the reference.
    QFile file(path);
    morvellattice::HfData2File writer(&model);
    EXPECT_TRUE(writer.writeBd(&file, batch, nullptr)) << writer.errorString().toStdString();
    QFile written(path);
    return written.open(QIODevice::ReadOnly) ? written.readAll().toStdString() : std::string();
}

} // namespace

// The small sample through the form and back with no field touched: values
// shown rounded, a fluid name the list lacks, a Young's modulus of 0 and an
// unset sub-lattice extent (both shown by their defaults) all stay as loaded.
TEST_F(Form, anUneditedSampleWritesBackTheProjectFileItWasLoadedFrom) {
    QFile sample(QStringLiteral(DRAVO_SAMPLES_DIR "/block-well-small.xml"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    morvellattice::BatchSimulation batch;
    const QStringList messages = morvellattice::Kernel::loadXmlFile(sample, &model, &batch, nullptr);
    // The first entry of the list is the error text and is empty after a good load; the whole list
    // is printed if it is not.
    ASSERT_TRUE(messages.first().isEmpty()) << messages.join('\n').toStdString();
    QTemporaryDir dir;
    // Written before the form exists, as a baseline. If this comparison passes and the one at the
    // end fails, the difference was made by the form and not by loading or writing.
    const std::string loaded = projectFile(model, batch, dir.filePath(QStringLiteral("loaded.xml")));
    EXPECT_TRUE(golden::matchesBytes(DRAVO_FORM_GOLDEN_DIR "/block-well-small-written.xml", loaded));

    build();
    EXPECT_EQ(QString(), namedChild<QComboBox>(*form, "highViscFluidPropCb")->currentText())
        << "the sample's fluid is not in the list";
    // Write back, reload, write back again. The second pass catches values that the reload changed
    // on the screen and that the form would then take for edits.
    form->updateModelData();
    form->resetGui();
    form->updateModelData();
    // These three are shown as something else than they are: an empty selection, a computed
    // default and the extent of the whole model. None of the replacements may get into the model.
    EXPECT_EQ(QStringLiteral("YF125FlexD"), model.fluid.highViscosityFluidType);
    EXPECT_EQ(0.0, model.simplifiedReferenceYoungsModulus);
    EXPECT_TRUE(model.subgridExtent.isEmpty());
    EXPECT_TRUE(golden::matchesBytes(DRAVO_FORM_GOLDEN_DIR "/block-well-small-written.xml",
                                     projectFile(model, batch, dir.filePath(QStringLiteral("written.xml")))));
}

// An edited field is written as shown; one set back to what it showed before
// is written too (it changed the model in between).
TEST_F(Form, editedFieldsAreWrittenAndOthersKeepTheModelsValue) {
    // Both numbers have more digits than their boxes show: the azimuth appears as 30.123, the
    // gravity as 9.80665. Writing the shown values back would lose the rest.
    model.azimuth = 30.123456789;
    model.gravity = 9.80665123;
    build();
    namedChild<QDoubleSpinBox>(*form, "latticeGridEdgeDsb")->setValue(2.5);
    namedChild<QDoubleSpinBox>(*form, "azimuthDsb")->setValue(31);
    form->updateModelData();
    EXPECT_EQ(2.5, model.gridEdge);
    EXPECT_EQ(31.0, model.azimuth);
    EXPECT_EQ(9.80665123, model.gravity) << "shown rounded, kept exact";
    // This is the text the box had at the start. It is still stored, because the model holds 31 by
    // now; a comparison with the first shown value alone would miss the edit.
    namedChild<QDoubleSpinBox>(*form, "azimuthDsb")->setValue(30.123);
    form->updateModelData();
    EXPECT_EQ(30.123, model.azimuth);
    model.azimuth = 45.0; // set elsewhere: the form's unchanged box leaves it
    form->updateModelData();
    EXPECT_EQ(45.0, model.azimuth);
}

// A refused value is reported and the model keeps its last good one.
TEST_F(Form, refusedValuesAreReportedAndNotStored) {
    build();
    struct Case {
        QLineEdit* edit;
        const char* text;
        // Points into the fixture's model, so one loop can check different members in place,
        // before and after the write-back.
        double* member;
        const char* message; // empty: accepted
    };
    // The first three lie outside the ranges named in their messages: 2000000 is above 999999.999,
    // 1e-9 below 1e-08 and -5 below 0. The last one is good and shows that a write-back without
    // trouble opens no box.
    const Case cases[] = {
        {namedChild<QLineEdit>(*form, "simplifiedMaxFluidTimeStepEdt"), "2000000", &model.simplifiedMaxTimeStep,
         "Value for 'Maximum Fluid time step' may be in wrong format or outside the range 0 to 999999.999"},
        {namedChild<QLineEdit>(*form, "simpPressureDropRelaxFactEdt"), "1e-9",
         &model.simplifiedPressureDropRelaxationFactor,
         "Value for 'Simplified regime pressure drop relaxation factor' may be in wrong format or outside the range "
         "1e-08 to 1"},
        {namedChild<QLineEdit>(*form, "accumMomentEdt"), "-5", &model.momentAccumulatorLimit,
         "Value for 'Accumulator Limit for 64-bit integer' may be in wrong format or outside the range 0 to 1e+21"},
        {namedChild<QLineEdit>(*form, "advectionTimeStepFactorEdt"), "2.5", &model.advectionTimeStepFactor, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Read in each round, because the write-back of an earlier round stores the whole form and
        // may already have changed the member.
        const double before = *c.member;
        c.edit->setText(QString::fromLatin1(c.text));
        QString text;
        {
            const auto answer = answerOk(text);
            form->updateModelData();
        }
        // For the accepted value no box opens, so text stays empty and equals the empty message.
        EXPECT_EQ(QLatin1String(c.message), text);
        if (*c.message) {
            EXPECT_EQ(before, *c.member);
            c.edit->setText(QStringLiteral("0.5")); // good again for the next case
        } else {
            EXPECT_EQ(2.5, *c.member);
        }
    }
}

TEST_F(Form, anInvertedSubLatticeExtentIsReported) {
    build();
    // The size is set and the ranges are worked out before the values below are entered, since a
    // spin box cuts a value to the range it has at that moment.
    model.length = model.width = model.height = 100;
    namedChild<QLineEdit>(*form, "rockLengthEdt")->setText(QStringLiteral("100"));
    namedChild<QCheckBox>(*form, "subGridActiveChk")->setChecked(true);
    // Only x is inverted, with a bottom of -10 above a top of -20. In y the order is right, and in
    // z both ends are 0, which is not reported. The expected text therefore names x alone.
    namedChild<QDoubleSpinBox>(*form, "subGridBottomXDsb")->setValue(-10);
    namedChild<QDoubleSpinBox>(*form, "subGridTopXDsb")->setValue(-20);
    namedChild<QDoubleSpinBox>(*form, "subGridBottomYDsb")->setValue(-5);
    namedChild<QDoubleSpinBox>(*form, "subGridTopYDsb")->setValue(5);
    namedChild<QDoubleSpinBox>(*form, "subGridBottomZDsb")->setValue(0);
    namedChild<QDoubleSpinBox>(*form, "subGridTopZDsb")->setValue(0);
    QString text;
    const auto answer = answerOk(text);
    form->updateModelData();
    EXPECT_EQ(QStringLiteral("Value for sub Lattice grid 'Bottom (X)' (-10) is greater than 'Top (X) (-20)"), text);
    EXPECT_EQ(-10.0, model.subgridExtent.lower().x()) << "stored whatever the check finds";
}

// A value a field cannot show is reported, not clamped silently.
TEST_F(Form, modelValuesOutsideTheFieldsAreReported) {
    // One value above its box and one below: the seed box ends at 100 and the interval box starts
    // at -1. Both have to appear in the same message.
    model.seedValue = 12345;
    model.historySamplingInterval = -7;
    QString text;
    {
        // Lives for the construction only. The reload with good values further down runs without a
        // prepared answer, since it must not open a box.
        const auto answer = answerOk(text);
        build();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("seedDsb: 12345 (range 0 to 100)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("historySamapleIntervalSb: -7 (range -1 to 999999999)")))
        << text.toStdString();
    model.seedValue = 50;
    model.historySamplingInterval = 10;
    form->resetGui(); // nothing to report: no box
    EXPECT_EQ(50.0, namedChild<QDoubleSpinBox>(*form, "seedDsb")->value());
    // a reload reports too, and the model keeps what the box cannot show
    model.seedValue = 777;
    // Emptied first, otherwise the message of the construction could satisfy the check below.
    text.clear();
    {
        const auto answer = answerOk(text);
        form->resetGui();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("seedDsb: 777 (range 0 to 100)"))) << text.toStdString();
    form->updateModelData();
    // The box cannot hold 777 and shows something within its range. As nobody edited it, the
    // write-back leaves the model's number alone.
    EXPECT_EQ(777, model.seedValue);
}

} // namespace
