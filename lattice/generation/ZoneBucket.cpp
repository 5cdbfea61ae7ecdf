/*
 * Keeps one set of zone numbers per grid cell, so that a cube search returns candidate zones
 * without visiting every cell. setup() has to come before insertZone() and findZonesNear(), which
 * do nothing while there are no cells.
 */
#include "generation/ZoneBucket.h"

namespace morvellattice {

void ZoneBucket::clear() { std::vector<ZoneSet>().swap(cells_); }

void ZoneBucket::setup(const double& nodeVolume, const DVect3& min, const DVect3& max) {
    int32_t total = 0;
    const CellGrid grid = sizedGrid(nodeVolume, min, max, total);
    std::vector<ZoneSet> cells(static_cast<size_t>(total));
    // Members change only after the new cells are allocated, so a failed allocation leaves the old
    // cells with the grid that numbers them.
    grid_ = grid;
    cellTotal_ = total;
    cells_.swap(cells);
}

void ZoneBucket::insertZone(const DVect3& point, int zone) {
    if (cells_.empty()) return;
    cells_[size_t(grid_.cellOf(point))].insert(zone);
}

void ZoneBucket::findZonesNear(const DVect3& point, const double& halfWidth, ZoneSet& out) const {
    if (cells_.empty()) return;
    int32_t lo[3];
    int32_t hi[3];
    if (!grid_.range(point, halfWidth, lo, hi)) return;
    for (int32_t kx = lo[0]; kx <= hi[0]; ++kx)
        for (int32_t ky = lo[1]; ky <= hi[1]; ++ky)
            for (int32_t kz = lo[2]; kz <= hi[2]; ++kz) {
                const ZoneSet& zones = cells_[size_t(grid_.cellNumber(kx, ky, kz))];
                out.insert(zones.begin(), zones.end());
            }
}

} // namespace morvellattice
