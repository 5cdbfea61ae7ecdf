#pragma once
// A process domain for MPI tests: set up, owning no nodes, answering the
// MPI rank of this process. Installed as the model's domain for the life of
// a RankDomainScope.

#include "../cycle/DomainScope.h"

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"

#include <mpi.h>

namespace mpitest {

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

class RankDomain : public morvelxd::IMPIDomain {
public:
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
    int32_t getRank() const override { return worldRank(); }
};

// Installs the rank domain; the run is single-process again when it ends.
struct RankDomainScope {
    RankDomain domain;
    facadetest::DomainScope scope{&domain};
};

} // namespace mpitest
