/*
 * Carries the mechanical opening of a spring into the aperture and volume of its fluid joint.
 * Under full coupling followOpening sets the aperture from the total opening and then restores the
 * fluid held before; otherwise moveAperture adds an increment. Both finish in storeVolume, which
 * writes the joint and logs the cluster's volume change, and both keep the caller's
 * FluidCrackState in step with the joint. settleAtRest applies the same aperture bounds once over
 * the network's joints and books the fluid difference.
 */
#include "mechanics/CrackJointCoupling.h"

#include "assembly/Global.h"
#include "core/FixedSum.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

double CrackJointCoupling::modulus(const ContactLawSettings& cs, const FJoint& joint) {
    // Both forms depend on the joint's stored aperture, so the result changes once storeVolume has
    // run.
    return cs.fluids ? fluidpass::jointModulus(joint, *cs.fluids, cs.stepMultiplier)
                     : fluidpass::jointModulus(joint.springValue(), joint.aperture_, 0.0, cs.stepMultiplier);
}

void CrackJointCoupling::followOpening(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                                       const CouplingSwitches& sw, double a, bool holdOpen,
                                       ClusterVolumeLog* clusterVolumeChange) {
    // With a = 0 and holdOpen, w is 1e-4 while the unheld value is 1e-6, so a joint previously at
    // 5e-5 counts as raised.
    const double w = heldAperture(cs, a, holdOpen);
    // Held open past its old aperture and its faces' opening: the floor,
    // not the rock, widened the joint.
    const bool raised = holdOpen && w > joint.aperture_ && w > heldAperture(cs, a, false);
    // c at the modulus of the old aperture, held at the new one.
    const double c = fluidpass::heldFluid(joint, modulus(cs, joint));
    st.aperture = w;
    // Overwrites the joint's aperture and volume, so c has to be taken before this call.
    storeVolume(cs, joint, st, sw, clusterVolumeChange);
    // Equal volumes mean the aperture did not move, and pressure and saturation stay as they are.
    if (!fluidpass::keepsItsFluid(joint) || st.volume == st.previousVolume) return;
    std::lock_guard<CheapSpinLock> guard(joint.lock_);
    if (raised && cs.restFill) {
        // The rock's fluid fills what the floor added at the joint's
        // pressure and saturation, as pore fluid drawn: a joint held open
        // pulls nothing on its faces before anything is pumped.
        const double drawn = fluidpass::heldFluid(joint, modulus(cs, joint)) - c;
        // Adding whole units makes the total independent of the order in which workers arrive; the
        // ownership test keeps a joint shared between processes from being booked twice.
        if (joint.isOwnedHere())
            cs.restFill->fetch_add(std::llround(drawn / FluidJoint::restFillUnit), std::memory_order_relaxed);
        return;
    }
    // The modulus is evaluated again here because the aperture is now the new one.
    fluidpass::holdFluid(joint, c, modulus(cs, joint), cs.cavitationPressure);
    st.pressure = joint.pressure_;
    st.saturation = joint.saturation_;
}

void CrackJointCoupling::moveAperture(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                                      const CouplingSwitches& sw, double du, double thermalStrain, bool holdOpen,
                                      ClusterVolumeLog* clusterVolumeChange) {
    if (fullCoupling(sw) || !cs.allowApertureChange) return;
    double ja = std::max(st.aperture + du, minimumAperture);
    if (sw.thermalActive) ja = std::max(ja - thermalStrain, minimumAperture);
    ja = std::min(ja, cs.looseNodeApertureLimit);
    // Applied last, so the open floor wins even over a smaller loose node limit. From 2e-6 with du
    // = -5e-6 the result is 1e-6, or 1e-4 when held open.
    if (holdOpen) ja = std::max(ja, minimumOpenAperture);
    st.aperture = ja;
    storeVolume(cs, joint, st, sw, clusterVolumeChange);
}

void CrackJointCoupling::storeVolume(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                                     const CouplingSwitches& sw, ClusterVolumeLog* clusterVolumeChange) {
    // V = A ja.
    st.previousVolume = st.volume;
    // Needs st.volume to be the volume before the step, which has just been kept as
    // previousVolume.
    st.volume = fluidpass::storageArea(st.averagePipeLength, cs.fluidVolumeFactor, st.faceArea) * st.aperture;
    storeGeometry(joint, st.aperture, st.volume, st.previousVolume);
    Clust* cluster = joint.cluster_;
    if (cluster && clusterVolumeChange && (!sw.approximatePressureGradient || st.hasLinkedEntity) &&
        joint.isOwnedHere()) {
        clusterVolumeChange->add(size_t(cluster->listIndex_), st.volume - st.previousVolume);
    }
}

void CrackJointCoupling::settleAtRest(Lattice& lattice, Global& model, bool simplifiedRegime) {
    FluidJoint* network = model.fluidNetwork();
    if (!network || simplifiedRegime || !model.fluid().allowApertureChange) return;
    const ContactLawSettings cs = ContactLaw::currentSettings(lattice, &model);
    const bool split = splitRun();
    // The fluid the joints drew, exactly; in a split run every process's.
    FixedSum drawn;
    for (FJoint* joint : network->joints()) {
        SpringML* s = joint->spring_;
        if (!s || s->hasFlag(Spring::INACTIVE) || s->hasFlag(Spring::CORE_EDGE) || s->hasFlag(Spring::SUB_LATTICE) ||
            s->getFlatJoint())
            continue;
        bool holdOpen = false;
        // A joint spring is held open by having a cluster, a broken spring by a nonzero injection
        // rate.
        if (s->getJointProp())
            holdOpen = joint->cluster_ != nullptr;
        else if (s->brokenState() != 0)
            holdOpen = joint->injectionRate_ != 0.0;
        else
            continue; // an intact spring's law leaves its joint alone
        const bool counted = !network->joints().isGhost(joint) && joint->isOpen() && (!split || joint->isOwnedHere());
        // Read before the geometry changes, as the fluid booked is the difference across the
        // change.
        const double before = counted ? fluidpass::heldFluid(*joint, modulus(cs, *joint)) : 0.0;
        FluidCrackState st = stateOf(*joint);
        st.aperture = heldAperture(cs, s->apertureValue(), holdOpen);
        st.volume = fluidpass::storageArea(st.averagePipeLength, cs.fluidVolumeFactor, st.faceArea) * st.aperture;
        // Passing the same volume twice leaves no volume change for the step, and bypassing
        // storeVolume keeps the cluster log out of it.
        storeGeometry(*joint, st.aperture, st.volume, st.volume);
        if (fluidpass::keepsItsFluid(*joint)) joint->saturation_ = 1.0;
        // Negative when the joint shrinks: a full joint going from 5e-5 to 1e-6 gives fluid back
        // to the rock.
        if (counted) drawn.add(fluidpass::heldFluid(*joint, modulus(cs, *joint)) - before);
    }
    // Collective, so a process that counted no joint still has to reach it.
    if (split && mpiAvailable()) FixedSum::allReduce(&drawn, 1);
    network->balance_.drawnFromMatrix += drawn.value();
}

} // namespace morvellattice
