/*
 * Keeps one set of zone numbers per grid cell, sized by setup, filled through insertZone and read
 * back by walking the cells under a search cube.
 */
#include "cells/ZoneBucket.h"

namespace morvellattice {

void ZoneBucket::clear() { std::vector<ZoneSet>().swap(cells_); }

void ZoneBucket::setup(const double& nodeVolume, const DVect3& min, const DVect3& max) {
    int32_t total = 0;
    const CellGrid grid = sizedGrid(nodeVolume, min, max, total);
    // Built before the members change, so a failed allocation cannot leave the new grid over the
    // old sets.
    std::vector<ZoneSet> cells(static_cast<size_t>(total));
    grid_ = grid;
    cellTotal_ = total;
    cells_.swap(cells);
}

void ZoneBucket::insertZone(const DVect3& point, int zone) {
    if (cells_.empty()) return;
    cells_[size_t(grid_.cellOf(point))].insert(zone);
}

void ZoneBucket::findZonesNear(const DVect3& point, const double& halfWidth, ZoneSet& out) const {
    visitZonesNear(point, halfWidth, [&out](int zone) { out.insert(zone); });
}

} // namespace morvellattice
