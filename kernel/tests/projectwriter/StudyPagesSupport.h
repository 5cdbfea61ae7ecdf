/*
 * Builders fill in the model, batch and study records, writeStudy passes them through HfData2File
 * with a chosen template, and the expectSame functions hold the records given to the writer
 * against those read back. Between the two, small text helpers cut pages, items and groups out of
 * the written bytes by plain searching, so they depend on the exact indentation and quoting of the
 * XML. No state is shared: each builder returns a new record by value, which a test may change
 * before writing. Most comparisons cover a selection of the fields, so setting a field in a
 * builder does not by itself mean it is compared.
 */
#pragma once
// Records and templates of the histories, simulation sequence, batch and
// parametric pages: fully populated records (every value off its default),
// the fixture template with those pages as the project template holds them,
// a write with a batch and a study, and field-by-field comparisons.

#include "WriterTestSupport.h"

#include "projectwriter/ProjectXmlFormat.h"
#include "study/ParametricStudy.h"

#include <QDomDocument>

#include <algorithm>
#include <string>

namespace studytest {

using namespace morvellattice;
using writertest::Written;

// The text is spliced into the template as it stands, so it has to be a run of page elements and
// not a document with a root of its own.
inline QByteArray studyPagesFixture() {
    return writertest::readAll(writertest::fixturePath(QStringLiteral("study-pages.xml")));
}

// templ without the named page.
inline QByteArray withoutPage(QByteArray templ, const char* name) {
    // The search text includes the eight spaces of indent and the closing bracket. A page at
    // another depth, or one with a further attribute after its name, is therefore not found, and a
    // name that merely begins the same way does not match.
    const int from = templ.indexOf(QByteArray("        <page name=\"") + name + "\">");
    // A page that is not there is no error. This lets studyTemplate run through its whole list of
    // names whatever the base template holds.
    if (from < 0) return templ;
    const QByteArray end("        </page>\n");
    // The count runs from the start of the page's indent through the newline after its end tag, so
    // no blank line is left. With the page at 100 and its end line at 400, 400 + 16 - 100 = 316
    // bytes go. The end line must have exactly this indent and follow the start tag.
    return templ.remove(from, templ.indexOf(end, from) + end.size() - from);
}

// templ with a comment ahead of the nth occurrence (from 0) of marker.
inline QByteArray withCommentBefore(QByteArray templ, const char* marker, int nth = 0) {
    int at = templ.indexOf(marker);
    // With nth = 0 the loop body does not run, and with nth = 2 it searches twice more, each time
    // one byte past the last hit. The test on at matters: after a miss at is -1, and searching
    // from at + 1 = 0 would find the first occurrence again and hide the miss.
    for (int i = 0; i < nth && at >= 0; ++i)
        at = templ.indexOf(marker, at + 1);
    // A missing marker is recorded as a test failure but does not end the function, because the
    // ASSERT macros cannot be used where a value is returned. The next line then hands templ back
    // unchanged instead of inserting at -1.
    EXPECT_GE(at, 0) << marker;
    return at < 0 ? templ : templ.insert(at, "<!-- a note -->");
}

// The fixture template with the study pages in place of its own.
inline QByteArray studyTemplate() {
    QByteArray t = writertest::fixtureTemplate();
    // The old pages go first, so that a name also present in the fixture is not left in the
    // template twice. A lookup by page name would otherwise meet the old page ahead of the new
    // one.
    for (const char* page : {"histories", "simulation sequence page", "batch simulation", "parametric study setup",
                             "parametric study run", "parametric study output"})
        t = withoutPage(t, page);
    // Matching the indent together with the end tag puts the insertion point at the start of that
    // line. The pages become the last children of the model element, and the end tag keeps its own
    // line.
    const int at = t.indexOf("    </model>");
    EXPECT_GT(at, 0);
    return t.insert(at, studyPagesFixture());
}

// The named page of templ in the writer's byte form.
inline QByteArray templatePage(const QByteArray& templ, const char* page) {
    // Parsing and serialising the whole template first gives the page the formatting of
    // projectXmlBytes instead of its own, which makes a byte comparison with a written page
    // meaningful. A template that does not parse is recorded as a failure, but the function still
    // goes on to return some text.
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(templ));
    return writertest::pageText(projectXmlBytes(doc), page);
}

// The result of the write is only carried back in Written and not checked here, so the same
// function serves writes that are expected to fail. A null study means a write without one. The
// default template is built anew, from the fixtures on disk, for each call that leaves it out.
inline Written writeStudy(ModelData& model, BatchSimulation& batch, ParametricStudyData* study = nullptr,
                          const QByteArray& templ = studyTemplate()) {
    writertest::Workspace ws;
    const QString templatePath = ws.path(QStringLiteral("hfconfig.xml"));
    EXPECT_TRUE(writertest::writeText(templatePath, templ));
    // The writer works on the caller's model through a pointer, so the model has to outlive the
    // call, and it is not a copy that the writer sees.
    HfData2File writer(&model);
    writer.setTemplatePath(templatePath);
    // The file is handed to writeBd unopened; nothing here opens or closes it.
    QFile file(ws.path(QStringLiteral("out.xml")));
    Written w;
    w.ok = writer.writeBd(&file, batch, study);
    w.error = writer.errorString();
    // The text is read back by path and not through the QFile object, so it shows what really
    // arrived on disk. It is filled in whether or not the write succeeded, so look at ok before
    // drawing conclusions from it.
    w.text = writertest::readAll(ws.path(QStringLiteral("out.xml")));
    return w;
}

inline Written writeStudy(ModelData& model) {
    // The batch has to be a named variable, since writeStudy takes it by non-const reference and a
    // temporary would not bind. It is left empty, so this form writes the model with no steps and
    // no study.
    BatchSimulation batch;
    return writeStudy(model, batch, nullptr);
}

// The text of the first item of that name in text; "<absent>" without one.
inline QByteArray itemText(const QByteArray& text, const char* name) {
    // The closing quote belongs to the search text, so asking for "startTime" cannot hit an item
    // whose name merely begins with it. The tag is left open after the quote so that further
    // attributes, or a self-closing end, still match.
    const QByteArray open = QByteArray("<item name=\"") + name + "\"";
    const int from = text.indexOf(open);
    // The marker text keeps a missing item apart from one that is present but empty, which gives
    // an empty array.
    if (from < 0) return "<absent>";
    const int gt = text.indexOf('>', from);
    // A self-closing item has no text. Without this test the search below would run on and return
    // the whitespace that follows the tag.
    if (text[gt - 1] == '/') return QByteArray();
    // In <item name="a">12</item> the bracket is at 14 and the next '<' at 17, so 17 - 14 - 1 = 2
    // bytes are taken from 15, giving "12". Entities are not decoded: an ampersand in a value
    // comes back in its escaped form.
    return text.mid(gt + 1, text.indexOf('<', gt) - gt - 1);
}

// The group of that name, from its start tag to its end tag.
inline QByteArray groupText(const QByteArray& text, const QByteArray& name) {
    const int from = text.indexOf("<group name=\"" + name + "\"");
    if (from < 0) return QByteArray();
    // This is the column of the start tag: with the preceding newline at 200 and the tag at 213,
    // 213 - 200 - 1 = 12 spaces. On the very first line lastIndexOf gives -1 and the sum still
    // comes out as the offset of the tag.
    const int indent = from - text.lastIndexOf('\n', from) - 1;
    // Groups can be nested, so the end tag is recognised by its indent. The leading newline makes
    // the match exact: an inner end tag with 16 spaces does not contain a newline followed by 12
    // spaces and the tag. The group's end tag must therefore stand on its own line, aligned with
    // the start tag.
    const QByteArray end = "\n" + QByteArray(indent, ' ') + "</group>";
    return text.mid(from, text.indexOf(end, from) + end.size() - from);
}

// Only the name and the east coordinate vary. Callers pass a different pair for a sequence (100.0)
// and for a batch step (250.0), so a domain that ends up under the wrong owner fails on both
// resolutionName and origin.
inline ResolutionSpecification domain(const char* name, double east) {
    ResolutionSpecification r;
    r.resolutionName = QString::fromUtf8(name);
    r.origin = DVect3(east, 20.0, -1800.0);
    r.dip = 60.0;
    r.dipDirection = 45.0;
    r.thickness = 5.0;
    r.width = 40.0;
    r.length = 80.0;
    r.shape = ResolutionSpecification::Cylinder;
    r.seamType = ResolutionSpecification::ClosedVolume;
    r.point1 = DVect3(1.0, 2.0, 3.0);
    r.point2 = DVect3(4.0, 5.0, 6.0);
    r.localResolution = 15.0;
    r.usesGlobalCoordinate = true;
    r.usesFlatJointModel = true;
    r.flatJointNumberOfContactPoints = 4;
    r.flatJointDiskRadiusMultiplier = 0.75;
    return r;
}

// Within each phase the project-name and results-file switches get opposite values, so a write or
// read that exchanges the two does not go unnoticed. The two equilibrate times, 120.5 and 60.25,
// differ between phases for the same reason.
inline SimSequence sequence(const char* name) {
    SimSequence s;
    s.name = QString::fromUtf8(name);
    s.resetSubGridPhase3 = true;
    s.saveStatePhase3 = false;
    s.saveStateProjectNamePhase3 = false;
    s.saveStateResultsFilePhase3 = true;
    s.resolutionGroupActive = false;
    s.incrementCrackCounter = false;
    s.saveStatePhase1 = false;
    s.saveStateProjectNamePhase1 = false;
    s.saveStateResultsFilePhase1 = true;
    s.equilibrateActivePhase2 = false;
    s.elasticModePhase2 = true;
    s.equilibrateTimePhase2 = 120.5;
    s.resetNodeDisplacementPhase2 = true;
    s.saveStatePhase2 = false;
    s.saveStateProjectNamePhase2 = false;
    s.saveStateResultsFilePhase2 = true;
    s.resetSubGridPhase2 = true;
    s.equilibrateActivePhase4 = false;
    s.elasticModePhase4 = true;
    s.equilibrateTimePhase4 = 60.25;
    s.resetNodeDisplacementPhase4 = true;
    s.resetPressure = true;
    s.uniformPressureValue = 35.5;
    s.saveStatePhase4 = false;
    s.saveStateProjectNamePhase4 = false;
    s.saveStateResultsFilePhase4 = true;
    s.allowApertureChange = false;
    s.resetSubGridPhase4 = true;
    InjectionSequence p;
    p.pumpingSchedule = QStringLiteral("slickwater ramp");
    p.fluidType = QStringLiteral("Water");
    p.fluidTimeStepFactor = 0.5;
    p.startTime = 10.0;
    p.pumpingTime = 90.0;
    p.fluidFlowType = 1;
    p.simplifiedPressureGradient = true;
    p.addClusterPluggingBalls = true;
    p.clusterPluggingBallsNumber = 12;
    p.wellStages = {{QStringLiteral("Well A"), QStringLiteral("Stage 1")}};
    // One injection sequence is the starting point; studyModel adds a second one where it needs a
    // longer list.
    s.injectionSequences = {p};
    s.batchResolutionSpecifications = {domain("near perforations", 100.0)};
    return s;
}

inline ModelData studyModel() {
    ModelData m;
    History h;
    h.type = History::FluidPressure;
    h.name = QStringLiteral("pressure at heel");
    h.location = DVect3(10.5, -20.25, -2500.0);
    h.usesGlobalCoordinate = true;
    h.clusterIndex = QStringLiteral("2-1-3");
    h.stageName = QStringLiteral("Stage 2");
    h.stimulatedAreaType = 1;
    h.stimulatedAreaLayer = 3;
    h.accumulateByLayer = true;
    h.includePreexistingJoints = true;
    h.macrocrackAreaMethod = false;
    h.fromWellTrajectoryBuild = true;
    // The vector takes a copy, so h can be edited and pushed again. The second history keeps all
    // that is not reassigned below, such as the location, the cluster index and the stage name.
    m.histories.push_back(h);
    h.type = History::StageVolume;
    h.name = QStringLiteral("volume");
    h.stimulatedAreaLayer = -1;
    h.usesGlobalCoordinate = false;
    m.histories.push_back(h);
    m.simSequences = {sequence("main sequence"), sequence("second")};
    // The second sequence now has two injection sequences and the first still has one, so both
    // lengths pass through the writer. This has to come before the loop below, which enters the
    // sequences in the library; done later, page and library would disagree about the second one.
    m.simSequences[1].injectionSequences.append(m.simSequences[1].injectionSequences.front());
    // The reader enters every sequence of the page in the library as well.
    for (const SimSequence& s : m.simSequences)
        m.simSequenceTable.insert(s.name, s);
    return m;
}

// The argument becomes the description and nothing else depends on it, so two steps made here are
// equal in all other fields.
inline BatchSimulationData step(const char* name) {
    BatchSimulationData s;
    s.description = QString::fromUtf8(name);
    s.simulationTime = 1800.0;
    s.simulationTimeType = 1;
    s.mechanicalFlag = false;
    s.elasticFlag = true;
    s.preventMicrocracks = true;
    s.reduceMatrixStiffness = true;
    s.matrixStiffnessValue = 0.25;
    s.fluidFlag = true;
    s.fluidFlowType = 1;
    s.approximatePressureGradient = true;
    s.thermalFlag = true;
    s.equilibriumFrequency = 2.5;
    s.equilibriumTime = 30.0;
    s.fluidSteadyStateTime = 45.0;
    s.equilibriumFluidTimeStepFactor = 0.75;
    s.saveState = true;
    s.saveStateProjectName = true;
    s.saveStateResultsFile = true;
    s.status = QStringLiteral("finished");
    s.startTime = QStringLiteral("2026-12-01 08:00");
    s.endTime = QStringLiteral("2026-12-01 09:30");
    ResetLattice& r = s.reset;
    // The flags are listed by address so that one loop can set them all. A flag added to
    // ResetLattice is not picked up by itself: until it is entered here it keeps its default in
    // the round trip, and losing it would not be noticed.
    for (bool* flag : {&r.resetNodeDisplacement,
                       &r.resetSubGrid,
                       &r.incrementCrackCounter,
                       &r.initializeReferencePressure,
                       &r.removeCoreOpenHole,
                       &r.removeCorePerfTunnel,
                       &r.removeCoreBoreholes,
                       &r.installCement,
                       &r.installLiner,
                       &r.resetCasingTemperature,
                       &r.resetCementTemperature,
                       &r.toggleMicroseismicity,
                       &r.combineSlipEvents,
                       &r.eventMinimumActive,
                       &r.healMicrocracks,
                       &r.resetSegmentTemperature,
                       &r.resetPressure,
                       &r.applyPressureGradient,
                       &r.addPluggingBalls,
                       &r.removeDiversionBalls,
                       &r.applyProppantFines,
                       &r.reinstallSlipStrength,
                       &r.fluidMaxTimeStepActive,
                       &r.implicitConvergenceActive,
                       &r.simpPressureDropRelaxActive,
                       &r.simpRelaxFactorActive,
                       &r.simpMaxMechStepsActive,
                       &r.resolutionGroupActive,
                       &r.applyProppantConcentration,
                       &r.applyMaxProppantStress,
                       &r.switchFluidType,
                       &r.depletionBuiltIn,
                       &r.depletionGridFileActive,
                       &r.depletionUniformGrid,
                       &r.depletionConversion,
                       &r.resetSimulationTime,
                       &r.resetThermalTimeStep,
                       &r.historySamplingActive,
                       &r.importInitialState,
                       &r.initialStateConnectedOnly,
                       &r.importFluidData,
                       &r.importConvertFactor})
        *flag = true;
    // These two are kept out of the list above and go the other way, so code that simply stored
    // true for each flag would be caught. Both are compared in expectSameBatch.
    r.allowApertureChange = false;
    r.importConnectedOnly = false;
    r.linerMaterial = QStringLiteral("Steel");
    r.linerCementMaterial = QStringLiteral("Class G");
    r.casingTemperature = 85.0;
    r.cementTemperature = 75.0;
    r.microseismicityChoice = 1;
    r.eventMinimumMagnitude = -3.5;
    // One number and one text, so that both kinds of value make the trip. expectSameBatch compares
    // the list as a whole, including its order.
    r.segmentTemperatureValues = {85.5, std::string("Loose")};
    r.resetPressureType = 5;
    r.jointLabels = QStringLiteral("fault-1");
    r.uniformPressure = 25.0;
    r.gradientPressure = 0.0098;
    r.gradientElevation = -1200.0;
    r.pluggingBallCount = 6;
    r.finesVolume = 0.125;
    r.fluidTimeStepFactor = 0.5;
    r.fluidMaxTimeStep = 0.01;
    r.implicitConvergenceFactor = 2.0;
    r.simpPressureDropRelaxFactor = 0.002;
    r.simpRelaxFactor = 0.8;
    r.simpMaxMechSteps = 12.0;
    r.resolutionSpecifications = {domain("step domain", 250.0)};
    r.relaxationGridFactor = 3.0;
    r.proppantMode = 1;
    r.jointVolumeFraction = 0.3;
    r.jointProppantConcentration = 2.5;
    r.maxProppantStress = 4500.0;
    r.newFluidType = QStringLiteral("Linear Gel");
    r.depletionGridFile = QStringLiteral("depletion.grid");
    r.depletionPressureFile = QStringLiteral("pressure.dat");
    r.depletionTranslation = DVect3(100.0, 200.0, -50.0);
    r.depletionPressureFactor = 6894.76;
    r.depletionInitialPressure = 42.0;
    r.depletionGridRotation = 15.0;
    r.newSimulationTime = 5.0;
    r.thermalTimeStepFactor = 0.4;
    r.historySamplingInterval = 250;
    r.initialStateFile = QStringLiteral("previous.sav");
    r.fluidDataFile = QStringLiteral("proppant.csv");
    r.fluidDataKind = 1;
    r.importRotation = 30.0;
    // Each axis has its own half-width, 10, 20 and 30, so exchanged axes change the corners that
    // are compared. The post-processing extent further down uses 40, 50 and 60, which keeps the
    // two boxes apart as well.
    r.importExtent = DCube(DVect3(-10.0, -20.0, -30.0), DVect3(10.0, 20.0, 30.0));
    r.importTranslation = DVect3(1.5, 2.5, 3.5);
    PostProcess& p = s.postProcess;
    // The same rule holds for this list as for the reset flags: a new output switch has to be
    // entered by hand to be part of the test data.
    for (bool* flag : {&p.useGlobalCoordinates,
                       &p.outputMicrocracks,
                       &p.outputMcUsingGrid,
                       &p.outputMcGridGenerate,
                       &p.outputMcGridDivideBySeam,
                       &p.outputMcConnected,
                       &p.outputMcUseSubGrid,
                       &p.outputMcPropped,
                       &p.useThisApertureForConductivity,
                       &p.outputMcIncludeNaturalFractures,
                       &p.outputMcIncludeOpenFractures,
                       &p.outputClustFractureArea,
                       &p.outputStageFractureArea,
                       &p.outputPressure,
                       &p.outputInjectionRate,
                       &p.outputMicroseismicity,
                       &p.outputHistories,
                       &p.outputJointNormalDisplacement,
                       &p.outputMatrix,
                       &p.outputFluidElements,
                       &p.outputFilterFluidElemConnectedOnly})
        *flag = true;
    p.outputMcGridEdge = 2.5;
    p.outputMcGridExtent = DCube(DVect3(-40.0, -50.0, -60.0), DVect3(40.0, 50.0, 60.0));
    p.outputConnectivityThreshold = 0.75;
    p.apertureForConductivity = 0.002;
    p.gridFileName = QStringLiteral("mc grid.txt");
    p.outputFluidElemFileName = QStringLiteral("elements.csv");
    p.outputFilterFluidElemMinCreationTime = 10.0;
    p.outputFilterFluidElemMaxCreationTime = 500.0;
    return s;
}

inline BatchSimulation fullBatch() {
    BatchSimulation b;
    b.savedFilesDirectory = QStringLiteral("/data/runs");
    b.savedFilesBaseName = QStringLiteral("well-A");
    // The steps differ only in their description, so that is the field that shows whether their
    // order was kept.
    b.items = {step("equilibrium"), step("injection")};
    return b;
}

// The setup, run and output parts are filled through references into d, so the assignments land
// directly in the record that is returned.
inline ParametricStudyData fullStudy() {
    ParametricStudyData d;
    ParametricStudySetup& s = d.ppSetup();
    ParamMaterial m;
    m.active = true;
    m.name = QStringLiteral("Test Rock");
    // For rocks and fluids the leading number is 0.0, and expectSameStudy leaves val() out for
    // them. The stress distributions below carry a real leading value, and there it is compared
    // too.
    m.youngs = Distribution(0.0, 2.0e9, Distribution::gaussName);
    m.ucs = Distribution(0.0, 1.5e6, Distribution::uniformName);
    m.tensStrength = Distribution(0.0, 0.5e6, Distribution::logNormalName);
    m.fracToughness = Distribution(0.0, 0.1e6, Distribution::gaussName);
    s.materials = {m};
    ParamFluid f;
    f.active = true;
    f.name = QStringLiteral("Water");
    f.viscosity = Distribution(0.0, 0.0005, Distribution::uniformName);
    f.flowBehaviorIndex = Distribution(0.0, 0.05, Distribution::logNormalName);
    f.flowConsistencyIndex = Distribution(0.0, 0.01, Distribution::gaussName);
    s.fluids = {f};
    ParamDfn n;
    n.active = true;
    n.filename = QStringLiteral("fractures.dfn");
    n.label = QStringLiteral("DFN-1");
    n.description = QStringLiteral("Weak= (0.10)");
    n.aperture = 0.0005;
    n.tensileStrength = 1.0e5;
    n.cohesion = 2.0e5;
    n.friction = 0.6;
    n.normalStiffness = 1.0e10;
    n.shearStiffness = 5.0e9;
    n.dilationAngle = 5.0;
    n.zeroDilationSlip = 0.01;
    n.impermeable = true;
    n.excludeFromSubLatticeCreation = true;
    n.translation = {1.0, -2.5, 3.0};
    n.rotation = 12.0;
    n.overrideKn = true;
    n.overrideApert = true;
    s.dfn = {n};
    ParamStress t;
    t.active = true;
    t.layerName = QStringLiteral("Upper Shale");
    // The record names its distribution itself, besides the name inside each Distribution. The two
    // are kept equal here, so change them together.
    t.distribution = QStringLiteral("Uniform");
    t.sigma1 = Distribution(45.0e6, 3.0e6, "Uniform");
    t.sigma2 = Distribution(32.0e6, 2.0e6, "Uniform");
    t.sigma3 = Distribution(28.0e6, 1.0e6, "Uniform");
    t.gradient = {23000.0, 22000.0, 21000.0};
    t.orientationType = ParamStress::ComponentType(2);
    t.orientationDip = Distribution(5.0, 1.0, "Uniform");
    t.orientationDipDir = Distribution(100.0, 10.0, "Uniform");
    t.rollType = ParamStress::ComponentType(3);
    t.roll = Distribution(45.0, 4.0, "Uniform");
    s.stress = {t};
    Param0StageDesign sd;
    sd.fileId = QStringLiteral("stages-A");
    // The rows are Stage 1 to Stage 3 at 1125.5, 1250.5 and 1375.5. These depths are exact in
    // binary, so the test for equality is not disturbed by rounding in the sum. expectSameStudy
    // looks at the number of rows and at the last one, Stage 3.
    for (int i = 1; i <= 3; ++i) {
        Param0BoreholeStageDesign row;
        row.boreholeName = QStringLiteral("Well A");
        row.stageMeasureDepth.stageName = QStringLiteral("Stage %1").arg(i);
        row.stageMeasureDepth.stageDesignName = QStringLiteral("plug and perf");
        row.stageMeasureDepth.measuredDepth = 1000.5 + 125.0 * i;
        sd.boreholeStageDesign.append(row);
    }
    s.param0StageDesigns = {sd};
    Param0SimSequence ss;
    ss.fileId = QStringLiteral("schedules-B");
    // The merge sequence comes from the same builder as the model's sequences and differs in name
    // only, so expectSameSequences can check it as well.
    ss.simSequenceVect = {sequence("merge sequence")};
    s.param0SimSequences = {ss};
    ParametricStudyRun& r = d.ppRun();
    r.jobName = QStringLiteral("job-7");
    r.projectName = QStringLiteral("fracture study");
    r.fileConnectSymbol = QStringLiteral("-");
    r.paralellEnvironment = QStringLiteral("skylake");
    r.maxHoursRun = 48.0;
    r.noRealizations = 30;
    r.noProcesses = 48;
    r.noProcsPerNode = 8;
    r.setStatusRefreshInterval(60);
    r.useExistingFiles = true;
    r.useSlurmScript = false;
    r.useMpi = true;
    r.doms = {10, 2, 2};
    r.setAccMode(2);
    // The values differ from those in step(): outputMcUsingGrid is false here and true there, the
    // grid file has another name, and the time window is 30 to 900 instead of 10 to 500. When
    // batch and study go into one file, values taken from the wrong page stand out.
    PostProcess& p = d.ppOutput().postProcess;
    p.outputMcUsingGrid = false;
    p.outputMicrocracks = true;
    p.outputMcGridExtent = DCube(DVect3(-1.0, -2.0, -3.0), DVect3(1.0, 2.0, 3.0));
    p.apertureForConductivity = 0.00125;
    p.gridFileName = QStringLiteral("grid.dat");
    p.outputHistories = true;
    p.outputFluidElemFileName = QStringLiteral("elements of each run.csv");
    p.outputFilterFluidElemMinCreationTime = 30.0;
    p.outputFilterFluidElemMaxCreationTime = 900.0;
    p.outputFilterFluidElemConnectedOnly = true;
    return d;
}

// Field-by-field comparisons of what a write and a read give back.

inline void expectSameDomains(const std::vector<ResolutionSpecification>& a,
                              const std::vector<ResolutionSpecification>& b) {
    // The loop indexes both vectors by the length of the first, so a difference in size must stop
    // here. ASSERT leaves only this function; the caller carries on with its own comparisons.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].resolutionName, b[i].resolutionName);
        // Vectors and numbers are compared with ==, without a tolerance, so the text form in the
        // file has to give back the very same double.
        EXPECT_EQ(a[i].origin, b[i].origin);
        EXPECT_EQ(a[i].point2, b[i].point2);
        EXPECT_EQ(a[i].shape, b[i].shape);
        EXPECT_EQ(a[i].localResolution, b[i].localResolution);
        EXPECT_EQ(a[i].flatJointNumberOfContactPoints, b[i].flatJointNumberOfContactPoints);
    }
}

// All twelve fields that studyModel sets are compared, so a field added to the builder belongs
// here as well.
inline void expectSameHistories(const std::vector<History>& a, const std::vector<History>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The index is added to the message of each failure in this pass of the loop, which
        // otherwise would not tell which record differs.
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].type, b[i].type);
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].location, b[i].location);
        EXPECT_EQ(a[i].usesGlobalCoordinate, b[i].usesGlobalCoordinate);
        EXPECT_EQ(a[i].clusterIndex, b[i].clusterIndex);
        EXPECT_EQ(a[i].stageName, b[i].stageName);
        EXPECT_EQ(a[i].stimulatedAreaType, b[i].stimulatedAreaType);
        EXPECT_EQ(a[i].stimulatedAreaLayer, b[i].stimulatedAreaLayer);
        EXPECT_EQ(a[i].accumulateByLayer, b[i].accumulateByLayer);
        EXPECT_EQ(a[i].includePreexistingJoints, b[i].includePreexistingJoints);
        EXPECT_EQ(a[i].macrocrackAreaMethod, b[i].macrocrackAreaMethod);
        EXPECT_EQ(a[i].fromWellTrajectoryBuild, b[i].fromWellTrajectoryBuild);
    }
}

inline void expectSameSequences(const QVector<SimSequence>& a, const QVector<SimSequence>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        const SimSequence& x = a[i];
        const SimSequence& y = b[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.resetSubGridPhase2, y.resetSubGridPhase2);
        EXPECT_EQ(x.resetSubGridPhase3, y.resetSubGridPhase3);
        EXPECT_EQ(x.resetSubGridPhase4, y.resetSubGridPhase4);
        EXPECT_EQ(x.equilibrateActivePhase2, y.equilibrateActivePhase2);
        EXPECT_EQ(x.equilibrateTimePhase4, y.equilibrateTimePhase4);
        EXPECT_EQ(x.uniformPressureValue, y.uniformPressureValue);
        EXPECT_EQ(x.saveStateResultsFilePhase1, y.saveStateResultsFilePhase1);
        EXPECT_EQ(x.allowApertureChange, y.allowApertureChange);
        EXPECT_EQ(x.resolutionGroupActive, y.resolutionGroupActive);
        // A difference in length ends the whole function, so later sequences are not compared
        // after it. This guards the indexing of y in the inner loop.
        ASSERT_EQ(x.injectionSequences.size(), y.injectionSequences.size());
        for (int m = 0; m < x.injectionSequences.size(); ++m) {
            const InjectionSequence& p = x.injectionSequences[m];
            const InjectionSequence& q = y.injectionSequences[m];
            EXPECT_EQ(p.wellStages, q.wellStages);
            EXPECT_EQ(p.pumpingSchedule, q.pumpingSchedule);
            EXPECT_EQ(p.fluidType, q.fluidType);
            EXPECT_EQ(p.pumpingTime, q.pumpingTime);
            EXPECT_EQ(p.fluidFlowType, q.fluidFlowType);
            EXPECT_EQ(p.simplifiedPressureGradient, q.simplifiedPressureGradient);
            EXPECT_EQ(p.clusterPluggingBallsNumber, q.clusterPluggingBallsNumber);
        }
        // If the number of domains differs, only the called function returns early; the failure is
        // recorded and the loop goes on to the next sequence.
        expectSameDomains(x.batchResolutionSpecifications, y.batchResolutionSpecifications);
    }
}

inline void expectSameBatch(const BatchSimulation& a, const BatchSimulation& b) {
    EXPECT_EQ(a.savedFilesDirectory, b.savedFilesDirectory);
    EXPECT_EQ(a.savedFilesBaseName, b.savedFilesBaseName);
    // The directory and base name are compared before this check, so they are reported even when
    // the number of steps is wrong.
    ASSERT_EQ(a.items.size(), b.items.size());
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        SCOPED_TRACE(i);
        const BatchSimulationData& x = a.items[i];
        const BatchSimulationData& y = b.items[i];
        EXPECT_EQ(x.description, y.description);
        EXPECT_EQ(x.simulationTimeType, y.simulationTimeType);
        EXPECT_EQ(x.mechanicalFlag, y.mechanicalFlag);
        EXPECT_EQ(x.equilibriumFluidTimeStepFactor, y.equilibriumFluidTimeStepFactor);
        EXPECT_EQ(x.endTime, y.endTime);
        const ResetLattice& r = x.reset;
        const ResetLattice& s = y.reset;
        EXPECT_EQ(r.segmentTemperatureValues, s.segmentTemperatureValues);
        EXPECT_EQ(r.resetPressureType, s.resetPressureType);
        EXPECT_EQ(r.allowApertureChange, s.allowApertureChange);
        EXPECT_EQ(r.importConnectedOnly, s.importConnectedOnly);
        EXPECT_EQ(r.importExtent.lower(), s.importExtent.lower());
        EXPECT_EQ(r.importExtent.upper(), s.importExtent.upper());
        EXPECT_EQ(r.depletionTranslation, s.depletionTranslation);
        EXPECT_EQ(r.relaxationGridFactor, s.relaxationGridFactor);
        // The pairs the shipped template gained.
        EXPECT_EQ(r.historySamplingActive, s.historySamplingActive);
        EXPECT_EQ(r.historySamplingInterval, s.historySamplingInterval);
        EXPECT_EQ(r.applyMaxProppantStress, s.applyMaxProppantStress);
        EXPECT_EQ(r.maxProppantStress, s.maxProppantStress);
        EXPECT_EQ(r.simpMaxMechStepsActive, s.simpMaxMechStepsActive);
        EXPECT_EQ(r.simpMaxMechSteps, s.simpMaxMechSteps);
        expectSameDomains(r.resolutionSpecifications, s.resolutionSpecifications);
        const PostProcess& p = x.postProcess;
        const PostProcess& q = y.postProcess;
        EXPECT_EQ(p.outputMcGridExtent.lower(), q.outputMcGridExtent.lower());
        EXPECT_EQ(p.outputMcGridExtent.upper(), q.outputMcGridExtent.upper());
        EXPECT_EQ(p.outputFluidElemFileName, q.outputFluidElemFileName);
        EXPECT_EQ(p.outputFilterFluidElemMaxCreationTime, q.outputFilterFluidElemMaxCreationTime);
        EXPECT_EQ(p.outputFilterFluidElemConnectedOnly, q.outputFilterFluidElemConnectedOnly);
    }
}

// The flag nominal says whether val() counts. For ucs, built from 0.0 and 1.5e6, only the
// deviation and the distribution name are checked; for sigma2, built from 32.0e6 and 2.0e6, the
// 32.0e6 has to match as well.
inline void expectSameDistribution(const Distribution& a, const Distribution& b, bool nominal) {
    if (nominal) {
        EXPECT_EQ(a.val(), b.val());
    }
    EXPECT_EQ(a.stdDev(), b.stdDev());
    EXPECT_EQ(a.distribution(), b.distribution());
}

// Each list is checked for equal length before it is indexed, and a difference ends the function
// there. Since the lists come first, such a failure also means that the run and output settings
// were not looked at.
inline void expectSameStudy(const ParametricStudyData& a, const ParametricStudyData& b) {
    const ParametricStudySetup& s = a.ppSetup();
    const ParametricStudySetup& t = b.ppSetup();
    ASSERT_EQ(s.materials.size(), t.materials.size());
    for (int i = 0; i < s.materials.size(); ++i) {
        EXPECT_EQ(s.materials[i].name, t.materials[i].name);
        expectSameDistribution(s.materials[i].ucs, t.materials[i].ucs, false);
        expectSameDistribution(s.materials[i].fracToughness, t.materials[i].fracToughness, false);
    }
    ASSERT_EQ(s.fluids.size(), t.fluids.size());
    for (int i = 0; i < s.fluids.size(); ++i)
        expectSameDistribution(s.fluids[i].flowBehaviorIndex, t.fluids[i].flowBehaviorIndex, false);
    ASSERT_EQ(s.dfn.size(), t.dfn.size());
    for (int i = 0; i < s.dfn.size(); ++i) {
        EXPECT_EQ(s.dfn[i].label, t.dfn[i].label);
        EXPECT_EQ(s.dfn[i].translation, t.dfn[i].translation);
        EXPECT_EQ(s.dfn[i].overrideKn, t.dfn[i].overrideKn);
        EXPECT_EQ(s.dfn[i].aperture, t.dfn[i].aperture);
    }
    ASSERT_EQ(s.stress.size(), t.stress.size());
    for (int i = 0; i < s.stress.size(); ++i) {
        // Stress is the one group compared with nominal set to true, so the mean values of sigma2
        // and roll must come back along with their spread.
        expectSameDistribution(s.stress[i].sigma2, t.stress[i].sigma2, true);
        expectSameDistribution(s.stress[i].roll, t.stress[i].roll, true);
        EXPECT_EQ(s.stress[i].gradient, t.stress[i].gradient);
        EXPECT_EQ(s.stress[i].rollType, t.stress[i].rollType);
    }
    ASSERT_EQ(s.param0StageDesigns.size(), t.param0StageDesigns.size());
    for (int i = 0; i < s.param0StageDesigns.size(); ++i) {
        EXPECT_EQ(s.param0StageDesigns[i].fileId, t.param0StageDesigns[i].fileId);
        ASSERT_EQ(s.param0StageDesigns[i].boreholeStageDesign.size(),
                  t.param0StageDesigns[i].boreholeStageDesign.size());
        // Taking the last row needs at least one row on each side. The size check above only
        // proves that the counts are equal, so a study passed in here must not have an empty stage
        // design; fullStudy supplies three rows.
        const auto& row = s.param0StageDesigns[i].boreholeStageDesign.back();
        const auto& back = t.param0StageDesigns[i].boreholeStageDesign.back();
        EXPECT_EQ(row.boreholeName, back.boreholeName);
        EXPECT_EQ(row.stageMeasureDepth.stageDesignName, back.stageMeasureDepth.stageDesignName);
        EXPECT_EQ(row.stageMeasureDepth.measuredDepth, back.stageMeasureDepth.measuredDepth);
    }
    ASSERT_EQ(s.param0SimSequences.size(), t.param0SimSequences.size());
    for (int i = 0; i < s.param0SimSequences.size(); ++i) {
        EXPECT_EQ(s.param0SimSequences[i].fileId, t.param0SimSequences[i].fileId);
        // The nested sequences go through the same comparison as those of the model, with its
        // selection of fields. A length difference inside it does not stop this loop.
        expectSameSequences(s.param0SimSequences[i].simSequenceVect, t.param0SimSequences[i].simSequenceVect);
    }
    const ParametricStudyRun& r = a.ppRun();
    const ParametricStudyRun& q = b.ppRun();
    EXPECT_EQ(r.jobName, q.jobName);
    EXPECT_EQ(r.doms, q.doms);
    EXPECT_EQ(r.accMode(), q.accMode());
    EXPECT_EQ(r.useSlurmScript, q.useSlurmScript);
    EXPECT_EQ(r.noProcsPerNode, q.noProcsPerNode);
    EXPECT_EQ(r.useMpi, q.useMpi);
    const PostProcess& p = a.ppOutput().postProcess;
    const PostProcess& o = b.ppOutput().postProcess;
    EXPECT_EQ(p.outputMcUsingGrid, o.outputMcUsingGrid);
    EXPECT_EQ(p.outputMcGridExtent.upper(), o.outputMcGridExtent.upper());
    EXPECT_EQ(p.apertureForConductivity, o.apertureForConductivity);
    EXPECT_EQ(p.gridFileName, o.gridFileName);
    // The fluid-element items the shipped template gained.
    EXPECT_EQ(p.outputFluidElemFileName, o.outputFluidElemFileName);
    EXPECT_EQ(p.outputFilterFluidElemMinCreationTime, o.outputFilterFluidElemMinCreationTime);
    EXPECT_EQ(p.outputFilterFluidElemMaxCreationTime, o.outputFilterFluidElemMaxCreationTime);
    EXPECT_EQ(p.outputFilterFluidElemConnectedOnly, o.outputFilterFluidElemConnectedOnly);
}

} // namespace studytest
