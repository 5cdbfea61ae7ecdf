/*
 * Binds the item names of the project's table records to their members, kinds and units, and
 * converts the table records of a model between SI and field units. Each record type has a
 * constant array of items, wrapped in a schema that an accessor function hands out. Reading,
 * writing and conversion work from the same rows, so a changed name or unit takes effect in all of
 * them. Nested groups, such as the anisotropy of a rock, are reached through the parent's table,
 * while lists of records, such as schedule rows, need a loop by the caller.
 */
#include "project/TableSchemas.h"

#include "model/ModelData.h"

#include <cmath>
#include <limits>

namespace morvellattice {
namespace schema {

namespace {

using M = MaterialProperty;
using F = FluidProperty;

// ---- Rocks ----

// A principal permeability (magnitude m2, dip direction, dip angle); a
// group that lacks a part leaves it 0.
template <DVect3 M::*K> const Schema<M>& permeabilityItems() {
    // The lambdas capture nothing, so they convert to the plain function pointers an Item stores.
    // Only the magnitude in x has a unit; the angles in y and z pass through a conversion
    // unchanged.
    static const Item<M> items[] = {
        {"dip angle", [](M& m) -> double& { return (m.*K).z(); }},
        {"dip direction", [](M& m) -> double& { return (m.*K).y(); }},
        {"magnitude", [](M& m) -> double& { return (m.*K).x(); }, Unit::Permeability},
    };
    // Schema keeps just a pointer and a count, so the array has to be static as well. Both are
    // built on the first call, which comes while kAnisotropy is being initialised.
    static const Schema<M> schema(items);
    return schema;
}

// Runs when the group is met and before its children are read, so a group with just a magnitude of
// 1e-15 gives (1e-15, 0, 0) and no earlier direction survives. A record whose file lacks the whole
// group keeps the vector it had.
template <DVect3 M::*K> void clearPermeability(M& m) { m.*K = DVect3(0.0, 0.0, 0.0); }

// Conversion reaches these values through the rock's table whether or not "active anisotropy" is
// set, so an inactive set stays in the same unit system as the rest. Each of the three k groups
// needs its own instance of the permeability table, because an item's accessor is bound to one
// member.
const Item<M> kAnisotropy[] = {
    {"dip angle", at<&M::anisotropyDipAngle>},
    {"dip direction", at<&M::anisotropyDipDirection>},
    {"youngs modulus", at<&M::anisotropyYoungsModulus>, Unit::Pressure},
    {"tensile strength", at<&M::anisotropyTensileStrength>, Unit::Pressure},
    {"fracture toughness", at<&M::anisotropyFractureToughness>, Unit::FractureToughness},
    Item<M>("k1", Kind::Group, &permeabilityItems<&M::permeabilityK1>())
        .startedBy(clearPermeability<&M::permeabilityK1>),
    Item<M>("k2", Kind::Group, &permeabilityItems<&M::permeabilityK2>())
        .startedBy(clearPermeability<&M::permeabilityK2>),
    Item<M>("k3", Kind::Group, &permeabilityItems<&M::permeabilityK3>())
        .startedBy(clearPermeability<&M::permeabilityK3>),
};
const Schema<M> kAnisotropySchema(kAnisotropy);

// Spellings such as "spurr-loss" and "spacial" are keys of the file format; altering one here
// would leave that item of existing files unread. Each standard deviation has the unit of its
// mean, which keeps their ratio through a conversion: a UCS of 50 MPa with a deviation of 5 MPa
// becomes about 7252 and 725 psi.
const Item<M> kRock[] = {
    {"density", at<&M::density>, Unit::RockDensity},
    {"youngs modulus", at<&M::youngsModulus>, Unit::Pressure},
    {"poissons ratio", at<&M::poissonsRatio>},
    {"UCS", at<&M::ucs>, Unit::Megapascal},
    {"tensile strength", at<&M::tensileStrength>, Unit::Pressure},
    {"damping", at<&M::damping>},
    {"friction angle", at<&M::frictionAngle>},
    {"flat joint model friction angle", at<&M::flatJointFrictionAngle>},
    {"biot's coefficient", at<&M::biotCoefficient>},
    {"porosity", at<&M::porosity>},
    {"permeability", at<&M::permeability>, Unit::Permeability},
    {"thermal conductivity", at<&M::thermalConductivity>, Unit::ThermalConductivity},
    {"specific heat", at<&M::specificHeat>, Unit::SpecificHeat},
    {"coefficient of thermal expansion", at<&M::thermalExpansion>, Unit::ThermalExpansion},
    {"fracture toughness", at<&M::fractureToughness>, Unit::FractureToughness},
    {"active anisotropy", at<&M::anisotropyActive>},
    {"carter leak-off coefficient", at<&M::carterLeakOff>, Unit::Length},
    {"carter spurr-loss coefficient", at<&M::carterSpurtLoss>, Unit::Length},
    {"youngs modulus standard deviation", at<&M::youngsModulusStdDev>, Unit::Pressure},
    {"fracture toughness standard deviation", at<&M::fractureToughnessStdDev>, Unit::FractureToughness},
    {"UCS standard deviation", at<&M::ucsStdDev>, Unit::Megapascal},
    {"tensile strength standard deviation", at<&M::tensileStrengthStdDev>, Unit::Pressure},
    {"youngs modulus spacial variability standard deviation", at<&M::youngsModulusSpatialStdDev>, Unit::Pressure},
    {"fracture toughness spacial variability standard deviation", at<&M::fractureToughnessSpatialStdDev>,
     Unit::FractureToughness},
    {"UCS spacial variability standard deviation", at<&M::ucsSpatialStdDev>, Unit::Megapascal},
    {"tensile strength spacial variability standard deviation", at<&M::tensileStrengthSpatialStdDev>, Unit::Pressure},
    {"spacial variability distribution", at<&M::spatialDistribution>},
    Item<M>("anisotropy", Kind::Group, &kAnisotropySchema),
    // Earlier spellings; in a group holding both, the later item wins.
    Item<M>("young modulus", at<&M::youngsModulus>, Unit::Pressure).older(),
    Item<M>("poisson ratio", at<&M::poissonsRatio>).older(),
};

// ---- Fluids ----

// The carter coefficients and the inertial factor of a fluid are per
// length in field units (the rock's are held as the file states them).
const Item<F> kFluid[] = {
    {"density", at<&F::density>, Unit::FluidDensity},
    {"viscosity", at<&F::viscosity>, Unit::Viscosity},
    {"bulk modulus", at<&F::bulkModulus>, Unit::Pressure},
    {"thermal conductivity", at<&F::thermalConductivity>, Unit::ThermalConductivity},
    {"specific heat", at<&F::specificHeat>, Unit::SpecificHeat},
    {"convection heat transfer coeffcient", at<&F::convectionCoefficient>, Unit::ConvectionCoefficient},
    {"thermal calibration factor (Beta)", at<&F::thermalCalibrationFactor>},
    {"coefficient of thermal expansion", at<&F::thermalExpansion>, Unit::ThermalExpansion},
    {"flow consistency index", at<&F::flowConsistencyIndex>, Unit::FlowConsistency},
    {"flow behavior index", at<&F::flowBehaviorIndex>},
    {"lower bound viscosity", at<&F::lowerBoundViscosity>, Unit::Viscosity},
    {"upper bound viscosity", at<&F::upperBoundViscosity>, Unit::Viscosity},
    {"inertial factor", at<&F::inertialFactor>, Unit::Length},
    {"newtonian", at<&F::newtonian>},
    {"viscosity standard deviation", at<&F::viscosityStdDev>, Unit::Viscosity},
    {"flow consistency index standard deviation", at<&F::flowConsistencyIndexStdDev>, Unit::FlowConsistency},
    {"flow behavior index standard deviation", at<&F::flowBehaviorIndexStdDev>},
    {"carter leak-off coefficient", at<&F::carterLeakOff>, Unit::Length},
    {"carter spurr-loss coefficient", at<&F::carterSpurtLoss>, Unit::Length},
};

// ---- Pumping schedules ----

const Item<PumpingSchedule> kSchedule[] = {
    {"Fluid Type", at<&PumpingSchedule::fluidType>},
    {"fluid time step factor", at<&PumpingSchedule::fluidTimeStepFactor>},
};

// The values are converted as rates whatever the row's kind: the stage
// set-up reads them back with the rate factor too.
const Item<InjectionRate> kScheduleRow[] = {
    {"start time", at<&InjectionRate::startTime>, Unit::Time},
    {"finish time", at<&InjectionRate::finishTime>, Unit::Time},
    {"initial injection rate", at<&InjectionRate::initialValue>, Unit::FlowRate},
    {"boundary condition type", at<&InjectionRate::boundaryConditionType>},
    {"final injection rate", at<&InjectionRate::finalValue>, Unit::FlowRate},
    {"initial proppant concentration", at<&InjectionRate::initialProppantConcentration>, Unit::FluidDensity},
    {"final proppant concentration", at<&InjectionRate::finalProppantConcentration>, Unit::FluidDensity},
    {"fluid volume", at<&InjectionRate::fluidVolume>},
    {"Fluid Type", at<&InjectionRate::fluidType>},
    {"proppant type", at<&InjectionRate::proppantType>},
    {"proppant size", at<&InjectionRate::proppantSize>},
    {"stage name", at<&InjectionRate::stageName>},
};

// ---- Stage designs ----

using S = StageDesign;
using Box = ResolutionSpecification;

// An empty name cannot stand as the group's name (an unnamed group reads
// as "group"): the item, which the reader prefers, carries it.
bool hasEmptyName(const S& s) { return s.name.empty(); }

// The resolution items write straight into the nested resolutionDomain, where "resolution height"
// fills the member called thickness. The condition on "name" limits writing alone: the item is
// read whenever a file has it, but a design named "A" is written without it. "top" is listed so
// that its name is known, and the reader passes over it.
const Item<S> kStageDesign[] = {
    Item<S>("name", at<&S::name>).writtenWhen(hasEmptyName),
    {"install variable resolution", at<&S::installVariableResolution>},
    {"override width", at<&S::overrideWidth>},
    {"resolution", at<&S::resolutionDomain, &Box::localResolution>},
    {"resolution length", at<&S::resolutionDomain, &Box::length>},
    {"resolution height", at<&S::resolutionDomain, &Box::thickness>},
    {"resolution width", at<&S::resolutionDomain, &Box::width>},
    {"resolution dip direction", at<&S::resolutionDomain, &Box::dipDirection>},
    {"resolution dip direction type", at<&S::resolutionDipDirectionType>},
    {"create resolution layers", at<&S::createResolutionLayers>},
    {"number of resolution layer", at<&S::numberOfResolutionLayers>},
    {"first layer dimension", at<&S::firstLayerDimension>},
    {"layer dimension factor", at<&S::layerDimensionFactor>},
    {"layer resolution factor", at<&S::layerResolutionFactor>},
    {"number of clusters", at<&S::numberOfClusters>},
    {"cluster design name", at<&S::clusterDesignName>},
    {"spacing between clusters", at<&S::spacingBetweenClusters>},
    Item<S>("top", Kind::Kept),
};

// ---- Cluster designs ----

using C = ClusterDesign;
using Cl = ClusterSpecification;

// Used by the unit conversion alone, which needs a reference it can scale in place; reading and
// writing the item go through the two functions below.
double& designAperture(C& c) { return c.installedJoint.aperture.val(); }
// The nominal aperture: its spread and distribution name are not carried.
void readDesignAperture(C& c, const Data& d) {
    // Replaces the whole distribution instead of just its number, so a spread the joint had before
    // the read does not stay beside the new nominal value.
    c.installedJoint.setAperture(Distribution(item::number(d), 0.0, QString()));
}
// Uses the same number form as the plain items, so an aperture of 0.0001 is written as
// 1.000000000e-04.
QString designApertureText(const C& c) { return item::numberText(c.installedJoint.distribution().val()); }

// The rows fill three places: the nested cluster, the joint installed with it, and the design's
// own switches. Lengths do not share one field unit: a perforation diameter of 0.01 m becomes
// about 0.394 in, while a radius of 0.1 m becomes about 0.328 ft. The joint's values are converted
// even when "install joint" is off, so switching it on later finds them in the right units.
const Item<C> kClusterDesign[] = {
    {"shape", at<&C::cluster, &Cl::shape>},
    {"discharge coefficient", at<&C::cluster, &Cl::dischargeCoefficient>},
    {"number of perforations", at<&C::cluster, &Cl::numberOfPerforations>},
    {"diameter perforation", at<&C::cluster, &Cl::perforationDiameter>, Unit::Inch},
    {"perforation factor", at<&C::cluster, &Cl::perforationFactor>},
    {"activate pressure loss calculation", at<&C::cluster, &Cl::pressureLossActive>},
    {"cylinder length", at<&C::cluster, &Cl::cylinderLength>, Unit::Length},
    {"radius", at<&C::cluster, &Cl::radius>, Unit::Length},
    {"install joint", at<&C::installJoint>},
    {"joint radius factor", at<&C::jointRadiusFactor>},
    {"description", at<&C::installedJoint, &JointSet::description>},
    {"tensile strength", at<&C::installedJoint, &JointSet::tensileStrength>, Unit::Megapascal},
    {"friction", at<&C::installedJoint, &JointSet::friction>},
    {"cohesion", at<&C::installedJoint, &JointSet::cohesion>, Unit::Megapascal},
    {"normal_stiffness", at<&C::installedJoint, &JointSet::normalStiffness>},
    {"shear_stiffness", at<&C::installedJoint, &JointSet::shearStiffness>},
    {"dilation_angle", at<&C::installedJoint, &JointSet::dilationAngle>},
    {"zero_dilation_slip", at<&C::installedJoint, &JointSet::zeroDilationSlip>},
    Item<C>("aperture", designAperture, Unit::Inch).readBy(readDesignAperture).writtenAs(designApertureText),
    {"install cluster pressure history", at<&C::clusterPressureHistory>},
    {"install cluster pressure drop history", at<&C::clusterPressureDropHistory>},
    {"install cluster flow rate history", at<&C::clusterFlowRateHistory>},
    {"install cluster fracture area history", at<&C::clusterFractureAreaHistory>},
    {"install cluster volume history", at<&C::clusterVolumeHistory>},
};

// ---- Cluster colours ----

using E = ClusterColorEntry;

// A colour component: the number truncated toward zero, kept inside the
// 32-bit range (a text that is no finite number gives 0).
int32_t colorComponent(const Data& d) {
    const double v = item::number(d);
    // Has to come before the range tests: NaN fails both comparisons and would reach the cast, and
    // an infinity would be taken as a limit instead of 0.
    if (!std::isfinite(v)) return 0;
    // Casting a double outside the range of int32_t is undefined behaviour, so such values stop at
    // the nearest limit: 1e12 gives 2147483647. Values inside lose their fraction, so 254.9 gives
    // 254 and -3.7 gives -3.
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(v);
}

// The member is a template argument because an Item stores a plain function pointer, which has no
// room to carry a member pointer of its own.
template <int32_t ClusterColor::*P> int32_t& component(E& e) { return e.color.*P; }
template <int32_t ClusterColor::*P> void readComponent(E& e, const Data& d) { e.color.*P = colorComponent(d); }

// Only the reading of the components is replaced, to accept a number with a fraction; they remain
// integer items and are written in decimal. A file with 127.6 for "red" is therefore written back
// with 127.
const Item<E> kClusterColor[] = {
    {"cluster name", at<&E::cluster>},
    Item<E>("red", component<&ClusterColor::red>).readBy(readComponent<&ClusterColor::red>),
    Item<E>("green", component<&ClusterColor::green>).readBy(readComponent<&ClusterColor::green>),
    Item<E>("blue color", component<&ClusterColor::blue>).readBy(readComponent<&ClusterColor::blue>),
    Item<E>("transparency", component<&ClusterColor::transparency>).readBy(readComponent<&ClusterColor::transparency>),
};

// ---- Conductivity curves ----

const Item<ConductivityCurve> kCurve[] = {
    {"concentration", at<&ConductivityCurve::concentration>, Unit::ArealConcentration},
};

// A point is a pair with the stress first and the conductivity second; swapping the two accessors
// would apply each unit to the wrong value.
double& pointStress(ConductivityPoint& p) { return p.first; }
double& pointConductivity(ConductivityPoint& p) { return p.second; }

// Both values of a point change with the unit system: a stress of 40 MPa becomes about 5802 psi,
// and the conductivity takes the two-step conversion.
const Item<ConductivityPoint> kPoint[] = {
    {"stress", pointStress, Unit::Megapascal},
    {"conductivity", pointConductivity, Unit::Conductivity},
};

// ---- Simulation sequences ----

using Q = SimSequence;
using P = InjectionSequence;

// Some names lack their phase, so the member shows where an item belongs: "equilibrate model
// active", "equilibrate model simulation time" and "reset node displacement" are phase 2, while
// "reset sub-grid flag" is phase 3. The phase 4 names are written both with and without a space
// before the digit, and must stay so because names compare exactly.
const Item<Q> kSequence[] = {
    {"resolution group active", at<&Q::resolutionGroupActive>},
    {"increment crack counter", at<&Q::incrementCrackCounter>},
    {"save state phase 1", at<&Q::saveStatePhase1>},
    {"save state using project name phase 1", at<&Q::saveStateProjectNamePhase1>},
    {"save state results file phase 1", at<&Q::saveStateResultsFilePhase1>},
    {"equilibrate model active", at<&Q::equilibrateActivePhase2>},
    {"elastic mode phase 2", at<&Q::elasticModePhase2>},
    {"equilibrate model simulation time", at<&Q::equilibrateTimePhase2>},
    {"reset node displacement", at<&Q::resetNodeDisplacementPhase2>},
    {"save state phase 2", at<&Q::saveStatePhase2>},
    {"save state using project name phase 2", at<&Q::saveStateProjectNamePhase2>},
    {"save state results file phase 2", at<&Q::saveStateResultsFilePhase2>},
    {"reset sub-grid flag phase2", at<&Q::resetSubGridPhase2>},
    {"save state phase 3", at<&Q::saveStatePhase3>},
    {"save state using project name phase 3", at<&Q::saveStateProjectNamePhase3>},
    {"save state results file phase 3", at<&Q::saveStateResultsFilePhase3>},
    {"reset sub-grid flag", at<&Q::resetSubGridPhase3>},
    {"equilibrate model active phase4", at<&Q::equilibrateActivePhase4>},
    {"elastic mode phase 4", at<&Q::elasticModePhase4>},
    {"equilibrate model simulation time phase4", at<&Q::equilibrateTimePhase4>},
    {"reset node displacement phase4", at<&Q::resetNodeDisplacementPhase4>},
    {"reset pressure", at<&Q::resetPressure>},
    {"uniform pressure value", at<&Q::uniformPressureValue>},
    {"save state phase 4", at<&Q::saveStatePhase4>},
    {"save state using project name phase 4", at<&Q::saveStateProjectNamePhase4>},
    {"save state results file phase 4", at<&Q::saveStateResultsFilePhase4>},
    {"allow aperture change", at<&Q::allowApertureChange>},
    {"reset sub-grid flag phase4", at<&Q::resetSubGridPhase4>},
    // Items of the page's sequence that no member holds (the template's
    // text stays).
    Item<Q>("relaxation grid factor active", Kind::Kept),
    Item<Q>("relaxation grid factor", Kind::Kept),
    Item<Q>("fluid nodes search factor", Kind::Kept),
};

// Only a set flag has an effect. A cleared one leaves the flow type alone, so it does not undo a
// type that another item of the same phase has already given.
void readOlderRegimeFlag(P& p, const Data& d) {
    if (item::flag(d)) p.fluidFlowType = 1;
}
// Older numbering: 0 and 1 full flow, 2 the simplified regime.
void readOlderFlowType(P& p, const Data& d) {
    const int code = item::integer(d);
    // Codes 0 and 1 merge into 0, and 2 becomes 1. Any other code, such as 3, leaves the member as
    // it was.
    if (code == 0 || code == 1)
        p.fluidFlowType = 0;
    else if (code == 2)
        p.fluidFlowType = 1;
}

// Three items fill fluidFlowType, and they are applied in the order the file has them, so the last
// one that sets it wins. "fluid flow type 2.0" is stored as it stands, whereas the older "fluid
// flow type" is renumbered; reading one with the other's rule would turn a simplified regime, 1,
// into full flow. Writing uses the current name alone, so an older 2 comes back as 1 under "fluid
// flow type 2.0".
const Item<P> kInjectionPhase[] = {
    {"pumping schedule", at<&P::pumpingSchedule>},
    {"start time", at<&P::startTime>},
    {"pumping time", at<&P::pumpingTime>},
    {"Fluid Type", at<&P::fluidType>},
    {"fluid time step factor", at<&P::fluidTimeStepFactor>},
    {"fluid flow type 2.0", at<&P::fluidFlowType>},
    {"simplified toughness dominated regime approximate pressure gradient", at<&P::simplifiedPressureGradient>},
    {"add cluster plugging balls", at<&P::addClusterPluggingBalls>},
    {"cluster plugging balls number", at<&P::clusterPluggingBallsNumber>},
    Item<P>("simplified toughness dominated regime flag", at<&P::fluidFlowType>).readBy(readOlderRegimeFlag).older(),
    Item<P>("fluid flow type", at<&P::fluidFlowType>).readBy(readOlderFlowType).older(),
};

// A second table over the same record as kSequence. The "description" item fills the sequence's
// name, and a lookup in kSequence does not find it.
const Item<Q> kSequencePage[] = {
    {"description", at<&Q::name>},
};

// The pair's order carries the meaning: the well comes first and the stage second.
const Item<WellStage> kWellStage[] = {
    {"well", at<&WellStage::first>},
    {"stage", at<&WellStage::second>},
};

} // namespace

// The schema is built on the first call, but the array it points at is filled when this file's
// globals are initialised. Initialisers of globals in other files must not use the table, since
// the order between files is not fixed. The accessors below follow the same pattern.
const Schema<MaterialProperty>& rockItems() {
    static const Schema<MaterialProperty> s(kRock);
    return s;
}
const Schema<FluidProperty>& fluidItems() {
    static const Schema<FluidProperty> s(kFluid);
    return s;
}
// Covers the schedule's own two items; its rows are records of another type and go through
// scheduleRowItems().
const Schema<PumpingSchedule>& pumpingScheduleItems() {
    static const Schema<PumpingSchedule> s(kSchedule);
    return s;
}
// Times and rates of a row change together: a start time of 600 s becomes 10 min, and a rate of
// 0.1 m3/s about 37.7 bbl/min.
const Schema<InjectionRate>& scheduleRowItems() {
    static const Schema<InjectionRate> s(kScheduleRow);
    return s;
}
// Stages of a well trajectory may carry many of these items too, so a name changed here also
// affects the well trajectory page.
const Schema<StageDesign>& stageDesignItems() {
    static const Schema<StageDesign> s(kStageDesign);
    return s;
}
const Schema<ClusterDesign>& clusterDesignItems() {
    static const Schema<ClusterDesign> s(kClusterDesign);
    return s;
}
const Schema<ClusterColorEntry>& clusterColorItems() {
    static const Schema<ClusterColorEntry> s(kClusterColor);
    return s;
}
// Holds the concentration alone. The points of the curve are not a Group of this table, so code
// that handles a curve must apply conductivityPointItems() to each of them.
const Schema<ConductivityCurve>& conductivityCurveItems() {
    static const Schema<ConductivityCurve> s(kCurve);
    return s;
}
const Schema<ConductivityPoint>& conductivityPointItems() {
    static const Schema<ConductivityPoint> s(kPoint);
    return s;
}
const Schema<SimSequence>& sequenceItems() {
    static const Schema<SimSequence> s(kSequence);
    return s;
}
const Schema<SimSequence>& sequencePageItems() {
    static const Schema<SimSequence> s(kSequencePage);
    return s;
}
const Schema<InjectionSequence>& injectionPhaseItems() {
    static const Schema<InjectionSequence> s(kInjectionPhase);
    return s;
}
const Schema<WellStage>& wellStageItems() {
    static const Schema<WellStage> s(kWellStage);
    return s;
}

// Adds to whatever the set already holds. Names that occur in several tables, such as "density" of
// rocks and fluids, end up in it once. Group tables are followed from their parent, which is how
// "k1" and "magnitude" get in through the rock table, but a new table with an accessor of its own
// needs a line here.
void addTableItemNames(QSet<QString>& names) {
    rockItems().addNames(names);
    fluidItems().addNames(names);
    pumpingScheduleItems().addNames(names);
    scheduleRowItems().addNames(names);
    stageDesignItems().addNames(names);
    clusterDesignItems().addNames(names);
    clusterColorItems().addNames(names);
    conductivityCurveItems().addNames(names);
    conductivityPointItems().addNames(names);
    sequenceItems().addNames(names);
    sequencePageItems().addNames(names);
    injectionPhaseItems().addNames(names);
    wellStageItems().addNames(names);
}

// Changes the model in place and keeps no mark of the unit system, so each call to field units
// must be matched by one back; two calls in the same direction would apply the factors twice.
// Stage designs, cluster colours and sequences are not visited because their tables have no item
// with a unit. Giving one of those items a unit has no effect here until a loop for its records is
// added.
void convertTableUnits(ModelData& model, bool toField) {
    for (auto& entry : model.materials)
        rockItems().convert(entry.second, toField);
    for (auto& entry : model.fluids)
        fluidItems().convert(entry.second, toField);
    // Just the rows are converted, since neither of the schedule's own items has a unit.
    for (auto& entry : model.pumpingSchedules)
        for (InjectionRate& row : entry.second.rows)
            scheduleRowItems().convert(row, toField);
    for (auto& entry : model.clusterDesigns)
        clusterDesignItems().convert(entry.second, toField);
    // This container yields the curve lists themselves, not key and value pairs, so there is no
    // second to take as in the loops above. The references matter at each level: a copy would be
    // converted and then dropped.
    for (QVector<ConductivityCurve>& curves : model.conductivityCurves)
        for (ConductivityCurve& curve : curves) {
            conductivityCurveItems().convert(curve, toField);
            // The curve's table does not reach its points, so without this loop the concentration
            // would change units while the stresses and conductivities stayed behind.
            for (ConductivityPoint& point : curve.stressConductivity)
                conductivityPointItems().convert(point, toField);
        }
}

} // namespace schema
} // namespace morvellattice
