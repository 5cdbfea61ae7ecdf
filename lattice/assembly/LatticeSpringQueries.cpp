// The lattice's spring query slots, answered by its spring queries
// (core/ISpringQueries.h) with the lattice's model: one call through the
// view per slot call.

#include "assembly/Lattice.h"

#include "assembly/Global.h"
#include "core/ISpringQueries.h"

namespace morvellattice {

bool Lattice::accumulateSpringStress(const ISpring* spring, int endSelection, double* tensorSums, double* volumeSum,
                                     bool normalOnly) const {
    return springQueries_.view()->accumulateSpringStress(*this, model_, spring, endSelection, tensorSums, volumeSum,
                                                         normalOnly);
}

bool Lattice::hasActiveFluidJoint(const ISpring* spring) const {
    return springQueries_.view()->hasActiveFluidJoint(spring);
}

double Lattice::springStimulatedArea(const ISpring* spring) const {
    return springQueries_.view()->springStimulatedArea(*this, spring);
}

} // namespace morvellattice
