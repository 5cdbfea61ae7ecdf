#pragma once
// Rank helpers of the tests run under mpirun: the world's rank and size and
// a domain that cuts the model box into slabs along x.

#include "core/IMPIDomain.h"

#include <algorithm>
#include <cstdint>
#include <mpi.h>
#include <vector>

namespace ranktest {

inline int worldRank() {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    return rank;
}

inline int worldSize() {
    int size = 1;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    return size;
}

// Slabs of x in [-width, 0] (the model box), one per rank, or with slabs 1
// the whole box on rank 0; -1 outside the box.
class SlabDomain : public morvelxd::IMPIDomain {
public:
    SlabDomain(double width, int slabs) : width_(width), slabs_(slabs) {}
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
    int32_t getRank() const override { return worldRank(); }
    int32_t processOfPoint(const double* p) const override {
        if (!(p[0] >= -width_ && p[0] <= 0.0)) return -1;
        return std::min(slabs_ - 1, static_cast<int>((p[0] + width_) / width_ * slabs_));
    }

private:
    double width_;
    int slabs_;
};

// Slabs that also own the fluid elements whose centre lies in them; rank 0
// owns those outside the box.
class OwnedSlabs : public SlabDomain {
public:
    using SlabDomain::SlabDomain;
    int32_t fjointOwnership(const double* p, std::vector<int32_t>*, const double*) const override {
        const int32_t owner = processOfPoint(p);
        return owner == getRank() || (owner < 0 && getRank() == 0) ? 1 : 0;
    }
};

} // namespace ranktest
