#pragma once
// Read interface of a zone grid: box-shaped zones laid over the model box.
// Readers call these operations by virtual slot; the order is fixed. Owners
// delete a grid through its concrete class.

#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>

namespace morvellattice {

class IZone;
class INode;

class IGrid {
public:
    // Zone at index, 0 <= index < zoneCount(); a zone of the main lattice's
    // grids is an IZoneExport.
    virtual IZone* zone(int32_t index) const = 0;
    virtual int32_t zoneCount() const = 0;
    // Index of the zone that holds point (m), -1 for none.
    virtual int32_t locateZone(const DVect3& point) const = 0;
    // Report of the springs of zoneA and zoneB that join the same two nodes.
    virtual QString checkConnectivity(const IZone* zoneA, const IZone* zoneB) const = 0;
    // Discards the computed data of every zone.
    virtual void resetZoneData() = 0;
    virtual int32_t nodeCount() const = 0;
    virtual const INode* node(int32_t index) const = 0;

protected:
    ~IGrid() = default;
};

} // namespace morvellattice
