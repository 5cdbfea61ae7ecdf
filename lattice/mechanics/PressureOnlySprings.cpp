/*
 * Before each pass, copies the force settings that the inline spring law reads into the loop, once
 * the shared tables are set.
 */
#include "mechanics/PressureOnlySprings.h"

#include "mechanics/SpringForceWorkers.h"

#include "worrin/SharedStore.h"

namespace morvellattice {

PressureOnlyLaw PressureOnlyLaw::of(const SpringForceSettings& settings) {
    const ContactLawSettings& cs = settings.flatJoint.contact;
    PressureOnlyLaw law;
    law.allowApertureChange = cs.allowApertureChange;
    // With a unit step, a normal velocity of 2e-5 widens the aperture by 2e-5 before clamping.
    law.dt = settings.unitStep ? 1.0 : cs.timeStep;
    law.looseNodeApertureLimit = cs.looseNodeApertureLimit;
    law.fluidVolumeFactor = cs.fluidVolumeFactor;
    law.voronoiPressureAreaScale = cs.voronoiPressureAreaScale;
    // Kept by address and read again for each fluid joint, so settings must outlive the pass.
    law.contact = &cs;
    law.plainPressureAreaScale = cs.plainPressureAreaScale;
    return law;
}

void PressureOnlySprings::beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                                    const OwnSpringLoop* like) {
    // On false, law_ and areaScale_ keep the previous pass's values.
    if (!beginShared(lattice, model, settings, like)) return;
    // Stored where changed, as the shared tables.
    using morvel::storeChanged;
    storeChanged(law_, PressureOnlyLaw::of(settings));
    storeChanged(areaScale_, settings.areaScale);
}

} // namespace morvellattice
