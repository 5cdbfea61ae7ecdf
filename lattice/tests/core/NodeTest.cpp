/*
 * Checks a lattice node as its readers see it, and how node and spring containers tell ghosts from
 * their own items. The node tests mostly write through the accessors and fields of Node and read
 * back through INode, so a value stored in SI units is checked on the path its readers take. Some
 * objects take global state when they are built: a node its accumulator limits, a NodeArray its
 * domain. Those tests therefore set the global, construct, restore the global and only then check.
 */
#include "../cycle/DomainScope.h"

#include "core/IMPIDomain.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/ProcessDomain.h"
#include "core/SpringList.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

#include "worrin/Accumulator.h"
#include "worrin/BlockMemory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using morvellattice::INode;
using morvellattice::Node;

namespace {

// With two own nodes, positions 0 and 1 of an array are its own and those from 2 on are ghosts.
class TwoOwnNodes : public morvelxd::IMPIDomain {
public:
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 2; }
};
// Static lifetime, so it outlasts both the scope that installs it and an array built under that
// scope.
TwoOwnNodes twoOwnNodes;

// The tolerance is absolute and applies to each component, also after a unit conversion.
void expectVector(const DVect3& expected, const DVect3& actual, double tol = 1e-12) {
    EXPECT_NEAR(expected.x(), actual.x(), tol);
    EXPECT_NEAR(expected.y(), actual.y(), tol);
    EXPECT_NEAR(expected.z(), actual.z(), tol);
}

} // namespace

TEST(NodePool, nodesComeFromNodeMemoryAndGoBackThroughEitherBase) {
    morvel::BlockMemory* pool = morvel::BlockMemory::find("nodeMemory");
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(&Node::pool(), pool);
    EXPECT_EQ(256000u, pool->blockSize());

    // Counts are compared with this starting value because other nodes may already live in the
    // shared pool.
    const size_t before = pool->liveCount();
    Node* a = new Node;
    Node* b = new Node;
    EXPECT_EQ(before + 2, pool->liveCount());
    delete a;
    // Deleting through the entity base destroys the whole node.
    morvel::Thing* base = b;
    // The block returns to the node pool only if the delete is resolved through the virtual
    // destructor; the live count below shows that it was.
    delete base;
    EXPECT_EQ(before, pool->liveCount());
}

TEST(NodeConstruction, forceAndMomentSumsTakeTheirConfiguredLimits) {
    const morvel::AccumulatorConfig saved = morvel::Accumulator::config_;
    // The limits hold in the 64-bit integer mode.
    morvel::Accumulator::config_.deterministicType = 2;
    // The values all differ, so a sum that took the wrong entry would show: forces take the sixth,
    // 6e6, and moments the seventh, 7e7.
    morvel::Accumulator::config_.limits = {{1.0, 2.0, 3.0, 4.0, 5.0, 6e6, 7e7}};
    std::unique_ptr<Node> n(new Node);
    // The node keeps the limits it took when built, so the shared configuration can go back before
    // the checks.
    morvel::Accumulator::config_ = saved;
    // A new node reads zero with its defaults.
    const INode& r = *n;
    for (bool field : {false, true}) {
        expectVector({}, r.position(field));
        expectVector({}, r.velocity(field));
        expectVector({}, r.force(field));
        expectVector({}, r.displacement(field));
        expectVector({}, r.totalDisplacement(field));
    }
    // Read in stored units only: unlike the vectors above, a zero temperature does not convert to
    // zero (0 gives 32).
    EXPECT_EQ(0.0, r.temperature(false));
    EXPECT_EQ(1.0, r.sizeFactor());
    EXPECT_EQ(-1, r.regionNumber());
    EXPECT_TRUE(r.isPrimaryRegionNumber());
    EXPECT_EQ(nullptr, r.boreholeLink());
    EXPECT_EQ(0u, r.stateWord());
    EXPECT_FALSE(r.isInImpermeableArea() || r.isOnClusterBoundary() || r.isInCluster() || r.isInRemovedCore() ||
                 r.isExcavated());
    EXPECT_EQ(0, r.material());
    EXPECT_EQ(0, r.sumCount());
    EXPECT_EQ(0, r.mark());
    EXPECT_EQ(0, r.connectionCount());
    EXPECT_EQ(0, r.springCount());
    EXPECT_EQ(0u, n->getID());
    EXPECT_EQ(2, n->kindValue_);
    EXPECT_EQ(-1, n->auxIndex_);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(6e6, n->forceSum()[i].limit());
        EXPECT_EQ(7e7, n->momentSum()[i].limit());
        EXPECT_EQ(0.0, n->forceSum()[i].toDouble());
    }
}

TEST(NodeUnits, fieldUnitsConvertOnTheWayOutOnly) {
    std::unique_ptr<Node> n(new Node);
    n->pos() = {1.0, -2.0, 0.5};
    n->vel() = {1.0, 0.0, -1.0};
    n->disp() = {0.0, 1.0, 0.0};
    n->totalDisp() = {2.0, 0.0, 0.0};
    // Force is read from one accumulator per axis rather than a plain vector; y gets no term and
    // must read 0.
    n->forceSum()[0].accumulate(10.0);
    n->forceSum()[2].accumulate(-1.0);
    n->temperature_ = 100.0;
    const INode& r = *n;

    struct Case {
        const char* name;
        std::function<DVect3(bool)> read;
        DVect3 si;
        double factor;
    };
    // Position and velocity use slightly different factors. For a component of -2.0 they give
    // results about 2e-7 apart, far more than the 1e-12 tolerance, so one cannot stand in for the
    // other.
    const Case cases[] = {
        {"position", [&](bool f) { return r.position(f); }, {1.0, -2.0, 0.5}, 3.280839895013123},
        {"velocity", [&](bool f) { return r.velocity(f); }, {1.0, 0.0, -1.0}, 3.28084},
        {"displacement", [&](bool f) { return r.displacement(f); }, {0.0, 1.0, 0.0}, 39.37007874015748},
        {"totalDisplacement", [&](bool f) { return r.totalDisplacement(f); }, {2.0, 0.0, 0.0}, 39.37007874015748},
        {"force", [&](bool f) { return r.force(f); }, {10.0, 0.0, -1.0}, 0.2248089},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectVector(c.si, c.read(false));
        expectVector(c.si * c.factor, c.read(true));
    }
    EXPECT_DOUBLE_EQ(212.0, r.temperature(true));
    EXPECT_DOUBLE_EQ(100.0, r.temperature(false));
    // The reads in field units must leave the stored position in SI.
    expectVector({1.0, -2.0, 0.5}, n->pos());
}

TEST(NodeRegion, regionNumbersOfBothFamilies) {
    struct Case {
        int32_t stored;
        int32_t reported;
        bool primary;
    };
    // Stored numbers from 1000000 up form the second family and are reported less 1000000, so
    // 1000007 reads as 7. 999999 is the last primary number, and -1, the default, counts as
    // primary and stays as it is.
    const Case cases[] = {
        {-1, -1, true}, {7, 7, true}, {999999, 999999, true}, {1000000, 0, false}, {1000007, 7, false}};
    std::unique_ptr<Node> n(new Node);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        n->regionNumber_ = c.stored;
        EXPECT_EQ(c.reported, n->regionNumber());
        EXPECT_EQ(c.primary, n->isPrimaryRegionNumber());
    }
}

TEST(NodeState, eachStateTestReadsItsOwnBit) {
    struct Case {
        int bit;
        std::function<bool(const INode&)> test;
    };
    // Bits 33, 37 and 38 lie beyond 32 bits, so the state word and its masks must be 64 bits wide.
    const Case cases[] = {
        {33, [](const INode& r) { return r.isInImpermeableArea(); }},
        {38, [](const INode& r) { return r.isOnClusterBoundary(); }},
        {37, [](const INode& r) { return r.isInCluster(); }},
        {31, [](const INode& r) { return r.isInRemovedCore(); }},
        {30, [](const INode& r) { return r.isExcavated(); }},
    };
    std::unique_ptr<Node> n(new Node);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        // With a single bit set, just the test that belongs to it may answer true.
        n->state() = Node::bit(c.bit);
        for (const Case& other : cases)
            EXPECT_EQ(other.bit == c.bit, other.test(*n));
        // The inverse, every bit set but this one, catches a test whose mask covers a neighbouring
        // bit as well.
        n->state() = ~Node::bit(c.bit);
        EXPECT_FALSE(c.test(*n));
    }
}

TEST(NodeType, typeCodesAnswerTheNodeOrItsInterface) {
    std::unique_ptr<Node> n(new Node);
    EXPECT_EQ(0x4C8BEBEBu, n->getType());
    EXPECT_STREQ("Node", n->getTypeName());
    EXPECT_EQ(static_cast<const void*>(n.get()), n->convertToType(0x4C8BEBEB));
    // The pointer returned for the interface code must already be that of the INode part, which
    // then leads back to the same node.
    const auto* part = static_cast<const INode*>(n->convertToType(0x4CBA5BF8));
    ASSERT_NE(nullptr, part);
    EXPECT_EQ(n.get(), part->node());
    // An unknown code gives null, not the node itself.
    EXPECT_EQ(nullptr, n->convertToType(0x12345678));
    n->pos() = {1.0, 2.0, 3.0};
    EXPECT_EQ(n->pos(), n->getLocation());
}

TEST(NodeArrayGhosts, ghostsAreThePositionsBeyondTheOwnNodeCount) {
    morvellattice::NodeArray single;
    single.assign(3, nullptr);
    for (auto it = single.begin(); it != single.end(); ++it)
        EXPECT_FALSE(single.isGhost(it));

    // The domain is in force only while the containers are built. The array must still split at 2
    // after the scope ends, so it goes by the domain present at its construction.
    auto domainScope = std::make_unique<facadetest::DomainScope>(&twoOwnNodes);
    morvellattice::NodeArray split;
    morvellattice::SpringList springs;
    domainScope.reset();
    // Null entries are enough, since a node counts as a ghost by its position and is never looked
    // at.
    split.assign(4, nullptr);
    EXPECT_FALSE(split.isGhost(split.begin()));
    EXPECT_FALSE(split.isGhost(split.begin() + 1));
    EXPECT_TRUE(split.isGhost(split.begin() + 2));
    EXPECT_TRUE(split.isGhost(split.begin() + 3));
}

// Springs are ghosts by their own index (the id the shrink gives as the
// position), not by where they sit in the list.
TEST(SpringListGhosts, ghostsAreTheIdsAtOrBeyondTheOwnSpringCount) {
    struct OwnSprings : morvelxd::IMPIDomain {
        explicit OwnSprings(int64_t n) : n(n) {}
        bool isInitialized() const override { return true; }
        int64_t ownNodeCount() const override { return 0; }
        int64_t ownSpringCount() const override { return n; }
        int64_t n;
    };
    // Owns the springs for all cases; the lists below hold raw pointers to them.
    std::vector<std::unique_ptr<morvellattice::SpringML>> owned;
    for (const int64_t id : {0, 5, 2, 3}) {
        owned.emplace_back(new morvellattice::SpringML);
        owned.back()->idRef() = id;
    }
    // With 3 own springs, id 5 at position 1 is a ghost and id 2 at position 2 is not, which a
    // test by position would get wrong. A count of 0 makes them all ghosts, and -1 none.
    struct Case {
        int64_t own;
        std::vector<bool> ghost; // in list order: ids 0, 5, 2, 3
    } cases[] = {{3, {false, true, false, true}}, {0, {true, true, true, true}}, {-1, {false, false, false, false}}};
    for (const Case& c : cases) {
        // Declared before the list so that it is destroyed after it.
        OwnSprings domain(c.own);
        morvellattice::SpringList springs;
        springs.setDomain(&domain);
        for (auto& s : owned)
            springs.push_back(s.get());
        // A null entry has no id to compare and must read as not a ghost, whatever the own count.
        springs.push_back(nullptr);
        for (size_t i = 0; i < owned.size(); ++i)
            EXPECT_EQ(springs.isGhost(springs.begin() + i), c.ghost[i]) << c.own;
        EXPECT_FALSE(springs.isGhost(springs.end() - 1));
        // Clearing drops the pointers without deleting the springs, which the next case puts in
        // its own list.
        springs.clear();
    }
    // A list that was given no domain has no ghosts.
    morvellattice::SpringList single;
    single.push_back(owned.front().get());
    EXPECT_FALSE(single.isGhost(single.begin()));
    single.clear();
}
