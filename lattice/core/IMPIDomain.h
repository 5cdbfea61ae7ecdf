#pragma once
// The process box of a decomposed run, as the lattice core queries it. In a
// single process there is no domain and these queries are skipped.

#include <cstdint>

namespace morvelxd {

class IMPIDomain {
public:
    virtual ~IMPIDomain() = default;
    // True once the model has been split into rectangular process boxes.
    virtual bool isInitialized() const = 0;
    // Lattice nodes owned by this process. The owned nodes come first in the
    // node container, the ghost nodes after them.
    virtual int64_t ownNodeCount() const = 0;
};

} // namespace morvelxd
