#pragma once
// Zone space of the hexahedral zones of a pore-pressure zone file, used by
// the depletion from that file: a zone is entered at the cell of each of
// its corners.

#include "cells/ZoneBucket.h"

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

    // Most cells the space gets per zone it holds.
    static constexpr int64_t maxCellsPerZone = 8;
    // The node volume to set up a space for zones zones of at most
    // zoneVolume each over the box [min, max]: zoneVolume, raised so that
    // the cells never outnumber maxCellsPerZone per zone. A sparse grid
    // (two small zones far apart) gets a few large cells, not a cell space
    // over the empty box between them; a grid whose zones fill the box keeps
    // cells of ten zone volumes.
    static double nodeVolumeFor(double zoneVolume, const DVect3& min, const DVect3& max, size_t zones);
};

} // namespace morvellattice
