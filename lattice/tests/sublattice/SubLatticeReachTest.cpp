// How far a split run keeps the main lattice around each box for the
// sub-lattice: the longer of a main and a sub-lattice spring, plus the
// neighbour reach; before the sub-lattice is read, the sub-lattice spring
// is bounded by the main one scaled by the ratio of the resolutions.

#include "sublattice/SubLatticeReach.h"
#include "cycle/LatticeParts.h"
#include "sublattice/GridSB.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/NodeSB.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

using namespace morvellattice;

TEST(SubLatticeReach, theMarginFollowsTheLongerSpring) {
    const double r = 0.2; // m
    struct Case {
        const char* name;
        double main, sub, margin;
    } cases[] = {
        {"main longer", 0.3, 0.1, 0.3 + 1.05 * r},
        {"sub-lattice longer", 0.3, 0.5, 0.5 + 1.05 * r},
        {"no sub-lattice spring", 0.3, 0.0, 0.3 + 1.05 * r},
        {"no spring at all", 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.margin, subLatticeMainMargin(c.main, c.sub, r));
    }
}

TEST(SubLatticeReach, aRestoreCountsOnTheSubLatticeSpringsItsResolutionAllows) {
    struct Case {
        const char* name;
        bool active;
        double subgridResolution; // cm
        double reach;             // m
    } cases[] = {
        {"finer sub-lattice: the main spring", true, 10.0, 0.3},
        {"coarser sub-lattice: the main spring scaled", true, 40.0, 0.6},
        {"no sub-lattice in the description", false, 40.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData model;
        model.subgridActive = c.active;
        model.subgridResolution = c.subgridResolution;
        Global g(nullptr);
        g.adoptLattice(newLattice(nullptr));
        g.L()->bindModelData(&model);
        g.geometry().resolution = 0.2;
        g.geometry().longestSpringLength = 0.3;
        EXPECT_DOUBLE_EQ(c.reach, restoredSubLatticeSpringReach(g));
        EXPECT_DOUBLE_EQ(c.active ? c.reach + 1.05 * 0.2 : 0.0, restoredSubLatticeMargin(g));
    }
}

TEST(SubLatticeReach, theGridsLongestSpringIsItsLongestContact) {
    GridSB grid;
    const DVect3 places[] = {DVect3(0, 0, 0), DVect3(0.3, 0, 0), DVect3(0, 0.4, 0)};
    for (const DVect3& p : places) {
        grid.nodes().push_back(new NodeSB);
        grid.nodes().back()->pos() = p;
    }
    EXPECT_EQ(0.0, grid.longestContact()) << "no contacts";
    grid.connectivity().resize(3);
    auto tie = [&](size_t a, uint64_t b) {
        ConnectivityPoint point;
        point.other = b;
        grid.connectivity()[a].points.push_back(point);
    };
    tie(0, 1);
    tie(1, 0);
    EXPECT_DOUBLE_EQ(0.3, grid.longestContact());
    tie(0, 2);
    tie(2, 9); // past the nodes: no spring can be made from it
    EXPECT_DOUBLE_EQ(0.4, grid.longestContact());
}
