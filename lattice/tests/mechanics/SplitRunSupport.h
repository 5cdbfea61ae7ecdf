#pragma once
// A split run as the node container sees it: an initialised process domain
// that owns the first ownCount nodes. The scope hands it to a lattice's
// node container and takes it back at the end (constructing a lattice
// under an initialised domain would need MPI).

#include "assembly/Lattice.h"
#include "core/IMPIDomain.h"

#include <cstdint>

namespace splitrun {

struct OwnFirstNodes : morvelxd::IMPIDomain {
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return ownCount; }
    int64_t ownCount = 0;
};

struct SplitRun {
    SplitRun(morvellattice::Lattice& l, int64_t ownCount) : lattice(l) {
        domain.ownCount = ownCount;
        lattice.nodeArray().setDomain(&domain);
    }
    ~SplitRun() { lattice.nodeArray().setDomain(nullptr); }
    morvellattice::Lattice& lattice;
    OwnFirstNodes domain;
};

} // namespace splitrun
