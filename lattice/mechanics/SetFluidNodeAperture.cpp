// A new aperture for the open fluid elements of the chosen jointed springs.

#include "mechanics/FluidNodeLoads.h"

#include "assembly/Lattice.h"
#include "fluid/FJoint.h"
#include "mechanics/FluidNodeSelection.h"

#include <cmath>

namespace morvellattice {

bool FluidNodeLoads::setFluidNodeAperture(Lattice& lattice, bool, const QString& jointLabels, double aperture,
                                          QString& text) const {
    if (!(aperture >= 0.0) || !std::isfinite(aperture)) {
        text = QStringLiteral("Fluid node aperture %1 must be a finite value of at least 0; nothing was changed\n")
                   .arg(aperture);
        return false;
    }
    const JointLabelSelection selection(jointLabels);
    if (!selection.namesAJoint(lattice.stores().jointProps)) {
        text = unknownJointLabel(jointLabels);
        return false;
    }
    int64_t selected = 0;
    const size_t end = ownSpringEnd(lattice.stores().springs);
    for (size_t i = 0; i < end; ++i) {
        const SpringML* s = lattice.stores().springs[i];
        if (!s || !s->getFluidElement() || !s->getJointProp() || !selection.passes(*s)) continue;
        // A closed element (aperture 0) stays closed but is counted.
        FJoint& e = *s->getFluidElement();
        if (e.aperture_ > 0.0) e.aperture_ = aperture;
        ++selected;
    }
    text += QStringLiteral("%1 fluid nodes were selected.").arg(selected);
    return true;
}

} // namespace morvellattice
