/*
 * Rebuilds the id-to-spring index from the spring list, leaving out null entries; expectedCount
 * only sizes the reservation, a negative one counting as 0.
 */
#include "assembly/Lattice.h"
#include "core/SpringML.h"

#include <algorithm>

namespace morvellattice {

void Lattice::indexSpringsById(int expectedCount) {
    stores_.springIndex.clear();
    stores_.springIndex.reserve(std::max(expectedCount, 0));
    for (SpringML* spring : stores_.springs)
        if (spring) stores_.springIndex.insert(spring->id_, spring);
}

} // namespace morvellattice
