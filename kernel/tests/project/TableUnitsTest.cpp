// The resource tables' change of unit system (the project's one table
// conversion), item by item against the unit factors.

#include "model/ModelData.h"
#include "project/TableSchemas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace morvellattice;

namespace {

// One table value: how to reach it in a model, its SI -> field factor
// (1 for values that are not converted) and the field -> SI factor the
// unit tables give, which is the inverse rounded on its own.
template <typename R> struct Item {
    // Printed with a failed check, since one loop checks all the items and the values alone would
    // not tell which field went wrong.
    const char* name;
    // Returns a reference because checkItems uses the same function to store the SI value and to
    // read the converted one. The lambdas in the tables therefore spell out "-> double&"; without
    // it they would return a copy and the field could not be set.
    std::function<double&(R&)> get;
    // Compared at 1e-14 relative, so it has to carry all the digits the conversion uses. That is
    // why 1.0 / 1.8 stands as a quotient: a rounded 0.5556 would fail.
    double toField;
    // Takes part in one loose check only. The conversion back to SI is not expected to use it, as
    // the last check of checkItems shows.
    double listedToSI;
};

// Gives each item its own SI value, converts to field units and back and
// checks every value on the way: the factor on the way out (to a few ulp),
// the listed back factor (to the rounding of the factor pair, below 3e-6
// relative), and SI -> field -> SI within 1e-12 relative.
template <typename R> void checkItems(const std::function<R&(ModelData&)>& record, const std::vector<Item<R>>& items) {
    // The record is a reference into this model and is used across both conversions. The
    // conversion therefore has to change records in place; if it replaced a container, r would
    // dangle.
    ModelData m;
    R& r = record(m);
    std::vector<double> si;
    for (size_t i = 0; i < items.size(); ++i) {
        // Gives 1370, 0.00274, 4110, 0.00548 and so on. No two items share a value, so a factor
        // applied to a neighbouring field shows up. All values are positive, which the tolerances
        // below rely on because they use si[i] without an absolute value.
        si.push_back(1.37 * double(i + 1) * (i % 2 ? 1e-3 : 1e3));
        // All the fields are filled before the conversion runs. If two items reached the same
        // field, the later one would overwrite the earlier and the earlier would fail.
        items[i].get(r) = si[i];
    }

    // True converts from SI to field units, false converts back. The whole model is converted,
    // although just one record of it is filled.
    schema::convertTableUnits(m, true);
    for (size_t i = 0; i < items.size(); ++i) {
        const double field = items[i].get(r);
        const double expected = si[i] * items[i].toField;
        // The bound scales with the value, so items near 1e-3 and items near 1e15 are held to the
        // same relative precision. A factor that differs in its tenth digit fails here.
        EXPECT_NEAR(field, expected, 1e-14 * std::abs(expected)) << items[i].name;
        // The listed pairs are rounded separately, so their product is not exactly 1. Thermal
        // conductivity comes closest to the limit: 0.577789 * 1.73074 = 1.0000025, off by 2.5e-6
        // where 3e-6 is allowed.
        EXPECT_NEAR(field * items[i].listedToSI, si[i], 3e-6 * si[i]) << items[i].name;
    }

    // This direction has to undo the forward factor itself. With the listed factor 1.73074 the
    // thermal conductivity would come back 2.5e-6 off, far outside the 1e-12 allowed below.
    schema::convertTableUnits(m, false);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_NEAR(items[i].get(r), si[i], 1e-12 * si[i]) << items[i].name;
}

// 1 / 0.3048 at full double precision. It also serves items that are not plain lengths, such as
// the Carter leak-off and the inertial factor.
constexpr double feet = 3.280839895013123;
// 1 / 0.0254, used for small lengths: the perforation diameter and the joint aperture.
constexpr double inches = 39.37007874015748;
// For values held in Pa. This is not psiPerMPa divided by 1e6: the two differ by about 1e-6
// relative (145.03774 against 145.03789), so deriving one from the other would fail the 1e-14
// check.
constexpr double psiPerPa = 0.0001450377438972831;
// For values held in MPa, such as UCS, joint strength and the stress of a conductivity curve. It
// is the inverse of 0.00689475, which has fewer digits than the 6894.757 paired with psiPerPa.
constexpr double psiPerMPa = 145.0378911491;
// Multiplied by feet it also gives the factor for fracture conductivity, which is a permeability
// times a length.
constexpr double millidarcy = 1.013249966e15;

} // namespace

// Moduli and tensile strengths are held in Pa but UCS in MPa, so they take different psi factors.
// Standard deviations scale like their means because no item has an offset. Of the vectors k1 to
// k3, the x component is the permeability and is converted, while the angles in y and z have to
// stay as they are.
TEST(TableConversion, convertsEveryRockItemByItsFactor) {
    using M = MaterialProperty;
    // operator[] adds the record to the empty model, so the conversion has something to walk over.
    // The key is used for nothing else.
    checkItems<M>(
        [](ModelData& m) -> M& { return m.materials["Granite"]; },
        {
            {"density", [](M& r) -> double& { return r.density; }, 0.062427961, 16.0184633},
            {"youngs modulus", [](M& r) -> double& { return r.youngsModulus; }, psiPerPa, 6894.757},
            {"youngs modulus sd", [](M& r) -> double& { return r.youngsModulusStdDev; }, psiPerPa, 6894.757},
            {"tensile strength", [](M& r) -> double& { return r.tensileStrength; }, psiPerPa, 6894.757},
            {"tensile strength sd", [](M& r) -> double& { return r.tensileStrengthStdDev; }, psiPerPa, 6894.757},
            {"anisotropy E", [](M& r) -> double& { return r.anisotropyYoungsModulus; }, psiPerPa, 6894.757},
            {"anisotropy T", [](M& r) -> double& { return r.anisotropyTensileStrength; }, psiPerPa, 6894.757},
            {"E spatial sd", [](M& r) -> double& { return r.youngsModulusSpatialStdDev; }, psiPerPa, 6894.757},
            {"T spatial sd", [](M& r) -> double& { return r.tensileStrengthSpatialStdDev; }, psiPerPa, 6894.757},
            {"UCS", [](M& r) -> double& { return r.ucs; }, psiPerMPa, 0.00689475},
            {"UCS sd", [](M& r) -> double& { return r.ucsStdDev; }, psiPerMPa, 0.00689475},
            {"UCS spatial sd", [](M& r) -> double& { return r.ucsSpatialStdDev; }, psiPerMPa, 0.00689475},
            {"permeability", [](M& r) -> double& { return r.permeability; }, millidarcy, 9.869233e-16},
            {"k1", [](M& r) -> double& { return r.permeabilityK1.x(); }, millidarcy, 9.869233e-16},
            {"k2", [](M& r) -> double& { return r.permeabilityK2.x(); }, millidarcy, 9.869233e-16},
            {"k3", [](M& r) -> double& { return r.permeabilityK3.x(); }, millidarcy, 9.869233e-16},
            {"thermal conductivity", [](M& r) -> double& { return r.thermalConductivity; }, 0.577789, 1.73074},
            {"specific heat", [](M& r) -> double& { return r.specificHeat; }, 2.38846e-4, 4186.8},
            {"thermal expansion", [](M& r) -> double& { return r.thermalExpansion; }, 1.0 / 1.8, 1.8},
            {"toughness", [](M& r) -> double& { return r.fractureToughness; }, 0.0009100477437, 1098.843447},
            {"toughness sd", [](M& r) -> double& { return r.fractureToughnessStdDev; }, 0.0009100477437, 1098.843447},
            {"toughness spatial sd", [](M& r) -> double& { return r.fractureToughnessSpatialStdDev; }, 0.0009100477437,
             1098.843447},
            // read in the project's units by the material table, so converted with it
            {"anisotropy toughness", [](M& r) -> double& { return r.anisotropyFractureToughness; }, 0.0009100477437,
             1098.843447},
            {"carter leak-off", [](M& r) -> double& { return r.carterLeakOff; }, feet, 0.3048},
            {"carter spurt loss", [](M& r) -> double& { return r.carterSpurtLoss; }, feet, 0.3048},
            // kept as they are
            {"poissons ratio", [](M& r) -> double& { return r.poissonsRatio; }, 1, 1},
            {"damping", [](M& r) -> double& { return r.damping; }, 1, 1},
            {"friction angle", [](M& r) -> double& { return r.frictionAngle; }, 1, 1},
            {"flat joint friction", [](M& r) -> double& { return r.flatJointFrictionAngle; }, 1, 1},
            {"porosity", [](M& r) -> double& { return r.porosity; }, 1, 1},
            {"biot", [](M& r) -> double& { return r.biotCoefficient; }, 1, 1},
            {"anisotropy dip", [](M& r) -> double& { return r.anisotropyDipAngle; }, 1, 1},
            {"k1 dip direction", [](M& r) -> double& { return r.permeabilityK1.y(); }, 1, 1},
            {"k3 dip", [](M& r) -> double& { return r.permeabilityK3.z(); }, 1, 1},
        });
}

// Density takes another factor here than in the rock table: a value of 1000 reads 8.345 as a fluid
// and 62.43 as a rock, so the two tables cannot share one density conversion. Viscosities are
// multiplied by 1000, so 0.001 reads 1. The consistency index takes one fixed factor, although the
// behavior index is a separate item.
TEST(TableConversion, convertsEveryFluidItemByItsFactor) {
    using F = FluidProperty;
    // The fluid is created by the lookup, and its fields are then overwritten item by item.
    checkItems<F>(
        [](ModelData& m) -> F& { return m.fluids["Water"]; },
        {
            {"density", [](F& r) -> double& { return r.density; }, 0.0083454045, 119.826427},
            {"bulk modulus", [](F& r) -> double& { return r.bulkModulus; }, psiPerPa, 6894.757},
            {"thermal conductivity", [](F& r) -> double& { return r.thermalConductivity; }, 0.577789, 1.73074},
            {"convection", [](F& r) -> double& { return r.convectionCoefficient; }, 0.1761101837, 5.6782633411},
            {"specific heat", [](F& r) -> double& { return r.specificHeat; }, 2.38846e-4, 4186.8},
            {"thermal expansion", [](F& r) -> double& { return r.thermalExpansion; }, 1.0 / 1.8, 1.8},
            {"consistency", [](F& r) -> double& { return r.flowConsistencyIndex; }, 0.02088543423, 47.88025898},
            {"consistency sd", [](F& r) -> double& { return r.flowConsistencyIndexStdDev; }, 0.02088543423,
             47.88025898},
            {"viscosity", [](F& r) -> double& { return r.viscosity; }, 1000, 0.001},
            {"viscosity sd", [](F& r) -> double& { return r.viscosityStdDev; }, 1000, 0.001},
            {"lower viscosity", [](F& r) -> double& { return r.lowerBoundViscosity; }, 1000, 0.001},
            {"upper viscosity", [](F& r) -> double& { return r.upperBoundViscosity; }, 1000, 0.001},
            {"inertial factor", [](F& r) -> double& { return r.inertialFactor; }, feet, 0.3048},
            {"carter leak-off", [](F& r) -> double& { return r.carterLeakOff; }, feet, 0.3048},
            {"carter spurt loss", [](F& r) -> double& { return r.carterSpurtLoss; }, feet, 0.3048},
            // kept as they are
            {"thermal calibration", [](F& r) -> double& { return r.thermalCalibrationFactor; }, 1, 1},
            {"behavior index", [](F& r) -> double& { return r.flowBehaviorIndex; }, 1, 1},
            {"behavior index sd", [](F& r) -> double& { return r.flowBehaviorIndexStdDev; }, 1, 1},
            {"conductivity factor", [](F& r) -> double& { return r.conductivityFactor; }, 1, 1},
        });
}

// Times go from seconds to minutes and both rates take one factor, as do both concentrations. The
// fluid volume and the auxiliary factor are expected to come through unchanged.
TEST(TableConversion, convertsEveryPumpingRowItemByItsFactor) {
    using R = InjectionRate;
    // Unlike a rock or a fluid, the record here is one row inside a named schedule, so the
    // function has to build the schedule and its row before it can return a reference.
    checkItems<R>(
        [](ModelData& m) -> R& {
            // Bound by reference. A plain auto would copy the rows, and the resize would then
            // never reach the model.
            auto& rows = m.pumpingSchedules["Slickwater"].rows;
            // The resize has to come before the reference to rows[0] is handed out, since a later
            // one could move the row and leave that reference dangling.
            rows.resize(1);
            // Pins that a Pressure row has its initial and final value multiplied by 377.38864623
            // too, the same factor that convertsEveryRecordOfEveryTable expects for rows whose
            // type it leaves alone.
            rows[0].boundaryConditionType = InjectionRate::Pressure; // converted all the same
            return rows[0];
        },
        {
            {"start time", [](R& r) -> double& { return r.startTime; }, 1.0 / 60.0, 60},
            {"finish time", [](R& r) -> double& { return r.finishTime; }, 1.0 / 60.0, 60},
            {"initial rate", [](R& r) -> double& { return r.initialValue; }, 377.38864623, 0.0026497882},
            {"final rate", [](R& r) -> double& { return r.finalValue; }, 377.38864623, 0.0026497882},
            {"initial concentration", [](R& r) -> double& { return r.initialProppantConcentration; }, 0.0083454045,
             119.826427},
            {"final concentration", [](R& r) -> double& { return r.finalProppantConcentration; }, 0.0083454045,
             119.826427},
            {"fluid volume", [](R& r) -> double& { return r.fluidVolume; }, 1, 1},
            {"factor", [](R& r) -> double& { return r.auxiliaryFactor; }, 1, 1},
        });
}

// Lengths do not share one factor here: radius and cylinder length go to feet, perforation
// diameter and joint aperture to inches, and the origin and the distance from the segment start
// are not converted. The joint's tensile strength is held in MPa, unlike the tensile strength of a
// rock, which is in Pa.
TEST(TableConversion, convertsEveryClusterDesignItemByItsFactor) {
    using D = ClusterDesign;
    // The items reach into two nested parts of the design, its cluster and its installed joint, so
    // a conversion that handled just one of them would fail.
    checkItems<D>(
        [](ModelData& m) -> D& { return m.clusterDesigns["Design A"]; },
        {
            {"radius", [](D& r) -> double& { return r.cluster.radius; }, feet, 0.3048},
            {"cylinder length", [](D& r) -> double& { return r.cluster.cylinderLength; }, feet, 0.3048},
            {"perforation diameter", [](D& r) -> double& { return r.cluster.perforationDiameter; }, inches, 0.0254},
            {"joint aperture", [](D& r) -> double& { return r.installedJoint.aperture.val(); }, inches, 0.0254},
            {"joint tensile strength", [](D& r) -> double& { return r.installedJoint.tensileStrength; }, psiPerMPa,
             0.00689475},
            {"joint cohesion", [](D& r) -> double& { return r.installedJoint.cohesion; }, psiPerMPa, 0.00689475},
            // kept as they are
            {"origin east", [](D& r) -> double& { return r.cluster.originEast; }, 1, 1},
            {"distance from start", [](D& r) -> double& { return r.cluster.distanceFromSegmentStart; }, 1, 1},
            {"perforation factor", [](D& r) -> double& { return r.cluster.perforationFactor; }, 1, 1},
            {"discharge coefficient", [](D& r) -> double& { return r.cluster.dischargeCoefficient; }, 1, 1},
            {"joint radius factor", [](D& r) -> double& { return r.jointRadiusFactor; }, 1, 1},
            {"joint friction", [](D& r) -> double& { return r.installedJoint.friction; }, 1, 1},
        });
}

// Conductivity takes the product of the permeability and the length factor, about 3.3243e15, and
// the listed factor back is the product of the two listed ones.
TEST(TableConversion, convertsConductivityCurvesByTheirFactors) {
    using C = ConductivityCurve;
    checkItems<C>(
        [](ModelData& m) -> C& {
            // QVector shares its data between copies. The reference returned below stays the live
            // record because checkItems never copies the model; after a copy, the next write
            // through the model would detach and leave the reference on the old data.
            QVector<C>& curves = m.conductivityCurves["Sand 40/70"];
            curves.resize(1);
            // One point is needed before the items below can index element 0 for the stress and
            // the conductivity.
            curves[0].stressConductivity.resize(1);
            return curves[0];
        },
        {
            {"concentration", [](C& c) -> double& { return c.concentration; }, 0.20481614362252176, 4.882427636383049},
            {"stress", [](C& c) -> double& { return c.stressConductivity[0].first; }, psiPerMPa, 0.00689475},
            {"conductivity", [](C& c) -> double& { return c.stressConductivity[0].second; }, millidarcy* feet,
             9.869233e-16 * 0.3048},
        });
}

// Checks a few results that can be worked out by hand, plus two cases checkItems leaves out: a
// value of zero and the parts of an aperture beside its mean.
TEST(TableConversion, knownFieldValues) {
    ModelData m;
    // Divided by 1.8, this has to give 1e-5. Multiplying by mistake would give 3.24e-5.
    m.materials["Shale"].thermalExpansion = 1.8e-5;
    InjectionRate row;
    row.startTime = 0.0;
    row.finishTime = 600.0;
    m.pumpingSchedules["P"].rows.push_back(row);
    // 1e-13 * 1.013249966e15 * 3.28084 = 332.431, within the 0.01 allowed around 332.43 below.
    m.conductivityCurves["Sand"].append(ConductivityCurve{1.0, {{10.0, 1e-13}}});
    // The spread and the distribution name are set to recognisable values so that the checks below
    // can tell whether the conversion rebuilt the distribution and lost them.
    m.clusterDesigns["C"].installedJoint.aperture = Distribution(0.0254, 0.001, "Gauss");

    schema::convertTableUnits(m, true);
    // Doubles near 1e-5 lie about 1.7e-21 apart, so this allows a handful of rounding steps.
    EXPECT_NEAR(m.materials["Shale"].thermalExpansion, 1e-5, 1e-20);
    // Compared exactly: a pure factor keeps zero at zero, whereas any offset would show.
    EXPECT_EQ(m.pumpingSchedules["P"].rows[0].startTime, 0.0);
    EXPECT_NEAR(m.pumpingSchedules["P"].rows[0].finishTime, 10.0, 1e-12);
    EXPECT_NEAR(m.conductivityCurves["Sand"][0].stressConductivity[0].second, 332.43, 0.01);
    // A one-inch aperture reads 1 (inches, not feet); its spread and
    // distribution name are kept.
    const Distribution& aperture = m.clusterDesigns["C"].installedJoint.aperture;
    // The factor for feet would give 0.0833 here.
    EXPECT_NEAR(aperture.val(), 1.0, 1e-12);
    // Not scaled with the mean, unlike the standard deviations in the rock and fluid tables, so an
    // exact comparison is right.
    EXPECT_EQ(aperture.stdDev(), 0.001);
    EXPECT_EQ(aperture.distribution(), QString("Gauss"));
}

// Every record of every table, not only the first, goes through the
// conversion, and SI -> field -> SI restores each within 1e-12.
TEST(TableConversion, convertsEveryRecordOfEveryTable) {
    ModelData m;
    m.materials["A"].density = 2600.0;
    m.materials["B"].density = 2400.0;
    m.fluids["A"].viscosity = 0.003;
    m.fluids["B"].viscosity = 0.2;
    // Two schedules with two rows each, so a conversion that stopped at the first schedule or at
    // the first row would be caught.
    for (const char* name : {"A", "B"}) {
        auto& rows = m.pumpingSchedules[name].rows;
        rows.resize(2);
        rows[0].initialValue = 0.1;
        rows[1].initialValue = 0.05;
    }
    m.clusterDesigns["A"].cluster.radius = 1.5;
    m.clusterDesigns["B"].cluster.radius = 2.5;
    for (const char* name : {"A", "B"}) {
        // Two curves of two points under each name make three levels to walk: name, curve and
        // point. The second points differ (20 and 30) so that the curves cannot be mistaken for
        // each other.
        m.conductivityCurves[name].append(ConductivityCurve{1.0, {{10.0, 1e-13}, {20.0, 5e-14}}});
        m.conductivityCurves[name].append(ConductivityCurve{2.0, {{10.0, 2e-13}, {30.0, 1e-14}}});
    }
    // Taken before the conversion as the reference for both directions. Being const, it cannot
    // gain records through a lookup with a mistyped name.
    const ModelData si = m;

    schema::convertTableUnits(m, true);
    for (const char* name : {"A", "B"}) {
        // The tolerances in this loop are absolute. For A the expected density is 2600 *
        // 0.062427961 = 162.3127.
        EXPECT_NEAR(m.materials[name].density, si.materials.at(name).density * 0.062427961, 1e-9) << name;
        EXPECT_NEAR(m.fluids[name].viscosity, si.fluids.at(name).viscosity * 1000, 1e-9) << name;
        for (size_t i = 0; i < 2; ++i)
            EXPECT_NEAR(m.pumpingSchedules[name].rows[i].initialValue,
                        si.pumpingSchedules.at(name).rows[i].initialValue * 377.38864623, 1e-9);
        // 1.5 becomes 4.9213 for A and 2.5 becomes 8.2021 for B.
        EXPECT_NEAR(m.clusterDesigns[name].cluster.radius, si.clusterDesigns.at(name).cluster.radius * feet, 1e-12);
        for (int c = 0; c < 2; ++c)
            for (int p = 0; p < 2; ++p)
                EXPECT_NEAR(m.conductivityCurves[name][c].stressConductivity[p].first,
                            si.conductivityCurves[name][c].stressConductivity[p].first * psiPerMPa, 1e-9);
    }

    schema::convertTableUnits(m, false);
    // A relative bound with the SI value as b, so a b of zero would accept nothing but an exact
    // zero.
    auto near = [](double a, double b) { return std::abs(a - b) <= 1e-12 * std::abs(b); };
    for (const char* name : {"A", "B"}) {
        EXPECT_TRUE(near(m.materials[name].density, si.materials.at(name).density));
        EXPECT_TRUE(near(m.fluids[name].viscosity, si.fluids.at(name).viscosity));
        for (size_t i = 0; i < 2; ++i)
            EXPECT_TRUE(
                near(m.pumpingSchedules[name].rows[i].initialValue, si.pumpingSchedules.at(name).rows[i].initialValue));
        EXPECT_TRUE(near(m.clusterDesigns[name].cluster.radius, si.clusterDesigns.at(name).cluster.radius));
        for (int c = 0; c < 2; ++c) {
            // The concentration is checked on the way back only; its forward factor is covered by
            // convertsConductivityCurvesByTheirFactors.
            EXPECT_TRUE(
                near(m.conductivityCurves[name][c].concentration, si.conductivityCurves[name][c].concentration));
            for (int p = 0; p < 2; ++p) {
                const auto& got = m.conductivityCurves[name][c].stressConductivity[p];
                const auto& want = si.conductivityCurves[name][c].stressConductivity[p];
                EXPECT_TRUE(near(got.first, want.first));
                EXPECT_TRUE(near(got.second, want.second));
            }
        }
    }
}

// The conversion does not detect that a model is already in field units. A caller has to keep
// track of the current units, because a repeated call scales the values again.
TEST(TableConversion, convertsAgainWhenAskedTwiceInOneDirection) {
    ModelData m;
    m.materials["A"].youngsModulus = 1e10;
    schema::convertTableUnits(m, true);
    schema::convertTableUnits(m, true);
    // 1e10 becomes 1450377.4 and then 210.36. Doubles of that size lie about 2.8e-14 apart, so a
    // tolerance of 1e-14 asks for the identical double. The product is evaluated from left to
    // right, in the same order as the two calls.
    EXPECT_NEAR(m.materials["A"].youngsModulus, 1e10 * psiPerPa * psiPerPa, 1e-14);
}
