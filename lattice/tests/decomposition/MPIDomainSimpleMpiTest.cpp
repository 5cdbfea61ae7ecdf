// The process boxes under mpirun: the set-up and its refusals with their
// texts, what rank 0 prints, and the classification of real nodes,
// springs, fluid joints and pipes on every rank of a split along x.
#include "SplitRunTestSupport.h"

#include "decomposition/MPIDomainSimple.h"

#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/NodeSB.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "core/SpringSB.h"
#include "fluid/FJoint.h"
#include "fluid/FluidElementArray.h"
#include "fluid/Pipe.h"
#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using morvellattice::FJoint;
using morvellattice::GridSB;
using morvellattice::Node;
using morvellattice::NodeArray;
using morvellattice::NodeSB;
using morvellattice::Pipe;
using morvellattice::SpringML;
using morvellattice::SpringSB;
using morvellattice::ZoneSB;
using morvelxd::BoxBounds;
using morvelxd::MPIDomainSimple;
using morvelxd::RankList;
using morvelxd::SpringSBLocation;
using splittest::worldRank;
using splittest::worldSize;

namespace {

// Constructs a domain on every rank and returns what this rank printed.
template <typename Make> std::string printedBy(std::unique_ptr<MPIDomainSimple>& domain, Make make) {
    // Standard output is captured per process, so the returned text is this rank's own. Each
    // capture has to be closed before another starts, and the domain therefore goes out through
    // the reference while the return value carries the text.
    testing::internal::CaptureStdout();
    domain = make();
    return testing::internal::GetCapturedStdout();
}

// A plain vector makes EXPECT_EQ compare content and order, so these tests pin the order of the
// ranks as well as the set.
std::vector<int32_t> ranksOf(const RankList& list) { return list.toVector(); }

} // namespace

TEST(MPIDomainSimpleSetUp, refusalsLeaveNoBoxesAndPrintNothing) {
    const int p = worldSize();
    const std::string one = " :error:  mpiSize < 1";
    // The rows also fix the order of the checks. Factors -1, -1, p multiply to p, so the product
    // test alone would let them through. Three zero extents report the zero diagonal, not the X
    // size that is zero as well. Along Z only a negative extent is refused, because a flat model
    // is legal.
    struct Case {
        int32_t nx, ny, nz;
        double sx, sy, sz;
        std::string error; // on two or more processes
    } cases[] = {
        {1, 1, 1, 10.0, 10.0, 10.0, " :error:  nx*ny*nz!=mpiSize"},
        {-1, -1, p, 10.0, 10.0, 10.0, " :error:  nx, ny, nz must be at least 1"},
        {p, 1, 1, 0.0, 10.0, 10.0, " :error:  box size along X too small sizeX = 0"},
        {p, 1, 1, 10.0, 0.0, 10.0, " :error:  box size along Y too small sizeY = 0"},
        {p, 1, 1, 0.0, 0.0, 0.0, " :error:  (boxbegin - boxend).mag() = 0"},
        {p, 1, 1, 10.0, 10.0, -1.0, " :error:  box size along Z negative sizeZ = -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::unique_ptr<MPIDomainSimple> d;
        const std::string out =
            printedBy(d, [&] { return std::make_unique<MPIDomainSimple>(c.nx, c.ny, c.nz, c.sx, c.sy, c.sz); });
        // The extent checks come before the process count.
        const bool extentError = c.error.find("box") != std::string::npos;
        // A single process gets the process-count text for the two factor rows, and the rows whose
        // text contains "box" keep their own. On one process the row 1, 1, 1 has a matching
        // product and is still refused.
        const std::string expected = p < 2 && !extentError ? one : c.error;
        // A refusal does not throw: the object exists and carries its error text, so callers have
        // to ask isInitialized(). Rank and size stay at -1 even though MPI knows both.
        EXPECT_FALSE(d->isInitialized());
        EXPECT_EQ(d->errorText().toStdString(), "SimpleRectangularDomain" + expected);
        EXPECT_EQ(d->getRank(), -1);
        EXPECT_EQ(d->getSize(), -1);
        EXPECT_TRUE(d->neighbourRanks().empty());
        EXPECT_EQ(out, "");
    }
}

TEST(MPIDomainSimpleSetUp, automaticSplitPrintedByRankZero) {
    const int p = worldSize();
    std::unique_ptr<MPIDomainSimple> d;
    const std::string out = printedBy(d, [] { return std::make_unique<MPIDomainSimple>(400.0, 100.0, 100.0); });
    // The automatic constructor refuses a single process just as the explicit one does, and prints
    // nothing.
    if (p < 2) {
        EXPECT_FALSE(d->isInitialized());
        EXPECT_EQ(d->errorText().toStdString(), "SimpleRectangularDomain :error:  mpiSize < 1");
        EXPECT_EQ(out, "");
        return;
    }
    ASSERT_TRUE(d->isInitialized()) << d->errorText().toStdString();
    EXPECT_EQ(d->getName().toStdString(), "SimpleRectangularDomain");
    // Cutting the long x axis gives boxes with the least surface. On four processes, 4 x 1 x 1
    // makes cubes of 100 m with 60000 m2 each, while 2 x 2 x 1 makes boxes of 200 x 50 x 100 m
    // with 70000 m2.
    EXPECT_EQ(d->split(), (morvelxd::ProcessSplit{p, 1, 1}));
    if (worldRank() != 0) {
        EXPECT_EQ(out, "");
        return;
    }
    // The text is compared whole, double space included. The list of factorizations runs in
    // ascending order of nx, then ny, and contains the chosen split too; it is spelled out here
    // for two and four processes.
    std::string expected = " auto-domain decomposition has  been set (nx X ny X nz): ( " + std::to_string(p) +
                           " X 1 X 1 ) on Rank=0\n other possible factorizations:\n";
    if (p == 2) expected += "( 1 X 1 X 2 )\n( 1 X 2 X 1 )\n( 2 X 1 X 1 )\n";
    if (p == 4)
        expected += "( 1 X 1 X 4 )\n( 1 X 2 X 2 )\n( 1 X 4 X 1 )\n( 2 X 1 X 2 )\n( 2 X 2 X 1 )\n( 4 X 1 X 1 )\n";
    EXPECT_EQ(out, expected);
}

TEST(MPIDomainSimpleSetUp, explicitSplitPlacesEveryRank) {
    const int p = worldSize();
    if (p < 2) GTEST_SKIP() << "a split needs two processes";
    const int me = worldRank();
    // P boxes of 10 m along x; a flat model (no z extent) is accepted.
    for (double sz : {2.0, 0.0}) {
        SCOPED_TRACE(sz);
        std::unique_ptr<MPIDomainSimple> d;
        const std::string out =
            printedBy(d, [&] { return std::make_unique<MPIDomainSimple>(p, 1, 1, 10.0 * p, 4.0, sz); });
        ASSERT_TRUE(d->isInitialized()) << d->errorText().toStdString();
        EXPECT_EQ(out, me == 0 ? "Decomposition has  been set (nx X ny X nz): ( " + std::to_string(p) +
                                     " X 1 X 1 ) on Rank=0\n"
                               : "");
        EXPECT_EQ(d->getRank(), me);
        EXPECT_EQ(d->getSize(), p);
        int32_t ix = -1, iy = -1, iz = -1;
        d->boxIndices(ix, iy, iz);
        EXPECT_EQ(ix, me);
        EXPECT_EQ(iy, 0);
        EXPECT_EQ(iz, 0);
        // The margin counts by its size, so -0.5 grows the box by half a metre on each side. On
        // two processes rank 1 owns x from -10 to 0 and gets -10.5 to 0.5. In y the model is
        // centred, -2 to 2, hence -2.5; its top lies at z = 0, hence 0.5.
        const BoxBounds box = d->rankBox(-0.5);
        EXPECT_DOUBLE_EQ(box.x0, -10.0 * p + 10.0 * me - 0.5);
        EXPECT_DOUBLE_EQ(box.x1, -10.0 * p + 10.0 * (me + 1) + 0.5);
        EXPECT_DOUBLE_EQ(box.y0, -2.5);
        EXPECT_DOUBLE_EQ(box.z1, 0.5);
        std::vector<int32_t> neighbours;
        if (me > 0) neighbours.push_back(me - 1);
        if (me + 1 < p) neighbours.push_back(me + 1);
        EXPECT_EQ(ranksOf(d->neighbourRanks()), neighbours);
        // The upper corner of the model belongs to the last box. With half-open boxes throughout,
        // a point on that face would have no owner.
        EXPECT_EQ(d->rankOfPoint(DVect3(0.0, 2.0, 0.0)), p - 1);
        EXPECT_EQ(d->mpiStatus(), MPI_SUCCESS);
    }
}

TEST(MPIDomainSimpleClassification, entitiesOfASplitAlongX) {
    const int p = worldSize();
    if (p < 2) GTEST_SKIP() << "a split needs two processes";
    const int me = worldRank();
    MPIDomainSimple d(p, 1, 1, 10.0 * p, 4.0, 2.0);
    ASSERT_TRUE(d.isInitialized()) << d.errorText().toStdString();
    // The model spans x from -10p to 0, so on two processes the centres lie at -15 and -5. Each is
    // 5 m from the nearest face across x.
    auto centreOf = [&](int r) { return DVect3(-10.0 * p + 10.0 * r + 5.0, 0.0, -1.0); };

    // One node at the centre of every box, then two beside the face between
    // boxes 0 and 1 and a spring across it.
    std::vector<std::unique_ptr<Node>> owned;
    // The array is filled with raw pointers, and the unique_ptr vector above keeps the nodes alive
    // for the whole test.
    NodeArray nodes;
    auto addNode = [&](const DVect3& at) {
        owned.emplace_back(new Node);
        owned.back()->pos() = at;
        nodes.push_back(owned.back().get());
    };
    for (int r = 0; r < p; ++r)
        addNode(centreOf(r));
    // On two processes the face is at x = -10 and the two nodes at -10.5 and -9.5. They follow the
    // p centre nodes, so their indices are p and p + 1, which are the ends given to the spring.
    const double face = -10.0 * p + 10.0;
    addNode(DVect3(face - 0.5, 0.0, -1.0));
    addNode(DVect3(face + 0.5, 0.0, -1.0));
    SpringML across;
    across.setEnd1(p);
    across.setEnd2(p + 1);

    // A margin wide enough to reach every other box: a centre k ranks away lies 10k - 5 m from
    // this rank's box, which is 25 m for the farthest of four.
    const double wide = 100.0;
    for (int r = 0; r < p; ++r) {
        SCOPED_TRACE(r);
        RankList ranks;
        const bool neighbour = r == me - 1 || r == me + 1;
        // The codes used throughout are 1 for owned here, 2 for shared across a face, 3 for a
        // ghost within the margin and 0 for neither. A ghost from a box that is no direct
        // neighbour still gives 3, but its rank is not listed.
        EXPECT_EQ(d.isIn(nodes[size_t(r)], &ranks, &wide), r == me ? 1 : 3);
        EXPECT_EQ(ranksOf(ranks), neighbour ? std::vector<int32_t>{r} : std::vector<int32_t>{});
        // Both pointers are optional. Without a margin there are no ghosts, so what was 3 becomes
        // 0.
        EXPECT_EQ(d.isIn(nodes[size_t(r)], nullptr, nullptr), r == me ? 1 : 0);
        FJoint joint(r);
        joint.position_ = centreOf(r);
        EXPECT_EQ(d.isIn(&joint, nullptr, nullptr), r == me ? 1 : 0);
        // The raw-coordinate calls read three doubles from this address, so the components of
        // position_ have to be contiguous.
        const double* point = &joint.position_[0];
        EXPECT_EQ(d.fjointOwnership(point, nullptr, &wide), r == me ? 1 : 3);
        // Unlike the ownership codes, the owner is the same whichever rank asks.
        EXPECT_EQ(d.processOfPoint(point), r);
    }
    // The cast picks the Node overload, since a bare nullptr would fit several. A null node counts
    // as being nowhere and does not throw.
    EXPECT_EQ(d.isIn(static_cast<const Node*>(nullptr), nullptr, nullptr), 0);

    // The spring across the face: its spring without the node array cannot
    // be placed.
    EXPECT_THROW(d.isIn(&across, nullptr, nullptr), Exception);
    d.setLatticeNodes(&nodes);
    RankList ranks;
    const int32_t where = d.isIn(&across, &ranks, nullptr);
    std::vector<int32_t> shared;
    if (me == 0) shared = {1};
    if (me == 1) shared = {0};
    // Each of ranks 0 and 1 holds one end, so both see the spring as shared and list the other
    // one. Higher ranks hold neither end and, with no margin given, answer 0 with an empty list.
    EXPECT_EQ(where, me <= 1 ? 2 : 0);
    EXPECT_EQ(ranksOf(ranks), shared);
    // The 42 must be gone afterwards: the call replaces the contents of the vector and does not
    // append to them.
    std::vector<int32_t> asVector{42};
    EXPECT_EQ(d.classifySpring(across, &asVector, nullptr), where);
    EXPECT_EQ(asVector, shared);
    SpringML dangling;
    dangling.setEnd1(0);
    // This index is one past the last node, the smallest one that must be refused.
    dangling.setEnd2(int64_t(nodes.size()));
    EXPECT_THROW(d.isIn(&dangling, nullptr, nullptr), Exception);

    // A pipe between the joints beside the face.
    FJoint left(0), right(1);
    left.position_ = DVect3(face - 0.5, 0.0, -1.0);
    right.position_ = DVect3(face + 0.5, 0.0, -1.0);
    Pipe pipe(0);
    pipe.setJoints(&left, &right);
    EXPECT_EQ(d.isIn(&pipe, &ranks, nullptr), me <= 1 ? 2 : 0);
    EXPECT_EQ(ranksOf(ranks), shared);
    EXPECT_EQ(d.pipeOwnership(&left.position_[0], &right.position_[0], nullptr, nullptr), me <= 1 ? 2 : 0);
    // A pipe lacking a joint is placed nowhere and answers 0, whereas a spring whose end cannot be
    // looked up throws.
    pipe.setJoints(&left, nullptr);
    EXPECT_EQ(d.isIn(&pipe, &ranks, nullptr), 0);

    // Sub-lattice nodes beside the face and a sub-lattice spring across it,
    // placed by the two-point rule on the sub-lattice's own node array.
    NodeSB sbLeft, sbRight;
    sbLeft.pos() = left.position_;
    sbRight.pos() = right.position_;
    NodeArray sbNodes;
    sbNodes.push_back(&sbLeft);
    sbNodes.push_back(&sbRight);
    EXPECT_EQ(d.isIn(&sbLeft, nullptr, nullptr), me == 0 ? 1 : 0);
    EXPECT_EQ(d.isIn(&sbRight, nullptr, &wide), me == 1 ? 1 : 3);
    SpringSB sbSpring;
    sbSpring.setEnd1(0);
    sbSpring.setEnd2(1);
    // The lattice nodes were set long before, yet this still throws: sub-lattice springs look up
    // their ends in a separate array that has its own setter.
    EXPECT_THROW(d.isIn(&sbSpring, nullptr, nullptr), Exception);
    d.setSubLatticeNodes(&sbNodes);
    EXPECT_EQ(d.isIn(&sbSpring, &ranks, nullptr), me <= 1 ? 2 : 0);
    EXPECT_EQ(ranksOf(ranks), shared);
    // With the wide margin, ranks above 1 see both ends as near enough and get 3. Sharing comes
    // first, so ranks 0 and 1 keep 2.
    EXPECT_EQ(d.isIn(&sbSpring, nullptr, &wide), me <= 1 ? 2 : 3);
    sbSpring.setEnd2(2);
    EXPECT_THROW(d.isIn(&sbSpring, nullptr, nullptr), Exception);
    sbNodes.clear();
}

TEST(MPIDomainSimpleTables, idsBothWaysAndAbsentKeys) {
    MPIDomainSimple d(2.0, 2.0, 2.0); // the tables do not need a split
    d.addNodeId(3, 30);
    d.addNodeId(3, 31); // overwrites
    d.addSpringId(4, 40);
    d.addFJointId(5, 50);
    d.addPipeId(6, 60);
    d.addNodeSBId(7, 70);
    // Sub-lattice springs are keyed by a pair, the zone and the index inside that zone, because an
    // index alone would repeat from zone to zone.
    d.addSpringSBId({2, 9}, 90);
    EXPECT_EQ(d.nodeGlobalId(3), 31);
    EXPECT_EQ(d.nodeLocalIndex(31), 3);
    EXPECT_EQ(d.springGlobalId(4), 40);
    // Some lookups go by two names, such as localSpringId and springLocalIndex. Both read what
    // addSpringId stored.
    EXPECT_EQ(d.localSpringId(40), 4);
    EXPECT_EQ(d.globalFJointId(5), 50);
    EXPECT_EQ(d.localFJointIndex(50), 5);
    EXPECT_EQ(d.pipeGlobalId(6), 60);
    EXPECT_EQ(d.localPipeIndex(60), 6);
    EXPECT_EQ(d.nodeSBLocalIndex(70), 7);
    EXPECT_EQ(d.springSBGlobalId({2, 9}), 90);
    EXPECT_EQ(d.springSBLocation(90), (SpringSBLocation{2, 9}));
    // Absence is reported as -1 because 0 is a valid index and a valid id. The pair {9, 2} is the
    // stored key reversed, which must not match.
    for (int64_t absent : {d.nodeGlobalId(0), d.springLocalIndex(1), d.fjointGlobalId(0), d.pipeLocalIndex(0),
                           d.nodeSBGlobalId(0), d.springSBGlobalId({9, 2})})
        EXPECT_EQ(absent, -1);
    EXPECT_EQ(d.springSBLocation(1), (SpringSBLocation{-1, -1}));

    QHash<int64_t, int64_t> nodeIds;
    QHash<SpringSBLocation, int64_t> springIds;
    QMap<int64_t, int64_t> nodeIndices;
    QMap<int64_t, SpringSBLocation> springLocations;
    d.subLatticeIdTables(nodeIds, springIds, nodeIndices, springLocations);
    EXPECT_EQ(nodeIds.value(7), 70);
    // The tables come out as copies to be edited and put back whole. The forward and backward
    // entries are separate containers, so a new pair has to go into both or the two directions
    // disagree.
    nodeIds.insert(8, 80);
    nodeIndices.insert(80, 8);
    d.setSubLatticeIdTables(nodeIds, springIds, nodeIndices, springLocations);
    EXPECT_EQ(d.nodeSBGlobalId(8), 80);
    EXPECT_EQ(d.nodeSBLocalIndex(80), 8);
    EXPECT_EQ(d.springSBGlobalId({2, 9}), 90);
}

TEST(MPIDomainSimpleTables, aLocalAddedUnderANewGlobalNoLongerAnswersToTheOldOne) {
    using Add = void (MPIDomainSimple::*)(int64_t, int64_t);
    using Local = int64_t (MPIDomainSimple::*)(int64_t) const;
    // Pointers to members let one sequence run over the five tables that share a signature. The
    // sub-lattice springs take a pair as key and are checked after the loop.
    struct Table {
        const char* name;
        Add add;
        Local local;
    };
    const Table tables[] = {
        {"nodes", &MPIDomainSimple::addNodeId, &MPIDomainSimple::nodeLocalIndex},
        {"springs", &MPIDomainSimple::addSpringId, &MPIDomainSimple::springLocalIndex},
        {"fluid joints", &MPIDomainSimple::addFJointId, &MPIDomainSimple::fjointLocalIndex},
        {"pipes", &MPIDomainSimple::addPipeId, &MPIDomainSimple::pipeLocalIndex},
        {"sub-lattice nodes", &MPIDomainSimple::addNodeSBId, &MPIDomainSimple::nodeSBLocalIndex},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        MPIDomainSimple d(2.0, 2.0, 2.0);
        (d.*t.add)(3, 30);
        (d.*t.add)(3, 31);
        EXPECT_EQ((d.*t.local)(30), -1);
        EXPECT_EQ((d.*t.local)(31), 3);
        (d.*t.add)(3, 31); // the same pair again changes nothing
        EXPECT_EQ((d.*t.local)(31), 3);
        // A global that another local has taken stays with that local.
        (d.*t.add)(1, 10);
        (d.*t.add)(2, 10);
        (d.*t.add)(1, 11);
        // Global 10 first led to local 1, then local 2 took it over. When local 1 moves on to 11,
        // its old global may be erased only if it still leads back to 1; erasing it blindly would
        // lose local 2.
        EXPECT_EQ((d.*t.local)(10), 2);
        EXPECT_EQ((d.*t.local)(11), 1);
    }
    MPIDomainSimple d(2.0, 2.0, 2.0);
    d.addSpringSBId({2, 9}, 90);
    d.addSpringSBId({2, 9}, 91);
    EXPECT_EQ(d.springSBLocation(90), (SpringSBLocation{-1, -1}));
    EXPECT_EQ(d.springSBLocation(91), (SpringSBLocation{2, 9}));
}

TEST(MPIDomainSimpleIds, globalIdTagsTheRankAndPairIdHashesBothIds) {
    const int p = worldSize();
    const int me = worldRank();
    testing::internal::CaptureStdout();
    // One factor too many makes the product p + 1, so this domain is refused at any process count
    // and has no rank to tag with.
    MPIDomainSimple refused(p + 1, 1, 1, 10.0, 4.0, 2.0);
    MPIDomainSimple d(p, 1, 1, 10.0 * p, 4.0, 2.0);
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(refused.isInitialized());
    EXPECT_EQ(refused.globalId(5), 5);
    if (d.isInitialized()) {
        // Each tag is 8796093022208 times rank + 1, with the local id 5 added. Counting from 1
        // gives rank 0 a tag too, which keeps its ids apart from untagged ones. The array covers
        // ranks 0 to 3.
        const int64_t tagged[] = {8796093022213, 17592186044421, 26388279066629, 35184372088837};
        EXPECT_EQ(d.globalId(5), tagged[me]);
        EXPECT_EQ(d.globalId(0), tagged[me] - 5);
    }
    // The mark for a missing id passes through untagged, so it is still recognisable afterwards.
    EXPECT_EQ(d.globalId(-1), -1);

    // SHA-1 of the two ids' little-endian bytes, first 8 digest bytes.
    struct Case {
        int64_t a, b, id;
    };
    // The order of the two ids matters, and -1 on either side gives -1. Valid results can be
    // negative too, so a missing pair has to be recognised by comparing with -1, not by its sign.
    const Case cases[] = {
        {3, 4, -7791638849064659826},
        {4, 3, -7787054166124712063},
        {0, 0, 6682219595634452961},
        {8000004000002000000, 5, 6451773714932987737},
        {-1, 4, -1},
        {4, -1, -1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(d.pairId(k.a, k.b), k.id) << k.a << ", " << k.b;
        EXPECT_EQ(refused.pairId(k.a, k.b), k.id) << k.a << ", " << k.b;
    }
}

namespace {

// Points of a restored model in the box x -10p .. 0, y -2 .. 2, z -2 .. 0
// (p the process count): its upper corner (the largest key: upper faces
// fall into the last of the 2000000 cells of their axis), its lower corner
// (key 0) and one just outside it.
struct Corners {
    explicit Corners(int p) : bottom(-10.0 * p, -2.0, -2.0) {}
    const DVect3 top{0.0, 2.0, 0.0};
    const DVect3 bottom;
    const DVect3 beyond{0.5, 0.0, -1.0};
    // The key is i + n * (j + n * k) with n = 2000000 and every index at n - 1, which comes to n
    // cubed minus 1, or 7999999999999999999. That still fits in 64 bits. The cast is needed
    // because the inner product would overflow a 32-bit int.
    static constexpr int64_t topKey = 1999999 + 2000000 * (1999999 + 2000000 * int64_t(1999999));
};

// A domain split along x over every process, its report swallowed.
std::unique_ptr<MPIDomainSimple> splitAlongX(int p) {
    testing::internal::CaptureStdout();
    auto d = std::make_unique<MPIDomainSimple>(p, 1, 1, 10.0 * p, 4.0, 2.0);
    testing::internal::GetCapturedStdout();
    return d;
}

// The text of what f throws: the Exception's message, "out of range" for
// std::out_of_range, "" when it returns.
template <typename F> std::string failureOf(F f) {
    // Exceptions of other types are not caught here, so they fail the test instead of passing as
    // an empty text.
    try {
        f();
    } catch (const Exception& e) {
        return e.message().toStdString();
    } catch (const std::out_of_range&) {
        return "out of range";
    }
    return "";
}

} // namespace

// The lattice, fluid joints and sub-lattice of a restore, on every rank
// alike (the renumbering is local): nodes left and right of the upper
// corner (the right one outside the box) and at the lower corner; a spring
// across the upper corner, one in the lowest cell, one on the outside node
// (and a second one in the lowest cell, which one case lists).
TEST(MPIDomainSimpleIds, renumberingKeysByPositionAndRefusesPointsOutsideTheBox) {
    const int p = worldSize();
    const Corners c(p);
    std::vector<std::unique_ptr<Node>> ownedNodes;
    NodeArray nodes;
    for (const DVect3& at : {c.top - DVect3(1.0, 0.0, 0.0), c.top + DVect3(1.0, 0.0, 0.0), c.bottom}) {
        ownedNodes.emplace_back(new Node);
        ownedNodes.back()->pos() = at;
        nodes.push_back(ownedNodes.back().get());
    }
    std::vector<std::unique_ptr<SpringML>> owned;
    morvellattice::SpringList springs;
    // Spring 0 joins the nodes at x = -1 and x = 1, so its midpoint is exactly the upper corner
    // although one end lies outside the box. Springs 1 and 2 both sit on the lower corner and
    // share key 0. Spring 3 has its midpoint outside.
    for (const auto& [a, b] : {std::pair<int64_t, int64_t>{0, 1}, {2, 2}, {2, 2}, {1, 1}}) {
        owned.emplace_back(new SpringML);
        owned.back()->setEnd1(a);
        owned.back()->setEnd2(b);
        springs.push_back(owned.back().get());
    }
    FJoint atTop(0), atBottom(1), outside(2);
    atTop.position_ = c.top;
    atBottom.position_ = c.bottom;
    outside.position_ = c.beyond;
    morvellattice::FJointArray joints;
    for (FJoint* j : {&atTop, &atBottom, &outside})
        joints.push_back(j);
    GridSB grid;
    grid.createZones(DCube(c.bottom, c.top), 10.0, nullptr);
    for (const DVect3& at : {c.top, c.bottom, c.beyond}) {
        grid.nodes().push_back(new NodeSB);
        grid.nodes()[grid.nodes().size() - 1]->pos() = at;
    }
    for (const auto& [a, b] : {std::pair<int64_t, int64_t>{0, 0}, {1, 1}}) {
        SpringSB* s = new SpringSB;
        s->setEnd1(a);
        s->setEnd2(b);
        grid.zoneSB(0)->springs().push_back(s);
    }
    // The lattice tables of a restore: nodes 0 and 2, springs 0 and 1.
    auto latticeTables = [](MPIDomainSimple& d) {
        // Node 1, spring 2 and spring 3 are in the arrays but deliberately not in the tables.
        // Lattice renumbering looks only at listed entries, so the good run succeeds, and each
        // refusal case adds one of the bad ones.
        d.addNodeId(0, 40);
        d.addNodeId(2, 42);
        for (int64_t s = 0; s < 2; ++s)
            d.addSpringId(s, 70 + s);
    };

    auto d = splitAlongX(p);
    latticeTables(*d);
    d->addFJointId(0, 80);
    d->addFJointId(1, 81);
    d->addNodeSBId(0, 90);
    d->addNodeSBId(1, 91);
    d->addSpringSBId({0, 0}, 95);
    d->renumberLattice(nodes, springs);
    d->renumberFJoints(joints);
    d->renumberSubLattice(grid);
    // Node ids stay; springs take their midpoint's key, joints and
    // sub-lattice entities their own.
    EXPECT_EQ(d->nodeGlobalId(0), 40);
    EXPECT_EQ(d->nodeLocalIndex(42), 2);
    EXPECT_EQ(d->springGlobalId(0), Corners::topKey);
    EXPECT_EQ(d->springGlobalId(1), 0);
    // The new key leads back to the spring and the old id 70 to nothing, so both directions were
    // rebuilt together.
    EXPECT_EQ(d->springLocalIndex(0), 1);
    EXPECT_EQ(d->springLocalIndex(70), -1);
    EXPECT_EQ(d->fjointGlobalId(0), Corners::topKey);
    EXPECT_EQ(d->fjointLocalIndex(0), 1);
    EXPECT_EQ(d->fjointLocalIndex(80), -1);
    EXPECT_EQ(d->nodeSBGlobalId(0), Corners::topKey);
    EXPECT_EQ(d->nodeSBLocalIndex(0), 1);
    EXPECT_EQ(d->springSBGlobalId({0, 0}), Corners::topKey);
    EXPECT_EQ(d->springSBLocation(0), (SpringSBLocation{0, 1})); // every zone spring, listed or not
    EXPECT_EQ(d->springSBLocation(95), (SpringSBLocation{-1, -1}));

    // Refusals, each on fresh tables, leave every table as it was.
    struct Case {
        const char* what;
        // Adds the one bad entry on top of the usual lattice tables. The lambdas in the rows
        // capture nothing, which is what lets them convert to this plain function pointer.
        void (*tables)(MPIDomainSimple&);
        int renumbering; // 0 lattice, 1 fluid joints, 2 sub-lattice
        const char* failure;
    };
    const Case cases[] = {
        {"a node outside the box", [](MPIDomainSimple& d) { d.addNodeId(1, 41); }, 0, " bad new global node ID!"},
        {"a spring outside the box", [](MPIDomainSimple& d) { d.addSpringId(3, 73); }, 0, " bad new global spring ID!"},
        {"a spring beyond the list", [](MPIDomainSimple& d) { d.addSpringId(9, 79); }, 0, "out of range"},
        {"two springs in one fine cell", [](MPIDomainSimple& d) { d.addSpringId(2, 72); }, 0,
         " springs 1 and 2 lie in one fine cell (key 0): they would share one global id!"},
        {"a joint outside the box", [](MPIDomainSimple& d) { d.addFJointId(2, 82); }, 1, " bad new global FJoint ID!"},
        {"a joint beyond the list", [](MPIDomainSimple& d) { d.addFJointId(3, 83); }, 1, "out of range"},
        {"a sub-lattice node outside the box", [](MPIDomainSimple& d) { d.addNodeSBId(2, 92); }, 2,
         " node SB : bad new global node ID!"},
        {"a sub-lattice spring outside the box", [](MPIDomainSimple& d) { d.addNodeSBId(0, 90); }, 3,
         " bad new global spring SB ID!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto fresh = splitAlongX(p);
        latticeTables(*fresh);
        k.tables(*fresh);
        // The value 3 means a sub-lattice run with an extra bad spring. The grid is shared by all
        // cases and the spring stays in it, so this row has to come last.
        if (k.renumbering == 3) {
            auto* s = new SpringSB; // on the outside node
            s->setEnd1(2);
            s->setEnd2(2);
            grid.zoneSB(0)->springs().push_back(s);
        }
        EXPECT_EQ(failureOf([&] {
                      if (k.renumbering == 0) fresh->renumberLattice(nodes, springs);
                      if (k.renumbering == 1) fresh->renumberFJoints(joints);
                      if (k.renumbering >= 2) fresh->renumberSubLattice(grid);
                  }),
                  k.failure);
        // In the lattice cases spring 0 is itself valid and would have received the top key.
        // Finding 70 shows that new ids are stored only once every entry has passed.
        EXPECT_EQ(fresh->springGlobalId(0), 70);
        if (k.renumbering == 3) {
            // Node 0 passes its own check and the failure comes later, from a spring. Its id must
            // still be the old one, so nodes and springs are committed together.
            EXPECT_EQ(fresh->nodeSBGlobalId(0), 90); // the nodes' tables too
        }
    }
}
