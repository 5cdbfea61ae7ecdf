/*
 * Hands a zone to insertZone once per corner, even when corners share a cell.
 */
#include "generation/HexhedronBucket.h"

namespace morvellattice {

void HexhedronBucket::addZone(const std::vector<DVect3>& corners, int zone) {
    for (const DVect3& corner : corners)
        insertZone(corner, zone);
}

} // namespace morvellattice
