#pragma once
// Cell space of zone numbers, the common part of HexhedronBucket and
// TarqaBlockModelBucket: one set of zone numbers per cell (cell of a point
// and search cubes: CellGrid.h). Built for one import or depletion and
// discarded after it.

#include "cells/Bucket.h"

#include "gorsk/Vector.h"

#include <unordered_set>
#include <vector>

namespace morvellattice {

class ZoneBucket : public Bucket {
public:
    using ZoneSet = std::unordered_set<int>;

    // Destroys every cell set, leaving no cells; the geometry stays.
    void clear() override;
    // Sizes the grid (Bucket::setup) and makes cellTotal() empty sets.
    void setup(const double& nodeVolume, const DVect3& min, const DVect3& max) override;

    // Adds to out every zone number of every cell overlapping the cube of
    // half-width halfWidth (m) around point, with no distance test.
    void findZonesNear(const DVect3& point, const double& halfWidth, ZoneSet& out) const;
    // The same without a set: f(zone) for each zone number of those cells,
    // a number held by two cells twice. Allocates nothing.
    template <typename F> void visitZonesNear(const DVect3& point, double halfWidth, F&& f) const {
        if (cells_.empty()) return;
        int32_t lo[3];
        int32_t hi[3];
        if (!grid_.range(point, halfWidth, lo, hi)) return;
        for (int32_t kx = lo[0]; kx <= hi[0]; ++kx)
            for (int32_t ky = lo[1]; ky <= hi[1]; ++ky)
                for (int32_t kz = lo[2]; kz <= hi[2]; ++kz)
                    for (const int zone : cells_[size_t(grid_.cellNumber(kx, ky, kz))])
                        f(zone);
    }

    int32_t cellCount() const { return int32_t(cells_.size()); }

protected:
    ZoneBucket() = default;
    // Inserts zone into the cell of point; nothing while there are no cells.
    void insertZone(const DVect3& point, int zone);

private:
    std::vector<ZoneSet> cells_;
};

} // namespace morvellattice
