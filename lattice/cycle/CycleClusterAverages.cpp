// Cluster aperture statistics for the cluster-average aperture cap.

#include "cycle/ModelCycle.h"

#include "assembly/Global.h"

#include "core/ILattice.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "fluid/SimplifiedLogic.h"

#include <algorithm>

namespace morvellattice {

void ModelCycle::updateClusterAverages() {
    if (model_.simplifiedLogic().active) return;
    FluidJoint* network = model_.fluidNetwork();
    const ILattice* lattice = model_.getLattice();
    if (!network || !lattice) return;
    for (Clust* c : lattice->clusters()) {
        // avgAperture_ holds the running sum until the division below, so it and the count restart
        // at zero; avgAperture0_ and maxAvgAperture_ carry over between calls.
        c->avgAperture_ = 0.0;
        c->maxAperture_ = 0.0;
        c->avgApertureCount_ = 0;
    }
    network->accumulateClusterApertures();
    for (Clust* c : lattice->clusters()) {
        // With nothing counted the average stays 0, and the division by zero is avoided.
        if (c->avgApertureCount_ == 0) continue;
        c->avgAperture_ /= c->avgApertureCount_;
        // Zero marks a reference not yet taken: averages of 2, then 3, leave 2 here.
        if (c->avgAperture0_ == 0.0) c->avgAperture0_ = c->avgAperture_;
        c->maxAvgAperture_ = std::max(c->maxAvgAperture_, c->avgAperture_);
    }
}

} // namespace morvellattice
