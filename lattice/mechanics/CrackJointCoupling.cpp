#include "mechanics/CrackJointCoupling.h"

#include "fluid/Clust.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

void CrackJointCoupling::moveAperture(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                                      const CouplingSwitches& sw, double du, double thermalStrain, bool holdOpen,
                                      ClusterVolumeLog* clusterVolumeChange) {
    if (networkKeepsGeometry(sw, st) || !cs.allowApertureChange) return;
    double ja = std::max(st.aperture + du, minimumAperture);
    if (sw.thermalActive) ja = std::max(ja - thermalStrain, minimumAperture);
    ja = std::min(ja, cs.looseNodeApertureLimit);
    if (holdOpen) ja = std::max(ja, minimumOpenAperture);
    st.aperture = ja;
    storeVolume(cs, joint, st, sw, clusterVolumeChange);
}

void CrackJointCoupling::storeVolume(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                                     const CouplingSwitches& sw, ClusterVolumeLog* clusterVolumeChange) {
    // V = pi l^2 ja f.
    st.previousVolume = st.volume;
    st.volume = M_PI * st.averagePipeLength * st.averagePipeLength * st.aperture * cs.fluidVolumeFactor;
    storeGeometry(joint, st.aperture, st.volume, st.previousVolume);
    Clust* cluster = joint.cluster_;
    if (cluster && clusterVolumeChange && (!sw.approximatePressureGradient || st.hasLinkedEntity) &&
        joint.isOwnedHere()) {
        clusterVolumeChange->add(size_t(cluster->listIndex_), st.volume - st.previousVolume);
    }
}

} // namespace morvellattice
