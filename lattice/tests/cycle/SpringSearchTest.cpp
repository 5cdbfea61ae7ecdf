// Searches of the lattice: the cluster named by a key, the spring closest
// to a point, and the local value of a spring from the displacements of
// its neighbourhood.

#include "../generation/ClusterTestSupport.h"
#include "DomainScope.h"
#include "fluid/PerforationClusters.h"

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "core/SpringNeighbourhood.h"
#include "fluid/ClusterKey.h"
#include "fluid/FJoint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace clustertest;

namespace {

Clust& clusterWithKey(Lattice& lattice, const ClusterKey& key) {
    Clust& c = *lattice.perforationClusters().addCluster(nullptr, {}, 1.0, 1, false, 0, 0, 0, 0, Clust::ClusterRecord,
                                                         0, {}, {}, {});
    c.wellIndex_ = key.wellIndex;
    c.segmentIndex_ = key.segmentIndex;
    c.clusterIndex_ = key.clusterIndex;
    return c;
}

} // namespace

// The first cluster in list order whose key matches and whose well and
// segment exist in the description; without description the key alone.
TEST(FindClusterByKey, givesTheFirstMatchingClusterOfTheDescription) {
    HandLattice h;
    EXPECT_EQ(h.lattice->perforationClusters().findCluster(h.lattice->runSettings(), ClusterKey{0, 0, 0}),
              nullptr); // no clusters
    addWell(h.model, 0, {0, 0, 0}, {1, 0, 0}).segments.resize(2);
    Clust& first = clusterWithKey(*h.lattice, {0, 0, 0});
    Clust& second = clusterWithKey(*h.lattice, {0, 1, 3});
    clusterWithKey(*h.lattice, {0, 1, 3});
    Clust& noWell = clusterWithKey(*h.lattice, {1, 0, 0});
    struct Case {
        ClusterKey key;
        const Clust* expected;
    };
    const Case cases[] = {{{0, 0, 0}, &first},
                          {{0, 1, 3}, &second},
                          {{0, 1, 4}, nullptr},
                          {{1, 0, 0}, nullptr}, // the description has one well
                          {{-1, -1, -1}, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(h.lattice->perforationClusters().findCluster(h.lattice->runSettings(), c.key), c.expected)
            << c.key.wellIndex << c.key.segmentIndex << c.key.clusterIndex;
    h.lattice->bindModelData(nullptr);
    EXPECT_EQ(h.lattice->perforationClusters().findCluster(h.lattice->runSettings(), ClusterKey{1, 0, 0}), &noWell);
}

// Springs along x with midpoints at 0.5, 1.5, 2.5 and 3.5; those at 1.5
// and 3.5 carry fluid joints. Kind 0 takes any spring, 1 only springs with
// a joint, 2 only those without, other kinds none; equal distances go to
// the smaller id; a point whose cells hold no spring finds none.
TEST(FindClosestSpring, takesTheNearestMidpointOfTheAskedKind) {
    HandLattice h;
    for (int i = 0; i <= 4; ++i)
        h.addNode(DVect3(i, 0, 0));
    std::vector<SpringML*> springs;
    for (int i = 0; i < 4; ++i)
        springs.push_back(&h.join(i, i + 1));
    FJoint j1(0), j3(1);
    springs[1]->setFluidElement(&j1);
    springs[3]->setFluidElement(&j3);
    fillSpringCells(*h.lattice, 1.3); // cells of about 2.15 m, ranges widened by 1.3 m

    struct Case {
        DVect3 point;
        int kind;
        const SpringML* expected;
    };
    const Case cases[] = {
        {{0.6, 0.1, 0}, 0, springs[0]}, {{0.6, 0.1, 0}, 1, springs[1]}, {{1.4, 0, 0}, 2, springs[0]},
        {{3.2, 0, 0.2}, 2, springs[2]}, {{3.2, 0, 0.2}, 1, springs[3]}, {{1.0, 0, 0}, 0, springs[0]}, // tie
        {{2.0, 0.3, 0}, 0, springs[1]}, {{1.0, 0, 0}, 3, nullptr},      {{1.0, 0, 0}, -1, nullptr},
        {{4.9, 4.9, 4.9}, 0, nullptr}, // an empty corner cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.lattice->findClosestSpring(c.point, c.kind), c.expected)
            << c.point.x() << " " << c.point.y() << " " << c.point.z() << " kind " << c.kind;
    for (SpringML* s : springs)
        s->setFluidElement(nullptr);
}

// No spring cells: no spring.
TEST(FindClosestSpring, findsNothingWithoutSpringCells) {
    HandLattice h;
    h.addNode(DVect3(0, 0, 0));
    h.addNode(DVect3(1, 0, 0));
    h.join(0, 1);
    EXPECT_EQ(h.lattice->findClosestSpring(DVect3(0.5, 0, 0), 0), nullptr);
}

namespace {

// The spring A-B along x about the origin, four springs from A to nodes
// one metre off along y and z, and optionally a fifth in the y direction
// in place of the z pair (all ends in one plane). Stored directions are
// the unit vectors from end 1 to end 2.
struct Neighbourhood : HandLattice {
    explicit Neighbourhood(bool planar) {
        a = addNode(DVect3(-0.5, 0, 0));
        b = addNode(DVect3(0.5, 0, 0));
        target = &link(a, b);
        link(a, addNode(DVect3(-0.5, 1, 0)));
        link(a, addNode(DVect3(-0.5, -1, 0)));
        if (planar) {
            link(a, addNode(DVect3(-0.5, 0.5, 0)));
        } else {
            link(a, addNode(DVect3(-0.5, 0, 1)));
            link(a, addNode(DVect3(-0.5, 0, -1)));
        }
        fillSpringCells(*lattice, 0.0);
    }
    SpringML& link(int64_t from, int64_t to) {
        SpringML& s = join(from, to);
        s.setNormalDirection((nodeAt(to).pos() - nodeAt(from).pos()).unit());
        return s;
    }
    // Displacement u = G x at every node.
    void displace(const double G[3][3]) {
        for (Node* n : lattice->nodeArray()) {
            const DVect3 x = n->pos();
            for (int c = 0; c < 3; ++c)
                n->disp()[c] = G[c][0] * x.x() + G[c][1] * x.y() + G[c][2] * x.z();
        }
    }
    int64_t a = -1, b = -1;
    SpringML* target = nullptr;
};

} // namespace

// Radius 1.2 about the midpoint: only node A has at least four springs.
// Its fitted gradient is the applied one exactly; with e = (-1, 0, 0) and
// S = diag(-1, -2, -2), v = e^T S J is the first row of J, the frame is
// t1 = (0, 1, 0), w = (0, 0, -1), and the extension term m vanishes as e
// lies along the spring. A shear u_x = g y gives |l| = g / R and the value
// g / R^2; a stretch along the spring, a rigid translation and neighbours
// in one plane (a singular fit) give 0.
// Tolerance 1e-12.
TEST(LocalSpringTensor, comparesTheFittedShearWithTheSpringsExtension) {
    const double R = 1.2, g = 1e-3;
    struct Case {
        const char* name;
        bool planar;
        double G[3][3];
        DVect3 translation;
        double expected;
    };
    const Case cases[] = {
        {"shear along the spring's plane", false, {{0, g, 0}, {0, 0, 0}, {0, 0, 0}}, {}, g / (R * R)},
        {"stretch along the spring", false, {{g, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {}, 0.0},
        {"rigid translation", false, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {1e-3, -2e-3, 5e-4}, 0.0},
        {"neighbours in one plane", true, {{0, g, 0}, {0, 0, 0}, {0, 0, 0}}, {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Neighbourhood h(c.planar);
        h.displace(c.G);
        for (Node* n : h.lattice->nodeArray())
            n->disp() += c.translation;
        EXPECT_NEAR(h.lattice->localSpringTensor(1.0, h.target, R), c.expected, 1e-12);
    }
}

// Gate 0 answers 0 without building the neighbourhood; the first call
// keeps it on the spring, so that later calls skip the cell search.
TEST(LocalSpringTensor, keepsTheNeighbourhoodOnTheSpring) {
    const double R = 1.2, g = 2e-3;
    const double G[3][3] = {{0, g, 0}, {0, 0, 0}, {0, 0, 0}};
    Neighbourhood h(false);
    h.displace(G);
    EXPECT_EQ(h.lattice->localSpringTensor(0.0, h.target, R), 0.0);
    EXPECT_EQ(h.target->neighbourhood(), nullptr);
    const double first = h.lattice->localSpringTensor(1.0, h.target, R);
    EXPECT_NEAR(first, g / (R * R), 1e-12);
    ASSERT_NE(h.target->neighbourhood(), nullptr);
    EXPECT_EQ(h.target->neighbourhood()->size(), 6u); // A, B and the four outer nodes
    h.lattice->springCellsSlot().reset();
    EXPECT_EQ(h.lattice->localSpringTensor(1.0, h.target, R), first);
}

// No node within the radius of the midpoint, or no radius: no value.
TEST(LocalSpringTensor, isZeroWithoutNeighbours) {
    HandLattice h;
    h.addNode(DVect3(0, 0, 0));
    h.addNode(DVect3(1, 0, 0));
    SpringML& s = h.join(0, 1);
    fillSpringCells(*h.lattice, 0.0);
    EXPECT_EQ(h.lattice->localSpringTensor(1.0, &s, 0.4), 0.0); // both ends lie 0.5 m away
    EXPECT_EQ(h.lattice->localSpringTensor(1.0, &s, 0.0), 0.0);
}

namespace {

// A split run whose own springs have ids below 3.
struct OwnIdsBelowThree : morvelxd::IMPIDomain {
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return -1; }
    int64_t localIdBound() const override { return 3; }
};
OwnIdsBelowThree ownIdsBelowThree;

} // namespace

// In a split run only own springs are candidates: the nearest spring (id
// 4) is another rank's, so the nearest own one (id 2) answers.
TEST(FindClosestSpring, splitRunOffersOwnSpringsOnly) {
    HandLattice h;
    for (int i = 0; i <= 4; ++i)
        h.addNode(DVect3(i, 0, 0));
    std::vector<SpringML*> springs;
    for (int i = 0; i < 4; ++i)
        springs.push_back(&h.join(i, i + 1));
    fillSpringCells(*h.lattice, 1.3);
    const SpringML* found = nullptr;
    {
        facadetest::DomainScope split(&ownIdsBelowThree);
        found = h.lattice->findClosestSpring(DVect3(3.4, 0, 0), 0);
    }
    EXPECT_EQ(found, springs[1]);
    EXPECT_EQ(h.lattice->findClosestSpring(DVect3(3.4, 0, 0), 0), springs[3]);
}
