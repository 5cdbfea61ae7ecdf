/*
 * Checks how exclusion shapes classify single lattice points and how the linked list that owns
 * such shapes deletes them. A point goes through the helper test, which hands a state word to the
 * shape's testPoint and returns both the exclusion answer and the changed word, so a case can tell
 * removing a point from marking it. Axis-aligned cases pin exact boundary values by hand, while
 * tilted shapes are compared with the inside tests in Util on seeded random points. The list cases
 * use a shape that counts its own destructions.
 */
#include "assembly/Global.h"
#include "generation/ArcExclude.h"
#include "generation/ExcludeContainer.h"
#include "generation/InfinitePlaneExclude.h"
#include "generation/InfiniteRollerExclude.h"
#include "generation/RectExclude.h"
#include "generation/TriangExclude.h"
#include "geometry/Util.h"

#include "gorsk/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace morvellattice;

namespace {

// The union of the three per-axis fixity bits 0x10000, 0x20000 and 0x40000.
constexpr uint64_t fixAll = 0x70000;
constexpr uint64_t excavated = 0x40000000;
constexpr uint64_t own = 0x8000000000;
// Shares no bit with the three masks above, so a result shows whether a shape replaced the
// incoming word, cleared it or left it alone.
constexpr uint64_t garbage = 0xF00000000000F;
constexpr double deg = 0.017453292519943295;

struct Verdict {
    bool excluded;
    uint64_t bits;
};

// The word is taken by value and testPoint changes this local copy, so the caller's value stays as
// it was and comes back only through the verdict.
Verdict test(Exclude& region, const DVect3& p, uint64_t bits = 0, double scale = 1.0, bool useModelBox = false) {
    const bool e = region.testPoint(p, bits, scale, useModelBox);
    return {e, bits};
}

// Supplies the exclusion box that rollers consult when useModelBox is true: x within 12 of the
// origin, y and z within 5. Without that flag the roller's own plane decides.
class RollerTest : public ::testing::Test {
protected:
    RollerTest() : model(nullptr) {
        const Global::Range box[3] = {{-12.0, 12.0}, {-5.0, 5.0}, {-5.0, 5.0}};
        for (int i = 0; i < 3; ++i)
            model.geometry().exclusionBox[i] = box[i];
    }
    // Plane at x (or the axis) = -10 / +10, band 0.5 per unit scale.
    std::unique_ptr<InfiniteRollerExclude> roller(int axis, bool upper, double position) {
        auto r = std::make_unique<InfiniteRollerExclude>(model);
        r->axis = axis;
        r->upperSide = upper;
        r->position = position;
        r->bandWidth = 0.5;
        return r;
    }
    Global model;
};

} // namespace

TEST_F(RollerTest, cutsItsHalfSpaceAndFixesABandInsideThePlane) {
    struct Case {
        bool upper;
        double x;
        bool excluded;
        uint64_t bits;
    };
    // scale 2: band t = 1.
    const Case cases[] = {
        {false, -10.5, true, 0},     {false, -10.0, false, fixAll}, {false, -9.0001, false, fixAll},
        {false, -9.0, false, 0},     {false, 0.0, false, 0},        {true, 10.5, true, 0},
        {true, 10.0, false, fixAll}, {true, 9.0001, false, fixAll}, {true, 9.0, false, 0},
    };
    for (const Case& c : cases) {
        auto r = roller(0, c.upper, c.upper ? 10.0 : -10.0);
        // Starting from garbage shows that the roller overwrites the word: even an excluded point
        // comes back with 0. The band is half-open. For the lower plane at -10 with width 1, x =
        // -10 is kept and fixed, -9.0001 is still fixed, and -9.0 is free.
        const Verdict v = test(*r, DVect3(c.x, 0.3, -0.2), garbage, 2.0);
        EXPECT_EQ(c.excluded, v.excluded) << "upper " << c.upper << " x " << c.x;
        EXPECT_EQ(c.bits, v.bits) << "upper " << c.upper << " x " << c.x;
    }
}

TEST_F(RollerTest, calibrationOrFarFieldFixesOnlyTheRollerAxis) {
    const uint64_t axisBit[3] = {0x10000, 0x20000, 0x40000};
    for (int axis = 0; axis < 3; ++axis) {
        // Mode 0 is the plain roller, 1 sets calibrationMode and 2 sets rollerFarField. Either
        // flag narrows the fixity from all axes to the roller's own.
        for (int mode = 0; mode < 3; ++mode) {
            auto r = roller(axis, false, -1.0);
            r->calibrationMode = mode == 1;
            r->rollerFarField = mode == 2;
            DVect3 p(0.0, 0.0, 0.0);
            // The plane is at -1 and the band 0.5 wide at scale 1, so -0.8 lies 0.2 inside the
            // plane and within the band.
            p[axis] = -0.8;
            EXPECT_EQ(mode == 0 ? fixAll : axisBit[axis], test(*r, p).bits) << axis << " " << mode;
        }
    }
}

TEST_F(RollerTest, modelBoxReplacesThePlane) {
    auto r = roller(0, false, -10.0);
    // Below the plane but inside the exclusion box: kept, with fixity.
    Verdict v = test(*r, DVect3(-11.0, 0.0, 0.0), 0, 1.0, true);
    EXPECT_FALSE(v.excluded);
    // The point is a full unit beyond the plane, more than the 0.5 band, and still gets fixity:
    // the band limits the inner side but not the outer one.
    EXPECT_EQ(fixAll, v.bits);
    // The box is closed; beyond it on any axis the point is excluded.
    EXPECT_FALSE(test(*r, DVect3(-12.0, 5.0, -5.0), 0, 1.0, true).excluded);
    EXPECT_TRUE(test(*r, DVect3(-12.001, 0.0, 0.0), 0, 1.0, true).excluded);
    EXPECT_TRUE(test(*r, DVect3(0.0, 0.0, 5.001), 0, 1.0, true).excluded);
}

TEST_F(RollerTest, unknownAxisOrNoBandGivesNothing) {
    // Axis 3 names no coordinate. With the plane at 100, each x below would be cut if any axis
    // were assumed.
    auto r = roller(3, false, 100.0);
    for (double x : {-50.0, 0.0, 99.9}) {
        const Verdict v = test(*r, DVect3(x, 0.0, 0.0), garbage);
        EXPECT_FALSE(v.excluded);
        EXPECT_EQ(0u, v.bits);
    }
    // The model box does not depend on the roller axis, so x = 20 is still excluded by the limit
    // of 12.
    EXPECT_TRUE(test(*r, DVect3(20.0, 0.0, 0.0), 0, 1.0, true).excluded);

    auto noBand = roller(0, false, -10.0);
    noBand->bandWidth = 0.0;
    // A half-open band of zero width is empty, so even a point exactly on the plane gets no
    // fixity.
    EXPECT_EQ(0u, test(*noBand, DVect3(-10.0, 0.0, 0.0)).bits);
}

TEST(PlaneExclude, marksAStrictSlabOnlyWithItsOwnResolution) {
    InfinitePlaneExclude plane;
    plane.setGeometry(0.0, 0.0, DVect3(1.0, 2.0, 3.0), 0.5, false, nullptr);
    EXPECT_EQ(DVect3(0.0, 0.0, 1.0), plane.planeNormal);
    // The point lies exactly on the plane, yet without the own-resolution flag nothing is marked.
    Verdict v = test(plane, DVect3(0.0, 0.0, 3.0));
    EXPECT_FALSE(v.excluded);
    EXPECT_EQ(0u, v.bits);

    plane.setGeometry(0.0, 0.0, DVect3(1.0, 2.0, 3.0), 0.5, true, nullptr);
    // The distance from z = 3 is 0.49, under the 0.5 half-thickness; x and y play no part. At 3.5
    // and 2.5 the distance equals 0.5 and the mark is gone, so both faces are open.
    v = test(plane, DVect3(50.0, -7.0, 3.49));
    EXPECT_FALSE(v.excluded);
    EXPECT_EQ(own, v.bits);
    EXPECT_EQ(0u, test(plane, DVect3(0.0, 0.0, 3.5)).bits);
    EXPECT_EQ(0u, test(plane, DVect3(0.0, 0.0, 2.5)).bits);

    // Dip 90, dip direction 90: a vertical plane facing east.
    plane.setGeometry(90 * deg, 90 * deg, DVect3(1.0, 0.0, 0.0), 0.5, true, nullptr);
    EXPECT_EQ(own, test(plane, DVect3(1.4, 30.0, -20.0)).bits);
    EXPECT_EQ(0u, test(plane, DVect3(1.6, 0.0, 0.0)).bits);
}

TEST(BoxExclude, containsFacesAndCornersAndClearsBitsOutside) {
    RectExclude box;
    // x in [9, 11], y in [20, 24], z in [27, 33].
    box.setGeometry(0.0, 0.0, DVect3(10.0, 20.0, 30.0), 2.0, 4.0, 6.0, false, nullptr);
    for (const DVect3& p : {DVect3(9, 20, 27), DVect3(11, 24, 33), DVect3(11, 22, 30), DVect3(10, 22, 30)}) {
        const Verdict v = test(box, p, garbage);
        EXPECT_TRUE(v.excluded);
        EXPECT_EQ(excavated, v.bits);
    }
    for (const DVect3& p : {DVect3(11.001, 22, 30), DVect3(10, 19.999, 30), DVect3(10, 22, 33.001)}) {
        const Verdict v = test(box, p, garbage);
        // Outside, the box clears the incoming word to 0, whereas the arc and prism leave it
        // unchanged.
        EXPECT_FALSE(v.excluded);
        EXPECT_EQ(0u, v.bits);
    }
    // With its own resolution the same box stops excluding points and marks them instead.
    box.setGeometry(0.0, 0.0, DVect3(10.0, 20.0, 30.0), 2.0, 4.0, 6.0, true, &box);
    const Verdict v = test(box, DVect3(9, 20, 27));
    EXPECT_FALSE(v.excluded);
    EXPECT_EQ(own, v.bits);
    EXPECT_EQ(&box, box.owner);
}

TEST(BoxExclude, orientedBoxAgreesWithTheInsideTest) {
    const double dip = 35 * deg, dd = 250 * deg;
    const DVect3 centre(3.0, -2.0, 1.0);
    RectExclude box;
    box.setGeometry(dip, dd, centre, 4.0, 3.0, 2.0, false, nullptr);
    Random::Seed(7);
    int inside = 0;
    for (int i = 0; i < 4000; ++i) {
        const DVect3 p =
            centre + DVect3(Random::Uniform() - 0.5, Random::Uniform() - 0.5, Random::Uniform() - 0.5) * 9.0;
        const bool expected = Util::checkInsideRectangularVolume(p, dip, dd, centre, 4.0, 3.0, 2.0);
        EXPECT_EQ(expected, test(box, p).excluded) << i;
        inside += expected;
    }
    // Guards against agreement on an almost empty sample. The box volume is 24 in a sampling cube
    // of 729, so about 132 of the 4000 points should fall inside.
    EXPECT_GT(inside, 50);
}

TEST(ArcExclude, sectorAboutTheAxisIncludesItsBounds) {
    // Dip 0, dip direction 0: the axis runs north from the origin, the angle
    // is measured from east towards up.
    ArcExclude arc;
    // Dip and dip direction are in radians but the sector angle is in degrees. The thickness of 4
    // is a diameter, hence the radius of 2 checked below.
    arc.setGeometry(0.0, 0.0, DVect3(0.0, 0.0, 0.0), 0.0, 10.0, 90.0, 4.0, false, nullptr);
    EXPECT_EQ(DVect3(0.0, 10.0, 0.0), arc.axisEnd);
    EXPECT_DOUBLE_EQ(2.0, arc.radius);
    struct Case {
        DVect3 p;
        bool inside;
    };
    const double c45 = std::sqrt(0.5);
    const Case cases[] = {
        {{1.0, 5.0, 0.0}, true},     // phi = 0
        {{0.0, 5.0, 1.0}, true},     // phi = 90 = angle
        {{c45, 5.0, c45}, true},     // phi = 45
        {{2.0, 5.0, 0.0}, true},     // at the radius
        {{2.001, 5.0, 0.0}, false},  // beyond it
        {{1.0, 0.0, 0.0}, true},     // axis start
        {{1.0, 10.0, 0.0}, true},    // axis end
        {{1.0, -0.001, 0.0}, false}, // before the start
        {{1.0, 10.001, 0.0}, false}, // past the end
        {{-0.01, 5.0, 1.0}, false},  // just past 90 degrees
        {{-1.0, 5.0, 0.0}, false},   // 180
        {{0.0, 5.0, -1.0}, false},   // 270
    };
    for (const Case& c : cases) {
        const Verdict v = test(arc, c.p, garbage);
        EXPECT_FALSE(v.excluded);
        // The arc reports through the word alone: inside, the garbage is replaced by the excavated
        // bit; outside, it survives.
        EXPECT_EQ(c.inside ? excavated : garbage, v.bits) << c.p.x() << " " << c.p.y() << " " << c.p.z();
    }

    // Cases 9 to 11 failed above on angle alone, so a full circle takes them in. The indices
    // depend on the order of the table.
    arc.setGeometry(0.0, 0.0, DVect3(0.0, 0.0, 0.0), 0.0, 10.0, 360.0, 4.0, true, nullptr);
    for (const Case& c : {cases[9], cases[10], cases[11]})
        EXPECT_EQ(own, test(arc, c.p).bits);
}

TEST(ArcExclude, tiltedSectorAgreesWithTheInsideTest) {
    const double dip = 30 * deg, dd = 120 * deg, angle = 135.0;
    const DVect3 origin(1.0, 2.0, -3.0);
    ArcExclude arc;
    arc.setGeometry(dip, dd, origin, 0.0, 6.0, angle, 3.0, false, nullptr);
    Random::Seed(11);
    int inside = 0;
    for (int i = 0; i < 4000; ++i) {
        const DVect3 p = arc.axisStart + (arc.axisEnd - arc.axisStart) * 0.5 +
                         DVect3(Random::Uniform() - 0.5, Random::Uniform() - 0.5, Random::Uniform() - 0.5) * 7.0;
        // This function wants the angle in radians and a radius, so 135 degrees is converted and
        // the thickness of 3 becomes 1.5.
        const bool expected = Util::checkInsideCylinder(p, dip, dd, origin, 6.0, angle * deg, 1.5);
        EXPECT_EQ(expected, test(arc, p).bits == excavated) << i;
        inside += expected;
    }
    EXPECT_GT(inside, 100);
}

TEST(ArcExclude, regionWithoutVolumeContainsNothing) {
    struct Case {
        double length, thickness;
    };
    // With inclusive bounds, the origin would satisfy a zero length or a zero radius, so a region
    // without volume has to be rejected as such.
    for (const Case c : {Case{0.0, 4.0}, Case{10.0, 0.0}}) {
        ArcExclude arc;
        arc.setGeometry(0.0, 0.0, DVect3(0.0, 0.0, 0.0), 0.0, c.length, 360.0, c.thickness, true, nullptr);
        for (const DVect3& p : {DVect3(0, 0, 0), DVect3(0, 5, 0), DVect3(1, 0, 0), DVect3(-3, 7, 2)})
            EXPECT_EQ(0u, test(arc, p).bits) << c.length << " " << c.thickness;
    }
}

TEST(PrismExclude, marksItsInsideAndNeverRemoves) {
    // Triangle counter-clockwise from above, extruded 2 down.
    TriangExclude prism;
    // Dip and dip direction steer the extrusion rather than describe the triangle: this one is
    // horizontal, and dip 90 sends the prism straight down.
    prism.setGeometry(90 * deg, 0.0, DVect3(0, 0, 0), DVect3(3, 0, 0), DVect3(0, 3, 0), 2.0, &prism);
    EXPECT_EQ(0u, prism.ownResolution);
    // An interior point, then a corner, the top face, the bottom face and the slanted side x + y =
    // 3, all of which count as inside.
    for (const DVect3& p :
         {DVect3(1, 1, -1), DVect3(0, 0, 0), DVect3(1, 1, 0), DVect3(1, 1, -2), DVect3(1.5, 1.5, -1)}) {
        const Verdict v = test(prism, p, garbage);
        EXPECT_FALSE(v.excluded);
        EXPECT_EQ(excavated, v.bits) << p.x() << " " << p.y() << " " << p.z();
    }
    for (const DVect3& p : {DVect3(1, 1, 0.01), DVect3(1, 1, -2.01), DVect3(1.6, 1.6, -1), DVect3(-0.01, 1, -1)})
        EXPECT_EQ(garbage, test(prism, p, garbage).bits) << p.x() << " " << p.y() << " " << p.z();

    // Clockwise corners: nothing is inside.
    TriangExclude reversed;
    // The same triangle with two corners swapped. The point tested was inside the prism above, so
    // callers must keep the corner order.
    reversed.setGeometry(90 * deg, 0.0, DVect3(0, 0, 0), DVect3(0, 3, 0), DVect3(3, 0, 0), 2.0, nullptr);
    EXPECT_EQ(0u, test(reversed, DVect3(1, 1, -1)).bits);
}

TEST(PrismExclude, tiltedPrismAgreesWithTheInsideTest) {
    const double dip = 60 * deg, dd = 200 * deg;
    const DVect3 p0(0, 0, 0), p1(4, 1, 0.5), p2(1, 4, -0.5);
    TriangExclude prism;
    prism.setGeometry(dip, dd, p0, p1, p2, 3.0, nullptr);
    Random::Seed(5);
    int inside = 0;
    for (int i = 0; i < 4000; ++i) {
        const DVect3 p = DVect3(Random::Uniform() * 8 - 3, Random::Uniform() * 8 - 3, Random::Uniform() * 8 - 5);
        const bool expected = Util::checkInsideTriangularVolume(p, dip, dd, p0, p1, p2, 3.0);
        EXPECT_EQ(expected, test(prism, p).bits == excavated) << i;
        inside += expected;
    }
    EXPECT_GT(inside, 50);
}

namespace {

// Counts its destructions.
class CountedExclude : public Exclude {
public:
    // The owner is a member of the base class, so it is assigned in the body and not in the
    // initializer list. The counter must outlive the object.
    CountedExclude(const void* o, int* deaths) : deaths_(deaths) { owner = o; }
    ~CountedExclude() override { ++*deaths_; }

private:
    int* deaths_;
};

std::vector<Exclude*> listOf(const ExcludeContainer& c) {
    std::vector<Exclude*> out;
    for (Exclude* r = c.head(); r; r = r->next)
        out.push_back(r);
    return out;
}

} // namespace

TEST(ExcludeList, newestFirstAndRemovesOnlyTheFirstRegionOfAnOwner) {
    int deaths = 0;
    // Owners are matched by address, so a and b are different owners although both hold 0.
    const int a = 0, b = 0;
    auto* first = new CountedExclude(&a, &deaths);
    auto* second = new CountedExclude(&b, &deaths);
    auto* third = new CountedExclude(&a, &deaths);
    {
        // The inner block ends the list's life before the final count, which shows that its
        // destructor deletes the region still linked.
        ExcludeContainer list;
        list.pushFront(first);
        list.pushFront(second);
        list.pushFront(third);
        EXPECT_EQ((std::vector<Exclude*>{third, second, first}), listOf(list));

        const int stranger = 0;
        list.removeByOwner(&stranger);
        EXPECT_EQ(0, deaths);

        // Third and first share this owner. The search starts at the newest, so third goes now and
        // first needs a second call.
        list.removeByOwner(&a);
        EXPECT_EQ(1, deaths);
        EXPECT_EQ((std::vector<Exclude*>{second, first}), listOf(list));
        list.removeByOwner(&a);
        EXPECT_EQ((std::vector<Exclude*>{second}), listOf(list));
        EXPECT_EQ(2, deaths);
    }
    EXPECT_EQ(3, deaths);

    ExcludeContainer list;
    list.pushFront(new CountedExclude(nullptr, &deaths));
    list.pushFront(new CountedExclude(nullptr, &deaths));
    // Deletes both regions, taking the count from 3 to 5, and resets the head, so the list's
    // destructor finds nothing left to delete.
    list.clear();
    EXPECT_EQ(nullptr, list.head());
    EXPECT_EQ(5, deaths);
}
