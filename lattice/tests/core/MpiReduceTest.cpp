#include "core/MpiReduce.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <cstdint>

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
