// The shipped project template and whole projects written from it: its
// tables and pages in the format's order, the libraries a new dataset
// starts with, the override beside the program, a fully populated model
// written, read and written again (SI and oil-field units), and the shipped
// samples and a new model saved as they load, byte for byte.

#include "FullModel.h"
#include "StudyPagesSupport.h"
#include "WriterTestSupport.h"

#include "SimSequenceItems.h"
#include "model/JointSet.h"
#include "model/JointSetStat.h"
#include "model/Seam.h"
#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/KnownItems.h"
#include "project/XmlReader.h"
#include "study/BatchSimulation.h"

#include <QDir>
#include <QDomDocument>

#include <cmath>
#include <cstddef>
#include <type_traits>

using morvellattice::BatchSimulation;
using morvellattice::BatchSimulationData;
using morvellattice::DataBase;
using morvellattice::FluidSettings;
using morvellattice::HfData2File;
using morvellattice::ModelData;
using morvellattice::PostProcess;
using morvellattice::ProppantSettings;
using morvellattice::ResetLattice;
using writertest::readAll;

namespace {

// A path that starts with ":/" lies in the Qt resources compiled into the program, so the tests
// read the template without needing a file on disk. It is also the path that templatePathIn must
// give when nothing overrides it.
const QString shippedTemplate = QStringLiteral(":/hf/hfconfig.xml");

// The road of a project load: parse, version, static tables, pages. Every
// message in order, then a refused value and the unknown item names; a
// clean load gives only empty texts.
QStringList load(const QByteArray& text, ModelData& model, BatchSimulation& batch,
                 morvellattice::ParametricStudyData* study = nullptr) {
    // Only the model is cleared, so a model that already holds data can be passed in. The batch
    // and the study go to the readers as the caller supplies them.
    model.clear();
    DataBase db;
    morvellattice::DbWriter tree(&db.root);
    morvellattice::XmlReader reader(tree);
    // A text that does not parse ends the load at once with a single non-empty message, so clean()
    // reports it as a failure.
    if (!reader.parse(text)) return {QStringLiteral("parse: ") + reader.errorText()};
    // The file's version is set on the database before the populate calls, so that it is in place
    // while they read.
    db.version = reader.version();
    QStringList messages;
    messages << db.populateStaticModelData(&model);
    messages << db.populateModelData(&model, batch, study);
    // A refused value is appended only when there is one. The texts of the populate calls are
    // appended even when empty, and that is what clean() relies on.
    if (!db.refusedValue().isEmpty()) messages << db.refusedValue();
    // What the writer writes is known to the template.
    messages << morvellattice::KnownItems::projectTemplate().unknownItems(db.root);
    return messages;
}

// A load is clean when each message is empty and there is at least one. An empty list counts as a
// failure, since load() adds the text of the static tables even on success, and a list without it
// would mean that nothing ran.
bool clean(const QStringList& messages) {
    for (const QString& m : messages)
        if (!m.isEmpty()) return false;
    return !messages.isEmpty();
}

// The outcome of one save: the return value of the writer, its error text, and the bytes found on
// disk afterwards.
struct Saved {
    bool ok = false;
    QString error;
    QByteArray text;
};

Saved save(ModelData& model, const QString& path, BatchSimulation* batch = nullptr,
           morvellattice::ParametricStudyData* study = nullptr) {
    // Stands in when the caller gives no batch, because writeBd takes a batch in any case. A
    // missing study is passed on as a null pointer.
    BatchSimulation none;
    HfData2File writer(&model);
    // The template is named explicitly, so the result does not hang on a hfconfig.xml that may lie
    // beside the test program.
    writer.setTemplatePath(shippedTemplate);
    QFile file(path);
    Saved s;
    s.ok = writer.writeBd(&file, batch ? *batch : none, study);
    s.error = writer.errorString();
    // The text is read from the path again after writeBd has returned, so the tests compare what
    // reached the disk and not a buffer of the writer.
    s.text = readAll(path);
    return s;
}

// Walks the direct children with the given tag in document order, so comparing the list checks
// presence, number and order together. Nested elements are not visited. A child without a name
// attribute adds an empty string and still shows up in the comparison.
QStringList childNames(const QDomElement& parent, const QString& tag) {
    QStringList names;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        names << e.attribute(QStringLiteral("name"));
    return names;
}

// One setting of a page by its item name and the member that holds it.
template <class R, class T> struct Setting {
    // The name serves only as the label of a failed comparison in expectSame. It is not looked up
    // in the file, so the check itself rests on the member pointer alone.
    const char* name;
    // A pointer to a member is not bound to an object, so one table can fill a record with setAll
    // and later compare it with the record that was read back. R is the record type and T the type
    // of the member.
    T R::*member;
};

// The settings of the Solution, fluids and proppant pages, each with its
// item name (field units apart: the parameter of FullProject).
const Setting<ModelData, double> solutionDoubles[] = {
    {"model resolution (cm)", &ModelData::modelResolution},
    {"grid edge", &ModelData::gridEdge},
    {"gravity", &ModelData::gravity},
    {"override min. stress reference value", &ModelData::overrideMinStressReference},
    {"64-bit integer average pipe length accumulator limit", &ModelData::avgPipeLengthAccumulatorLimit},
    {"64-bit integer unbalanced flow rate accumulator limit", &ModelData::unbalancedFlowRateAccumulatorLimit},
    {"64-bit integer maximum flow rate accumulator limit", &ModelData::maxFlowRateAccumulatorLimit},
    {"64-bit integer flow rate accumulator limit", &ModelData::flowRateAccumulatorLimit},
    {"64-bit integer proppant conc. increment accumulator limit", &ModelData::proppantConcIncrementAccumulatorLimit},
    {"64-bit integer nodal forces accumulator limit", &ModelData::nodalForcesAccumulatorLimit},
    {"64-bit integer moment accumulator limit", &ModelData::momentAccumulatorLimit},
    {"fluid initi. convergence factor", &ModelData::fluidInitConvergenceFactor},
    {"tolerance angle for joint intersection", &ModelData::jointIntersectionToleranceAngle},
    {"fluid time step factor", &ModelData::fluidTimeStepFactor},
    {"j-i mode tolerance", &ModelData::jiModeTolerance},
    {"% for conversion criteria", &ModelData::implicitConvergenceCriterion},
    {"maximum aperture", &ModelData::fixedApertureCap},
    {"cluster average cap factor", &ModelData::clusterAverageCapFactor},
    {"simplified maximum time step", &ModelData::simplifiedMaxTimeStep},
    {"simplified relaxation factor", &ModelData::simplifiedRelaxationFactor},
    {"simplified maximum unbalanced volume", &ModelData::simplifiedMaxUnbalancedVolume},
    {"simplified fluid velocity factor", &ModelData::simplifiedFluidVelocityFactor},
    {"simplified reference young's modulus", &ModelData::simplifiedReferenceYoungsModulus},
    {"simplified pressure drop relaxation factor", &ModelData::simplifiedPressureDropRelaxationFactor},
    {"mechanical timestep factor", &ModelData::mechanicalTimestepFactor},
    {"loose node aperture limit", &ModelData::looseNodeApertureLimit},
    {"spring failure latency radius multiplier", &ModelData::springFailureLatencyRadiusMultiplier},
    {"spring failure latency time step multiplier", &ModelData::springFailureLatencyTimeStepMultiplier},
    {"substep factor", &ModelData::substepFactor},
    {"flat joint model disk radius multiplier", &ModelData::flatJointDiskRadiusMultiplier},
    {"calibration velocity", &ModelData::calibrationVelocity},
    {"calibration confinement pressure", &ModelData::calibrationConfinementPressure},
    {"calibration area resolution factor", &ModelData::calibrationAreaResolutionFactor},
    {"initial rock temperature", &ModelData::initialRockTemperature},
    {"initial fluid temperature", &ModelData::initialFluidTemperature},
    {"initial injected fluid temperature", &ModelData::initialInjectedFluidTemperature},
    {"temperature BC N", &ModelData::temperatureBcNorth},
    {"temperature BC S", &ModelData::temperatureBcSouth},
    {"temperature BC E", &ModelData::temperatureBcEast},
    {"temperature BC W", &ModelData::temperatureBcWest},
    {"temperature BC T", &ModelData::temperatureBcTop},
    {"temperature BC B", &ModelData::temperatureBcBottom},
    {"gradient rock temperature", &ModelData::rockTemperatureGradient},
    {"rock temperature gradient elevation", &ModelData::rockTemperatureGradientElevation},
    {"gradient fluid temperature", &ModelData::fluidTemperatureGradient},
    {"fluid temperature gradient elevation", &ModelData::fluidTemperatureGradientElevation},
    {"Max. number of fluid flow steps per conduction step", &ModelData::maxFluidStepsPerConductionStep},
    {"Advection time step factor", &ModelData::advectionTimeStepFactor},
    {"shear volume threshold", &ModelData::shearVolumeThreshold},
    {"microseismicity event minimum magnitude", &ModelData::microseismicityMinMagnitude},
    {"stimulated area history conductivity threshold", &ModelData::stimulatedAreaConductivityThreshold},
    {"stimulated area history aperture cap", &ModelData::stimulatedAreaApertureCap},
    {"subgrid resolution", &ModelData::subgridResolution},
    {"intepolation grid factor", &ModelData::interpolationGridFactor},
};
// setAll numbers these from 1007 in table order, so the seed becomes 1007 and the sampling
// interval 1008. Many of the values lie outside the choices a user would have, and the test still
// expects them back, so neither writing nor loading may clamp them.
const Setting<ModelData, int> solutionInts[] = {
    {"seed value", &ModelData::seedValue},
    {"history sampling interval", &ModelData::historySamplingInterval},
    {"deterministic behavior type", &ModelData::deterministicBehaviorType},
    {"fluid time step update interval", &ModelData::fluidTimeStepUpdateInterval},
    {"Min. number of iterations", &ModelData::implicitMinIterations},
    {"Max. number of iterations", &ModelData::implicitMaxIterations},
    {"apply aperture cap", &ModelData::applyApertureCap},
    {"cluster average update interval", &ModelData::clusterAverageUpdateInterval},
    {"pressure drop update interval", &ModelData::pressureDropUpdateInterval},
    {"aperture cap effect", &ModelData::apertureCapEffect},
    {"simplified maximum number of mehanical steps", &ModelData::simplifiedMaxMechanicalSteps},
    {"loose node criterion", &ModelData::looseNodeCriterion},
    {"substep max value", &ModelData::substepMaxValue},
    {"flat joint model number of contact points", &ModelData::flatJointContactPoints},
    {"Max. number of advection steps per conduction step", &ModelData::maxAdvectionStepsPerConductionStep},
    {"microseismicity event type", &ModelData::microseismicityEventType},
};
// All flags of a table get the same state in one run, so two swapped flags would not show. What
// the two runs do show is a flag that is lost or replaced by a default.
const Setting<ModelData, bool> solutionBools[] = {
    {"spin", &ModelData::spin},
    {"use voronoi", &ModelData::useVoronoi},
    {"preserve inner cluster spring intact", &ModelData::preserveInnerClusterSpringIntact},
    {"roller far field boundary", &ModelData::rollerFarFieldBoundary},
    {"fluid flow option", &ModelData::fluidFlowOption},
    {"matrix flow option", &ModelData::matrixFlowOption},
    {"carter leak-off option", &ModelData::carterLeakOffOption},
    {"hydraulically connected to intersected HF", &ModelData::hydraulicallyConnectedToIntersectedHF},
    {"allow aperture change", &ModelData::allowApertureChange},
    {"simplified uses smallest model young's modules", &ModelData::simplifiedUsesSmallestYoungsModulus},
    {"delete initial loose nodes", &ModelData::deleteInitialLooseNodes},
    {"substep active", &ModelData::substepActive},
    {"flat joint model active", &ModelData::flatJointModelActive},
    {"calibration mode", &ModelData::calibrationMode},
    {"calibration bending test", &ModelData::calibrationBendingTest},
    {"calibration symmetry", &ModelData::calibrationSymmetry},
    {"thermal active", &ModelData::thermalActive},
    {"thermal multistepping active", &ModelData::thermalMultisteppingActive},
    {"fix North temperature", &ModelData::fixNorthTemperature},
    {"fix South temperature", &ModelData::fixSouthTemperature},
    {"fix East temperature", &ModelData::fixEastTemperature},
    {"fix West temperature", &ModelData::fixWestTemperature},
    {"fix Top temperature", &ModelData::fixTopTemperature},
    {"fix Bottom temperature", &ModelData::fixBottomTemperature},
    {"apply rock temperature gradient", &ModelData::applyRockTemperatureGradient},
    {"apply fluid temperature gradient", &ModelData::applyFluidTemperatureGradient},
    {"stimulated area history use this aperture cap", &ModelData::stimulatedAreaUseApertureCap},
    {"subgrid active", &ModelData::subgridActive},
    {"subgrid add dxf seams with neighbor info", &ModelData::subgridAddDxfSeamsWithNeighborInfo},
};
const Setting<FluidSettings, double> fluidDoubles[] = {
    {"fluid resolution dsb", &FluidSettings::fluidResolution},
    {"fluid cavitation pressure", &FluidSettings::cavitationPressure},
    {"uniform pressure dsb", &FluidSettings::uniformPressure},
    {"north dsb", &FluidSettings::boundaryPressureNorth},
    {"south dsb", &FluidSettings::boundaryPressureSouth},
    {"east dsb", &FluidSettings::boundaryPressureEast},
    {"west dsb", &FluidSettings::boundaryPressureWest},
    {"top dsb", &FluidSettings::boundaryPressureTop},
    {"bottom dsb", &FluidSettings::boundaryPressureBottom},
    {"gradient pressure", &FluidSettings::pressureGradient},
    {"pressure gradient elevation", &FluidSettings::pressureGradientElevation},
    {"sink constant pressure", &FluidSettings::sinkConstantPressure},
    {"sink pressure gradient Z coordinate", &FluidSettings::sinkPressureGradientZ},
    {"sink radius", &FluidSettings::sinkRadius},
    {"sink length", &FluidSettings::sinkLength},
    {"sink dip", &FluidSettings::sinkDip},
    {"sink dip direction", &FluidSettings::sinkDipDirection},
};
// The two pressure types get 1007 and 1008. They sit in separate records from the reset options of
// a batch step, which also has a reset pressure type.
const Setting<FluidSettings, int> fluidInts[] = {
    {"reset pressure type", &FluidSettings::resetPressureType},
    {"reset boundary condition pressure type", &FluidSettings::resetBoundaryPressureType},
};
// Some item names also occur in other tables: "apply pressure gradient" appears here and among the
// lattice reset flags. The two belong to different records and each must come back in its own.
const Setting<FluidSettings, bool> fluidBools[] = {
    {"north checkbox", &FluidSettings::pressureBoundaryNorth},
    {"south checkbox", &FluidSettings::pressureBoundarySouth},
    {"east checkbox", &FluidSettings::pressureBoundaryEast},
    {"west checkbox", &FluidSettings::pressureBoundaryWest},
    {"top checkbox", &FluidSettings::pressureBoundaryTop},
    {"bottom checkbox", &FluidSettings::pressureBoundaryBottom},
    {"apply pressure gradient", &FluidSettings::applyPressureGradient},
    {"sink active", &FluidSettings::sinkActive},
    {"sink set fixed boundary", &FluidSettings::sinkFixedBoundary},
    {"sink constant pressure active", &FluidSettings::sinkConstantPressureActive},
    {"sink uses global coordinates", &FluidSettings::sinkUsesGlobalCoordinates},
};
// These settings live in the proppant part of the model, so the test passes model.proppant and not
// the model itself to setAll and expectSame.
const Setting<ProppantSettings, double> proppantDoubles[] = {
    {"particle diameter", &ProppantSettings::particleDiameter},
    {"particle density", &ProppantSettings::particleDensity},
    {"volume fraction at max no-load packing", &ProppantSettings::maxNoLoadPackingFraction},
    {"confined modulus of packed proppant", &ProppantSettings::packConfinedModulus},
    {"screen out ratio", &ProppantSettings::screenOutRatio},
    {"proppant concentration max. fraction for viscosity calcalculation",
     &ProppantSettings::viscosityMaxConcentrationFraction},
};
const Setting<ProppantSettings, int> proppantInts[] = {
    {"effect of prop on slurry viscosity", &ProppantSettings::slurryViscosityEffect},
    {"permeability calculation method", &ProppantSettings::permeabilityMethod},
};
// A table with a single entry works like the others, because setAll and expectSame take the array
// size from the argument. A new flag needs only a further line here.
const Setting<ProppantSettings, bool> proppantBools[] = {
    {"allow screen out", &ProppantSettings::allowScreenOut},
};

// The options of a batch step, its lattice reset and its post-processing
// (also the output page of a parametric study), by item name.
const Setting<BatchSimulationData, bool> stepFlags[] = {
    {"mechanical flag", &BatchSimulationData::mechanicalFlag},
    {"elastic flag", &BatchSimulationData::elasticFlag},
    {"prevent MC after elastic equ.", &BatchSimulationData::preventMicrocracks},
    {"reduce matrix stiffness", &BatchSimulationData::reduceMatrixStiffness},
    {"fluid flag", &BatchSimulationData::fluidFlag},
    {"simplified toughness dominated regime approximate pressure gradient",
     &BatchSimulationData::approximatePressureGradient},
    {"thermal flag", &BatchSimulationData::thermalFlag},
    {"save state", &BatchSimulationData::saveState},
    {"save state using project name", &BatchSimulationData::saveStateProjectName},
    {"save state results file", &BatchSimulationData::saveStateResultsFile},
};
// The time and equilibrium settings are plain doubles, whatever unit the item name mentions. The
// values given by setAll are not meant to be sensible durations, only different ones.
const Setting<BatchSimulationData, double> stepNumbers[] = {
    {"simulation time", &BatchSimulationData::simulationTime},
    {"reduce matrix stiffness value", &BatchSimulationData::matrixStiffnessValue},
    {"therm. mech equil: frequence (days)", &BatchSimulationData::equilibriumFrequency},
    {"therm. mech equil: mech. equilibrium time (sec/min)", &BatchSimulationData::equilibriumTime},
    {"therm. mech equil: time to fluid steady state (sec/sec)", &BatchSimulationData::fluidSteadyStateTime},
    {"therm. mech equil: fluid time step factor", &BatchSimulationData::equilibriumFluidTimeStepFactor},
};
// setAll puts 1008 into the simulation time type, and the test then replaces it with 1. Keep the
// replacement after the call if entries are added or moved.
const Setting<BatchSimulationData, int> stepIntegers[] = {
    {"fluid flow type 2.0", &BatchSimulationData::fluidFlowType},
    {"simulation time type", &BatchSimulationData::simulationTimeType},
};
// The reset options are a record inside the batch step, so they are filled through step.reset.
// Many of these flags switch a value listed in the number tables below. With the flags off those
// values are still expected back, so the file must carry them even when they are not in use.
const Setting<ResetLattice, bool> resetFlags[] = {
    {"reset node displacement", &ResetLattice::resetNodeDisplacement},
    {"reset sub-grid", &ResetLattice::resetSubGrid},
    {"increment crack counter", &ResetLattice::incrementCrackCounter},
    {"initialize reference pressure", &ResetLattice::initializeReferencePressure},
    {"remove core from open hole completion", &ResetLattice::removeCoreOpenHole},
    {"remove core from perforated tunnel", &ResetLattice::removeCorePerfTunnel},
    {"remove core from boreholes", &ResetLattice::removeCoreBoreholes},
    {"install liner on boreholes", &ResetLattice::installLiner},
    {"install cement on boreholes", &ResetLattice::installCement},
    {"reset casing temperature", &ResetLattice::resetCasingTemperature},
    {"reset cement temperature", &ResetLattice::resetCementTemperature},
    {"toggle microseismicity", &ResetLattice::toggleMicroseismicity},
    {"microseismicity event minimum on", &ResetLattice::eventMinimumActive},
    {"combine microseismicity slip events", &ResetLattice::combineSlipEvents},
    {"heal microcracks", &ResetLattice::healMicrocracks},
    {"reset segment temperature", &ResetLattice::resetSegmentTemperature},
    {"reset pressure", &ResetLattice::resetPressure},
    {"apply pressure gradient", &ResetLattice::applyPressureGradient},
    {"add cluster plugging balls", &ResetLattice::addPluggingBalls},
    {"remove diversion balls", &ResetLattice::removeDiversionBalls},
    {"apply proppant fines to clusters", &ResetLattice::applyProppantFines},
    {"reinstall strength on slipping joints", &ResetLattice::reinstallSlipStrength},
    {"active fluid maximum timestep", &ResetLattice::fluidMaxTimeStepActive},
    {"implicit convergence factor active", &ResetLattice::implicitConvergenceActive},
    {"simplified pressure drop relaxation factor active", &ResetLattice::simpPressureDropRelaxActive},
    {"resolution group active", &ResetLattice::resolutionGroupActive},
    {"apply proppant concentration", &ResetLattice::applyProppantConcentration},
    {"apply max proppant stress", &ResetLattice::applyMaxProppantStress},
    {"switch fluid type", &ResetLattice::switchFluidType},
    {"import initial state", &ResetLattice::importInitialState},
    {"import initial state only connected cracks", &ResetLattice::initialStateConnectedOnly},
    {"import aperture or proppant active", &ResetLattice::importFluidData},
    {"import proppant convert factor on", &ResetLattice::importConvertFactor},
    {"import only connected microcracks on", &ResetLattice::importConnectedOnly},
    {"depletion - use built-in definition", &ResetLattice::depletionBuiltIn},
    {"depletion - use grid file", &ResetLattice::depletionGridFileActive},
    {"depletion - rect uniform grid", &ResetLattice::depletionUniformGrid},
    {"depletion - conversion", &ResetLattice::depletionConversion},
    {"reset simulation time on", &ResetLattice::resetSimulationTime},
    {"reset thermal timestep active", &ResetLattice::resetThermalTimeStep},
    {"simplified relax factor active", &ResetLattice::simpRelaxFactorActive},
    {"simplified maximum number of mehanical steps active", &ResetLattice::simpMaxMechStepsActive},
    {"history sampling interval active", &ResetLattice::historySamplingActive},
    {"allow aperture change", &ResetLattice::allowApertureChange},
};
// The type of the member decides which table a setting belongs to. The maximum number of
// mechanical steps is a double in the lattice reset and stands here, while the setting of the same
// item name on the Solution page is an int and stands in solutionInts.
const Setting<ResetLattice, double> resetNumbers[] = {
    {"casing temperature", &ResetLattice::casingTemperature},
    {"cement temperature", &ResetLattice::cementTemperature},
    {"microseismicity event minimum mag", &ResetLattice::eventMinimumMagnitude},
    {"uniform pressure value", &ResetLattice::uniformPressure},
    {"pressure gradient elevation", &ResetLattice::gradientElevation},
    {"gradient pressure", &ResetLattice::gradientPressure},
    {"fines volume", &ResetLattice::finesVolume},
    {"fluid maximum timestep", &ResetLattice::fluidMaxTimeStep},
    {"% for conversion criteria", &ResetLattice::implicitConvergenceFactor},
    {"fluid time step factor", &ResetLattice::fluidTimeStepFactor},
    {"simplified pressure drop relaxation factor", &ResetLattice::simpPressureDropRelaxFactor},
    {"joint volume fraction", &ResetLattice::jointVolumeFraction},
    {"joint proppant concentration", &ResetLattice::jointProppantConcentration},
    {"max proppant stress", &ResetLattice::maxProppantStress},
    {"import proppant rotation", &ResetLattice::importRotation},
    {"depletion - grid rotation", &ResetLattice::depletionGridRotation},
    {"depletion - pressure conversion factor", &ResetLattice::depletionPressureFactor},
    {"depletion - initial pressure", &ResetLattice::depletionInitialPressure},
    {"reset simulation time to", &ResetLattice::newSimulationTime},
    {"reset thermal timestep factor", &ResetLattice::thermalTimeStepFactor},
    {"simplified relax factor value", &ResetLattice::simpRelaxFactor},
    {"simplified maximum number of mehanical steps", &ResetLattice::simpMaxMechSteps},
    {"relaxation grid factor", &ResetLattice::relaxationGridFactor},
};
const Setting<ResetLattice, int> resetIntegers[] = {
    {"microseismicit on", &ResetLattice::microseismicityChoice},
    {"reset pressure type", &ResetLattice::resetPressureType},
    {"cluster plugging balls number", &ResetLattice::pluggingBallCount},
    {"use volume factor or prop. conc.", &ResetLattice::proppantMode},
    {"import aperture or prop concentration", &ResetLattice::fluidDataKind},
    {"history sampling interval", &ResetLattice::historySamplingInterval},
    {"reset pressure type", &ResetLattice::resetPressureType},
};
// One table serves two places: the post-processing of a batch step and the output page of a
// parametric study. Both use the PostProcess type, so an entry added here is checked in both.
const Setting<PostProcess, bool> postFlags[] = {
    {"output uses global coordinate", &PostProcess::useGlobalCoordinates},
    {"output microcracks", &PostProcess::outputMicrocracks},
    {"output microcracks using grid file", &PostProcess::outputMcUsingGrid},
    {"output microcracks using generated grid", &PostProcess::outputMcGridGenerate},
    {"output microcracks grid divide by seam", &PostProcess::outputMcGridDivideBySeam},
    {"output microcracks connected", &PostProcess::outputMcConnected},
    {"output microcracks use sub-grid", &PostProcess::outputMcUseSubGrid},
    {"output microcracks propped", &PostProcess::outputMcPropped},
    {"output use this aperture for conductivity", &PostProcess::useThisApertureForConductivity},
    {"output microcracks including natural fratures", &PostProcess::outputMcIncludeNaturalFractures},
    {"output microcracks include open fratures", &PostProcess::outputMcIncludeOpenFractures},
    {"output cluster fracture area", &PostProcess::outputClustFractureArea},
    {"output stage fracture area", &PostProcess::outputStageFractureArea},
    {"output cluster pressure", &PostProcess::outputPressure},
    {"output cluster injection rate", &PostProcess::outputInjectionRate},
    {"output microseismicity events", &PostProcess::outputMicroseismicity},
    {"output histories", &PostProcess::outputHistories},
    {"output joint normal displacement", &PostProcess::outputJointNormalDisplacement},
    {"output matrix", &PostProcess::outputMatrix},
    {"output fluid elements", &PostProcess::outputFluidElements},
    {"filter fluid element connected only", &PostProcess::outputFilterFluidElemConnectedOnly},
};
// The limits and thresholds of the filters above keep their values also in the run where the
// filter flags are off.
const Setting<PostProcess, double> postNumbers[] = {
    {"output microcracks grid file edge", &PostProcess::outputMcGridEdge},
    {"output microcracks microcrack sub-grid connectivity threshold", &PostProcess::outputConnectivityThreshold},
    {"output aperture for conductivity", &PostProcess::apertureForConductivity},
    {"filter fluid element min creation time", &PostProcess::outputFilterFluidElemMinCreationTime},
    {"filter fluid element max creation time", &PostProcess::outputFilterFluidElemMaxCreationTime},
};

// Every setting of a table set to a value no default holds: flags all to
// the given state (a test runs both, so neither the template's text nor the
// record's default can stand in for a lost item), numbers each to a value
// of its own that ten significant digits hold exactly.
template <class R, class Entry, std::size_t N> void setAll(R& r, const Entry (&table)[N], bool flags) {
    // The counters start afresh on each call, so values are distinct within one table only. The
    // same numbers appear again in the next table.
    int k = 1007;
    double v = 1.125;
    for (const Entry& s : table) {
        // This is a reference into the record. Without the & the assignments below would change a
        // copy and leave the record as it was.
        auto& m = r.*s.member;
        using T = std::decay_t<decltype(m)>;
        // The branch is chosen at compile time from the member's type, so only the fitting
        // assignment is compiled. The integer counter is used before it is raised, which makes the
        // first value 1007. The double is raised first, which makes the first value 1.375. Steps
        // of 0.25 are exact in binary and short in decimal, so the written text gives back the
        // same double.
        if constexpr (std::is_same_v<T, bool>)
            m = flags;
        else if constexpr (std::is_same_v<T, int>)
            m = k++;
        else
            m = (v += 0.25);
    }
}

template <class R, class Entry, std::size_t N> void expectSame(const R& a, const R& b, const Entry (&table)[N]) {
    // These are EXPECT and not ASSERT checks, so one run reports each setting that differs, with
    // its item name. Doubles are compared exactly, which holds because the values of setAll
    // survive the ten-digit text. Members that no table lists are not compared at all.
    for (const Entry& s : table)
        EXPECT_EQ(a.*s.member, b.*s.member) << s.name;
}

} // namespace

// The template is examined here as plain XML with Qt's own parser, apart from the project reader.
// A fault in that reader therefore cannot hide a wrong layout.
TEST(ShippedTemplate, holdsTheTablesAndPagesInTheFormatsOrder) {
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(readAll(shippedTemplate)));
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(QStringLiteral("DUVoduruded"), root.tagName());
    EXPECT_EQ(QStringLiteral("2.0.0"), root.attribute(QStringLiteral("version")));
    // The whole list is compared, so a table that is added, dropped, renamed or moved fails the
    // test. A deliberate change of the format has to be made here as well.
    EXPECT_EQ((QStringList{"distribution", "fluid", "conductivity curves", "pumping schedule",
                           "simulation sequence table", "stage design", "cluster design", "cluster color",
                           "flow calibration factor", "rock", "history", "joint condition", "model resolution"}),
              childNames(root, QStringLiteral("table")));
    // The pages are not children of the root but of its model element, which the load later enters
    // under the name "data".
    const QDomElement model = root.firstChildElement(QStringLiteral("model"));
    EXPECT_EQ(QStringLiteral("data"), model.attribute(QStringLiteral("name")));
    EXPECT_EQ((QStringList{"mainrock",
                           "stress",
                           "resolution specification page",
                           "depletion specification page",
                           "jointsets",
                           "DFN Joint Sets",
                           "rectangular joint sets",
                           "fracman joint sets",
                           "DXF Joint Sets",
                           "seams",
                           "dxf seams",
                           "fluids",
                           "proppant page",
                           "boreholes",
                           "well trajectory page",
                           "histories",
                           "simulation sequence page",
                           "file information page",
                           "Solution",
                           "batch simulation",
                           "parametric study setup",
                           "parametric study run",
                           "parametric study output"}),
              childNames(model, QStringLiteral("page")));

    // A list page opens with its prototype.
    struct Case {
        const char* page;
        const char* prototype;
    };
    // Each pair gives a page that holds a list and the name its first entry must have. Pages
    // without such an entry, for instance "stress" or "Solution", are left out.
    const Case lists[] = {{"resolution specification page", "resolution specification"},
                          {"depletion specification page", "depletion specification"},
                          {"jointsets", "Joint Set"},
                          {"seams", "Seam"},
                          {"boreholes", "borehole"},
                          {"well trajectory page", "well trajectory"},
                          {"histories", "history"},
                          {"simulation sequence page", "simulation sequence"},
                          {"parametric study setup", "rock properties"}};
    for (const Case& c : lists) {
        QDomElement page = model.firstChildElement(QStringLiteral("page"));
        // When no page has the name, the loop ends with a null element. Calls on a null
        // QDomElement give null elements and empty attributes, so a missing page fails the
        // comparisons below and does not crash.
        while (!page.isNull() && page.attribute(QStringLiteral("name")) != QLatin1String(c.page))
            page = page.nextSiblingElement(QStringLiteral("page"));
        // Called without a tag, firstChildElement takes the first element of whatever kind and
        // passes over comments. The prototype must therefore stand before other elements, though a
        // comment may precede it.
        const QDomElement first = page.firstChildElement(QStringLiteral("properties")).firstChildElement();
        EXPECT_EQ(QString::fromLatin1(c.prototype), first.attribute(QStringLiteral("name"))) << c.page;
        EXPECT_EQ(QStringLiteral("yes"), first.attribute(QStringLiteral("prototype"))) << c.page;
    }
}

// Runs the template through the same load as a project, then pins the contents of its libraries.
// Changing a shipped record or adding one means changing the numbers here.
TEST(ShippedTemplate, loadsCleanlyAsTheLibrariesOfANewDataset) {
    ModelData m;
    BatchSimulation batch;
    const QStringList messages = load(readAll(shippedTemplate), m, batch);
    ASSERT_TRUE(clean(messages)) << messages.join('|').toStdString();

    EXPECT_EQ(3u, m.distributions.size());
    EXPECT_EQ(5u, m.fluids.size());
    EXPECT_EQ(8u, m.materials.size());
    EXPECT_EQ(6u, m.jointConditions.size());
    EXPECT_EQ(4u, m.flowCalibrationFactors.size());
    // The stage design is called "default" and the cluster design "Default". The keys are
    // case-sensitive, so the two spellings matter.
    EXPECT_EQ((QStringList{"default"}), m.stageDesigns.keys());
    // The count is asserted first, because operator[] on the next line would add an empty design
    // for a missing key and change the model under test.
    ASSERT_EQ(1u, m.clusterDesigns.count("Default"));
    EXPECT_EQ(0.89, m.clusterDesigns["Default"].cluster.dischargeCoefficient);
    EXPECT_TRUE(m.pumpingSchedules.empty());
    EXPECT_TRUE(m.simSequenceTable.isEmpty());
    EXPECT_TRUE(m.clusterColors.isEmpty());
    EXPECT_TRUE(m.histories.empty());
    // The pages for joint sets, boreholes and histories hold a prototype in the template. That
    // these lists are empty shows that a load does not take a prototype for a record.
    EXPECT_TRUE(m.jointSets.empty());
    EXPECT_TRUE(m.boreholes.empty());
    EXPECT_EQ(9.81, m.gravity);
    // The material named on the mainrock page is also looked up in the rock library below, so a
    // new dataset starts with a material that exists.
    EXPECT_EQ("Test Rock", m.material);

    const auto rock = m.materials.find("Test Rock");
    // The iterator is compared with end() before it is used, as it may not be dereferenced when
    // the name is missing.
    ASSERT_NE(m.materials.end(), rock);
    EXPECT_EQ(2650.0, rock->second.density);
    EXPECT_EQ(7e10, rock->second.youngsModulus);
    EXPECT_EQ(200.0, rock->second.ucs);
    EXPECT_EQ(1e-13, rock->second.permeability);
    EXPECT_EQ(DVect3(0.0, 0.0, 90.0), rock->second.permeabilityK3);
    const auto water = m.fluids.find("Water");
    ASSERT_NE(m.fluids.end(), water);
    EXPECT_EQ(1e-3, water->second.viscosity);
    EXPECT_EQ(2.2e9, water->second.bulkModulus);
    EXPECT_TRUE(water->second.newtonian);
    EXPECT_FALSE(m.fluids["YF125FlexD"].newtonian);

    // One proppant: sixteen curves of eight points, conductivity falling
    // with closure stress.
    ASSERT_EQ(1, m.conductivityCurves.size());
    const auto& curves = m.conductivityCurves.first();
    ASSERT_EQ(16, curves.size());
    // The curves lie in order of proppant concentration, with 0.49 as the first and 24.41 as the
    // last.
    EXPECT_EQ(0.49, curves.front().concentration);
    EXPECT_EQ(24.41, curves.back().concentration);
    for (const auto& c : curves) {
        ASSERT_EQ(8, c.stressConductivity.size());
        // Starts at 1 so that each point has a predecessor, which gives seven comparisons for the
        // eight points. Equal neighbours fail too, since the fall must be strict.
        for (int i = 1; i < c.stressConductivity.size(); ++i)
            EXPECT_LT(c.stressConductivity[i].second, c.stressConductivity[i - 1].second);
    }
    // The bounds are between 0.1 and 0.2 percent of the values, so the template may hold more
    // digits than the three given here.
    EXPECT_NEAR(8.11e-13, curves.front().stressConductivity.front().second, 1e-15);
    EXPECT_NEAR(5.87e-14, curves.front().stressConductivity.back().second, 1e-16);
}

// Three situations are covered: nothing beside the program, a directory with the right name, and a
// regular file. Only the last one replaces the template in the resources.
TEST(ShippedTemplate, onlyARegularFileBesideTheProgramOverridesIt) {
    QTemporaryDir dir;
    EXPECT_EQ(shippedTemplate, HfData2File::templatePathIn(dir.path()));
    // A directory exists under the name of the override. A test for mere existence would choose it
    // and then have nothing to read.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("hfconfig.xml")));
    EXPECT_EQ(shippedTemplate, HfData2File::templatePathIn(dir.path()));

    // A second directory is needed, because the first one already holds a directory under that
    // file name.
    QTemporaryDir other;
    const QString beside = other.path() + QStringLiteral("/hfconfig.xml");
    // The file holds no more than an empty root element. The choice is made by the kind of entry
    // on disk and does not look at the contents.
    ASSERT_TRUE(writertest::writeText(beside, "<DUVoduruded/>"));
    EXPECT_EQ(beside, HfData2File::templatePathIn(other.path()));
}

// The parameter says whether the model uses oil-field units. The fixture has no members of its
// own, and the test gets the parameter with GetParam().
class FullProject : public ::testing::TestWithParam<bool> {};

// The model, batch and study are saved, loaded into empty objects and saved again from those.
// Equal bytes alone would not prove much, because a record lost in the first save would be missing
// from both files. That is why the loaded data is also compared with the source below.
TEST_P(FullProject, writtenReadAndWrittenAgainGivesTheModelAndTheBytes) {
    ModelData model = writertest::fullModel(GetParam());
    writertest::Workspace ws;
    BatchSimulation batch = studytest::fullBatch();
    morvellattice::ParametricStudyData study = studytest::fullStudy();
    const Saved first = save(model, ws.path(QStringLiteral("first.xml")), &batch, &study);
    ASSERT_TRUE(first.ok) << first.error.toStdString();

    ModelData back;
    BatchSimulation batchBack;
    morvellattice::ParametricStudyData studyBack;
    const QStringList messages = load(first.text, back, batchBack, &studyBack);
    ASSERT_TRUE(clean(messages)) << messages.join('|').toStdString();
    // This save works from the loaded objects only, not from the originals, so it also tests that
    // the load filled in what the writer needs.
    const Saved second = save(back, ws.path(QStringLiteral("second.xml")), &batchBack, &studyBack);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    // The comparison is made inside EXPECT_TRUE, so a failure reports only that the texts differ
    // and does not print two whole projects.
    EXPECT_TRUE(first.text == second.text);

    // What the bytes cannot show: every record came back, none from the
    // template, and the items some pages leave out.
    EXPECT_EQ(GetParam(), back.useFieldUnits);
    // The template brings five fluids and eight materials. Two of each here means that the model's
    // records replaced them and were not added to them.
    EXPECT_EQ(2u, back.fluids.size());
    EXPECT_EQ(2u, back.materials.size());
    EXPECT_EQ(2u, back.pumpingSchedules.size());
    EXPECT_EQ(model.stageDesigns.keys(), back.stageDesigns.keys());
    EXPECT_EQ(model.clusterColors.keys(), back.clusterColors.keys());
    EXPECT_EQ(model.simSequenceTable.keys(), back.simSequenceTable.keys());
    EXPECT_EQ(2u, back.histories.size());
    ASSERT_EQ(2, back.simSequences.size());
    EXPECT_EQ(2, back.simSequences[0].injectionSequences.size());
    EXPECT_EQ(model.simSequences[0].injectionSequences[1].wellStages,
              back.simSequences[0].injectionSequences[1].wellStages);
    EXPECT_EQ(1u, back.simSequences[0].batchResolutionSpecifications.size());
    // The sizes must match before the loop, because it uses the same index on both lists.
    ASSERT_EQ(model.jointSets.size(), back.jointSets.size());
    for (size_t i = 0; i < model.jointSets.size(); ++i) {
        EXPECT_EQ(model.jointSets[i]->itemId, back.jointSets[i]->itemId) << i;
        EXPECT_EQ(model.jointSets[i]->label, back.jointSets[i]->label) << i;
        EXPECT_EQ(model.jointSets[i]->crackInitialization, back.jointSets[i]->crackInitialization) << i;
    }
    EXPECT_EQ(-1, back.jointSets[0]->itemId);
    // An id of -1 is written as an unsigned 32-bit number, 4294967296 - 1 = 4294967295. The check
    // above shows that the reader turns it back into -1 and does not keep or refuse the large
    // number.
    EXPECT_TRUE(first.text.contains("<item name=\"item id\" type=\"int\">4294967295</item>"));
    ASSERT_EQ(model.seams.size(), back.seams.size());
    for (size_t i = 0; i < model.seams.size(); ++i) {
        // The list holds pointers, so references to the two seams keep the comparisons below short
        // without copying a seam.
        const morvellattice::Seam& a = *model.seams[i];
        const morvellattice::Seam& b = *back.seams[i];
        EXPECT_EQ(a.springModel(), b.springModel()) << i;
        EXPECT_EQ(a.initializePressureActive(), b.initializePressureActive()) << i;
        EXPECT_EQ(a.initializePressureType(), b.initializePressureType()) << i;
        EXPECT_EQ(a.constantPressure(), b.constantPressure()) << i;
        EXPECT_EQ(a.applyPressureGradient(), b.applyPressureGradient()) << i;
        EXPECT_EQ(a.pressureGradient(), b.pressureGradient()) << i;
        EXPECT_EQ(a.pressureGradElevation(), b.pressureGradElevation()) << i;
        EXPECT_EQ(a.carterLeakoffActive(), b.carterLeakoffActive()) << i;
    }
    EXPECT_EQ(model.resolutionSpecifications.size(), back.resolutionSpecifications.size());
    EXPECT_EQ(model.depletionSpecifications.size(), back.depletionSpecifications.size());
    ASSERT_EQ(1u, back.boreholes.size());
    EXPECT_EQ(2u, back.boreholes[0].segments.size());
    EXPECT_EQ(2u, back.wellGeometries.size());
    EXPECT_EQ(model.mpiDomain, back.mpiDomain);
    EXPECT_EQ(model.mpiDomainCommunicator, back.mpiDomainCommunicator);
    // These limits are compared with the numbers that fullModel is expected to set, so a change
    // there has to be followed here.
    EXPECT_EQ(4, back.implicitMinIterations);
    EXPECT_EQ(250, back.implicitMaxIterations);
    EXPECT_EQ(model.gravity, back.gravity);
    EXPECT_EQ(model.userNotes, back.userNotes);
    EXPECT_EQ(model.proppant.conductivityVsStress, back.proppant.conductivityVsStress);
    // Lists from the head of the file are compared as whole containers, including their order.
    EXPECT_EQ(model.distributions, back.distributions);
    EXPECT_EQ(model.flowCalibrationFactors, back.flowCalibrationFactors);
    EXPECT_EQ(model.jointConditions, back.jointConditions);
    studytest::expectSameBatch(batch, batchBack);
    studytest::expectSameStudy(study, studyBack);

    // The converted tables come back to ten significant digits.
    const auto& rock = back.materials["Shale"];
    // Rounding to ten significant digits changes a value by at most half a unit in the last place,
    // a relative error of 5e-10 or less. The bound of 1e-9 covers that and the conversion to SI
    // and back in the field-unit run. For 3.0e10 it allows a difference of 30.
    EXPECT_NEAR(3.0e10, rock.youngsModulus, 3.0e10 * 1e-9);
    EXPECT_NEAR(120.0, rock.ucs, 120.0 * 1e-9);
    EXPECT_NEAR(1030.0, back.fluids["Brine"].density, 1030.0 * 1e-9);
    EXPECT_NEAR(0.012, back.clusterDesigns["Six shots"].cluster.perforationDiameter, 0.012 * 1e-9);
    EXPECT_NEAR(50.0e6, back.pumpingSchedules["Main"].rows[1].initialValue, 50.0e6 * 1e-9);
}

// Bool() gives false and true, so the test runs once in SI and once in field units.
INSTANTIATE_TEST_SUITE_P(SiAndFieldUnits, FullProject, ::testing::Bool());

// Every setting of the Solution, fluids and proppant pages, and every flag
// and number of a simulation sequence (page and library), of a batch step
// and of a parametric study's run and output pages, comes back from the
// file under its current item name, with every flag on and with every flag
// off. A cluster-average cap that also holds a fixed cap size stays a
// cluster-average cap: the older item names, which make a load switch to
// the fixed cap, stand only in the template's comment.
class EveryPageSetting : public ::testing::TestWithParam<bool> {};

TEST_P(EveryPageSetting, comesBackFromASaveAndLoad) {
    const bool flags = GetParam();
    // SI units are used in both runs, so no conversion factor touches the values and the
    // comparisons below can be exact.
    ModelData model = writertest::fullModel(false);
    setAll(model, solutionBools, flags);
    setAll(model, solutionInts, flags);
    setAll(model, solutionDoubles, flags);
    setAll(model.fluid, fluidBools, flags);
    setAll(model.fluid, fluidInts, flags);
    setAll(model.fluid, fluidDoubles, flags);
    setAll(model.proppant, proppantBools, flags);
    setAll(model.proppant, proppantInts, flags);
    setAll(model.proppant, proppantDoubles, flags);
    // These three lines must follow setAll, which has just filled the same members. Allowing
    // aperture changes stays on even in the run with all flags off, and the cap type gets the
    // value 2 in place of its running number. The fixed cap size is set beside it to make sure
    // that it does not change the type on loading.
    model.allowApertureChange = true;
    model.applyApertureCap = 2;
    model.fixedApertureCap = 0.0005;
    // This is a reference to the sequence on the page, so setAll changes the model directly. Two
    // tables from SimSequenceItems.h supply the flags and numbers.
    morvellattice::SimSequence& sequence = model.simSequences[0];
    setAll(sequence, morvellattice::sequenceFlagItems, flags);
    setAll(sequence, morvellattice::sequenceNumberItems, flags);
    // The finished sequence is copied into the library under its own name, after its values are
    // set. The page and the library are written and read separately, and each is compared below.
    model.simSequenceTable[sequence.name] = sequence;
    morvellattice::ParametricStudyData study = studytest::fullStudy();
    morvellattice::ParametricStudyRun& run = study.ppRun();
    // These three flags are set by hand, as the run record has no table of settings here.
    run.useExistingFiles = run.useSlurmScript = run.useMpi = flags;
    setAll(study.ppOutput().postProcess, postFlags, flags);
    setAll(study.ppOutput().postProcess, postNumbers, flags);
    BatchSimulation batch;
    batch.items = {studytest::step("every option")};
    // The reference points into the list of steps and stays valid only as long as no step is added
    // to or removed from it.
    BatchSimulationData& step = batch.items[0];
    setAll(step, stepFlags, flags);
    setAll(step, stepNumbers, flags);
    setAll(step, stepIntegers, flags);
    step.simulationTimeType = 1; // one of its choices: 0 s, 1 min, 2 days
    // The reset options and the post-processing are records within the step, and setAll does not
    // descend into members. Each needs its own calls.
    setAll(step.reset, resetFlags, flags);
    setAll(step.reset, resetNumbers, flags);
    setAll(step.reset, resetIntegers, flags);
    setAll(step.postProcess, postFlags, flags);
    setAll(step.postProcess, postNumbers, flags);

    writertest::Workspace ws;
    const Saved first = save(model, ws.path(QStringLiteral("first.xml")), &batch, &study);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    ModelData back;
    BatchSimulation batchBack;
    morvellattice::ParametricStudyData studyBack;
    const QStringList messages = load(first.text, back, batchBack, &studyBack);
    // Without a clean load the comparisons below would bury the cause under many mismatches, so
    // the test stops here with the messages.
    ASSERT_TRUE(clean(messages)) << messages.join('|').toStdString();
    expectSame(model, back, solutionBools);
    expectSame(model, back, solutionInts);
    expectSame(model, back, solutionDoubles);
    expectSame(model.fluid, back.fluid, fluidBools);
    expectSame(model.fluid, back.fluid, fluidInts);
    expectSame(model.fluid, back.fluid, fluidDoubles);
    expectSame(model.proppant, back.proppant, proppantBools);
    expectSame(model.proppant, back.proppant, proppantInts);
    expectSame(model.proppant, back.proppant, proppantDoubles);
    // The cap type is checked once more by its plain value, so the purpose of the fixed cap size
    // set above shows in the failure text.
    EXPECT_EQ(2, back.applyApertureCap);
    ASSERT_FALSE(back.simSequences.isEmpty());
    expectSame(sequence, back.simSequences[0], morvellattice::sequenceFlagItems);
    expectSame(sequence, back.simSequences[0], morvellattice::sequenceNumberItems);
    // value() gives a default sequence when the name is missing from the library. The two calls
    // below then report mismatches, and the table is not changed.
    const morvellattice::SimSequence entry = back.simSequenceTable.value(sequence.name);
    expectSame(sequence, entry, morvellattice::sequenceFlagItems);
    expectSame(sequence, entry, morvellattice::sequenceNumberItems);
    EXPECT_EQ(flags, studyBack.ppRun().useExistingFiles);
    EXPECT_EQ(flags, studyBack.ppRun().useSlurmScript);
    EXPECT_EQ(flags, studyBack.ppRun().useMpi);
    expectSame(study.ppOutput().postProcess, studyBack.ppOutput().postProcess, postFlags);
    expectSame(study.ppOutput().postProcess, studyBack.ppOutput().postProcess, postNumbers);
    // One step was saved, and one must come back. Access to its first element depends on it.
    ASSERT_EQ(1u, batchBack.items.size());
    const BatchSimulationData& stepBack = batchBack.items[0];
    expectSame(step, stepBack, stepFlags);
    expectSame(step, stepBack, stepNumbers);
    expectSame(step, stepBack, stepIntegers);
    expectSame(step.reset, stepBack.reset, resetFlags);
    expectSame(step.reset, stepBack.reset, resetNumbers);
    expectSame(step.reset, stepBack.reset, resetIntegers);
    expectSame(step.postProcess, stepBack.postProcess, postFlags);
    expectSame(step.postProcess, stepBack.postProcess, postNumbers);
    EXPECT_EQ(model.fileInformation, back.fileInformation);

    const Saved second = save(back, ws.path(QStringLiteral("second.xml")), &batchBack, &studyBack);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    // The comparisons above reach only the members listed in the tables. Equal bytes after a
    // second save extend the check to whatever else the writer puts into the file.
    EXPECT_TRUE(first.text == second.text);
}

// The first run has each listed flag off and the second has each one on. An item that is lost and
// falls back to a fixed default can agree with one of the runs but not with both.
INSTANTIATE_TEST_SUITE_P(FlagsOnAndOff, EveryPageSetting, ::testing::Bool());

// A batch step that resets no pressure keeps its reset type: the step
// group holds none of the older items a load derives a type from.
TEST(FullProject, aBatchStepWithoutAPressureResetTypeKeepsIt) {
    ModelData model = writertest::fullModel(false);
    BatchSimulation batch;
    // The step is left at its defaults apart from the description, so it holds no pressure reset.
    batch.items.emplace_back();
    batch.items.back().description = QStringLiteral("plain");
    // The test makes sense only if a new step starts with type 0. If that default changes, this
    // line tells so before the file is written.
    ASSERT_EQ(0, batch.items.back().reset.resetPressureType);
    writertest::Workspace ws;
    const Saved first = save(model, ws.path(QStringLiteral("batch.xml")), &batch);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    ModelData back;
    BatchSimulation batchBack;
    const QStringList messages = load(first.text, back, batchBack);
    ASSERT_TRUE(clean(messages)) << messages.join('|').toStdString();
    ASSERT_EQ(1u, batchBack.items.size());
    // A load that derived the type from other items would give a different number here.
    EXPECT_EQ(0, batchBack.items[0].reset.resetPressureType);
}

// The lists a load reads from the head of the file are written back from
// the model: a new dataset's lists in the template's own spelling, a
// changed factor in the number form of the writer.
TEST(FullProject, theListTablesFollowTheModel) {
    ModelData model;
    BatchSimulation batch;
    // The model starts as a new dataset, loaded from the template itself, so the first save has
    // nothing to change in the three lists.
    ASSERT_TRUE(clean(load(readAll(shippedTemplate), model, batch)));
    writertest::Workspace ws;
    const Saved unchanged = save(model, ws.path(QStringLiteral("new.xml")));
    ASSERT_TRUE(unchanged.ok) << unchanged.error.toStdString();
    QDomDocument templ, written;
    ASSERT_TRUE(templ.setContent(readAll(shippedTemplate)));
    ASSERT_TRUE(written.setContent(unchanged.text));
    // Turns the entries of a table into strings of the form name=text. The text is compared and
    // not its number, so "4.30" written as "4.3" counts as a difference. Entries of several tables
    // with the same name would end up in one list.
    auto items = [](const QDomDocument& doc, const char* table) {
        QStringList out;
        for (QDomElement t = doc.documentElement().firstChildElement(QStringLiteral("table")); !t.isNull();
             t = t.nextSiblingElement(QStringLiteral("table")))
            if (t.attribute(QStringLiteral("name")) == QLatin1String(table))
                for (QDomElement e = t.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                    out << e.attribute(QStringLiteral("name")) + QLatin1Char('=') + e.text();
        return out;
    };
    for (const char* table : {"distribution", "flow calibration factor", "joint condition"})
        EXPECT_EQ(items(templ, table), items(written, table)) << table;

    // Index 1 is the entry named 0.8. After the change only this entry appears in the writer's
    // number form, 1.500000000e+00. Its neighbours keep the spelling of the template, such as
    // 4.30, so the writer must rewrite an item only when its value differs.
    model.flowCalibrationFactors[1].second = 1.5;
    const Saved changed = save(model, ws.path(QStringLiteral("changed.xml")));
    ASSERT_TRUE(changed.ok) << changed.error.toStdString();
    // setContent replaces the earlier contents of the document, so the items come from the second
    // file alone.
    ASSERT_TRUE(written.setContent(changed.text));
    EXPECT_EQ((QStringList{"0.6=4.30", "0.8=1.500000000e+00", "1.0=0.51", "1.2=0.19"}),
              items(written, "flow calibration factor"));
    ModelData back;
    ASSERT_TRUE(clean(load(changed.text, back, batch)));
    EXPECT_EQ(model.flowCalibrationFactors, back.flowCalibrationFactors);
}

TEST(FullProject, savingAFieldUnitModelLeavesItsTablesExactly) {
    ModelData model = writertest::fullModel(true);
    // The copy is taken before the first save and is the yardstick for the exact comparisons
    // below.
    const ModelData before = model;
    writertest::Workspace ws;
    const Saved first = save(model, ws.path(QStringLiteral("a.xml")));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    const Saved second = save(model, ws.path(QStringLiteral("b.xml")));
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    // If the first save had converted the model in place, the second would convert the converted
    // values again, and the texts would differ.
    EXPECT_TRUE(first.text == second.text);

    // Bit for bit: a save converts a copy, never the model.
    const auto& r0 = before.materials.at("Shale");
    // at() throws for a missing name, while operator[] would add a default record, which a const
    // map does not allow in any case.
    const auto& r1 = model.materials.at("Shale");
    EXPECT_EQ(r0.youngsModulus, r1.youngsModulus);
    EXPECT_EQ(r0.ucs, r1.ucs);
    EXPECT_EQ(r0.tensileStrength, r1.tensileStrength);
    EXPECT_EQ(r0.permeability, r1.permeability);
    EXPECT_EQ(r0.density, r1.density);
    const auto& f0 = before.fluids.at("Brine");
    const auto& f1 = model.fluids.at("Brine");
    EXPECT_EQ(f0.density, f1.density);
    EXPECT_EQ(f0.viscosity, f1.viscosity);
    EXPECT_EQ(f0.carterLeakOff, f1.carterLeakOff);
    // The rows are compared in the two columns whose units depend on the kind of injection and on
    // the proppant. Converting to SI and back would already spoil the last bits and fail an exact
    // comparison.
    const auto& p0 = before.pumpingSchedules.at("Main").rows;
    const auto& p1 = model.pumpingSchedules.at("Main").rows;
    for (size_t i = 0; i < p0.size(); ++i) {
        EXPECT_EQ(p0[i].initialValue, p1[i].initialValue);
        EXPECT_EQ(p0[i].initialProppantConcentration, p1[i].initialProppantConcentration);
    }
    EXPECT_EQ(before.clusterDesigns.at("Six shots").cluster.radius,
              model.clusterDesigns.at("Six shots").cluster.radius);
    const auto& c0 = before.conductivityCurves.first();
    const auto& c1 = model.conductivityCurves.first();
    // Both lists are read with the same index, so their lengths must agree first.
    ASSERT_EQ(c0.size(), c1.size());
    for (int i = 0; i < c0.size(); ++i) {
        EXPECT_EQ(c0[i].concentration, c1[i].concentration);
        // This compares the complete list of pairs, both members of each point, without a
        // tolerance.
        EXPECT_EQ(c0[i].stressConductivity, c1[i].stressConductivity);
    }

    // The file holds the tables in SI: 1030 lb/gal in kg/m3.
    const int at = first.text.indexOf("<group name=\"Brine\">");
    ASSERT_GE(at, 0);
    // The search begins at the Brine group, so the density of another fluid before it is not
    // taken. The added 21 is the length of the search text itself, which puts the start on the
    // first digit. The number ends at the next "<".
    const int from = first.text.indexOf("<item name=\"density\">", at) + 21;
    const double written = first.text.mid(from, first.text.indexOf('<', from) - from).toDouble();
    // One pound per gallon is about 119.826 kg/m3, so 1030 becomes roughly 123421.22. Ten
    // significant digits at this size resolve 0.0001, well within the bound of 0.001.
    EXPECT_NEAR(1030.0 / 0.0083454045, written, 1e-3);
}

// A project loaded and saved again is the same file, byte for byte: every
// shipped sample, and a new model's project saved, loaded and saved.
TEST(RoundTrip, theShippedSamplesAndANewModelSaveAsTheyLoad) {
    writertest::Workspace ws;
    QStringList files;
    for (const QFileInfo& f : QDir(QStringLiteral(DRAVO_SAMPLES)).entryInfoList({QStringLiteral("*.xml")}, QDir::Files))
        files << f.absoluteFilePath();
    // If the sample directory is wrong or empty, the list would hold only the new project and the
    // test would pass without looking at a sample. Requiring two files prevents that.
    ASSERT_GE(files.size(), 2);
    // This model has not been loaded from anything, so its file shows the defaults of ModelData as
    // the writer puts them into the template. It joins the list after the samples and then goes
    // through the same steps.
    ModelData fresh;
    const Saved first = save(fresh, ws.path(QStringLiteral("new.xml")));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    files << ws.path(QStringLiteral("new.xml"));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // The bytes are read before the save, and the save goes to again.xml in the workspace, so
        // the sample files themselves are not written. Each turn of the loop overwrites again.xml.
        const QByteArray text = readAll(file);
        ModelData model;
        BatchSimulation batch;
        const QStringList messages = load(text, model, batch);
        ASSERT_TRUE(clean(messages)) << messages.join('|').toStdString();
        // The loaded batch is passed on, since without it the save would use an empty one and drop
        // the steps of a sample. No study is given to the load or to the save, and the bytes must
        // match all the same.
        const Saved again = save(model, ws.path(QStringLiteral("again.xml")), &batch);
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        EXPECT_TRUE(text == again.text);
        // The empty sub-lattice box of a new model reads back empty.
        if (file.endsWith(QLatin1String("new.xml"))) {
            EXPECT_TRUE(model.subgridExtent == DCube());
        }
    }
}

// Records that earlier came back changed: a joint set without an id (not
// given the next one) and a stage design with an empty name (not renamed
// "group" and moved to the end of the table).
TEST(RoundTrip, aJointSetWithoutIdAndAStageDesignWithoutName) {
    ModelData model;
    auto* set = new morvellattice::JointSetStat;
    // Zero means that the set has no id. The second set gets 7, so that a reader which hands out
    // numbers has an id present to count from.
    set->itemId = 0;
    model.jointSets.push_back(set);
    auto* numbered = new morvellattice::JointSetStat;
    numbered->itemId = 7;
    model.jointSets.push_back(numbered);
    // The design has an empty name and an empty key. Its four clusters let the test recognise it
    // after the load.
    morvellattice::StageDesign unnamed;
    unnamed.numberOfClusters = 4;
    model.stageDesigns.insert(QString(), unnamed);
    morvellattice::StageDesign a;
    a.name = "A";
    model.stageDesigns.insert(QStringLiteral("A"), a);

    writertest::Workspace ws;
    const Saved first = save(model, ws.path(QStringLiteral("first.xml")));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    ModelData back;
    BatchSimulation batch;
    // The batch is only there because load() needs one. This test does not look at it.
    ASSERT_TRUE(clean(load(first.text, back, batch)));
    ASSERT_EQ(2u, back.jointSets.size());
    EXPECT_EQ(0, back.jointSets[0]->itemId);
    EXPECT_EQ(7, back.jointSets[1]->itemId);
    // The table is sorted by key, and the empty string comes before "A". A design renamed on
    // loading would show here as a different key and in a different place.
    EXPECT_EQ((QStringList{QString(), QStringLiteral("A")}), back.stageDesigns.keys());
    // value() gives a default design if the empty key is missing, so the number of clusters shows
    // that the record itself came back and not just its key.
    EXPECT_EQ(4, back.stageDesigns.value(QString()).numberOfClusters);
    const Saved second = save(back, ws.path(QStringLiteral("second.xml")));
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_TRUE(first.text == second.text);
}
