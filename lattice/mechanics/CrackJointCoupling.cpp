#include "mechanics/CrackJointCoupling.h"

#include "fluid/Clust.h"
#include "fluid/FluidPassSupport.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

double CrackJointCoupling::modulus(const ContactLawSettings& cs, const FJoint& joint) {
    return cs.fluids ? fluidpass::jointModulus(joint, *cs.fluids, cs.stepMultiplier)
                     : fluidpass::jointModulus(joint.springValue(), joint.aperture_, 0.0, cs.stepMultiplier);
}

void CrackJointCoupling::followOpening(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                                       const CouplingSwitches& sw, double a, bool holdOpen,
                                       ClusterVolumeLog* clusterVolumeChange) {
    double w = std::min(std::max(a, minimumAperture), cs.looseNodeApertureLimit);
    if (holdOpen) w = std::max(w, minimumOpenAperture);
    // c at the modulus of the old aperture, held at the new one.
    const double c = fluidpass::heldFluid(joint, modulus(cs, joint));
    st.aperture = w;
    storeVolume(cs, joint, st, sw, clusterVolumeChange);
    if (!fluidpass::keepsItsFluid(joint) || st.volume == st.previousVolume) return;
    {
        std::lock_guard<CheapSpinLock> guard(joint.lock_);
        fluidpass::holdFluid(joint, c, modulus(cs, joint), cs.cavitationPressure);
        st.pressure = joint.pressure_;
        st.saturation = joint.saturation_;
    }
}

void CrackJointCoupling::moveAperture(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                                      const CouplingSwitches& sw, double du, double thermalStrain, bool holdOpen,
                                      ClusterVolumeLog* clusterVolumeChange) {
    if (fullCoupling(sw) || !cs.allowApertureChange) return;
    double ja = std::max(st.aperture + du, minimumAperture);
    if (sw.thermalActive) ja = std::max(ja - thermalStrain, minimumAperture);
    ja = std::min(ja, cs.looseNodeApertureLimit);
    if (holdOpen) ja = std::max(ja, minimumOpenAperture);
    st.aperture = ja;
    storeVolume(cs, joint, st, sw, clusterVolumeChange);
}

void CrackJointCoupling::storeVolume(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                                     const CouplingSwitches& sw, ClusterVolumeLog* clusterVolumeChange) {
    // V = A ja.
    st.previousVolume = st.volume;
    st.volume = fluidpass::storageArea(st.averagePipeLength, cs.fluidVolumeFactor, st.faceArea) * st.aperture;
    storeGeometry(joint, st.aperture, st.volume, st.previousVolume);
    Clust* cluster = joint.cluster_;
    if (cluster && clusterVolumeChange && (!sw.approximatePressureGradient || st.hasLinkedEntity) &&
        joint.isOwnedHere()) {
        clusterVolumeChange->add(size_t(cluster->listIndex_), st.volume - st.previousVolume);
    }
}

} // namespace morvellattice
