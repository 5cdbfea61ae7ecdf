#pragma once
// What the borehole flow set-up (Global::setupBoreholes) needs from the
// lattice's perforation clusters and from the fluid network. The set-up
// reaches clusters and fluid joints only through these operations; the
// clusters stay owned by the lattice, the fluid joints by the fluid network.
//
// Cluster kinds: 0 the cluster of a cluster specification, 1 an open-hole
// segment, 2 a perforation tunnel.

#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace morvellattice {

class Clust;
class FJoint;
class SpringML;

class IBoreholeFlowServices {
public:
    virtual ~IBoreholeFlowServices() = default;

    // The cluster that contains point (m, model frame); null for none.
    virtual Clust* findCluster(const DVect3& point) const = 0;
    virtual int32_t clusterKind(const Clust& cluster) const = 0;
    // The springs lying inside the cluster or, with crossing, those crossing
    // its boundary, in the cluster's order.
    virtual std::vector<SpringML*> clusterSprings(const Clust& cluster, bool crossing) const = 0;
    // Appends joint to the cluster's inside fluid-joint list (crossing
    // false) or its crossing list; after an inside append the cluster's
    // inside count is the inside list's size.
    virtual void registerFluidJoint(Clust& cluster, FJoint& joint, bool crossing) = 0;
    // The cluster's inside count of fluid joints.
    virtual int32_t insideFluidJointCount(const Clust& cluster) const = 0;
    // "b-s-c": 1-based well, segment and cluster numbers.
    virtual QString printableIndex(const Clust& cluster) const = 0;
    // Centre, m; ft with fieldUnits.
    virtual DVect3 clusterPosition(const Clust& cluster, bool fieldUnits) const = 0;
    // Gives a cluster joint its starting fluid values: aperture factor,
    // pressure (Pa), active flag and one further value.
    virtual void setFluidJointValues(FJoint& joint, double apertureFactor, double pressure, uint8_t activeFlag,
                                     double value) = 0;
    // Density of the fluid network's current fluid, kg/m3.
    virtual double currentFluidDensity() const = 0;
};

} // namespace morvellattice
