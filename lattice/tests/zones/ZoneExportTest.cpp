/*
 * Checks what one zone computes from the springs listed in it: crack sums and means, a
 * permeability tensor, stress, and fluxes through its mid-planes. Most tests skip the grid and add
 * springs to a hand-made zone, giving the end codes themselves. Fracture data and stress share one
 * record that the zone keeps: it is filled once, stays until it is cleared, and is reset by a
 * stress pass. Fluxes are returned directly and leave no record.
 */
#include "ZoneTestLattice.h"

#include "assembly/Global.h"
#include "model/ModelData.h"
#include "zones/Grid.h"
#include "zones/ZoneExport.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace morvellattice;
using zonetest::TestLattice;
using zonetest::TestSpring;

namespace {

// Used for values of order 1; pressures in Pa and converted values get a wider tolerance where
// they are compared.
constexpr double tol = 1e-12;
constexpr double pi = 3.141592653589793;

// One zone over x -2..0, y -1..1, z -2..0 (edge 2, centre (-1, 0, -1)) and
// a lattice whose springs the tests add to it.
class ZoneFixture : public ::testing::Test {
protected:
    // The edge of 2 keeps the numbers simple: volume 8, each mid-plane of area 4.
    ZoneFixture() : zone(DCube(DVect3(-2, -1, -2), DVect3(0, 1, 0))) {}

    // The end code is taken as given and not derived from the positions, so a test can set a share
    // of 1 or 1/2 at will. The spring is listed as owned by the zone.
    TestSpring& add(const DVect3& p1, const DVect3& p2, int32_t end = 0) {
        TestSpring& s = lattice.addSpring(p1, p2);
        zone.addSpring(&s, end, true);
        return s;
    }
    // A counted (broken, with fluid element) spring.
    TestSpring& crack(const DVect3& p1, const DVect3& p2) {
        TestSpring& s = add(p1, p2);
        s.fluid = true;
        s.setBrokenState(1);
        return s;
    }
    // Asks in SI units with a zero aperture. The record returned belongs to the zone and is the
    // same one on a second call, whatever the arguments, until clearData.
    ZoneData* fracture(bool includeIntact = false, bool activeOnly = false) {
        const double aperture = 0.0;
        return zone.fractureData(&lattice, false, includeIntact, &aperture, false, false, activeOnly);
    }

    // Declared before the zone and so destroyed after it, as the zone's list points to the
    // lattice's springs.
    TestLattice lattice;
    ZoneExport zone;
};

} // namespace

TEST(ZoneVolume, isTheBoxVolumeAndConvertsWithTheCubicFootFactor) {
    ZoneExport z(DCube(DVect3(0, 0, 0), DVect3(10, 10, 10)));
    EXPECT_NEAR(1000.0, z.volume(false), tol);
    // 1000 m3 = 35314.66672148859 ft3
    EXPECT_NEAR(35314.66672148859, z.volume(true), 1e-9);
    // setExtent returns the volume of the new box, 1 x 2 x 3 = 6, so a caller need not ask for it
    // again.
    EXPECT_NEAR(6.0, z.setExtent(DCube(DVect3(0, 0, 0), DVect3(1, 2, 3))), tol);
    EXPECT_EQ(DVect3(1, 2, 3), z.extent().upper());
}

// Without a fluid element a spring is not counted at all. With one, it counts when broken or
// flagged as an initial crack; an intact one counts on request, unless its joint is impermeable.
// That last flag does not keep out a broken spring.
TEST_F(ZoneFixture, onlySpringsWithAFluidElementThatAreCracksCount) {
    struct Case {
        bool fluid;
        uint8_t broken;
        uint32_t flags;
        bool includeIntact;
        bool counted;
    };
    const Case cases[] = {
        {true, 1, 0, false, true},
        {false, 1, 0, true, false}, // broken, no fluid element
        {false, 0, Spring::INITIAL_CRACK_PROPAGATION, true, false},
        {true, 0, Spring::INITIAL_CRACK_PROPAGATION, false, true},
        {true, 0, 0, false, false},                        // intact
        {true, 0, 0, true, true},                          // intact, included
        {true, 0, Spring::IMPERMEABLE_JOINT, true, false}, // intact, impermeable
        {true, 2, Spring::IMPERMEABLE_JOINT, false, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A new lattice and zone for each case, because a zone would answer the second case from
        // the record of the first.
        TestLattice l;
        TestSpring& s = l.addSpring({-1.5, 0, -1}, {-0.5, 0, -1});
        s.fluid = c.fluid;
        s.setBrokenState(c.broken);
        s.setFlags(c.flags);
        ZoneExport z(DCube(DVect3(-2, -1, -2), DVect3(0, 1, 0)));
        z.addSpring(&s, 0, true);
        const double aperture = 0.0;
        const ZoneData* d = z.fractureData(&l, false, c.includeIntact, &aperture, false, false, false);
        EXPECT_EQ(c.counted ? 1 : 0, d->crackNumber()) << "case " << i;
        // The data count as computed even when no spring was counted, so an empty result is not
        // worked out again.
        EXPECT_TRUE(z.isDataComputed()) << "case " << i;
        ++i;
    }
}

// Areas add up to the volumes, 0.3 + 0.2 and 0.1 + 0.05, and link counts to 3 + 4 = 7. Length,
// pressure and fluid flag are averaged over the two counted springs: (1 + 0.5) / 2, (5 + 3) / 2
// MPa and (1 + 0) / 2.
TEST_F(ZoneFixture, fractureDataSumsAndAveragesTheCountedSprings) {
    // A: along x, length 1, k 2; B: along z, length 0.5, cut by joint set J1, k 1.
    TestSpring& a = crack({-1.5, 0, -1}, {-0.5, 0, -1});
    a.area = 0.3, a.areaValue = 0.1, a.pressure = 5e6, a.fluidFlag = 1, a.permeability = 2, a.linkCount = 3;
    TestSpring& b = crack({-1, 0, -1.25}, {-1, 0, -0.75});
    b.area = 0.2, b.areaValue = 0.05, b.pressure = 3e6, b.fluidFlag = 0, b.permeability = 1, b.linkCount = 4;
    lattice.cut(b, "J1", 0.25);
    // Has a fluid element and length 1, so counting it by mistake would show: the number would be
    // 3 and the mean length 0.83.
    add({-1, -0.5, -1}, {-1, 0.5, -1}).fluid = true; // intact: not counted

    const ZoneData* d = fracture();
    EXPECT_EQ(2, d->crackNumber());
    EXPECT_EQ(2.0, d->crackCount());
    EXPECT_NEAR(0.5, d->fractureVolume(), tol);
    EXPECT_NEAR(0.15, d->fluidVolume(), tol);
    EXPECT_NEAR(0.75, d->meanLength(false), tol);
    EXPECT_NEAR(4e6, d->meanMatrixPressure(false), 1e-6);
    // With fieldUnits the readers show ft and psi.
    EXPECT_NEAR(0.75 * 3.280839895013123, d->meanLength(true), tol);
    EXPECT_NEAR(4e6 * 1.450377438972831e-4, d->meanMatrixPressure(true), 1e-9);
    EXPECT_NEAR(0.5, d->fluidFraction(), tol);
    EXPECT_EQ(7, d->modelStateCountSum());
    // The uncut spring contributes HF and the cut one the name of its joint set, joined by #.
    EXPECT_EQ(QString("HF#J1"), d->jointSetNames());
    EXPECT_EQ(QString("YES"), d->hasJointSprings());

    // 2 (I - x x) + (I - z z) = diag(1, 3, 2): principal values 3, 2, 1, the
    // first axis along y, so a vertical plane striking east-west.
    EXPECT_NEAR(1.0, d->permeabilitySum().xx(), tol);
    EXPECT_NEAR(3.0, d->permeabilitySum().yy(), tol);
    EXPECT_NEAR(2.0, d->permeabilitySum().zz(), tol);
    EXPECT_NEAR(3.0, d->principalValues().x(), 1e-9);
    EXPECT_NEAR(2.0, d->principalValues().y(), 1e-9);
    EXPECT_NEAR(1.0, d->principalValues().z(), 1e-9);
    // An eigenvector may point either way along its axis, hence the absolute value.
    EXPECT_NEAR(1.0, std::fabs(d->principalAxes().e1().y()), 1e-9);
    EXPECT_NEAR(pi / 2, d->principalOrientation().x(), 1e-9);
    // The sine accepts 0 and pi alike, since both describe the same strike.
    EXPECT_NEAR(0.0, std::sin(d->principalOrientation().y()), 1e-9);
    EXPECT_EQ(DVect3(), d->reserved());
}

// The record is held in SI whatever unit flag it was computed with, so a
// record computed once for one reader is shown right to every other.
TEST_F(ZoneFixture, meanLengthAndPressureAreHeldInSIAndShownInEitherUnitSystem) {
    TestSpring& a = crack({-1.5, 0, -1}, {-0.5, 0, -1}); // 1 m
    a.pressure = 5e6;
    TestSpring& b = crack({-1, 0, -1.25}, {-1, 0, -0.75}); // 0.5 m
    b.pressure = 3e6;
    const double aperture = 0.0;
    for (const bool computedInFieldUnits : {false, true}) {
        // Without this the second pass would read the record of the first, and the unit flag would
        // have no chance to matter.
        zone.clearData();
        const ZoneData* d = zone.fractureData(&lattice, computedInFieldUnits, false, &aperture, false, false, false);
        EXPECT_NEAR(0.75, d->meanLength(false), tol) << computedInFieldUnits;
        EXPECT_NEAR(2.4606299212598425, d->meanLength(true), tol) << computedInFieldUnits; // ft
        EXPECT_NEAR(4e6, d->meanMatrixPressure(false), 1e-6) << computedInFieldUnits;
        EXPECT_NEAR(580.1509755891324, d->meanMatrixPressure(true), 1e-9) << computedInFieldUnits; // psi
    }
}

// One spring is intact and the other has no fluid element, so the count is zero. The means must
// then stay 0 and not become 0 / 0.
TEST_F(ZoneFixture, zoneWithoutCracksKeepsZeroData) {
    add({-1.5, 0, -1}, {-0.5, 0, -1}).fluid = true;
    TestSpring& dry = add({-1.5, 0.5, -1}, {-0.5, 0.5, -1});
    dry.setBrokenState(1); // broken but without fluid element
    const ZoneData* d = fracture();
    EXPECT_EQ(0, d->crackNumber());
    EXPECT_EQ(0.0, d->crackCount());
    EXPECT_EQ(0.0, d->fractureVolume());
    EXPECT_EQ(0.0, d->meanLength(false));
    EXPECT_EQ(SymTensor(), d->permeabilitySum());
    EXPECT_EQ(DVect3(), d->principalValues());
    EXPECT_EQ(QString("NO"), d->hasJointSprings());
    EXPECT_EQ(QString(), d->jointSetNames());
    EXPECT_TRUE(zone.isDataComputed());
}

// With activeOnly an inactive spring still counts in the number by which the means are divided,
// but adds nothing to the sums. The mean length is 1 / 2 = 0.5, not (1 + 1.8) / 2 = 1.4, and the
// volume is 0.4, not 1.0.
TEST_F(ZoneFixture, inactiveCountedSpringsDiluteTheMeans) {
    TestSpring& active = crack({-1.5, 0, -1}, {-0.5, 0, -1});
    active.fluidFlag = 1;
    active.area = 0.4;
    TestSpring& inactive = crack({-1.9, 0, -1}, {-0.1, 0, -1});
    inactive.fluidFlag = 1;
    inactive.area = 0.6;
    inactive.activeFluid = false;
    const ZoneData* d = fracture(false, true);
    EXPECT_EQ(2, d->crackNumber());
    EXPECT_NEAR(0.5, d->meanLength(false), tol);
    EXPECT_NEAR(0.5, d->fluidFraction(), tol);
    EXPECT_NEAR(0.4, d->fractureVolume(), tol);
    EXPECT_EQ(QString("HF"), d->jointSetNames());
}

// Changing a spring does not reach a record already made: the area goes from 0.3 to 0.7, but the
// second call returns the same pointer with the old sum. A caller that alters springs has to clear
// the zone first.
TEST_F(ZoneFixture, fractureDataIsComputedOnceUntilCleared) {
    TestSpring& s = crack({-1.5, 0, -1}, {-0.5, 0, -1});
    s.area = 0.3;
    const ZoneData* first = fracture();
    s.area = 0.7;
    const ZoneData* second = fracture();
    EXPECT_EQ(first, second);
    EXPECT_NEAR(0.3, second->fractureVolume(), tol);

    zone.clearData();
    EXPECT_EQ(nullptr, zone.data());
    EXPECT_FALSE(zone.isDataComputed());
    EXPECT_NEAR(0.7, fracture()->fractureVolume(), tol);
}

TEST(ZoneGridData, resetZoneDataDiscardsTheDataOfEveryZone) {
    Global global(nullptr);
    auto* lattice = new TestLattice;
    global.adoptLattice(lattice);
    TestSpring& s = lattice->addSpring({-1.5, 0, -1.5}, {-0.5, 0, -0.5});
    s.fluid = true;
    s.setBrokenState(1);
    ModelData model;
    model.length = model.width = model.height = 2;
    Grid grid;
    grid.build(global, model, 1.0, true, false);
    const double aperture = 0.0;
    // Asks each zone for its data, also those without a spring, so that every one has something
    // for the reset to discard.
    for (int32_t i = 0; i < grid.zoneCount(); ++i)
        grid.zoneExport(i)->fractureData(lattice, false, false, &aperture, false, false, false);
    grid.resetZoneData();
    for (int32_t i = 0; i < grid.zoneCount(); ++i) {
        EXPECT_EQ(nullptr, grid.zoneExport(i)->data());
        EXPECT_FALSE(grid.zoneExport(i)->isDataComputed());
    }
}

// A stress pass starts the record afresh, so the crack number and joint names are gone, but the
// zone still counts as computed. Fracture data must therefore be read before the stress; clearing
// the zone would bring them back and drop the stress.
TEST_F(ZoneFixture, stressResetsTheRecordAndKeepsTheComputedFlag) {
    lattice.cut(crack({-1.5, 0, -1}, {-0.5, 0, -1}), "J1", 0.5);
    EXPECT_EQ(1, fracture()->crackNumber());
    zone.computeStress(&lattice, false);
    EXPECT_EQ(0, zone.data()->crackNumber());
    EXPECT_EQ(QString(), zone.data()->jointSetNames());
    EXPECT_TRUE(zone.isDataComputed());
    EXPECT_EQ(0, fracture()->crackNumber()); // not recomputed
}

// Each spring adds its share times the symmetric product of force and end-to-end vector: share 1
// for end code 0, 1/2 for code 1 or 2. The sum is divided by the springs' volume shares, 0.5 here,
// or with Voronoi springs by the zone's volume 8, so xx is -8 or -0.5.
TEST_F(ZoneFixture, stressIsTheAccumulationOverTheZoneShares) {
    // A wholly inside (share 1), B with only its first end here (share 1/2).
    TestSpring& a = add({-1.5, 0, -1}, {-0.5, 0, -1}, 0); // l = (1, 0, 0)
    a.stressForce = DVect3(-4, 2, 0);
    a.stressVolume = 0.25;
    TestSpring& b = add({-1, 0, -1}, {-1, 0, 1}, 1); // l = (0, 0, 2)
    b.stressForce = DVect3(0, 0, 6);
    b.stressVolume = 0.5;
    // Sums: xx -4, zz 1/2 6 2 = 6, xy 1/2 (2 1) = 1; volume 0.25 + 0.25.
    struct Case {
        bool voronoi;
        double divisor;
    };
    for (const Case c : {Case{false, 0.5}, Case{true, 8.0}}) {
        Global global(nullptr);
        global.geometry().useVoronoi = c.voronoi;
        lattice.bindModel(&global); // the zone reads the lattice's model
        // The test lattice notes the end code of each request; clearing leaves those of this pass
        // alone for the comparison below.
        lattice.endCodes.clear();
        zone.computeStress(&lattice, false);
        const SymTensor& t = zone.data()->stressTensor();
        EXPECT_NEAR(-4.0 / c.divisor, t.xx(), tol) << c.voronoi;
        EXPECT_NEAR(0.0, t.yy(), tol) << c.voronoi;
        EXPECT_NEAR(6.0 / c.divisor, t.zz(), tol) << c.voronoi;
        EXPECT_NEAR(1.0 / c.divisor, t.xy(), tol) << c.voronoi;
        EXPECT_NEAR(0.0, t.xz(), tol) << c.voronoi;
        EXPECT_NEAR(0.5, zone.data()->stressVolume(), tol) << c.voronoi;
        EXPECT_EQ((std::vector<int>{0, 1}), lattice.endCodes);
        // The model is local to the loop and the lattice outlives it, so the binding is undone
        // before the model goes.
        lattice.bindModel(nullptr);
    }
}

// The springs passed in are matched with the zone's own end codes by their place in the list, not
// by identity. The first code is 2, so force and volume are both halved and the stress stays 2.
TEST_F(ZoneFixture, stressOfOtherSpringsTakesThisZonesEndCodesByPosition) {
    TestSpring& a = add({-1.5, 0, -1}, {-0.5, 0, -1}, 2);
    a.stressForce = DVect3(2, 0, 0);
    a.stressVolume = 1.0;
    add({-1, 0, -1}, {-1, 0, -0.5}, 0);
    Global global(nullptr);
    global.geometry().useVoronoi = false;

    zone.computeStressOf(&lattice, false, {&a});
    EXPECT_EQ((std::vector<int>{2}), lattice.endCodes);
    EXPECT_NEAR(2.0, zone.data()->stressTensor().xx(), tol); // (1/2 2 1) / (1/2 1)

    // The zone has two end codes, so a third spring has none to take, and the call raises.
    EXPECT_THROW(zone.computeStressOf(&lattice, false, {&a, &a, &a}), Exception);
}

// There is a force but no volume to divide by; the tensor must stay zero and not become infinite.
TEST_F(ZoneFixture, stressWithoutVolumeSharesStaysZero) {
    add({-1.5, 0, -1}, {-0.5, 0, -1}).stressForce = DVect3(3, 0, 0);
    Global global(nullptr);
    global.geometry().useVoronoi = false;
    zone.computeStress(&lattice, false);
    EXPECT_EQ(SymTensor(), zone.data()->stressTensor());
}

// Each spring adds its value times its unit direction over the mid-plane's area, for each
// mid-plane its line meets inside the zone. The line is taken as endless: one from x = -1.9 to
// -1.6 still counts at x = -1. The diagonal gives 0.7071 / 4 along x and y.
TEST_F(ZoneFixture, fluxCountsSpringLinesThroughTheMidPlanesInsideTheZone) {
    // Zone edge 2: every mid-plane has area 4.
    struct Case {
        const char* what;
        DVect3 p1, p2;
        DVect3 flux; // per unit value
    };
    const double r = 1.0 / std::sqrt(2.0);
    const Case cases[] = {
        {"along x through the centre", {-1.5, 0, -1}, {-0.5, 0, -1}, {0.25, 0, 0}},
        {"along -x", {-0.5, 0, -1}, {-1.5, 0, -1}, {-0.25, 0, 0}},
        {"diagonal in the x-y plane", {-1.5, -0.5, -1}, {-0.5, 0.5, -1}, {r / 4, r / 4, 0}},
        {"segment short of the plane: the line counts", {-1.9, 0.2, -1}, {-1.6, 0.2, -1}, {0.25, 0, 0}},
        {"line meets the mid-planes outside the zone", {-1.5, 0.9, -1}, {-0.5, 1.9, -1}, {0, 0, 0}},
        {"first end on the plane but outside the zone", {-1, 1.5, -1}, {-0.5, 1.5, -0.5}, {0, 0, 0}},
        {"first end on the plane inside the zone", {-1, 0.5, -1.5}, {-0.5, 0.5, -1.5}, {0.25, 0, 0}},
    };
    for (const Case& c : cases) {
        TestLattice l;
        TestSpring& s = l.addSpring(c.p1, c.p2);
        s.flowRate = 2.0;
        s.pressure = 3.0;
        s.relativePressure = -1.0;
        ZoneExport z(DCube(DVect3(-2, -1, -2), DVect3(0, 1, 0)));
        z.addSpring(&s, 0, true);
        // Three different values, one of them negative, so a flux that read another one's quantity
        // would show.
        const struct {
            DVect3 value;
            double scale;
        } kinds[] = {{z.matrixFlowRateFlux(&l, false), 2.0},
                     {z.matrixPressureFlux(&l, false), 3.0},
                     {z.relativeMatrixPressureFlux(&l, false), -1.0}};
        for (const auto& k : kinds)
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(k.scale * c.flux[a], k.value[a], tol) << c.what << " axis " << a;
        // A flux must not create a record, or a later request for fracture data could find one it
        // did not fill.
        EXPECT_EQ(nullptr, z.data()) << c.what;
    }
}

// Three unequal edges give each axis its own area: 2 x 4, 1 x 4 and 1 x 2. The spring starts at
// the zone's centre, on all three mid-planes, and runs along (1, 1, 1), so its unit components are
// equal and the results differ by area alone.
TEST_F(ZoneFixture, fluxDividesByTheMidPlaneAreasOfTheZone) {
    ZoneExport z(DCube(DVect3(0, 0, 0), DVect3(1, 2, 4))); // areas x 8, y 4, z 2
    TestSpring& s = lattice.addSpring({0.5, 1, 2}, {0.5 + 1, 1 + 1, 2 + 1});
    s.flowRate = 1.0;
    z.addSpring(&s, 0, true);
    const double n = 1.0 / std::sqrt(3.0);
    const DVect3 f = z.matrixFlowRateFlux(&lattice, false);
    EXPECT_NEAR(n / 8, f.x(), tol);
    EXPECT_NEAR(n / 4, f.y(), tol);
    EXPECT_NEAR(n / 2, f.z(), tol);
}

// The zone holds a crack, so each call has a spring to work on and needs the lattice to read it.
TEST_F(ZoneFixture, operationsWithoutLatticeRaise) {
    crack({-1.5, 0, -1}, {-0.5, 0, -1});
    EXPECT_THROW(zone.fractureData(nullptr, false, false, nullptr, false, false, false), Exception);
    EXPECT_THROW(zone.computeStress(nullptr, false), Exception);
    EXPECT_THROW(zone.matrixPressureFlux(nullptr, false), Exception);
}
