#pragma once
// Read interface of one borehole flow node. Readers call these operations by
// virtual slot; the order is fixed. Values are SI; with fieldUnits they are
// converted on the way out: m -> ft x 3.280839895013123, Pa -> psi
// x 1.450377438972831e-4, m3/s -> bbl/min x 377.38864623.

#include "gorsk/Vector.h"

namespace morvellattice {

class Clust;

class IFluidBHNode {
public:
    virtual DVect3 getPosition(bool fieldUnits) const = 0;
    // Mean fluid pressure of the node's cluster.
    virtual double getPressure(bool fieldUnits) const = 0;
    // Flow leaving the well into the node's cluster.
    virtual double getFlowRate(bool fieldUnits) const = 0;
    // Proppant volume fraction of the well fluid at the node, unconverted.
    virtual double getProppantConcentration() const = 0;
    // The next node down the well; null for the last.
    virtual const IFluidBHNode* getNext() const = 0;
    // The cluster the node feeds; null for none (normally the head).
    virtual const Clust* getCluster() const = 0;

protected:
    ~IFluidBHNode() = default;
};

} // namespace morvellattice
