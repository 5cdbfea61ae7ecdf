#include "mechanics/CrackJointCoupling.h"

#include "fluid/Clust.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

bool CrackJointCoupling::reachable(const FluidElementOps& o) {
    return o.clusterOf && o.isOwnedHere && o.crackState && o.storeCrackGeometry && o.storePressure &&
           o.updateProppant && o.proppantConcentration && o.proppantLimit && o.proppantPackModulus;
}

void CrackJointCoupling::moveAperture(const ContactLawSettings& cs, const FluidElementOps& ops, FJoint& joint,
                                      FluidCrackState& st, const SpringWorkRecord& r, double du, double thermalStrain,
                                      bool holdOpen, std::vector<double>* clusterVolumeChange) {
    if (networkKeepsGeometry(r, st) || !cs.allowApertureChange) return;
    double ja = std::max(st.aperture + du, minimumAperture);
    if (r.thermalActive) ja = std::max(ja - thermalStrain, minimumAperture);
    ja = std::min(ja, cs.looseNodeApertureLimit);
    if (holdOpen) ja = std::max(ja, minimumOpenAperture);
    st.aperture = ja;
    storeVolume(cs, ops, joint, st, r, clusterVolumeChange);
}

void CrackJointCoupling::storeVolume(const ContactLawSettings& cs, const FluidElementOps& ops, FJoint& joint,
                                     FluidCrackState& st, const SpringWorkRecord& r,
                                     std::vector<double>* clusterVolumeChange) {
    // V = pi l^2 ja f.
    st.previousVolume = st.volume;
    st.volume = M_PI * st.averagePipeLength * st.averagePipeLength * st.aperture * cs.fluidVolumeFactor;
    ops.storeCrackGeometry(joint, st.aperture, st.volume, st.previousVolume);
    Clust* cluster = ops.clusterOf(joint);
    if (cluster && clusterVolumeChange && (!r.approximatePressureGradient || st.hasLinkedEntity) &&
        ops.isOwnedHere(joint)) {
        const size_t k = size_t(cluster->listIndex_);
        if (k < clusterVolumeChange->size()) (*clusterVolumeChange)[k] += st.volume - st.previousVolume;
    }
}

bool CrackJointCoupling::isPacked(const FluidElementOps& ops, const FJoint& joint) {
    const double limit = ops.proppantLimit(joint);
    const double concentration = ops.proppantConcentration(joint);
    return limit > 0.0 ? concentration / limit >= 1.0 : concentration > 0.0;
}

} // namespace morvellattice
