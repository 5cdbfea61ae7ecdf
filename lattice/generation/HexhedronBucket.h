#pragma once
// Zone space of the hexahedral zones of a pore-pressure zone file, used by
// the depletion from that file: a zone is entered at the cell of each of
// its corners.

#include "generation/ZoneBucket.h"

#include "gorsk/Vector.h"

#include <vector>

namespace morvellattice {

class HexhedronBucket : public ZoneBucket {
public:
    HexhedronBucket() = default;
    ~HexhedronBucket() override = default;

    // Inserts zone into the cell of each corner (a corner outside the box
    // goes to the nearest boundary cell); nothing before setup().
    void addZone(const std::vector<DVect3>& corners, int zone);
};

} // namespace morvellattice
