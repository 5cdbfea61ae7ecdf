// Proppant placed as a mass per fracture area: each element of the chosen
// springs that the particles can enter takes the volume fraction
// C / (a rho) for its aperture a.

#include "mechanics/FluidNodeLoads.h"

#include "assembly/Global.h"
#include "fluid/FJoint.h"
#include "mechanics/FluidNodeSelection.h"

namespace morvellattice {

// Turns a proppant mass per area into a volume fraction for each chosen fluid element and stores
// it there. The settings, the density and the joint labels are checked before the loop, so a
// refusal changes no element. Refusals replace the caller's text, while the closing counts are
// appended to it.
bool FluidNodeLoads::applyProppantAreaConcentration(const SpringList& springs, const QVector<JointProp*>& jointProps,
                                                    const Global* model, bool allSprings, const QString& jointLabels,
                                                    double concentration, bool clusterSpringsOnly,
                                                    QString& text) const {
    const FluidBHContainer* boreholes = model ? model->boreholeNetwork() : nullptr;
    const QString refusal = proppantSettingsRefusal(boreholes);
    if (!refusal.isNull()) {
        text = refusal;
        return false;
    }
    const double rho = boreholes->particleDensity_; // kg/m3
    // Written as a negated comparison so that a density that is not a number is refused along with
    // zero and negative ones; C / (a rho) below divides by it.
    if (!(rho > 0.0)) {
        text = QStringLiteral("Unable to apply proppant concentration. Either 'Proppant Density' defined on "
                              "Features/Propant tab is ZEROor the borehole logic was not initialized\n");
        return false;
    }
    const JointLabelSelection selection(jointLabels);
    if (!allSprings && !selection.namesAJoint(jointProps)) {
        text = unknownJointLabel(jointLabels);
        return false;
    }
    const double d = boreholes->particleDiameter_; // m
    const double q = boreholes->screenOutRatio_;
    const double M = model->maxPackingFraction();
    const double C = concentration; // kg/m2

    int64_t selected = 0, exceeding = 0, screened = 0;
    const size_t end = ownSpringEnd(springs);
    for (size_t i = 0; i < end; ++i) {
        const SpringML* s = springs[i];
        if (!s || !s->getFluidElement()) continue;
        if (clusterSpringsOnly && !s->fluidLink()) continue;
        if (!allSprings && !selection.passes(*s)) continue;
        FJoint& e = *s->getFluidElement();
        const double a = e.aperture_;
        // g = C / (a rho): the fraction of the element's volume the mass fills.
        double g = 0.0;
        if (a > 0.0) {
            // The aperture must be at least q particle diameters: with d = 0.001 m and q = 3, an
            // aperture of 0.002 m gives a ratio of 2 and is screened out, while 0.005 m gives 5
            // and is filled.
            if (q <= a / d) {
                // For C = 2 kg/m2, rho = 2500 kg/m3 and a = 0.005 m this gives 2 / 12.5 = 0.16. A
                // fraction above M is counted but stored as computed.
                g = C / (a * rho);
                if (g > M) ++exceeding;
            } else {
                ++screened;
            }
        }
        // Closed and screened elements are written too, with 0, so a concentration from an earlier
        // call does not stay in them.
        e.proppantConcentration_ = g;
        ++selected;
    }
    text += QStringLiteral("%1 fluid nodes were selected.\n%2 nodes exceed Max Vol. Frac. %3 \n ")
                .arg(selected)
                .arg(exceeding)
                .arg(QString::number(M, 'g'));
    text += QStringLiteral("%1 fluid nodes were screened out: Particle diameter %2, ratio less than %3)")
                .arg(screened)
                .arg(QString::number(d, 'g'), QString::number(q, 'g'));
    return true;
}

} // namespace morvellattice
