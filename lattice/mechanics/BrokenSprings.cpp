#include "mechanics/BrokenSprings.h"

#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "mechanics/ContactLaw.h"
#include "mechanics/SpringForceWorkers.h"

#include "worrin/SharedStore.h"

#include <cassert>

namespace morvellattice {

void BrokenSprings::beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                              const OwnSpringLoop* like) {
    if (!beginShared(lattice, model, settings, like)) return;
    // Stored where changed, as the shared tables.
    using morvel::storeChanged;
    storeChanged(store_, &lattice.springs().store());
    storeChanged(nodes_, static_cast<Node* const*>(lattice.nodeArray().data()));
    storeChanged(halfStiffnessMultiplier_, settings.halfStiffnessMultiplier);
    storeChanged(areaScale_, settings.areaScale);
    storeChanged(contact_, &settings.flatJoint.contact);
    storeChanged(facetPressureAreaScale_, contact_->voronoiPressureAreaScale);
    storeChanged(plainPressureAreaScale_, contact_->plainPressureAreaScale);
    storeChanged(switches_.thermalActive, settings.thermalActive);
    storeChanged(switches_.fluidActive, settings.fluidActive);
    storeChanged(switches_.simplifiedRegime, settings.simplifiedRegime);
    storeChanged(switches_.approximatePressureGradient, settings.approximatePressureGradient);
    // Nodes link only to the lattice's clusters, whose state the pass does
    // not change: with none usable no path distance or cluster moves, and
    // the update of a crack without a fluid joint is a no-op.
    storeChanged(usableCluster_, CrackConnectivity::anyUsable(lattice.clusters()));
}

void BrokenSprings::noteClusters(const std::vector<Clust*>& clusters) {
    if (enabled()) morvel::storeChanged(usableCluster_, CrackConnectivity::anyUsable(clusters));
}

BrokenSprings::Outcome BrokenSprings::apply(int64_t k, SpringML& s, SpringGather& gather,
                                            ClusterVolumeLog* clusterVolumeChange) {
    SpringStore::Link& l = link_[size_t(k)];
    assert(isBroken(l.kind) && isBroken(s));
    Ends e;
    const Outcome admitted = admitEnds(k, e);
    if (admitted != Outcome::applied) return admitted;
    const uint8_t kind = l.kind;
    if (kind & SpringStore::FactorsUndrawn) drawFactors(s, e.i1, e.i2);
    const size_t e1 = e.e1, e2 = e.e2;
    const LatticeMaterial& t1 = materials_[e.i1];
    const LatticeMaterial& t2 = materials_[e.i2];

    // Geometry: s, n (stored or (p1 - p2) / L), v1 - v2 at the contact.
    const NodeStore::Motion& k1 = motion_[e1];
    const NodeStore::Motion& k2 = motion_[e2];
    const double sf = 0.5 * (e.st1->sizeFactor + e.st2->sizeFactor);
    const double contactArea = areaScale_ * sf * sf;
    DVect3 v = k1.velocity - k2.velocity;
    const DVect3 d = position_[e1] - position_[e2];
    DVect3 n;
    if ((kind & SpringStore::StoredNormal) && s.normalDirection().mag2() > 0.0) {
        n = s.normalDirection();
    } else {
        const double L = d.mag();
        n = L > 0.0 ? d / L : DVect3();
    }
    const double kn = springterms::latticeStiffness(t1, t2, halfStiffnessMultiplier_, sf);
    DVect3 arm;
    if (spin_) {
        arm = d * 0.5;
        v -= (k1.angularVelocity + k2.angularVelocity).cross(arm);
    }

    // Old force on the current normal; a crack keeps no shear.
    SpringStore::Load& load = load_[size_t(k)];
    double Fn = load.force.dot(n);
    const double vn = v.dot(n);
    const double thermalStrain = 0.0;
    const double dFn = kn * dt_ * vn - kn * thermalStrain;
    const double Ap = (s.area_ > 0.0 ? facetPressureAreaScale_ : plainPressureAreaScale_) * contactArea;
    FJoint* const joint = s.getFluidElement();
    if ((joint || usableCluster_) && !contact_->connectivityCarried)
        CrackConnectivity::update(s, *nodes_[e1], *nodes_[e2], contact_->connectivity, switches_.fluidActive);
    double a = store_->value(k, SpringStore::Aperture);
    if (joint) {
        ContactLaw::crackWithJoint(*contact_, *joint, s, switches_, kn, Fn, dt_, vn, dFn, thermalStrain, Ap, a,
                                   clusterVolumeChange);
    } else {
        const double pm = pressure_[size_t(k)];
        if (a > 0.0) {
            // Open: widens with vn dt and carries the matrix pressure.
            a += vn * dt_;
            if (a < 0.0)
                a = 0.0;
            else
                Fn = -pm * Ap;
        } else {
            // Closed: compression only; opens once Fn + pm Ap > 0, by what
            // the contact would stretch beyond zero contact force.
            Fn += dFn;
            if (Fn + pm * Ap > 0.0) {
                a = (Fn + pm * Ap) / kn;
                Fn = -pm * Ap;
            }
        }
    }
    store_->setValue(k, SpringStore::Aperture, a);

    // Plus the zero shear force, which turns a -0 part into +0.
    const DVect3 total = n * Fn + DVect3();
    load.force = total;
    gather.force(k) = total;
    if (spin_) gather.setMoment(k, arm.cross(total));
    return Outcome::applied;
}

} // namespace morvellattice
