/*
 * Checks how a zone grid cuts the model box into equal zones and sorts a lattice's springs and
 * nodes into them. The layout tests need no lattice and look at zone counts, edges, index order,
 * units and point location. The fixture tests place a few springs by hand and read back each
 * zone's parallel lists of springs, end codes and owner flags. The last group sorts a large seeded
 * lattice with several thread counts and compares the lists with a serial build or with springs
 * mapped one at a time, also when a spring outside the box stops the build.
 */
#include "ZoneTestLattice.h"

#include "assembly/Global.h"
#include "model/ModelData.h"
#include "zones/Grid.h"
#include "zones/ZoneExport.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace morvellattice;
using zonetest::TestLattice;
using zonetest::TestSpring;

namespace {

// Absolute, not relative: the lengths and volumes compared with it are at most a few tens, so
// rounding in a division or a foot conversion stays well below it.
constexpr double tol = 1e-12;

// The box is placed by the grid, not here: length runs over x from -l to 0, width over y from -w/2
// to w/2, height over z from -h to 0. Lengths are in metres unless the caller sets useFieldUnits
// afterwards.
ModelData box(double l, double w, double h) {
    ModelData m;
    m.length = l;
    m.width = w;
    m.height = h;
    return m;
}

// A model of L = 2, W = 2, H = 2 (x -2..0, y -1..1, z -2..0) with its own
// hand-built lattice; spacing 1 gives 2 x 2 x 2 zones of edge 1.
class SortedLattice : public ::testing::Test {
protected:
    // The body runs after the members exist, so the lattice is handed over once global is
    // complete. The grid is declared last and therefore destroyed first, while the springs its
    // zones point to are still alive.
    SortedLattice() : model(box(2, 2, 2)) { global.adoptLattice(lattice); }

    // May be called repeatedly in one test; each build replaces the lists of the one before.
    // Springs and nodes must be in the lattice before the call, as later additions are not sorted.
    void build(bool springs, bool nodes) { grid.build(global, model, 1.0, springs, nodes); }
    // Needs a built grid and a point inside the box. Outside it locateZone gives -1, which is no
    // zone index.
    ZoneExport& zoneAt(const DVect3& p) { return *grid.zoneExport(grid.locateZone(p)); }

    Global global{nullptr};
    TestLattice* lattice = new TestLattice; // owned by global
    ModelData model;
    Grid grid;
};

// Turns the outcome of a build into a string that tests can compare. The grid is the caller's, so
// whatever was sorted before the exception can still be inspected afterwards.
std::string buildFailure(Grid& grid, Global& global, const ModelData& model, bool springs, bool nodes) {
    try {
        grid.build(global, model, 1.0, springs, nodes);
    } catch (const Exception& e) {
        return e.what();
    }
    return "no failure";
}

} // namespace

// The count per axis is floor(extent / spacing) but at least one, and the edge is then stretched
// to fill the extent: 10 / 3 gives 3 zones of 3.33, 10 / 6 gives 1 zone of 10. A zero or negative
// spacing also gives one zone, and a zero extent one zone of edge 0.
TEST(ZoneGridLayout, zoneCountIsTheFlooredRatioOrOneBelowTwo) {
    struct Case {
        double extent, spacing;
        int32_t count;
        double edge;
    };
    const Case cases[] = {
        {10, 3, 3, 10.0 / 3}, {10, 6, 1, 10},  {10, 20, 1, 10}, {10, 2.5, 4, 2.5},
        {10, 0, 1, 10},       {10, -4, 1, 10}, {0, 1, 1, 0},
    };
    // No lattice is adopted, yet build is asked for both springs and nodes below; it must lay out
    // the zones all the same.
    Global global(nullptr);
    for (const Case& c : cases) {
        Grid grid;
        grid.build(global, box(c.extent, c.extent, c.extent), c.spacing, true, true);
        const std::string what = std::to_string(c.extent) + " / " + std::to_string(c.spacing);
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(c.count, grid.zoneCounts()[a]) << what;
            EXPECT_NEAR(c.edge, grid.zoneSize()[a], tol) << what;
        }
        EXPECT_EQ(c.count * c.count * c.count, grid.zoneCount()) << what;
    }
}

// Spacing 2 divides each extent exactly, so the corners can be written down. For i = 1, j = 2, k =
// 3 the index is 1 + 2 (2 + 3 x 3) = 23, the last of 24, with its lower corner at (-2, 1, -2).
TEST(ZoneGridLayout, zonesTileTheModelBoxWithXFastestThenYThenZ) {
    Global global(nullptr);
    Grid grid;
    grid.build(global, box(4, 6, 8), 2.0, false, false); // 2 x 3 x 4 zones of edge 2
    ASSERT_EQ(24, grid.zoneCount());
    EXPECT_EQ(DVect3(-4, -3, -8), grid.origin());
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 2; ++i) {
                const int32_t index = i + 2 * (j + 3 * k);
                const auto* z = static_cast<const IZoneExport*>(grid.zone(index));
                const DCube e = z->extent();
                EXPECT_NEAR(-4 + 2 * i, e.lower().x(), tol) << index;
                EXPECT_NEAR(-3 + 2 * j, e.lower().y(), tol) << index;
                EXPECT_NEAR(-8 + 2 * k, e.lower().z(), tol) << index;
                EXPECT_NEAR(8.0, z->volume(false), tol) << index;
                // The way back from point to index must agree with the layout, otherwise springs
                // would be listed in a zone whose extent does not hold them.
                EXPECT_EQ(index, grid.locateZone(e.centre())) << index;
            }
    EXPECT_EQ(0, grid.locateZone(grid.origin() + grid.zoneSize() * 0.5));
}

// The model's 100 x 50 x 20 ft become 30.48 x 15.24 x 6.096 m, so y starts at -7.62. The spacing
// argument is not converted: 10 means 10 m and gives 3 zones along x, where 10 ft would give 10.
TEST(ZoneGridLayout, fieldUnitModelIsConvertedToMetres) {
    Global global(nullptr);
    ModelData model = box(100, 50, 20);
    model.useFieldUnits = true;
    Grid grid;
    grid.build(global, model, 10.0, false, false);
    EXPECT_NEAR(-30.48, grid.origin().x(), tol);
    EXPECT_NEAR(-7.62, grid.origin().y(), tol);
    EXPECT_NEAR(-6.096, grid.origin().z(), tol);
    EXPECT_EQ(3, grid.zoneCounts()[0]); // floor(30.48 / 10)
    // The last zone must end on the far faces of the converted box, which shows that the edges
    // were stretched from the converted lengths too.
    const DCube last = grid.zone(grid.zoneCount() - 1)->extent();
    EXPECT_NEAR(0.0, last.upper().x(), tol);
    EXPECT_NEAR(7.62, last.upper().y(), tol);
}

// Each axis of the first box would have 1e7 zones, which fits an int32_t, but their product of
// 1e21 does not. A negative or NaN extent is refused as well, and after the refusals the grid
// still has no zones.
TEST(ZoneGridLayout, refusesUnreasonableGrids) {
    Global global(nullptr);
    Grid grid;
    EXPECT_THROW(grid.build(global, box(1e4, 1e4, 1e4), 1e-3, false, false), Exception);
    EXPECT_THROW(grid.build(global, box(-1, 1, 1), 1.0, false, false), Exception);
    EXPECT_THROW(grid.build(global, box(std::nan(""), 1, 1), 1.0, false, false), Exception);
    EXPECT_EQ(0, grid.zoneCount());
}

// Each axis has to be checked by itself before the index is formed. At x = 0.2 the x number would
// be 3, and 3 + 3 (1 + 3) = 15 is a valid index of a zone in the next row, so a check of the final
// index alone would miss it.
TEST(ZoneGridLocate, pointsOutsideOnAnyAxisAreOutside) {
    // 3 x 3 x 3 zones of edge 1 over x -3..0, y -1.5..1.5, z -3..0.
    Global global(nullptr);
    Grid grid;
    grid.build(global, box(3, 3, 3), 1.0, false, false);
    const double nan = std::nan("");
    struct Case {
        DVect3 p;
        int32_t zone;
    };
    // The maximum faces belong to the last zone although zones are otherwise closed-open, so nodes
    // lying on the model's boundary are still found. The 1e300 and NaN rows cover values that
    // cannot be converted to an integer zone number.
    const Case cases[] = {
        {{-2.5, -1.0, -2.5}, 0},
        {{-3.0, -1.5, -3.0}, 0},             // minimum corner
        {{-2.0, -1.0, -2.5}, 1},             // zones are closed-open
        {{0.0, 1.5, 0.0}, 26},               // maximum corner: last zone
        {{0.0, 0.0, -1.5}, 2 + 3 * (1 + 3)}, // on the maximum x face
        {{0.2, 0.0, -1.5}, -1},              // beyond max x in a middle row
        {{-3.2, 0.0, -1.5}, -1},             // below min x in a middle row
        {{-1.5, 1.6, -1.5}, -1},             // beyond max y in a middle layer
        {{-1.5, -1.6, -1.5}, -1},
        {{-1.5, 0.0, 0.1}, -1},
        {{-1.5, 0.0, -3.1}, -1},
        {{-0.5, 1.7, -2.5}, -1}, // would fold into the next layer
        {{1e300, 0.0, -1.5}, -1},
        {{-1.5, -1e300, -1.5}, -1},
        {{nan, 0.0, -1.5}, -1},
        {{-1.5, 0.0, nan}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.zone, grid.locateZone(c.p)) << c.p.x() << " " << c.p.y() << " " << c.p.z();
}

// A cleared grid must not be told apart from one that was never built. Locating a point or asking
// for a node gives a plain "none", while asking for a zone by index raises.
TEST(ZoneGridEmpty, answersAsAGridWithoutZones) {
    Global global(nullptr);
    Grid built;
    built.build(global, box(2, 2, 2), 1.0, false, false);
    built.clear();
    Grid fresh;
    for (Grid* g : {&fresh, &built}) {
        EXPECT_EQ(0, g->zoneCount());
        EXPECT_EQ(-1, g->locateZone(DVect3(-0.5, 0, -0.5)));
        EXPECT_EQ(0, g->nodeCount());
        EXPECT_EQ(nullptr, g->node(0));
        EXPECT_EQ(QString("Operation not supported in this type of grid"), g->checkConnectivity(nullptr, nullptr));
        // With no zones there is nothing to reset, and the call must simply return.
        g->resetZoneData();
        EXPECT_THROW(g->zone(0), Exception);
    }
}

// Eight zones have the indices 0 to 7, so 8 is the first one past the end. The negative index
// matters because -1 is what locateZone returns for a point outside.
TEST(ZoneGridIndex, zoneOutsideTheIndexRangeRaises) {
    Global global(nullptr);
    Grid grid;
    grid.build(global, box(2, 2, 2), 1.0, false, false);
    EXPECT_NO_THROW(grid.zone(7));
    EXPECT_THROW(grid.zone(8), Exception);
    EXPECT_THROW(grid.zone(-1), Exception);
}

TEST_F(SortedLattice, springInsideOneZoneIsListedOnceAsOwner) {
    TestSpring& s = lattice->addSpring({-1.8, -0.5, -1.5}, {-1.2, -0.4, -1.6});
    build(true, false);
    const ZoneExport& z = zoneAt({-1.5, -0.5, -1.5});
    ASSERT_EQ(1u, z.springs().size());
    EXPECT_EQ(&s, z.springs()[0]);
    // End code 0 says that the zone holds the whole spring, so a sum over zones gives it its full
    // share here.
    EXPECT_EQ(0, z.springEnds()[0]);
    EXPECT_TRUE(z.springOwners()[0]);
    // Counting over all zones shows a second listing elsewhere, which looking at the expected zone
    // alone would not.
    int listings = 0;
    for (int32_t i = 0; i < grid.zoneCount(); ++i)
        listings += int(grid.zoneExport(i)->springs().size());
    EXPECT_EQ(1, listings);
}

// A spring with its ends in two zones is listed in both, with code 1 where its first end lies and
// 2 where its second does. One of the two owns it, so a sum over owned springs takes it once.
TEST_F(SortedLattice, springAcrossAZoneFaceIsOwnedWhereItsMidpointLies) {
    struct Case {
        DVect3 p1, p2;
        bool firstOwns;
    };
    const Case cases[] = {
        {{-1.9, 0.5, -0.5}, {-0.9, 0.5, -0.5}, true},  // midpoint x -1.4
        {{-1.1, 0.5, -0.5}, {-0.1, 0.5, -0.5}, false}, // midpoint x -0.6
        {{-1.9, 0.5, -0.5}, {-0.1, 0.5, -0.5}, false}, // midpoint on the face: the zone above it
        {{-0.2, 0.5, -0.5}, {-1.4, 0.5, -0.5}, true},  // first end in the upper zone
    };
    // The table's springs are added first, so spring i of the lattice and entry i of both zones'
    // lists belong to cases[i]. The diagonal spring that follows lies in the lower layer and does
    // not disturb these lists.
    for (const Case& c : cases)
        lattice->addSpring(c.p1, c.p2);
    // Across two faces, its midpoint in a third zone: the second end's zone owns.
    lattice->addSpring({-1.2, -0.9, -1.5}, {-0.1, 0.2, -1.5});
    build(true, false);
    const ZoneExport& diagonalFirst = zoneAt({-1.5, -0.5, -1.5});
    const ZoneExport& diagonalSecond = zoneAt({-0.5, 0.5, -1.5});
    ASSERT_EQ(1u, diagonalFirst.springs().size());
    ASSERT_EQ(1u, diagonalSecond.springs().size());
    // The midpoint (-0.65, -0.35, -1.5) lies in a zone that holds neither end. That zone gets no
    // listing, and ownership falls to the second end's zone so that the spring still has an owner.
    EXPECT_FALSE(diagonalFirst.springOwners()[0]);
    EXPECT_TRUE(diagonalSecond.springOwners()[0]);
    EXPECT_TRUE(zoneAt({-0.5, -0.5, -1.5}).springs().empty());
    const ZoneExport& left = zoneAt({-1.5, 0.5, -0.5});
    const ZoneExport& right = zoneAt({-0.5, 0.5, -0.5});
    ASSERT_EQ(4u, left.springs().size());
    ASSERT_EQ(4u, right.springs().size());
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        // The last case starts in the upper zone, so which list holds the first end is read from
        // p1 and not assumed to be the left one.
        const ZoneExport& first = c.p1.x() < -1 ? left : right;
        const ZoneExport& second = c.p1.x() < -1 ? right : left;
        const ISpring* s = lattice->spring(i);
        EXPECT_EQ(s, first.springs()[size_t(i)]);
        EXPECT_EQ(1, first.springEnds()[i]) << i;
        EXPECT_EQ(2, second.springEnds()[i]) << i;
        EXPECT_EQ(c.firstOwns, first.springOwners()[i]) << i;
        EXPECT_NE(first.springOwners()[i], second.springOwners()[i]) << i;
    }
}

// A cut spring is sorted as a point: one zone, end code 0, ownership included, even when its ends
// lie in two zones. A joint crossing still at its initial value is no position yet, and such a
// spring is treated like an uncut one.
TEST_F(SortedLattice, jointedSpringGoesToTheZoneOfItsJointPoint) {
    // Ends in two zones; the joint point p1 + c unit(p1 - p2) lies in the
    // second end's zone for c = -0.8 (x -0.7).
    TestSpring& cut = lattice->addSpring({-1.5, 0.5, -0.5}, {-0.5, 0.5, -0.5});
    lattice->cut(cut, "J1", -0.8);
    // Joint crossing at its initial 1e-30: sorted by its ends.
    TestSpring& nominal = lattice->addSpring({-1.5, -0.5, -0.5}, {-0.5, -0.5, -0.5});
    lattice->cut(nominal, "J1", 1e-30);
    build(true, false);
    const ZoneExport& jointZone = zoneAt({-0.5, 0.5, -0.5});
    ASSERT_EQ(1u, jointZone.springs().size());
    EXPECT_EQ(0, jointZone.springEnds()[0]);
    EXPECT_TRUE(jointZone.springOwners()[0]);
    EXPECT_TRUE(zoneAt({-1.5, 0.5, -0.5}).springs().empty());
    // Qt's value(0) gives 0 for an empty list, so a missing listing fails the comparison with 1 or
    // 2 instead of reading past the end.
    EXPECT_EQ(1, zoneAt({-1.5, -0.5, -0.5}).springEnds().value(0));
    EXPECT_EQ(2, zoneAt({-0.5, -0.5, -0.5}).springEnds().value(0));
}

// The two flags of build are independent, and the spring's ends are the lattice's nodes 0 and 1.
// The second build also has to drop the spring lists left by the first.
TEST_F(SortedLattice, nodesAreSortedOnlyWhenAsked) {
    lattice->addSpring({-1.5, -0.5, -1.5}, {-0.5, 0.5, -0.5});
    build(true, false);
    for (int32_t i = 0; i < grid.zoneCount(); ++i)
        EXPECT_TRUE(grid.zoneExport(i)->nodes().empty());

    build(false, true);
    const ZoneExport& a = zoneAt({-1.5, -0.5, -1.5});
    const ZoneExport& b = zoneAt({-0.5, 0.5, -0.5});
    ASSERT_EQ(1u, a.nodes().size());
    ASSERT_EQ(1u, b.nodes().size());
    EXPECT_EQ(lattice->node(0), a.nodes()[0]);
    EXPECT_EQ(lattice->node(1), b.nodes()[0]);
    for (int32_t i = 0; i < grid.zoneCount(); ++i)
        EXPECT_TRUE(grid.zoneExport(i)->springs().empty());
}

// The message tells which end was outside, and what was sorted before the failure stays in the
// grid. The positions are moved and put back step by step so that each build has one cause of
// failure.
TEST_F(SortedLattice, pointsOutsideStopTheBuildWithTheirMessage) {
    lattice->addSpring({-1.5, -0.5, -1.5}, {-1.4, -0.5, -1.5}); // sorted before the failure
    TestSpring& s = lattice->addSpring({-1.5, 0.5, -0.5}, {-0.5, 0.5, -0.5});
    Node& first = lattice->nodeAt(s.end1());
    Node& second = lattice->nodeAt(s.end2());

    // x = -2.5 lies half a metre beyond the box's lower face at -2. The same node fails the spring
    // build and the node build, each with its own message.
    first.pos() = DVect3(-2.5, 0.5, -0.5);
    EXPECT_EQ("Spring location 1 is outside the zone grid!", buildFailure(grid, global, model, true, false));
    EXPECT_EQ(8, grid.zoneCount());
    EXPECT_EQ(1u, zoneAt({-1.5, -0.5, -1.5}).springs().size());
    EXPECT_EQ("Node location is outside the zone grid!", buildFailure(grid, global, model, false, true));

    first.pos() = DVect3(-1.5, 0.5, -0.5);
    second.pos() = DVect3(-0.5, 0.5, 0.5);
    EXPECT_EQ("Spring location 2 is outside the zone grid!", buildFailure(grid, global, model, true, false));

    // Both positions are valid again, so the exception must come from the end number 99, for which
    // this small lattice has no node.
    second.pos() = DVect3(-0.5, 0.5, -0.5);
    s.setEnd2(99);
    EXPECT_THROW(build(true, false), Exception);
}

// Builds through Global instead of calling the grid directly: the spacing then comes from the
// model's gridEdge, in the model's units, and springs are sorted but nodes are not.
TEST_F(SortedLattice, modelZoneGridUsesTheGridEdgeAndListsEverySpringWithOneOwner) {
    model = box(10, 10, 10);
    model.useFieldUnits = true; // 3.048 m; grid edge 5 ft: 2 zones of 1.524 m per axis
    model.gridEdge = 5;
    const DVect3 points[] = {{-2.9, -1.4, -2.9}, {-1.6, -0.1, -1.7}, {-1.4, 0.2, -1.3},
                             {-0.2, 1.4, -0.1},  {-3.0, 1.5, 0.0},   {-1.5, -1.5, -3.0}};
    // The points sit in one array, so comparing addresses takes each pair once and leaves out a
    // point with itself: 6 points give 15 springs.
    for (const DVect3& a : points)
        for (const DVect3& b : points)
            if (&a < &b) lattice->addSpring(a, b);
    global.buildZoneGrid(&model);
    const Grid& g = global.zoneGrid();
    ASSERT_EQ(8, g.zoneCount());
    EXPECT_NEAR(1.524, g.zoneSize().x(), tol);

    const size_t count = size_t(lattice->springCount());
    // Worked out from the end positions alone, apart from the lists under test. None of these
    // springs is cut by a joint, so its ends decide whether it is listed once or twice.
    std::vector<bool> sameZone(count);
    for (size_t id = 0; id < count; ++id) {
        const ISpring* s = lattice->spring(int64_t(id));
        sameZone[id] = g.locateZone(lattice->nodePosition(s->end1(), false)) ==
                       g.locateZone(lattice->nodePosition(s->end2(), false));
    }
    // Indexed by spring id and gathered over all zones: a spring within one zone must come to one
    // listing, a split one to two, and either kind to one owner.
    std::vector<int> listings(count, 0), owners(count, 0);
    for (int32_t i = 0; i < g.zoneCount(); ++i) {
        const ZoneExport& z = *g.zoneExport(i);
        EXPECT_TRUE(z.nodes().empty());
        for (size_t k = 0; k < z.springs().size(); ++k) {
            const size_t id = size_t(z.springs()[k]->id());
            ++listings[id];
            owners[id] += z.springOwners()[int(k)] ? 1 : 0;
            EXPECT_EQ(sameZone[id], z.springEnds()[int(k)] == 0) << id;
        }
    }
    for (size_t id = 0; id < count; ++id) {
        EXPECT_EQ(sameZone[id] ? 1 : 2, listings[id]) << id;
        EXPECT_EQ(1, owners[id]) << id;
    }
    EXPECT_THROW(global.buildZoneGrid(nullptr), Exception);
}

namespace {

// The process-wide worker pool with n threads (none for 0) for one scope.
class PoolScope {
public:
    // For n = 0 no pool is created, which gives the tests their run without workers. Make the
    // scope before the lattice and grid that use the pool, so that it is destroyed after them.
    explicit PoolScope(uint32_t n) {
        if (n > 0) morvel::ThreadPool::createGlobal(n);
    }
    // Runs for n = 0 as well, and leaves no pool behind for the next thread count or the next
    // test.
    ~PoolScope() { morvel::ThreadPool::destroyGlobal(); }
};

// 12,000 seeded short springs (several pool blocks) in a 10 m box of
// 10 x 10 x 10 zones, every seventh cut by a joint, a few list entries empty;
// springs at the indices in outside get their first or second end moved out
// of the box.
struct ScatteredLattice {
    explicit ScatteredLattice(const std::vector<std::pair<int, int>>& outside) : model(box(10, 10, 10)) {
        global.adoptLattice(lattice);
        // The fixed seed makes separate instances hold the same springs, so lists from runs with
        // different thread counts can be compared entry by entry.
        std::mt19937 random(2718);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        // Keeps the first end half a metre off the faces: for -10..0 the result lies in
        // -9.5..-0.5. The joint points set below need that margin.
        auto inner = [&](double low, double high) { return low + 0.5 + (high - low - 1.0) * u(random); };
        auto clamp = [](double v, double low, double high) { return std::min(high, std::max(low, v)); };
        for (int k = 0; k < 12000; ++k) {
            // Leaves empty entries at 999, 1999 and so on, 12 in all. Indices given in outside
            // count these entries and must not name one of them.
            if (k % 1000 == 999) {
                lattice->springs().push_back(nullptr);
                continue;
            }
            const DVect3 a(inner(-10, 0), inner(-5, 5), inner(-10, 0));
            // The second end lies up to 1 m away on each axis, about a zone's edge, so many
            // springs cross into a neighbouring zone. Clamping keeps it in the box, where it may
            // land on a face.
            const DVect3 b(clamp(a.x() + 2 * u(random) - 1, -10, 0), clamp(a.y() + 2 * u(random) - 1, -5, 5),
                           clamp(a.z() + 2 * u(random) - 1, -10, 0));
            TestSpring& s = lattice->addSpring(a, b);
            // The joint point is at most 0.2 m from the first end, less than the 0.5 m margin, so
            // a cut spring's point never leaves the box by itself.
            if (k % 7 == 3) lattice->cut(s, "J1", 0.4 * u(random) - 0.2);
        }
        for (const auto& [index, end] : outside) {
            const SpringML& s = *lattice->springs()[size_t(index)];
            // The box is 10 m long and ends at x = 0, so 20 m along x puts any end beyond the
            // upper face.
            lattice->nodeAt(end == 1 ? s.end1() : s.end2()).pos() += DVect3(20, 0, 0);
        }
    }
    ModelData model;
    Global global{nullptr};
    TestLattice* lattice = new TestLattice; // owned by global
};

// Every zone's listings (spring id, end code, owner flag) in list order,
// and the failure of the build.
struct Listing {
    // The outer index is the zone, and the order within a zone counts: equal lists mean the same
    // springs in the same order.
    std::vector<std::vector<std::tuple<int64_t, int32_t, bool>>> zones;
    std::string failure;
};

// Copies plain values out of the zones, because the grid ends with this function. A failed build
// is listed too, with the entries it made before stopping.
Listing listingOf(ScatteredLattice& m) {
    Listing out;
    Grid grid;
    out.failure = buildFailure(grid, m.global, m.model, true, false);
    for (int32_t i = 0; i < grid.zoneCount(); ++i) {
        const ZoneExport& z = *grid.zoneExport(i);
        out.zones.emplace_back();
        for (size_t k = 0; k < z.springs().size(); ++k)
            out.zones.back().emplace_back(z.springs()[k]->id(), z.springEnds()[int(k)], z.springOwners()[int(k)]);
    }
    return out;
}

} // namespace

// A build spread over threads must give the same lists, order and failure as one without workers.
// With springs 5002 and 9001 outside, another thread may reach 9001 first, yet the lower index has
// to be reported and nothing after it listed.
TEST(ZoneGridBuild, listsAreTheSerialOnesAtAnyThreadCount) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> outside; // (spring index, end) moved out of the box
        const char* failure;
    };
    const Case cases[] = {
        {"every spring inside", {}, "no failure"},
        {"two springs outside: the lower index fails first",
         {{9001, 1}, {5002, 2}},
         "Spring location 2 is outside the zone grid!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Listing serial;
        // 0 has to come first, since that pass fills the reference with which the other thread
        // counts are compared.
        for (const uint32_t threads : {0u, 1u, 2u, 8u}) {
            SCOPED_TRACE(threads);
            PoolScope pool(threads);
            ScatteredLattice m(c.outside);
            Listing l = listingOf(m);
            EXPECT_EQ(l.failure, c.failure);
            if (threads == 0) {
                ASSERT_EQ(l.zones.size(), 1000u);
                size_t listed = 0, split = 0;
                for (const auto& z : l.zones)
                    for (const auto& entry : z) {
                        ++listed;
                        split += std::get<1>(entry) != 0 ? 1 : 0;
                    }
                // Every spring before the failure is listed, a split one twice.
                const size_t before = c.outside.empty() ? 12000 - 12 : 5002 - 5;
                // A split spring appears twice with a nonzero code, so half the split entries are
                // surplus: 10 springs of which 3 are split give 13 listings, and 13 - 6 / 2 = 10.
                // Up to spring 5002 there are 5 empty entries, which leaves 4997 springs.
                EXPECT_EQ(listed - split / 2, before);
                EXPECT_GT(split, 0u);
                serial = std::move(l);
                continue;
            }
            EXPECT_TRUE(l.zones == serial.zones);
        }
    }
}

// A list grown by appending usually keeps spare capacity, which adds up over many zones. Capacity
// equal to size shows that the entries were counted before the lists were allocated.
TEST(ZoneGridBuild, listsAreTakenAtTheirSizeWithoutGrowthSlack) {
    // The entries are counted by ranges of zones, one per participant: 1000
    // zones split unevenly over 3 and 9 of them.
    for (const uint32_t threads : {0u, 2u, 4u, 8u}) {
        SCOPED_TRACE(threads);
        PoolScope pool(threads);
        ScatteredLattice m({});
        Grid grid;
        grid.build(m.global, m.model, 1.0, true, true);
        size_t listed = 0;
        for (int32_t i = 0; i < grid.zoneCount(); ++i) {
            const ZoneExport& z = *grid.zoneExport(i);
            EXPECT_EQ(z.springs().capacity(), z.springs().size()) << i;
            EXPECT_EQ(z.nodes().capacity(), z.nodes().size()) << i;
            EXPECT_EQ(int32_t(z.springs().size()), z.springEnds().size()) << i;
            listed += z.springs().size();
        }
        // There are 11988 springs, so a larger total means that some were split and the counting
        // had to allow for double listings.
        EXPECT_GT(listed, 12000u - 12);
    }
}

TEST(ZoneGridBuild, listsMatchSpringBySpringMappingForAnyZoneCount) {
    // One zone, a few dozen, and more zones than per-block counts are kept
    // for (the build then lists by ranges of zones); the reference maps the
    // springs one at a time in list order up to the first failure.
    struct Case {
        const char* name;
        double spacing;
        std::vector<std::pair<int, int>> outside;
    };
    const Case cases[] = {
        {"one zone", 20.0, {}},
        {"one zone, a spring outside", 20.0, {{7003, 2}}},
        {"64 zones", 2.5, {}},
        {"64 zones, springs outside in two blocks", 2.5, {{9001, 2}, {4100, 1}}},
        {"216000 zones", 10.0 / 60.0, {}},
        {"216000 zones, a spring outside", 10.0 / 60.0, {{6001, 1}}},
    };
    // Returns values rather than pointers, since the reference grid and its lattice are gone by
    // the time the lists are compared.
    const auto entries = [](const Grid& grid) {
        std::vector<std::vector<std::tuple<int64_t, int32_t, bool>>> zones(size_t(grid.zoneCount()));
        for (int32_t i = 0; i < grid.zoneCount(); ++i) {
            const ZoneExport& z = *grid.zoneExport(i);
            for (size_t k = 0; k < z.springs().size(); ++k)
                zones[size_t(i)].emplace_back(z.springs()[k]->id(), z.springEnds()[int(k)], z.springOwners()[int(k)]);
        }
        return zones;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expectedFailure = "no failure";
        std::vector<std::vector<std::tuple<int64_t, int32_t, bool>>> expected;
        {
            ScatteredLattice reference(c.outside);
            Grid mapped;
            // Built with both flags off, so the zones exist but their lists are empty until
            // mapSpring fills them.
            mapped.build(reference.global, reference.model, c.spacing, false, false);
            try {
                // The try block surrounds the whole loop: the first spring that fails ends it, and
                // the entries made so far are the expected partial lists.
                for (const SpringML* s : reference.lattice->springs())
                    if (s) mapped.mapSpring(*reference.lattice, *s);
            } catch (const Exception& e) {
                expectedFailure = e.what();
            }
            expected = entries(mapped);
        }
        // The reference was mapped without a pool; here the same springs go through build with
        // none, 2 and 8 threads, and both the message and the partial lists must agree.
        for (const uint32_t threads : {0u, 2u, 8u}) {
            SCOPED_TRACE(threads);
            PoolScope pool(threads);
            ScatteredLattice m(c.outside);
            Grid grid;
            std::string failure = "no failure";
            try {
                grid.build(m.global, m.model, c.spacing, true, false);
            } catch (const Exception& e) {
                failure = e.what();
            }
            EXPECT_EQ(failure, expectedFailure);
            EXPECT_TRUE(entries(grid) == expected);
        }
    }
}
