/*
 * Maps the named text items of the batch and parametric study pages to the members of the objects
 * that hold them. Each table pairs an item name with an accessor, or with a reader and a writer
 * where the text and the member need converting. The accessors return references into the object,
 * so one entry can serve both directions. Each schema function wraps one table in a schema that is
 * built on the first call and shared afterwards, and addBatchItemNames gathers the names of all
 * these tables into one set.
 */
#include "project/BatchSchemas.h"

#include "study/BatchSimulation.h"
#include "study/Param0BoreholeStageDesign.h"
#include "study/Param0SimSequence.h"
#include "study/Param0StageDesign.h"
#include "study/ParamDfn.h"
#include "study/ParamFluid.h"
#include "study/ParamMaterial.h"
#include "study/ParamStress.h"
#include "study/ParametricStudyRun.h"

#include <QStringList>

#include <climits>
#include <cmath>

namespace morvellattice {
namespace schema {

namespace {

using S = BatchSimulationData;
using R = ResetLattice;
using P = PostProcess;

// Older flow types: 0 and 1 were both full flow, 2 the simplified logic;
// other values leave the type as it is.
void readOlderFlowType(S& s, const Data& d) {
    // The old and new numbers overlap, so the value cannot be copied straight into the member: an
    // old 1 becomes 0 and an old 2 becomes 1, while an old 7 changes nothing.
    const int v = item::integer(d);
    if (v == 0 || v == 1)
        s.fluidFlowType = 0;
    else if (v == 2)
        s.fluidFlowType = 1;
}
// Only a set flag has an effect. A cleared one leaves fluidFlowType alone, so it does not undo a
// type that another item has already given.
void readOlderRegimeFlag(S& s, const Data& d) {
    if (item::flag(d)) s.fluidFlowType = 1;
}

// The texts are the item names themselves, so altering one, even in its spelling, makes it a
// different item. Three entries lead to fluidFlowType: the current "fluid flow type 2.0", which
// uses the member's own numbering, and two older items whose readers translate to that numbering.
const Item<S> kStep[] = {
    {"simulation time", at<&S::simulationTime>},
    {"therm. mech equil: frequence (days)", at<&S::equilibriumFrequency>},
    {"therm. mech equil: mech. equilibrium time (sec/min)", at<&S::equilibriumTime>},
    {"therm. mech equil: time to fluid steady state (sec/sec)", at<&S::fluidSteadyStateTime>},
    {"therm. mech equil: fluid time step factor", at<&S::equilibriumFluidTimeStepFactor>},
    {"reduce matrix stiffness value", at<&S::matrixStiffnessValue>},
    {"simulation time type", at<&S::simulationTimeType>},
    {"fluid flow type 2.0", at<&S::fluidFlowType>},
    {"description", at<&S::description>},
    {"status", at<&S::status>},
    {"start time", at<&S::startTime>},
    {"end time", at<&S::endTime>},
    {"mechanical flag", at<&S::mechanicalFlag>},
    {"elastic flag", at<&S::elasticFlag>},
    {"fluid flag", at<&S::fluidFlag>},
    {"prevent MC after elastic equ.", at<&S::preventMicrocracks>},
    {"reduce matrix stiffness", at<&S::reduceMatrixStiffness>},
    {"simplified toughness dominated regime approximate pressure gradient", at<&S::approximatePressureGradient>},
    {"thermal flag", at<&S::thermalFlag>},
    {"save state", at<&S::saveState>},
    {"save state using project name", at<&S::saveStateProjectName>},
    {"save state results file", at<&S::saveStateResultsFile>},
    Item<S>("fluid flow type", at<&S::fluidFlowType>).readBy(readOlderFlowType).older(),
    Item<S>("simplified toughness dominated regime flag", at<&S::fluidFlowType>).readBy(readOlderRegimeFlag).older(),
    // Older items from which the page reader derives a reset type 0.
    Item<S>("reset all fluid nodes", Kind::Kept).older(),
    Item<S>("initialize matrix flow", Kind::Kept).older(),
};

// Each part of the comma-separated text that is a number is kept as one,
// any other part as its text; parts are trimmed (the writer joins them with
// a comma and a blank) and empty parts are dropped.
void readSegmentTemperatures(R& r, const Data& d) {
    // Clearing first makes a second read replace the list instead of adding to it.
    r.segmentTemperatureValues.clear();
    // For example, "80, T1,,95.5" is split into "80", " T1" and "95.5", and the list becomes the
    // number 80, the text "T1" and the number 95.5.
    for (const QString& raw : d.value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        // SkipEmptyParts drops only parts without any character. A part made of blanks, as in "80,
        // ,90", gets past it and is dropped here after trimming.
        if (part.isEmpty()) continue;
        bool ok = false;
        // The conversion follows the C locale whatever the user's language, so the decimal sign is
        // a point. The whole part must be a number: "80 C" fails and is kept as text.
        const double v = part.toDouble(&ok);
        if (ok)
            r.segmentTemperatureValues.emplace_back(v);
        else
            r.segmentTemperatureValues.emplace_back(item::text8(part));
    }
}
// A number in its shortest form of six significant digits, a text unchanged.
QString segmentTemperaturesText(const R& r) {
    QStringList list;
    for (const ResetLattice::SegmentTemperature& value : r.segmentTemperatureValues) {
        // get_if gives null when the value holds another type, which selects the text branch. Six
        // digits mean that a number can change on a round trip: 65.4321987 is written as 65.4322,
        // and 1234567 as 1.23457e+06.
        if (const double* v = std::get_if<double>(&value))
            list << QString::number(*v, 'g', 6);
        else
            list << QString::fromStdString(std::get<std::string>(value));
    }
    // An empty list gives an empty text, which the reader turns back into an empty list.
    return list.join(QStringLiteral(", "));
}
// Written as an unsigned number, as it always has been.
QString resetPressureTypeText(const R& r) { return QString::number(unsigned(r.resetPressureType)); }
// The corners of the extent are reached through calls and not as data members, so at<> cannot name
// them. These functions return references instead, which lets a table entry change the extent in
// place.
DVect3& importLower(R& r) { return r.importExtent.lower(); }
DVect3& importUpper(R& r) { return r.importExtent.upper(); }

// A switch and the value it governs are separate entries bound to separate members, as with "reset
// simulation time on" and "reset simulation time to", so reading one does not set the other. A new
// member needs its own entry here to be read or written through this schema. The segment
// temperatures are a Custom item because a single text holds a list of mixed numbers and names,
// which no plain member reference can represent.
const Item<R> kReset[] = {
    {"reset node displacement", at<&R::resetNodeDisplacement>},
    {"reset sub-grid", at<&R::resetSubGrid>},
    {"increment crack counter", at<&R::incrementCrackCounter>},
    {"initialize reference pressure", at<&R::initializeReferencePressure>},
    {"remove core from open hole completion", at<&R::removeCoreOpenHole>},
    {"remove core from perforated tunnel", at<&R::removeCorePerfTunnel>},
    {"remove core from boreholes", at<&R::removeCoreBoreholes>},
    {"install liner on boreholes", at<&R::installLiner>},
    {"install cement on boreholes", at<&R::installCement>},
    {"reset casing temperature", at<&R::resetCasingTemperature>},
    {"reset cement temperature", at<&R::resetCementTemperature>},
    {"reset pressure", at<&R::resetPressure>},
    {"reset segment temperature", at<&R::resetSegmentTemperature>},
    {"apply pressure gradient", at<&R::applyPressureGradient>},
    {"toggle microseismicity", at<&R::toggleMicroseismicity>},
    {"microseismicity event minimum on", at<&R::eventMinimumActive>},
    {"combine microseismicity slip events", at<&R::combineSlipEvents>},
    // A step without it takes the model's (the page reader).
    {"allow aperture change", at<&R::allowApertureChange>},
    {"add cluster plugging balls", at<&R::addPluggingBalls>},
    {"remove diversion balls", at<&R::removeDiversionBalls>},
    {"heal microcracks", at<&R::healMicrocracks>},
    {"apply proppant fines to clusters", at<&R::applyProppantFines>},
    {"reinstall strength on slipping joints", at<&R::reinstallSlipStrength>},
    {"implicit convergence factor active", at<&R::implicitConvergenceActive>},
    {"active fluid maximum timestep", at<&R::fluidMaxTimeStepActive>},
    {"simplified pressure drop relaxation factor active", at<&R::simpPressureDropRelaxActive>},
    {"resolution group active", at<&R::resolutionGroupActive>},
    {"apply proppant concentration", at<&R::applyProppantConcentration>},
    {"switch fluid type", at<&R::switchFluidType>},
    {"import initial state", at<&R::importInitialState>},
    {"import initial state only connected cracks", at<&R::initialStateConnectedOnly>},
    {"import aperture or proppant active", at<&R::importFluidData>},
    {"import proppant convert factor on", at<&R::importConvertFactor>},
    {"import only connected microcracks on", at<&R::importConnectedOnly>},
    {"depletion - use built-in definition", at<&R::depletionBuiltIn>},
    {"depletion - use grid file", at<&R::depletionGridFileActive>},
    {"depletion - rect uniform grid", at<&R::depletionUniformGrid>},
    {"depletion - conversion", at<&R::depletionConversion>},
    {"reset simulation time on", at<&R::resetSimulationTime>},
    {"reset thermal timestep active", at<&R::resetThermalTimeStep>},
    {"simplified relax factor active", at<&R::simpRelaxFactorActive>},
    {"history sampling interval active", at<&R::historySamplingActive>},
    {"apply max proppant stress", at<&R::applyMaxProppantStress>},
    {"simplified maximum number of mehanical steps active", at<&R::simpMaxMechStepsActive>},
    {"casing temperature", at<&R::casingTemperature>},
    {"cement temperature", at<&R::cementTemperature>},
    {"pressure gradient elevation", at<&R::gradientElevation>},
    {"microseismicity event minimum mag", at<&R::eventMinimumMagnitude>},
    {"gradient pressure", at<&R::gradientPressure>},
    {"uniform pressure value", at<&R::uniformPressure>},
    {"fines volume", at<&R::finesVolume>},
    {"% for conversion criteria", at<&R::implicitConvergenceFactor>},
    {"fluid time step factor", at<&R::fluidTimeStepFactor>},
    {"fluid maximum timestep", at<&R::fluidMaxTimeStep>},
    {"simplified pressure drop relaxation factor", at<&R::simpPressureDropRelaxFactor>},
    // Written; its switch is not, so it only takes effect when a dialog
    // turns it on.
    {"relaxation grid factor", at<&R::relaxationGridFactor>},
    {"joint volume fraction", at<&R::jointVolumeFraction>},
    {"joint proppant concentration", at<&R::jointProppantConcentration>},
    {"import proppant rotation", at<&R::importRotation>},
    {"depletion - grid rotation", at<&R::depletionGridRotation>},
    {"depletion - pressure conversion factor", at<&R::depletionPressureFactor>},
    {"depletion - initial pressure", at<&R::depletionInitialPressure>},
    {"reset simulation time to", at<&R::newSimulationTime>},
    {"reset thermal timestep factor", at<&R::thermalTimeStepFactor>},
    {"simplified relax factor value", at<&R::simpRelaxFactor>},
    {"max proppant stress", at<&R::maxProppantStress>},
    {"simplified maximum number of mehanical steps", at<&R::simpMaxMechSteps>},
    {"microseismicit on", at<&R::microseismicityChoice>},
    {"cluster plugging balls number", at<&R::pluggingBallCount>},
    {"use volume factor or prop. conc.", at<&R::proppantMode>},
    {"import aperture or prop concentration", at<&R::fluidDataKind>},
    {"history sampling interval", at<&R::historySamplingInterval>},
    {"liner material for open-hole completion and perforated tunnel", at<&R::linerMaterial>},
    {"liner cement material", at<&R::linerCementMaterial>},
    {"joint labels", at<&R::jointLabels>},
    {"new fluid type", at<&R::newFluidType>},
    {"import initial state file name", at<&R::initialStateFile>},
    {"import proppant filename", at<&R::fluidDataFile>},
    {"depletion - grid file", at<&R::depletionGridFile>},
    {"depletion - pore pressure file", at<&R::depletionPressureFile>},
    {"import proppant translation", at<&R::importTranslation>},
    {"depletion - translation vector", at<&R::depletionTranslation>},
    Item<R>("reset pressure type", at<&R::resetPressureType>).writtenAs(resetPressureTypeText),
    Item<R>("reset segment temperature values", Kind::Custom)
        .readBy(readSegmentTemperatures)
        .writtenAs(segmentTemperaturesText),
    {"import proppant lower extent", importLower},
    {"import proppant upper extent", importUpper},
    // Its domains, numbered copies of the template's (the page's own).
    Item<R>("batch resolution specification", Kind::Group),
    // Template items no member holds: they keep the template's text.
    Item<R>("relaxation grid factor active", Kind::Kept),
    Item<R>("trace interval", Kind::Kept),
    Item<R>("uniform pressure flag", Kind::Kept),
    Item<R>("east elevation", Kind::Kept),
    Item<R>("active fluid time step factor", Kind::Kept),
    Item<R>("resolution name", Kind::Kept),
    Item<R>("fluid nodes search factor", Kind::Kept),
    Item<R>("joint pressure", Kind::Kept),
};

// These reach the corners of the output grid by reference, for the same reason as importLower and
// importUpper above.
DVect3& gridLower(P& p) { return p.outputMcGridExtent.lower(); }
DVect3& gridUpper(P& p) { return p.outputMcGridExtent.upper(); }

// Every entry binds straight to a member or to a corner of the grid extent, so no reader or writer
// of its own is needed. As with the reset items, a switch such as "output use this aperture for
// conductivity" is stored apart from its value, "output aperture for conductivity".
const Item<P> kPostProcess[] = {
    {"output uses global coordinate", at<&P::useGlobalCoordinates>},
    {"output microcracks", at<&P::outputMicrocracks>},
    {"output microcracks using grid file", at<&P::outputMcUsingGrid>},
    {"output microcracks using generated grid", at<&P::outputMcGridGenerate>},
    {"output microcracks grid divide by seam", at<&P::outputMcGridDivideBySeam>},
    {"output microcracks connected", at<&P::outputMcConnected>},
    {"output microcracks propped", at<&P::outputMcPropped>},
    {"output microcracks use sub-grid", at<&P::outputMcUseSubGrid>},
    {"output use this aperture for conductivity", at<&P::useThisApertureForConductivity>},
    {"output microcracks including natural fratures", at<&P::outputMcIncludeNaturalFractures>},
    {"output microcracks include open fratures", at<&P::outputMcIncludeOpenFractures>},
    {"output cluster fracture area", at<&P::outputClustFractureArea>},
    {"output stage fracture area", at<&P::outputStageFractureArea>},
    {"output cluster pressure", at<&P::outputPressure>},
    {"output cluster injection rate", at<&P::outputInjectionRate>},
    {"output microseismicity events", at<&P::outputMicroseismicity>},
    {"output histories", at<&P::outputHistories>},
    {"output joint normal displacement", at<&P::outputJointNormalDisplacement>},
    {"output matrix", at<&P::outputMatrix>},
    {"output fluid elements", at<&P::outputFluidElements>},
    {"filter fluid element connected only", at<&P::outputFilterFluidElemConnectedOnly>},
    {"output microcracks grid file edge", at<&P::outputMcGridEdge>},
    {"output microcracks microcrack sub-grid connectivity threshold", at<&P::outputConnectivityThreshold>},
    {"output aperture for conductivity", at<&P::apertureForConductivity>},
    {"filter fluid element min creation time", at<&P::outputFilterFluidElemMinCreationTime>},
    {"filter fluid element max creation time", at<&P::outputFilterFluidElemMaxCreationTime>},
    {"output microcracks grid file name", at<&P::gridFileName>},
    {"output fluid elements file name", at<&P::outputFluidElemFileName>},
    {"output microcracks grid file lower extent", gridLower},
    {"output microcracks grid file upper extent", gridUpper},
};

// ---- A DFN of the parametric setup page ----

using D = ParamDfn;

// The component is a template argument, so each instance is a plain function without state that
// can stand in a table: translation<1> returns a reference to d.translation[1], the y component.
template <std::size_t A> double& translation(D& d) { return d.translation[A]; }

// The translation is stored as three separate number items, unlike the reset step's "import
// proppant translation", which is one vector item. Some names here use underscores and others
// blanks; both forms are part of the names and must stay as they are.
const Item<D> kParamDfn[] = {
    {"parameter active", at<&D::active>},
    {"label", at<&D::label>},
    {"filename", at<&D::filename>},
    {"description", at<&D::description>},
    {"translation x", translation<0>},
    {"translation y", translation<1>},
    {"translation z", translation<2>},
    {"rotation", at<&D::rotation>},
    {"override normal stiffness", at<&D::overrideKn>},
    {"override shear stiffness", at<&D::overrideKs>},
    {"override aperture", at<&D::overrideApert>},
    {"impermeable", at<&D::impermeable>},
    {"exclude from sub-lattice creation", at<&D::excludeFromSubLatticeCreation>},
    {"tensile strength", at<&D::tensileStrength>},
    {"friction", at<&D::friction>},
    {"cohesion", at<&D::cohesion>},
    {"dilation_angle", at<&D::dilationAngle>},
    {"zero_dilation_slip", at<&D::zeroDilationSlip>},
    {"normal_stiffness", at<&D::normalStiffness>},
    {"shear_stiffness", at<&D::shearStiffness>},
    {"aperture", at<&D::aperture>},
};

} // namespace

namespace {

// Truncation toward zero, held to the int range (non-finite gives 0).
int32_t truncated(double v) {
    // This test must come first. NaN fails both comparisons below and would reach the cast, and
    // converting a value that int32_t cannot hold is undefined. Infinity therefore also gives 0
    // and not a limit.
    if (!std::isfinite(v)) return 0;
    // Both limits are exact as doubles, so the comparisons do not round. An input of 3e9 gives
    // 2147483647, and the cast below only sees values strictly between the limits.
    if (v >= double(INT32_MAX)) return INT32_MAX;
    if (v <= double(INT32_MIN)) return INT32_MIN;
    // The cast drops the fraction, so 3.9 gives 3 and -3.9 gives -3.
    return int32_t(v);
}

// The spread of a varied parameter: its standard deviation and its
// distribution's name (the nominal value is the model's own).
template <class R, Distribution R::*D> Item<R> deviationOf(const char* name) {
    // The distribution is named by a member pointer in the template arguments, so the lambdas
    // capture nothing and one definition serves materials, fluids and stresses. The value goes
    // through setStdDev and stdDev because it is part of a Distribution and not a member of the
    // record itself. Inside these templates R and D are the parameters and hide the file's aliases
    // of the same names.
    return Item<R>(name, Kind::Custom)
        .readBy([](R& r, const Data& d) { (r.*D).setStdDev(item::number(d)); })
        .writtenAs([](const R& r) { return item::numberText((r.*D).stdDev()); });
}
// Works like deviationOf, but passes the item's text unconverted to setDistribution. The two are
// separate items, so a record can carry a deviation without a distribution name, and each setter
// changes its part by itself.
template <class R, Distribution R::*D> Item<R> distributionOf(const char* name) {
    return Item<R>(name, Kind::Custom)
        .readBy([](R& r, const Data& d) { (r.*D).setDistribution(d.value); })
        .writtenAs([](const R& r) { return (r.*D).distribution(); });
}

using Pm = ParamMaterial;
using Pf = ParamFluid;

// Each of the four varied properties needs two entries, one for its deviation and one for its
// distribution name. A further property must be added to both groups, or half of its spread is not
// covered by the schema.
const Item<Pm> kParamMaterial[] = {
    {"parameter active", at<&Pm::active>},
    {"material", at<&Pm::name>},
    deviationOf<Pm, &Pm::youngs>("youngs modulus standard deviation"),
    deviationOf<Pm, &Pm::ucs>("UCS standard deviation"),
    deviationOf<Pm, &Pm::tensStrength>("tensile strength standard deviation"),
    deviationOf<Pm, &Pm::fracToughness>("fracture toughness standard deviation"),
    distributionOf<Pm, &Pm::youngs>("youngs modulus distribution name"),
    distributionOf<Pm, &Pm::ucs>("UCS distribution name"),
    distributionOf<Pm, &Pm::tensStrength>("tensile strength distribution name"),
    distributionOf<Pm, &Pm::fracToughness>("fracture toughness distribution name"),
};

// The same scheme as for materials, with the two entries of each property side by side. The record
// is tied to its fluid by the "fluid name" text.
const Item<Pf> kParamFluid[] = {
    {"parameter active", at<&Pf::active>},
    {"fluid name", at<&Pf::name>},
    deviationOf<Pf, &Pf::viscosity>("viscosity standard deviation"),
    distributionOf<Pf, &Pf::viscosity>("viscosity distribution name"),
    deviationOf<Pf, &Pf::flowBehaviorIndex>("flow behavior index standard deviation"),
    distributionOf<Pf, &Pf::flowBehaviorIndex>("flow behavior index distribution name"),
    deviationOf<Pf, &Pf::flowConsistencyIndex>("flow consistency index standard deviation"),
    distributionOf<Pf, &Pf::flowConsistencyIndex>("flow consistency index distribution name"),
};

using Ps = ParamStress;

// Reading goes through the setter so that whatever rules the class applies to the type also hold
// for values from a file; writing can take the field directly.
void readOrientationType(Ps& s, const Data& d) { s.setOrientationType(item::integer(d)); }
QString orientationTypeText(const Ps& s) { return QString::number(s.orientationType); }
// The roll type follows the same pattern: the setter on reading, the plain field on writing.
void readRollType(Ps& s, const Data& d) { s.setRollType(item::integer(d)); }
QString rollTypeText(const Ps& s) { return QString::number(s.rollType); }

// Unlike materials and fluids, a stress record stores the mean values too, through val(), next to
// their deviations. The lambdas need the explicit double& return type: without it they would
// return a copy, and a value that is read would never reach the record. Sigma1 to Sigma3 are
// groups, so this table gives only their names and not their contents.
const Item<Ps> kParamStress[] = {
    {"parameter active", at<&Ps::active>},
    {"layer name", at<&Ps::layerName>},
    {"distribution", at<&Ps::distribution>},
    Item<Ps>("type for stress orientation", Kind::Custom).readBy(readOrientationType).writtenAs(orientationTypeText),
    {"mean stress orientation dip direction", [](Ps& s) -> double& { return s.orientationDipDir.val(); }},
    deviationOf<Ps, &Ps::orientationDipDir>("standard deviation stress orientation dip direction"),
    {"mean stress orientation dip angle", [](Ps& s) -> double& { return s.orientationDip.val(); }},
    deviationOf<Ps, &Ps::orientationDip>("standard deviation mean stress orientation dip angle"),
    Item<Ps>("stress name roll type", Kind::Custom).readBy(readRollType).writtenAs(rollTypeText),
    {"mean stress roll", [](Ps& s) -> double& { return s.roll.val(); }},
    deviationOf<Ps, &Ps::roll>("standard deviation roll"),
    Item<Ps>("Sigma1", Kind::Group),
    Item<Ps>("Sigma2", Kind::Group),
    Item<Ps>("Sigma3", Kind::Group),
};

using Run = ParametricStudyRun;

// The interval is reachable only through its setter and getter here, which is why the item is
// Custom and has a reader and a writer instead of an at<> accessor.
void readRefreshInterval(Run& r, const Data& d) { r.setStatusRefreshInterval(item::integer(d)); }
QString refreshIntervalText(const Run& r) { return QString::number(r.statusRefreshInterval()); }
void readDomains(Run& r, const Data& d) {
    // The item is read as three real numbers, the form that item::numbers returns, although the
    // domain counts are integers.
    const DVect3 v = item::numbers(d);
    // Each component is cut to an integer on its own: 2, 3.7 and 1 give the counts 2, 3 and 1, and
    // 1e12 is held at 2147483647. Zero and negative counts pass through unchanged.
    r.doms = {truncated(v.x()), truncated(v.y()), truncated(v.z())};
}
// A double holds every 32-bit integer exactly, so going through DVect3 loses nothing of the counts
// that readDomains stored.
QString domainsText(const Run& r) { return item::numbersText(DVect3(r.doms[0], r.doms[1], r.doms[2])); }
// Uses the setter on reading and the getter on writing, like the refresh interval. The item is
// named "deterministic behavior type" in the table.
void readAccMode(Run& r, const Data& d) { r.setAccMode(item::integer(d)); }
QString accModeText(const Run& r) { return QString::number(r.accMode()); }

// The Kept entries have no member in the run object. One of them, "history sampling interval", is
// also a name in the reset table, where it is bound to a member, so a name has a meaning only
// together with its table.
const Item<Run> kStudyRun[] = {
    {"job name", at<&Run::jobName>},
    {"project name", at<&Run::projectName>},
    Item<Run>("input file base name", Kind::Kept),
    Item<Run>("working directory", Kind::Kept),
    {"file connect symbol", at<&Run::fileConnectSymbol>},
    Item<Run>("history sampling interval", Kind::Kept),
    {"number of processes(threads)", at<&Run::noProcesses>},
    {"number of processes per node", at<&Run::noProcsPerNode>},
    {"number of realizations", at<&Run::noRealizations>},
    {"use existing files", at<&Run::useExistingFiles>},
    {"use slurm script", at<&Run::useSlurmScript>},
    {"parallel name", at<&Run::paralellEnvironment>},
    {"maximum run time", at<&Run::maxHoursRun>},
    Item<Run>("status refresh interval", Kind::Custom).readBy(readRefreshInterval).writtenAs(refreshIntervalText),
    Item<Run>("domain partitioning", Kind::Custom).readBy(readDomains).writtenAs(domainsText),
    Item<Run>("deterministic behavior type", Kind::Custom).readBy(readAccMode).writtenAs(accModeText),
    {"use MPI", at<&Run::useMpi>},
};

} // namespace

// The static local is built on the first call and lives until the program ends, so callers may
// hold on to the reference. Initialization of such a local is thread-safe in C++11 and later. The
// other schema functions follow the same pattern.
const Schema<ParamMaterial>& paramMaterialItems() {
    static const Schema<ParamMaterial> s(kParamMaterial);
    return s;
}

const Schema<ParamFluid>& paramFluidItems() {
    static const Schema<ParamFluid> s(kParamFluid);
    return s;
}

// Covers the record's own items only; whoever handles the three sigma groups needs a separate
// description of their contents.
const Schema<ParamStress>& paramStressItems() {
    static const Schema<ParamStress> s(kParamStress);
    return s;
}

const Schema<ParametricStudyRun>& studyRunItems() {
    static const Schema<ParametricStudyRun> s(kStudyRun);
    return s;
}

// The local alias D hides the file-level D, which stands for ParamDfn. A set consists of its file
// id and a group of stage designs, whose own items are not listed here.
const Schema<Param0StageDesign>& stageDesignSetItems() {
    using D = Param0StageDesign;
    // The array is static like the schema built from it, so it lives as long as the schema does.
    static const Item<D> items[] = {
        {"file id", at<&D::fileId>},
        Item<D>("stage design group", Kind::Group),
    };
    static const Schema<D> s(items);
    return s;
}

// Has the same shape as the stage design set: a file id bound to a member, and a group that this
// schema names without describing its entries.
const Schema<Param0SimSequence>& sequenceSetItems() {
    using Q = Param0SimSequence;
    static const Item<Q> items[] = {
        {"file id", at<&Q::fileId>},
        Item<Q>("simulation sequence", Kind::Group),
    };
    static const Schema<Q> s(items);
    return s;
}

// The local alias P hides the file-level P, which stands for PostProcess.
const Schema<Param0BoreholeStageDesign>& stagePlacementItems() {
    using P = Param0BoreholeStageDesign;
    using Sm = StageMeasureDepth;
    // Three of the items belong to the nested stageMeasureDepth object. The two-step at<> first
    // selects that member and then the field inside it, so "top" reads and writes
    // stageMeasureDepth.measuredDepth.
    static const Item<P> items[] = {
        {"borehole name", at<&P::boreholeName>},
        {"stage name", at<&P::stageMeasureDepth, &Sm::stageName>},
        {"stage design name", at<&P::stageMeasureDepth, &Sm::stageDesignName>},
        {"top", at<&P::stageMeasureDepth, &Sm::measuredDepth>},
    };
    static const Schema<P> s(items);
    return s;
}

// Describes one DFN record; its items are the same for each DFN of the setup page.
const Schema<ParamDfn>& paramDfnItems() {
    static const Schema<ParamDfn> s(kParamDfn);
    return s;
}

// Holds the items of the page itself. The entries of the "batch" group are not described by this
// schema; batchStepItems, resetItems and postProcessItems are separate schemas for separate types.
const Schema<BatchSimulation>& batchPageItems() {
    using B = BatchSimulation;
    static const Item<B> items[] = {
        {"saved files directory", at<&B::savedFilesDirectory>},
        {"saved files base name", at<&B::savedFilesBaseName>},
        Item<B>("batch", Kind::Group),
    };
    static const Schema<B> s(items);
    return s;
}

// Includes the older items, so a reader that uses this schema also recognizes their names.
const Schema<BatchSimulationData>& batchStepItems() {
    static const Schema<BatchSimulationData> s(kStep);
    return s;
}

const Schema<ResetLattice>& resetItems() {
    static const Schema<ResetLattice> s(kReset);
    return s;
}

const Schema<PostProcess>& postProcessItems() {
    static const Schema<PostProcess> s(kPostProcess);
    return s;
}

// A new schema in this file must be added here as well, or its names will be absent from the set.
// Names shared by several tables end up as one entry: "parameter active" occurs in the DFN,
// material, fluid and stress tables but is in the set once. The set therefore tells whether a name
// is known, not which schema it belongs to. As the result is a set, the order of the calls does
// not matter.
void addBatchItemNames(QSet<QString>& names) {
    batchPageItems().addNames(names);
    batchStepItems().addNames(names);
    resetItems().addNames(names);
    postProcessItems().addNames(names);
    paramDfnItems().addNames(names);
    stagePlacementItems().addNames(names);
    stageDesignSetItems().addNames(names);
    sequenceSetItems().addNames(names);
    studyRunItems().addNames(names);
    paramMaterialItems().addNames(names);
    paramFluidItems().addNames(names);
    paramStressItems().addNames(names);
}

} // namespace schema
} // namespace morvellattice
