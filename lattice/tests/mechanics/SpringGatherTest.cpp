// Spring forces reach the nodes through per-spring slots and a fixed-order
// gather: the same sums at any thread count, in every accumulation mode,
// and after any edit of the spring list.

#include "../core/AccumulatorScope.h"
#include "ForceDisplacementSupport.h"

#include "core/NodeArray.h"
#include "core/NodeGather.h"
#include "core/SpringML.h"
#include "core/WideLanes.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/LawOfMotion.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/SpringGather.h"
#include "mechanics/SpringIncidence.h"

#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

using accumulatortest::AccumulatorScope;
using pooltest::PoolScope;

// Every value a node carries out of a step, in one list.
std::vector<double> nodeValues(const Lattice& lattice) {
    std::vector<double> v;
    for (const Node* n : lattice.nodeArray()) {
        for (int a = 0; a < 3; ++a) {
            v.push_back(n->forceSum()[a].toDouble());
            v.push_back(n->momentSum()[a].toDouble());
            v.push_back(n->pos()[a]);
            v.push_back(n->vel()[a]);
            v.push_back(n->angularVelocity()[a]);
            v.push_back(n->disp()[a]);
        }
    }
    return v;
}

// The stretched cube with spin and a rotation field, steps mechanical steps
// (force-displacement step, then the law of motion) with pool threads.
std::vector<double> stepStretchedCube(uint32_t poolThreads, int steps) {
    PoolScope::use(poolThreads);
    fdtest::StretchedCube t;
    t.lattice.setSpin(true);
    for (Node* n : t.lattice.nodeArray())
        n->angularVelocity() = DVect3(1e-7 * n->pos().y(), -2e-7 * n->pos().z(), 5e-8 * n->pos().x());
    for (int i = 0; i < steps; ++i) {
        t.lattice.forcePass().pruneLatencyLists(t.lattice.failures(), t.cube.global);
        t.lattice.forcePass().forceDisplacementStep(t.lattice, t.cube.global, false, false, false, false);
        t.lattice.motion().lawOfMotion(t.lattice.nodeArray(), t.lattice.runSettings(), t.cube.global);
        t.cube.global.clock().time += 1.0;
    }
    EXPECT_GT(t.lattice.brokenSpringCount(), 0); // the candidate path ran as well
    // The broken springs in break order after the nodes.
    std::vector<double> values = nodeValues(t.lattice);
    for (const SpringML* s : t.lattice.failures().brokenSprings)
        values.push_back(double(s->id_));
    return values;
}

// The same cube, one node held in place (left out of the law of motion),
// with every node's sums read between the force pass and the law of
// motion when readBetween: the gather is then written out node by node
// before the law of motion instead of being taken from the slots by it.
// With otherLimits the nodes' sums get limits other than the model's after
// the first step, while marked to restart.
std::vector<double> stepWithSumsRead(bool readBetween, int steps, bool otherLimits) {
    PoolScope::use(3);
    fdtest::StretchedCube t;
    t.lattice.setSpin(true);
    for (Node* n : t.lattice.nodeArray())
        n->angularVelocity() = DVect3(2e-7 * n->pos().z(), 1e-7 * n->pos().x(), -3e-8 * n->pos().y());
    t.lattice.nodeArray()[4]->state() |= Node::bit(Node::BoreholeCore);
    for (int i = 0; i < steps; ++i) {
        t.lattice.forcePass().pruneLatencyLists(t.lattice.failures(), t.cube.global);
        t.lattice.forcePass().forceDisplacementStep(t.lattice, t.cube.global, false, false, false, false);
        if (readBetween) {
            for (const Node* n : t.lattice.nodeArray()) {
                EXPECT_TRUE(std::isfinite(n->forceSum()[0].toDouble() + n->momentSum()[2].toDouble()));
            }
        }
        t.lattice.motion().lawOfMotion(t.lattice.nodeArray(), t.lattice.runSettings(), t.cube.global);
        t.cube.global.clock().time += 1.0;
        if (otherLimits && i == 0) {
            // Every other node a coarse limit, the rest one the sums saturate at.
            for (size_t k = 0; k < t.lattice.nodeArray().size(); ++k) {
                Node& n = *t.lattice.nodeArray()[k];
                for (int a = 0; a < 3; ++a) {
                    n.forceSum()[a].setLimit(k % 2 ? 1e-12 : 1e15);
                    n.momentSum()[a].setLimit(k % 2 ? 1e-12 : 1e15);
                }
            }
        }
    }
    EXPECT_GT(t.lattice.brokenSpringCount(), 0);
    return nodeValues(t.lattice);
}

// An accumulation mode of the node sums.
struct Mode {
    const char* name;
    int type;
    double forceLimit, momentLimit; // N, N m
};

// Count of values that differ in any bit.
size_t differingBits(const std::vector<double>& a, const std::vector<double>& b) {
    size_t differing = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) ++differing;
    return differing;
}

} // namespace

TEST(SpringGather, lawOfMotionTakesTheSameSumsFromTheSlotsAsFromWrittenSums) {
    PoolScope restorePool;
    const Mode modes[] = {
        {"plain sums", 0, 0.0, 0.0}, {"compensated sums", 1, 0.0, 0.0}, {"fixed point, fine limits", 2, 1e7, 1e5}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        AccumulatorScope config(m.type, m.forceLimit, m.momentLimit);
        for (const bool otherLimits : {false, true}) {
            SCOPED_TRACE(otherLimits ? "nodes with limits of their own" : "every node with the model's limits");
            const std::vector<double> taken = stepWithSumsRead(false, 4, otherLimits);
            const std::vector<double> written = stepWithSumsRead(true, 4, otherLimits);
            ASSERT_EQ(taken.size(), written.size());
            EXPECT_EQ(differingBits(taken, written), 0u);
        }
    }
}

TEST(SpringGather, everyAccumulationModeGivesIdenticalNodesAtOneTwoAndEightThreads) {
    PoolScope restorePool;
    const Mode modes[] = {
        {"plain sums", 0, 0.0, 0.0},
        {"compensated sums", 1, 0.0, 0.0},
        {"fixed point, the model's default limits", 2, 1e20, 1e20},
        {"fixed point, the default for a limit of 0", 2, 0.0, 0.0},
        {"fixed point, fine limits", 2, 1e7, 1e5},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        AccumulatorScope config(m.type, m.forceLimit, m.momentLimit);
        const std::vector<double> one = stepStretchedCube(0, 4);
        for (uint32_t poolThreads : {1u, 7u}) {
            SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
            const std::vector<double> more = stepStretchedCube(poolThreads, 4);
            ASSERT_EQ(one.size(), more.size());
            EXPECT_EQ(differingBits(one, more), 0u);
        }
    }
}

TEST(SpringGather, forcesFollowTheSpringListThroughEdits) {
    struct Edit {
        const char* name;
        std::function<void(Lattice&)> apply;
    };
    const Edit edits[] = {
        {"none", [](Lattice&) {}},
        {"an end moved to another node",
         [](Lattice& l) {
             SpringML& s = *l.springs()[3];
             s.setEnd2(s.end1() == 0 ? 1 : 0);
         }},
        {"a spring dropped", [](Lattice& l) { l.springs().erase(l.springs().begin() + 5); }},
        {"the list reversed, then reported",
         [](Lattice& l) {
             std::reverse(l.springs().begin(), l.springs().end());
             l.springs().orderChanged();
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        fdtest::StretchedCube t;
        const SpringForceSettings settings = SpringForceWorkers::currentSettings(t.lattice, t.cube.global);
        BreakCandidateLists candidates;
        // A first pass builds the incidence of the generated lattice.
        SpringForceWorkers::run(t.lattice, t.cube.global, settings, candidates);
        std::vector<SpringML*> dropped;
        if (std::string(e.name) == "a spring dropped") dropped.push_back(t.lattice.springs()[5]);
        e.apply(t.lattice);
        for (Node* n : t.lattice.nodeArray())
            for (int a = 0; a < 3; ++a)
                n->forceSum()[a].reset();
        SpringForceWorkers::run(t.lattice, t.cube.global, settings, candidates);
        // Reference: -F on end 1 and +F on end 2 of every spring of the list
        // that was not queued as a break candidate.
        std::map<const SpringML*, bool> queued;
        for (const auto& list : candidates)
            for (const SpringBreakCandidate& c : list)
                queued[c.spring] = true;
        std::vector<DVect3> expected(t.lattice.nodeArray().size());
        for (const SpringML* s : t.lattice.springs()) {
            if (queued.count(s)) continue;
            expected[size_t(s->end1())] -= s->normalForceRef();
            expected[size_t(s->end2())] += s->normalForceRef();
        }
        double scale = 0.0;
        for (const DVect3& f : expected)
            scale = std::max(scale, f.mag());
        ASSERT_GT(scale, 0.0);
        for (size_t i = 0; i < expected.size(); ++i)
            for (int a = 0; a < 3; ++a)
                ASSERT_NEAR(t.lattice.nodeArray()[i]->forceSum()[a].toDouble(), expected[i][a], 1e-12 * scale)
                    << "node " << i << ", axis " << a;
        for (SpringML* s : dropped)
            t.lattice.springs().push_back(s); // the lattice frees it
    }
}

// The gather holds one reference to its nodes' store from pass to pass,
// not one more per pass, and the law of motion takes each pass's gather.
TEST(SpringGather, holdsOneReferenceToTheNodesStoreFromPassToPass) {
    PoolScope::use(3);
    fdtest::StretchedCube t;
    NodeStore* store = &t.lattice.nodeArray().store();
    const int64_t before = store->refs_.load();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        t.lattice.forcePass().pruneLatencyLists(t.lattice.failures(), t.cube.global);
        t.lattice.forcePass().forceDisplacementStep(t.lattice, t.cube.global, false, false, false, false);
        EXPECT_EQ(store->refs_.load(), before + 1);
        EXPECT_TRUE(store->anyGatherDue());
        t.lattice.motion().lawOfMotion(t.lattice.nodeArray(), t.lattice.runSettings(), t.cube.global);
        EXPECT_FALSE(store->anyGatherDue());
        EXPECT_EQ(store->refs_.load(), before + 1);
        t.cube.global.clock().time += 1.0;
    }
    ASSERT_EQ(&t.lattice.nodeArray().store(), store);
}

TEST(SpringIncidence, listsEachNodesSpringsInListOrderAndDropsEndsOutsideTheNodes) {
    SpringIncidence incidence;
    incidence.resize(4);
    incidence.noteEnds(0, 1, 0);
    incidence.noteEnds(1, 2, (int64_t(1) << 32) + 1); // would be node 1 if cut to 32 bits
    incidence.noteEnds(2, 0, 2);
    incidence.noteEnds(3, -1, 1);
    incidence.refresh(3);
    const std::vector<std::vector<uint32_t>> expected = {{1, 4}, {0, 7}, {2, 5}};
    for (size_t n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE("node " + std::to_string(n));
        const std::vector<uint32_t> entries(incidence.entries() + incidence.offsets()[n],
                                            incidence.entries() + incidence.offsets()[n + 1]);
        EXPECT_EQ(entries, expected[n]);
    }
    // A changed end is noticed by the next refresh.
    incidence.noteEnds(1, 2, 1);
    incidence.refresh(3);
    EXPECT_EQ(incidence.offsets()[2] - incidence.offsets()[1], 3u);
}

TEST(SpringIncidence, poolBuildGivesTheSerialListsOverManyBlocks) {
    // Ends spread over more than one block of springs and of nodes, some
    // outside the nodes; the lists checked against a walk in spring order,
    // with and without pool threads and after a rebuild over fewer nodes.
    const int64_t springs = 40000;
    struct Case {
        uint32_t threads;
        int64_t nodes, fewerNodes;
    };
    for (const Case c : {Case{0, 9000, 5000}, Case{1, 9000, 4097}, Case{7, 9000, 5000}, Case{7, 3, 1}}) {
        SCOPED_TRACE("threads " + std::to_string(c.threads) + ", nodes " + std::to_string(c.nodes));
        PoolScope scope;
        PoolScope::use(c.threads);
        SpringIncidence incidence;
        incidence.resize(springs);
        std::vector<int64_t> ends(size_t(2 * springs));
        uint64_t x = 12345;
        for (int64_t k = 0; k < springs; ++k) {
            for (int side = 0; side < 2; ++side) {
                x = x * 6364136223846793005u + 1442695040888963407u;
                // Mostly near k, as a generated lattice lists them; now and
                // then far off or outside the nodes.
                const int64_t r = int64_t(x >> 33);
                int64_t n = (k * c.nodes / springs + r % 40 - 20 + c.nodes) % c.nodes;
                if (r % 97 == 0) n = r % c.nodes;
                if (r % 101 == 0) n = r % 3 == 0 ? -1 : c.nodes + r % 5;
                ends[size_t(2 * k + side)] = n;
            }
            incidence.noteEnds(k, ends[size_t(2 * k)], ends[size_t(2 * k + 1)]);
        }
        for (const int64_t nodes : {c.nodes, c.fewerNodes}) {
            incidence.refresh(nodes);
            ASSERT_TRUE(incidence.isCurrent(springs, nodes));
            std::vector<std::vector<uint32_t>> expected(static_cast<size_t>(nodes));
            for (size_t e = 0; e < ends.size(); ++e)
                if (ends[e] >= 0 && ends[e] < nodes) expected[size_t(ends[e])].push_back(uint32_t(e));
            ASSERT_EQ(incidence.offsets()[0], 0u);
            for (int64_t n = 0; n < nodes; ++n) {
                const std::vector<uint32_t> got(incidence.entries() + incidence.offsets()[n],
                                                incidence.entries() + incidence.offsets()[n + 1]);
                ASSERT_EQ(got, expected[size_t(n)]) << "node " << n << " of " << nodes;
            }
        }
    }
}

TEST(SpringGather, momentsReachEachEndWhetherSharedOrDistinct) {
    // Spring 0 (nodes 0-1) with m1 != m2, spring 1 (nodes 1-2) with one
    // moment on both ends; the gather written at once and left due.
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due ? "left due" : "written at once");
        NodeArray nodes;
        for (int i = 0; i < 3; ++i)
            nodes.push_back(new Node);
        SpringIncidence incidence;
        incidence.resize(2);
        incidence.noteEnds(0, 0, 1);
        incidence.noteEnds(1, 1, 2);
        SpringGather gather;
        gather.beginPass(2, true);
        gather.clear(0);
        gather.clear(1);
        gather.force(0) = DVect3(1.0, 0.0, 0.0);
        gather.setMoments(0, DVect3(1.0, 2.0, 3.0), DVect3(4.0, 5.0, 6.0));
        gather.setMoment(1, DVect3(10.0, 20.0, 30.0));
        if (due)
            gather.defer(nodes, incidence);
        else
            gather.gather(nodes, incidence, nullptr);
        const DVect3 expected[] = {{1.0, 2.0, 3.0}, {14.0, 25.0, 36.0}, {10.0, 20.0, 30.0}};
        for (size_t i = 0; i < 3; ++i)
            for (int a = 0; a < 3; ++a)
                EXPECT_EQ(nodes[i]->momentSum()[a].toDouble(), expected[i][a]) << "node " << i << " axis " << a;
        EXPECT_EQ(nodes[0]->forceSum()[0].toDouble(), -1.0);
        EXPECT_EQ(nodes[1]->forceSum()[0].toDouble(), 1.0);
        for (Node* n : nodes)
            delete n;
    }
}

// The 256-bit form of the compensated sums against the pairs: the same bits
// for end-1 and end-2 terms, shared and second moments, terms of very
// different sizes (so the compensations matter) and sums that did not start
// at zero.
TEST(NodeGather, wideLanesGiveTheSameBitsAsPairs) {
    if (!wideLanesAvailable()) GTEST_SKIP() << "no AVX2 on this processor";
    constexpr int springs = 40, nodes = 6;
    std::vector<SpringSlot> records(springs);
    std::vector<uint8_t> second(springs, 0);
    std::vector<DVect3> secondMoments(springs);
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const double u = double(seed >> 11) / double(uint64_t(1) << 53) - 0.5;
        return std::ldexp(u, int(seed % 61) - 30);
    };
    for (int k = 0; k < springs; ++k) {
        records[size_t(k)].force = DVect3(next(), next(), next());
        records[size_t(k)].moment = DVect3(next(), next(), next());
        if (k % 3 == 0) {
            second[size_t(k)] = 1;
            secondMoments[size_t(k)] = DVect3(next(), next(), next());
        }
    }
    // Node i: springs i, i + 6, ... at end 1 and springs 3 i + 1 ... at end 2.
    std::vector<uint32_t> offsets = {0};
    std::vector<uint32_t> entries;
    for (int i = 0; i < nodes; ++i) {
        for (int k = i; k < springs; k += nodes)
            entries.push_back(uint32_t(2 * k));
        for (int k = 3 * i + 1; k < springs; k += 7)
            entries.push_back(uint32_t(2 * k + 1));
        offsets.push_back(uint32_t(entries.size()));
    }
    GatherSlots g;
    g.offsets = offsets.data();
    g.entries = entries.data();
    g.springSlots = records.data();
    g.nodeCount = nodes;
    for (const bool withSecond : {false, true}) {
        g.second = withSecond ? second.data() : nullptr;
        g.secondMoments = withSecond ? secondMoments.data() : nullptr;
        for (int i = 0; i < nodes; ++i) {
            morvel::Accumulator pairs[6], quads[6];
            for (int a = 0; a < 6; ++a) {
                pairs[a] += next();
                quads[a] = pairs[a];
            }
            g.wide = false;
            gather::addNode(g, i, pairs, pairs + 3);
            g.wide = true;
            gather::addNode(g, i, quads, quads + 3);
            for (int a = 0; a < 6; ++a) {
                const double p = pairs[a].toDouble(), q = quads[a].toDouble();
                EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0)
                    << "node " << i << " component " << a << " second " << withSecond << ": " << p << " vs " << q;
            }
        }
    }
}

// One gather kept over passes that turn spin off and on, change the spring
// count and have second moments or none: each pass gives the nodes what a
// gather made for that pass alone gives them.
TEST(SpringGather, aKeptGatherGivesEachPassTheSumsOfAFreshOne) {
    const struct {
        const char* name;
        bool spin;
        int springs;
        bool secondMoments;
    } passes[] = {
        {"spin, second moments", true, 2, true},
        {"spin, none", true, 2, false},
        {"no spin", false, 2, false},
        {"spin again, second moments", true, 2, true},
        {"three springs", true, 3, false},
        {"three without spin", false, 3, false},
    };
    SpringGather kept;
    for (const auto& p : passes) {
        SCOPED_TRACE(p.name);
        auto sums = [&p](SpringGather& gather) {
            NodeArray nodes;
            for (int i = 0; i < 4; ++i)
                nodes.push_back(new Node);
            SpringIncidence incidence;
            incidence.resize(p.springs);
            for (int k = 0; k < p.springs; ++k)
                incidence.noteEnds(k, k, k + 1);
            gather.beginPass(p.springs, p.spin);
            for (int k = 0; k < p.springs; ++k) {
                gather.clear(k);
                gather.force(k) = DVect3(1.0 + k, 2.0, -k);
                if (!p.spin) continue;
                if (p.secondMoments)
                    gather.setMoments(k, DVect3(k, 1.0, 2.0), DVect3(3.0, k, 5.0));
                else
                    gather.setMoment(k, DVect3(2.0 * k, 7.0, 1.0));
            }
            gather.gather(nodes, incidence, nullptr);
            std::vector<double> v;
            for (const Node* n : nodes) {
                for (int a = 0; a < 3; ++a) {
                    v.push_back(n->forceSum()[a].toDouble());
                    v.push_back(n->momentSum()[a].toDouble());
                }
                delete n;
            }
            return v;
        };
        SpringGather fresh;
        EXPECT_EQ(differingBits(sums(kept), sums(fresh)), 0u);
    }
}
