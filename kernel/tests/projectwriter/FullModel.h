/*
 * Builds one filled ModelData in memory, with no file access and no checks of its own. fullModel
 * starts from a default ModelData and hands it by reference to a chain of add functions, which
 * fill their own groups of fields, partly through small factories that return a single record.
 * Records refer to one another by name, such as a cluster design, a fluid, a stage or a pumping
 * schedule, so a name must be changed wherever it occurs. The order of the chain matters as well:
 * addRunRecords copies a resolution domain that addDomains must have appended before.
 */
#pragma once
// A model description with a record of every kind the project writer
// writes: every library table, the rock block and stress, each joint-set
// kind with single joints, plain and DXF seams, resolution and depletion
// domains, a borehole with segments, clusters and injection rates, two well
// trajectories, the Solution, fluids and proppant settings and the file
// information, history definitions and simulation sequences. Values have at
// most ten significant digits, so a write and a read give them back exactly.
// Tests of further records (batch steps, parametric study) add them here.

#include "model/Distribution.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "model/SeamDXF.h"

#include <QString>

namespace writertest {

namespace fullmodel {

using namespace morvellattice;

// Fluids and materials follow one pattern: a local record is filled, stored, altered in a few
// fields and stored again under a second name. A field set before the first store therefore
// reaches both entries.
inline void addTables(ModelData& m) {
    FluidProperty f;
    f.name = "Brine";
    f.density = 1030.0;
    f.viscosity = 2.0e-3;
    f.bulkModulus = 2.3e9;
    f.thermalConductivity = 0.6;
    f.specificHeat = 4000.0;
    f.thermalExpansion = 2.5e-4;
    f.flowConsistencyIndex = 0.5;
    f.flowBehaviorIndex = 0.75;
    f.lowerBoundViscosity = 1.0e-3;
    f.upperBoundViscosity = 0.5;
    f.inertialFactor = 12.0;
    f.newtonian = false;
    f.viscosityStdDev = 1.0e-4;
    f.carterLeakOff = 1.0e-5;
    f.carterSpurtLoss = 2.0e-4;
    m.fluids[f.name] = f;
    // The store above copied f, so Brine keeps its values. The water entry inherits what is not
    // assigned here, for example viscosity 2.0e-3 and flowBehaviorIndex 0.75, and differs from
    // Brine in name, density and the newtonian flag.
    f.name = "water";
    f.density = 1000.0;
    f.newtonian = true;
    m.fluids[f.name] = f;

    MaterialProperty r;
    r.name = "Shale";
    r.density = 2500.0;
    r.youngsModulus = 3.0e10;
    r.youngsModulusStdDev = 1.0e9;
    r.poissonsRatio = 0.22;
    r.ucs = 120.0;
    r.tensileStrength = 8.0e6;
    r.porosity = 4.5;
    r.permeability = 1.0e-19;
    r.fractureToughness = 1.5e6;
    r.anisotropyActive = true;
    r.anisotropyDipAngle = 12.0;
    r.anisotropyDipDirection = 250.0;
    r.anisotropyYoungsModulus = 2.0e10;
    r.anisotropyTensileStrength = 5.0e6;
    r.anisotropyFractureToughness = 1.25e6;
    // The components differ within each vector and from one vector to the next, so a swapped
    // component or a swapped pair of vectors changes what is written.
    r.permeabilityK1 = DVect3(1.0e-18, 45.0, 10.0);
    r.permeabilityK2 = DVect3(2.0e-18, 135.0, 0.0);
    r.permeabilityK3 = DVect3(3.0e-18, 0.0, 80.0);
    r.ucsSpatialStdDev = 5.0;
    r.spatialDistribution = QStringLiteral("Uniform");
    r.carterLeakOff = 3.0e-6;
    m.materials[r.name] = r;
    // Test Rock is Shale with the anisotropy flag off, while the anisotropy values stay set. The
    // plain seam names this entry; the rock block and the DXF seam name Shale.
    r.name = "Test Rock";
    r.anisotropyActive = false;
    m.materials[r.name] = r;
    m.material = "Shale";

    ClusterDesign c;
    c.name = "Six shots";
    c.cluster.shape = 1;
    c.cluster.numberOfPerforations = 6;
    c.cluster.perforationDiameter = 0.012;
    c.cluster.cylinderLength = 0.5;
    c.cluster.radius = 2.5;
    c.jointRadiusFactor = 1.5;
    c.installedJoint.tensileStrength = 0.5;
    c.installedJoint.cohesion = 1.25;
    c.installedJoint.friction = 30.0;
    c.clusterFlowRateHistory = true;
    m.clusterDesigns[c.name] = c;

    StageDesign s;
    s.name = "Toe";
    s.numberOfClusters = 4;
    // Refers to the cluster design stored just above. The well stages made in addWells refer in
    // turn to this record by its name "Toe", so the chain from well to stage to cluster design
    // runs by name alone.
    s.clusterDesignName = "Six shots";
    s.spacingBetweenClusters = 15.0;
    s.resolution() = 25.0;
    s.resolutionLength() = 80.0;
    s.resolutionDipDirectionType = StageDesign::Input;
    m.stageDesigns.insert(QStringLiteral("Toe"), s);

    ClusterColor col;
    col.red = 255;
    col.blue = 12;
    col.transparency = 40;
    // C2 goes in before C1, so insertion order and key order differ. The first color leaves green
    // at its default; the second takes over red 255, blue 12 and transparency 40 and adds green 7.
    m.clusterColors.insert(QStringLiteral("W1 S1 C2"), col);
    col.green = 7;
    m.clusterColors.insert(QStringLiteral("W1 S1 C1"), col);

    PumpingSchedule p;
    p.name = "Main";
    p.fluidType = "water";
    p.fluidTimeStepFactor = 0.5;
    InjectionRate row;
    row.startTime = 0.0;
    row.finishTime = 600.0;
    row.initialValue = 0.1;
    row.finalValue = 0.15;
    row.initialProppantConcentration = 120.0;
    row.fluidType = "water";
    row.proppantType = "40-70";
    row.stageName = "Stage 1";
    p.rows.push_back(row);
    // The second row is the first with changes: it starts at 600, where the first one finishes, so
    // the rows meet without a gap or an overlap. Proppant, fluid and stage name carry over
    // unchanged.
    row.boundaryConditionType = InjectionRate::Pressure;
    row.startTime = 600.0;
    row.finishTime = 900.0;
    row.initialValue = 50.0e6;
    p.rows.push_back(row);
    m.pumpingSchedules["Main"] = p;
    // A schedule with a fluid but no rows, for the case of an empty row list.
    PumpingSchedule idle;
    idle.name = "Idle";
    idle.fluidType = "Brine";
    m.pumpingSchedules["Idle"] = idle;

    ConductivityCurve curve;
    curve.concentration = 2.44;
    curve.stressConductivity = {{0.0, 8.11e-13}, {41.4, 5.87e-14}};
    // Both curves start as copies of the same record, then the second one's concentration is
    // changed in place to 4.88, twice the first. They share their stress points. The key "Sand" is
    // also the proppant type that rate() gives its injection rates.
    m.conductivityCurves.insert(QStringLiteral("Sand"), {curve, curve});
    m.conductivityCurves[QStringLiteral("Sand")][1].concentration = 4.88;

    // This sequence goes into the library table alone, not into m.simSequences. addRunRecords
    // later inserts its own two under other names, so the table of the finished model holds three.
    SimSequence q;
    q.name = QStringLiteral("Two phases");
    q.elasticModePhase2 = true;
    q.equilibrateTimePhase4 = 30.0;
    q.uniformPressureValue = 12.5;
    q.resetSubGridPhase4 = true;
    InjectionSequence inj;
    inj.pumpingSchedule = QStringLiteral("Main");
    inj.fluidType = QStringLiteral("water");
    inj.pumpingTime = 900.0;
    inj.fluidFlowType = 2;
    inj.addClusterPluggingBalls = true;
    inj.clusterPluggingBallsNumber = 3;
    // The list gets two copies of inj. The second is then moved to start at 900, which is the
    // pumpingTime of the first, so the two injections follow one another directly.
    q.injectionSequences = {inj, inj};
    q.injectionSequences[1].startTime = 900.0;
    m.simSequenceTable.insert(q.name, q);

    // Lists a file may carry other than the template's: one entry of each
    // as the template spells it, one of the file's own.
    m.distributions = {{1, "Gauss"}, {2, "Weibull"}};
    m.flowCalibrationFactors = {{0.6, 4.3}, {0.9, 1.25}};
    // fillCommon gives the joint sets the first of these texts as their description. Keep both
    // spellings identical, the equals sign and the blank included, if the sets are to name an
    // entry of this list.
    m.jointConditions = {"Weak= (0.10)", "Sheared (0.33)"};
}

// Sets the model-wide scalars and vectors. Neighbouring fields get different values, such as
// length 120, height 60 and width 30, so that a writer mixing up two of them gives a different
// file.
inline void addBlockAndStress(ModelData& m) {
    m.modelType = 2;
    m.mpiDomain = QStringLiteral("OtherDomain");
    m.mpiDomainCommunicator = QStringLiteral("OtherCommunicator");
    m.referencePoint = DVect3(512000.25, 6500000.5, -1200.0);
    m.azimuth = 17.5;
    m.springModel = QStringLiteral("Flat Joint Model");
    m.length = 120.0;
    m.height = 60.0;
    m.width = 30.0;
    // The top stress is 2 lower than the stress in every component. The first components of sigma1
    // to sigma3 below repeat the stress values from last to first: 61, 46 and 41.
    m.stress = DVect3(41.0, 46.0, 61.0);
    m.stressTop = DVect3(39.0, 44.0, 59.0);
    m.sigma1 = DVect3(61.0, 10.0, 80.0);
    m.sigma2 = DVect3(46.0, 100.0, 5.0);
    m.sigma3 = DVect3(41.0, 190.0, 10.0);
    m.sigma1Gradient = 0.0226;
    m.sigma2Gradient = 0.0181;
    m.sigma3Gradient = 0.0163;
    // The line break must survive as it is, while the ampersand and the angle brackets need
    // escaping: written raw, "<marks>" would be read as an XML element.
    m.userNotes = QStringLiteral("two\nlines & <marks>");
    m.fileInformation = QStringLiteral("made by the round-trip test");
}

// Takes the base class, so one function serves the joint-set kinds and the single joints. The id
// also shapes the position and the texts: id 3 gives x = 30, "set 3.txt" and "label 3". A caller
// that needs another value must assign it after this call, as the DFN set does with its label.
inline void fillCommon(JointSet& s, int id) {
    s.itemId = id;
    s.description = "Weak= (0.10)";
    s.referencePoint = DVect3(10.0 * id, -5.0, -1200.0);
    // The arguments are the value, its spread and the distribution's name, in that order.
    s.aperture = Distribution(0.0005, 0.0001, "Gauss");
    s.tensileStrength = 1.5;
    s.cohesion = 2.5;
    s.friction = 30.0;
    s.normalStiffness = 1e10;
    s.shearStiffness = 5e9;
    s.dilationAngle = 3.0;
    s.zeroDilationSlip = 0.002;
    s.filename = QStringLiteral("set %1.txt").arg(id);
    s.label = QStringLiteral("label %1").arg(id);
    s.impermeable = true;
    s.excludeFromSubLattice = true;
}

// Joint sets of every kind; the first statistical set has the id -1 (an
// unset id of the interface) and two single joints.
inline void addJointSets(ModelData& m) {
    // The sets are pushed as pointers, so they must live on the heap: a local object would be gone
    // when this function returns. This function does not delete them.
    auto* stat = new JointSetStat;
    fillCommon(*stat, -1);
    stat->dipAngle = Distribution(60.0, 5.0, "Gauss");
    stat->dipDirection = Distribution(120.0, 10.0, "Uniform");
    stat->spacing = Distribution(2.0, 0.5, "Log-Normal");
    stat->areaRatio = Distribution(0.8, 0.0, "Gauss");
    stat->radius = Distribution(15.0, 1.0, "Gauss");
    stat->number = 12;
    stat->gap = 0.01;
    stat->usesGlobalCoordinate = true;
    stat->crackInitialization = true;
    stat->translation = DVect3(1.0, 2.0, 3.0);
    stat->dipRotation = 4.0;
    stat->dipDirectionRotation = 5.0;
    stat->jointShape = 1;
    stat->width = 20.0;
    stat->length = 30.0;
    // The ids become 100 and 101, clear of the ids of the sets themselves. The counter also keeps
    // the two joints apart in aperture (0.001 and 0.002), dip angle (10 and 11) and radius (3 and
    // 4), and sets the trajectory flag on the second alone.
    for (int k = 0; k < 2; ++k) {
        JointSetStat j;
        fillCommon(j, 100 + k);
        // A single joint carries a plain aperture (no spread, no name) and
        // global coordinates, as the format holds it.
        j.aperture = Distribution(0.001 * (k + 1), 0.0, "");
        j.usesGlobalCoordinate = true;
        j.dipAngle = Distribution(10.0 + k, 1.0, "Gauss");
        j.dipDirection = Distribution(200.0 + k, 1.0, "Gauss");
        j.radius = Distribution(3.0 + k, 0.0, "Gauss");
        j.jointShape = 1;
        j.fromWellTrajectoryBuild = (k == 1);
        stat->singleJoints.push_back(j);
    }
    m.jointSets.push_back(stat);

    auto* dfn = new JointSetDFN;
    // From here the sets are numbered 2 to 5 in the order in which they are pushed.
    fillCommon(*dfn, 2);
    dfn->label = QStringLiteral("XML"); // the label every DFN set reads back with
    dfn->usesGlobalCoordinate = true;
    dfn->crackInitialization = true;
    dfn->triangles.push_back(JointTriangle{DVect3(0.0, 1.0, 2.0), DVect3(3.0, 0.5, -4.5)});
    m.jointSets.push_back(dfn);

    // Two triangles that the Fracman and the rect set both receive, each as its own copy. The
    // counter serves as the height of the corners, so one lies at 0 and the other at 1, with ids 7
    // and 8.
    QVector<JointFracture> fractures;
    for (int f = 0; f < 2; ++f) {
        JointFracture j;
        j.id = 7 + f;
        j.vertexes = {DVect3(0.0, 0.0, f), DVect3(1.0, 0.0, f), DVect3(1.0, 1.0, f)};
        j.aperture = 0.003;
        j.normalStiffness = 2e10;
        j.shearStiffness = 1e10;
        fractures.append(j);
    }
    auto* fracman = new JointSetFracman;
    fillCommon(*fracman, 3);
    fracman->usesGlobalCoordinate = true;
    fracman->fractures = fractures;
    fracman->jointPropertyNames = QStringList{"Aperture", "Perm"};
    fracman->translation = DVect3(-1.0, -2.0, -3.0);
    m.jointSets.push_back(fracman);

    // Of the five sets this is the one whose usesGlobalCoordinate is left at its default.
    auto* rect = new JointSetRect;
    fillCommon(*rect, 4);
    rect->fractures = fractures;
    rect->translation = DVect3(4.0, 5.0, 6.0);
    m.jointSets.push_back(rect);

    auto* dxf = new JointSetDXF;
    fillCommon(*dxf, 5);
    dxf->usesGlobalCoordinate = true;
    dxf->rotation = 22.5;
    dxf->translation = DVect3(7.0, 8.0, 9.0);
    dxf->surface.faces.append(StlFacet(DVect3(0.0, 0.0, 0.0), DVect3(1.0, 0.0, 0.0), DVect3(0.0, 1.0, 0.5)));
    m.jointSets.push_back(dxf);
    // Equals the highest set id used above; the single joints with 100 and 101 do not count. A
    // further set with a higher id has to raise it.
    m.lastJointSetId = 5;
}

// A plain seam with every setting set, its origin at x = east.
inline Seam* plainSeam(double east) {
    // Returned as a raw pointer, which the caller takes over; addSeams passes it straight into the
    // model's list.
    auto* s = new Seam;
    s->setOrigin(DVect3(east, -20.5, -1500.0));
    s->setMaterial("Test Rock");
    s->setSpringModel(QStringLiteral("Default Model"));
    s->setDip(35.0);
    s->setDipDirection(120.0);
    s->setThickness(4.0);
    s->setWidth(60.0);
    s->setLength(80.0);
    s->setShape(Seam::Cylinder);
    s->setSeamType(Seam::ClosedVolume);
    s->setExcavationState(1);
    s->setPoint1(DVect3(1.0, 2.0, 3.0));
    s->setPoint2(DVect3(-4.0, 5.5, 6.0));
    s->setStressActive(true);
    s->setLabel(QStringLiteral("coal <upper>"));
    // The stresses differ from those of the block (61, 46, 41) and of the DXF seam (11, 9, 7), so
    // a value taken from the wrong record shows up.
    s->setSigmas(DVect3(31.0, 10.0, 80.0), DVect3(25.0, 100.0, 5.0), DVect3(20.0, 190.0, 10.0));
    s->setStressGradients(DVect3(0.025, 0.02, 0.015));
    s->setUsesGlobalCoordinate(true);
    s->setFlatJointNumberOfContactPoints(5);
    s->setFlatJointDiskRadiusMultiplier(0.75);
    s->setInitializePressureActive(true);
    s->setInitializePressureType(2);
    s->setConstantPressure(12.5);
    s->setApplyPressureGradient(true);
    s->setPressureGradient(0.0098);
    s->setPressureGradElevation(150.0);
    s->setCarterLeakoffActive(true);
    return s;
}

// Plain and DXF seams share one list, with the plain one first. Both get stress, flat-joint and
// pressure settings but with different numbers, for example 5 and 4 contact points, so that
// settings of one seam cannot pass for those of the other.
inline void addSeams(ModelData& m) {
    m.seams.push_back(plainSeam(15.0));

    // No origin, dip or size is set here, unlike in plainSeam: this seam's geometry is given by
    // its facet, rotation and translation.
    auto* d = new SeamDXF;
    d->setMaterial("Shale");
    // Uses the constant of the Seam class instead of a literal, so the name follows a change made
    // there. The plain seam covers the other case with "Default Model".
    d->setSpringModel(QLatin1String(Seam::flatJointModelName));
    d->setStressActive(true);
    d->setSigmas(DVect3(11.0, 20.0, 70.0), DVect3(9.0, 110.0, 15.0), DVect3(7.0, 200.0, 5.0));
    d->setStressGradients(DVect3(0.01, 0.009, 0.008));
    d->setFlatJointNumberOfContactPoints(4);
    d->setFlatJointDiskRadiusMultiplier(0.6);
    d->setInitializePressureActive(true);
    d->setInitializePressureType(3);
    d->setConstantPressure(8.5);
    d->setApplyPressureGradient(true);
    d->setPressureGradient(0.011);
    d->setPressureGradElevation(75.0);
    d->setCarterLeakoffActive(true);
    d->filename = QStringLiteral("fault surface.dxf");
    d->rotation = 12.5;
    d->translation = DVect3(100.0, -200.0, 30.0);
    d->surface.faces.append(StlFacet(DVect3(0.0, 0.0, 0.0), DVect3(1.0, 0.0, 0.0), DVect3(0.0, 1.0, -2.5)));
    m.seams.push_back(d);
}

// A resolution domain with every setting set, its origin at x.
inline ResolutionSpecification resolution(const QString& name, double x) {
    ResolutionSpecification r;
    r.resolutionName = name;
    r.origin = DVect3(x, 2.5, -1200.0);
    r.dip = 80.0;
    r.dipDirection = 135.0;
    r.thickness = 4.0;
    r.width = 30.0;
    r.length = 60.0;
    r.shape = ResolutionSpecification::Cylinder;
    r.seamType = ResolutionSpecification::ClosedVolume;
    r.point1 = DVect3(1.0, 2.0, 3.0);
    r.point2 = DVect3(-4.0, -5.0, -6.0);
    r.localResolution = 12.5;
    r.usesGlobalCoordinate = true;
    r.flatJointNumberOfContactPoints = 5;
    r.flatJointDiskRadiusMultiplier = 0.75;
    // addDomains overwrites this flag for both of its domains, so the value counts just for a
    // caller that takes the record as returned.
    r.fromWellTrajectoryBuild = true;
    return r;
}

// Name and pressure drop come from the caller, the rest is constant. The two radii differ, 150 and
// 90, so that swapping them is noticed.
inline DepletionSpecification depletion(const QString& name, double drop) {
    DepletionSpecification d;
    d.name = name;
    d.layerName = QStringLiteral("Upper Shale");
    d.origin = DVect3(510.0, 620.0, -2300.0);
    d.height = 15.0;
    d.radius1 = 150.0;
    d.radius2 = 90.0;
    d.pressureDrop = drop;
    d.usesGlobalCoordinate = true;
    return d;
}

inline void addDomains(ModelData& m) {
    // Gives "zone 1" at x = 0 with the trajectory flag off and "zone 2" at x = 10 with it on.
    // addRunRecords takes the front entry, so a domain put before these would change its sequence
    // too.
    for (int k = 0; k < 2; ++k) {
        ResolutionSpecification r = resolution(QStringLiteral("zone %1").arg(k + 1), 10.0 * k);
        r.fromWellTrajectoryBuild = k == 1;
        m.resolutionSpecifications.push_back(r);
    }
    m.depletionSpecifications.push_back(depletion(QStringLiteral("Drained"), 3.5));
}

// A built well trajectory with its survey stations and stages.
inline WellGeometry trajectory(const std::string& name, int stations, QVector<StageMeasureDepth> stages) {
    WellGeometry w;
    w.name = name;
    w.radius = 0.108;
    w.usesGlobalCoordinate = true;
    // The flag is set by hand; no trajectory is computed here, and the stations below are plain
    // numbers.
    w.built = true;
    w.locationEast = 512000.5;
    w.locationNorth = 6500000.25;
    w.locationTop = 310.0;
    // Three stations give measured depths 0, 500 and 1000 against vertical depths 0, 480 and 960,
    // so the vertical depth does not exceed the measured one. A count of 0 leaves the station list
    // empty.
    for (int i = 0; i < stations; ++i) {
        SurveyStation s;
        s.measuredDepth = 500.0 * i;
        s.trueVerticalDepth = 480.0 * i;
        s.azimuth = 10.0 + i;
        s.inclination = 5.0 * i;
        s.northing = 3.0 * i;
        s.easting = -2.0 * i;
        w.surveyStations.push_back(s);
    }
    w.stages = stages;
    return w;
}

// design is the name of an entry in the stage design table, and top becomes the measured depth.
inline StageMeasureDepth stage(const QString& name, const QString& design, double top) {
    StageMeasureDepth s;
    s.stageName = name;
    s.stageDesignName = design;
    s.measuredDepth = top;
    return s;
}

// A cluster with every setting set, its origin at east.
inline ClusterSpecification cluster(double east, std::set<uint32_t> ids) {
    ClusterSpecification c;
    c.originEast = east;
    c.originNorth = 20.0;
    c.originUp = -1500.0;
    c.radius = 1.5;
    c.distanceFromSegmentStart = 12.0;
    c.pressureLossActive = true;
    c.numberOfPerforations = 8;
    c.perforationDiameter = 0.012;
    c.dischargeCoefficient = 0.8;
    c.perforationFactor = 0.75;
    c.shape = ClusterSpecification::Cylindrical;
    c.cylinderLength = 3.0;
    c.selectFluidNodes = true;
    // A std::set sorts its members and drops duplicates, so the {4, 0, 7} passed by segment() is
    // iterated as 0, 4, 7.
    c.jointSetIncludeList = ids;
    c.stageName = QStringLiteral("Stage 1");
    return c;
}

// A perforated segment from x with clusters clusters.
inline Segment segment(double x, int clusters) {
    Segment s;
    s.start = DVect3(x, 0.0, -1500.0);
    // A segment is 50 long and runs along x at constant height.
    s.end = DVect3(x + 50.0, 0.0, -1500.0);
    s.type = Segment::PerforationTunnel;
    s.tunnelsPerLength = 2.5;
    s.tunnelLength = 0.3;
    s.tunnelsPerPlane = 2;
    s.zedEredActive = true;
    s.zedEredDistance = 0.1;
    s.zedEredInclinedRadius = 0.2;
    s.zedEredAngle = 30.0;
    s.zedEredRemoveMaterial = true;
    s.tunnelRadiusAtTip = 0.004;
    s.tunnelPressureLossActive = true;
    s.tunnelDischargeCoefficient = 0.7;
    s.tunnelPerforationFactor = 0.6;
    s.tunnelRadius = 0.006;
    s.tunnelPhasing = 60.0;
    s.tunnelInitialOrientation = 45.0;
    s.tunnelStageName = QStringLiteral("Stage 1");
    s.openHoleTopRadius = 0.1;
    s.openHoleBottomRadius = 0.09;
    s.measuredDepth = 2500.0 + x;
    s.linerInstallInterface = true;
    s.linerInterfaceAperture = 1e-4;
    s.linerThickness = 0.01;
    s.linerResolution = 0.05;
    s.linerInstallCement = true;
    s.linerCementThickness = 0.03;
    // Clusters stand 10 apart from the segment's start: x = 100 with two clusters puts them at 100
    // and 110. Up to five stay before the segment's end, as a sixth would fall on x + 50. A count
    // of 0 adds none.
    for (int c = 0; c < clusters; ++c)
        s.clusters.push_back(cluster(x + 10.0 * c, {4, 0, 7}));
    return s;
}

// A pressure-controlled rate of fluid from start on.
inline InjectionRate rate(double start, const QString& fluid) {
    // Each rate lasts 600 from its start, so rates meant to follow one another need starts 600
    // apart. Its stage name is the one that cluster() and segment() also use.
    InjectionRate r;
    r.startTime = start;
    r.finishTime = start + 600.0;
    r.boundaryConditionType = InjectionRate::Pressure;
    r.initialValue = 0.1;
    r.finalValue = 0.2;
    r.initialProppantConcentration = 10.0;
    r.finalProppantConcentration = 20.0;
    r.fluidVolume = 90.0;
    r.fluidType = fluid;
    r.proppantType = QStringLiteral("Sand");
    r.proppantSize = QStringLiteral("40/70");
    r.stageName = QStringLiteral("Stage 1");
    return r;
}

inline void addWells(ModelData& m) {
    HfBorehole b;
    b.name = QStringLiteral("W1");
    b.radius = 0.1;
    b.pipingRate = 0.5;
    b.injectionRate = 0.08;
    b.usesGlobalCoordinate = true;
    b.applyProppantIntoClusters = true;
    // The first segment starts at 0 with one cluster, the second at 100 with two, so the number of
    // clusters differs between them.
    for (int k = 0; k < 2; ++k)
        b.segments.push_back(segment(100.0 * k, k + 1));
    b.injectionRates.push_back(rate(0.0, QStringLiteral("water")));
    m.boreholes.push_back(b);

    // W2 is stored before W1, so the order of insertion is not the order of names. W1 is also the
    // borehole's name; the two records live in separate containers and do not replace each other.
    for (const char* name : {"W2", "W1"}) {
        WellGeometry w = trajectory(name, 3, {stage(QStringLiteral("Stage 1"), QStringLiteral("Toe"), 2400.0)});
        m.wellGeometries[w.name] = w;
    }
}

// The Solution settings but the model resolution and the units.
inline void addSolution(ModelData& m) {
    m.seedValue = 17;
    m.clusterAverageUpdateInterval = 25;
    m.pressureDropUpdateInterval = 30;
    // Two neighbouring settings with similar names get different numbers, 1 and 2, so writing one
    // in place of the other changes the file.
    m.apertureCapEffect = 1;
    m.applyApertureCap = 2;
    m.maxAdvectionStepsPerConductionStep = 1000;
    m.maxFluidStepsPerConductionStep = 1000.0;
    m.microseismicityEventType = 2;
    m.stimulatedAreaConductivityThreshold = 0.125;
    m.nodalForcesAccumulatorLimit = 2.5e18;
    m.momentAccumulatorLimit = 3.0e19;
    m.subgridActive = true;
    // Given by its low and its high corner: each component of the first vector is below that of
    // the second.
    m.subgridExtent = DCube(DVect3(-10.0, -5.0, -8.0), DVect3(1.0, 5.0, 0.5));
    m.setLimitRangeVectFrom(DVect3(1.0, 2.0, 3.0));
    m.setLimitRangeVectTo(DVect3(4.0, 5.0, 6.0));
    // The range keeps its two ends although its switch is off, which covers limits that are stored
    // but not active.
    m.setLimitRangeVectBool(false);
    m.calibrationMode = true;
    m.spin = false;
    m.gravity = 9.80665;
    m.thermalActive = true;
    m.fixTopTemperature = true;
    m.temperatureBcTop = 85.0;
    m.implicitMinIterations = 4;
    m.implicitMaxIterations = 250;
}

inline void addSettings(ModelData& m) {
    m.modelResolution = 12.5;
    addSolution(m);
    m.implicitConvergenceCriterion = 0.02;
    m.historySamplingInterval = 250;
    // Both names are keys of the fluid table that addTables fills.
    m.fluid.fluidType = QStringLiteral("Brine");
    m.fluid.baseFluidType = QStringLiteral("water");
    m.fluid.cavitationPressure = 2.0e5;
    m.fluid.pressureBoundaryBottom = true;
    m.fluid.boundaryPressureBottom = 30.0;
    m.fluid.sinkFixedBoundary = true;
    m.fluid.sinkRadius = 1.5;
    m.fluid.sinkLength = 4.0;
    m.fluid.sinkDipDirection = 45.0;
    m.fluid.sinkCoordinate = DVect3(1.0, 2.0, 3.0);
    m.proppant.particleDensity = 2650.0;
    m.proppant.permeabilityMethod = 1;
    // Pairs held in three-component vectors, with the third component left at 0. The first
    // components fall from 2 to 1, so sorting the rows on the way would alter the result.
    m.proppant.conductivityVsStress = {DVect3(2.0, 10.0, 0.0), DVect3(1.0, 50.0, 0.0)};
    m.proppant.settlingVelocityVsConcentration = {DVect3(0.05, 240.0, 0.0)};
}

// Two history definitions and two simulation sequences, the first with two
// injection phases (the second with two well-stage pairs) and a phase-1
// resolution domain.
inline void addRunRecords(ModelData& m) {
    History h;
    h.type = History::FluidPressure;
    h.name = QStringLiteral("p at heel");
    h.location = DVect3(12.5, -3.0, -1500.0);
    h.usesGlobalCoordinate = true;
    h.clusterIndex = QStringLiteral("1-1-2");
    h.stageName = QStringLiteral("Stage 1");
    h.stimulatedAreaType = 2;
    h.stimulatedAreaLayer = 1;
    h.accumulateByLayer = true;
    h.includePreexistingJoints = true;
    h.macrocrackAreaMethod = false;
    h.fromWellTrajectoryBuild = true;
    m.histories.push_back(h);
    // Sets type and name alone, so that a history with default values stands beside the fully set
    // one.
    History cracks;
    cracks.type = History::Cracks;
    cracks.name = QStringLiteral("Cracks");
    m.histories.push_back(cracks);

    SimSequence q;
    q.name = QStringLiteral("Main sequence");
    q.resetSubGridPhase3 = true;
    q.saveStateResultsFilePhase3 = true;
    q.resolutionGroupActive = false;
    q.incrementCrackCounter = false;
    q.equilibrateActivePhase2 = true;
    q.elasticModePhase2 = true;
    q.equilibrateTimePhase2 = 45.0;
    q.resetNodeDisplacementPhase4 = true;
    q.resetPressure = true;
    q.uniformPressureValue = 20.5;
    q.allowApertureChange = false;
    InjectionSequence inj;
    inj.pumpingSchedule = QStringLiteral("Main");
    inj.fluidType = QStringLiteral("Brine");
    inj.fluidTimeStepFactor = 0.5;
    inj.pumpingTime = 600.0;
    inj.fluidFlowType = 2;
    inj.simplifiedPressureGradient = true;
    q.injectionSequences.append(inj);
    // append copied inj, so these changes reach the second phase alone. It starts at 600, when the
    // first phase's pumpingTime is over, and keeps that phase's schedule, fluid and duration.
    inj.startTime = 600.0;
    inj.addClusterPluggingBalls = true;
    inj.clusterPluggingBallsNumber = 6;
    // The pairs name the two well geometries of addWells and the stage that each of them has.
    inj.wellStages = {{QStringLiteral("W1"), QStringLiteral("Stage 1")},
                      {QStringLiteral("W2"), QStringLiteral("Stage 1")}};
    q.injectionSequences.append(inj);
    // front() on an empty list is undefined behavior, hence the need for addDomains to run first.
    // The sequence gets a copy of "zone 1", not a link to it.
    q.batchResolutionSpecifications.push_back(m.resolutionSpecifications.front());
    m.simSequences.append(q);
    // Reuses q: the flags and the uniform pressure of 20.5 stay, while both lists are emptied.
    // This gives a sequence with no injection phase and no domain of its own.
    q.name = QStringLiteral("Second");
    q.injectionSequences.clear();
    q.batchResolutionSpecifications.clear();
    m.simSequences.append(q);
    // A sequence of the model is also an entry of its sequence library, as
    // a load makes it.
    for (const SimSequence& s : m.simSequences)
        m.simSequenceTable.insert(s.name, s);
}

} // namespace fullmodel

// The populated model, in SI or in oil-field units (the flag alone differs:
// the values are the model's own in either system).
inline morvellattice::ModelData fullModel(bool fieldUnits) {
    morvellattice::ModelData m;
    fullmodel::addTables(m);
    fullmodel::addBlockAndStress(m);
    fullmodel::addJointSets(m);
    fullmodel::addSeams(m);
    fullmodel::addDomains(m);
    fullmodel::addWells(m);
    fullmodel::addSettings(m);
    fullmodel::addRunRecords(m);
    // Set after the helpers, none of which assigns it, so both variants come from the same calls.
    m.useFieldUnits = fieldUnits;
    return m;
}

} // namespace writertest
