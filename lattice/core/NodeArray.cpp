#include "core/NodeArray.h"

namespace morvellattice {

bool NodeArray::isGhost(const const_iterator& it) const {
    const morvelxd::IMPIDomain* d = domain();
    if (!d) return false;
    return int64_t(it - cbegin()) >= d->ownNodeCount();
}

} // namespace morvellattice
