#pragma once
// Cell space of zone numbers, the common part of HexhedronBucket and
// TarqaBlockModelBucket: one set of zone numbers per cell (cell of a point
// and search cubes: CellGrid.h). Built for one import or depletion and
// discarded after it.

#include "generation/Bucket.h"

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

    int32_t cellCount() const { return int32_t(cells_.size()); }

protected:
    ZoneBucket() = default;
    // Inserts zone into the cell of point; nothing while there are no cells.
    void insertZone(const DVect3& point, int zone);

private:
    std::vector<ZoneSet> cells_;
};

} // namespace morvellattice
