#pragma once
// The zone grid of the main lattice. This build holds no zones yet: a grid
// answers as an empty one (no zones, every point outside) until building
// and sorting join with the zones.

#include "generation/IGrid.h"

namespace morvellattice {

class Grid : public IGrid {
public:
    Grid() = default;
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;
    // Clears the grid. Owners delete a grid through this class.
    virtual ~Grid() { clear(); }

    IZone* zone(int32_t) const override { return nullptr; }
    int32_t zoneCount() const override { return 0; }
    int32_t locateZone(const DVect3&) const override { return -1; }
    QString checkConnectivity() const override;
    void resetZoneData() override {}
    int32_t nodeCount() const override { return 0; }
    const INode* node(int32_t) const override { return nullptr; }

    // Deletes every zone.
    void clear() {}
};

} // namespace morvellattice
