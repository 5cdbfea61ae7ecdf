#include "cells/HexhedronBucket.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

double HexhedronBucket::nodeVolumeFor(double zoneVolume, const DVect3& min, const DVect3& max, size_t zones) {
    // The box volume as setup() measures it (Bucket.h).
    DVect3 e = (max - min) * 1.05;
    const double m = std::max({e.x(), e.y(), e.z()});
    if (!(m > 0.0) || !std::isfinite(m) || zones == 0) return zoneVolume;
    for (int a = 0; a < 3; ++a)
        if (!(e[a] > 0.0)) e[a] = m;
    // setup() makes about V / (10 v) cells for node volume v.
    const double sparse = e.x() * e.y() * e.z() / (10.0 * double(maxCellsPerZone) * double(zones));
    return std::isfinite(sparse) ? std::max(zoneVolume, sparse) : zoneVolume;
}

void HexhedronBucket::addZone(const std::vector<DVect3>& corners, int zone) {
    for (const DVect3& corner : corners)
        insertZone(corner, zone);
}

} // namespace morvellattice
