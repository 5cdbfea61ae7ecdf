// The fluid network's container: joints for the whole lattice, joints of
// springs that open, pipes between neighbours, renumbering after removals,
// the point queries and the operations through which the core reaches the
// joints.

#include "NetworkTestSupport.h"
#include "cycle/LatticeParts.h"

#include "../core/PoolScope.h"
#include "../cycle/DomainScope.h"

#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FluidNetworkBuilder.h"
#include "mechanics/CrackJointCoupling.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

using namespace networktest;

namespace {

// Pipes between a and b, either order.
int pipesBetween(const FluidJoint& n, const FJoint& a, const FJoint& b) {
    int count = 0;
    // Joints are compared by address, and parallel pipes are counted separately, so a result of 2
    // reveals a pair that was joined twice.
    for (const Pipe* p : n.pipes())
        if ((p->fjoint1_ == &a && p->fjoint2_ == &b) || (p->fjoint1_ == &b && p->fjoint2_ == &a)) ++count;
    return count;
}

} // namespace

TEST(FluidJointCreation, everyJointSpringGetsAJointAndListedSpringsGoToTheList) {
    NetworkModel m;
    SpringML& plain = m.spring({0, 0, 0});
    SpringML& joint = m.spring({2, 0, 0}, 3e-4);
    SpringML& listed = m.spring({4, 0, 0}, 2e-4);
    // Flag 0x1 sends a joint spring to the list instead of giving it a joint, even though it has
    // an aperture of its own.
    listed.addFlags(0x1);
    SpringML& second = m.spring({6, 1, 0}, 5e-4);
    SpringML& gapped = m.spring({8, 1, 0}, 1e-4, 1.0, 6e-4); // a gap wider than the set's aperture

    std::vector<SpringML*> skipped;
    m.network->createFJoints(*m.lattice, skipped);

    ASSERT_EQ(3u, m.network->getNumberFJoints());
    EXPECT_EQ(std::vector<SpringML*>{&listed}, skipped);
    EXPECT_EQ(nullptr, plain.getFluidElement());
    EXPECT_EQ(nullptr, listed.getFluidElement());
    const FJoint* a = m.network->joints()[0];
    const FJoint* b = m.network->joints()[1];
    EXPECT_EQ(a, joint.getFluidElement());
    EXPECT_EQ(&joint, a->spring_);
    EXPECT_EQ(&second, b->spring_);
    EXPECT_EQ(0, a->seq_);
    EXPECT_EQ(1, b->seq_);
    // The aperture the joint set gave the spring, at least its gap.
    EXPECT_DOUBLE_EQ(3e-4, a->aperture_);
    EXPECT_DOUBLE_EQ(5e-4, b->aperture_);
    EXPECT_EQ(&gapped, m.network->joints()[2]->spring_);
    // The larger of the joint set's aperture and the gap wins: max(1e-4, 6e-4) = 6e-4.
    EXPECT_DOUBLE_EQ(6e-4, m.network->joints()[2]->aperture_);
    EXPECT_NEAR(0.0, (a->position_ - DVect3(2, 0, 0)).mag(), 1e-15);
    EXPECT_EQ(0u, m.network->getNumberPipes()) << "the fluid initialisation connects them";
}

// Over many blocks of springs, with and without pool threads: the joints in
// spring order, numbered from 0, each at its spring's midpoint with its
// aperture, and the listed springs in spring order.
TEST(FluidJointCreation, jointsAndListedSpringsKeepSpringOrderOverManyBlocks) {
    // The result must not depend on how the work is divided, so the same lattice is built and
    // checked with no pool thread, with one and with seven.
    for (uint32_t threads : {0u, 1u, 7u}) {
        SCOPED_TRACE(testing::Message() << threads << " pool threads");
        pooltest::PoolScope scope;
        pooltest::PoolScope::use(threads);
        NetworkModel m;
        std::vector<SpringML*> jointed, listed;
        std::vector<DVect3> centres;
        for (int i = 0; i < 15000; ++i) {
            // 7919 shares no factor with 15000, so k runs through each value from 0 to 14999 once,
            // in scattered order. That gives 5000 springs with joints (k divisible by 3) and 345
            // listed ones (divisible by 29 but not by 3), the latter spread unevenly over the
            // blocks.
            const int k = (i * 7919) % 15000;
            const DVect3 centre(0.5 * i, 0.25 * (k % 7), 0);
            if (k % 3 == 0) {
                jointed.push_back(&m.spring(centre, 1e-4 * (1 + k % 11)));
                centres.push_back(centre);
            } else if (k % 29 == 0) {
                // Odd k gets an aperture and even k the value -1.0, yet both kinds are expected in
                // the list: the flag decides, not the aperture.
                SpringML& s = m.spring(centre, k % 2 ? 2e-4 : -1.0);
                s.addFlags(0x1);
                listed.push_back(&s);
            } else {
                m.spring(centre);
            }
        }
        std::vector<SpringML*> skipped;
        m.network->createFJoints(*m.lattice, skipped);
        EXPECT_EQ(listed, skipped);
        ASSERT_EQ(jointed.size(), size_t(m.network->getNumberFJoints()));
        for (size_t j = 0; j < jointed.size(); ++j) {
            const FJoint* joint = m.network->joints()[j];
            ASSERT_EQ(jointed[j], joint->spring_) << "joint " << j;
            ASSERT_EQ(joint, jointed[j]->getFluidElement());
            ASSERT_EQ(int64_t(j), joint->seq_);
            ASSERT_EQ(jointed[j]->initialFluidAperture(), joint->aperture_);
            ASSERT_NEAR(0.0, (joint->position_ - centres[j]).mag(), 1e-9) << "joint " << j;
        }
        for (SpringML* s : listed)
            EXPECT_EQ(nullptr, s->getFluidElement());
    }
}

TEST(FluidJointCreation, aLatticeWithoutJointSpringsHasNoJoints) {
    NetworkModel m;
    m.spring({0, 0, 0});
    std::vector<SpringML*> skipped;
    m.network->createFJoints(*m.lattice, skipped);
    EXPECT_EQ(0u, m.network->getNumberFJoints());
    EXPECT_TRUE(skipped.empty());
}

TEST(FluidJointCreation, elementsComeFromTheirPoolsAndGoBack) {
    // The pools are shared by the whole process, so the test compares against the counts at its
    // start instead of against zero.
    const size_t joints = FJoint::pool().liveCount();
    const size_t pipes = Pipe::pool().liveCount();
    const size_t groups = FJgroup::pool().liveCount();
    {
        NetworkModel m;
        FJoint& a = m.joint({0, 0, 0});
        FJoint& b = m.joint({0.5, 0, 0});
        m.network->cellSpace_->connect(b, m.global, 1.0, nullptr);
        m.network->createGroup();
        EXPECT_EQ(joints + 2, FJoint::pool().liveCount());
        EXPECT_EQ(pipes + 1, Pipe::pool().liveCount());
        EXPECT_EQ(groups + 1, FJgroup::pool().liveCount());
        EXPECT_EQ(std::string("fjointMemory"), FJoint::pool().name());
        EXPECT_EQ(std::string("pipeMemory"), Pipe::pool().name());
        EXPECT_EQ(std::string("groupMemory"), FJgroup::pool().name());
        EXPECT_EQ(256000u, FJoint::pool().blockSize());
        (void)a;
    }
    // The model went out of scope with the block above. Its joints, pipe and group must have been
    // handed back to their pools by then, which brings the counts to where they began.
    EXPECT_EQ(joints, FJoint::pool().liveCount());
    EXPECT_EQ(pipes, Pipe::pool().liveCount());
    EXPECT_EQ(groups, FJgroup::pool().liveCount());
}

// A new joint holds no fluid: empty and at zero pressure until fluid flows in.
TEST(FluidJointGrowth, aNewJointTakesItsApertureFromTheSpringSizeOrTheGivenValue) {
    // A given value of 0 means that the aperture is derived from the spring size; any other value
    // here is used as given. Both ways end at the lower limit of 1e-6: size factor 0.005 yields
    // 1e-4 x 0.005 = 5e-7, which is raised to 1e-6, just as the given 1e-8 is.
    struct Case {
        const char* name;
        double sizeFactor;
        double given;
        double expected; // m
    } cases[] = {
        {"1e-4 x resolution x size", 1.0, 0.0, 1e-4},   {"mean size factor 2", 2.0, 0.0, 2e-4},
        {"never below 1e-6", 0.005, 0.0, 1e-6},         {"given aperture", 1.0, 3e-3, 3e-3},
        {"given aperture below 1e-6", 1.0, 1e-8, 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkModel m;
        SpringML& s = m.spring({0, 0, 0}, -1.0, c.sizeFactor);
        FJoint* j = m.network->createFJoint(s, m.global, *m.lattice, true, c.given);
        ASSERT_NE(nullptr, j);
        EXPECT_NEAR(c.expected, j->aperture_, c.expected * 1e-12);
        EXPECT_EQ(j, s.getFluidElement());
        EXPECT_EQ(&s, j->spring_);
        EXPECT_EQ(0.0, j->saturation_);
        EXPECT_EQ(0.0, j->pressure_);
        // The joint was created with the connect argument set to true, which leaves its pressure
        // free; a joint made unconnected has it held.
        EXPECT_TRUE(j->pressureFree_);
    }
}

TEST(FluidJointGrowth, aNewJointIsNumberedAboveTheLastAndSkipsMarkedSprings) {
    NetworkModel m;
    FJoint& first = m.joint({0, 0, 0});
    // The next number follows from the last joint's own number, so 41 leads to 42 and then 43.
    // Relying on the counter alone would hand out numbers that a restored network already uses.
    first.seq_ = 41; // e.g. a restored network whose numbers run ahead of the counter
    FJoint& next = m.joint({3, 0, 0});
    EXPECT_EQ(42, next.seq_);
    EXPECT_EQ(43, m.joint({5, 0, 0}).seq_);
    EXPECT_FALSE(next.pressureFree_) << "not connected: pressure held";

    SpringML& marked = m.spring({6, 0, 0});
    // Flag bit 19 bars a spring from getting a joint: the call returns null and leaves both the
    // spring and the container untouched.
    marked.addFlags(1u << 19);
    EXPECT_EQ(nullptr, m.network->createFJoint(marked, m.global, *m.lattice, true));
    EXPECT_EQ(nullptr, marked.getFluidElement());
    EXPECT_EQ(3u, m.network->getNumberFJoints());

    // A spring keeps its one joint.
    SpringML& again = *next.spring_;
    // Calling again for a spring that already has a joint returns that joint and adds nothing, so
    // callers may repeat the call.
    EXPECT_EQ(&next, m.network->createFJoint(again, m.global, *m.lattice, true));
    EXPECT_EQ(3u, m.network->getNumberFJoints());
}

TEST(FluidJointGrowth, anEndNodeOutsideTheLatticeLeavesNoHalfMadeJoint) {
    NetworkModel m;
    SpringML& s = m.spring({0, 0, 0});
    // The lattice has far fewer than 999 nodes. The bad index must be noticed before the joint
    // enters the container or the spring points to it, otherwise a joint without a valid position
    // would remain behind.
    s.setEnd2(999);
    EXPECT_THROW(m.network->createFJoint(s, m.global, *m.lattice, true), std::out_of_range);
    EXPECT_EQ(0u, m.network->getNumberFJoints());
    EXPECT_EQ(nullptr, s.getFluidElement());
}

TEST(FluidJointGrowth, aConnectedNewJointJoinsItsNeighboursAndSetsTheirVolumes) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0}, 2e-3);
    FJoint& b = m.joint({0.8, 0, 0}, 4e-3);
    m.joint({1.5, 0, 0}, 4e-3); // beyond reach of the new joint
    // The new spring lies 0.2 from a, 0.6 from b and 1.3 from the third joint. With a reach of 1
    // it gets exactly two pipes.
    SpringML& s = m.spring({0.2, 0, 0});
    FJoint* j = m.network->createFJoint(s, m.global, *m.lattice, true, 3e-3);
    ASSERT_NE(nullptr, j);

    ASSERT_EQ(2u, m.network->getNumberPipes());
    EXPECT_EQ(1, pipesBetween(*m.network, *j, a));
    EXPECT_EQ(1, pipesBetween(*m.network, *j, b));
    for (const Pipe* p : m.network->pipes())
        EXPECT_EQ(j, p->fjoint1_) << "the new joint is the first end";
    EXPECT_EQ(2, j->pipeCount_);
    EXPECT_EQ(1, a.pipeCount_);
    EXPECT_EQ(2u, j->pipes().size());

    // Lengths max(R / 2, d): 0.5 to a (d = 0.2), 0.6 to b.
    const Pipe* toA = *a.pipes().begin();
    const Pipe* toB = *b.pipes().begin();
    EXPECT_DOUBLE_EQ(0.5, toA->length_);
    EXPECT_NEAR(0.6, toB->length_, 1e-15);
    // A pipe's aperture is the mean of its two joints: (3e-3 + 2e-3) / 2 here, and (3e-3 + 4e-3) /
    // 2 towards b.
    EXPECT_DOUBLE_EQ(2.5e-3, toA->aperture_);
    EXPECT_DOUBLE_EQ(3.5e-3, toB->aperture_);
    // Running mean of half lengths; V = Ap w on the springs' face area
    // Ap = D G d^2 sf^2 = 1 m2 (D = G = 1, d = 1 m, sf = 1).
    EXPECT_NEAR(0.25, a.averageLength_.toDouble(), 1e-15);
    EXPECT_NEAR(0.5 * (0.25 + 0.3), j->averageLength_.toDouble(), 1e-15);
    EXPECT_NEAR(2e-3, a.volume_, 1e-15);
    // The old volume is set along with the new one, so the joint does not start with an apparent
    // change of volume.
    EXPECT_DOUBLE_EQ(a.volume_, a.oldVolume_);
    EXPECT_NEAR(3e-3, j->volume_, 1e-15);
}

TEST(FluidJointGrowth, aNewJointWithoutNeighboursKeepsItsValues) {
    NetworkModel m;
    // At a distance of 3 this joint is beyond the reach of 1. Volume and average length are set
    // while pipes are made, so without a neighbour both stay at zero.
    m.joint({3, 0, 0});
    SpringML& s = m.spring({0, 0, 0});
    FJoint* j = m.network->createFJoint(s, m.global, *m.lattice, true);
    EXPECT_EQ(0, j->pipeCount_);
    EXPECT_EQ(0.0, j->averageLength_.toDouble());
    EXPECT_EQ(0.0, j->volume_);
    EXPECT_EQ(0u, m.network->getNumberPipes());
}

TEST(FluidJointGrowth, jointsMadeOnSeveralThreadsAtOnceStayConsistent) {
    NetworkModel m;
    constexpr int perThread = 40;
    constexpr int threads = 4;
    // All springs are made before the threads start, because adding one changes the lattice that
    // the workers read. Rows and columns are 0.3 apart, so joints of different threads lie within
    // reach of each other and the threads have to update the same joints' pipe sets.
    std::vector<SpringML*> springs;
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < perThread; ++i)
            springs.push_back(&m.spring({0.3 * i - 6.0, 0.3 * t, 0.0}));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                m.network->createFJoint(*springs[size_t(t * perThread + i)], m.global, *m.lattice, true);
        });
    for (std::thread& w : workers)
        w.join();

    ASSERT_EQ(size_t(threads * perThread), m.network->getNumberFJoints());
    // Inserting into a set fails on a repeated value, so this finds any number issued twice. The
    // loops then check the links in both directions: a joint's pipes name it as an end, and both
    // ends of a pipe hold it in their sets.
    std::set<int64_t> seqs;
    for (const FJoint* j : m.network->joints()) {
        EXPECT_TRUE(seqs.insert(j->seq_).second);
        EXPECT_EQ(size_t(j->pipeCount_), j->pipes().size());
        for (const Pipe* p : j->pipes())
            EXPECT_TRUE(p->fjoint1_ == j || p->fjoint2_ == j);
    }
    std::set<int64_t> pipeNumbers;
    for (const Pipe* p : m.network->pipes()) {
        EXPECT_TRUE(pipeNumbers.insert(p->seq_).second);
        EXPECT_EQ(1u, p->fjoint1_->pipes().count(const_cast<Pipe*>(p)));
        EXPECT_EQ(1u, p->fjoint2_->pipes().count(const_cast<Pipe*>(p)));
    }
    EXPECT_GT(m.network->getNumberPipes(), 0u);
}

TEST(FluidJointConnect, reachIsTheFluidResolutionTimesTheLargerSpringSize) {
    // The reach R is 1 times the larger size factor and includes its end point. A pipe is as long
    // as the distance but at least R / 2: at 0.1 the length becomes 0.5, while at 1.8 with size
    // factor 2 (R = 2) it stays 1.8.
    struct Case {
        const char* name;
        double distance;
        double sizeB; // size factor of the second joint's spring
        bool joined;
        double length;
    } cases[] = {
        {"exactly at R", 1.0, 1.0, true, 1.0},
        {"just beyond R", 1.0 + 1e-9, 1.0, false, 0.0},
        {"short pipe gets R / 2", 0.1, 1.0, true, 0.5},
        {"larger spring widens R", 1.8, 2.0, true, 1.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkModel m;
        FJoint& a = m.joint({0, 0, 0}, 1e-3);
        SpringML& s = m.spring({c.distance, 0, 0}, -1.0, c.sizeB);
        // The joint is made unconnected, so the explicit connect below is the only source of
        // pipes.
        FJoint& b = *m.network->createFJoint(s, m.global, *m.lattice, false, 3e-3);
        // The third argument is 2.0 for all cases, yet the pair just beyond R stays unjoined: this
        // value does not by itself lengthen the reach.
        m.network->cellSpace_->connect(b, m.global, 2.0, nullptr);
        ASSERT_EQ(c.joined ? 1u : 0u, m.network->getNumberPipes());
        if (!c.joined) continue;
        const Pipe& p = *m.network->pipes()[0];
        EXPECT_EQ(&b, p.fjoint1_);
        EXPECT_EQ(&a, p.fjoint2_);
        EXPECT_EQ(b.seq_, p.seq1_);
        EXPECT_EQ(a.seq_, p.seq2_);
        EXPECT_NEAR(c.length, p.length_, 1e-12);
        EXPECT_DOUBLE_EQ(2e-3, p.aperture_);
        EXPECT_EQ(1u, a.pipes().count(const_cast<Pipe*>(&p)));
        EXPECT_EQ(1u, b.pipes().count(const_cast<Pipe*>(&p)));
        EXPECT_EQ(0, a.pipeCount_) << "counts are the fluid initialisation's";
    }
}

TEST(FluidJointConnect, thePairSetPreventsASecondPipeAndOnlyIt) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0});
    FJoint& b = m.joint({0.5, 0, 0});
    // The set remembers joined pairs by joint number and in both orders. Connecting b after a
    // therefore finds the pair {b, a} and makes no second pipe.
    FJointCellSpace::PairSet pairs;
    m.network->cellSpace_->connect(a, m.global, 1.0, &pairs);
    m.network->cellSpace_->connect(b, m.global, 1.0, &pairs);
    EXPECT_EQ(1, pipesBetween(*m.network, a, b));
    EXPECT_EQ(1u, pairs.count({a.seq_, b.seq_}));
    EXPECT_EQ(1u, pairs.count({b.seq_, a.seq_}));

    m.network->cellSpace_->connect(b, m.global, 1.0, nullptr);
    EXPECT_EQ(2, pipesBetween(*m.network, a, b)) << "without a pair set every neighbour is joined again";
}

TEST(FluidJointRenumber, jointsAreNumberedByIndexAndPipeNumbersStayUnique) {
    NetworkModel m;
    FJoint* j[4];
    for (int i = 0; i < 4; ++i)
        j[i] = &m.joint({0.5 * i, 0, 0});
    // Without a pair set each neighbouring pair is joined from both sides and carries two pipes.
    // This yields more pipe numbers than joints, and removing joint 0 then leaves gaps among them.
    for (FJoint* x : j)
        m.network->cellSpace_->connect(*x, m.global, 1.0, nullptr);
    // Excavation removes joint 0 with its pipes.
    FJoint* gone = j[0];
    // Removing joints does not reset the springs' links to them; the caller has to do so while the
    // joint still exists.
    gone->spring_->setFluidElement(nullptr);
    const std::unordered_set<const IFJoint*> removed{gone};
    // takePipesOf takes the affected pipes out of the network's list and hands them to
    // removeJoints, which needs them to clear the links in the joints that stay.
    m.network->removeJoints(removed, m.network->takePipesOf(removed, {}), {});
    const size_t kept = m.network->pipes().size();

    // Joint numbers become equal to the index, and the copies held in the pipes (seq1_, seq2_)
    // have to follow. Three joints remain, so the counter ends at 3, the number of the next joint.
    m.network->renumber();
    for (size_t i = 0; i < m.network->joints().size(); ++i)
        EXPECT_EQ(int64_t(i), m.network->joints()[i]->seq_);
    std::set<int64_t> numbers;
    for (const Pipe* p : m.network->pipes()) {
        EXPECT_EQ(p->fjoint1_->seq_, p->seq1_);
        EXPECT_EQ(p->fjoint2_->seq_, p->seq2_);
        numbers.insert(p->seq_);
    }
    EXPECT_EQ(3, m.network->fjointSeqCounter_.load());

    // The largest kept pipe number is above the pipe count: the next pipe
    // must not take a number in use.
    ASSERT_GT(*numbers.rbegin(), int64_t(kept) - 1);
    FJoint& extra = m.joint({0.25, 0.3, 0});
    EXPECT_EQ(3, extra.seq_);
    m.network->cellSpace_->connect(extra, m.global, 1.0, nullptr);
    ASSERT_GT(m.network->getNumberPipes(), kept);
    for (size_t i = kept; i < m.network->pipes().size(); ++i)
        EXPECT_TRUE(numbers.insert(m.network->pipes()[i]->seq_).second)
            << "pipe number " << m.network->pipes()[i]->seq_ << " issued twice";
}

TEST(FluidJointRemoval, removedJointsTakeTheirPipesAndTheLinksToThemAlong) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0});
    FJoint& b = m.joint({1, 0, 0});
    FJoint& c = m.joint({2, 0, 0});
    FJoint& d = m.joint({3, 0, 0});
    FluidNetworkBuilder build(*m.network);
    Pipe& ab = build.connect(a, b);
    Pipe& bc = build.connect(b, c);
    Pipe& cd = build.connect(c, d);
    // These links form a chain b, c, d, so that removing b must clear c's link while d's link to c
    // stays.
    c.upstream_ = &b;
    d.upstream_ = &c;
    b.spring_->setFluidElement(nullptr); // springs are the caller's
    const std::unordered_set<const IFJoint*> removed{&b};

    size_t visited = 0;
    // The callback reports progress over all pipes of the network, not just those taken: three
    // calls with a total of 3, although only two pipes touch b.
    const std::vector<Pipe*> taken = m.network->takePipesOf(removed, [&](size_t, size_t total) {
        EXPECT_EQ(3u, total);
        ++visited;
    });
    EXPECT_EQ(3u, visited);
    EXPECT_EQ((std::vector<Pipe*>{&ab, &bc}), taken);
    EXPECT_EQ((std::vector<Pipe*>{&cd}), std::vector<Pipe*>(m.network->pipes().begin(), m.network->pipes().end()));
    EXPECT_EQ(1u, a.pipes().count(&ab)) << "taken pipes stay linked until the joints go";

    // Only now do the taken pipes leave the sets of the surviving joints. Both a and c lose their
    // pipe to b, and c's upstream link is cleared, since it would otherwise point to a joint that
    // is gone.
    m.network->removeJoints(removed, taken, {});
    EXPECT_EQ((std::vector<FJoint*>{&a, &c, &d}),
              std::vector<FJoint*>(m.network->joints().begin(), m.network->joints().end()));
    EXPECT_TRUE(a.pipes().empty());
    ASSERT_EQ(1u, c.pipes().size());
    EXPECT_EQ(&cd, *c.pipes().begin());
    EXPECT_EQ(nullptr, c.upstream_);
    EXPECT_EQ(&c, d.upstream_);
}

TEST(FluidJointRenumber, reinsertingFillsARebuiltCellSpace) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0});
    // The joint cell space takes its grid from the lattice's node cells, so these have to be
    // replaced and set up before init is called.
    m.lattice->nodeCellsSlot().reset(new NodeBucket);
    m.lattice->nodeCells()->setup(1.0, DVect3(-4, -4, -4), DVect3(4, 4, 4));
    m.network->cellSpace_->init(m.global);
    EXPECT_EQ(m.lattice->nodeCells()->nx(), m.network->cellSpace_->nx());
    // After init the cells are empty although the joint is still in the network, so searches find
    // nothing until reinsertCellSpace has run.
    EXPECT_EQ(nullptr, m.network->cellSpace_->findClosest({0, 0, 0}, 1.0, false));
    m.network->reinsertCellSpace();
    EXPECT_EQ(&a, m.network->cellSpace_->findClosest({0, 0, 0}, 1.0, false));
}

TEST(FluidJointQueries, closestPipeIsTheFirstOfEquallyNearOnes) {
    NetworkModel m;
    EXPECT_EQ(nullptr, m.network->findClosestPipe({0, 0, 0}));
    FJoint& a = m.joint({-1, 0, 0});
    FJoint& b = m.joint({1, 0, 0});
    FJoint& c = m.joint({0, 2, 0});
    // Both pipes join the same two joints and are equally near to the origin, so only the order of
    // creation can decide between them. The pipe to c passes farther away.
    Pipe* ab = m.network->makePipe(a, b);
    Pipe* ba = m.network->makePipe(b, a);
    m.network->makePipe(a, c);
    EXPECT_EQ(ab, m.network->findClosestPipe({0, 0, 0}));
    EXPECT_NE(ba, ab);
}

TEST(FluidJointQueries, containerSlotsRaiseOutOfRangePastTheEnd) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0});
    FJoint& b = m.joint({0.5, 0, 0});
    m.network->makePipe(a, b);
    const IFJointContainer& c = *m.network;
    EXPECT_EQ(&a, c.getFJoint(0));
    EXPECT_EQ(2u, c.getNumberFJoints());
    EXPECT_EQ(1u, c.getNumberPipes());
    EXPECT_THROW(c.getFJoint(2), std::out_of_range);
    EXPECT_THROW(c.getPipe(1), std::out_of_range);
    try {
        c.getPipe(5);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ("invalid vector subscript", e.what());
    }
}

TEST(FluidJointQueries, saturationAndRockTemperatureReachOpenJointsOnly) {
    NetworkModel m;
    FJoint& open = m.joint({0, 0, 0});
    FJoint& intact = m.joint({2, 0, 0});
    // This flag marks the spring as not open, so both operations below must pass its joint by and
    // leave the values it was made with.
    intact.spring_->addFlags(Spring::SKIP_MECH); // still answers the intact test
    open.spring_->setTemperature(80.0);
    intact.spring_->setTemperature(60.0);
    m.network->setSaturationAll(0.25);
    EXPECT_DOUBLE_EQ(0.25, open.saturation_);
    EXPECT_DOUBLE_EQ(0.0, intact.saturation_); // as made
    // The reported number counts the joints that received a temperature, one of two here, not all
    // the joints in the network.
    EXPECT_EQ(QString("Applied rock temperature to 1 fluid nodes."), m.network->applyRockTemperature());
    EXPECT_DOUBLE_EQ(80.0, open.temperature_);
    EXPECT_DOUBLE_EQ(0.0, intact.temperature_);
}

TEST(FluidJointGroups, newGroupsHeadTheListAndDeletingClearsTheMembers) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0});
    FJgroup* first = m.network->createGroup();
    // A new group is put at the head, so the list reads second, first, linked in both directions.
    // The pointers first and second are invalid once deleteGroups has run.
    FJgroup* second = m.network->createGroup();
    EXPECT_EQ(second, m.network->getGroups());
    EXPECT_EQ(first, second->next_);
    EXPECT_EQ(second, first->prev_);
    EXPECT_EQ(nullptr, first->getNext());
    first->addMember(a);
    m.network->deleteGroups();
    EXPECT_EQ(nullptr, m.network->getGroups());
    EXPECT_EQ(nullptr, a.group_) << "no joint keeps a link to a destroyed group";
}

TEST(FluidJointModelBuild, theBuildCreatesTheNetworkAndItsJoints) {
    Global global(nullptr);
    auto* lattice = newLattice(nullptr);
    global.adoptLattice(lattice);
    auto* n1 = new Node;
    auto* n2 = new Node;
    n2->pos() = DVect3(0, 0, 0.1);
    lattice->nodeArray().push_back(n1);
    lattice->nodeArray().push_back(n2);
    auto* joint = new JointProp;
    lattice->jointProps().push_back(joint);
    auto* s = new SpringML;
    s->setEnd1(0);
    s->setEnd2(1);
    s->setJointProp(joint);
    lattice->springs().push_back(s);

    // The network has to be created before its joints, as the next stage works on the one held by
    // global. Its pointer is also what the core obtains as the joint container interface.
    fluidnetwork::createFluidNetwork(global);
    ASSERT_NE(nullptr, global.fluidNetwork());
    EXPECT_EQ(static_cast<IFJointContainer*>(global.fluidNetwork()), global.getFluidJoints());
    ModelData model;
    std::vector<SpringML*> list;
    fluidnetwork::createFJoints(*global.fluidNetwork(), model, list);
    EXPECT_EQ(1u, global.fluidNetwork()->getNumberFJoints());
    EXPECT_NE(nullptr, s->getFluidElement());
}

TEST(FluidJointCoupling, theCoreReachesTheRealJoints) {
    NetworkModel m;
    FJoint& j = m.joint({0, 0, 0}, 2e-3);
    j.pressure_ = 1e6;
    j.saturation_ = 0.5;
    j.proppantConcentration_ = 0.2;
    SpringML& s = *j.spring_;
    const double unused = 0.0;
    // The third argument selects the value: 0 aperture, 2 proppant concentration, 4 pressure, 6
    // saturation. With the first argument true the aperture comes in inches, 39.37 to the metre.
    EXPECT_DOUBLE_EQ(2e-3, s.fluidValue(false, unused, 0));
    EXPECT_DOUBLE_EQ(2e-3 * 39.37007874015748, s.fluidValue(true, unused, 0));
    EXPECT_DOUBLE_EQ(0.2, s.fluidValue(false, unused, 2));
    EXPECT_DOUBLE_EQ(1e6, s.fluidValue(false, unused, 4));
    EXPECT_DOUBLE_EQ(0.5, s.fluidValue(false, unused, 6));
    EXPECT_EQ(static_cast<const IFJoint*>(&j), s.fluidElement());

    // A spring that opens gets its joint through the spring's own creation.
    SpringML& opened = m.spring({3, 0, 0});
    // This goes through the spring rather than the network, the way the core does when a spring
    // opens; it must end in a joint linked both ways.
    opened.createFluidJoint(m.lattice->nodeAt(opened.end1()), m.lattice->nodeAt(opened.end2()), true, 0.0);
    ASSERT_NE(nullptr, opened.getFluidElement());
    EXPECT_EQ(&opened, opened.getFluidElement()->spring_);

    // What a crack's contact law reads of the joint and stores back.
    j.group_ = m.network->createGroup();
    const FluidCrackState st = CrackJointCoupling::stateOf(j);
    EXPECT_TRUE(st.inGroup);
    EXPECT_DOUBLE_EQ(1e6, st.pressure);
    CrackJointCoupling::storePressure(j, 2e6);
    EXPECT_DOUBLE_EQ(2e6, j.pressure_);
}

namespace {

// A decomposed run in which this process owns no fluid joint and records
// what the network registers.
struct RecordingDomain : morvelxd::IMPIDomain {
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
    int32_t fjointOwnership(const double*, std::vector<int32_t>*, const double*) const override { return 0; }
    int64_t cellKeyOfPoint(const double* p) const override { return int64_t(std::lround(p[0] * 10.0)); }
    int64_t pairId(int64_t a, int64_t b) const override { return a * 1000 + b; }
    void registerFJoint(int64_t local, int64_t global) override { joints.emplace_back(local, global); }
    void registerPipe(int64_t local, int64_t global) override { pipes.emplace_back(local, global); }
    std::vector<std::pair<int64_t, int64_t>> joints, pipes;
};

// The domain must outlive this object. The tests declare the domain first, and since locals are
// destroyed in reverse order, the scope ends before the domain does.
struct DomainScope {
    explicit DomainScope(RecordingDomain& d) : scope(&d) {}
    facadetest::DomainScope scope;
};

} // namespace

TEST(FluidJointDomain, newJointsAndPipesAreRegisteredAndForeignJointsAddNoClusterArea) {
    NetworkModel m;
    // This joint exists before the domain is in place, so it is not registered; the one entry
    // expected below belongs to the joint made afterwards.
    FJoint& a = m.joint({0.3, 0, 0});
    RecordingDomain domain;
    DomainScope scope(domain);
    SpringML& s = m.spring({0.5, 0, 0});
    FJoint* j = m.network->createFJoint(s, m.global, *m.lattice, true);
    ASSERT_NE(nullptr, j);
    ASSERT_EQ(1u, domain.joints.size());
    EXPECT_EQ(std::make_pair(j->seq_, int64_t(5)), domain.joints[0]);
    ASSERT_EQ(1u, domain.pipes.size());
    // The new joint at 0.5 has key 5 and is the pipe's first end, the older one at 0.3 has key 3:
    // 5 x 1000 + 3 = 5003.
    EXPECT_EQ(std::make_pair(m.network->pipes()[0]->seq_, int64_t(5 * 1000 + 3)), domain.pipes[0]);

    Clust cluster(nullptr, DVect3(), 1.0, 1, false, 0, 0.0, 0.0, 0.0, 0, 0, DVect3(), DVect3(), QString(), 0);
    // The joint still gets its cluster link, but since the domain reports it as owned elsewhere,
    // its area is left out of the cluster's sum here.
    a.setCluster(&cluster);
    EXPECT_EQ(&cluster, a.cluster_);
    EXPECT_EQ(0.0, cluster.areaIncrement_.value()) << "another process owns the joint";
}

TEST(FluidJointDomain, ghostPipesAreLeftOutOfTheClosestPipe) {
    NetworkModel m;
    FJoint& a = m.joint({0, 0, 0});
    FJoint& b = m.joint({1, 0, 0});
    FJoint& c = m.joint({3, 0, 0});
    EXPECT_EQ(nullptr, m.network->pipes().owner()) << "made without a domain";
    RecordingDomain domain;
    DomainScope scope(domain);
    // The owner is fixed when the network is made, which is why m's network has none and split has
    // the domain. Declared last, split is also destroyed first, while the joints its pipes point
    // to are still there.
    FluidJoint split; // a network made under the domain has it as owner
    ASSERT_EQ(&domain, split.pipes().owner());
    // Pipes of split between joints of m's network (in neither's pipe sets).
    Pipe* near = split.makePipe(a, b);
    Pipe* far = split.makePipe(b, c);
    // The point lies in the middle of the pipe from 0 to 1, so that one wins at first. Once it is
    // marked as a ghost the search must skip it and return the pipe from 1 to 3, even though it is
    // farther away.
    EXPECT_EQ(near, split.findClosestPipe({0.5, 0, 0}));
    near->isGhost_ = true;
    EXPECT_TRUE(split.pipes().isGhost(near));
    EXPECT_EQ(far, split.findClosestPipe({0.5, 0, 0}));
}
