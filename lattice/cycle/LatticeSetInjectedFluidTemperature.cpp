// The injected fluid's temperature on the fluid joints of the clusters.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"

#include "gorsk/Exception.h"

namespace morvellattice {

// Writes the current model's injected temperature into the joints of both cluster lists. A joint
// found in several lists just receives the same value again.
void Lattice::setInjectedFluidTemperature() {
    const Global* model = Global::instance();
    if (!model) throw Exception("Lattice::setInjectedFluidTemperature needs a current model");
    const double t = model->thermal().injectedFluidTemperature;
    // Taken once, as it holds for the whole loop.
    const bool split = splitRun();
    for (Clust* cluster : wells_.clusters) {
        if (!cluster) continue;
        for (const QVector<IFJoint*>* list : {&cluster->fJointsIn_, &cluster->fJointsInOut_})
            for (IFJoint* reader : *list) {
                if (!reader) continue;
                FJoint& joint = static_cast<FJoint&>(*reader);
                // In a split run, only the owning rank writes a joint; copies held by other ranks
                // are left unchanged here.
                if (split && !joint.isOwnedHere()) continue;
                joint.temperature_ = t;
            }
    }
}

} // namespace morvellattice
