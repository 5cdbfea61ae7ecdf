#include "core/MpiReduce.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

using morvellattice::mpiReduceMax;

// Each rank contributes a value whose maximum sits on the last rank and
// exceeds 32 bits; only rank 0 receives the maximum.
TEST(MpiReduceMax, rootGetsTheMaximumAndOthersMinusOne) {
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    int64_t v = (int64_t(1) << 40) + rank * 7 - (rank == 0 ? 5 : 0);
    mpiReduceMax(v);
    if (rank == 0) {
        EXPECT_EQ((int64_t(1) << 40) + (size - 1) * 7 - (size == 1 ? 5 : 0), v);
    } else {
        EXPECT_EQ(-1, v);
    }

    int64_t negative = -(int64_t(1) << 50) - rank;
    mpiReduceMax(negative);
    if (rank == 0) {
        EXPECT_EQ(-(int64_t(1) << 50), negative);
    }
}

// In a deterministic mode the sum of terms spread over the ranks is, bit for
// bit, the sum one process makes of all of them in any order, and close to
// the exact sum; a term that is not finite gives the plain sum's answer.
TEST(OrderFreeSums, aSplitSumIsTheOneProcessSumInAnyOrder) {
    using morvellattice::OrderFreeSums;
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    const morvel::AccumulatorConfig saved = morvel::Accumulator::config_;
    morvel::Accumulator::config_.deterministicType = 1;
    // Pressures around 1.6e7 Pa with a fine spread, and one slot of mixed signs.
    std::vector<double> terms;
    for (int i = 0; i < 101; ++i)
        terms.push_back(1.6e7 + 0.1234567 * i * i - 3.3e-3 * i);
    const std::vector<double> mixed{1e-3, -2.5e6, 7.0, 2.5e6, -1e-3, 3.25};
    OrderFreeSums forward(2), backward(2), mine(2);
    long double exact = 0.0L;
    for (size_t i = 0; i < terms.size(); ++i) {
        forward.add(0, terms[i]);
        backward.add(0, terms[terms.size() - 1 - i]);
        if (int(i) % size == rank) mine.add(0, terms[i]);
        exact += terms[i];
    }
    for (size_t i = 0; i < mixed.size(); ++i) {
        forward.add(1, mixed[i]);
        backward.add(1, mixed[mixed.size() - 1 - i]);
        if (int(i) % size == rank) mine.add(1, mixed[i]);
    }
    const std::vector<double> one = forward.sums(false);
    EXPECT_EQ(one, backward.sums(false));
    EXPECT_EQ(one, mine.sums(true));
    EXPECT_NEAR(double(exact), one[0], 1e-15 * double(exact));
    EXPECT_NEAR(10.25, one[1], 1e-9);

    OrderFreeSums notFinite(1);
    notFinite.add(0, rank == 0 ? NAN : 1.0);
    EXPECT_TRUE(std::isnan(notFinite.sums(true)[0]));
    morvel::Accumulator::config_ = saved;
}

// One object reused from step to step, its working lists kept between the
// calls: every call gives, into a list that held the last call's sums, the
// sums a fresh object gives, whatever the slot counts and terms before it.
TEST(OrderFreeSums, aReusedObjectSumsAsAFreshOne) {
    using morvellattice::OrderFreeSums;
    const morvel::AccumulatorConfig saved = morvel::Accumulator::config_;
    const std::vector<std::vector<std::vector<double>>> steps{
        {{1.5e-3, 2.0, -7.25}, {}, {3.0e6, 1.0e-9}},
        {{4.0}},
        {{}, {1e300, -1e300, 5.0}, {0.1, 0.2, 0.3}, {NAN, 1.0}},
        {{2.0, 2.0}, {-0.5}},
    };
    for (int mode : {0, 1}) {
        morvel::Accumulator::config_.deterministicType = mode;
        OrderFreeSums reused;
        std::vector<double> out{99.0, 98.0, 97.0, 96.0, 95.0};
        for (size_t k = 0; k < steps.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", step " << k);
            OrderFreeSums fresh(steps[k].size());
            reused.reset(steps[k].size());
            for (size_t slot = 0; slot < steps[k].size(); ++slot)
                for (double t : steps[k][slot]) {
                    fresh.add(slot, t);
                    reused.add(slot, t);
                }
            reused.sums(false, out);
            const std::vector<double> expected = fresh.sums(false);
            ASSERT_EQ(out.size(), expected.size());
            for (size_t slot = 0; slot < out.size(); ++slot) {
                if (std::isnan(expected[slot]))
                    EXPECT_TRUE(std::isnan(out[slot])) << slot;
                else
                    EXPECT_EQ(out[slot], expected[slot]) << slot;
            }
        }
    }
    morvel::Accumulator::config_ = saved;
}

// The process that failed sees its own failure, every other one the
// "elsewhere" message; with no failure anywhere every process returns.
TEST(MpiAgree, aFailureOnOneProcessFailsEveryProcess) {
    using morvellattice::mpiAgree;
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    EXPECT_NO_THROW(mpiAgree(nullptr, "elsewhere"));
    const int failing = size - 1;
    std::exception_ptr failure;
    if (rank == failing) failure = std::make_exception_ptr(Exception("local"));
    try {
        mpiAgree(failure, "elsewhere");
        ADD_FAILURE() << "no process may return";
    } catch (const Exception& e) {
        EXPECT_STREQ(rank == failing ? "local" : "elsewhere", e.what());
    }
}

// A failed call names itself and its code (with MPI's text for a standard
// class); success passes.
TEST(MpiCheck, aFailedCallThrowsWithItsNameAndCode) {
    using morvellattice::mpiCheck;
    EXPECT_NO_THROW(mpiCheck(MPI_SUCCESS, "MPI_Barrier"));
    const struct {
        int rc;
        const char* call;
        std::string starts;
    } cases[] = {
        {MPI_ERR_COMM, "MPI_Allreduce", "MPI_Allreduce failed (MPI code " + std::to_string(MPI_ERR_COMM) + ": "},
        {MPI_ERR_TYPE, "MPI_Type_commit", "MPI_Type_commit failed (MPI code " + std::to_string(MPI_ERR_TYPE) + ": "},
        {MPI_ERR_TRUNCATE, "MPI_Gatherv", "MPI_Gatherv failed (MPI code " + std::to_string(MPI_ERR_TRUNCATE) + ": "},
        {MPI_ERR_LASTCODE + 7, "MPI_Bcast", "MPI_Bcast failed (MPI code " + std::to_string(MPI_ERR_LASTCODE + 7) + ")"},
        {-3, "MPI_Comm_rank", "MPI_Comm_rank failed (MPI code -3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        try {
            mpiCheck(c.rc, c.call);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            const std::string text = e.what();
            EXPECT_EQ(0u, text.rfind(c.starts, 0)) << text;
            if (c.starts.back() == ' ') { // MPI's text follows
                EXPECT_GT(text.size(), c.starts.size() + 1) << text;
            }
        }
    }
}
