// The records of a batch step: the defaults of a new step, of its reset and of a
// new post-processing record, copies that own their resolution domains, the
// post-processing reset that keeps the fluid-element file, and the names of
// the post-processing folder and of the peak-value files.

#include "study/BatchSimulation.h"
#include "study/PostProcess.h"
#include "study/ResetLattice.h"

#include <gtest/gtest.h>

#include <cstring>

using morvellattice::BatchSimulationData;
using morvellattice::PostProcess;
using morvellattice::ResetLattice;
using morvellattice::ResolutionSpecification;

namespace {

// One row of a defaults table. Flags, enumerations, counts and reals are all widened to double so
// that a single loop can compare them, and member is the label a failing row prints.
struct Default {
    const char* member;
    double actual;
    double expected;
};

} // namespace

// A new step runs the mechanics alone, a step read without the flag too.
TEST(BatchStepRecord, defaultsOfANewStep) {
    const BatchSimulationData s;
    // Of the four physics flags the mechanical one alone starts at 1. The two factors start at
    // 1.0, the neutral value of a multiplier, so a step that never sets them scales nothing.
    const Default cases[] = {
        {"mechanicalFlag", double(s.mechanicalFlag), 1.0},
        {"elasticFlag", double(s.elasticFlag), 0.0},
        {"fluidFlag", double(s.fluidFlag), 0.0},
        {"thermalFlag", double(s.thermalFlag), 0.0},
        {"fluidFlowType", double(s.fluidFlowType), 0.0},
        {"simulationTimeType", double(s.simulationTimeType), 0.0},
        {"matrixStiffnessValue", s.matrixStiffnessValue, 1.0},
        {"equilibriumFluidTimeStepFactor", s.equilibriumFluidTimeStepFactor, 1.0},
        {"saveState", double(s.saveState), 0.0},
    };
    // The comparison is exact, without a tolerance. That holds because these defaults are plain
    // constants and not results of arithmetic. EXPECT_EQ goes on after a mismatch, so one run
    // lists all the members that differ.
    for (const Default& c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.member;
}

// Pins the value of each listed member after default construction. The table knows nothing of
// members it does not name, so a field added to ResetLattice needs its own row here, or a line
// below if it is a text, a vector or a list.
TEST(ResetLatticeRecord, defaultsOfANewStep) {
    const ResetLattice r;
    // The first rows hold the members whose default is not 0. Two of them are switches that start
    // on, allowApertureChange and importConnectedOnly; initialStateConnectedOnly, further down,
    // starts off despite the similar name. Many of the numbers have a separate Active flag that
    // starts at 0: historySamplingInterval is 500 while historySamplingActive is 0, and
    // simpMaxMechSteps is 5 while simpMaxMechStepsActive is 0. Number and flag are checked apart,
    // so a change to either one shows.
    const Default cases[] = {
        {"allowApertureChange", double(r.allowApertureChange), 1.0},
        {"importConnectedOnly", double(r.importConnectedOnly), 1.0},
        {"eventMinimumMagnitude", r.eventMinimumMagnitude, -5.0},
        {"combineMagnitudeRange", double(r.combineMagnitudeRange), 3.0},
        {"simpPressureDropRelaxFactor", r.simpPressureDropRelaxFactor, 0.0001},
        {"simpMaxMechSteps", r.simpMaxMechSteps, 5.0},
        {"simpRelaxFactor", r.simpRelaxFactor, 1.0},
        {"relaxationGridFactor", r.relaxationGridFactor, 2.0},
        {"depletionPressureFactor", r.depletionPressureFactor, 1.0},
        {"historySamplingInterval", double(r.historySamplingInterval), 500.0},
        {"fluidTimeStepFactor", r.fluidTimeStepFactor, 1.0},
        {"fluidMaxTimeStep", r.fluidMaxTimeStep, 1.0},
        {"advectionTimeStepFactor", r.advectionTimeStepFactor, 1.0},
        {"implicitConvergenceFactor", r.implicitConvergenceFactor, 1.0},
        {"fluidTimeStepFactorActive", double(r.fluidTimeStepFactorActive), 0.0},
        {"fluidMaxTimeStepActive", double(r.fluidMaxTimeStepActive), 0.0},
        {"advectionTimeStepActive", double(r.advectionTimeStepActive), 0.0},
        {"implicitConvergenceActive", double(r.implicitConvergenceActive), 0.0},
        {"transferTolerance", r.transferTolerance, 0.05},
        // every other switch off, every other number 0
        {"resetNodeDisplacement", double(r.resetNodeDisplacement), 0.0},
        {"resetSubGrid", double(r.resetSubGrid), 0.0},
        {"incrementCrackCounter", double(r.incrementCrackCounter), 0.0},
        {"resetCalibrationVelocity", double(r.resetCalibrationVelocity), 0.0},
        {"calibrationVelocity", r.calibrationVelocity, 0.0},
        {"initializeReferencePressure", double(r.initializeReferencePressure), 0.0},
        {"setFluidToRockTemperature", double(r.setFluidToRockTemperature), 0.0},
        {"removeCoreOpenHole", double(r.removeCoreOpenHole), 0.0},
        {"removeCorePerfTunnel", double(r.removeCorePerfTunnel), 0.0},
        {"removeCoreBoreholes", double(r.removeCoreBoreholes), 0.0},
        {"installCement", double(r.installCement), 0.0},
        {"installLiner", double(r.installLiner), 0.0},
        {"resetCasingTemperature", double(r.resetCasingTemperature), 0.0},
        {"resetCementTemperature", double(r.resetCementTemperature), 0.0},
        {"casingTemperature", r.casingTemperature, 0.0},
        {"cementTemperature", r.cementTemperature, 0.0},
        {"toggleMicroseismicity", double(r.toggleMicroseismicity), 0.0},
        {"microseismicityChoice", double(r.microseismicityChoice), 0.0},
        {"combineSlipEvents", double(r.combineSlipEvents), 0.0},
        {"eventMinimumActive", double(r.eventMinimumActive), 0.0},
        {"activateSink", double(r.activateSink), 0.0},
        {"activateMultistepping", double(r.activateMultistepping), 0.0},
        {"healMicrocracks", double(r.healMicrocracks), 0.0},
        {"resetSegmentTemperature", double(r.resetSegmentTemperature), 0.0},
        {"resetPressure", double(r.resetPressure), 0.0},
        {"resetPressureType", double(r.resetPressureType), 0.0},
        {"uniformPressure", r.uniformPressure, 0.0},
        {"applyPressureGradient", double(r.applyPressureGradient), 0.0},
        {"blendPressure", double(r.blendPressure), 0.0},
        {"gradientPressure", r.gradientPressure, 0.0},
        {"blendFactor", r.blendFactor, 0.0},
        {"gradientElevation", r.gradientElevation, 0.0},
        {"resetGridEdge", double(r.resetGridEdge), 0.0},
        {"gridEdge", r.gridEdge, 0.0},
        {"addPluggingBalls", double(r.addPluggingBalls), 0.0},
        {"removeDiversionBalls", double(r.removeDiversionBalls), 0.0},
        {"pluggingBallCount", double(r.pluggingBallCount), 0.0},
        {"applyProppantFines", double(r.applyProppantFines), 0.0},
        {"finesVolume", r.finesVolume, 0.0},
        {"reinstallSlipStrength", double(r.reinstallSlipStrength), 0.0},
        {"simpPressureDropRelaxActive", double(r.simpPressureDropRelaxActive), 0.0},
        {"simpRelaxFactorActive", double(r.simpRelaxFactorActive), 0.0},
        {"simpMaxMechStepsActive", double(r.simpMaxMechStepsActive), 0.0},
        {"resolutionGroupActive", double(r.resolutionGroupActive), 0.0},
        {"relaxationGridFactorActive", double(r.relaxationGridFactorActive), 0.0},
        {"applyProppantConcentration", double(r.applyProppantConcentration), 0.0},
        {"proppantMode", double(r.proppantMode), 0.0},
        {"jointVolumeFraction", r.jointVolumeFraction, 0.0},
        {"jointProppantConcentration", r.jointProppantConcentration, 0.0},
        {"proppantOption", double(r.proppantOption), 0.0},
        {"applyMaxProppantStress", double(r.applyMaxProppantStress), 0.0},
        {"maxProppantStress", r.maxProppantStress, 0.0},
        {"switchFluidType", double(r.switchFluidType), 0.0},
        {"depletionBuiltIn", double(r.depletionBuiltIn), 0.0},
        {"depletionGridFileActive", double(r.depletionGridFileActive), 0.0},
        {"depletionUniformGrid", double(r.depletionUniformGrid), 0.0},
        {"depletionConversion", double(r.depletionConversion), 0.0},
        {"depletionInitialPressure", r.depletionInitialPressure, 0.0},
        {"depletionGridRotation", r.depletionGridRotation, 0.0},
        {"resetSimulationTime", double(r.resetSimulationTime), 0.0},
        {"newSimulationTime", r.newSimulationTime, 0.0},
        {"resetThermalTimeStep", double(r.resetThermalTimeStep), 0.0},
        {"thermalTimeStepFactor", r.thermalTimeStepFactor, 0.0},
        {"historySamplingActive", double(r.historySamplingActive), 0.0},
        {"importInitialState", double(r.importInitialState), 0.0},
        {"initialStateConnectedOnly", double(r.initialStateConnectedOnly), 0.0},
        {"importFluidData", double(r.importFluidData), 0.0},
        {"fluidDataKind", double(r.fluidDataKind), 0.0},
        {"importTagActive", double(r.importTagActive), 0.0},
        {"importTag", double(r.importTag), 0.0},
        {"importValueActive", double(r.importValueActive), 0.0},
        {"importValue", r.importValue, 0.0},
        {"importConvertFactor", double(r.importConvertFactor), 0.0},
        {"importRotation", r.importRotation, 0.0},
    };
    // Exact equality also covers fractions such as 0.05 and 0.0001: a double initialised from the
    // same literal has the same bits. A member narrowed to float would fail here, because 0.05
    // rounded to float and widened again is another number.
    for (const Default& c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.member;
    // The one text that does not start empty; a label list left untouched reads "All", not "".
    EXPECT_EQ(QStringLiteral("All"), r.jointLabels);
    // The loop goes over addresses, so the record's own strings are read and not copies of them. A
    // failure here does not say which text was set, as no label is printed.
    for (const QString* text : {&r.linerMaterial, &r.linerCementMaterial, &r.newFluidType, &r.conductivityCurveName,
                                &r.depletionGridFile, &r.depletionPressureFile, &r.initialStateFile, &r.fluidDataFile})
        EXPECT_TRUE(text->isEmpty());
    // DVect3(0.0) sets all three components to 0. Both corners of importExtent are compared, so a
    // new record has an extent of zero size at the origin, not one that is merely small or
    // inverted.
    for (const DVect3* v :
         {&r.depletionTranslation, &r.importTranslation, &r.importExtent.lower(), &r.importExtent.upper()})
        EXPECT_EQ(DVect3(0.0), *v);
    // Both lists start without entries, so a new step brings no segment temperatures and no
    // resolution domains of its own.
    EXPECT_TRUE(r.segmentTemperatureValues.empty());
    EXPECT_TRUE(r.resolutionSpecifications.empty());
}

// Goes through the copy constructor, the assignment operator and self-assignment in turn. Each
// time the copy is changed, or the record assigned to itself, and then the source is read again:
// storage shared between two records would show up as a change in the source.
TEST(ResetLatticeRecord, aCopyOwnsItsDomainsAndSelfAssignmentKeepsTheRecord) {
    ResetLattice source;
    ResolutionSpecification domain;
    domain.resolutionName = QStringLiteral("near the well");
    // Two equal domains, so that the check below can read the second element as well as the count.
    source.resolutionSpecifications = {domain, domain};
    // The list mixes a number and a word, each element holding one of several types. The word is
    // built as std::string explicitly, so that the element holds exactly the type std::get asks
    // for below; std::get throws when another type is held.
    source.segmentTemperatureValues = {85.5, std::string("Loose")};
    ResetLattice copy(source);
    // Emptying the copy must leave the source at two domains.
    copy.resolutionSpecifications.clear();
    // ASSERT and not EXPECT, because the next line indexes element 1 and would read past the end
    // of a shorter list.
    ASSERT_EQ(2u, source.resolutionSpecifications.size());
    EXPECT_EQ(QStringLiteral("near the well"), source.resolutionSpecifications[1].resolutionName);
    // Built first and assigned afterwards on purpose: "ResetLattice assigned = source" would call
    // the copy constructor again and leave the assignment operator untested.
    ResetLattice assigned;
    assigned = source;
    // Writes through the assigned record: its second element turns from "Loose" to "Fixed", while
    // the source must still say "Loose".
    std::get<std::string>(assigned.segmentTemperatureValues[1]) = "Fixed";
    EXPECT_EQ("Loose", std::get<std::string>(source.segmentTemperatureValues[1]));

    // The reference names the same object, so the next line is a self-assignment without spelling
    // out source = source. An assignment operator that emptied its target before copying would
    // empty its own source here, and the count below would be 0 instead of 2.
    ResetLattice& same = source;
    source = same;
    ASSERT_EQ(2u, source.resolutionSpecifications.size());
    // The first element still holds the number 85.5 as a double; nothing above changed the
    // source's temperatures.
    EXPECT_EQ(85.5, std::get<double>(source.segmentTemperatureValues[0]));
}

// Checks the defaults first, then moves fields off them, calls reset() and reads them again. The
// first half gives the values the second half expects back, so a changed default has to be altered
// in both places.
TEST(PostProcessRecord, defaultsAndTheResetThatKeepsTheFluidElementFile) {
    PostProcess p;
    EXPECT_EQ(0.5, p.outputConnectivityThreshold);
    // 1e30 serves as "no upper limit": together with the minimum of 0.0 below, the creation-time
    // window lets practically any time from 0 on through.
    EXPECT_EQ(1e30, p.outputFilterFluidElemMaxCreationTime);
    EXPECT_EQ(0.0, p.outputFilterFluidElemMinCreationTime);
    EXPECT_EQ(0.0, p.outputMcGridEdge);
    EXPECT_EQ(0.0, p.apertureForConductivity);
    EXPECT_EQ(DVect3(0.0), p.outputMcGridExtent.lower());
    EXPECT_EQ(DVect3(0.0), p.outputMcGridExtent.upper());

    // Each field set here gets a value other than its default, otherwise the checks after reset()
    // would pass even if reset() did nothing. The two file names are set side by side because they
    // must fare differently.
    p.outputFluidElemFileName = QStringLiteral("fluid.csv");
    p.gridFileName = QStringLiteral("grid.cor");
    p.outputConnectivityThreshold = 0.9;
    p.outputFilterFluidElemMaxCreationTime = 10.0;
    p.outputMicroseismicity = true;
    p.useGlobalCoordinates = true;
    p.outputMcGridExtent = DCube(DVect3(-1.0), DVect3(1.0));
    p.reset();
    // The exception to the reset: this name survives, while gridFileName, set just after it, is
    // cleared. Code that reuses a record for another step must therefore overwrite the
    // fluid-element file name itself if it wants a different one.
    EXPECT_EQ(QStringLiteral("fluid.csv"), p.outputFluidElemFileName);
    EXPECT_TRUE(p.gridFileName.isEmpty());
    // 0.9 goes back to 0.5, and the time limit from 10.0 to 1e30: reset() restores the defaults of
    // a new record and does not simply write zeros.
    EXPECT_EQ(0.5, p.outputConnectivityThreshold);
    EXPECT_EQ(1e30, p.outputFilterFluidElemMaxCreationTime);
    EXPECT_FALSE(p.outputMicroseismicity);
    EXPECT_FALSE(p.useGlobalCoordinates);
    // The upper corner was moved to 1.0 in each component and has to return to the origin.
    EXPECT_EQ(DVect3(0.0), p.outputMcGridExtent.upper());
}

// These strings become part of paths on disk, so changing one also changes where results are
// written and looked for. The folder name carries its slash at both ends, and each file name
// starts with an underscore, ready to follow a stem.
TEST(PostProcessRecord, namesOfTheFolderAndOfThePeakFiles) {
    const struct {
        const char* actual;
        const char* expected;
    } cases[] = {
        {PostProcess::postProcDirNamedir(), "/post_process/"},
        {PostProcess::peakPressFilename(), "_peakPress.csv"},
        {PostProcess::maxFratureAreaFilename(), "_fracArea.csv"},
        {PostProcess::maxInjectionRateFilename(), "_peakInjRate.csv"},
    };
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char pointers would compare
    // addresses, which can differ for equal text.
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, c.actual);
}
