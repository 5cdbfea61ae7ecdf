// The injected fluid's temperature on the fluid joints of the clusters.

#include "mechanics/HeatTransfer.h"

#include "core/ILattice.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"

namespace morvellattice {

void HeatTransfer::setInjectedFluidTemperature(const ILattice& lattice, double t) const {
    const bool split = splitRun();
    for (Clust* cluster : lattice.clusters()) {
        if (!cluster) continue;
        // A joint present in both lists is set twice to the same value, so the order does not
        // matter.
        for (const QVector<IFJoint*>* list : {&cluster->fJointsIn_, &cluster->fJointsInOut_})
            for (IFJoint* reader : *list) {
                if (!reader) continue;
                // The cast is unchecked: each non-null entry must really be an FJoint.
                FJoint& joint = static_cast<FJoint&>(*reader);
                // In a split run a joint owned elsewhere keeps its temperature here.
                if (split && !joint.isOwnedHere()) continue;
                joint.temperature_ = t;
            }
    }
}

} // namespace morvellattice
