/*
 * Builds small grids of box-shaped zones and compares them with values worked out by hand:
 * numbering, shared faces, point, box and disk queries, activation, clearing and refused builds.
 * Each test makes its own GridSB, so expected zone numbers can be read from i + nx * (j + ny * k).
 * Activating a zone switches on its side of its six faces, and a face counts as a boundary while
 * exactly one side is on; the activation and clearing tests rest on that link.
 */
#include "sublattice/GridSB.h"
#include "sublattice/Face.h"
#include "sublattice/ZoneSB.h"

#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

DCube box(double x0, double y0, double z0, double x1, double y1, double z1) {
    return DCube(DVect3(x0, y0, z0), DVect3(x1, y1, z1));
}

// A grid of nx x ny x nz unit zones with its origin at (0, 0, 0).
void unitGrid(GridSB& g, int nx, int ny, int nz) { g.createZones(box(0, 0, 0, nx, ny, nz), 1.0, nullptr); }

// Turns zone pointers into zone numbers, so expectations can name zones by their place in the grid
// and a mismatch prints readable values.
std::set<int32_t> indices(const GridSB::ZoneSet& zones) {
    std::set<int32_t> out;
    for (const ZoneSB* z : zones)
        out.insert(z->index());
    return out;
}

// Returns the what() text of a std::exception, or "no error" when f returns normally, so a missing
// throw fails the comparison with a clear text. Anything not derived from std::exception passes
// through to the test runner.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(GridSB, zoneCountsAndCellSizesPerAxis) {
    struct Case {
        double edge;
        int32_t count;
        double cell;
    };
    // Zone size 1: a zone is at least that wide and less than twice as wide,
    // or the whole edge when the edge is shorter.
    const Case cases[] = {{0.5, 1, 0.5}, {1.0, 1, 1.0}, {1.9, 1, 1.9}, {2.0, 2, 1.0}, {5.5, 5, 1.1}};
    // The count is the edge divided by the zone size, rounded down but at least 1, and the cell is
    // edge / count: 5.5 gives 5 zones of 1.1, while 0.5 rounds to 0 and is raised to 1.
    for (const Case& c : cases) {
        GridSB g;
        // The origin is away from zero on each axis, so a count taken from the upper corner
        // instead of the edge length would show: edge 2.0 spans x from -1 to 1 and still needs 2
        // zones.
        g.createZones(box(-1, 2, 3, -1 + c.edge, 2 + c.edge, 3 + c.edge), 1.0, nullptr);
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(g.zoneCounts()[a], c.count) << "edge " << c.edge;
            EXPECT_NEAR(g.cellSize()[a], c.cell, 1e-12) << "edge " << c.edge;
        }
        EXPECT_EQ(g.zoneCount(), c.count * c.count * c.count);
        EXPECT_EQ(g.origin(), DVect3(-1, 2, 3));
        EXPECT_NEAR(g.boundingBox().upper().x(), -1 + c.edge, 1e-12);
    }
}

TEST(GridSB, zonesAreNumberedXFastestWithTheirBoxes) {
    GridSB g;
    g.createZones(box(0, 0, 0, 4, 6, 8), 2.0, nullptr); // 2 x 3 x 4 zones of 2 m
    ASSERT_EQ(g.zoneCount(), 24);
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t j = 0; j < 3; ++j)
            for (int32_t i = 0; i < 2; ++i) {
                // For the last zone, (1, 2, 3), this gives 1 + 2 * (2 + 3 * 3) = 23.
                const int32_t index = i + 2 * (j + 3 * k);
                const ZoneSB* z = g.zoneSB(index);
                EXPECT_EQ(z->index(), index);
                EXPECT_EQ(z->extent(), box(2 * i, 2 * j, 2 * k, 2 * i + 2, 2 * j + 2, 2 * k + 2));
                EXPECT_FALSE(z->isActive());
                EXPECT_EQ(g.findZoneIndex(z->extent().centre()), index);
                // -2 is neither a valid grid index nor the -1 of an unplaced zone, so an output
                // the call leaves unwritten is noticed.
                int32_t gi = -2, gj = -2, gk = -2;
                z->getGridIndices(gi, gj, gk);
                EXPECT_EQ((std::vector<int32_t>{i, j, k}), (std::vector<int32_t>{gi, gj, gk})) << index;
            }
    // a zone the grid has not placed
    ZoneSB loose(&g);
    // Starting from 0, a valid index, shows that the call itself writes the -1 values.
    int32_t gi = 0, gj = 0, gk = 0;
    loose.getGridIndices(gi, gj, gk);
    EXPECT_EQ((std::vector<int32_t>{-1, -1, -1}), (std::vector<int32_t>{gi, gj, gk}));
}

TEST(GridSB, interiorFacesAreSharedAndBoundaryFacesHaveOneSide) {
    GridSB g;
    unitGrid(g, 2, 1, 1);
    // 3 faces across x, 4 across y and 4 across z: two separate zones would have 12, and one is
    // shared.
    ASSERT_EQ(g.faces().size(), 11u);
    ZoneSB* z0 = g.zoneSB(0);
    ZoneSB* z1 = g.zoneSB(1);
    // Slots 0 to 2 are the lower x, y and z faces and slots 3 to 5 the upper ones, so slot 3 of
    // zone 0 and slot 0 of zone 1 are the same wall at x = 1.
    Face* shared = z0->face(3);
    EXPECT_EQ(shared, z1->face(0));
    EXPECT_EQ(shared->sideA().zone, 0);
    EXPECT_EQ(shared->sideB().zone, 1);
    for (int f = 0; f < 6; ++f) {
        if (f == 3) continue;
        EXPECT_EQ(z0->face(f)->sideA().zone, 0) << f;
        // Zone -1 marks a side with no zone behind it, which is how the outer faces of the grid
        // are told apart from shared ones.
        EXPECT_EQ(z0->face(f)->sideB().zone, -1) << f;
    }

    // Face count (nx + 1) ny nz + nx (ny + 1) nz + nx ny (nz + 1), each face
    // referenced by exactly the zones on its sides.
    GridSB h;
    unitGrid(h, 2, 3, 4);
    // 36 + 32 + 30 = 98 faces. The 24 zones have 144 slots, and the 46 interior faces fill two
    // each: 98 + 46 = 144.
    EXPECT_EQ(h.faces().size(), size_t(3 * 3 * 4 + 2 * 4 * 4 + 2 * 3 * 5));
    for (const Face* face : h.faces()) {
        for (const FaceSide* side : {&face->sideA(), &face->sideB()}) {
            if (side->zone < 0) continue;
            const ZoneSB* z = h.zoneSB(side->zone);
            int refs = 0;
            for (int f = 0; f < 6; ++f)
                refs += z->face(f) == face;
            // The link must hold both ways: the zone a side names has this face in one slot, not
            // in none and not in two.
            EXPECT_EQ(refs, 1);
        }
        // Side A is filled first, so a face with a single zone has its free side in B.
        EXPECT_GE(face->sideA().zone, 0);
    }
}

TEST(GridSB, faceCornersGoRoundTheRectangle) {
    GridSB g;
    // The edges are 1, 2 and 4 long, so swapped axes would give different corners; a zone size of
    // 10 exceeds them all and leaves one zone.
    g.createZones(box(1, 2, 3, 2, 4, 7), 10.0, nullptr); // one zone
    const ZoneSB* z = g.zoneSB(0);
    // Each face starts at its lowest corner and neighbouring corners differ on one axis, so the
    // four trace the outline without crossing it. Opposite faces turn the same way, so the order
    // does not tell which side is outward.
    const DVect3 expected[6][4] = {
        {{1, 2, 3}, {1, 4, 3}, {1, 4, 7}, {1, 2, 7}}, // x-min
        {{1, 2, 3}, {2, 2, 3}, {2, 2, 7}, {1, 2, 7}}, // y-min
        {{1, 2, 3}, {2, 2, 3}, {2, 4, 3}, {1, 4, 3}}, // z-min
        {{2, 2, 3}, {2, 4, 3}, {2, 4, 7}, {2, 2, 7}}, // x-max
        {{1, 4, 3}, {2, 4, 3}, {2, 4, 7}, {1, 4, 7}}, // y-max
        {{1, 2, 7}, {2, 2, 7}, {2, 4, 7}, {1, 4, 7}}, // z-max
    };
    for (uint32_t f = 0; f < 6; ++f) {
        IZoneSB::FaceCorners c;
        z->getFaceData(f, c);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(c.corner[k], expected[f][k]) << "face " << f << " corner " << k;
    }
    IZoneSB::FaceCorners untouched;
    // Face number 6 is one past the last. The marker lies outside the zone, so a corner written by
    // the call could not equal it.
    untouched.corner[0] = DVect3(9, 9, 9);
    z->getFaceData(6, untouched);
    EXPECT_EQ(untouched.corner[0], DVect3(9, 9, 9));
}

TEST(GridSB, findZoneIndexKeepsEveryPointOfTheClosedBoxAndNothingElse) {
    GridSB g;
    unitGrid(g, 2, 3, 4);
    // Comparisons with NaN are false, so a test that merely rejects p < lower or p > upper would
    // let it through to the conversion to an index.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        DVect3 p;
        int32_t zone;
    };
    // Two cases need care beyond dividing by the cell size. At the upper corner x / 1 = 2 is one
    // past the last column and must fall back to 1, while -0.5 would truncate to 0 and must be
    // refused first.
    const Case cases[] = {
        {{0.5, 0.5, 0.5}, 0},
        {{1.0, 0.5, 0.5}, 1}, // interior boundary: the upper zone
        {{1.5, 2.5, 3.5}, 1 + 2 * (2 + 3 * 3)},
        {{2.0, 3.0, 4.0}, 1 + 2 * (2 + 3 * 3)}, // upper corner: the last zone
        {{0.0, 0.0, 0.0}, 0},
        {{-0.5, 0.5, 0.5}, -1}, // below the origin: no mirrored zone
        {{0.5, -1e-9, 0.5}, -1},
        {{2.0 + 1e-9, 0.5, 0.5}, -1},
        {{0.5, 0.5, 4.5}, -1},
        {{nan, 0.5, 0.5}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.findZoneIndex(c.p), c.zone) << c.p.x() << "," << c.p.y() << "," << c.p.z();

    GridSB empty;
    EXPECT_EQ(empty.findZoneIndex(DVect3(0, 0, 0)), -1);
}

TEST(GridSB, activationSwitchesTheZonesSidesOfItsFaces) {
    GridSB g;
    unitGrid(g, 1, 1, 1);
    ZoneSB* z = g.zoneSB(0);
    // Each face here has one zone but no active side: being a boundary depends on activation, not
    // on lying at the edge of the grid.
    for (int f = 0; f < 6; ++f)
        EXPECT_FALSE(z->face(f)->isBoundary());
    EXPECT_EQ(g.activateZoneAt(true, DVect3(0.5, 0.5, 0.5)), z);
    EXPECT_TRUE(z->isActive());
    for (int f = 0; f < 6; ++f)
        EXPECT_TRUE(z->face(f)->isBoundary()) << f;
    g.activateZoneAt(true, DVect3(0.5, 0.5, 0.5)); // already active: no change
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(z->face(f)->activeSides(), 1);

    GridSB two;
    unitGrid(two, 2, 1, 1);
    Face* shared = two.zoneSB(0)->face(3);
    // From here the shared face's count goes 0, 1, 2, 1. A switch to the state a zone already has
    // must leave it alone, or this call would upset the count before the first activation.
    two.zoneSB(1)->setActive(false, nullptr); // inactive already: no change
    EXPECT_EQ(shared->activeSides(), 0);
    two.zoneSB(0)->setActive(true, nullptr);
    EXPECT_TRUE(shared->isBoundary());
    two.zoneSB(1)->setActive(true, nullptr);
    EXPECT_EQ(shared->activeSides(), 2);
    EXPECT_FALSE(shared->isBoundary());
    two.zoneSB(0)->setActive(false, nullptr);
    EXPECT_TRUE(shared->isBoundary());
    // This outer face has no second zone, so switching zone 0 off leaves it with no active side,
    // unlike the shared face above.
    EXPECT_FALSE(two.zoneSB(0)->face(0)->isBoundary());

    // x = 5 and z = -0.25 are both outside the grid. The call throws instead of returning null,
    // and the text repeats the point as it was passed.
    EXPECT_EQ(messageOf([&] { two.activateZoneAt(true, DVect3(5, 0.5, -0.25)); }),
              "Unable to locate zone at 5,0.5,-0.25");
}

TEST(GridSB, zonesInBoxAreThoseTheClosedBoxMeets) {
    GridSB g;
    unitGrid(g, 4, 4, 2);
    struct Case {
        DCube b;
        std::set<int32_t> zones;
    };
    const auto z = [](int i, int j, int k) { return i + 4 * (j + 4 * k); };
    // The third box has no thickness in z and still meets layer 0. The fourth reaches past the
    // grid and is cut back to the corner zone, 3 + 4 * (3 + 4) = 31.
    const Case cases[] = {
        {box(0.2, 0.2, 0.2, 0.8, 0.8, 0.8), {z(0, 0, 0)}},
        // Reaches 0.1 into the next zone on x at its lower y and z.
        {box(0.3, 0.2, 0.2, 1.1, 0.4, 0.4), {z(0, 0, 0), z(1, 0, 0)}},
        {box(1.5, 1.5, 0.5, 2.5, 2.5, 0.5), {z(1, 1, 0), z(2, 1, 0), z(1, 2, 0), z(2, 2, 0)}},
        {box(3.5, 3.5, 1.5, 9, 9, 9), {z(3, 3, 1)}},
        {box(5, 5, 5, 6, 6, 6), {}},
        {DCube(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indices(g.zonesInBox(c.b)), c.zones);
    // A box far larger than the grid takes every zone without sampling the
    // space around it.
    EXPECT_EQ(g.zonesInBox(box(-1e300, -1e300, -1e300, 1e300, 1e300, 1e300)).size(), 32u);
}

TEST(GridSB, zonesCrossedByDiskFollowTheDiskPlane) {
    GridSB g;
    unitGrid(g, 5, 5, 3);
    const auto z = [](int i, int j, int k) { return i + 5 * (j + 5 * k); };
    // The centre of the middle zone. The 17 zones expected for the huge radius are this one plus
    // two along each of the eight straight and diagonal directions, fewer than the 25 of the
    // layer.
    const DVect3 centre(2.5, 2.5, 1.5);
    // A horizontal disk of radius 1.2 stays in the middle layer: the centre
    // zone and its eight neighbours (the diagonals reach 0.85 from the centre
    // in x and y).
    std::set<int32_t> ring;
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i)
            ring.insert(z(i, j, 1));
    // The axis has length 2, so the result must depend on its direction and not its length.
    // Straight out, 2.5 + 1.2 = 3.7 is still in column 3.
    EXPECT_EQ(indices(g.zonesCrossedByDisk(centre, DVect3(0, 0, 2), 1.2)), ring);
    // A vertical disk (normal x) stays in the column x = 2.
    for (const ZoneSB* zone : g.zonesCrossedByDisk(centre, DVect3(1, 0, 0), 1.2))
        EXPECT_EQ(zone->index() % 5, 2);
    // Radius 0, a zero axis: the centre's zone.
    EXPECT_EQ(indices(g.zonesCrossedByDisk(centre, DVect3(0, 0, 0), 0.0)), std::set<int32_t>{z(2, 2, 1)});
    // A radius far beyond the grid samples only up to its far corner.
    EXPECT_EQ(indices(g.zonesCrossedByDisk(centre, DVect3(0, 0, 1), 1e300)).size(), 16u + 1u);
    // A disk that reaches no zone gives an empty set, not an error.
    EXPECT_TRUE(g.zonesCrossedByDisk(DVect3(50, 50, 50), DVect3(0, 0, 1), 1.0).empty());
}

TEST(GridSB, aFailedBuildLeavesTheGridEmpty) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        DCube b;
        double size;
        const char* message;
    };
    // Messages count axes from 1. NaN is not <= 0 either, so the size has to be tested as "not
    // greater than 0". In the last case each axis needs about 1e9 zones, which fits 32 bits, but
    // their product, 1e27, does not.
    const Case cases[] = {
        {box(0, 0, 0, 1, 1, 1), 0.0, "The sub-lattice zone size must be a positive length, not 0"},
        {box(0, 0, 0, 1, 1, 1), nan, "The sub-lattice zone size must be a positive length, not nan"},
        {box(0, 0, 0, 1, 0, 1), 1.0, "The sub-lattice box is empty or not finite on axis 2"},
        {box(0, 0, 0, 1, 1, inf), 1.0, "The sub-lattice box is empty or not finite on axis 3"},
        {DCube(), 1.0, "The sub-lattice box is empty or not finite on axis 1"},
        {box(0, 0, 0, 1e6, 1e6, 1e6), 1e-3, "The sub-lattice box needs more zones than a zone index reaches"},
    };
    for (const Case& c : cases) {
        GridSB g;
        unitGrid(g, 2, 2, 2);
        // The grid has zones, faces and an active zone before the refused build, so the checks
        // below show that old contents are dropped, not kept.
        g.zoneSB(0)->setActive(true, nullptr);
        EXPECT_EQ(messageOf([&] { g.createZones(c.b, c.size, nullptr); }), c.message);
        EXPECT_EQ(g.zoneCount(), 0);
        EXPECT_TRUE(g.faces().empty());
        EXPECT_TRUE(g.boundingBox().isEmpty());
        // This point was in zone 0 before the failed call, so a leftover origin or count would
        // still answer 0.
        EXPECT_EQ(g.findZoneIndex(DVect3(0.5, 0.5, 0.5)), -1);
    }
}

TEST(GridSB, modelBoxInFieldUnitsAndTheNodeStep) {
    ModelData m;
    m.useFieldUnits = true;
    // 10, 20 and 30 ft are 3.048, 6.096 and 9.144 m. The zone size passed below is in metres, so
    // 3.0 gives 1, 2 and 3 zones with edges of 3.048 m.
    m.subgridExtent = box(0, 0, 0, 10, 20, 30); // ft
    GridSB g;
    // With true as the second argument the build ends without the node step; with false, as below,
    // it goes on to the nodes.
    g.createZones(nullptr, true, m, 3.0, nullptr);
    EXPECT_EQ(g.zoneCounts()[0], 1);
    EXPECT_EQ(g.zoneCounts()[1], 2);
    EXPECT_EQ(g.zoneCounts()[2], 3);
    EXPECT_NEAR(g.boundingBox().upper().z(), 9.144, 1e-12);
    EXPECT_NEAR(g.zoneSB(0)->getVolume(false), 3.048 * 3.048 * 3.048, 1e-12);
    EXPECT_NEAR(g.zoneSB(0)->getVolume(true), 1000.0, 1e-9); // ft^3

    // The nodes need a model: without one the build says so and leaves no zones.
    EXPECT_EQ(messageOf([&] { g.createZones(nullptr, false, m, 3.0, nullptr); }),
              "Sub-lattice grid error creating Nodes And Connectivity Graph: GridSB::makeModel needs a model");
    // The six zones of the first, successful build are gone as well.
    EXPECT_EQ(g.zoneCount(), 0);
}

TEST(GridSB, softClearKeepsZonesAndFacesButSwitchesEverythingOff) {
    GridSB g;
    unitGrid(g, 2, 2, 1);
    // Leaving zone 3 off gives faces in each state: two active sides between 0 and 1, one between
    // 1 and 3, none on the outside of 3.
    for (int32_t i = 0; i < 3; ++i)
        g.zoneSB(i)->setActive(true, nullptr);
    g.zoneSB(1)->strainedSprings_ = 4;
    g.zoneSB(1)->totalSprings_ = 9;
    g.clear(false);
    EXPECT_EQ(g.zoneCount(), 4);
    EXPECT_EQ(g.faces().size(), size_t(3 * 2 + 2 * 3 + 2 * 2 * 2));
    for (int32_t i = 0; i < 4; ++i) {
        const ZoneSB* z = g.zoneSB(i);
        EXPECT_FALSE(z->isActive());
        EXPECT_EQ(z->strainedSprings_.load(), 0);
        EXPECT_EQ(z->totalSprings_, 0);
    }
    for (const Face* f : g.faces()) {
        // The count and the two flags are checked separately: a flag left on beside a count of 0
        // would make the next activation look as if it had already been done.
        EXPECT_EQ(f->activeSides(), 0);
        EXPECT_FALSE(f->sideA().active);
        EXPECT_FALSE(f->sideB().active);
    }
    // The sides still know their zones, so activation works as before.
    g.zoneSB(0)->setActive(true, nullptr);
    // The neighbour across this face, zone 1, was active before the clear. Had its side stayed on,
    // the face would now have two active sides and be no boundary.
    EXPECT_TRUE(g.zoneSB(0)->face(3)->isBoundary());
}

TEST(GridSB, accessorsRefuseIndicesOutsideTheirLists) {
    GridSB g;
    unitGrid(g, 2, 1, 1);
    EXPECT_THROW(g.zone(-1), std::out_of_range);
    EXPECT_THROW(g.zone(2), std::out_of_range);
    // createZones on a plain box makes zones and faces but no nodes, so even index 0 is out of
    // range here and in the two checks below.
    EXPECT_THROW(g.gridNode(0), std::out_of_range);
    EXPECT_THROW(g.zoneSB(0)->getNode(0), std::out_of_range);
    EXPECT_THROW(g.zoneSB(0)->face(3)->getNode(0), std::out_of_range);
    EXPECT_EQ(g.zoneSB(0)->face(0)->getSide(*g.zoneSB(1)), nullptr);
    // getSide finds the side that belongs to the given zone and returns the address of that side's
    // own node list, not of a copy. Above, zone 1 does not touch the face, which gives null.
    EXPECT_EQ(g.zoneSB(0)->face(3)->getSide(*g.zoneSB(1)), &g.zoneSB(0)->face(3)->sideB().nodes);

    // Both sides of a face taken.
    FaceSide side;
    side.zone = 0;
    EXPECT_EQ(messageOf([&] { g.zoneSB(0)->face(3)->populateSide(side); }), "Error polulating face side");

    const ZoneSB* z = g.zoneSB(0);
    EXPECT_STREQ(z->getTypeName(), "ZoneSB");
    EXPECT_EQ(z->convertToType(0x4E5DEEAD), static_cast<const void*>(z));
    // The interface pointer is formed before the cast to void, because a base class part may have
    // another address than the whole object, and a void pointer can no longer be adjusted.
    EXPECT_EQ(z->convertToType(0x6E5DEEAD), static_cast<const void*>(static_cast<const IZoneSB*>(z)));
}

TEST(GridSB, runPerZoneCallsEveryZoneOnceAndRaisesAWorkerFailure) {
    GridSB g;
    unitGrid(g, 7, 5, 3);
    // Shared by all workers of one run. The counters are atomic because zones may run on different
    // threads, and as atomics cannot be copied or moved, the vector gets its full size at
    // construction.
    struct Tally {
        std::vector<std::atomic<int>> calls;
        int32_t failAt;
    };
    // The same results are expected from a pool made with 0 threads and from one made with 3.
    for (uint32_t threads : {0u, 3u}) {
        morvel::ThreadPool pool(threads);
        Tally tally{std::vector<std::atomic<int>>(size_t(g.zoneCount())), -1};
        // Captures nothing and reaches the tally through the data pointer, so the tally must
        // outlive each run. A failAt of -1 matches no zone.
        auto fn = [](uint32_t zone, uint32_t, void* data) {
            auto* t = static_cast<Tally*>(data);
            t->calls[zone].fetch_add(1);
            if (int32_t(zone) == t->failAt) throw Exception("zone %1 failed", int32_t(zone));
        };
        // The second pass reuses the same pool, so each zone must end at exactly 2: a skipped zone
        // would show less, a repeated one more.
        for (int pass = 0; pass < 2; ++pass)
            g.zones().runPerZone(fn, &tally, &pool);
        for (const std::atomic<int>& c : tally.calls)
            EXPECT_EQ(c.load(), 2) << threads << " threads";

        // Zone 40 of 105 is cell (5, 0, 1). An exception that escapes a thread ends the program,
        // so the run has to carry it back to the caller. The counts are not compared after this.
        tally.failAt = 40;
        EXPECT_EQ(messageOf([&] { g.zones().runPerZone(fn, &tally, &pool); }), "zone 40 failed");
    }
}
