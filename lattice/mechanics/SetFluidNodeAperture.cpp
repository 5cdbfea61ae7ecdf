// A new aperture for the open fluid elements of the chosen jointed springs.

#include "mechanics/FluidNodeLoads.h"

#include "fluid/FJoint.h"
#include "mechanics/FluidNodeSelection.h"

#include <cmath>

namespace morvellattice {

// Both checks come before any change, so a false return leaves the springs untouched. A refusal
// replaces text, while success appends the count to it.
bool FluidNodeLoads::setFluidNodeAperture(const SpringList& springs, const QVector<JointProp*>& jointProps, bool,
                                          const QString& jointLabels, double aperture, QString& text) const {
    // Written as a negated comparison so that a value that is not a number fails as well.
    if (!(aperture >= 0.0) || !std::isfinite(aperture)) {
        text = QStringLiteral("Fluid node aperture %1 must be a finite value of at least 0; nothing was changed\n")
                   .arg(aperture);
        return false;
    }
    const JointLabelSelection selection(jointLabels);
    if (!selection.namesAJoint(jointProps)) {
        text = unknownJointLabel(jointLabels);
        return false;
    }
    int64_t selected = 0;
    const size_t end = ownSpringEnd(springs);
    for (size_t i = 0; i < end; ++i) {
        const SpringML* s = springs[i];
        if (!s || !s->getFluidElement() || !s->getJointProp() || !selection.passes(*s)) continue;
        // A closed element (aperture 0) stays closed but is counted.
        FJoint& e = *s->getFluidElement();
        // An aperture of 0 is accepted and closes the open elements. A later call with 0.001 then
        // counts them but does not open them again, since they no longer pass this test.
        if (e.aperture_ > 0.0) e.aperture_ = aperture;
        ++selected;
    }
    text += QStringLiteral("%1 fluid nodes were selected.").arg(selected);
    return true;
}

} // namespace morvellattice
