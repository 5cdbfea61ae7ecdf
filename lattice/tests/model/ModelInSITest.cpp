/*
 * Checks that the SI copy of a project holds the same numbers whether the project was entered in
 * SI or in field units. siProject fills one ModelData; the first test compares its copy bit for
 * bit with values set up by hand, and the second rewrites the project with fieldTwin and expects
 * the same copy within a small relative error. compare and compareWells walk the items and leave
 * the strictness to the Reading they are given. A newly converted item has to enter siProject,
 * fieldTwin and a compare function, or these two tests do not see it.
 */
#include "model/ModelInSI.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "model/UnitFactors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace morvellattice;
using namespace morvellattice::units;

namespace {

// A project in SI with a value in every item the SI copy converts.
ModelData siProject() {
    // Length, width and height differ so that a swap between them fails the comparison. Values are
    // nonzero wherever a factor is to be tested, since zero survives any factor and would hide a
    // missing one.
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
    // Two of the six faces get a pressure. The other four keep their starting value, which the
    // first test expects to be 0.0 in the copy.
    m.fluid.boundaryPressureNorth = 1e6;
    m.fluid.boundaryPressureBottom = 4e6;
    m.proppant.particleDensity = 2650.0;
    m.proppant.packConfinedModulus = 200.0; // MPa
    m.proppant.particleDiameter = 0.6;      // mm
    // Each row holds the conductivity in x and the stress in y, with the stress in MPa. The SI
    // copy keeps these rows as entered, so this stress is not turned into Pa.
    m.proppant.conductivityVsStress = {DVect3(2e-13, 10.0, 0.0), DVect3(1e-13, 40.0, 0.0)};

    MaterialProperty rock;
    rock.density = 2500.0;
    rock.youngsModulus = 3e10;
    rock.youngsModulusSpatialStdDev = 3e9;
    rock.tensileStrength = 5e6;
    rock.tensileStrengthSpatialStdDev = 5e5;
    // Strength in MPa sits beside moduli and tensile strength in Pa in the same record, so ucs and
    // its deviation are the rock items that need a factor even in an SI project.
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
    // Pairs run stress first, conductivity second, the reverse of the rows in conductivityVsStress
    // above.
    curve.stressConductivity = {{10.0, 3e-14}, {50.0, 1e-14}};
    m.conductivityCurves["Pack"] = {curve};

    HfBorehole well;
    well.name = "W1";
    well.radius = 0.1;
    well.pipingRate = 2e6;
    well.injectionRate = 0.05;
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
    s.clusters = {c};
    well.segments = {s};
    m.boreholes = {well};
    return m;
}

// The same project in field units, written with the SI -> field factors.
ModelData fieldTwin(const ModelData& si) {
    // Starts from a full copy, so names, ids and everything else without a unit carry over and the
    // lines below need to touch only values whose unit changes.
    ModelData f = si;
    f.useFieldUnits = true;
    // Converts the rock table and the conductivity curves. Nothing below multiplies those, so the
    // second test's agreement on rock items and curves depends on this call.
    f.convertTables(true);
    for (double* v : {&f.length, &f.width, &f.height, &f.gridEdge, &f.fluid.sinkPressureGradientZ, &f.fluid.sinkLength,
                      &f.fluid.sinkRadius})
        *v *= feetPerMetre;
    f.referencePoint *= feetPerMetre;
    f.fluid.uniformPressure *= psiPerPascal;
    // Divides where its neighbours multiply, because this factor is given from field to SI. One
    // psi/ft is about 22621 Pa/m, so 9800 Pa/m becomes about 0.433 psi/ft.
    f.fluid.pressureGradient /= pascalPerMetrePerPsiPerFoot;
    f.fluid.pressureGradientElevation *= feetPerMetre;
    f.fluid.boundaryPressureNorth *= psiPerPascal;
    f.fluid.boundaryPressureBottom *= psiPerPascal;
    f.fluid.sinkCoordinate *= feetPerMetre;
    // The SI entry is in cm but the field entry is in ft, so the value passes through metres: 20
    // cm is 0.2 m, or about 0.656 ft. Multiplying by feetPerMetre alone would be off by a factor
    // of 100.
    f.subgridResolution = si.subgridResolution * metresPerCentimetre * feetPerMetre;
    // Scaling the two corners separately keeps lower below upper, as the factor is positive.
    f.subgridExtent = DCube(si.subgridExtent.lower() * feetPerMetre, si.subgridExtent.upper() * feetPerMetre);
    // These three are entered in MPa, not Pa, hence their own factor: 35 MPa gives about 5076 psi.
    // With psiPerPascal the result would be a million times too small.
    for (double* v : {&f.overrideMinStressReference, &f.fluid.sinkConstantPressure, &f.proppant.packConfinedModulus})
        *v *= psiPerMegapascal;
    f.proppant.particleDensity *= poundPerCubicFootPerKgPerCubicMetre;
    // From mm through metres to inches: 0.6 mm is 0.0006 m, or about 0.0236 in.
    f.proppant.particleDiameter = si.proppant.particleDiameter * metresPerMillimetre * inchesPerMetre;
    for (DVect3& row : f.proppant.conductivityVsStress)
        row = DVect3(row.x() * millidarcyPerSquareMetre, row.y() * psiPerMegapascal, 0.0);
    HfBorehole& w = f.boreholes[0];
    // Well radius goes to inches while the segment's tunnel radii further down go to feet, so 0.1
    // m here becomes about 3.94. The two groups must not be merged.
    w.radius *= inchesPerMetre;
    w.pipingRate *= psiPerPascal;
    w.injectionRate *= bblPerMinPerCubicMetrePerSecond;
    Segment& s = w.segments[0];
    s.start *= feetPerMetre;
    s.end *= feetPerMetre;
    for (double* v : {&s.tunnelLength, &s.tunnelRadius, &s.tunnelRadiusAtTip, &s.zedEredDistance,
                      &s.zedEredInclinedRadius, &s.measuredDepth, &s.linerInterfaceAperture})
        *v *= feetPerMetre;
    // A count per length scales the opposite way to a length: 3 tunnels per metre are 3 * 0.3048 =
    // 0.9144 per foot.
    s.tunnelsPerLength *= metresPerFoot;
    // Open-hole radii and liner thicknesses are in inches in field units, unlike the tunnel
    // dimensions just above: 0.12 m becomes about 4.72 in.
    for (double* v : {&s.openHoleTopRadius, &s.openHoleBottomRadius, &s.linerThickness, &s.linerCementThickness})
        *v *= inchesPerMetre;
    s.linerResolution = si.boreholes[0].segments[0].linerResolution * metresPerCentimetre * feetPerMetre;
    // Temperature has an offset as well as a factor, so it needs a function: 80 C gives 80 * 1.8 +
    // 32 = 176 F.
    s.temperature = celsiusToFahrenheit(s.temperature);
    ClusterSpecification& c = s.clusters[0];
    for (double* v :
         {&c.originEast, &c.originNorth, &c.originUp, &c.radius, &c.cylinderLength, &c.distanceFromSegmentStart})
        *v *= feetPerMetre;
    // Diameter of the perforation is the one cluster length in inches; 0.012 m becomes about 0.472
    // in, where the feet factor above would give about 0.039.
    c.perforationDiameter *= inchesPerMetre;
    return f;
}

// Compares two readings item by item; exact when tolerance is 0.
class Reading {
public:
    // The tolerance is relative. With 3e-6, an expected 3e6 Pa allows a difference of 9 Pa, while
    // an expected 1e-18 allows only 3e-24, so one Reading suits items of very different size.
    explicit Reading(double tolerance) : tolerance_(tolerance) {}
    // The expected value sets the allowed difference, so the order of the arguments matters. Where
    // it is zero the allowance is zero too, and the actual value has to be exactly zero.
    void operator()(double expected, double actual, const std::string& what) const {
        if (tolerance_ == 0.0)
            EXPECT_EQ(expected, actual) << what;
        else
            EXPECT_NEAR(expected, actual, tolerance_ * std::fabs(expected)) << what;
    }
    // Goes through the scalar comparison for each component, which gives each its own allowance; a
    // small component is not excused by a large one beside it. The index is added to the message,
    // as in "sink coordinate[2]".
    void operator()(const DVect3& expected, const DVect3& actual, const std::string& what) const {
        for (int a = 0; a < 3; ++a)
            (*this)(expected[a], actual[a], what + "[" + std::to_string(a) + "]");
    }

private:
    double tolerance_;
};

// Pass the reference copy as e, since its values set the tolerance. The function returns void
// because the ASSERT macros leave it with a bare return; they end only this function, and the
// calling test goes on with its next statement.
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
    // Faces are matched by index, so a pressure stored under the wrong face fails even if its
    // value is right. The message does not carry the index.
    for (int face = 0; face < 6; ++face)
        same(e.fluidPressures.boundaryPressures[face], a.fluidPressures.boundaryPressures[face], "face pressure");
    same(e.proppant.particleDensity, a.proppant.particleDensity, "particle density");
    same(e.proppant.packConfinedModulus, a.proppant.packConfinedModulus, "pack modulus");
    same(e.proppant.particleDiameter, a.proppant.particleDiameter, "particle diameter");
    // Sizes must agree before the loop, which indexes both tables by the row count of e.
    ASSERT_EQ(e.proppant.conductivityVsStress.size(), a.proppant.conductivityVsStress.size());
    for (size_t i = 0; i < e.proppant.conductivityVsStress.size(); ++i)
        same(e.proppant.conductivityVsStress[i], a.proppant.conductivityVsStress[i], "conductivity row");

    // Ends the function early if the rock is absent, because at() below would throw instead of
    // reporting a plain mismatch.
    ASSERT_EQ(1u, a.materials.count("Rock"));
    const MaterialProperty& r = e.materials.at("Rock");
    const MaterialProperty& q = a.materials.at("Rock");
    // The list holds pointers to members, applied to both records in turn. They must all have one
    // type for the list to deduce, so permeabilityK1, a vector, is compared separately. A failure
    // prints the two values but not which member they came from.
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

// Compares one well holding one segment with one cluster, the shape siProject builds. Only the
// sizes of a are checked, so e must bring at least that much. A wider project would need loops
// here.
void compareWells(const HfBorehole& e, const HfBorehole& a, const Reading& same) {
    same(e.radius, a.radius, "well radius");
    same(e.pipingRate, a.pipingRate, "piping pressure");
    same(e.injectionRate, a.injectionRate, "injection rate");
    // Links and ids have no unit, so they are compared outside the tolerance and must match
    // exactly in both tests.
    EXPECT_EQ(e.latticeLink, a.latticeLink);
    ASSERT_EQ(1u, a.segments.size());
    const Segment& s = e.segments[0];
    const Segment& t = a.segments[0];
    same(s.start, t.start, "segment start");
    same(s.end, t.end, "segment end");
    // Covers items whose field units differ (feet, inches, per foot, Fahrenheit). Once read into
    // SI they all meet the same relative tolerance.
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
    ModelInSI expected;
    // The braces fill members by position, so reordering the members of a part of ModelInSI would
    // silently change what is expected here.
    expected.frame = {m.length, m.width, m.height, m.referencePoint};
    // The factor is applied as a product with 0.01, giving 0.2 m from 20 cm. As the comparison is
    // exact, a reader that divides by 100 may differ in the last bit and fail for some values.
    expected.grids = {m.gridEdge, m.subgridResolution * 0.01, m.subgridExtent};
    expected.sink = {m.overrideMinStressReference * 1e6,
                     m.fluid.sinkConstantPressure * 1e6,
                     m.fluid.sinkPressureGradientZ,
                     m.fluid.sinkLength,
                     m.fluid.sinkRadius,
                     m.fluid.sinkCoordinate};
    // North belongs in slot 0 and bottom in slot 5. Their different values, 1e6 and 4e6, show a
    // reversed face order.
    expected.fluidPressures = {m.fluid.uniformPressure,
                               m.fluid.pressureGradient,
                               m.fluid.pressureGradientElevation,
                               {m.fluid.boundaryPressureNorth, 0.0, 0.0, 0.0, 0.0, m.fluid.boundaryPressureBottom}};
    // Modulus goes from 200 MPa to 2e8 Pa and the diameter from 0.6 mm to 0.0006 m, while the
    // conductivity table is passed on unchanged.
    expected.proppant = {m.proppant.particleDensity, m.proppant.packConfinedModulus * 1e6,
                         m.proppant.particleDiameter * 0.001, m.proppant.conductivityVsStress};
    // Starts from the table as entered and scales two items, 80 MPa to 8e7 Pa and 8 MPa to 8e6 Pa;
    // any other rock value that changes on the way fails.
    expected.materials = m.materials;
    expected.materials["Rock"].ucs *= 1e6;
    expected.materials["Rock"].ucsSpatialStdDev *= 1e6;
    compare(expected, ModelInSI::of(m), Reading(0.0));

    HfBorehole well = m.boreholes[0];
    // The liner resolution, 50 cm to 0.5 m, is the single well item compared here that an SI
    // project does not keep as entered.
    well.segments[0].linerResolution *= 0.01;
    const std::vector<HfBorehole> wells = ModelInSI::wellsOf(m);
    ASSERT_EQ(1u, wells.size());
    compareWells(well, wells[0], Reading(0.0));
    EXPECT_EQ(m.boreholes[0].name, wells[0].name);

    const QVector<ConductivityCurve> curves = ModelInSI::conductivityCurves(m, "Pack");
    ASSERT_EQ(1, curves.size());
    // m is const, so these lookups by name only read the map and cannot add an entry to it.
    EXPECT_EQ(m.conductivityCurves["Pack"][0].concentration, curves[0].concentration);
    EXPECT_EQ(m.conductivityCurves["Pack"][0].stressConductivity, curves[0].stressConductivity);
    // A name without curves gives an empty list and not an error.
    EXPECT_TRUE(ModelInSI::conductivityCurves(m, "Other").isEmpty());
}

// The field twin gives the SI copy of its SI project. The twin is written
// with the SI -> field factors of the unit tables, whose pairs with the
// field -> SI factors agree to 2.6e-6 (MPa -> psi against psi -> Pa, and
// the thermal conductivity pair), hence the relative tolerance 3e-6.
TEST(ModelInSI, aProjectInFieldUnitsReadsAsItsSITwin) {
    const ModelData si = siProject();
    const ModelData field = fieldTwin(si);
    const Reading near(3e-6);
    // The copy of the SI project stands first and so sets the tolerance.
    compare(ModelInSI::of(si), ModelInSI::of(field), near);

    const std::vector<HfBorehole> a = ModelInSI::wellsOf(si);
    const std::vector<HfBorehole> b = ModelInSI::wellsOf(field);
    ASSERT_EQ(1u, b.size());
    compareWells(a[0], b[0], near);

    const QVector<ConductivityCurve> x = ModelInSI::conductivityCurves(si, "Pack");
    const QVector<ConductivityCurve> y = ModelInSI::conductivityCurves(field, "Pack");
    ASSERT_EQ(1, y.size());
    near(x[0].concentration, y[0].concentration, "curve concentration");
    // Guards the loop, which indexes both curves by the length of the first.
    ASSERT_EQ(x[0].stressConductivity.size(), y[0].stressConductivity.size());
    for (int i = 0; i < x[0].stressConductivity.size(); ++i) {
        near(x[0].stressConductivity[i].first, y[0].stressConductivity[i].first, "curve stress");
        near(x[0].stressConductivity[i].second, y[0].stressConductivity[i].second, "curve conductivity");
    }

    // Held to an absolute 1e-12, far tighter than the 3e-6 used above: the metre and foot factors
    // must be reciprocal almost to rounding. 12 m becomes about 39.37 ft and has to come back as
    // 12 m.
    EXPECT_NEAR(ModelInSI::length(si, 12.0), ModelInSI::length(field, 12.0 * feetPerMetre), 1e-12);
}

// A seam's origin and thickness, and the factor of a seam surface's
// lengths: m as entered in SI, ft times 0.3048 in field units.
TEST(ModelInSI, aSeamsPlaceAndThicknessInMetres) {
    struct Case {
        bool field;
        double factor;
    };
    // Both passes give the seam the same numbers and change only the flag of the model, so the
    // unit is taken from the model and not from the seam. In the second pass a thickness of 3
    // reads as 0.9144 m and an origin x of 10 as 3.048 m.
    for (const Case c : {Case{false, 1.0}, Case{true, metresPerFoot}}) {
        SCOPED_TRACE(c.field);
        ModelData model;
        model.useFieldUnits = c.field;
        Seam seam;
        seam.setOrigin(DVect3(10.0, -4.0, 2.5));
        seam.setThickness(3.0);
        const ModelInSI::SeamShape shape = ModelInSI::SeamShape::of(model, seam);
        EXPECT_EQ(DVect3(10.0, -4.0, 2.5) * c.factor, shape.origin);
        EXPECT_EQ(3.0 * c.factor, shape.thickness);
        EXPECT_EQ(c.factor, ModelInSI::lengthFactor(model));
    }
}
