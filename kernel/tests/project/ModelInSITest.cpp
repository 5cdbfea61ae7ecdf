/*
 * Checks the conversion of a project to SI by describing one model twice, in SI and in field
 * units, and sending both through ModelInSI. The SI model is compared exactly with its own
 * entries, apart from the few kept in cm, mm or MPa; the field twin has to give the same results
 * within a small relative tolerance. The twin is derived from the SI model with the opposite
 * factors, so an item must be set in the first, converted in the second and compared in a third
 * place to be covered. The later tests do the same for the run records, flattened into one list of
 * named numbers whose order both sides share.
 */
#include "model/ModelInSI.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "model/UnitFactors.h"
#include "project/TableSchemas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace morvellattice;
using namespace morvellattice::units;

namespace {

// A project in SI with a value in every item the SI copy converts.
ModelData siProject() {
    // The values are mostly non-zero on purpose: a length or pressure of 0 is the same in both
    // systems and would hide a missing conversion. Units noted beside a value mark entries that an
    // SI project does not hold in base units.
    ModelData m;
    m.length = 120.0;
    m.width = 80.0;
    m.height = 60.0;
    m.referencePoint = DVect3(1000.0, 2000.0, -3000.0);
    m.gridEdge = 7.5;
    m.subgridResolution = 20.0; // cm
    m.subgridExtent = DCube(DVect3(-10, -5, -4), DVect3(-2, 5, -1));
    m.overrideMinStressReference = 35.0; // MPa
    m.fluid.sinkConstantPressure = 12.5; // MPa
    m.fluid.sinkPressureGradientZ = -40.0;
    m.fluid.sinkLength = 9.0;
    m.fluid.sinkRadius = 1.5;
    m.fluid.sinkCoordinate = DVect3(-50, 3, -20);
    m.fluid.uniformPressure = 3e6;
    m.fluid.pressureGradient = 9800.0;
    m.fluid.pressureGradientElevation = -12.0;
    // Only two of the six faces are set, the first and the last in the order used by the
    // comparison. The other four are expected to be 0.
    m.fluid.boundaryPressureNorth = 1e6;
    m.fluid.boundaryPressureBottom = 4e6;
    m.proppant.particleDensity = 2650.0;
    m.proppant.packConfinedModulus = 200.0; // MPa
    m.proppant.particleDiameter = 0.6;      // mm
    // Each row holds the conductivity first and the stress in MPa second. The conductivity curves
    // further down have the two the other way round, so their conversions cannot be exchanged.
    m.proppant.conductivityVsStress = {DVect3(2e-13, 10.0, 0.0), DVect3(1e-13, 40.0, 0.0)};

    MaterialProperty rock;
    rock.density = 2500.0;
    rock.youngsModulus = 3e10;
    rock.youngsModulusSpatialStdDev = 3e9;
    rock.tensileStrength = 5e6;
    rock.tensileStrengthSpatialStdDev = 5e5;
    rock.ucs = 80.0; // MPa
    rock.ucsSpatialStdDev = 8.0;
    rock.fractureToughness = 1.5e6;
    rock.fractureToughnessSpatialStdDev = 1.5e5;
    rock.anisotropyYoungsModulus = 2e10;
    rock.anisotropyTensileStrength = 4e6;
    rock.permeability = 1e-18;
    rock.permeabilityK1 = DVect3(2e-18, 90.0, 0.0);
    rock.thermalConductivity = 2.5;
    rock.specificHeat = 900.0;
    rock.thermalExpansion = 1.8e-5;
    rock.poissonsRatio = 0.25;
    m.materials["Rock"] = rock;

    ConductivityCurve curve;
    curve.concentration = 4.0;
    // Pairs of stress and conductivity, stress first.
    curve.stressConductivity = {{10.0, 3e-14}, {50.0, 1e-14}};
    m.conductivityCurves["Pack"] = {curve};

    HfBorehole well;
    well.name = "W1";
    well.radius = 0.1;
    well.pipingRate = 2e6;
    well.injectionRate = 0.05;
    // A plain number without a unit, like the cluster id below. Neither is touched by the field
    // twin, and both are compared for equality.
    well.latticeLink = 4;
    Segment s;
    s.start = DVect3(-30, 0, -25);
    s.end = DVect3(-10, 0, -25);
    s.tunnelsPerLength = 3.0;
    s.tunnelLength = 0.4;
    s.tunnelRadius = 0.01;
    s.tunnelRadiusAtTip = 0.005;
    s.zedEredDistance = 0.2;
    s.zedEredInclinedRadius = 0.008;
    s.measuredDepth = 1500.0;
    s.linerInterfaceAperture = 1e-4;
    s.openHoleTopRadius = 0.12;
    s.openHoleBottomRadius = 0.11;
    s.linerThickness = 0.01;
    s.linerCementThickness = 0.02;
    s.linerResolution = 50.0; // cm
    s.temperature = 80.0;     // C
    ClusterSpecification c;
    c.originEast = -20.0;
    c.originNorth = 0.5;
    c.originUp = -25.0;
    c.radius = 1.2;
    c.cylinderLength = 2.0;
    c.distanceFromSegmentStart = 10.0;
    c.perforationDiameter = 0.012;
    c.clusterId = 7;
    // The parts are put together from the inside out, and each step stores a copy. A change to the
    // cluster or the segment after it has been stored would not reach the model.
    s.clusters = {c};
    well.segments = {s};
    m.boreholes = {well};
    return m;
}

// The same project in field units, written with the SI -> field factors.
ModelData fieldTwin(const ModelData& si) {
    // Works on a copy, so the SI model stays available as the source and later as the expected
    // side.
    ModelData f = si;
    f.useFieldUnits = true;
    // Converts the tables, among them the materials and the conductivity curves, which get no
    // factor in the lines below. Multiplying one of their values here again would convert it
    // twice.
    schema::convertTableUnits(f, true);
    // Collects pointers to the fields that share a factor; the loop changes the copy through them.
    // A length added to the project goes into this list if it is entered in feet.
    for (double* v : {&f.length, &f.width, &f.height, &f.gridEdge, &f.fluid.sinkPressureGradientZ, &f.fluid.sinkLength,
                      &f.fluid.sinkRadius})
        *v *= feetPerMetre;
    f.referencePoint *= feetPerMetre;
    f.fluid.uniformPressure *= psiPerPascal;
    // Divides, because this factor is named for the way from field units to SI, unlike the others
    // around it.
    f.fluid.pressureGradient /= pascalPerMetrePerPsiPerFoot;
    f.fluid.pressureGradientElevation *= feetPerMetre;
    f.fluid.boundaryPressureNorth *= psiPerPascal;
    f.fluid.boundaryPressureBottom *= psiPerPascal;
    f.fluid.sinkCoordinate *= feetPerMetre;
    // The SI entry is in cm but the field entry in feet, so it goes through metres: 20 cm is 0.2
    // m, or about 0.656 ft.
    f.subgridResolution = si.subgridResolution * metresPerCentimetre * feetPerMetre;
    f.subgridExtent = DCube(si.subgridExtent.lower() * feetPerMetre, si.subgridExtent.upper() * feetPerMetre);
    for (double* v : {&f.overrideMinStressReference, &f.fluid.sinkConstantPressure, &f.proppant.packConfinedModulus})
        *v *= psiPerMegapascal;
    f.proppant.particleDensity *= poundPerCubicFootPerKgPerCubicMetre;
    // From millimetres through metres to inches: 0.6 mm is 0.0006 m, or about 0.0236 in.
    f.proppant.particleDiameter = si.proppant.particleDiameter * metresPerMillimetre * inchesPerMetre;
    for (DVect3& row : f.proppant.conductivityVsStress)
        row = DVect3(row.x() * millidarcyPerSquareMetre, row.y() * psiPerMegapascal, 0.0);
    // A reference, as the segment and cluster below: a copy would take the conversions and leave
    // the twin in SI.
    HfBorehole& w = f.boreholes[0];
    w.radius *= inchesPerMetre;
    w.pipingRate *= psiPerPascal;
    w.injectionRate *= bblPerMinPerCubicMetrePerSecond;
    Segment& s = w.segments[0];
    s.start *= feetPerMetre;
    s.end *= feetPerMetre;
    for (double* v : {&s.tunnelLength, &s.tunnelRadius, &s.tunnelRadiusAtTip, &s.zedEredDistance,
                      &s.zedEredInclinedRadius, &s.measuredDepth, &s.linerInterfaceAperture})
        *v *= feetPerMetre;
    // A count per length goes the other way from a length: 3 tunnels per metre are 3 x 0.3048 =
    // 0.9144 per foot.
    s.tunnelsPerLength *= metresPerFoot;
    // The hole and liner measures are entered in inches, while the tunnel radii above are in feet.
    // Moving a field between the two lists makes it wrong by a factor of 12.
    for (double* v : {&s.openHoleTopRadius, &s.openHoleBottomRadius, &s.linerThickness, &s.linerCementThickness})
        *v *= inchesPerMetre;
    s.linerResolution = si.boreholes[0].segments[0].linerResolution * metresPerCentimetre * feetPerMetre;
    // Temperature has an offset as well as a factor, so it cannot join the loops: 80 C becomes 80
    // x 1.8 + 32 = 176 F.
    s.temperature = celsiusToFahrenheit(s.temperature);
    ClusterSpecification& c = s.clusters[0];
    for (double* v :
         {&c.originEast, &c.originNorth, &c.originUp, &c.radius, &c.cylinderLength, &c.distanceFromSegmentStart})
        *v *= feetPerMetre;
    c.perforationDiameter *= inchesPerMetre;
    return f;
}

// Compares two readings item by item; exact when tolerance is 0.
class Reading {
public:
    explicit Reading(double tolerance) : tolerance_(tolerance) {}
    void operator()(double expected, double actual, const std::string& what) const {
        // With a tolerance the allowed difference is a share of the expected value, so an expected
        // 0 allows no difference at all. That suits these conversions, which leave a zero length
        // or pressure at zero.
        if (tolerance_ == 0.0)
            EXPECT_EQ(expected, actual) << what;
        else
            EXPECT_NEAR(expected, actual, tolerance_ * std::fabs(expected)) << what;
    }
    // Sends the three components through the overload above and adds the index to the name, so a
    // failure tells which axis is wrong.
    void operator()(const DVect3& expected, const DVect3& actual, const std::string& what) const {
        for (int a = 0; a < 3; ++a)
            (*this)(expected[a], actual[a], what + "[" + std::to_string(a) + "]");
    }

private:
    double tolerance_;
};

// Takes the expected side first and the actual side second. The assertions leave only this
// function when they fail; the calling test goes on with its next statement.
void compare(const ModelInSI& e, const ModelInSI& a, const Reading& same) {
    same(e.frame.length, a.frame.length, "length");
    same(e.frame.width, a.frame.width, "width");
    same(e.frame.height, a.frame.height, "height");
    same(e.frame.referencePoint, a.frame.referencePoint, "reference point");
    same(e.grids.gridEdge, a.grids.gridEdge, "grid edge");
    same(e.grids.subgridResolution, a.grids.subgridResolution, "sub-lattice resolution");
    same(e.grids.subgridExtent.lower(), a.grids.subgridExtent.lower(), "sub-lattice box lower");
    same(e.grids.subgridExtent.upper(), a.grids.subgridExtent.upper(), "sub-lattice box upper");
    same(e.sink.minStressReference, a.sink.minStressReference, "reference stress");
    same(e.sink.constantPressure, a.sink.constantPressure, "sink pressure");
    same(e.sink.pressureGradientZ, a.sink.pressureGradientZ, "sink gradient elevation");
    same(e.sink.length, a.sink.length, "sink length");
    same(e.sink.radius, a.sink.radius, "sink radius");
    same(e.sink.coordinate, a.sink.coordinate, "sink coordinate");
    same(e.fluidPressures.uniformPressure, a.fluidPressures.uniformPressure, "uniform pressure");
    same(e.fluidPressures.pressureGradient, a.fluidPressures.pressureGradient, "pressure gradient");
    same(e.fluidPressures.pressureGradientElevation, a.fluidPressures.pressureGradientElevation,
         "pressure gradient elevation");
    // The faces are compared by index, in the order north first and bottom last that the exact
    // test writes out.
    for (int face = 0; face < 6; ++face)
        same(e.fluidPressures.boundaryPressures[face], a.fluidPressures.boundaryPressures[face], "face pressure");
    same(e.proppant.particleDensity, a.proppant.particleDensity, "particle density");
    same(e.proppant.packConfinedModulus, a.proppant.packConfinedModulus, "pack modulus");
    same(e.proppant.particleDiameter, a.proppant.particleDiameter, "particle diameter");
    // The sizes have to agree before the loop indexes both lists with one counter.
    ASSERT_EQ(e.proppant.conductivityVsStress.size(), a.proppant.conductivityVsStress.size());
    for (size_t i = 0; i < e.proppant.conductivityVsStress.size(); ++i)
        same(e.proppant.conductivityVsStress[i], a.proppant.conductivityVsStress[i], "conductivity row");

    // Checked first because the lookup with at() throws on a missing name.
    ASSERT_EQ(1u, a.materials.count("Rock"));
    const MaterialProperty& r = e.materials.at("Rock");
    const MaterialProperty& q = a.materials.at("Rock");
    // Walks over pointers to members, so one line compares sixteen fields. They share one failure
    // text, which gives the two values but not the field.
    for (auto item :
         {&MaterialProperty::density, &MaterialProperty::youngsModulus, &MaterialProperty::youngsModulusSpatialStdDev,
          &MaterialProperty::tensileStrength, &MaterialProperty::tensileStrengthSpatialStdDev, &MaterialProperty::ucs,
          &MaterialProperty::ucsSpatialStdDev, &MaterialProperty::fractureToughness,
          &MaterialProperty::fractureToughnessSpatialStdDev, &MaterialProperty::anisotropyYoungsModulus,
          &MaterialProperty::anisotropyTensileStrength, &MaterialProperty::permeability,
          &MaterialProperty::thermalConductivity, &MaterialProperty::specificHeat, &MaterialProperty::thermalExpansion,
          &MaterialProperty::poissonsRatio})
        same(r.*item, q.*item, "rock item");
    same(r.permeabilityK1, q.permeabilityK1, "principal permeability");
}

// Compares the first segment and its first cluster. Only the actual side is checked to have
// exactly one of each; the expected well comes from the project built above, which has them.
void compareWells(const HfBorehole& e, const HfBorehole& a, const Reading& same) {
    same(e.radius, a.radius, "well radius");
    same(e.pipingRate, a.pipingRate, "piping pressure");
    same(e.injectionRate, a.injectionRate, "injection rate");
    EXPECT_EQ(e.latticeLink, a.latticeLink);
    ASSERT_EQ(1u, a.segments.size());
    const Segment& s = e.segments[0];
    const Segment& t = a.segments[0];
    same(s.start, t.start, "segment start");
    same(s.end, t.end, "segment end");
    for (auto item :
         {&Segment::tunnelsPerLength, &Segment::tunnelLength, &Segment::tunnelRadius, &Segment::tunnelRadiusAtTip,
          &Segment::zedEredDistance, &Segment::zedEredInclinedRadius, &Segment::measuredDepth,
          &Segment::linerInterfaceAperture, &Segment::openHoleTopRadius, &Segment::openHoleBottomRadius,
          &Segment::linerThickness, &Segment::linerCementThickness, &Segment::linerResolution, &Segment::temperature})
        same(s.*item, t.*item, "segment item");
    ASSERT_EQ(1u, t.clusters.size());
    const ClusterSpecification& c = s.clusters[0];
    const ClusterSpecification& d = t.clusters[0];
    for (auto item :
         {&ClusterSpecification::originEast, &ClusterSpecification::originNorth, &ClusterSpecification::originUp,
          &ClusterSpecification::radius, &ClusterSpecification::cylinderLength,
          &ClusterSpecification::distanceFromSegmentStart, &ClusterSpecification::perforationDiameter})
        same(c.*item, d.*item, "cluster item");
    EXPECT_EQ(c.clusterId, d.clusterId);
}

} // namespace

// An SI project reads as its own values, bit for bit, apart from the
// entries in cm, mm and MPa, which take exactly the factor their readers
// applied before: its runs stay as they were.
TEST(ModelInSI, anSIProjectReadsAsEnteredApartFromItsCmMmAndMPaEntries) {
    const ModelData m = siProject();
    // The expected side is written by hand with plain factors such as 0.01 and 1e6, not with the
    // constants of the unit table, so a wrong constant cannot cancel itself out.
    ModelInSI expected;
    // These groups are filled by position, so the values must stand in the order in which the
    // members are declared.
    expected.frame = {m.length, m.width, m.height, m.referencePoint};
    expected.grids = {m.gridEdge, m.subgridResolution * 0.01, m.subgridExtent};
    expected.sink = {m.overrideMinStressReference * 1e6,
                     m.fluid.sinkConstantPressure * 1e6,
                     m.fluid.sinkPressureGradientZ,
                     m.fluid.sinkLength,
                     m.fluid.sinkRadius,
                     m.fluid.sinkCoordinate};
    // North takes place 0 and bottom place 5; the four faces left unset are given as 0.
    expected.fluidPressures = {m.fluid.uniformPressure,
                               m.fluid.pressureGradient,
                               m.fluid.pressureGradientElevation,
                               {m.fluid.boundaryPressureNorth, 0.0, 0.0, 0.0, 0.0, m.fluid.boundaryPressureBottom}};
    // The modulus goes from MPa to Pa and the diameter from mm to m, but the conductivity rows are
    // expected as entered, with their stress still in MPa.
    expected.proppant = {m.proppant.particleDensity, m.proppant.packConfinedModulus * 1e6,
                         m.proppant.particleDiameter * 0.001, m.proppant.conductivityVsStress};
    // Of the whole material table only the strength and its spread are scaled afterwards, 80 MPa
    // to 8e7 Pa. The other entries already are in SI and must come back unchanged.
    expected.materials = m.materials;
    expected.materials["Rock"].ucs *= 1e6;
    expected.materials["Rock"].ucsSpatialStdDev *= 1e6;
    compare(expected, ModelInSI::of(m), Reading(0.0));

    HfBorehole well = m.boreholes[0];
    // The one borehole entry in cm: 50 becomes 0.5 m. The rest of the well is expected as it was
    // entered.
    well.segments[0].linerResolution *= 0.01;
    const std::vector<HfBorehole> wells = ModelInSI::wellsOf(m);
    ASSERT_EQ(1u, wells.size());
    compareWells(well, wells[0], Reading(0.0));
    EXPECT_EQ(m.boreholes[0].name, wells[0].name);

    const QVector<ConductivityCurve> curves = ModelInSI::conductivityCurves(m, "Pack");
    ASSERT_EQ(1, curves.size());
    EXPECT_EQ(m.conductivityCurves["Pack"][0].concentration, curves[0].concentration);
    EXPECT_EQ(m.conductivityCurves["Pack"][0].stressConductivity, curves[0].stressConductivity);
    // A name without curves gives an empty list, so a caller need not check for the name first.
    EXPECT_TRUE(ModelInSI::conductivityCurves(m, "Other").isEmpty());
}

// The field twin gives the SI copy of its SI project. The twin is written
// with the SI -> field factors of the unit tables, whose pairs with the
// field -> SI factors agree to 2.6e-6 (MPa -> psi against psi -> Pa, and
// the thermal conductivity pair), hence the relative tolerance 3e-6.
TEST(ModelInSI, aProjectInFieldUnitsReadsAsItsSITwin) {
    const ModelData si = siProject();
    const ModelData field = fieldTwin(si);
    // The tolerance is relative: a modulus of 3e10 Pa may differ by 9e4 Pa, a length of 120 m by
    // 0.36 mm.
    const Reading near(3e-6);
    // The SI reading serves as the expected side. It is worth relying on only because the test
    // above ties it to the entries themselves.
    compare(ModelInSI::of(si), ModelInSI::of(field), near);

    const std::vector<HfBorehole> a = ModelInSI::wellsOf(si);
    const std::vector<HfBorehole> b = ModelInSI::wellsOf(field);
    ASSERT_EQ(1u, b.size());
    compareWells(a[0], b[0], near);

    const QVector<ConductivityCurve> x = ModelInSI::conductivityCurves(si, "Pack");
    const QVector<ConductivityCurve> y = ModelInSI::conductivityCurves(field, "Pack");
    ASSERT_EQ(1, y.size());
    near(x[0].concentration, y[0].concentration, "curve concentration");
    ASSERT_EQ(x[0].stressConductivity.size(), y[0].stressConductivity.size());
    for (int i = 0; i < x[0].stressConductivity.size(); ++i) {
        near(x[0].stressConductivity[i].first, y[0].stressConductivity[i].first, "curve stress");
        near(x[0].stressConductivity[i].second, y[0].stressConductivity[i].second, "curve conductivity");
    }

    // A single length uses just the foot and metre pair, which agrees far better than the pressure
    // pairs, so the limit here is much tighter: 12 m and about 39.37 ft both have to give 12.
    EXPECT_NEAR(ModelInSI::length(si, 12.0), ModelInSI::length(field, 12.0 * feetPerMetre), 1e-12);
}

// A seam's origin and thickness, a length distribution (mean and spread)
// and a length written back: m as entered in SI, ft times 0.3048 in field
// units.
TEST(ModelInSI, aSeamsPlaceAndThicknessInMetres) {
    struct Case {
        bool field;
        double factor;
    };
    // The same numbers are read first as metres and then as feet, and the factor carries the whole
    // difference: a thickness of 3 stays 3 m or becomes 0.9144 m.
    for (const Case c : {Case{false, 1.0}, Case{true, metresPerFoot}}) {
        SCOPED_TRACE(c.field);
        ModelData model;
        model.useFieldUnits = c.field;
        Seam seam;
        seam.setOrigin(DVect3(10.0, -4.0, 2.5));
        seam.setThickness(3.0);
        const ModelInSI::SeamShape shape = ModelInSI::SeamShape::of(model, seam);
        // Compared exactly even in field units. This holds as long as the conversion is a single
        // multiplication by the same constant; going through another unit on the way could change
        // the last digits.
        EXPECT_EQ(DVect3(10.0, -4.0, 2.5) * c.factor, shape.origin);
        EXPECT_EQ(3.0 * c.factor, shape.thickness);
        // Mean and spread are both lengths and take the factor, so 2 and 0.5 ft become 0.6096 and
        // 0.1524 m, while the name passes through.
        const Distribution d = ModelInSI::length(model, Distribution(2.0, 0.5, "Gauss"));
        EXPECT_EQ(2.0 * c.factor, d.val());
        EXPECT_EQ(0.5 * c.factor, d.stdDev());
        EXPECT_EQ(QStringLiteral("Gauss"), d.distribution());
        // The way back may lose a last digit, so this is a near comparison, with a limit scaled by
        // 10, the largest component of the vector.
        const DVect3 back = ModelInSI::lengthAsEntered(model, DVect3(10.0, -4.0, 2.5) * c.factor);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(DVect3(10.0, -4.0, 2.5)[a], back[a], 1e-14 * 10.0);
    }
}

namespace {

// The run records of the engine's readers: fluids, pumping rows,
// temperatures, depletions, stresses, run parameters and resolutions, in SI.
ModelData siRunProject() {
    // Adds to the first project instead of starting anew, as the records below also need its
    // borehole, the stress reference and the fluid.
    ModelData m = siProject();
    FluidProperty water;
    water.density = 1050.0;
    water.bulkModulus = 2.2e9;
    water.thermalConductivity = 0.6;
    water.specificHeat = 4180.0;
    water.convectionCoefficient = 800.0;
    water.thermalExpansion = 2.1e-4;
    water.flowConsistencyIndex = 0.03;
    water.lowerBoundViscosity = 0.001;
    water.upperBoundViscosity = 0.2;
    water.viscosity = 0.004;
    water.inertialFactor = 0.5;
    water.carterLeakOff = 1e-5;
    water.carterSpurtLoss = 2e-4;
    m.fluids["Water"] = water;

    InjectionRate row;
    row.startTime = 120.0;
    row.finishTime = 900.0;
    row.initialValue = 0.05;
    row.finalValue = 0.08;
    row.initialProppantConcentration = 120.0;
    row.finalProppantConcentration = 240.0;
    // The pumping rows belong to the borehole, so they are read back by well and then by row.
    m.boreholes[0].injectionRates = {row};

    m.initialRockTemperature = 85.0;
    m.initialFluidTemperature = 30.0;
    m.applyRockTemperatureGradient = true;
    m.applyFluidTemperatureGradient = true;
    m.rockTemperatureGradient = 0.03; // C/m
    m.fluidTemperatureGradient = 0.02;
    m.rockTemperatureGradientElevation = -100.0;
    m.fluidTemperatureGradientElevation = -50.0;
    m.temperatureBcNorth = 60.0;
    m.temperatureBcBottom = 95.0;

    DepletionSpecification d;
    d.origin = DVect3(-40.0, 2.0, -30.0);
    d.height = 12.0;
    d.radius1 = 5.0;
    d.radius2 = 25.0;
    d.pressureDrop = 4.5; // MPa
    m.depletionSpecifications = {d};

    // Only the first component is a stress. The other two are angles and are left alone by the
    // field twin.
    m.sigma1 = DVect3(50.0, 30.0, 80.0); // MPa, dip direction, dip
    m.calibrationVelocity = 0.02;
    m.calibrationConfinementPressure = 10.0; // MPa
    m.fixedApertureCap = 0.003;
    m.shearVolumeThreshold = 1e-5;
    m.looseNodeApertureLimit = 0.02;
    m.initialInjectedFluidTemperature = 25.0;
    m.simplifiedMaxTimeStep = 30.0; // s
    m.stimulatedAreaConductivityThreshold = 1e-15;
    m.gravity = 9.81;
    m.fluid.cavitationPressure = 1e5;
    m.modelResolution = 50.0; // cm
    ResolutionSpecification domain;
    // Finer than the 50 cm of the model, so this domain has to win when the smallest resolution is
    // asked for: 0.2 m.
    domain.localResolution = 20.0;
    m.resolutionSpecifications = {domain};
    return m;
}

// The same run records in field units, by the SI -> field factors.
ModelData fieldRunTwin(const ModelData& si) {
    // Everything from the first project is already converted by this call, including the tables;
    // the lines below deal only with what was added for the run records.
    ModelData f = fieldTwin(si); // the fluid table converts with the tables
    InjectionRate& row = f.boreholes[0].injectionRates[0];
    // Seconds become minutes: the row runs from 2 to 15 instead of from 120 to 900.
    row.startTime /= secondsPerMinute;
    row.finishTime /= secondsPerMinute;
    row.initialValue *= bblPerMinPerCubicMetrePerSecond;
    row.finalValue *= bblPerMinPerCubicMetrePerSecond;
    row.initialProppantConcentration *= poundPerGallonPerKgPerCubicMetre;
    row.finalProppantConcentration *= poundPerGallonPerKgPerCubicMetre;
    // These are temperatures, not differences, so the offset of 32 applies: 85 C becomes 185 F.
    for (double* t : {&f.initialRockTemperature, &f.initialFluidTemperature, &f.temperatureBcNorth,
                      &f.temperatureBcBottom, &f.initialInjectedFluidTemperature})
        *t = celsiusToFahrenheit(*t);
    // C/m -> F/ft
    for (double* g : {&f.rockTemperatureGradient, &f.fluidTemperatureGradient})
        *g *= fahrenheitPerCelsiusDegree * metresPerFoot;
    // A velocity and an acceleration change only in their length part, as the second is common to
    // both systems; they can therefore share the loop with the two elevations.
    for (double* v : {&f.rockTemperatureGradientElevation, &f.fluidTemperatureGradientElevation, &f.calibrationVelocity,
                      &f.gravity})
        *v *= feetPerMetre;
    DepletionSpecification& d = f.depletionSpecifications[0];
    d.origin *= feetPerMetre;
    for (double* v : {&d.height, &d.radius1, &d.radius2})
        *v *= feetPerMetre;
    d.pressureDrop *= psiPerMegapascal;
    // Changes the magnitude in place and leaves the two angles.
    f.sigma1.x() *= psiPerMegapascal;
    f.calibrationConfinementPressure *= psiPerMegapascal;
    // These three are entered in inches in a field project, unlike the lengths above, which are in
    // feet.
    for (double* v : {&f.fixedApertureCap, &f.shearVolumeThreshold, &f.looseNodeApertureLimit})
        *v *= inchesPerMetre;
    f.simplifiedMaxTimeStep /= secondsPerMinute;
    // A conductivity is a permeability times a length, so it needs both factors: square metres to
    // millidarcies and metres to feet.
    f.stimulatedAreaConductivityThreshold *= millidarcyPerSquareMetre * feetPerMetre;
    f.fluid.cavitationPressure *= psiPerPascal;
    f.modelResolution *= metresPerCentimetre * feetPerMetre;
    f.resolutionSpecifications[0].localResolution *= metresPerCentimetre * feetPerMetre;
    return f;
}

// One point has a y of 0, where the relative tolerance allows no deviation, so the conversion has
// to keep zero exactly.
Seam siSeam() {
    Seam s;
    s.setOrigin(DVect3(-20.0, 1.0, -35.0));
    s.setPoint1(DVect3(-25.0, 0.0, -35.0));
    s.setPoint2(DVect3(-15.0, 4.0, -35.0));
    s.setThickness(3.0);
    s.setLength(40.0);
    s.setWidth(30.0);
    return s;
}

// Each value is taken from the untouched SI seam and not from the copy, so no result depends on
// which setter ran before. Whatever is not set here keeps its SI value.
Seam fieldSeam(const Seam& si) {
    Seam s = si;
    s.setOrigin(si.origin() * feetPerMetre);
    s.setPoint1(si.point1() * feetPerMetre);
    s.setPoint2(si.point2() * feetPerMetre);
    s.setThickness(si.thickness() * feetPerMetre);
    s.setLength(si.length() * feetPerMetre);
    s.setWidth(si.width() * feetPerMetre);
    return s;
}

// Every run record of one description, the items a reader takes.
struct RunRecords {
    // The order of the entries is part of the contract: two lists are compared by index, and the
    // names serve only for failure texts.
    std::vector<std::pair<std::string, double>> items;
    void add(const std::string& what, double v) { items.emplace_back(what, v); }
    // A vector takes up three entries, which matters when the list is compared with one written by
    // hand.
    void add(const std::string& what, const DVect3& v) {
        for (int a = 0; a < 3; ++a)
            add(what + "[" + std::to_string(a) + "]", v[a]);
    }

    // Runs the readers of the run records one after the other and puts their results in one list.
    // A new item has to be added at the same place in the expected list of the exact test.
    RunRecords(const ModelData& m, const Seam& seam) {
        // Takes a copy, so the value does not depend on how long the result of the call lives; the
        // row and the depletion below are held the same way. A missing entry throws in at().
        const FluidProperty w = ModelInSI::fluidsOf(m).at("Water");
        for (auto item :
             {&FluidProperty::density, &FluidProperty::bulkModulus, &FluidProperty::thermalConductivity,
              &FluidProperty::specificHeat, &FluidProperty::convectionCoefficient, &FluidProperty::thermalExpansion,
              &FluidProperty::flowConsistencyIndex, &FluidProperty::lowerBoundViscosity,
              &FluidProperty::upperBoundViscosity, &FluidProperty::viscosity, &FluidProperty::inertialFactor,
              &FluidProperty::carterLeakOff, &FluidProperty::carterSpurtLoss})
            add("fluid item", w.*item);
        // The first index is the well, the second the row within it.
        const InjectionRate row = ModelInSI::pumpingRowsOf(m).at(0).at(0);
        for (auto item : {&InjectionRate::startTime, &InjectionRate::finishTime, &InjectionRate::initialValue,
                          &InjectionRate::finalValue, &InjectionRate::initialProppantConcentration,
                          &InjectionRate::finalProppantConcentration})
            add("pumping row item", row.*item);
        const ModelInSI::Temperatures t = ModelInSI::Temperatures::of(m);
        add("rock temperature", t.rock);
        add("rock gradient elevation", t.rockElevation);
        add("rock gradient", t.rockGradient);
        add("fluid temperature", t.fluid);
        add("fluid gradient elevation", t.fluidElevation);
        add("fluid gradient", t.fluidGradient);
        // Only the two faces that the project sets are read: north at index 0 and bottom at index
        // 5.
        add("north face temperature", t.faces[0]);
        add("bottom face temperature", t.faces[5]);
        const DepletionSpecification d = ModelInSI::depletionsOf(m).at(0);
        add("depletion origin", d.origin);
        add("depletion height", d.height);
        add("depletion radius 1", d.radius1);
        add("depletion radius 2", d.radius2);
        add("depletion pressure drop", d.pressureDrop);
        const ModelInSI::SeamGeometry g = ModelInSI::SeamGeometry::of(m, seam);
        add("seam origin", g.origin);
        add("seam point 1", g.point1);
        add("seam point 2", g.point2);
        add("seam thickness", g.thickness);
        add("seam length", g.length);
        add("seam width", g.width);
        const ModelInSI::StressUnits u = ModelInSI::StressUnits::of(m);
        // Multiplies the difference of two entries, here (50 - 35) MPa = 1.5e7 Pa. In a field
        // project both entries are in psi, so the same expression works with the other factor.
        add("stress above the reference", (m.sigma1.x() - m.overrideMinStressReference) * u.stress);
        const ModelInSI::RunParameters r = ModelInSI::RunParameters::of(m);
        // The rock temperature appears here a second time, after the temperature records, because
        // the run parameters carry it as well; the expected list repeats it too.
        for (auto item :
             {&ModelInSI::RunParameters::calibrationVelocity, &ModelInSI::RunParameters::calibrationConfinement,
              &ModelInSI::RunParameters::fixedApertureCap, &ModelInSI::RunParameters::shearVolumeThreshold,
              &ModelInSI::RunParameters::looseNodeApertureLimit, &ModelInSI::RunParameters::rockTemperature,
              &ModelInSI::RunParameters::injectedFluidTemperature, &ModelInSI::RunParameters::simplifiedMaxTimeStep,
              &ModelInSI::RunParameters::stimulatedAreaThreshold, &ModelInSI::RunParameters::gravity,
              &ModelInSI::RunParameters::cavitationPressure})
            add("run parameter", r.*item);
        add("model resolution", ModelInSI::modelResolution(m));
        add("smallest resolution", ModelInSI::smallestResolution(m));
        // A well radius is entered in inches in field units, but a length is converted from feet.
        // The diameter therefore has to arrive in feet before the conversion for both projects to
        // give 0.2 m.
        add("liner domain diameter", ModelInSI::length(m, ModelInSI::wellDiameterAsEntered(m, m.boreholes[0])));
    }
};

} // namespace

// An SI project's run records are its entries, but for the cm and MPa
// entries and the rates (x 1) of the pumping rows: the SI runs keep their
// values bit for bit.
TEST(ModelInSIRunRecords, anSIProjectReadsAsEntered) {
    const ModelData m = siRunProject();
    const Seam seam = siSeam();
    const RunRecords got(m, seam);
    const FluidProperty& w = m.fluids.at("Water");
    const InjectionRate& row = m.boreholes[0].injectionRates[0];
    const DepletionSpecification& d = m.depletionSpecifications[0];
    // The type can only be built from a model and a seam, so a finished list is copied and emptied
    // to get one that can be filled by hand.
    RunRecords expected = got;
    expected.items.clear();
    // Same order as in the constructor: fluid, pumping row, temperatures, depletion, seam, stress,
    // run parameters, resolutions and well diameter. The names may differ from those there, as
    // only the values are compared.
    for (double v : {w.density, w.bulkModulus, w.thermalConductivity, w.specificHeat, w.convectionCoefficient,
                     w.thermalExpansion, w.flowConsistencyIndex, w.lowerBoundViscosity, w.upperBoundViscosity,
                     w.viscosity, w.inertialFactor, w.carterLeakOff, w.carterSpurtLoss})
        expected.add("fluid item", v);
    for (double v : {row.startTime, row.finishTime, row.initialValue, row.finalValue, row.initialProppantConcentration,
                     row.finalProppantConcentration})
        expected.add("pumping row item", v);
    for (double v : {m.initialRockTemperature, m.rockTemperatureGradientElevation, m.rockTemperatureGradient,
                     m.initialFluidTemperature, m.fluidTemperatureGradientElevation, m.fluidTemperatureGradient,
                     m.temperatureBcNorth, m.temperatureBcBottom})
        expected.add("temperature item", v);
    expected.add("depletion origin", d.origin);
    for (double v : {d.height, d.radius1, d.radius2, d.pressureDrop * 1e6})
        expected.add("depletion item", v);
    expected.add("seam origin", seam.origin());
    expected.add("seam point 1", seam.point1());
    expected.add("seam point 2", seam.point2());
    // The last three entries are the model resolution, 50 cm as 0.5 m, the smallest resolution, 20
    // cm as 0.2 m, and twice the well radius.
    for (double v :
         {seam.thickness(), seam.length(), seam.width(), (m.sigma1.x() - m.overrideMinStressReference) * 1e6,
          m.calibrationVelocity, m.calibrationConfinementPressure * 1e6, m.fixedApertureCap, m.shearVolumeThreshold,
          m.looseNodeApertureLimit, m.initialRockTemperature, m.initialInjectedFluidTemperature,
          m.simplifiedMaxTimeStep, m.stimulatedAreaConductivityThreshold, m.gravity, m.fluid.cavitationPressure,
          m.modelResolution * 0.01, 20.0 * 0.01, 2.0 * m.boreholes[0].radius})
        expected.add("item", v);
    // Both lists come to 61 numbers. A forgotten entry stops the test here, before the loop would
    // compare shifted positions or read past the end.
    ASSERT_EQ(expected.items.size(), got.items.size());
    for (size_t i = 0; i < got.items.size(); ++i)
        EXPECT_EQ(expected.items[i].second, got.items[i].second) << got.items[i].first;
    // Results are reported in the units the project was entered in, although the run itself works
    // in SI.
    EXPECT_FALSE(ModelInSI::reportsInFieldUnits(m));
}

// The field twin gives the run records of its SI project within 3e-6 (the
// pairs of the SI -> field and field -> SI factors agree to 2.6e-6).
TEST(ModelInSIRunRecords, aProjectInFieldUnitsReadsAsItsSITwin) {
    const ModelData si = siRunProject();
    const ModelData field = fieldRunTwin(si);
    const Seam seam = siSeam();
    const RunRecords a(si, seam);
    // The seam is handed over apart from the model, so it needs its own conversion; an SI seam
    // with a field model would be read as feet.
    const RunRecords b(field, fieldSeam(seam));
    ASSERT_EQ(a.items.size(), b.items.size());
    // The SI list is the expected side and also sets the scale of the tolerance, entry by entry,
    // so small numbers such as 1e-15 are checked as strictly as large ones.
    for (size_t i = 0; i < a.items.size(); ++i)
        EXPECT_NEAR(a.items[i].second, b.items[i].second, 3e-6 * std::fabs(a.items[i].second)) << a.items[i].first;
    EXPECT_TRUE(ModelInSI::reportsInFieldUnits(field));
}
