// The force-displacement step of a split run (2 and 4 processes): every
// process holds the same stretched cube and owns all of it, so rank 0
// decides over the same candidates from every rank. Each process must
// break exactly the springs, in the order, that one process alone breaks.

#include "ForceDisplacementSupport.h"

#include "../cycle/DomainScope.h"

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace morvellattice;

namespace {

struct WholeModelDomain : morvelxd::IMPIDomain {
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return nodes; }
    int32_t getRank() const override {
        int r = 0;
        MPI_Comm_rank(MPI_COMM_WORLD, &r);
        return r;
    }
    int64_t nodes = 0;
};

WholeModelDomain domain;

// Rank 0 owns the whole cube; every other rank holds a copy but owns no
// spring and has no node in its box.
struct RankZeroOwnsAll : WholeModelDomain {
    int64_t ownSpringCount() const override { return getRank() == 0 ? -1 : 0; }
    int32_t classifySpring(const SpringML&, std::vector<int32_t>*, const double*) const override {
        return getRank() == 0 ? 1 : 0;
    }
};

RankZeroOwnsAll rankZeroDomain;

// The stretched cube after 6 steps run whole (expected) and split by the
// domain d, which owns all the cube's nodes.
struct WholeAndSplit {
    fdtest::StretchedCube::Outcome expected, got;
};
WholeAndSplit runWholeAndSplit(WholeModelDomain& d) {
    WholeAndSplit o;
    o.expected = fdtest::StretchedCube().run(6);
    fdtest::StretchedCube split;
    d.nodes = int64_t(split.lattice.nodeArray().size());
    facadetest::DomainScope splitRun(&d);
    o.got = split.run(6);
    return o;
}

} // namespace

TEST(ForceDisplacementSplitRun, everyProcessBreaksWhatOneProcessBreaks) {
    fdtest::PoolScope pool;
    fdtest::PoolScope::use(1);
    const WholeAndSplit runs = runWholeAndSplit(domain);
    const fdtest::StretchedCube::Outcome& expected = runs.expected;
    const fdtest::StretchedCube::Outcome& got = runs.got;
    ASSERT_GT(expected.broken.size(), 3u);
    EXPECT_EQ(got.broken, expected.broken);
    EXPECT_EQ(got.brokenCount, expected.brokenCount);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    if (rank == 0)
        EXPECT_GT(got.maxCandidates, 0);
    else
        EXPECT_EQ(got.maxCandidates, 0);
    // Every process ends with the same number of breaks.
    int mine = int(got.broken.size()), smallest = 0, largest = 0;
    MPI_Allreduce(&mine, &smallest, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
    MPI_Allreduce(&mine, &largest, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
    EXPECT_EQ(smallest, largest);
}

// Ranks without candidates break the selected springs they hold but did not
// evaluate (neither end in their box), found by id; only the owner counts
// them.
TEST(ForceDisplacementSplitRun, ranksWithoutCandidatesBreakTheSelectedSpringsTheyHold) {
    fdtest::PoolScope pool;
    fdtest::PoolScope::use(1);
    const WholeAndSplit runs = runWholeAndSplit(rankZeroDomain);
    const fdtest::StretchedCube::Outcome& expected = runs.expected;
    const fdtest::StretchedCube::Outcome& got = runs.got;
    ASSERT_GT(expected.broken.size(), 3u);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    if (rank == 0) {
        EXPECT_EQ(got.broken, expected.broken);
        EXPECT_EQ(got.brokenCount, expected.brokenCount);
    } else {
        std::vector<int64_t> a = got.broken, b = expected.broken;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
        EXPECT_EQ(got.brokenCount, 0);
    }
}
