#include "assembly/Lattice.h"
#include "core/SpringML.h"

#include <algorithm>

namespace morvellattice {

void Lattice::indexSpringsById(int expectedCount) {
    springIndex_.clear();
    springIndex_.reserve(std::max(expectedCount, 0));
    for (SpringML* spring : springs_)
        if (spring) springIndex_.insert(spring->id_, spring);
}

} // namespace morvellattice
