#pragma once
// Read interface of a lattice node for plot items and exports. The slot
// order is a contract with the other deliverables: do not reorder.
//
// Values are stored in SI units; with fieldUnits set an accessor returns a
// converted copy: positions in ft (x 3.280839895013123), velocities in ft/s
// (x 3.28084), displacements in inches (x 39.37007874015748), forces in lbf
// (x 0.2248089), temperatures in degrees F (x 1.8 + 32).
//
// Readers call these between steps, after the model reports itself ready,
// and take no lock.

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

class Node;
class Clust;

class INode {
public:
    virtual const Node* node() const = 0;
    virtual Node* node() = 0;
    virtual DVect3 velocity(bool fieldUnits) const = 0;
    virtual DVect3 position(bool fieldUnits) const = 0;
    virtual double temperature(bool fieldUnits) const = 0;
    // Current values of the three force sums.
    virtual DVect3 force(bool fieldUnits) const = 0;
    virtual const uint64_t& stateWord() const = 0;
    virtual int sumCount() const = 0;
    virtual const int32_t& material() const = 0;
    virtual bool isInImpermeableArea() const = 0; // state bit 33
    virtual bool isOnClusterBoundary() const = 0; // state bit 38
    virtual bool isInCluster() const = 0;         // state bit 37
    virtual bool isInRemovedCore() const = 0;     // state bit 31
    virtual bool isExcavated() const = 0;         // state bit 30
    virtual DVect3 displacement(bool fieldUnits) const = 0;
    virtual DVect3 totalDisplacement(bool fieldUnits) const = 0;
    // Region or seam number n of either numbering (the second family is
    // stored as n + 1000000); -1 for none.
    virtual int32_t regionNumber() const = 0;
    // True for the first family (stored value below 1000000).
    virtual bool isPrimaryRegionNumber() const = 0;
    virtual void resetDisplacement() = 0;
    // The perforation cluster whose fluid nodes include this node, or null.
    virtual const Clust* boreholeLink() const = 0;
    virtual int32_t mark() const = 0;
    virtual const double& sizeFactor() const = 0;
    virtual const DVect3& angularVelocity() const = 0;
    virtual int32_t connectionCount() const = 0;
    virtual const int32_t& springCount() const = 0;

protected:
    ~INode() = default;
};

} // namespace morvellattice
