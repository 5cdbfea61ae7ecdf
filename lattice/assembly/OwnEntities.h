#pragma once
// How far the passes of the time-step bounds, the face values and the
// thermal set-up walk the lattice's containers: in a split run the own
// nodes and springs come first and the loops stop at the process domain's
// own counts; without an initialised domain (or with a count of -1) every
// element is visited.

#include "assembly/LatticeStores.h"

#include "core/IMPIDomain.h"

#include <algorithm>
#include <cstdint>

namespace morvellattice {
namespace ownentities {

inline int64_t boundedCount(int64_t all, const morvelxd::IMPIDomain* domain, int64_t own) {
    if (!domain || !domain->isInitialized() || own < 0) return all;
    return std::min(all, own);
}

inline int64_t ownNodeCount(const NodeArray& nodes) {
    const morvelxd::IMPIDomain* domain = nodes.domain();
    return boundedCount(int64_t(nodes.size()), domain, domain ? domain->ownNodeCount() : -1);
}

inline int64_t ownSpringCount(const SpringList& springs) {
    const morvelxd::IMPIDomain* domain = springs.domain();
    return boundedCount(int64_t(springs.size()), domain, domain ? domain->ownSpringCount() : -1);
}

inline int64_t ownNodeCount(const LatticeStores& stores) { return ownNodeCount(stores.nodes); }
inline int64_t ownSpringCount(const LatticeStores& stores) { return ownSpringCount(stores.springs); }

} // namespace ownentities
} // namespace morvellattice
