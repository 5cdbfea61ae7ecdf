// The conductance and flow passes add every pipe's flows to its joints in
// the joint phase, each joint taking its pipes in set order: the joints'
// sums are the same bits at any thread count.

#include "../core/PoolScope.h"
#include "FlowNetworkSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace morvellattice;
using flowtest::FlowModel;
using pooltest::PoolScope;

namespace {

// Every sum of every joint after a conductance pass and a flow pass over a
// 30 x 30 grid of uneven pressures and apertures.
std::vector<double> jointSums(uint32_t poolThreads) {
    PoolScope::use(poolThreads);
    FlowModel m;
    const int n = 30;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m.addJoint(DVect3(i, j, 0.1 * ((i * j) % 7)), 1e-4 * (1 + (i * 7 + j * 3) % 5),
                       1e6 * ((i * 13 + j * 5) % 11) + 1234.5 * j);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i + 1 < n) m.connect(m.joint(size_t(i * n + j)), m.joint(size_t((i + 1) * n + j)), 2e-4, 1.0);
            if (j + 1 < n) m.connect(m.joint(size_t(i * n + j)), m.joint(size_t(i * n + j + 1)), 3e-4, 0.7);
        }
    m.prepare();
    m.network->computeConductances();
    std::vector<double> out;
    for (const FJoint* j : m.network->fjoints_) {
        out.push_back(j->unitRate_.toDouble());
        out.push_back(j->maxRate_.toDouble());
    }
    m.network->computeFlowRates(false, true);
    for (const FJoint* j : m.network->fjoints_) {
        out.push_back(j->inflowRate_.toDouble());
        out.push_back(j->outflowRate_.toDouble());
        out.push_back(j->flowRate_.toDouble());
        out.push_back(j->unitRate_.toDouble());
        out.push_back(j->maxRate_.toDouble());
        out.push_back(j->proppantExchange_.toDouble());
        out.push_back(j->volumeChange_);
    }
    return out;
}

} // namespace

TEST(PipeJointSums, areTheSameAtOneTwoAndEightThreads) {
    PoolScope restorePool;
    const std::vector<double> one = jointSums(0);
    for (uint32_t poolThreads : {1u, 7u}) {
        SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
        const std::vector<double> more = jointSums(poolThreads);
        ASSERT_EQ(one.size(), more.size());
        size_t differing = 0;
        for (size_t i = 0; i < one.size(); ++i)
            if (std::memcmp(&one[i], &more[i], sizeof(double)) != 0) ++differing;
        EXPECT_EQ(differing, 0u);
    }
}
