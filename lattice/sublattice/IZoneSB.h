#pragma once
// Read interface of a zone of the sub-lattice grid, after the three slots of
// IZone. Readers call these operations by virtual slot; the order is fixed.
// Owners delete a zone through its concrete class.

#include "zones/IZone.h"

#include "gorsk/IThing.h"
#include "gorsk/Vector.h"

#include <QString>

#include <cstdint>

namespace morvellattice {

class IFace;
class INode;

class IZoneSB : public IZone {
public:
    // Face i (0 x-min, 1 y-min, 2 z-min, 3 x-max, 4 y-max, 5 z-max): its four
    // corners in the face order of Face; i above 5 writes nothing.
    struct FaceCorners {
        DVect3 corner[4];
    };

    virtual const morvel::IThing* zoneThing() const = 0;
    virtual morvel::IThing* zoneThing() = 0;
    virtual void setBox(const DCube& box) = 0;
    // m^3, or ft^3 with fieldUnits (the volume x 35.3147).
    virtual double getVolume(bool fieldUnits) const = 0;
    virtual void getFaceData(uint32_t i, FaceCorners& out) const = 0;
    virtual bool isActive() const = 0;
    // Face i, 0 <= i <= 5 (not checked).
    virtual IFace* getFace(uint32_t i) const = 0;
    // Grid node index; std::out_of_range beyond the grid's nodes.
    virtual const INode* getNode(uint32_t index) const = 0;
    virtual int32_t getNumberNodes() const = 0;
    // Grid node index of the k-th node inside the zone.
    virtual int32_t getNodeIndex(int32_t k) const = 0;
    // The zone's summary lines and its springs that join the same two nodes
    // as an earlier spring of the zone, lines joined by "\n".
    virtual QString checkDuplicates() const = 0;
    // The zone's place (i, j, k) in the grid, zone i + nx (j + ny k); -1 for
    // a zone the grid has not placed.
    virtual void getGridIndices(int32_t& i, int32_t& j, int32_t& k) const = 0;

protected:
    ~IZoneSB() = default;
};

} // namespace morvellattice
