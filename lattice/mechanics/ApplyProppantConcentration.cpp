// Proppant volume fraction given to the fluid elements of the chosen
// springs, where the element is wide enough for the particles.

#include "mechanics/FluidNodeLoads.h"

#include "assembly/Global.h"
#include "fluid/FJoint.h"
#include "mechanics/FluidNodeSelection.h"

namespace morvellattice {

// Gives one volume fraction to the chosen fluid elements that are open and wide enough for the
// particles. Settings and joint labels are checked first, and a refusal leaves the elements
// untouched. The fraction is then limited to the model's maximum before the loop, so each element
// that takes proppant gets the same value.
bool FluidNodeLoads::applyProppantConcentration(const SpringList& springs, const QVector<JointProp*>& jointProps,
                                                const Global* model, bool allSprings, const QString& jointLabels,
                                                double volumeFraction, QString& text) const {
    const FluidBHContainer* boreholes = model ? model->boreholeNetwork() : nullptr;
    const QString refusal = proppantSettingsRefusal(boreholes);
    if (!refusal.isNull()) {
        text = refusal;
        return false;
    }
    const JointLabelSelection selection(jointLabels);
    if (!allSprings && !selection.namesAJoint(jointProps)) {
        text = unknownJointLabel(jointLabels);
        return false;
    }
    const double d = boreholes->particleDiameter_; // m
    const double q = boreholes->screenOutRatio_;   // least aperture / diameter that lets proppant in
    const double M = model->maxPackingFraction();
    double c = volumeFraction;
    // A request above the maximum is lowered, not refused: 0.7 with M = 0.6 is applied as 0.6. The
    // warning starts the text afresh, and the counts below are appended to it.
    if (c > M) {
        text = QStringLiteral("Volume Fracture %1 is greater than the 'Max. volume fraction' defined on "
                              "Features/Propant tab %2. Applying MAX Vol. Frac.\n")
                   .arg(QString::number(c, 'g'), QString::number(M, 'g'));
        c = M;
    }

    int64_t selected = 0, screened = 0;
    const size_t end = ownSpringEnd(springs);
    for (size_t i = 0; i < end; ++i) {
        const SpringML* s = springs[i];
        if (!s || !s->getFluidElement() || (!allSprings && !selection.passes(*s))) continue;
        FJoint& e = *s->getFluidElement();
        const double a = e.aperture_;
        // Closed elements are neither counted nor changed. This also keeps them out of the
        // screened count, which covers open elements that are too narrow.
        if (!(a > 0.0)) continue;
        ++selected;
        // Equality passes: with q = 3 an aperture of exactly three diameters takes the proppant. A
        // narrower element is only counted and keeps the concentration it had.
        if (q <= a / d)
            e.proppantConcentration_ = c;
        else
            ++screened;
    }
    text += QStringLiteral("%1 fluid nodes were selected\n").arg(selected);
    if (screened > 0)
        text += QStringLiteral("%1 fluid nodes were screened out: Partcicle diameter %2, ratio less than %3)")
                    .arg(screened)
                    .arg(QString::number(d, 'g'), QString::number(q, 'g'));
    return true;
}

} // namespace morvellattice
