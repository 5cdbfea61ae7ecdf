// Springs of a sub-lattice zone, built when it is activated.

#include "../core/PoolScope.h"
#include "QuietCommunicator.h"
#include "SubLatticeModel.h"

#include "sublattice/Face.h"

#include "core/IMPIDomain.h"
#include "core/NodeSB.h"
#include "core/ProcessDomain.h"
#include "core/SpringSB.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace morvellattice;
using sltest::SubLatticeModel;

namespace {

constexpr uint64_t inactive = uint64_t(1) << 31;
constexpr uint64_t driven = uint64_t(1) << 44;

// Two zones of 0.4 m side by side in x, each with 2 x 2 x 2 nodes 0.2 m
// apart (x = 0.1, 0.3 in zone 0 and 0.5, 0.7 in zone 1).
struct TwoZones : SubLatticeModel {
    TwoZones() {
        setMainNodes({DVect3(0.0, 0.0, 0.0)});
        build(DCube(DVect3(0.0, 0.0, 0.0), DVect3(0.8, 0.4, 0.4)), 0.4);
    }
    ZoneSB& zone(int i) { return *grid.zoneSB(i); }
    const SpringSB& spring(int zoneIndex, size_t k) {
        return *static_cast<const SpringSB*>(zone(zoneIndex).springs()[k]);
    }
    DVect3 pos(int64_t node) { return grid.gridNode(uint32_t(node))->pos(); }
    // Unordered end pairs of a zone's springs.
    std::set<std::pair<int64_t, int64_t>> pairs(int zoneIndex) {
        std::set<std::pair<int64_t, int64_t>> out;
        for (size_t k = 0; k < zone(zoneIndex).springs().size(); ++k) {
            const SpringSB& s = spring(zoneIndex, k);
            out.insert({std::min(s.end1(), s.end2()), std::max(s.end1(), s.end2())});
        }
        return out;
    }
    // The axis-neighbour pairs with at least one node in zone z (by x).
    std::set<std::pair<int64_t, int64_t>> handCount(double xMin, double xMax) {
        std::set<std::pair<int64_t, int64_t>> out;
        for (int32_t a = 0; a < grid.nodeCount(); ++a)
            for (int32_t b = a + 1; b < grid.nodeCount(); ++b) {
                const DVect3 pa = pos(a), pb = pos(b);
                const bool inZone = (pa.x() > xMin && pa.x() < xMax) || (pb.x() > xMin && pb.x() < xMax);
                if (inZone && std::fabs((pa - pb).mag() - 0.2) < 1e-9) out.insert({a, b});
            }
        return out;
    }
};

} // namespace

TEST(ZoneSBSprings, firstActivationMakesOneSpringPerFaceOfItsNodes) {
    TwoZones m;
    std::vector<SpringSB*> made;
    m.zone(0).setActive(true, &made);
    // Zone 0's 8 nodes: 12 faces among them and 4 towards zone 1.
    ASSERT_EQ(m.zone(0).springs().size(), 16u);
    EXPECT_EQ(made.size(), 16u);
    EXPECT_EQ(m.pairs(0), m.handCount(0.0, 0.4));
    for (size_t k = 0; k < 16; ++k) {
        const SpringSB& s = m.spring(0, k);
        EXPECT_EQ(s.id_, int64_t(k + 1)); // the counter starts at 1
        EXPECT_EQ(made[k], &s);
        EXPECT_LT(m.pos(s.end1()).x(), 0.4) << "end 1 is the zone's node that made it";
        EXPECT_NEAR(s.area_, 0.04, 1e-12);
        EXPECT_NEAR((s.contactPoint() - (m.pos(s.end1()) + m.pos(s.end2())) * 0.5).mag(), 0.0, 1e-12);
        EXPECT_TRUE(s.getFlags() & Spring::SUB_LATTICE);
        EXPECT_FALSE(s.getFlags() & Spring::UNBREAKABLE);
    }
    EXPECT_EQ(m.grid.springCounter(), 17u);
    for (int32_t i : m.zone(0).nodeIndices())
        EXPECT_EQ(m.grid.gridNode(uint32_t(i))->state() & inactive, 0u);
    for (int32_t i : m.zone(1).nodeIndices())
        EXPECT_NE(m.grid.gridNode(uint32_t(i))->state() & inactive, 0u);

    // The neighbour makes springs only for the faces still free.
    m.zone(1).setActive(true, &made);
    EXPECT_EQ(m.zone(1).springs().size(), 12u);
    std::set<std::pair<int64_t, int64_t>> all = m.pairs(0);
    for (const auto& p : m.pairs(1))
        EXPECT_TRUE(all.insert(p).second) << "a face gives one spring";
    EXPECT_EQ(all.size(), 28u);
    EXPECT_EQ(m.grid.springCounter(), 29u);
    for (const NodeConnectivity& c : m.grid.connectivity()) {
        EXPECT_EQ(c.flag, 1);
        for (const ConnectivityPoint& q : c.points)
            EXPECT_EQ(q.used, 1);
    }
}

TEST(ZoneSBSprings, faceNodesAreTheLayerNextToEachFace) {
    TwoZones m; // finest resolution 0.2: the band is 0.2 sqrt 2 on these square faces
    m.zone(0).setActive(true, nullptr);
    for (int f = 0; f < 6; ++f) {
        const std::vector<int32_t>* side = m.zone(0).face(f)->sideNodes(m.zone(0));
        ASSERT_NE(side, nullptr);
        ASSERT_EQ(side->size(), 4u) << "face " << f;
        const int axis = f % 3;
        const double plane = f < 3 ? 0.0 : 0.4;
        for (int32_t i : *side)
            EXPECT_NEAR(std::fabs(m.pos(i)[axis] - plane), 0.1, 1e-12) << "face " << f;
    }
    // The shared face holds zone 0's layer on side A only.
    EXPECT_TRUE(m.zone(0).face(3)->sideB().nodes.empty());
    EXPECT_NEAR(m.zone(0).face(3)->nodeBox().lower().x(), 0.3, 1e-12);
}

TEST(ZoneSBSprings, reactivationReusesTheSpringsAndDrivenEndsMakeThemUnbreakable) {
    TwoZones m;
    m.zone(0).setActive(true, nullptr);
    const std::vector<const ISpring*> first = m.zone(0).springs();
    m.zone(0).setActive(false, nullptr);
    m.zone(0).setActive(true, nullptr);
    EXPECT_EQ(m.zone(0).springs(), first);
    EXPECT_EQ(m.grid.springCounter(), 17u);

    // A driven node of zone 1: zone 0's springs towards it are set up with
    // zone 1's own when zone 1 is built.
    int32_t drivenNode = -1;
    for (int32_t i : m.zone(1).nodeIndices())
        if (std::fabs(m.pos(i).x() - 0.5) < 1e-9 && m.pos(i).y() < 0.2 && m.pos(i).z() < 0.2) drivenNode = i;
    ASSERT_GE(drivenNode, 0);
    m.grid.gridNode(uint32_t(drivenNode))->state() |= driven;
    m.zone(1).setActive(true, nullptr);
    size_t unbreakable = 0;
    for (int z = 0; z < 2; ++z)
        for (const ISpring* is : m.zone(z).springs()) {
            const SpringSB& s = *static_cast<const SpringSB*>(is);
            const bool touches = s.end1() == drivenNode || s.end2() == drivenNode;
            EXPECT_EQ(bool(s.getFlags() & Spring::UNBREAKABLE), touches) << s.end1() << " " << s.end2();
            unbreakable += touches;
        }
    EXPECT_EQ(unbreakable, 4u); // towards x = 0.3 (zone 0's), x = 0.7, y and z (zone 1's)
}

TEST(ZoneSBSprings, aSoftClearLetsTheZonesBuildTheirSpringsAgain) {
    TwoZones m;
    m.zone(0).setActive(true, nullptr);
    m.zone(1).setActive(true, nullptr);
    const std::set<std::pair<int64_t, int64_t>> before = m.pairs(0);
    m.grid.clear(false);
    EXPECT_TRUE(m.zone(0).springs().empty());
    EXPECT_EQ(m.grid.nodeCount(), 16);
    size_t records = 0;
    for (const NodeConnectivity& c : m.grid.connectivity()) {
        EXPECT_EQ(c.flag, 0);
        for (const ConnectivityPoint& q : c.points)
            EXPECT_EQ(q.used, 0);
        records += c.points.size();
    }
    EXPECT_EQ(records, 56u); // every record kept
    m.zone(0).setActive(true, nullptr);
    EXPECT_EQ(m.pairs(0), before);
    EXPECT_EQ(m.zone(0).springs().size(), 16u);
    EXPECT_EQ(m.grid.springCounter(), 45u); // the counter only grows
    EXPECT_EQ(m.zone(0).face(0)->sideNodes(m.zone(0))->size(), 4u);
}

TEST(ZoneSBSprings, nearestMainNodesOnePerOccupiedOctantByDistance) {
    // Around the sub node at (0.1, 0.1, 0.1), reach 1.05 x 0.2 = 0.21.
    struct Case {
        const char* what;
        std::vector<DVect3> main;
        std::vector<double> distances; // expected, ascending
    };
    const DVect3 p(0.1, 0.1, 0.1);
    std::vector<DVect3> spread;
    std::vector<double> spreadDistances;
    for (double x : {0.03, 0.23})
        for (double y : {0.05, 0.25})
            for (double z : {0.07, 0.27}) {
                spread.push_back(DVect3(x, y, z));
                spreadDistances.push_back((DVect3(x, y, z) - p).mag());
            }
    std::sort(spreadDistances.begin(), spreadDistances.end());
    std::vector<DVect3> sameOctant = {DVect3(0.15, 0.15, 0.15), DVect3(0.2, 0.2, 0.2)};
    const Case cases[] = {
        {"one node in range", {DVect3(0.15, 0.1, 0.1), DVect3(0.9, 0.9, 0.9)}, {0.05}},
        {"eight spread nodes", spread, spreadDistances},
        {"the nearer of one octant", sameOctant, {(DVect3(0.15, 0.15, 0.15) - p).mag()}},
        {"none in range", {DVect3(1.0, 1.0, 1.0)}, {}},
    };
    for (const Case& c : cases) {
        SubLatticeModel s;
        s.setMainNodes(c.main);
        s.build(DCube(DVect3(0.0), DVect3(0.4)), 0.4);
        ZoneSB& zone = *s.grid.zoneSB(0);
        zone.addNeighboringNodes();
        const NodeSB* node = nullptr;
        for (int32_t i : zone.nodeIndices())
            if ((s.grid.gridNode(uint32_t(i))->pos() - p).mag() < 1e-12) node = s.grid.gridNode(uint32_t(i));
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->neighbours().size(), c.distances.size()) << c.what;
        for (size_t k = 0; k < c.distances.size(); ++k) {
            EXPECT_NEAR(node->neighbours()[k]->distance(), c.distances[k], 1e-12) << c.what << " " << k;
            const DVect3 q = s.main->nodeArray()[size_t(node->neighbours()[k]->neighbour())]->pos();
            EXPECT_NEAR((q - p).mag(), c.distances[k], 1e-12) << c.what << " " << k;
        }
    }
}

namespace {

// The two zones with one main spring along x through the plane x = 0.2,
// 0.02 from the centre of the disk (radius 0.1) of the sub spring
// (0.1, 0.1, 0.1)-(0.3, 0.1, 0.1) and outside every other disk of zone 0,
// which is active.
struct LinkedZone : SubLatticeModel {
    LinkedZone() {
        setMainNodes({DVect3(0.15, 0.12, 0.1), DVect3(0.25, 0.12, 0.1)}, {{0, 1}});
        build(DCube(DVect3(0.0), DVect3(0.8, 0.4, 0.4)), 0.4);
        grid.zoneSB(0)->setActive(true, nullptr);
    }
};

} // namespace

TEST(ZoneSBSprings, newSpringsAndNodesAreLinkedToTheMainLattice) {
    LinkedZone m;
    ZoneSB& zone = *m.grid.zoneSB(0);
    const SpringML* mainSpring = m.main->springs()[0];
    size_t crossed = 0;
    for (const ISpring* is : zone.springs()) {
        const SpringSB& s = *static_cast<const SpringSB*>(is);
        const DVect3 mid =
            (m.grid.gridNode(uint32_t(s.end1()))->pos() + m.grid.gridNode(uint32_t(s.end2()))->pos()) * 0.5;
        if (s.crossingSprings_.empty()) continue;
        ++crossed;
        EXPECT_NEAR((mid - DVect3(0.2, 0.1, 0.1)).mag(), 0.0, 1e-12);
        ASSERT_EQ(s.crossingSprings_.size(), 1);
        EXPECT_EQ(s.crossingSprings_[0].spring, mainSpring);
        ASSERT_FALSE(s.nearestSprings_.empty());
        EXPECT_EQ(s.nearestSprings_[0].spring, mainSpring);
    }
    EXPECT_EQ(crossed, 1u);
    // The nodes at (0.1, 0.1, 0.1) and (0.3, 0.1, 0.1) have both main nodes
    // in one octant: each keeps the nearer.
    for (int32_t i : zone.nodeIndices()) {
        const NodeSB& n = *m.grid.gridNode(uint32_t(i));
        for (const auto& c : {std::make_pair(0.1, 0u), std::make_pair(0.3, 1u)}) {
            if ((n.pos() - DVect3(c.first, 0.1, 0.1)).mag() > 1e-12) continue;
            ASSERT_EQ(n.neighbours().size(), 1u) << c.first;
            EXPECT_EQ(n.neighbours()[0]->neighbour(), c.second) << c.first;
        }
    }

    // Copying from the main lattice: region number (without the second
    // family's offset), material and the seam bit.
    m.global.resetMaterialTable(3);
    Node& near = *m.main->nodeArray()[0];
    near.regionNumber_ = 1000000 + 7;
    near.material() = 2;
    zone.copyFromMainLattice();
    for (int32_t i : zone.nodeIndices()) {
        const NodeSB& n = *m.grid.gridNode(uint32_t(i));
        if (n.nearest()->neighbour() != 0) continue;
        EXPECT_EQ(n.regionNumber_, 7);
        EXPECT_EQ(n.material(), 2);
        EXPECT_TRUE(n.hasState(Node::InSeam));
    }
    // A zone whose nodes see no main node has nothing to copy from.
    EXPECT_THROW(m.grid.zoneSB(1)->copyFromMainLattice(), Exception);
}

TEST(ZoneSBSprings, aRefreshReplacesPlaceholdersAndRelinksTheSprings) {
    LinkedZone m;
    ZoneSB& zone = *m.grid.zoneSB(0);
    // Stand a placeholder, as a restore leaves it, in for every spring.
    std::vector<std::tuple<int64_t, int64_t, int64_t, size_t>> before;
    for (const ISpring*& entry : zone.springs()) {
        const SpringSB& s = *static_cast<const SpringSB*>(entry);
        SpringSB* placeholder = new SpringSB;
        placeholder->id_ = s.id_;
        placeholder->setEnd1(s.end1());
        placeholder->setEnd2(s.end2());
        placeholder->setArea(s.area_);
        placeholder->setFlags(s.getFlags() | Spring::FLAG_100000);
        placeholder->setBrokenState(s.id_ == 3 ? 1 : 0);
        before.push_back({s.id_, s.end1(), s.end2(), size_t(s.crossingSprings_.size())});
        delete &s;
        entry = placeholder;
    }
    pooltest::PoolScope scope;
    for (uint32_t threads : {0u, 3u}) {
        pooltest::PoolScope::use(threads);
        m.grid.refreshZoneSprings(threads > 0);
        ASSERT_EQ(zone.springs().size(), before.size());
        for (size_t k = 0; k < before.size(); ++k) {
            const SpringSB& s = *static_cast<const SpringSB*>(zone.springs()[k]);
            EXPECT_EQ(s.getFlags() & Spring::FLAG_100000, 0u);
            EXPECT_TRUE(s.getFlags() & Spring::SUB_LATTICE);
            EXPECT_EQ(std::make_tuple(s.id_, s.end1(), s.end2(), size_t(s.crossingSprings_.size())), before[k]);
            EXPECT_EQ(s.brokenState(), s.id_ == 3 ? 1 : 0);
            EXPECT_NEAR(s.area_, 0.04, 1e-12);
        }
    }
}

TEST(ZoneSBSprings, theSameLinksAtAnyThreadCount) {
    pooltest::PoolScope scope;
    auto links = [](uint32_t threads) {
        pooltest::PoolScope::use(threads);
        LinkedZone m;
        m.grid.zoneSB(1)->setActive(true, nullptr);
        std::vector<std::tuple<int64_t, std::vector<double>, size_t>> out;
        for (int z = 0; z < 2; ++z)
            for (const ISpring* is : m.grid.zoneSB(z)->springs()) {
                const SpringSB& s = *static_cast<const SpringSB*>(is);
                std::vector<double> near;
                for (const SpringSB::NearestLink& l : s.nearestSprings_)
                    near.push_back(l.distance2);
                out.push_back({s.id_, near, size_t(s.crossingSprings_.size())});
            }
        return out;
    };
    const auto one = links(0);
    EXPECT_EQ(one.size(), 28u);
    EXPECT_EQ(links(7), one);
}

namespace {

// Rank 0 of two boxes cut at x = 0.2: it owns the points below the cut.
class SplitDomain : public morvelxd::IMPIDomain {
public:
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
    int32_t springSBOwnership(const double* p1, const double* p2) const override {
        return int32_t(p1[0] < 0.2) + int32_t(p2[0] < 0.2) == 2 ? 1 : (p1[0] < 0.2 || p2[0] < 0.2 ? 2 : 0);
    }
    int64_t cellKeyOfPoint(const double* p) const override { return int64_t(std::llround(p[0] * 1000.0)); }
    void addSpringSBId(int32_t zone, int32_t index, int64_t global) override { ids.push_back({zone, index, global}); }
    std::vector<std::tuple<int32_t, int32_t, int64_t>> ids;
};

// Records the springs handed to the sub-lattice exchange.
class MapsLog : public sltest::QuietCommunicator {
public:
    QString getName() const override { return QStringLiteral("MapsLog"); }
    void addSpringSBToMaps(SpringSB* spring) override { springs.push_back(spring); }
    std::vector<SpringSB*> springs;
};

} // namespace

TEST(ZoneSBSprings, aSplitRunKeepsTheSpringsWithAnEndInItsBoxAndFilesThem) {
    TwoZones m;
    SplitDomain domain;
    MapsLog maps;
    m.grid.nodes().setDomain(&domain);
    setProcessDomain(&domain, &maps);
    std::vector<SpringSB*> made;
    m.zone(0).setActive(true, &made);
    // Of zone 0's 16 springs those with an end at x = 0.1: the 4 among
    // those nodes and the 4 towards x = 0.3.
    const auto kept = m.pairs(0);
    std::set<std::pair<int64_t, int64_t>> expected;
    for (const auto& pr : m.handCount(0.0, 0.4))
        if (m.pos(pr.first).x() < 0.2 || m.pos(pr.second).x() < 0.2) expected.insert(pr);
    EXPECT_EQ(expected.size(), 8u);
    EXPECT_EQ(kept, expected);
    ASSERT_EQ(made.size(), 8u);
    EXPECT_EQ(maps.springs, made);
    ASSERT_EQ(domain.ids.size(), 8u);
    for (size_t k = 0; k < made.size(); ++k) {
        const SpringSB& s = m.spring(0, k);
        EXPECT_EQ(s.id_, int64_t(k)); // its place in the zone's list
        const double key = (m.pos(s.end1()).x() + m.pos(s.end2()).x()) * 0.5 * 1000.0;
        EXPECT_EQ(domain.ids[k], std::make_tuple(0, int32_t(k), int64_t(std::llround(key))));
    }
    // The springs left to the other rank still used their contacts: zone 1
    // (all beyond the cut) makes none, and none again towards zone 0.
    made.clear();
    m.zone(1).setActive(true, &made);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(m.zone(1).springs().empty());
    setProcessDomain(nullptr, nullptr);
    m.grid.nodes().setDomain(nullptr);
}

TEST(ZoneSBSprings, aSplitRunWithoutAGhostCommunicatorIsRefusedByName) {
    TwoZones m;
    SplitDomain domain;
    m.grid.nodes().setDomain(&domain);
    std::string message = "no error";
    try {
        m.zone(0).setActive(true, nullptr);
    } catch (const Exception& e) {
        message = e.what();
    }
    m.grid.nodes().setDomain(nullptr);
    EXPECT_EQ(message, "A run split over processes has no ghost communicator for its sub-lattice");
    EXPECT_FALSE(m.zone(0).isActive());
    // Back on one process the build runs again from the start.
    m.zone(0).setActive(true, nullptr);
    EXPECT_EQ(m.zone(0).springs().size(), 16u);
    EXPECT_EQ(m.zone(0).face(0)->sideNodes(m.zone(0))->size(), 4u);
}
