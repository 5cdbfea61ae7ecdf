/*
 * Checks how markClusters() sorts the springs around a cased well segment into liner, cement and
 * wall, and what it leaves on springs, nodes and the borehole's liner record. The tests build a
 * lattice and a well, run markClusters() once the spring cells are ready, and then read the
 * results. The first takes one spring per case, the second feeds thicknesses that cannot fit, and
 * the last recomputes the expected zone of each spring in a rock cube from plain geometry.
 * Distances from the axis decide the zone, but only between the two end planes of the segment.
 */
#include "../core/RockCubeSupport.h"
#include "../generation/ClusterTestSupport.h"
#include "fluid/PerforationClusters.h"

#include "core/Borehole.h"
#include "core/Spring.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

using namespace clustertest;

namespace {

// Masks for the comparisons below, so that other flags or state bits on a spring or node do not
// disturb them.
constexpr uint32_t linerFlags = Spring::LINER_SPRING | Spring::BOUNDARY_LINER | Spring::LINER_INTERFACE;
constexpr uint64_t linerNode = Node::bit(Node::LinerNode);
constexpr uint64_t cementNode = Node::bit(Node::CementNode);

// The list of the liner record that should hold the spring: inner with both ends inside the well
// radius, intersecting when it crosses the wall.
enum class Listed { none, inner, intersecting };

// A point at axial position x and distance r from the x axis.
DVect3 around(double x, double r) { return DVect3(x, r / std::sqrt(2.0), r / std::sqrt(2.0)); }

// A cased segment along the x axis from -2 to 2 m in a well of radius 0.6 m.
HfBorehole& casedWell(ModelData& model, double linerThickness, double cementThickness) {
    // The thicknesses go in unconverted, so they must be in the model's units: metres, or inches
    // with field units. The reference points into the model, and callers go on changing the well
    // through it.
    HfBorehole& w = addWell(model, Segment::ClusterSegment, {-2, 0, 0}, {2, 0, 0}, 0.6);
    w.segments[0].linerThickness = linerThickness;
    w.segments[0].linerCementThickness = cementThickness;
    w.segments[0].linerInstallInterface = true;
    w.segments[0].linerInterfaceAperture = 0.002;
    return w;
}

} // namespace

// One spring per case around a segment with R = 0.6 m, tL = tC = 0.2 m:
// bore below Rin = 0.2, liner up to Rlc = 0.4, cement up to R.
TEST(BoreholeLinerSprings, sortsEachSpringAndItsNodesByTheZonesOfItsEnds) {
    // The spring runs from a to b, and stateA and stateB are the marks expected on those ends in
    // that order.
    struct Case {
        const char* what;
        DVect3 a, b;
        double linerThickness; // m, or in with fieldUnits
        bool fieldUnits;
        uint32_t flags;
        Listed listed;
        uint64_t stateA, stateB;
    };
    // The liner mark depends on Rlc alone: in "bore to liner" the end at r = 0.1 lies in the bore,
    // yet it gets linerNode because 0.1 < 0.4 and the spring leaves the bore. "Bore to rock" goes
    // from 0.1 to 0.8 and so crosses both Rlc = 0.4 and R = 0.6, which gives it two flags. A point
    // past an end plane counts as outside whatever its r, so the spring from x = 1.9 to 2.1 is a
    // wall spring although both ends have r = 0.3.
    const Case cases[] = {
        {"both ends in the bore", around(0, 0.05), around(0.1, 0.15), 0.2, false, 0, Listed::none, 0, 0},
        {"bore to liner", around(0, 0.1), around(0.1, 0.3), 0.2, false, Spring::LINER_SPRING, Listed::inner, linerNode,
         linerNode},
        {"liner to cement", around(0, 0.3), around(0.1, 0.5), 0.2, false,
         Spring::LINER_SPRING | Spring::LINER_INTERFACE, Listed::inner, linerNode, cementNode},
        {"inside the cement", around(0, 0.45), around(0.1, 0.55), 0.2, false, Spring::LINER_SPRING, Listed::inner,
         cementNode, cementNode},
        {"cement to rock", around(0, 0.5), around(0.1, 0.8), 0.2, false, Spring::BOUNDARY_LINER, Listed::intersecting,
         cementNode, 0},
        {"liner to rock", around(0, 0.3), around(0.1, 0.8), 0.2, false,
         Spring::BOUNDARY_LINER | Spring::LINER_INTERFACE, Listed::intersecting, linerNode, 0},
        {"bore to rock", around(0, 0.1), around(0.1, 0.8), 0.2, false, Spring::BOUNDARY_LINER | Spring::LINER_INTERFACE,
         Listed::intersecting, linerNode, 0},
        {"both ends in the rock", around(0, 0.8), around(0.1, 0.9), 0.2, false, 0, Listed::none, 0, 0},
        {"beyond the segment's end", around(2.2, 0.3), around(2.4, 0.3), 0.2, false, 0, Listed::none, 0, 0},
        {"out through the end plane", around(1.9, 0.3), around(2.1, 0.3), 0.2, false,
         Spring::BOUNDARY_LINER | Spring::LINER_INTERFACE, Listed::intersecting, linerNode, 0},
        // The first end lies on the end plane: neither list, no mark on it.
        {"one end on the end plane", around(2.0, 0.3), around(1.8, 0.3), 0.2, false, 0, Listed::none, 0, linerNode},
        {"no liner", around(0, 0.1), around(0.1, 0.3), 0.0, false, 0, Listed::none, 0, 0},
        // The same well in ft and in: 0.2 m = 7.874 in.
        {"liner to cement, field units", around(0, 0.3), around(0.1, 0.5), 0.2 / 0.0254, true,
         Spring::LINER_SPRING | Spring::LINER_INTERFACE, Listed::inner, linerNode, cementNode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandLattice h;
        h.model.useFieldUnits = c.fieldUnits;
        // In field units the segment ends and the aperture are in feet, while the radius and the
        // thicknesses are in inches. The radius becomes 0.6 / 0.0254 = 23.62 in and the end at 2 m
        // becomes 6.56 ft. The spring's nodes stay in metres in both cases.
        const double length = c.fieldUnits ? 1.0 / 0.3048 : 1.0;
        const double thickness = c.fieldUnits ? 1.0 / 0.0254 : 1.0;
        // The cement thickness is scaled here, but the liner thickness comes from the table
        // already in the case's units.
        HfBorehole& w = casedWell(h.model, c.linerThickness, 0.2 * thickness);
        w.radius = 0.6 * thickness;
        w.segments[0].start *= length;
        w.segments[0].end *= length;
        w.segments[0].linerInterfaceAperture *= length;
        // The spring has to be in place before finish(), and markClusters() runs after it.
        SpringML& s = h.spring(c.a, c.b);
        h.finish();
        h.lattice->perforationClusters().markClusters(h.lattice->springCells(), h.lattice->nodeArray(),
                                                      h.lattice->runControl(), h.lattice->runSettings().output,
                                                      h.global, h.model);

        ASSERT_EQ(h.lattice->wells().boreholes.size(), 1u);
        const Borehole& b = *h.lattice->wells().boreholes[0];
        EXPECT_EQ(s.flagWord() & linerFlags, c.flags);
        EXPECT_EQ(h.state(s.end1()) & (linerNode | cementNode), c.stateA);
        EXPECT_EQ(h.state(s.end2()) & (linerNode | cementNode), c.stateB);
        // Without a liner there is no record at all, even though the cement is still 0.2 m thick,
        // so the checks on record 0 must be skipped.
        if (c.linerThickness == 0.0) {
            EXPECT_TRUE(b.linerRecords_.isEmpty());
            continue;
        }
        ASSERT_EQ(b.linerRecords_.size(), 1);
        const Borehole::LinerRecord& r = b.linerRecords_[0];
        EXPECT_TRUE(r.installInterface);
        // In the field units case the aperture has gone from metres to feet and back, hence a
        // tolerance instead of equality.
        EXPECT_NEAR(r.interfaceAperture, 0.002, 1e-15);
        // Comparing whole lists also catches a spring entered twice or in both lists.
        EXPECT_EQ(r.innerSprings, c.listed == Listed::inner ? QList<SpringML*>{&s} : QList<SpringML*>{});
        EXPECT_EQ(r.intersectingSprings, c.listed == Listed::intersecting ? QList<SpringML*>{&s} : QList<SpringML*>{});
    }
}

// A liner that does not fit in the well is refused before anything is marked.
TEST(BoreholeLinerSprings, refusesThicknessesThatDoNotFitTheWell) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.4 + 0.3 exceeds the radius of 0.6 only as a sum, 0.7 already by itself. The NaN cases
    // matter because any ordered comparison with NaN is false, so a test of the form "sum >
    // radius" would let them through.
    const struct {
        double liner, cement; // m, in a well of radius 0.6 m
    } cases[] = {{-0.1, 0.2}, {0.2, -0.1}, {0.4, 0.3}, {0.7, 0.0}, {nan, 0.1}, {0.1, nan}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "liner " << c.liner << " cement " << c.cement);
        HandLattice h;
        casedWell(h.model, c.liner, c.cement);
        SpringML& s = h.spring(around(0, 0.3), around(0.1, 0.5));
        h.finish();
        // This text stays if nothing is thrown; it fails both searches below and shows up in their
        // output.
        std::string message = "no exception";
        try {
            h.lattice->perforationClusters().markClusters(h.lattice->springCells(), h.lattice->nodeArray(),
                                                          h.lattice->runControl(), h.lattice->runSettings().output,
                                                          h.global, h.model);
        } catch (const Exception& e) {
            message = e.what();
        }
        EXPECT_NE(message.find("Unable to build the liner of well W1, segment 1"), std::string::npos) << message;
        EXPECT_NE(message.find("well radius 0.6 m"), std::string::npos) << message;
        EXPECT_EQ(s.flagWord() & linerFlags, 0u);
        EXPECT_EQ((h.state(s.end1()) | h.state(s.end2())) & (linerNode | cementNode), 0u);
        // The borehole is already in the list when the liner is refused, but it has no liner
        // record.
        EXPECT_TRUE(h.lattice->wells().boreholes[0]->linerRecords_.isEmpty());
    }
    // A liner and cement that fill the well to its axis are accepted.
    HandLattice h;
    // In doubles 0.4 + 0.2 comes out slightly above 0.6, so a bare comparison with the radius
    // would refuse this well. The inner radius is 0 here, so the end at r = 0.1 lies in the liner,
    // not in a bore.
    casedWell(h.model, 0.4, 0.2);
    h.spring(around(0, 0.1), around(0.1, 0.3));
    h.finish();
    h.lattice->perforationClusters().markClusters(h.lattice->springCells(), h.lattice->nodeArray(),
                                                  h.lattice->runControl(), h.lattice->runSettings().output, h.global,
                                                  h.model);
    ASSERT_EQ(h.lattice->wells().boreholes[0]->linerRecords_.size(), 1);
    EXPECT_EQ(h.lattice->wells().boreholes[0]->linerRecords_[0].innerSprings.size(), 1);
}

// A cased well through the 1 m rock cube at 20 cm: every spring and node
// lands in the zone that its ends' distances from the axis give.
TEST(BoreholeLinerSprings, casedWellInARockCubeSortsSpringsIntoCasingCementAndWallZones) {
    CubeModel cube(1.0, 20.0, false);
    rockcube::describeOneRockCube(cube.model);
    // markClusters() finds springs through the spring cells, so they must be filled before it
    // runs.
    fillSpringCells(*cube.lattice, 0.5 * cube.resolution());
    // Given in global coordinates: the model origin lies at (100, 200, 10).
    cube.model.referencePoint = DVect3(100, 200, 10);
    HfBorehole& w = addWell(cube.model, Segment::ClusterSegment, {99.55, 200.05, 10.02}, {100.45, 200.05, 10.02}, 0.4);
    // The reference point is taken off the segment's coordinates: x = 99.55 - 100 = -0.45, y =
    // 200.05 - 200 = 0.05 and z = 10.02 - 10 = 0.02.
    w.usesGlobalCoordinate = true;
    w.segments[0].linerThickness = 0.15;
    w.segments[0].linerCementThickness = 0.1;
    cube.lattice->perforationClusters().markClusters(cube.lattice->springCells(), cube.lattice->nodeArray(),
                                                     cube.lattice->runControl(), cube.lattice->runSettings().output,
                                                     cube.global, cube.model);

    // Axis y = 0.05, z = 0.02 from x = -0.45 to 0.45; radii Rin = 0.4 - 0.25,
    // Rlc = 0.4 - 0.1 and R = 0.4 m.
    const double Rin = 0.15, Rlc = 0.3, R = 0.4;
    struct Place {
        bool between; // strictly between the end planes
        double r;     // distance from the axis
    };
    auto place = [](const DVect3& p) {
        return Place{p.x() > -0.45 && p.x() < 0.45, std::hypot(p.y() - 0.05, p.z() - 0.02)};
    };
    // Inside a zone means between the end planes and closer to the axis than the radius; a node
    // past an end plane is in no zone even at r = 0.
    auto in = [](const Place& p, double radius) { return p.between && p.r < radius; };

    ASSERT_EQ(cube.lattice->wells().boreholes[0]->linerRecords_.size(), 1);
    const Borehole::LinerRecord& liner = cube.lattice->wells().boreholes[0]->linerRecords_[0];
    // The sets serve the lookups per spring; equal sizes of set and list show that no spring was
    // listed twice.
    const std::set<const SpringML*> inner(liner.innerSprings.begin(), liner.innerSprings.end());
    const std::set<const SpringML*> crossing(liner.intersectingSprings.begin(), liner.intersectingSprings.end());
    EXPECT_EQ(inner.size(), size_t(liner.innerSprings.size()));
    EXPECT_EQ(crossing.size(), size_t(liner.intersectingSprings.size()));

    // Marks gathered per node, since several springs can share one. A bore node is marked only if
    // at least one of its springs leaves the bore.
    std::map<int64_t, uint64_t> expectedState;
    size_t casing = 0, cement = 0, wall = 0, interfaceCrossings = 0;
    for (const SpringML* s : cube.lattice->springs()) {
        const Place p = place(cube.node(size_t(s->end1())).pos());
        const Place q = place(cube.node(size_t(s->end2())).pos());
        uint32_t flags = 0;
        // A spring takes part if it reaches into the well and does not lie wholly in the bore.
        // Ends at r = 0.10 and 0.12 are skipped, ends at 0.10 and 0.20 are not.
        const bool considered = (in(p, R) || in(q, R)) && !(in(p, Rin) && in(q, Rin));
        if (considered) {
            // The first two flags exclude each other, while the third can join either. Ends at r =
            // 0.25 and 0.35 give LINER_SPRING with LINER_INTERFACE, ends at 0.25 and 0.45 give
            // BOUNDARY_LINER with LINER_INTERFACE.
            if (in(p, R) && in(q, R)) flags |= Spring::LINER_SPRING;
            if (in(p, R) != in(q, R)) flags |= Spring::BOUNDARY_LINER;
            if (in(p, Rlc) != in(q, Rlc)) flags |= Spring::LINER_INTERFACE;
            for (const auto& [node, at] : {std::make_pair(s->end1(), p), std::make_pair(s->end2(), q)})
                expectedState[node] |= in(at, Rlc) ? linerNode : in(at, R) ? cementNode : 0;
        }
        EXPECT_EQ(s->flagWord() & linerFlags, flags) << "spring " << s->id_ << " at r = " << p.r << ", " << q.r;
        EXPECT_EQ(inner.count(s), (flags & Spring::LINER_SPRING) ? 1u : 0u) << "spring " << s->id_;
        EXPECT_EQ(crossing.count(s), (flags & Spring::BOUNDARY_LINER) ? 1u : 0u) << "spring " << s->id_;
        // Casing also counts springs with one end in the bore. Wall and interface crossings can
        // count the same spring, so the four numbers do not add up to a total.
        if (in(p, Rlc) && in(q, Rlc) && considered) ++casing;
        if (in(p, R) && !in(p, Rlc) && in(q, R) && !in(q, Rlc)) ++cement;
        if (flags & Spring::BOUNDARY_LINER) ++wall;
        if (flags & Spring::LINER_INTERFACE) ++interfaceCrossings;
    }
    // The well holds springs of every zone.
    EXPECT_GT(casing, 0u);
    // Without these counts the loop above could pass on a cube where some zone has no spring.
    EXPECT_GT(cement, 0u);
    EXPECT_GT(wall, 0u);
    EXPECT_GT(interfaceCrossings, 0u);
    // Goes over all nodes, not just those in the map, so a mark on a node that no spring accounts
    // for fails too.
    for (size_t i = 0; i < cube.lattice->nodeArray().size(); ++i) {
        const uint64_t expected = expectedState.count(int64_t(i)) ? expectedState[int64_t(i)] : 0;
        EXPECT_EQ(cube.lattice->nodeArray()[i]->state() & (linerNode | cementNode), expected) << "node " << i;
    }
}
