/*
 * Ties the item names of a project file's pages to the members of the model's records, in one
 * constant table per record. An entry gives the name and an accessor for the member, or its own
 * reading and writing functions where a setter, a fixed list of names or a special text is
 * involved. Public functions at the end wrap each page table in a Schema built on first call, and
 * addPageItemNames collects their names for the check of unknown items. The nested principal
 * stress tables are static inside a template, because the stress group's table needs their
 * addresses while it is being initialised.
 */
#include "project/PageSchemas.h"

#include "project/HistoryTypeName.h"
#include "project/TableSchemas.h"

#include "model/DomainRecords.h"
#include "model/History.h"
#include "model/ModelData.h"
#include "model/ModelSettings.h"
#include "model/Seam.h"
#include "model/SeamDXF.h"
#include "model/WellGeometry.h"
#include "model/WellRecords.h"

#include <set>

namespace morvellattice {
namespace schema {

namespace {

using F = FluidSettings;
using P = ProppantSettings;

// The quoted text is the key found in project files, so changing one letter of it makes the items
// of existing files unknown. A side of the block has two independent items: "north checkbox" fills
// pressureBoundaryNorth and "north dsb" fills boundaryPressureNorth, so the pressure has its own
// place whatever the switch says. "uniform pressure checkbox" and "initialize matrix flow" are
// Kept entries: the names stay part of the page although no member is bound to them.
const Item<F> kFluidsPage[] = {
    {"Fluid Type", at<&F::fluidType>},
    {"base fluid type", at<&F::baseFluidType>},
    {"high viscosity fluid type", at<&F::highViscosityFluidType>},
    {"uniform pressure dsb", at<&F::uniformPressure>},
    {"fluid cavitation pressure", at<&F::cavitationPressure>},
    Item<F>("uniform pressure checkbox", Kind::Kept),
    {"fluid resolution dsb", at<&F::fluidResolution>},
    {"north checkbox", at<&F::pressureBoundaryNorth>},
    {"north dsb", at<&F::boundaryPressureNorth>},
    {"south checkbox", at<&F::pressureBoundarySouth>},
    {"south dsb", at<&F::boundaryPressureSouth>},
    {"east checkbox", at<&F::pressureBoundaryEast>},
    {"east dsb", at<&F::boundaryPressureEast>},
    {"west checkbox", at<&F::pressureBoundaryWest>},
    {"west dsb", at<&F::boundaryPressureWest>},
    {"top checkbox", at<&F::pressureBoundaryTop>},
    {"top dsb", at<&F::boundaryPressureTop>},
    {"bottom checkbox", at<&F::pressureBoundaryBottom>},
    {"bottom dsb", at<&F::boundaryPressureBottom>},
    // The template holds it twice: both items get the flag.
    {"apply pressure gradient", at<&F::applyPressureGradient>},
    {"gradient pressure", at<&F::pressureGradient>},
    {"pressure gradient elevation", at<&F::pressureGradientElevation>},
    {"reset pressure type", at<&F::resetPressureType>},
    {"reset boundary condition pressure type", at<&F::resetBoundaryPressureType>},
    Item<F>("initialize matrix flow", Kind::Kept),
    {"sink active", at<&F::sinkActive>},
    {"sink set fixed boundary", at<&F::sinkFixedBoundary>},
    {"sink constant pressure", at<&F::sinkConstantPressure>},
    {"sink constant pressure active", at<&F::sinkConstantPressureActive>},
    {"sink pressure gradient Z coordinate", at<&F::sinkPressureGradientZ>},
    {"sink uses global coordinates", at<&F::sinkUsesGlobalCoordinates>},
    {"sink radius", at<&F::sinkRadius>},
    {"sink length", at<&F::sinkLength>},
    {"sink dip", at<&F::sinkDip>},
    {"sink dip direction", at<&F::sinkDipDirection>},
    {"sink coordinate", at<&F::sinkCoordinate>},
};

// The three groups are declared by name with no schema for their contents, so this table says
// nothing about how their tables are read. "conductivity curves" is marked older, unlike the two
// groups before it. The long names are file keys and have to match the files exactly as spelt
// here.
const Item<P> kProppantPage[] = {
    {"particle diameter", at<&P::particleDiameter>},
    {"particle density", at<&P::particleDensity>},
    {"volume fraction at max no-load packing", at<&P::maxNoLoadPackingFraction>},
    {"confined modulus of packed proppant", at<&P::packConfinedModulus>},
    {"screen out ratio", at<&P::screenOutRatio>},
    {"allow screen out", at<&P::allowScreenOut>},
    {"proppant concentration max. fraction for viscosity calcalculation", at<&P::viscosityMaxConcentrationFraction>},
    {"effect of prop on slurry viscosity", at<&P::slurryViscosityEffect>},
    {"conductivity function of stress and concentration table name", at<&P::conductivityTableName>},
    {"permeability calculation method", at<&P::permeabilityMethod>},
    Item<P>("conductivity versus stress table", Kind::Group),
    Item<P>("settling velocity vs concentration table", Kind::Group),
    Item<P>("conductivity curves", Kind::Group).older(),
};

// ---- Solution ----

using M = ModelData;

// The limits of the range go through the model's setters.
void readLimitFrom(M& m, const Data& d) { m.setLimitRangeVectFrom(item::numbers(d)); }
// Hands over the whole list of numbers at once, so whatever the setter does with the bounds
// applies to them together. Assigning the member directly would bypass it.
void readLimitTo(M& m, const Data& d) { m.setLimitRangeVectTo(item::numbers(d)); }
// Takes a single flag, where the two bounds take a list of numbers.
void readLimitBool(M& m, const Data& d) { m.setLimitRangeVectBool(item::flag(d)); }
// The extent's corners sit behind lower() and upper(), so at<> with a pointer to a data member
// cannot reach them. Returning a reference lets one function serve both reading and writing the
// corner.
DVect3& extentLower(M& m) { return m.subgridExtent.lower(); }
DVect3& extentUpper(M& m) { return m.subgridExtent.upper(); }

// The three "limit range vector" entries still name their member, but readBy sends the reading
// through the functions above. Two members have a second, older name: "aperture change" sets
// allowApertureChange like "allow aperture change", and "maximum aperture" sets fixedApertureCap
// like "fixed aperture cap". If a file holds both names of a pair, the one applied last decides. A
// renamed item should keep its former name here in the same way, or older files lose the value.
const Item<M> kSolutionPage[] = {
    // Lattice and run control.
    {"model resolution (cm)", at<&M::modelResolution>},
    {"seed value", at<&M::seedValue>},
    {"grid edge", at<&M::gridEdge>},
    {"spin", at<&M::spin>},
    {"use voronoi", at<&M::useVoronoi>},
    {"preserve inner cluster spring intact", at<&M::preserveInnerClusterSpringIntact>},
    {"gravity", at<&M::gravity>},
    {"use field units", at<&M::useFieldUnits>},
    {"history sampling interval", at<&M::historySamplingInterval>},
    {"roller far field boundary", at<&M::rollerFarFieldBoundary>},
    {"override min. stress reference value", at<&M::overrideMinStressReference>},
    {"deterministic behavior type", at<&M::deterministicBehaviorType>},
    Item<M>("limit range vector from", at<&M::limitRangeVectFrom>).readBy(readLimitFrom),
    Item<M>("limit range vector to", at<&M::limitRangeVectTo>).readBy(readLimitTo),
    Item<M>("limit range vector bool", at<&M::limitRangeVectBool>).readBy(readLimitBool),
    // Accumulator limits of the deterministic mode.
    {"64-bit integer average pipe length accumulator limit", at<&M::avgPipeLengthAccumulatorLimit>},
    {"64-bit integer unbalanced flow rate accumulator limit", at<&M::unbalancedFlowRateAccumulatorLimit>},
    {"64-bit integer maximum flow rate accumulator limit", at<&M::maxFlowRateAccumulatorLimit>},
    {"64-bit integer flow rate accumulator limit", at<&M::flowRateAccumulatorLimit>},
    {"64-bit integer proppant conc. increment accumulator limit", at<&M::proppantConcIncrementAccumulatorLimit>},
    {"64-bit integer nodal forces accumulator limit", at<&M::nodalForcesAccumulatorLimit>},
    {"64-bit integer moment accumulator limit", at<&M::momentAccumulatorLimit>},
    // Fluid flow and implicit solver.
    {"fluid flow option", at<&M::fluidFlowOption>},
    {"matrix flow option", at<&M::matrixFlowOption>},
    {"carter leak-off option", at<&M::carterLeakOffOption>},
    {"fluid initi. convergence factor", at<&M::fluidInitConvergenceFactor>},
    {"tolerance angle for joint intersection", at<&M::jointIntersectionToleranceAngle>},
    {"fluid time step update interval", at<&M::fluidTimeStepUpdateInterval>},
    {"fluid time step factor", at<&M::fluidTimeStepFactor>},
    {"j-i mode tolerance", at<&M::jiModeTolerance>},
    {"hydraulically connected to intersected HF", at<&M::hydraulicallyConnectedToIntersectedHF>},
    {"Min. number of iterations", at<&M::implicitMinIterations>},
    {"Max. number of iterations", at<&M::implicitMaxIterations>},
    {"% for conversion criteria", at<&M::implicitConvergenceCriterion>},
    // Aperture change and aperture cap.
    {"allow aperture change", at<&M::allowApertureChange>},
    {"apply aperture cap", at<&M::applyApertureCap>},
    {"fixed aperture cap", at<&M::fixedApertureCap>},
    {"cluster average cap factor", at<&M::clusterAverageCapFactor>},
    {"cluster average update interval", at<&M::clusterAverageUpdateInterval>},
    {"pressure drop update interval", at<&M::pressureDropUpdateInterval>},
    {"aperture cap effect", at<&M::apertureCapEffect>},
    // Simplified toughness-dominated regime.
    {"simplified maximum time step", at<&M::simplifiedMaxTimeStep>},
    {"simplified relaxation factor", at<&M::simplifiedRelaxationFactor>},
    {"simplified maximum unbalanced volume", at<&M::simplifiedMaxUnbalancedVolume>},
    {"simplified maximum number of mehanical steps", at<&M::simplifiedMaxMechanicalSteps>},
    {"simplified fluid velocity factor", at<&M::simplifiedFluidVelocityFactor>},
    {"simplified reference young's modulus", at<&M::simplifiedReferenceYoungsModulus>},
    {"simplified uses smallest model young's modules", at<&M::simplifiedUsesSmallestYoungsModulus>},
    {"simplified pressure drop relaxation factor", at<&M::simplifiedPressureDropRelaxationFactor>},
    // Mechanics, loose nodes, sub-stepping, flat joints.
    {"mechanical timestep factor", at<&M::mechanicalTimestepFactor>},
    {"loose node criterion", at<&M::looseNodeCriterion>},
    {"delete initial loose nodes", at<&M::deleteInitialLooseNodes>},
    {"loose node aperture limit", at<&M::looseNodeApertureLimit>},
    {"spring failure latency radius multiplier", at<&M::springFailureLatencyRadiusMultiplier>},
    {"spring failure latency time step multiplier", at<&M::springFailureLatencyTimeStepMultiplier>},
    {"substep active", at<&M::substepActive>},
    {"substep max value", at<&M::substepMaxValue>},
    {"substep factor", at<&M::substepFactor>},
    {"flat joint model active", at<&M::flatJointModelActive>},
    {"flat joint model number of contact points", at<&M::flatJointContactPoints>},
    {"flat joint model disk radius multiplier", at<&M::flatJointDiskRadiusMultiplier>},
    // Calibration mode.
    {"calibration mode", at<&M::calibrationMode>},
    {"calibration velocity", at<&M::calibrationVelocity>},
    {"calibration confinement pressure", at<&M::calibrationConfinementPressure>},
    {"calibration bending test", at<&M::calibrationBendingTest>},
    {"calibration area resolution factor", at<&M::calibrationAreaResolutionFactor>},
    {"calibration symmetry", at<&M::calibrationSymmetry>},
    // Thermal.
    {"thermal active", at<&M::thermalActive>},
    {"thermal multistepping active", at<&M::thermalMultisteppingActive>},
    {"initial rock temperature", at<&M::initialRockTemperature>},
    {"initial fluid temperature", at<&M::initialFluidTemperature>},
    {"initial injected fluid temperature", at<&M::initialInjectedFluidTemperature>},
    {"fix North temperature", at<&M::fixNorthTemperature>},
    {"fix South temperature", at<&M::fixSouthTemperature>},
    {"fix East temperature", at<&M::fixEastTemperature>},
    {"fix West temperature", at<&M::fixWestTemperature>},
    {"fix Top temperature", at<&M::fixTopTemperature>},
    {"fix Bottom temperature", at<&M::fixBottomTemperature>},
    {"temperature BC N", at<&M::temperatureBcNorth>},
    {"temperature BC S", at<&M::temperatureBcSouth>},
    {"temperature BC E", at<&M::temperatureBcEast>},
    {"temperature BC W", at<&M::temperatureBcWest>},
    {"temperature BC T", at<&M::temperatureBcTop>},
    {"temperature BC B", at<&M::temperatureBcBottom>},
    {"apply rock temperature gradient", at<&M::applyRockTemperatureGradient>},
    {"gradient rock temperature", at<&M::rockTemperatureGradient>},
    {"rock temperature gradient elevation", at<&M::rockTemperatureGradientElevation>},
    {"apply fluid temperature gradient", at<&M::applyFluidTemperatureGradient>},
    {"gradient fluid temperature", at<&M::fluidTemperatureGradient>},
    {"fluid temperature gradient elevation", at<&M::fluidTemperatureGradientElevation>},
    {"Max. number of fluid flow steps per conduction step", at<&M::maxFluidStepsPerConductionStep>},
    {"Max. number of advection steps per conduction step", at<&M::maxAdvectionStepsPerConductionStep>},
    {"Advection time step factor", at<&M::advectionTimeStepFactor>},
    // Microseismicity and stimulated-area histories.
    {"shear volume threshold", at<&M::shearVolumeThreshold>},
    {"microseismicity event type", at<&M::microseismicityEventType>},
    {"microseismicity event minimum magnitude", at<&M::microseismicityMinMagnitude>},
    {"stimulated area history conductivity threshold", at<&M::stimulatedAreaConductivityThreshold>},
    {"stimulated area history use this aperture cap", at<&M::stimulatedAreaUseApertureCap>},
    {"stimulated area history aperture cap", at<&M::stimulatedAreaApertureCap>},
    // Sub-lattice.
    {"subgrid active", at<&M::subgridActive>},
    {"subgrid resolution", at<&M::subgridResolution>},
    {"subgrid add dxf seams with neighbor info", at<&M::subgridAddDxfSeamsWithNeighborInfo>},
    {"intepolation grid factor", at<&M::interpolationGridFactor>},
    // The page reads them into a box of its own (a file without them gets
    // the model box).
    {"subgrid extent lower", extentLower},
    {"subgrid extent upper", extentUpper},
    // Earlier names; "aperture change" also marks an older file for the page.
    Item<M>("aperture change", at<&M::allowApertureChange>).older(),
    Item<M>("maximum aperture", at<&M::fixedApertureCap>).older(),
    // Switches the template keeps.
    Item<M>("use average aperture cap", Kind::Kept),
    Item<M>("j-i mode active", Kind::Kept),
    Item<M>("acoustic emission active", Kind::Kept),
    Item<M>("remove top values", Kind::Kept),
    Item<M>("implicit convergence factor active", Kind::Kept),
    Item<M>("loosenode aperture limit factor", Kind::Kept),
};

// ---- mainrock, stress, file information ----

const char* const kModelTypes[] = {nullptr, "cube", "lop bench"};
// The texts stand at the position of their code: "cube" at 1 and "lop bench" at 2. Position 0 is a
// null pointer, not a text, and is also the code given here as the fallback, with "Invalid Model"
// as its text. A new type goes at the end of the array, with the count 3 raised to match;
// inserting it earlier would shift the codes of the others.
const Choice kModelType{kModelTypes, 3, Qt::CaseInsensitive, 0, "Invalid Model"};

// Empty class names are written as the reader takes them, so that the
// file reads back as written.
QString mpiDomainText(const ModelData& m) {
    // The member itself stays empty; the default is put into the written text alone. A model with
    // no domain name therefore gives the same text as one that names the default explicitly.
    return m.mpiDomain.isEmpty() ? QString::fromLatin1(ModelData::defaultMpiDomain) : m.mpiDomain;
}
// Same rule as for the domain, with the communicator's own default, so one of the two can be set
// while the other falls back.
QString mpiCommunicatorText(const ModelData& m) {
    return m.mpiDomainCommunicator.isEmpty() ? QString::fromLatin1(ModelData::defaultMpiDomainCommunicator)
                                             : m.mpiDomainCommunicator;
}

// The two MPI entries keep their plain member for reading and replace just the writing, through
// the functions above. "modeltype" goes through kModelType, so the file holds a text such as
// "cube" while the member holds a code.
const Item<ModelData> kMainrock[] = {
    {"modeltype", at<&ModelData::modelType>, kModelType},
    Item<ModelData>("mpi domain", at<&ModelData::mpiDomain>).writtenAs(mpiDomainText),
    Item<ModelData>("mpi domain communicator", at<&ModelData::mpiDomainCommunicator>).writtenAs(mpiCommunicatorText),
    {"reference point", at<&ModelData::referencePoint>},
    {"azimuth", at<&ModelData::azimuth>},
    {"spring model", at<&ModelData::springModel>},
    {"material", at<&ModelData::material>},
    {"length (L)", at<&ModelData::length>},
    {"height (H)", at<&ModelData::height>},
    {"width (W)", at<&ModelData::width>},
};

// A principal stress: (magnitude, dip direction, dip angle) and its
// gradient; a group that lacks a part leaves it 0 (the gradient as it was).
// Its spread is written as 0 and not read.
template <DVect3 ModelData::*S, double ModelData::*G> const Schema<ModelData>& sigmaItems() {
    // The vector is not a point in space: x is the magnitude, y the dip direction and z the dip
    // angle. The entries stand in another order than the components, so take care when adding one.
    // S and G are template parameters, which lets the lambdas reach the members without capturing
    // anything. Each pair of members gets its own copy of this array.
    static const Item<ModelData> items[] = {
        {"magnitude", [](ModelData& m) -> double& { return (m.*S).x(); }},
        {"dip angle", [](ModelData& m) -> double& { return (m.*S).z(); }},
        {"dip direction", [](ModelData& m) -> double& { return (m.*S).y(); }},
        {"gradient", [](ModelData& m) -> double& { return m.*G; }},
        Item<ModelData>("std deviation", Kind::Kept).writtenAs([](const ModelData&) { return item::numberText(0.0); }),
    };
    // Array and schema are both static: callers keep the address of the schema, so it has to
    // outlive this call, and the array is declared first because the schema is made from it.
    static const Schema<ModelData> schema(items);
    return schema;
}
// Given to the Sigma groups as their starting step, so that values from an earlier read do not
// show through. With (30, 90, 10) in the model and a group that holds just magnitude 25, the
// result is (25, 0, 0). The gradient is a separate member and is left alone here.
template <DVect3 ModelData::*S> void clearSigma(ModelData& m) { m.*S = DVect3(0.0, 0.0, 0.0); }

using MD = ModelData;

// The plain stresses at the two levels live in the vectors stress and stressTop, with x, y and z
// for the xx, yy and zz parts. The three Sigma entries carry the address of a nested schema, so
// the contents of those groups are described here too, and each names its own vector and gradient.
// Keep the same Sigma number in all three template arguments of an entry, or one stress would
// clear or fill another.
const Item<MD> kStressGroup[] = {
    {"xx-Stress", [](MD& m) -> double& { return m.stress.x(); }},
    {"yy-Stress", [](MD& m) -> double& { return m.stress.y(); }},
    {"zz-Stress", [](MD& m) -> double& { return m.stress.z(); }},
    {"xx-Stress Top", [](MD& m) -> double& { return m.stressTop.x(); }},
    {"yy-Stress Top", [](MD& m) -> double& { return m.stressTop.y(); }},
    {"zz-Stress Top", [](MD& m) -> double& { return m.stressTop.z(); }},
    Item<MD>("Sigma1", Kind::Group, &sigmaItems<&MD::sigma1, &MD::sigma1Gradient>()).startedBy(clearSigma<&MD::sigma1>),
    Item<MD>("Sigma2", Kind::Group, &sigmaItems<&MD::sigma2, &MD::sigma2Gradient>()).startedBy(clearSigma<&MD::sigma2>),
    Item<MD>("Sigma3", Kind::Group, &sigmaItems<&MD::sigma3, &MD::sigma3Gradient>()).startedBy(clearSigma<&MD::sigma3>),
    // The page's group "Boundaries": switches of the block's faces that no
    // member holds.
    Item<MD>("free x0-bound (West face)", Kind::Kept),
    Item<MD>("free x1-bound (East face)", Kind::Kept),
    Item<MD>("free y0-bound (South face)", Kind::Kept),
    Item<MD>("free y1-bound (North face)", Kind::Kept),
    Item<MD>("free z0-bound (Down face)", Kind::Kept),
    Item<MD>("free z1-bound (Up face)", Kind::Kept),
};

// Both texts live in the model itself, so this page shares its record type with the mainrock,
// stress and solution pages and fills different members of it.
const Item<MD> kFileInformation[] = {
    {"user notes", at<&MD::userNotes>},
    {"file information", at<&MD::fileInformation>},
};

// ---- Principal stresses of the seam and parametric pages ----

using PS = PrincipalStress;

// Uses the same component order as the model's Sigma groups: x magnitude, y dip direction, z dip
// angle. The difference is "std deviation", which has a member here and is therefore read and
// written with its real value. Code that copies a stress between the two forms can copy the vector
// as it is, but has no place for the spread on the model's side.
const Item<PS> kPrincipalStress[] = {
    {"magnitude", [](PS& p) -> double& { return p.stress.x(); }},
    {"dip angle", [](PS& p) -> double& { return p.stress.z(); }},
    {"dip direction", [](PS& p) -> double& { return p.stress.y(); }},
    {"gradient", at<&PS::gradient>},
    {"std deviation", at<&PS::deviation>},
};

// ---- Histories ----

using H = History;

// The byte array made by toUtf8() is a temporary that lives until the end of this statement, so
// its pointer is good for the call. Storing the pointer in a variable first would leave it
// dangling.
void readHistoryType(H& h, const Data& d) { h.type = historyTypeFromName(d.value.toUtf8().constData()); }
// Counterpart of readHistoryType. The two name functions have to agree for each type, or a history
// would come back from its own file as another type.
QString typeText(const H& h) { return QString::fromUtf8(historyTypeText(h.type)); }
// East, north and up are x, y and z of the location. These three accessors serve both history
// tables below, so the older pages fill the same components as the present one.
double& locationEast(H& h) { return h.location.x(); }
double& locationNorth(H& h) { return h.location.y(); }
double& locationUp(H& h) { return h.location.z(); }

// "type" is the one entry with its own functions, because the file holds a name where the record
// holds a code. "by cluster" is Kept: it is an accepted name, but the cluster is held through
// "cluster index".
const Item<H> kHistory[] = {
    {"name", at<&H::name>},
    Item<H>("type", Kind::Custom).readBy(readHistoryType).writtenAs(typeText),
    {"reference point east", locationEast},
    {"reference point north", locationNorth},
    {"reference point up", locationUp},
    {"cluster index", at<&H::clusterIndex>},
    {"stage name", at<&H::stageName>},
    {"stimulated area type", at<&H::stimulatedAreaType>},
    {"stimulated area layer", at<&H::stimulatedAreaLayer>},
    {"uses global coordinate", at<&H::usesGlobalCoordinate>},
    {"accumulate stimulated area by layer", at<&H::accumulateByLayer>},
    {"include pre-existing joints", at<&H::includePreexistingJoints>},
    {"macrocrack area method", at<&H::macrocrackAreaMethod>},
    {"from well trajectory build", at<&H::fromWellTrajectoryBuild>},
    Item<H>("by cluster", Kind::Kept),
};

// 1.0.0 files: one page per kind, which names the kind.
const Item<H> kKindPageHistory[] = {
    {"name", at<&H::name>},
    {"reference point east", locationEast},
    {"reference point north", locationNorth},
    {"reference point up", locationUp},
};

// ---- Resolution and depletion domains ----

using R = ResolutionSpecification;
using D = DepletionSpecification;

// Shared by the resolution domains and the seams, so both use the same shape names and codes.
// Matching is case sensitive, unlike that of the model type. R::Rectangular is the fallback code
// and the fallback text is empty. The count 3 has to follow the length of R::shapeNames.
const Choice kDomainShape{R::shapeNames, 3, Qt::CaseSensitive, R::Rectangular, ""};

// Vectors are split into one item per component, with east, north and up for x, y and z. "shape"
// is stored as a name through kDomainShape and "seam type" as a 16-bit integer, the same two
// treatments that the seam table gives its items of these names. The two flat joint items also
// occur on the solution page under the same names, but there they fill the model's own members.
const Item<R> kResolutionDomain[] = {
    {"resolution name", at<&R::resolutionName>},
    {"origin east", [](R& r) -> double& { return r.origin.x(); }},
    {"origin north", [](R& r) -> double& { return r.origin.y(); }},
    {"origin up", [](R& r) -> double& { return r.origin.z(); }},
    {"uses global coordinate", at<&R::usesGlobalCoordinate>},
    {"dip", at<&R::dip>},
    {"dip direction", at<&R::dipDirection>},
    {"thickness", at<&R::thickness>},
    {"width", at<&R::width>},
    {"length", at<&R::length>},
    {"shape", at<&R::shape>, kDomainShape},
    {"seam type", at<&R::seamType>, Kind::ShortInteger},
    {"point1 X", [](R& r) -> double& { return r.point1.x(); }},
    {"point1 Y", [](R& r) -> double& { return r.point1.y(); }},
    {"point1 Z", [](R& r) -> double& { return r.point1.z(); }},
    {"point2 X", [](R& r) -> double& { return r.point2.x(); }},
    {"point2 Y", [](R& r) -> double& { return r.point2.y(); }},
    {"point2 Z", [](R& r) -> double& { return r.point2.z(); }},
    {"local resolution (cm)", at<&R::localResolution>},
    {"uses flat joint model", at<&R::usesFlatJointModel>},
    {"flat joint model number of contact points", at<&R::flatJointNumberOfContactPoints>},
    {"flat joint model disk radius multiplier", at<&R::flatJointDiskRadiusMultiplier>},
    {"from well trajectory build", at<&R::fromWellTrajectoryBuild>},
};

// Follows the same origin convention as the resolution domains. "radius1" and "radius2" are bound
// by name, so the order in which they stand here does not matter for which member gets which
// value.
const Item<D> kDepletionDomain[] = {
    {"name", at<&D::name>},
    {"origin east", [](D& d) -> double& { return d.origin.x(); }},
    {"origin north", [](D& d) -> double& { return d.origin.y(); }},
    {"origin up", [](D& d) -> double& { return d.origin.z(); }},
    {"uses global coordinate", at<&D::usesGlobalCoordinate>},
    {"height", at<&D::height>},
    {"radius2", at<&D::radius2>},
    {"radius1", at<&D::radius1>},
    {"pressure drop", at<&D::pressureDrop>},
    {"layer name", at<&D::layerName>},
};

// ---- Seams ----

// Seam holds its values behind accessors: an item reads through the
// setter and is written from the getter.
using Se = Seam;
// Get and Set are template arguments, so the lambdas capture nothing and each use of the template
// makes its own pair of functions. Both have to belong to the same value; the compiler accepts a
// mismatched pair as long as the types fit.
template <auto Get, auto Set> Item<Se> numberOf(const char* name) {
    return Item<Se>(name, Kind::Custom)
        .readBy([](Se& s, const Data& d) { (s.*Set)(item::number(d)); })
        .writtenAs([](const Se& s) { return item::numberText((s.*Get)()); });
}
// Component I of one of the seam's points.
template <auto Get, auto Set, int I> Item<Se> componentOf(const char* name) {
    return Item<Se>(name, Kind::Custom)
        .readBy([](Se& s, const Data& d) {
            // The setter takes a whole point, so the present one is copied, changed in one
            // component and put back. With an origin of (1, 2, 3), "origin north" with 7 gives (1,
            // 7, 3). The three items of a point can thus come in any order, and one that is
            // missing leaves its component as it was.
            DVect3 p = (s.*Get)();
            // Changes the local copy; the seam has the new value after the setter call that
            // follows.
            p[I] = item::number(d);
            (s.*Set)(p);
        })
        .writtenAs([](const Se& s) { return item::numberText((s.*Get)()[I]); });
}
// Reads and writes through the same flag helpers that other tables rely on for yes/no items, so
// seams keep the file's usual wording.
template <auto Get, auto Set> Item<Se> flagOf(const char* name) {
    return Item<Se>(name, Kind::Custom)
        .readBy([](Se& s, const Data& d) { (s.*Set)(item::flag(d)); })
        .writtenAs([](const Se& s) { return item::flagText((s.*Get)()); });
}
// Passes the integer to the setter as item::integer returns it, with no narrowing to 16 bits. Use
// this form for counts.
template <auto Get, auto Set> Item<Se> integerOf(const char* name) {
    return Item<Se>(name, Kind::Custom)
        .readBy([](Se& s, const Data& d) { (s.*Set)(item::integer(d)); })
        .writtenAs([](const Se& s) { return QString::number((s.*Get)()); });
}
// Kept in 16 bits on reading (ItemValue.h).
template <auto Get, auto Set> Item<Se> shortIntegerOf(const char* name) {
    // The narrowing happens on reading alone. Writing prints whatever the getter returns, so a
    // value set in the program that does not fit 16 bits would not read back the same.
    return Item<Se>(name, Kind::Custom)
        .readBy([](Se& s, const Data& d) { (s.*Set)(item::shortInteger(d)); })
        .writtenAs([](const Se& s) { return QString::number((s.*Get)()); });
}

// Tests the real type of the object behind the reference, since the seam table is typed on the
// base class and sees a SeamDXF as a Seam. It decides whether "uses flat joint model" is written.
bool isDxfSeam(const Se& s) { return dynamic_cast<const SeamDXF*>(&s) != nullptr; }
// Derived from the spring model's name, compared exactly; there is no separate flag that could
// disagree with it.
bool usesFlatJointModel(const Se& s) { return s.springModel() == QLatin1String(Se::flatJointModelName); }

// Two entries, "uses default resolution" and "seam resolution (cm)", have a writer but no reader
// here. The Sigma groups are named without a schema, unlike those of the stress group, so their
// contents are not handled by this table. The older "excavation" is a flag that is turned into a
// seam type: yes gives Se::Excavation, no gives Se::InfinitePlane. It sets the same value as "seam
// type", so the one applied last decides. An initialize pressure type of -1 is written as
// 4294967295.
const Item<Se> kSeam[] = {
    componentOf<&Se::origin, &Se::setOrigin, 0>("origin east"),
    componentOf<&Se::origin, &Se::setOrigin, 1>("origin north"),
    componentOf<&Se::origin, &Se::setOrigin, 2>("origin up"),
    flagOf<&Se::usesGlobalCoordinate, &Se::setUsesGlobalCoordinate>("uses global coordinate"),
    Item<Se>("material", Kind::Custom)
        .readBy([](Se& s, const Data& d) { s.setMaterial(item::text8(d.value)); })
        .writtenAs([](const Se& s) { return QString::fromStdString(s.material()); }),
    Item<Se>("spring model", Kind::Custom)
        .readBy([](Se& s, const Data& d) { s.setSpringModel(d.value); })
        .writtenAs([](const Se& s) { return s.springModel(); }),
    Item<Se>("anisotropy ratio", Kind::Kept),
    Item<Se>("anisotropy dip", Kind::Kept),
    Item<Se>("anisotropy dip direction", Kind::Kept),
    numberOf<&Se::dip, &Se::setDip>("dip"),
    numberOf<&Se::dipDirection, &Se::setDipDirection>("dip direction"),
    numberOf<&Se::thickness, &Se::setThickness>("thickness"),
    numberOf<&Se::width, &Se::setWidth>("width"),
    numberOf<&Se::length, &Se::setLength>("length"),
    Item<Se>("shape", Kind::Custom)
        .readBy([](Se& s, const Data& d) { s.setShape(kDomainShape.code(d.value)); })
        .writtenAs([](const Se& s) { return kDomainShape.name(s.shape()); }),
    shortIntegerOf<&Se::seamType, &Se::setSeamType>("seam type"),
    shortIntegerOf<&Se::excavationState, &Se::setExcavationState>("excavation state"),
    componentOf<&Se::point1, &Se::setPoint1, 0>("point1 X"),
    componentOf<&Se::point1, &Se::setPoint1, 1>("point1 Y"),
    componentOf<&Se::point1, &Se::setPoint1, 2>("point1 Z"),
    componentOf<&Se::point2, &Se::setPoint2, 0>("point2 X"),
    componentOf<&Se::point2, &Se::setPoint2, 1>("point2 Y"),
    componentOf<&Se::point2, &Se::setPoint2, 2>("point2 Z"),
    flagOf<&Se::stressActive, &Se::setStressActive>("stress active"),
    Item<Se>("seam label", Kind::Custom)
        .readBy([](Se& s, const Data& d) { s.setLabel(d.value); })
        .writtenAs([](const Se& s) { return s.label(); }),
    Item<Se>("Sigma1", Kind::Group),
    Item<Se>("Sigma2", Kind::Group),
    Item<Se>("Sigma3", Kind::Group),
    // Sets the flat-joint model when "yes"; "no" leaves the spring model.
    Item<Se>("uses flat joint model", Kind::Custom)
        .readBy([](Se& s, const Data& d) {
            // "spring model" sets the same value, so of that item and a "yes" here, the one
            // applied last holds. A "no" must not reset anything, because the name of the model it
            // would have to restore is not known at this point.
            if (item::flag(d)) s.setSpringModel(QLatin1String(Se::flatJointModelName));
        })
        .writtenAs([](const Se& s) { return item::flagText(usesFlatJointModel(s)); })
        .writtenWhen(isDxfSeam),
    integerOf<&Se::flatJointNumberOfContactPoints, &Se::setFlatJointNumberOfContactPoints>(
        "flat joint model number of contact points"),
    numberOf<&Se::flatJointDiskRadiusMultiplier, &Se::setFlatJointDiskRadiusMultiplier>(
        "flat joint model disk radius multiplier"),
    flagOf<&Se::initializePressureActive, &Se::setInitializePressureActive>("initialize pressure active"),
    // Written in unsigned form.
    Item<Se>("initialize pressure type", Kind::Custom)
        .readBy([](Se& s, const Data& d) { s.setInitializePressureType(item::integer(d)); })
        .writtenAs([](const Se& s) { return QString::number(uint32_t(s.initializePressureType())); }),
    numberOf<&Se::constantPressure, &Se::setConstantPressure>("constant pressure"),
    flagOf<&Se::applyPressureGradient, &Se::setApplyPressureGradient>("apply pressure gradient"),
    numberOf<&Se::pressureGradient, &Se::setPressureGradient>("pressure gradient"),
    numberOf<&Se::pressureGradElevation, &Se::setPressureGradElevation>("pressure grad elevation"),
    flagOf<&Se::carterLeakoffActive, &Se::setCarterLeakoffActive>("carter leakoff active"),
    // Read by the page into a resolution domain of the seam.
    Item<Se>("uses default resolution", Kind::Custom).writtenAs([](const Se& s) {
        return item::flagText(s.usesDefaultResolution());
    }),
    Item<Se>("seam resolution (cm)", Kind::Custom).writtenAs([](const Se& s) {
        return item::numberText(s.seamResolution());
    }),
    Item<Se>("excavation", Kind::Custom)
        .readBy([](Se& s, const Data& d) { s.setSeamType(item::flag(d) ? Se::Excavation : Se::InfinitePlane); })
        .older(),
};

using Sd = SeamDXF;

// A SeamDXF is also a Seam, so its thickness, material, pressure and other common values belong to
// kSeam. This table adds what the derived class holds itself: the file name and the placement of
// its geometry. Both tables are needed to cover such a seam. The "triangles" group is named
// without a schema.
const Item<Sd> kDxfSeam[] = {
    {"filename", at<&Sd::filename>},
    {"rotation", at<&Sd::rotation>},
    {"translation x", [](Sd& s) -> double& { return s.translation.x(); }},
    {"translation y", [](Sd& s) -> double& { return s.translation.y(); }},
    {"translation z", [](Sd& s) -> double& { return s.translation.z(); }},
    Item<Sd>("triangles", Kind::Group),
};

// ---- Boreholes ----

using B = HfBorehole;
using Sg = Segment;
using Cs = ClusterSpecification;
using Ir = InjectionRate;

// "injection rate" is a value of the borehole itself, while the group "injection rates" holds
// records described by kInjectionRate. The groups are named without a schema; the items of a
// segment stand in kSegment. "id" is an accepted name with no member behind it.
const Item<B> kBorehole[] = {
    Item<B>("id", Kind::Kept),
    {"name", at<&B::name>},
    {"radius", at<&B::radius>},
    {"piping rate", at<&B::pipingRate>},
    {"injection rate", at<&B::injectionRate>},
    {"uses global coordinate", at<&B::usesGlobalCoordinate>},
    {"apply propprnt into clusters", at<&B::applyProppantIntoClusters>},
    Item<B>("segments", Kind::Group),
    Item<B>("injection rates", Kind::Group),
};

// One flat table serves segments of every type: the tunnel, open-hole and liner items stand side
// by side, and no entry has a condition that ties it to "type". File names and member names differ
// in places: "number of tunnels" fills tunnelsPerLength, not a total, and the separate "number of
// tunnels per plane" fills tunnelsPerPlane. The nested "clusters" group holds the records of
// kCluster.
const Item<Sg> kSegment[] = {
    {"start east", [](Sg& s) -> double& { return s.start.x(); }},
    {"start north", [](Sg& s) -> double& { return s.start.y(); }},
    {"start up", [](Sg& s) -> double& { return s.start.z(); }},
    {"end east", [](Sg& s) -> double& { return s.end.x(); }},
    {"end north", [](Sg& s) -> double& { return s.end.y(); }},
    {"end up", [](Sg& s) -> double& { return s.end.z(); }},
    {"type", at<&Sg::type>},
    {"number of tunnels", at<&Sg::tunnelsPerLength>},
    {"tunnel length", at<&Sg::tunnelLength>},
    {"number of tunnels per plane", at<&Sg::tunnelsPerPlane>},
    {"zedered active", at<&Sg::zedEredActive>},
    {"zedered distance central tunnel", at<&Sg::zedEredDistance>},
    {"zedered Radius inclined tunnels", at<&Sg::zedEredInclinedRadius>},
    {"zedered angle", at<&Sg::zedEredAngle>},
    {"zedered remove material between tunnels", at<&Sg::zedEredRemoveMaterial>},
    {"tunnel radius at tip", at<&Sg::tunnelRadiusAtTip>},
    {"tunnel pressure loss calculation active", at<&Sg::tunnelPressureLossActive>},
    {"tunnel discharge coefficient", at<&Sg::tunnelDischargeCoefficient>},
    {"tunnel perforation factor", at<&Sg::tunnelPerforationFactor>},
    {"tunnel radius", at<&Sg::tunnelRadius>},
    {"tunnel phasing", at<&Sg::tunnelPhasing>},
    {"tunnel initial orientation", at<&Sg::tunnelInitialOrientation>},
    {"tunnel stage name", at<&Sg::tunnelStageName>},
    {"open-hole top radius", at<&Sg::openHoleTopRadius>},
    {"open-hole bottom radius", at<&Sg::openHoleBottomRadius>},
    {"measured depth", at<&Sg::measuredDepth>},
    {"liner install interface", at<&Sg::linerInstallInterface>},
    {"liner interface aperture", at<&Sg::linerInterfaceAperture>},
    {"liner thickness", at<&Sg::linerThickness>},
    {"liner resolution", at<&Sg::linerResolution>},
    {"liner install cement", at<&Sg::linerInstallCement>},
    {"liner cement thickness", at<&Sg::linerCementThickness>},
    Item<Sg>("clusters", Kind::Group),
};

// Replaces the whole list. The ids 7, 0, 3, 3 give {3, 7}: the set drops the repeat and sorts, and
// the zero is skipped. If no id other than 0 is found, the cluster ends up with an empty list,
// whatever it held before.
void readJointSetIds(Cs& c, const Data& d) {
    std::set<uint32_t> ids;
    // The set is filled aside and not in the cluster, so ids from an earlier read cannot remain
    // among the new ones.
    for (uint32_t id : item::unsignedIntegers(d))
        if (id != 0) ids.insert(id);
    // Moving hands over the contents without copying them; ids is not used afterwards.
    c.jointSetIncludeList = std::move(ids);
}
// Writes the ids separated by commas, in the order of the set, which is ascending: {3, 7} gives
// "3,7". An empty list gives an empty text.
QString jointSetIdsText(const Cs& c) {
    QString text;
    for (uint32_t id : c.jointSetIncludeList) {
        // The reader drops zeros, but the list can also be filled elsewhere in the program, so
        // they are skipped here too and the text reads back to the same ids.
        if (id == 0) continue;
        // Tests the text and not the position in the list, because a skipped zero may come first:
        // {0, 3, 7} must give "3,7" without a leading comma.
        if (!text.isEmpty()) text += QLatin1Char(',');
        text += QString::number(id);
    }
    return text;
}
// Asks the text and not the list, so a list that holds just 0 counts as empty. The item is then
// left out of the file instead of being written with no value.
bool holdsJointSetIds(const Cs& c) { return !jointSetIdsText(c).isEmpty(); }

// The origin is held in three separate members here, not in a vector, so plain member pointers are
// enough. Two entries are Kept names with no member. "joint set include list" is the one entry
// written under a condition, which leaves it out of the file for a cluster without ids.
const Item<Cs> kCluster[] = {
    {"origin east", at<&Cs::originEast>},
    {"origin north", at<&Cs::originNorth>},
    {"origin up", at<&Cs::originUp>},
    {"radius", at<&Cs::radius>},
    {"distance from segment start", at<&Cs::distanceFromSegmentStart>},
    Item<Cs>("initalization type", Kind::Kept),
    Item<Cs>("cyclic value table time vs pressure-injection rate", Kind::Kept),
    {"activate pressure loss calculation", at<&Cs::pressureLossActive>},
    {"number of perforations", at<&Cs::numberOfPerforations>},
    {"diameter perforation", at<&Cs::perforationDiameter>},
    {"discharge coefficient", at<&Cs::dischargeCoefficient>},
    {"perforation factor", at<&Cs::perforationFactor>},
    {"shape", at<&Cs::shape>},
    {"cylinder length", at<&Cs::cylinderLength>},
    {"select fluid nodes", at<&Cs::selectFluidNodes>},
    {"stage name", at<&Cs::stageName>},
    Item<Cs>("joint set include list", Kind::Custom)
        .readBy(readJointSetIds)
        .writtenAs(jointSetIdsText)
        .writtenWhen(holdsJointSetIds),
};

// The file's "initial injection rate" and "final injection rate" go into members with the more
// general names initialValue and finalValue, next to a separate boundaryConditionType. The
// proppant concentration has a start and an end value of its own. "Fluid Type" is also the name of
// an item on the fluids page, where it fills FluidSettings::fluidType, a different record.
const Item<Ir> kInjectionRate[] = {
    {"start time", at<&Ir::startTime>},
    {"finish time", at<&Ir::finishTime>},
    {"boundary condition type", at<&Ir::boundaryConditionType>},
    {"initial injection rate", at<&Ir::initialValue>},
    {"final injection rate", at<&Ir::finalValue>},
    {"initial proppant concentration", at<&Ir::initialProppantConcentration>},
    {"final proppant concentration", at<&Ir::finalProppantConcentration>},
    {"fluid volume", at<&Ir::fluidVolume>},
    {"Fluid Type", at<&Ir::fluidType>},
    {"proppant type", at<&Ir::proppantType>},
    {"proppant size", at<&Ir::proppantSize>},
    {"stage name", at<&Ir::stageName>},
};

// ---- Well trajectories ----

using W = WellGeometry;
using St = SurveyStation;
using Sm = StageMeasureDepth;

// Describes the trajectory as a whole. Its survey points and stages are the two nested groups,
// whose records have the tables that follow. "segments" is also a group name of a borehole, but
// there the entries are Segment records.
const Item<W> kTrajectory[] = {
    {"name", at<&W::name>},
    {"radius", at<&W::radius>},
    {"uses global coordinate", at<&W::usesGlobalCoordinate>},
    {"built", at<&W::built>},
    {"location east", at<&W::locationEast>},
    {"location north", at<&W::locationNorth>},
    {"location top", at<&W::locationTop>},
    Item<W>("segments", Kind::Group),
    Item<W>("stages", Kind::Group),
};

// The six values are bound independently, so reading does not derive the northing, easting or true
// vertical depth from the other three. Code that changes one of them in memory has to bring the
// rest into line itself.
const Item<St> kSurveyStation[] = {
    {"measured depth", at<&St::measuredDepth>},
    {"true vertical depth", at<&St::trueVerticalDepth>},
    {"azimuth", at<&St::azimuth>},
    {"inclination", at<&St::inclination>},
    {"northing", at<&St::northing>},
    {"easting", at<&St::easting>},
};

// "name" is written from stageDesignName but is bound to no member for reading; it is kept apart
// from "stage name", which fills the stage's own name. "top" fills measuredDepth, so it is a depth
// along the well and not a height.
const Item<Sm> kTrajectoryStage[] = {
    {"stage name", at<&Sm::stageName>},
    Item<Sm>("name", Kind::Kept).writtenAs([](const Sm& s) { return s.stageDesignName; }),
    {"top", at<&Sm::measuredDepth>},
};

// Names that the stage design table knows but that are not counted as items of a single stage.
// isStageDesignItemOfAStage subtracts this list from that table, so a name added to the design
// table belongs to a stage too unless it is also added here.
const char* const kDesignTableOnly[] = {"resolution width", "override width", "number of clusters",
                                        "cluster design name", "spacing between clusters"};

} // namespace

// Returns a reference to one shared, constant schema, so callers may keep it but cannot change it.
// The other accessors below work the same way.
const Schema<ModelData>& mainrockPageItems() {
    // Built on the first call. The language guarantees that concurrent first calls build it once,
    // with the others waiting.
    static const Schema<ModelData> s(kMainrock);
    return s;
}
// Reads a table that is filled during static initialisation, because its Sigma entries are the
// results of function calls. Do not call this from a static initialiser of another source file,
// where the table may not have been built yet.
const Schema<ModelData>& stressGroupItems() {
    static const Schema<ModelData> s(kStressGroup);
    return s;
}
const Schema<ModelData>& fileInformationPageItems() {
    static const Schema<ModelData> s(kFileInformation);
    return s;
}

// Covers the present form of a history, including its type. For the older pages use
// kindPageHistoryItems.
const Schema<History>& historyItems() {
    static const Schema<History> s(kHistory);
    return s;
}

// For stresses held as PrincipalStress records. The model's own Sigma groups do not use it; they
// come with their schema inside stressGroupItems.
const Schema<PrincipalStress>& principalStressItems() {
    static const Schema<PrincipalStress> s(kPrincipalStress);
    return s;
}

// Has no "type" entry, so reading with this schema leaves History::type untouched, and the caller
// has to set it from the page. Cluster, stage and stimulated area members are left as they were
// too.
const Schema<History>& kindPageHistoryItems() {
    static const Schema<History> s(kKindPageHistory);
    return s;
}

// Works on the whole ModelData, so it fills the same object as the mainrock and stress schemas. An
// entry whose name is absent from the file does not reset a value that another page has set.
const Schema<ModelData>& solutionPageItems() {
    static const Schema<ModelData> s(kSolutionPage);
    return s;
}

const Schema<FluidSettings>& fluidsPageItems() {
    static const Schema<FluidSettings> s(kFluidsPage);
    return s;
}

const Schema<ProppantSettings>& proppantPageItems() {
    static const Schema<ProppantSettings> s(kProppantPage);
    return s;
}

const Schema<ResolutionSpecification>& resolutionDomainItems() {
    static const Schema<ResolutionSpecification> s(kResolutionDomain);
    return s;
}

const Schema<DepletionSpecification>& depletionDomainItems() {
    static const Schema<DepletionSpecification> s(kDepletionDomain);
    return s;
}

// Typed on the base class, so it takes a SeamDXF as well; the one item that depends on the derived
// class finds that out for itself when written.
const Schema<Seam>& seamItems() {
    static const Schema<Seam> s(kSeam);
    return s;
}

// Needs a SeamDXF, so a caller that holds a Seam has to establish the type first.
const Schema<SeamDXF>& dxfSeamItems() {
    static const Schema<SeamDXF> s(kDxfSeam);
    return s;
}

const Schema<HfBorehole>& boreholeItems() {
    static const Schema<HfBorehole> s(kBorehole);
    return s;
}

// Schema for one entry of a borehole's "segments". The entries of a trajectory's group of the same
// name need surveyStationItems.
const Schema<Segment>& boreholeSegmentItems() {
    static const Schema<Segment> s(kSegment);
    return s;
}

// Schema for one entry of a segment's "clusters", the innermost level below borehole and segment.
const Schema<ClusterSpecification>& clusterItems() {
    static const Schema<ClusterSpecification> s(kCluster);
    return s;
}

const Schema<InjectionRate>& injectionRateItems() {
    static const Schema<InjectionRate> s(kInjectionRate);
    return s;
}

const Schema<WellGeometry>& trajectoryItems() {
    static const Schema<WellGeometry> s(kTrajectory);
    return s;
}

const Schema<SurveyStation>& surveyStationItems() {
    static const Schema<SurveyStation> s(kSurveyStation);
    return s;
}

// Schema for one entry of a trajectory's "stages". An entry may also carry stage design items,
// which are not in this schema; isStageDesignItemOfAStage tells which names those are.
const Schema<StageMeasureDepth>& trajectoryStageItems() {
    static const Schema<StageMeasureDepth> s(kTrajectoryStage);
    return s;
}

// True for a name that the stage design table knows and that is not reserved for the table itself.
// "number of clusters" gives false because of the list, a name unknown to the design table gives
// false at once, and any other name of that table gives true.
bool isStageDesignItemOfAStage(const QString& name) {
    // Asked first, so that a name unknown to the design table cannot pass merely because it is
    // missing from the list below.
    if (!stageDesignItems().find(name)) return false;
    for (const char* n : kDesignTableOnly)
        if (name == QLatin1String(n)) return false;
    // Reached by names that are in the design table and on none of the excluded places.
    return true;
}

// Adds to the set without clearing it, so the caller can gather names from several sources. Names
// go in without their table: "radius" of a borehole, a cluster and a trajectory is one entry, and
// repeats do no harm. A new page schema has to be added here, or the loader may refuse projects
// that use its items, unless the built-in template or another table already supplies the names.
void addPageItemNames(QSet<QString>& names) {
    mainrockPageItems().addNames(names);
    stressGroupItems().addNames(names);
    fileInformationPageItems().addNames(names);
    historyItems().addNames(names);
    // Its four names are also in historyItems, so this adds nothing new today; it keeps the set
    // complete if the older table gains a name of its own.
    kindPageHistoryItems().addNames(names);
    // Also supplies the names inside the model's Sigma groups, since sigmaItems uses the same
    // five: magnitude, dip angle, dip direction, gradient and std deviation. A name added to just
    // one of the two tables would end that match.
    principalStressItems().addNames(names);
    solutionPageItems().addNames(names);
    fluidsPageItems().addNames(names);
    proppantPageItems().addNames(names);
    resolutionDomainItems().addNames(names);
    depletionDomainItems().addNames(names);
    seamItems().addNames(names);
    dxfSeamItems().addNames(names);
    boreholeItems().addNames(names);
    boreholeSegmentItems().addNames(names);
    clusterItems().addNames(names);
    injectionRateItems().addNames(names);
    trajectoryItems().addNames(names);
    surveyStationItems().addNames(names);
    trajectoryStageItems().addNames(names);
}

} // namespace schema
} // namespace morvellattice
