// The pressure from which the Carter leak-off is measured, taken from the
// present state: ILattice slot 41.

#include "mechanics/ResetServices.h"

#include "core/SpringList.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"

namespace morvellattice {

void ResetServices::initializeReferencePressure(SpringList& springs) const {
    // The leak-off of a fluid element is measured from its spring's
    // relativeMatrixPressure_ (fluid/FluidJointLeakoff.cpp), which is the
    // rock pore pressure of a spring without joint already.
    for (SpringML* s : springs) {
        if (!s || !s->getJointProp() || s->hasFlag(Spring::SKIP_MECH) || !s->getFluidElement()) continue;
        s->setRelativeMatrixPressure(s->getFluidElement()->pressure_);
    }
}

} // namespace morvellattice
