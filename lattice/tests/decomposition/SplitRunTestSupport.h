#pragma once
// Rank and size of MPI_COMM_WORLD for the split-run tests, each call's
// return code checked.
#include <gtest/gtest.h>
#include <mpi.h>

namespace splittest {

inline int worldRank() {
    int rank = 0;
    EXPECT_EQ(MPI_Comm_rank(MPI_COMM_WORLD, &rank), MPI_SUCCESS);
    return rank;
}

inline int worldSize() {
    int size = 0;
    EXPECT_EQ(MPI_Comm_size(MPI_COMM_WORLD, &size), MPI_SUCCESS);
    return size;
}

} // namespace splittest
