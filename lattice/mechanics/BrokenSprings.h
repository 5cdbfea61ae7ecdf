#pragma once
// The force pass's own loop for microcracks: a broken spring that is
// neither jointed, flat-jointed, plugged-in, pressure-only, skipped nor
// inactive (kind mask Broken with any of Facet, StoredNormal and
// FactorsUndrawn, core/SpringStore.h), between two ends of isotropic or
// singly anisotropic rocks, with or without a fluid joint. It does in one
// pass over the spring and node stores what Lattice::prepareSpring,
// ContactLaw::apply and SpringForceWorkers::applySpringForce do for such a
// spring, with the same arithmetic in the same order, so forces, apertures
// and joint values are the same bits; no work record is filled.
//
// Per crack of end nodes 1, 2 (s the mean size factor, j the stiffness
// multiplier, a the pass's contact-area scale, n the stored normal or the
// unit vector from end 2 to end 1, v the relative velocity at the contact,
// pm the matrix pressure, Ap = a s^2 times the plain pressure-area scale
// (the Voronoi one for a facet of positive area), u the crack's aperture):
//   kn = (kn1 + kn2) j s / 2,  Fn = F . n,  vn = v . n,
//   with a fluid joint: ContactLaw::crackWithJoint (pressure coupling or
//     the simplified exchange);
//   open (u > 0):  u += vn dt; u < 0 closes it (u = 0, Fn kept), else Fn = -pm Ap;
//   closed:        Fn += kn dt vn; Fn + pm Ap > 0 opens it: u = (Fn + pm Ap) / kn, Fn = -pm Ap;
//   F' = Fn n (no shear), slot k: F' (end 2), -F' (end 1), with spin
//   (p1 - p2) / 2 x F' as the moment on both ends.
// The cluster path is carried across the crack (CrackConnectivity::update)
// as the law does, unless the pass did so before its workers, or the crack
// has no fluid joint and no cluster of the lattice is usable: then the
// update changes nothing.
//
// Whatever is not this case goes the general way: springs of another kind,
// an end in the removed core (the spring is left out, as prepareSpring
// does), ends of unknown materials, two anisotropic ends, and every spring
// of a pass with the thermal switch (on a stimulated-area sample the force
// pass lists the cracks applied here).

#include "core/LatticeMaterial.h"
#include "mechanics/CrackJointCoupling.h"
#include "mechanics/OwnSpringLoop.h"
#include "mechanics/SpringGather.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class Clust;
class Global;
class Lattice;
class Node;
struct SpringForceSettings;

class BrokenSprings : public OwnSpringLoop {
public:
    // Before a pass, on the model thread: the pass's tables.
    // With like, a loop begun for the same pass, its shared tables are taken from it.
    void beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                   const OwnSpringLoop* like = nullptr);

    // Whether s is of the kind this loop handles (the fluid joint and the
    // ends are checked by apply), from its fields.
    static bool isBroken(const SpringML& s) {
        return !s.hasFlag(Spring::otherKindFlags) && s.brokenState() != 0 && !s.getSpringModel() && !s.getJointProp() &&
               !s.getFlatJoint();
    }
    // The same from the kind mask of its store record.
    static bool isBroken(uint8_t kind) {
        constexpr uint8_t others =
            SpringStore::OtherFlags | SpringStore::Model | SpringStore::Joint | SpringStore::FlatJoint;
        return (kind & (SpringStore::Broken | others)) == SpringStore::Broken;
    }

    // Spring phase, worker side, for spring k of the list, s, broken by its
    // kind mask: writes its force and moment slots, its total force and its
    // aperture, or leaves everything to the general path (general) or to
    // nobody (skipped: an end in the removed core).
    // clusterVolumeChange: the worker's log of cluster volume changes, as
    // for ContactLaw::apply.
    Outcome apply(int64_t k, SpringML& s, SpringGather& gather, ClusterVolumeLog* clusterVolumeChange);

    // Whether the pass carries cluster paths across cracks (a usable cluster).
    bool updatesConnectivity() const { return usableCluster_; }
    // After a begun pass's clusters (the lattice's) changed state (its
    // companion ran).
    void noteClusters(const std::vector<Clust*>& clusters);

private:
    SpringStore* store_ = nullptr;
    Node* const* nodes_ = nullptr;
    double halfStiffnessMultiplier_ = 0.0;
    double areaScale_ = 0.0;
    double facetPressureAreaScale_ = 0.0; // a facet's pressure area per contact area
    double plainPressureAreaScale_ = 0.0; // a plain crack's
    const ContactLawSettings* contact_ = nullptr;
    CouplingSwitches switches_;
    bool usableCluster_ = false;
};

} // namespace morvellattice
