// The fluid-joint ghost exchange under mpirun on a split along x: the maps
// and the four tables of message vectors that entries size, the adds that
// are refused, the classification of joints, removal, the joint-state,
// pressure, temperature and implicit-solver exchanges from each joint's
// owner to its copies, and the map summary.
#include "SplitRunTestSupport.h"

#include "decomposition/FJointCommGhost.h"
#include "decomposition/MPIDomainSimple.h"

#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/Spring.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidElementArray.h"
#include "fluid/Pipe.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

using morvellattice::Clust;
using morvellattice::FJoint;
using morvellattice::Node;
using morvellattice::NodeArray;
using morvellattice::Pipe;
using morvellattice::Spring;
using morvellattice::SpringML;
using morvelxd::FJointCommGhost;
using morvelxd::MPIDomainSimple;
using splittest::worldRank;
using splittest::worldSize;

namespace {

// Boxes 10 m wide along x, one per rank. Joint i sits at x(i), five per box
// (global id 700 + i), each on a spring of its own. This rank holds its own
// joints, copies of the left neighbour's last two and the right
// neighbour's first, and one joint beyond that which nobody keeps current.
// Copies are listed first so that local and global order differ.
struct SplitJoints {
    int p = worldSize();
    int me = worldRank();
    bool left = me > 0;
    bool right = me + 1 < p;
    MPIDomainSimple domain{p, 1, 1, 10.0 * p, 4.0, 2.0};
    std::vector<std::unique_ptr<FJoint>> owned;
    std::vector<std::unique_ptr<SpringML>> springs;
    morvellattice::FJointArray joints;
    std::map<int64_t, int64_t> localOf; // global id -> local id
    int64_t farJoint = -1;

    double x(int i) const { return -10.0 * p + 1.0 + 2.0 * i; }
    void addJoint(int64_t global, double at) {
        const int64_t local = int64_t(joints.size());
        owned.push_back(std::make_unique<FJoint>(local));
        springs.push_back(std::make_unique<SpringML>());
        owned.back()->setSpring(springs.back().get());
        springs.back()->setFluidElement(owned.back().get()); // as the network links them
        owned.back()->position_ = DVect3(at, 0.0, -1.0);
        joints.push_back(owned.back().get());
        domain.addFJointId(local, global);
        localOf[global] = local;
    }
    int64_t local(int64_t global) const { return localOf.at(global); }

    SplitJoints() {
        if (right) {
            addJoint(706 + 5 * me, x(5 * me + 6));
            farJoint = local(706 + 5 * me);
            addJoint(705 + 5 * me, x(5 * me + 5));
        }
        if (left) {
            addJoint(699 + 5 * me, x(5 * me - 1));
            addJoint(698 + 5 * me, x(5 * me - 2));
        }
        for (int i = 5 * me; i < 5 * me + 5; ++i)
            addJoint(700 + i, x(i));
    }
    // The entries the boundary rules give this layout: the first own joint
    // to the left, the last two to the right (added out of order).
    void addEntries(FJointCommGhost& comm) const {
        if (right) {
            comm.addToBoundarySendMap(me + 1, local(704 + 5 * me));
            comm.addToBoundarySendMap(me + 1, local(703 + 5 * me));
            comm.addToBoundaryReceiveMap(me + 1, local(705 + 5 * me));
        }
        if (left) {
            comm.addToBoundarySendMap(me - 1, local(700 + 5 * me));
            comm.addToBoundaryReceiveMap(me - 1, local(699 + 5 * me));
            comm.addToBoundaryReceiveMap(me - 1, local(698 + 5 * me));
        }
    }
};

template <typename Tables> std::map<int32_t, size_t> lengths(const Tables& tables) {
    std::map<int32_t, size_t> out;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it)
        out[it.key()] = it->size();
    return out;
}

} // namespace

TEST(FJointCommGhost, entriesSizeAllFourTablesPerRankAndTheListsFollowMapOrder) {
    SplitJoints c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    ASSERT_TRUE(c.domain.isInitialized()) << c.domain.errorText().toStdString();
    FJointCommGhost comm(&c.domain, &c.joints);
    ASSERT_TRUE(comm.isValid()) << comm.errorText().toStdString();
    c.addEntries(comm);
    c.addEntries(comm); // duplicates change nothing
    EXPECT_TRUE(comm.errorText().isEmpty()) << comm.errorText().toStdString();

    using Key = FJointCommGhost::Key;
    const int me = c.me;
    QMap<Key, int64_t> send;
    QMap<Key, int64_t> receive;
    std::map<int32_t, size_t> sendLengths;
    std::map<int32_t, size_t> receiveLengths;
    if (c.left) {
        send.insert(Key(me - 1, 700 + 5 * me), c.local(700 + 5 * me));
        receive.insert(Key(me - 1, 698 + 5 * me), c.local(698 + 5 * me));
        receive.insert(Key(me - 1, 699 + 5 * me), c.local(699 + 5 * me));
        sendLengths[me - 1] = 1;
        receiveLengths[me - 1] = 2;
    }
    if (c.right) {
        send.insert(Key(me + 1, 703 + 5 * me), c.local(703 + 5 * me));
        send.insert(Key(me + 1, 704 + 5 * me), c.local(704 + 5 * me));
        receive.insert(Key(me + 1, 705 + 5 * me), c.local(705 + 5 * me));
        sendLengths[me + 1] = 2;
        receiveLengths[me + 1] = 1;
    }
    EXPECT_EQ(comm.sendMap(), send);
    EXPECT_EQ(comm.receiveMap(), receive);
    EXPECT_EQ(lengths(comm.stateSend()), sendLengths);
    EXPECT_EQ(lengths(comm.pressureSend()), sendLengths);
    EXPECT_EQ(lengths(comm.temperatureSend()), sendLengths);
    EXPECT_EQ(lengths(comm.implicitSend()), sendLengths);
    EXPECT_EQ(lengths(comm.stateReceive()), receiveLengths);
    EXPECT_EQ(lengths(comm.pressureReceive()), receiveLengths);
    EXPECT_EQ(lengths(comm.temperatureReceive()), receiveLengths);
    EXPECT_EQ(lengths(comm.implicitReceive()), receiveLengths);

    comm.updateSendMultiMap();
    comm.updatReceiveMultiMap();
    auto expectList = [&](const FJointCommGhost::BFJointMapMulti& list, const QMap<Key, int64_t>& map) {
        ASSERT_EQ(list.size(), size_t(map.size()));
        size_t k = 0;
        std::map<int32_t, int32_t> next;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it, ++k) {
            EXPECT_EQ(list[k].rank, it.key().first);
            EXPECT_EQ(list[k].counter, next[it.key().first]++);
            EXPECT_EQ(list[k].pointer, c.joints[size_t(it.value())]);
        }
    };
    expectList(comm.sendMultiMap(), send);
    expectList(comm.receiveMultiMap(), receive);

    comm.clearMaps();
    EXPECT_TRUE(comm.sendMap().isEmpty());
    EXPECT_TRUE(comm.receiveMap().isEmpty());
    EXPECT_TRUE(comm.stateSend().isEmpty());
    EXPECT_TRUE(comm.implicitReceive().isEmpty());
    EXPECT_EQ(comm.sendMultiMap().size(), size_t(send.size())) << "the lists wait for the next update";
}

// Every copy takes its owner's joint state exactly, the impermeable-joint
// bit of its spring included (other bits kept); the joint nobody sends
// keeps its values. Inline and on a pool of three threads; after a removal
// the joint leaves the exchange on both sides.
TEST(FJointCommGhost, stateExchangeCopiesTheOwnersValuesIntoTheReceivedJoints) {
    for (const uint32_t threads : {0u, 3u}) {
        SCOPED_TRACE(threads);
        SplitJoints c;
        if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
        FJointCommGhost comm(&c.domain, &c.joints);
        c.addEntries(comm);
        comm.updateSendMultiMap();
        comm.updatReceiveMultiMap();
        auto own = [&](size_t n) { return c.domain.isIn(c.joints[n], nullptr, nullptr) == 1; };
        auto global = [&](size_t n) { return c.domain.fjointGlobalId(int64_t(n)); };
        for (size_t n = 0; n < c.joints.size(); ++n) {
            FJoint& j = *c.joints[n];
            const double g = double(global(n));
            const bool mine = own(n);
            j.flowRate_.fromDouble(mine ? g * 1e-3 + 0.125 : -1.0);
            j.maxRate_.fromDouble(mine ? g / 7.0 : -1.0);
            j.editProppant().proppantExchange.fromDouble(mine ? -g / 3.0 : -1.0);
            j.averageLength_.fromDouble(mine ? g * 0.5 : -1.0);
            j.unitRate_.fromDouble(mine ? g / 11.0 : -1.0);
            j.pipeCount_ = mine ? int32_t(global(n)) % 5 : -1;
            j.pressureFree_ = mine ? global(n) % 2 == 0 : global(n) % 2 != 0;
            const bool flagged = global(n) % 3 == 0;
            j.spring_->setFlags(Spring::CORE | ((flagged == mine) ? Spring::IMPERMEABLE_JOINT : 0u));
        }
        std::unique_ptr<morvel::ThreadPool> pool;
        if (threads) pool = std::make_unique<morvel::ThreadPool>(threads);
        comm.communicate(pool.get());
        for (size_t n = 0; n < c.joints.size(); ++n) {
            const FJoint& j = *c.joints[n];
            const bool has = int64_t(n) != c.farJoint;
            const double g = double(global(n));
            SCOPED_TRACE(global(n));
            EXPECT_EQ(j.flowRate_.toDouble(), has ? g * 1e-3 + 0.125 : -1.0);
            EXPECT_EQ(j.maxRate_.toDouble(), has ? g / 7.0 : -1.0);
            EXPECT_EQ(j.proppant().proppantExchange.toDouble(), has ? -g / 3.0 : -1.0);
            EXPECT_EQ(j.averageLength_.toDouble(), has ? g * 0.5 : -1.0);
            EXPECT_EQ(j.unitRate_.toDouble(), has ? g / 11.0 : -1.0);
            EXPECT_EQ(j.pipeCount_, has ? int32_t(global(n)) % 5 : -1);
            EXPECT_EQ(j.pressureFree_, has ? global(n) % 2 == 0 : global(n) % 2 != 0);
            EXPECT_EQ(j.isSpringFlagged(), has ? global(n) % 3 == 0 : global(n) % 3 != 0);
            EXPECT_TRUE(j.spring_->hasFlag(Spring::CORE));
        }

        // Both sides drop the joint each sends right (the last own one) and
        // its copy; all four tables shrink alike.
        const int me = c.me;
        if (c.right) comm.removeFJoint(c.local(704 + 5 * me));
        if (c.left) comm.removeFJoint(c.local(699 + 5 * me));
        if (c.right) comm.removeFJoint(c.local(704 + 5 * me)); // a second removal changes nothing
        if (c.right) {
            EXPECT_EQ(comm.stateSend()[me + 1].size(), 1u);
            EXPECT_EQ(comm.pressureSend()[me + 1].size(), 1u);
            EXPECT_EQ(comm.temperatureSend()[me + 1].size(), 1u);
            EXPECT_EQ(comm.implicitSend()[me + 1].size(), 1u);
        }
        if (c.left) {
            EXPECT_EQ(comm.stateReceive()[me - 1].size(), 1u);
            EXPECT_EQ(comm.pressureReceive()[me - 1].size(), 1u);
        }
        comm.updateSendMultiMap();
        comm.updatReceiveMultiMap();
        if (c.left) c.joints[size_t(c.local(699 + 5 * me))]->pipeCount_ = -7;
        if (c.left) c.joints[size_t(c.local(698 + 5 * me))]->pipeCount_ = -7;
        comm.communicate(pool.get());
        if (c.left) {
            EXPECT_EQ(c.joints[size_t(c.local(699 + 5 * me))]->pipeCount_, -7) << "removed copy left alone";
            EXPECT_EQ(c.joints[size_t(c.local(698 + 5 * me))]->pipeCount_, (698 + 5 * me) % 5);
        }
    }
}

// The temperature exchange follows the joint-state exchange on the same tag
// without either taking the other's message: copies end with the owners'
// pipe counts and thermal values; the joint nobody sends keeps its own.
TEST(FJointCommGhost, temperatureExchangeAfterTheStateExchangeOnTheSameTag) {
    SplitJoints c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    FJointCommGhost comm(&c.domain, &c.joints);
    c.addEntries(comm);
    comm.updateSendMultiMap();
    comm.updatReceiveMultiMap();
    for (size_t n = 0; n < c.joints.size(); ++n) {
        FJoint& j = *c.joints[n];
        const double g = double(c.domain.fjointGlobalId(int64_t(n)));
        const bool mine = c.domain.isIn(&j, nullptr, nullptr) == 1;
        j.pipeCount_ = mine ? 3 : -1;
        j.editThermal().heatExchange.fromDouble(mine ? g / 9.0 : -1.0);
        j.temperature_ = mine ? 20.0 + g / 64.0 : -1.0;
        j.editThermal().heatTotal.fromDouble(mine ? -g * 1.5e3 : -1.0);
    }
    comm.communicate(nullptr);
    comm.communicateTemp(nullptr);
    for (size_t n = 0; n < c.joints.size(); ++n) {
        const FJoint& j = *c.joints[n];
        const bool has = int64_t(n) != c.farJoint;
        const double g = double(c.domain.fjointGlobalId(int64_t(n)));
        SCOPED_TRACE(g);
        EXPECT_EQ(j.pipeCount_, has ? 3 : -1);
        EXPECT_EQ(j.thermal().heatExchange.toDouble(), has ? g / 9.0 : -1.0);
        EXPECT_EQ(j.temperature_, has ? 20.0 + g / 64.0 : -1.0);
        EXPECT_EQ(j.thermal().heatTotal.toDouble(), has ? -g * 1.5e3 : -1.0);
    }
}

// Removals and an add between two exchanges, with no update of the lists in
// between: each exchange rebuilds the stale lists itself, so neither writes
// past the shortened vectors, both exchanges stay in step across each
// boundary, the removed copy keeps its values and the added entry travels.
TEST(FJointCommGhost, exchangesAfterRemovalAndAddWithoutUpdateUseTheCurrentEntries) {
    SplitJoints c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    FJointCommGhost comm(&c.domain, &c.joints);
    c.addEntries(comm);
    comm.updateSendMultiMap();
    comm.updatReceiveMultiMap();
    comm.communicate(nullptr);

    // Each side drops the last joint it sends right and its copy on the
    // right neighbour; the far joint joins the exchange from the right.
    const int me = c.me;
    if (c.right) comm.removeFJoint(c.local(704 + 5 * me));
    if (c.left) comm.removeFJoint(c.local(699 + 5 * me));
    if (c.right) comm.addToBoundaryReceiveMap(me + 1, c.farJoint);
    if (c.left) comm.addToBoundarySendMap(me - 1, c.local(701 + 5 * me));
    for (size_t n = 0; n < c.joints.size(); ++n) {
        FJoint& j = *c.joints[n];
        const double g = double(c.domain.fjointGlobalId(int64_t(n)));
        const bool mine = c.domain.isIn(&j, nullptr, nullptr) == 1;
        j.pipeCount_ = mine ? int32_t(g) : -7;
        j.temperature_ = mine ? g / 4.0 : -7.0;
    }
    comm.communicate(nullptr);
    comm.communicateTemp(nullptr);
    for (size_t n = 0; n < c.joints.size(); ++n) {
        const FJoint& j = *c.joints[n];
        const int64_t g = c.domain.fjointGlobalId(int64_t(n));
        const bool removedCopy = c.left && g == 699 + 5 * me;
        SCOPED_TRACE(g);
        EXPECT_EQ(j.pipeCount_, removedCopy ? -7 : int32_t(g));
        EXPECT_EQ(j.temperature_, removedCopy ? -7.0 : double(g) / 4.0);
    }
    EXPECT_EQ(comm.sendMultiMap().size(), size_t(comm.sendMap().size()));
    EXPECT_EQ(comm.receiveMultiMap().size(), size_t(comm.receiveMap().size()));
}

// A cluster of id `id` at list position `index`, with no borehole.
std::unique_ptr<Clust> makeCluster(int32_t id, int32_t index) {
    return std::make_unique<Clust>(nullptr, DVect3(), 1.0, id, false, 0, 0.0, 0.0, 0.0, 0, 0, DVect3(), DVect3(),
                                   QString(), index);
}

// The pressure exchange: copies take their owners' pressure, their owners'
// springs' matrix pressure (which lags the pressure where the spring's law
// has not yet applied it), aperture, proppant, impermeable-joint bit and
// pressure-free flag; an owner's cluster 1 becomes the receiver's first list
// entry, an owner without cluster leaves the copy's own; the upstream joint
// arrives as the receiver's joint of the same global id, none when the
// receiver does not hold it or the owner has none. Inline and on a pool.
// The copy also takes the owner's volumes and saturation: the spring pass
// opens a crack on the owner's side only, and the copy's next fluid step
// keeps its fluid from them.
TEST(FJointCommGhost, pressureExchangeCarriesPressuresClustersAndUpstreamJoints) {
    for (const uint32_t threads : {0u, 2u}) {
        SCOPED_TRACE(threads);
        SplitJoints c;
        if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
        std::vector<std::unique_ptr<Clust>> owned;
        owned.push_back(makeCluster(1, 0));
        owned.push_back(makeCluster(2, 1));
        const std::vector<Clust*> clusters{owned[0].get(), owned[1].get()};
        FJointCommGhost comm(&c.domain, &c.joints, &clusters);
        c.addEntries(comm);
        comm.updateSendMultiMap();
        comm.updatReceiveMultiMap();
        // Owner's upstream of joint g: none when g % 4 == 0, else g - 1, or
        // g + 1 for the first joint of a box (both held by the owner).
        auto upstreamOf = [](int64_t g) -> int64_t {
            if (g % 4 == 0) return -1;
            return (g - 700) % 5 == 0 ? g + 1 : g - 1;
        };
        for (size_t n = 0; n < c.joints.size(); ++n) {
            FJoint& j = *c.joints[n];
            const int64_t id = c.domain.fjointGlobalId(int64_t(n));
            const double g = double(id);
            const bool mine = c.domain.isIn(&j, nullptr, nullptr) == 1;
            j.pressure_ = mine ? g * 1.0e3 + 0.25 : -1.0;
            j.aperture_ = mine ? g * 1.0e-6 : -1.0;
            j.volume_ = mine ? g * 1.0e-7 : -1.0;
            j.oldVolume_ = mine ? g * 3.0e-7 : -1.0;
            j.saturation_ = mine ? g / 1.0e3 : -1.0;
            j.proppantConcentration_ = mine ? g / 1.0e4 : -1.0;
            j.pressureFree_ = mine ? id % 2 == 0 : id % 2 != 0;
            const bool flagged = id % 3 == 0;
            j.spring_->setFlags(Spring::CORE | ((flagged == mine) ? Spring::IMPERMEABLE_JOINT : 0u));
            j.spring_->matrixPressureRef() = mine ? g * 1.0e3 - 0.5 : -1.0;
            if (mine) {
                j.cluster_ = id % 2 == 0 ? clusters[0] : nullptr;
                const int64_t u = upstreamOf(id);
                j.upstream_ = u < 0 ? nullptr : c.joints[size_t(c.local(u))];
            } else {
                j.cluster_ = clusters[1];
                j.upstream_ = &j;
            }
        }
        std::unique_ptr<morvel::ThreadPool> pool;
        if (threads) pool = std::make_unique<morvel::ThreadPool>(threads);
        comm.communicatePressure(pool.get());
        for (size_t n = 0; n < c.joints.size(); ++n) {
            const FJoint& j = *c.joints[n];
            const int64_t id = c.domain.fjointGlobalId(int64_t(n));
            const double g = double(id);
            const bool mine = c.domain.isIn(&j, nullptr, nullptr) == 1;
            const bool has = int64_t(n) != c.farJoint;
            SCOPED_TRACE(id);
            EXPECT_EQ(j.pressure_, has ? g * 1.0e3 + 0.25 : -1.0);
            EXPECT_EQ(j.spring_->matrixPressureRef(), mine || has ? g * 1.0e3 - 0.5 : -1.0);
            EXPECT_EQ(j.aperture_, has ? g * 1.0e-6 : -1.0);
            EXPECT_EQ(j.volume_, has ? g * 1.0e-7 : -1.0);
            EXPECT_EQ(j.oldVolume_, has ? g * 3.0e-7 : -1.0);
            EXPECT_EQ(j.saturation_, has ? g / 1.0e3 : -1.0);
            EXPECT_EQ(j.proppantConcentration_, has ? g / 1.0e4 : -1.0);
            EXPECT_EQ(j.pressureFree_, has ? id % 2 == 0 : id % 2 != 0);
            EXPECT_EQ(j.isSpringFlagged(), has ? id % 3 == 0 : id % 3 != 0);
            if (mine) continue;
            if (!has) {
                EXPECT_EQ(j.cluster_, clusters[1]);
                EXPECT_EQ(j.upstream_, &j);
                continue;
            }
            EXPECT_EQ(j.cluster_, id % 2 == 0 ? clusters[0] : clusters[1]);
            const int64_t u = upstreamOf(id);
            const FJoint* expected = u >= 0 && c.localOf.count(u) ? c.joints[size_t(c.local(u))] : nullptr;
            EXPECT_EQ(j.upstream_, expected);
        }
    }
}

// A cluster id that the receiver's list cannot give: beyond the list
// (std::out_of_range), or an entry of another id (Exception). Every rank
// receives, so every rank refuses, after the messages.
TEST(FJointCommGhost, pressureExchangeRefusesAClusterTheListDoesNotHold) {
    struct Case {
        const char* name;
        int32_t sentId;
        int32_t listedId;
        bool outOfRange;
    };
    for (const Case& k : {Case{"beyond the list", 2, 1, true}, Case{"another id at the entry", 1, 5, false}}) {
        SCOPED_TRACE(k.name);
        SplitJoints c;
        if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
        const std::unique_ptr<Clust> sent = makeCluster(k.sentId, 0);
        const std::unique_ptr<Clust> listed = makeCluster(k.listedId, 0);
        const std::vector<Clust*> clusters{listed.get()};
        FJointCommGhost comm(&c.domain, &c.joints, &clusters);
        c.addEntries(comm);
        for (size_t n = 0; n < c.joints.size(); ++n) {
            FJoint& j = *c.joints[n];
            j.cluster_ = c.domain.isIn(&j, nullptr, nullptr) == 1 ? sent.get() : listed.get();
        }
        if (k.outOfRange)
            EXPECT_THROW(comm.communicatePressure(nullptr), std::out_of_range);
        else
            EXPECT_THROW(comm.communicatePressure(nullptr), Exception);
        for (size_t n = 0; n < c.joints.size(); ++n)
            c.joints[n]->cluster_ = nullptr;
    }
}

// Every rank holds the same joints near the face between boxes 0 and 1
// (global id 800 + k), each at the mid-point of its own spring, and
// classifies them all. The owner of each joint, the ranks that receive it,
// and whether it is on a spring.
struct FaceJoints {
    struct Layout {
        double end1, end2; // x of the spring's end nodes
        bool onSpring;
    };
    int p = worldSize();
    int me = worldRank();
    double f = -10.0 * p + 10.0; // the face between boxes 0 and 1
    MPIDomainSimple domain{p, 1, 1, 10.0 * p, 4.0, 2.0};
    std::vector<std::unique_ptr<Node>> nodeStore;
    NodeArray nodes;
    std::vector<std::unique_ptr<SpringML>> springs;
    std::vector<std::unique_ptr<FJoint>> owned;
    morvellattice::FJointArray joints;

    explicit FaceJoints(const std::vector<Layout>& layouts) {
        for (const Layout& l : layouts) {
            const int64_t local = int64_t(joints.size());
            owned.push_back(std::make_unique<FJoint>(local));
            owned.back()->position_ = DVect3(0.5 * (l.end1 + l.end2), 0.0, -1.0);
            if (l.onSpring) {
                springs.push_back(std::make_unique<SpringML>());
                springs.back()->setEnd1(int64_t(nodes.size()));
                addNode(l.end1);
                springs.back()->setEnd2(int64_t(nodes.size()));
                addNode(l.end2);
                owned.back()->setSpring(springs.back().get());
                springs.back()->setFluidElement(owned.back().get());
            }
            joints.push_back(owned.back().get());
            domain.addFJointId(local, 800 + local);
        }
        domain.setLatticeNodes(&nodes);
    }
    void addNode(double x) {
        nodeStore.push_back(std::make_unique<Node>());
        nodeStore.back()->pos() = DVect3(x, 0.0, -1.0);
        nodes.push_back(nodeStore.back().get());
    }
};

// The joint classification on a spring across the face (the mid-point
// owner sends, the other end's rank receives), on springs inside one box
// (no entries; a joint outside the box stays a ghost) and without spring,
// and with an active sub-lattice the margin rule: a joint exactly on box
// 1's face grown by the margin goes to rank 1, one just beyond it does not.
// The maps of the two sides then match: a pressure exchange brings every
// copy its owner's pressure.
TEST(FJointCommGhost, jointsOnBoundarySpringsAndWithinTheMarginGetMatchingEntries) {
    if (worldSize() < 2) GTEST_SKIP() << "a split needs two processes";
    struct Joint {
        FaceJoints::Layout layout;
        int owner;
        std::set<int> inactive; // receiving ranks without sub-lattice
        std::set<int> active;   // with the sub-lattice active, margin 1 m
    };
    const double f = -10.0 * worldSize() + 10.0;
    const std::vector<Joint> table{
        {{f - 0.5, f + 1.5, true}, 1, {0}, {0}},  // mid-point in box 1
        {{f - 1.5, f + 0.5, true}, 0, {1}, {1}},  // mid-point in box 0
        {{f - 3.0, f - 2.0, true}, 0, {}, {}},    // inside box 0, beyond the margin
        {{f + 2.0, f + 3.0, true}, 1, {}, {}},    // inside box 1, beyond the margin
        {{f - 1.5, f - 0.5, true}, 0, {}, {1}},   // on box 1's grown face
        {{f - 1.75, f - 0.75, true}, 0, {}, {}},  // just beyond it
        {{f + 0.25, f + 0.75, false}, 1, {}, {}}, // no spring: classified only
    };
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active);
        std::vector<FaceJoints::Layout> layouts;
        for (const Joint& j : table)
            layouts.push_back(j.layout);
        FaceJoints c(layouts);
        FJointCommGhost comm(&c.domain, &c.joints);
        comm.setSubLattice(active, 1.0);
        for (size_t n = 0; n < c.joints.size(); ++n)
            comm.addFJoint(c.joints[n]);
        comm.addFJoint(nullptr);
        EXPECT_TRUE(comm.errorText().isEmpty()) << comm.errorText().toStdString();

        using Key = FJointCommGhost::Key;
        QMap<Key, int64_t> send;
        QMap<Key, int64_t> receive;
        for (size_t n = 0; n < table.size(); ++n) {
            const std::set<int>& to = active ? table[n].active : table[n].inactive;
            const int64_t global = 800 + int64_t(n);
            if (table[n].owner == c.me)
                for (int r : to)
                    send.insert(Key(r, global), int64_t(n));
            if (to.count(c.me)) receive.insert(Key(table[n].owner, global), int64_t(n));
            SCOPED_TRACE(global);
            EXPECT_EQ(c.joints[n]->isGhost_, table[n].owner != c.me && !to.count(c.me));
        }
        EXPECT_EQ(comm.sendMap(), send);
        EXPECT_EQ(comm.receiveMap(), receive);

        for (size_t n = 0; n < c.joints.size(); ++n)
            c.joints[n]->pressure_ = table[n].owner == c.me ? 1.0e6 + double(n) : -1.0;
        comm.communicatePressure(nullptr);
        for (size_t n = 0; n < c.joints.size(); ++n) {
            const bool known = table[n].owner == c.me || !c.joints[n]->isGhost_;
            EXPECT_EQ(c.joints[n]->pressure_, known ? 1.0e6 + double(n) : -1.0) << 800 + n;
        }
    }
}

// On a 2 x 2 split (rank i + 2 j; the corner of all four boxes at x = -10,
// y = 0) a spring from box 2 to box 1 past the corner has its mid-point,
// and its joint, in box 3: rank 3 sends the joint to both end ranks, which
// receive it from rank 3; rank 0, which the spring does not touch, keeps it
// as a ghost. A pressure exchange then reaches both copies.
TEST(FJointCommGhost, jointOfASpringAcrossTwoBoxesOwnedByAThirdGoesToBothEnds) {
    if (worldSize() != 4) GTEST_SKIP() << "the split needs four processes";
    const int me = worldRank();
    MPIDomainSimple domain(2, 2, 1, 20.0, 20.0, 2.0);
    ASSERT_TRUE(domain.isInitialized()) << domain.errorText().toStdString();
    Node a;
    Node b;
    a.pos() = DVect3(-10.1, 0.5, -1.0);
    b.pos() = DVect3(-9.5, -0.1, -1.0);
    NodeArray nodes;
    nodes.push_back(&a);
    nodes.push_back(&b);
    domain.setLatticeNodes(&nodes);
    SpringML spring;
    spring.setEnd1(0);
    spring.setEnd2(1);
    FJoint joint(0);
    joint.setSpring(&spring);
    joint.position_ = (a.pos() + b.pos()) * 0.5;
    morvellattice::FJointArray joints;
    joints.push_back(&joint);
    domain.addFJointId(0, 900);
    ASSERT_EQ(domain.rankOfPoint(joint.position_), 3);

    FJointCommGhost comm(&domain, &joints);
    comm.addFJoint(&joint);
    EXPECT_TRUE(comm.errorText().isEmpty()) << comm.errorText().toStdString();
    using Key = FJointCommGhost::Key;
    QMap<Key, int64_t> send;
    QMap<Key, int64_t> receive;
    if (me == 3) {
        send.insert(Key(1, 900), 0);
        send.insert(Key(2, 900), 0);
    }
    if (me == 1 || me == 2) receive.insert(Key(3, 900), 0);
    EXPECT_EQ(comm.sendMap(), send);
    EXPECT_EQ(comm.receiveMap(), receive);
    EXPECT_EQ(joint.isGhost_, me == 0);

    joint.pressure_ = me == 3 ? 2.5e6 : -1.0;
    comm.communicatePressure(nullptr);
    EXPECT_EQ(joint.pressure_, me == 0 ? -1.0 : 2.5e6);
}

// The implicit-solver exchange: copies take their owners' head, neighbour
// sum, unit rate and pressure; the solver's other two values stay, and the
// joint nobody sends keeps its own. On a pool of two threads.
TEST(FJointCommGhost, implicitExchangeCopiesTheSolversValuesIntoTheReceivedJoints) {
    SplitJoints c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    FJointCommGhost comm(&c.domain, &c.joints);
    c.addEntries(comm);
    comm.updateSendMultiMap();
    comm.updatReceiveMultiMap();
    for (size_t n = 0; n < c.joints.size(); ++n) {
        FJoint& j = *c.joints[n];
        const double g = double(c.domain.fjointGlobalId(int64_t(n)));
        const bool mine = c.domain.isIn(&j, nullptr, nullptr) == 1;
        j.implicitValues_[0] = mine ? g * 1.0e3 + 0.5 : -1.0;
        j.implicitValues_[1] = mine ? -g / 7.0 : -1.0;
        j.implicitValues_[2] = g / 3.0;
        j.implicitValues_[3] = -g;
        j.unitRate_.fromDouble(mine ? g / 11.0 : -1.0);
        j.pressure_ = mine ? g * 2.5e4 : -1.0;
    }
    morvel::ThreadPool pool(2);
    comm.communicateImplicitData(&pool);
    for (size_t n = 0; n < c.joints.size(); ++n) {
        const FJoint& j = *c.joints[n];
        const bool has = int64_t(n) != c.farJoint;
        const double g = double(c.domain.fjointGlobalId(int64_t(n)));
        SCOPED_TRACE(g);
        EXPECT_EQ(j.implicitValues_[0], has ? g * 1.0e3 + 0.5 : -1.0);
        EXPECT_EQ(j.implicitValues_[1], has ? -g / 7.0 : -1.0);
        EXPECT_EQ(j.implicitValues_[2], g / 3.0);
        EXPECT_EQ(j.implicitValues_[3], -g);
        EXPECT_EQ(j.unitRate_.toDouble(), has ? g / 11.0 : -1.0);
        EXPECT_EQ(j.pressure_, has ? g * 2.5e4 : -1.0);
    }
}

std::vector<QString> debugMessages;
void captureDebug(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg) debugMessages.push_back(text);
}

// The map summary is one debug message: the joint-state slot totals, the
// map and tracker sizes, then the slot count per send and per receive
// rank in rank order. After a removal the maps and the vectors shrink, the
// trackers keep the removed joint.
TEST(FJointCommGhost, dumpMapsSumsUpTheMapsInOneDebugMessage) {
    SplitJoints c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    FJointCommGhost comm(&c.domain, &c.joints);
    c.addEntries(comm);
    const int me = c.me;
    const int sentLeft = c.left ? 1 : 0;
    const int sentRight = c.right ? 2 : 0;
    const int receivedLeft = c.left ? 2 : 0;
    const int receivedRight = c.right ? 1 : 0;
    auto expected = [&](int dropped) {
        QString text = QStringLiteral("Boudary Maps for Rank:%1\nSizeReceiveBuf=%2\nSizeOfSendBuf=%3\n")
                           .arg(me)
                           .arg(receivedLeft + receivedRight - (c.left ? dropped : 0))
                           .arg(sentLeft + sentRight - (c.right ? dropped : 0));
        text += QStringLiteral("receiveMap_.size=%1\nsendMap.size=%2\nreceiveTrackr.size=%3\nsendTrackr.size=%4\n")
                    .arg(receivedLeft + receivedRight - (c.left ? dropped : 0))
                    .arg(sentLeft + sentRight - (c.right ? dropped : 0))
                    .arg(receivedLeft + receivedRight)
                    .arg(sentLeft + sentRight);
        text += "****Send buffer****\n";
        if (c.left) text += QStringLiteral("Rank=%1 count=%2\n").arg(me - 1).arg(sentLeft);
        if (c.right) text += QStringLiteral("Rank=%1 count=%2\n").arg(me + 1).arg(sentRight - dropped);
        text += "****Receive buffer****\n";
        if (c.left) text += QStringLiteral("Rank=%1 count=%2\n").arg(me - 1).arg(receivedLeft - dropped);
        if (c.right) text += QStringLiteral("Rank=%1 count=%2\n").arg(me + 1).arg(receivedRight);
        return text;
    };
    debugMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
    comm.dumpMaps(me);
    if (c.right) comm.removeFJoint(c.local(704 + 5 * me));
    if (c.left) comm.removeFJoint(c.local(699 + 5 * me));
    comm.dumpMaps(me);
    qInstallMessageHandler(previous);
    ASSERT_EQ(debugMessages.size(), 2u);
    EXPECT_EQ(debugMessages[0].toStdString(), expected(0).toStdString());
    EXPECT_EQ(debugMessages[1].toStdString(), expected(1).toStdString());
}

TEST(FJointCommGhost, refusedAddsLeaveTheirTextAndChangeNothing) {
    SplitJoints c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    FJointCommGhost comm(&c.domain, &c.joints);
    const int other = c.me == 0 ? 1 : 0;
    const int64_t mine = c.local(700 + 5 * c.me);
    struct Case {
        bool send;
        int32_t rank;
        int64_t local;
        QString text;
    };
    const Case cases[] = {
        {true, other, 999, "FJointCommGhost::addToBoundarySendMap :FJoint local id999 has no global id"},
        {false, other, -1, "FJointCommGhost::addToBoundaryReceiveMap :FJoint local id-1 has no global id"},
        {true, c.me, mine,
         QStringLiteral("FJointCommGhost::addToBoundarySendMap : wrong rank supplied rank =%1.").arg(c.me)},
        {false, -1, mine, "FJointCommGhost::addToBoundaryReceiveMap : wrong rank supplied rank =-1."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        if (k.send)
            comm.addToBoundarySendMap(k.rank, k.local);
        else
            comm.addToBoundaryReceiveMap(k.rank, k.local);
        EXPECT_EQ(comm.errorText(), k.text);
        EXPECT_TRUE(comm.sendMap().isEmpty());
        EXPECT_TRUE(comm.receiveMap().isEmpty());
        EXPECT_TRUE(comm.stateSend().isEmpty());
        EXPECT_TRUE(comm.pressureReceive().isEmpty());
    }
    comm.communicate(nullptr); // nothing mapped: no message either way

    // An entry whose joint has left the list is refused at update time.
    comm.addToBoundarySendMap(other, mine);
    c.joints.clear();
    EXPECT_THROW(comm.updateSendMultiMap(), std::out_of_range);

    FJointCommGhost noDomain(nullptr, &c.joints);
    EXPECT_FALSE(noDomain.isValid());
    EXPECT_EQ(noDomain.errorText(), "FJointCommGhost constructor : domain pointer is NULL");
    FJointCommGhost noJoints(&c.domain, nullptr);
    EXPECT_EQ(noJoints.errorText(), "FJointCommGhost constructor : joint list pointer is NULL");
}

// Pipes on this rank's joints: inner pipes (both ends own), the boundary
// pipe to each neighbour (the right one listed with the copy first, as the
// right neighbour holds its left boundary pipe), and a pipe between two
// copies. Only boundary pipes make entries: this rank's end goes out, the
// other end comes in, and both ends stop being ghosts; the pipe between
// copies becomes a ghost.
TEST(FJointCommGhost, pipesMapTheirEndsOnlyAcrossABoundary) {
    SplitJoints c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    FJointCommGhost comm(&c.domain, &c.joints);
    const int me = c.me;
    std::vector<std::unique_ptr<Pipe>> pipes;
    auto pipe = [&](int64_t first, int64_t second) {
        pipes.push_back(std::make_unique<Pipe>(int64_t(pipes.size())));
        pipes.back()->setJoints(c.joints[size_t(c.local(first))], c.joints[size_t(c.local(second))]);
        return pipes.back().get();
    };
    for (int i = 5 * me; i < 5 * me + 4; ++i)
        pipe(700 + i, 701 + i);
    Pipe* ghostPipe = nullptr;
    if (c.right) {
        pipe(705 + 5 * me, 704 + 5 * me);
        ghostPipe = pipe(705 + 5 * me, 706 + 5 * me);
    }
    if (c.left) pipe(699 + 5 * me, 700 + 5 * me);
    for (FJoint* j : c.joints)
        j->isGhost_ = true;
    for (const auto& p : pipes)
        comm.addPipe(p.get());
    comm.addPipe(nullptr);
    EXPECT_TRUE(comm.errorText().isEmpty()) << comm.errorText().toStdString();

    using Key = FJointCommGhost::Key;
    QMap<Key, int64_t> send;
    QMap<Key, int64_t> receive;
    std::set<int64_t> cleared;
    if (c.left) {
        send.insert(Key(me - 1, 700 + 5 * me), c.local(700 + 5 * me));
        receive.insert(Key(me - 1, 699 + 5 * me), c.local(699 + 5 * me));
        cleared.insert({700 + 5 * me, 699 + 5 * me});
    }
    if (c.right) {
        send.insert(Key(me + 1, 704 + 5 * me), c.local(704 + 5 * me));
        receive.insert(Key(me + 1, 705 + 5 * me), c.local(705 + 5 * me));
        cleared.insert({704 + 5 * me, 705 + 5 * me});
    }
    EXPECT_EQ(comm.sendMap(), send);
    EXPECT_EQ(comm.receiveMap(), receive);
    for (size_t n = 0; n < c.joints.size(); ++n) {
        const int64_t g = c.domain.fjointGlobalId(int64_t(n));
        EXPECT_EQ(c.joints[n]->isGhost_, cleared.count(g) == 0) << "joint " << g;
    }
    for (const auto& p : pipes)
        EXPECT_EQ(p->isGhost_, p.get() == ghostPipe) << "pipe " << p->seq_;

    // The maps match across each boundary: the exchange moves the owners'
    // values into the copies.
    comm.updateSendMultiMap();
    comm.updatReceiveMultiMap();
    for (size_t n = 0; n < c.joints.size(); ++n)
        c.joints[n]->pipeCount_ = c.domain.isIn(c.joints[n], nullptr, nullptr) == 1 ? 40 + me : -1;
    comm.communicate(nullptr);
    if (c.left) {
        EXPECT_EQ(c.joints[size_t(c.local(699 + 5 * me))]->pipeCount_, 40 + me - 1);
    }
    if (c.right) {
        EXPECT_EQ(c.joints[size_t(c.local(705 + 5 * me))]->pipeCount_, 40 + me + 1);
    }
}

// Rank 0 expects two slots from rank 1 and gets one: refused with the byte
// counts, after every send has completed.
TEST(FJointCommGhost, shortMessageIsRefused) {
    SplitJoints c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    FJointCommGhost comm(&c.domain, &c.joints);
    if (c.me == 0) {
        comm.addToBoundaryReceiveMap(1, c.local(705));
        comm.addToBoundaryReceiveMap(1, c.local(706));
    } else if (c.me == 1) {
        comm.addToBoundarySendMap(0, c.local(705));
    }
    comm.updateSendMultiMap();
    comm.updatReceiveMultiMap();
    if (c.me == 0) {
        try {
            comm.communicate(nullptr);
            ADD_FAILURE() << "short message accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(QString(e.what()), "FJointCommGhost::communicate: rank 0 expected 96 bytes from rank 1 and "
                                         "received 48 (MPI code 0)");
        }
    } else {
        EXPECT_NO_THROW(comm.communicate(nullptr));
    }
    MPI_Barrier(MPI_COMM_WORLD);
}
