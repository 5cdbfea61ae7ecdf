// The inside fluid joints of a cored cluster, re-made on its new wall.

#include "mechanics/Excavation.h"

#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"

namespace morvellattice {

namespace {
constexpr double wallAperture = 1e-4; // m
}

void Excavation::recreateClusterFluidNodes(double pressure, Clust& cluster, const QVector<ISpring*>& springs) const {
    // The lists are rebuilt from springs, which may be the cluster's own list.
    const QVector<ISpring*> wall = springs;
    cluster.fluidJointCount_ = 0;
    cluster.fJointsIn_.clear();
    cluster.fJointsInOut_.clear();
    cluster.fluidJointSet_.clear();
    for (ISpring* reader : wall) {
        auto* s = reader ? dynamic_cast<SpringML*>(reader->spring()) : nullptr;
        FJoint* joint = s ? s->getFluidElement() : nullptr;
        if (!joint) continue;
        cluster.addFJointIn(*joint);
        joint->saturation_ = 1.0;
        joint->pressure_ = pressure;
        joint->pressureFree_ = true;
        joint->injectionRate_ = 0.0;
        joint->aperture_ = wallAperture;
        ++cluster.fluidJointCount_;
    }
}

} // namespace morvellattice
