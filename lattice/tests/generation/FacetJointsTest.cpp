// Triangle joints and the facet joint sets (DFN, DXF, FracMan, rectangular)
// on a hand-built grid lattice (spacing 1 m, x, y, z in 0 .. 4).

#include "JointTestSupport.h"

#include "../core/PoolScope.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "generation/JointPass.h"
#include "model/ImportedJointSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace morvellattice;
using jointtest::GridLattice;

namespace {

const DVect3 xNormal(1.0, 0.0, 0.0);

void facet(GridLattice& g, JointProp* joint, const DVect3& v1, const DVect3& v2, const DVect3& v3,
           bool noSpringVector = false) {
    g.lattice->applyFacetJoint(g.cells(), g.nodes(), v1, v2, v3, v2 - v1, v3 - v1, joint, 1e-4, 2e9, 1e9, true, false,
                               noSpringVector);
}

// A triangle in the plane x = X covering every grid point of (y, z).
void wholePlane(GridLattice& g, JointProp* joint, double X) {
    facet(g, joint, {X, -0.4, -0.4}, {X, 9.0, -0.4}, {X, -0.4, 9.0});
}

JointFracture fracture(const std::vector<DVect3>& corners, double aperture = 1e-4) {
    JointFracture f;
    for (const DVect3& c : corners)
        f.vertexes.push_back(c);
    f.aperture = aperture;
    f.normalStiffness = 2.0;
    f.shearStiffness = 1.0;
    return f;
}

} // namespace

TEST(FacetJoint, cutsTheSpringsThroughItsFaceEdgesAndEnds) {
    struct Case {
        const char* name;
        DVect3 v1, v2, v3;
        size_t cut;
        double scale;
    };
    const Case cases[] = {
        // beta = (y - 1) / 4, gamma = (z - 1) / 4: the edges y = 1 and y + z = 6 are exact.
        {"edges of the triangle", {1.5, 1, 1}, {1.5, 5, 1}, {1.5, 1, 5}, 13, 1.0},
        // Both springs meeting at a node of the plane: t = h and t = 0.
        {"ends on its plane", {2, -0.4, -0.4}, {2, 9, -0.4}, {2, -0.4, 9}, 50, 75.0 / 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridLattice g;
        JointProp* joint = g.joint(xNormal);
        facet(g, joint, c.v1, c.v2, c.v3);
        EXPECT_EQ(c.cut, g.cut(joint).size());
        EXPECT_NEAR(c.scale, joint->areaFactor_, 1e-12);
        if (c.cut == 13) {
            EXPECT_EQ(g.xSprings(1, [](int y, int z) { return y >= 1 && z >= 1 && y + z <= 6; }), g.cut(joint));
        }
    }
    GridLattice g;
    JointProp* joint = g.joint(xNormal);
    wholePlane(g, joint, 1.5);
    const SpringML& s = *g.xSpring(1, 2, 2);
    EXPECT_DOUBLE_EQ(1e-4, s.jointValue());
    EXPECT_DOUBLE_EQ(2e9, s.normalStiffness());
    EXPECT_DOUBLE_EQ(1e9, s.shearStiffness());
    EXPECT_TRUE(s.hasFlag(Spring::IMPERMEABLE_JOINT));
}

TEST(FacetJoint, toleranceAngleDecidesBetweenTheOldJointAndTheNew) {
    struct Case {
        double angle; // degrees between the old joint and the triangle
        bool takesNew;
    };
    for (const Case c : {Case{10.0, true}, Case{20.0, false}}) {
        SCOPED_TRACE(c.angle);
        GridLattice g; // tolerance 15 degrees
        const double a = c.angle * 0.017453292519943295;
        JointProp* old = g.joint({std::cos(a), std::sin(a), 0.0});
        SpringML& s = *g.xSpring(1, 2, 2);
        s.setJointProp(old);
        JointProp* joint = g.joint(xNormal);
        wholePlane(g, joint, 1.5);
        EXPECT_EQ(c.takesNew ? joint : old, s.getJointProp());
        EXPECT_EQ(!c.takesNew, s.hasFlag(Spring::SKIP_MECH));
        EXPECT_EQ(c.takesNew ? 25u : 24u, g.cut(joint).size());
    }
}

TEST(FacetJoint, aSecondPassWithTheSameRecordCutsNothingMore) {
    GridLattice g;
    JointProp* joint = g.joint(xNormal);
    wholePlane(g, joint, 2.0);
    EXPECT_NEAR(0.75, joint->areaFactor_, 1e-12);
    const auto first = g.cut(joint);
    wholePlane(g, joint, 2.0);
    EXPECT_EQ(first, g.cut(joint));
    EXPECT_EQ(1.0, joint->areaFactor_); // nothing counted
    // Without a springs vector (the sub-lattice) the scale stays 1.0.
    JointProp* sub = g.joint(xNormal);
    facet(g, sub, {2.0, -0.4, -0.4}, {2.0, 9.0, -0.4}, {2.0, -0.4, 9.0}, true);
    EXPECT_EQ(50u, g.cut(sub).size());
    EXPECT_EQ(1.0, sub->areaFactor_);
}

TEST(FacetJoint, limitRangeKeepsJointsToSpringsStartingInside) {
    struct Case {
        DVect3 to;
        size_t cut;
    };
    for (const Case c : {Case{{1.0, 4.0, 4.0}, 25}, Case{{0.9, 4.0, 4.0}, 0}}) {
        SCOPED_TRACE(c.to.x());
        GridLattice g;
        g.model.setLimitRangeVectBool(false);
        g.model.setLimitRangeVectFrom({0.0, 0.0, 0.0});
        g.model.setLimitRangeVectTo(c.to);
        JointProp* joint = g.joint(xNormal);
        wholePlane(g, joint, 1.5);
        EXPECT_EQ(c.cut, g.cut(joint).size());
    }
}

// Tilted facets through a lattice of 20^3 nodes, whose cells hold enough
// springs to be searched on the worker pool: the same springs cut, skipped
// and counted at any thread count, with an old joint at a large angle on
// some of them, a second facet of the same joint, and an end outside the
// node array, raised after the springs before it in cell order are cut.
TEST(FacetJoint, cutsAreTheSerialOnesAtAnyThreadCount) {
    struct Outcome {
        std::vector<int> joint; // per spring: 0 none, 1 old, 2 the facets'
        std::vector<bool> skip; // SKIP_MECH
        double areaFactor = 0.0;
        std::string error;
        bool operator==(const Outcome& o) const {
            return joint == o.joint && skip == o.skip && areaFactor == o.areaFactor && error == o.error;
        }
    };
    struct Case {
        const char* name;
        bool badEnd;
    };
    for (const Case c : {Case{"facets", false}, Case{"an end outside the nodes", true}}) {
        SCOPED_TRACE(c.name);
        Outcome serial;
        pooltest::PoolScope restore;
        for (const uint32_t threads : {0u, 1u, 2u, 8u}) {
            SCOPED_TRACE(threads);
            pooltest::PoolScope::use(threads);
            auto run = [](bool badEnd, int facets) {
                GridLattice g(20);
                JointProp* old = g.joint({0.0, 0.0, 1.0});
                for (int y = 0; y < 20; y += 3)
                    for (int z = 0; z < 20; z += 2)
                        g.xSpring(9, y, z)->setJointProp(old);
                const SpringML* bad = g.xSpring(12, 10, 10);
                if (badEnd) g.xSpring(12, 10, 10)->setEnd2(1000000);
                JointProp* joint = g.joint(DVect3(1.0, 1.0, 0.2).unit());
                Outcome out;
                try {
                    if (facets > 0) facet(g, joint, {19.4, -0.4, -0.4}, {-0.4, 19.4, -0.4}, {-0.4, 19.4, 19.4});
                    if (facets > 1) facet(g, joint, {19.4, -0.4, -0.4}, {-0.4, 19.4, 19.4}, {19.4, -0.4, 19.4});
                } catch (const Exception& e) {
                    out.error = e.what();
                }
                out.areaFactor = joint->areaFactor_;
                for (const SpringML* s : g.lattice->springs()) {
                    out.joint.push_back(!s->getJointProp() ? 0 : s->getJointProp() == old ? 1 : 2);
                    out.skip.push_back(s->hasFlag(Spring::SKIP_MECH));
                }
                // The springs a serial walk over the cells meets before the bad one.
                std::vector<bool> before(out.joint.size(), false);
                std::map<const Spring*, size_t> index;
                for (const SpringML* s : g.lattice->springs())
                    index.emplace(s, index.size());
                bool met = false;
                for (int32_t cell = 0; cell < g.cells().cellCount() && !met; ++cell)
                    for (const Spring* s : g.cells().cell(cell)) {
                        if (s == bad) met = true;
                        if (met) break;
                        before[index.at(s)] = true;
                    }
                return std::make_pair(out, before);
            };
            const Outcome out = run(c.badEnd, 2).first;
            if (threads == 0) {
                serial = out;
                EXPECT_EQ(c.badEnd, !out.error.empty());
                EXPECT_LT(100, std::count(out.joint.begin(), out.joint.end(), 2));
                EXPECT_LT(0, std::count(out.skip.begin(), out.skip.end(), true));
                if (c.badEnd) {
                    // The first facet's cuts of the springs before the bad one, nothing after it.
                    const auto good = run(false, 1);
                    Outcome expected = run(false, 0).first;
                    for (size_t k = 0; k < expected.joint.size(); ++k)
                        if (good.second[k]) {
                            expected.joint[k] = good.first.joint[k];
                            expected.skip[k] = good.first.skip[k];
                        }
                    EXPECT_EQ(expected.joint, out.joint);
                    EXPECT_EQ(expected.skip, out.skip);
                }
            } else {
                EXPECT_TRUE(serial == out);
            }
        }
    }
}

// A facet clears the cut marks (node state bit 26) of every node before it
// cuts: with a stale mark on every node of a 20^3 lattice, the marks left
// are the ends of the springs the facet cut, and its area factor is that of
// a lattice without stale marks, at any thread count.
TEST(FacetJoint, staleCutMarksAreClearedOnEveryNode) {
    const uint64_t mark = Node::bit(JointPass::cutMark);
    pooltest::PoolScope restore;
    double unmarkedFactor = 0.0;
    for (const uint32_t threads : {0u, 2u, 8u}) {
        SCOPED_TRACE(threads);
        pooltest::PoolScope::use(threads);
        for (const bool stale : {false, true}) {
            SCOPED_TRACE(stale ? "stale marks" : "no marks");
            GridLattice g(20);
            if (stale)
                for (Node* n : g.nodes())
                    n->state() |= mark;
            JointProp* joint = g.joint(DVect3(1.0, 1.0, 0.2).unit());
            facet(g, joint, {19.4, -0.4, -0.4}, {-0.4, 19.4, -0.4}, {-0.4, 19.4, 19.4});
            std::vector<bool> ends(g.nodes().size(), false);
            size_t cut = 0;
            for (const SpringML* s : g.lattice->springs())
                if (s->getJointProp() == joint) {
                    ends[size_t(s->end1())] = ends[size_t(s->end2())] = true;
                    ++cut;
                }
            ASSERT_LT(100u, cut);
            for (size_t i = 0; i < ends.size(); ++i)
                ASSERT_EQ(ends[i], (g.nodes()[i]->state() & mark) != 0) << "node " << i;
            if (!stale && threads == 0) unmarkedFactor = joint->areaFactor_;
            EXPECT_EQ(unmarkedFactor, joint->areaFactor_);
        }
    }
}

TEST(FractureJoint, polygonsAreFannedAboutTheirThirdCorner) {
    struct Case {
        const char* name;
        std::vector<DVect3> corners;
        int triangles;
        size_t cut;
    };
    const Case cases[] = {
        {"quadrilateral", {{1.5, 0.5, 0.5}, {1.5, 3.5, 0.5}, {1.5, 3.5, 3.5}, {1.5, 0.5, 3.5}}, 2, 9},
        {"pentagon", {{1.5, 0.5, 0.5}, {1.5, 4.5, 0.5}, {1.5, 4.5, 2.5}, {1.5, 2.5, 4.5}, {1.5, 0.5, 4.5}}, 3, 15},
        {"two corners", {{1.5, 0.5, 0.5}, {1.5, 4.5, 0.5}}, 0, 0},
        {"outside the model", {{9, 0, 0}, {9, 4, 0}, {9, 4, 4}}, 0, 0},
        // No corner inside, but the corners' box straddles the model.
        {"around the model", {{1.5, -10, -10}, {1.5, 30, -10}, {1.5, -10, 30}}, 1, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridLattice g;
        JointSetRect set;
        g.lattice->applyFractureJoint(g.cells(), g.nodes(), fracture(c.corners), set, QStringLiteral("poly"), 6, 3, 7,
                                      false);
        ASSERT_EQ(c.triangles, g.lattice->jointProps().size());
        EXPECT_EQ(c.cut, g.cut().size());
        for (const JointProp* j : g.lattice->jointProps()) {
            EXPECT_EQ(7, j->jointId());    // fracture number
            EXPECT_EQ(6, j->jointIndex()); // joint id
            EXPECT_EQ(3, j->jointNumber_);
            EXPECT_EQ("poly", j->name());
            EXPECT_DOUBLE_EQ(2e9, j->normalStiffness_); // the fracture's own stiffness
        }
        if (c.cut == 15) {
            EXPECT_EQ(g.xSprings(1, [](int y, int z) { return y >= 1 && z >= 1 && y + z <= 7; }), g.cut());
        }
    }
}

TEST(FacetJointSets, eachKindNamesAndNumbersItsJoints) {
    // The triangle (1.5, 1, 1), (1.5, 5, 1), (1.5, 1, 5) (13 springs) in each kind's own terms.
    {
        GridLattice g;
        g.model.referencePoint = {100.0, 200.0, 0.0}; // DFN points are global
        JointSetDFN set;
        set.referencePoint = {101.5, 201.0, 1.0};
        set.triangles.push_back({{101.5, 205.0, 1.0}, {101.5, 201.0, 5.0}});
        set.aperture = Distribution(3e-4, 0.0, QStringLiteral("Gauss"));
        set.normalStiffness = 1.0;
        g.lattice->applyTriangleJointSet(g.cells(), g.nodes(), set, 1, 2, true, false);
        ASSERT_EQ(1, g.lattice->jointProps().size());
        const JointProp& j = *g.lattice->jointProps()[0];
        EXPECT_EQ("XML", j.name());
        EXPECT_EQ(1, j.jointId());
        EXPECT_EQ(0, j.jointIndex());
        EXPECT_EQ(2, j.jointNumber_);
        EXPECT_EQ(13u, g.cut().size());
        EXPECT_DOUBLE_EQ(3e-4, g.xSpring(1, 1, 1)->jointValue());
        EXPECT_DOUBLE_EQ(1e9, g.xSpring(1, 1, 1)->normalStiffness());
        EXPECT_TRUE(g.output.saw(-1, QStringLiteral("Processing joint set 3, triangle 1...")));
    }
    {
        GridLattice g;
        JointSetDXF set;
        set.label = QStringLiteral("fault %1");
        set.surface.addFace({1.5, 1, 1}, {1.5, 5, 1}, {1.5, 1, 5});
        g.lattice->applyDxfJointSet(g.cells(), g.nodes(), set, 1, 0, false, false);
        ASSERT_EQ(1, g.lattice->jointProps().size());
        EXPECT_EQ("fault %1", g.lattice->jointProps()[0]->name());
        EXPECT_EQ(13u, g.cut().size());
        EXPECT_TRUE(g.output.progressCalls.empty()); // progress off
    }
    {
        // Field units: feet, inches, psi/ft.
        GridLattice g;
        g.model.useFieldUnits = true;
        JointSetFracman set;
        const double ft = 1.0 / 0.3048;
        // (1.5, 0.3, 0.3), (1.5, 9, 0.3), (1.5, 0.3, 9) m: every (y, z) >= 1.
        set.fractures.push_back(
            fracture({DVect3(1.5, 0.3, 0.3) * ft, DVect3(1.5, 9, 0.3) * ft, DVect3(1.5, 0.3, 9) * ft}, 1.0));
        g.lattice->applyFracmanJointSet(g.cells(), g.nodes(), set, 1, 0, false, false);
        ASSERT_EQ(1, g.lattice->jointProps().size());
        EXPECT_EQ("Fracman", g.lattice->jointProps()[0]->name());
        EXPECT_EQ(g.xSprings(1, [](int y, int z) { return y >= 1 && z >= 1; }), g.cut());
        EXPECT_DOUBLE_EQ(0.0254, g.xSpring(1, 1, 1)->jointValue());
        EXPECT_NEAR(2.0 * 22620.5709, g.xSpring(1, 1, 1)->normalStiffness(), 1e-6);
    }
    {
        GridLattice g;
        JointSetRect set;
        set.fractures.push_back(fracture({{1.5, 1, 1}, {1.5, 5, 1}, {1.5, 1, 5}}));
        set.fractures.push_back(fracture({{3.5, 1, 1}, {3.5, 5, 1}, {3.5, 1, 5}}));
        g.lattice->applyRectangularJointSet(g.cells(), g.nodes(), set, 2, 0, false, false);
        ASSERT_EQ(2, g.lattice->jointProps().size());
        EXPECT_EQ("Rectangulat Joint Set", g.lattice->jointProps()[1]->name());
        EXPECT_EQ(2, g.lattice->jointProps()[1]->jointId());
        EXPECT_EQ(1, g.lattice->jointProps()[1]->jointIndex());
        EXPECT_EQ(26u, g.cut().size());
    }
}
