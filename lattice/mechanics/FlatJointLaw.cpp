#include "mechanics/FlatJointLaw.h"
#include "events/AEContainer.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/FlatJoint.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "mechanics/CrackJointCoupling.h"
#include "mechanics/ForceDisplacement.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

FlatJointLawSettings FlatJointLaw::currentSettings(Lattice& lattice, const Global* model) {
    FlatJointLawSettings s;
    s.contact = ContactLaw::currentSettings(lattice, model);
    s.spin = lattice.runSettings().spin;
    s.breakCounter = &lattice.statistics().brokenSpringCount;
    if (model) {
        s.modelTime = model->clock().time;
        s.fluidNetwork = model->fluidNetwork();
    }
    return s;
}

namespace {

constexpr double minimumJointAperture = CrackJointCoupling::minimumAperture;
constexpr double minimumInjectionAperture = CrackJointCoupling::minimumOpenAperture; // a joint with an injection rate

// A broken spring no longer holds its end nodes.
void lowerIntactCounts(Node& n1, Node& n2) {
    __atomic_fetch_sub(&n1.connectionCount(), 1, __ATOMIC_RELAXED);
    __atomic_fetch_sub(&n2.connectionCount(), 1, __ATOMIC_RELAXED);
}

void lowerIntactCounts(NodeArray& nodes, const SpringML& s) {
    lowerIntactCounts(*nodes[size_t(s.end1())], *nodes[size_t(s.end2())]);
}

} // namespace

void FlatJointLaw::releaseEndNodes(NodeArray& nodes, FlatJointBreakLists& breaks) {
    for (std::vector<FlatJointBreak>& list : breaks) {
        for (const FlatJointBreak& b : list)
            lowerIntactCounts(nodes, *b.spring);
        list.clear();
    }
}

bool FlatJointLaw::apply(const FlatJointLawSettings& fs, NodeArray& nodes, SpringWorkRecord& r, bool unitStep,
                         ClusterVolumeLog* clusterVolumeChange) {
    const ContactLawSettings& cs = fs.contact;
    SpringML& s = *r.spring;
    r.nodeForce1 = r.nodeForce2 = r.nodeMoment1 = r.nodeMoment2 = DVect3();
    s.normalForceRef() = DVect3();
    FlatJoint* fj = s.getFlatJoint();
    if (!fj || fj->contactCount_ <= 0 || !fj->contacts_) return false;

    const int32_t W = fj->contactCount_;
    const double dt = unitStep ? 1.0 : cs.timeStep;
    const DVect3& n = r.normal;
    const bool voronoi = s.area_ > 0.0;
    const double Ap = (voronoi ? cs.voronoiPressureAreaScale : cs.plainPressureAreaScale) * r.contactArea;
    const double Q = voronoi ? s.area_ : Ap;
    const double a = Ap / W; // pressure area of one element
    const double t = r.tensileLimit / W, g = r.toughnessLimit / W;
    const double shearStrength = t * std::max(0.54 * r.strengthRatio - 1.0, 1.0);
    double& pm = s.matrixPressureRef();
    Node& e1 = *nodes[size_t(s.end1())];
    Node& e2 = *nodes[size_t(s.end2())];
    const DVect3 w1 = fs.spin ? e1.angularVelocity() : DVect3();
    const DVect3 w2 = fs.spin ? e2.angularVelocity() : DVect3();

    // Thermal term of the whole spring: strain L dT alpha, consumed once.
    double thermalStrain = 0.0;
    if (r.thermalActive) {
        thermalStrain = r.length * s.thermalValue() * r.expansionCoefficient;
        s.setThermalValue(0.0);
    }

    // Fluid joint: pressure change dp = p - pm, packed-proppant share w.
    FJoint* joint = s.getFluidElement();
    FluidCrackState st;
    // Without a joint dp = 0 and the faces carry pm.
    double dp = 0.0, w = 1.0, p = pm;
    bool packed = false;
    const bool fullCoupling = r.fluidActive && !r.simplifiedRegime;
    if (joint) {
        st = CrackJointCoupling::stateOf(*joint);
        p = st.pressure;
        dp = p - pm;
        CrackJointCoupling::updateProppant(cs, *joint, r.normalForce, pm, Ap);
        if (fullCoupling && !st.inGroup && st.pressureFree) {
            st.previousVolume = st.volume;
            CrackJointCoupling::storeGeometry(*joint, st.aperture, st.volume, st.previousVolume);
        }
        packed = CrackJointCoupling::isPacked(cs, *joint);
        if (s.brokenState() != 0 && packed && st.aperture != 0.0)
            w = r.normalStiffness / (cs.proppantPackModulus / st.aperture * Ap + r.normalStiffness);
    }
    bool coupled = r.fluidActive && joint;
    bool jointPending = false; // coupled from its last failure on, joint made after the pass
    bool apertureMoved = false;

    // Intact spring counts hold still during a pass (breaks lower them after
    // it), so every spring sees the counts of the start of the pass.
    std::vector<FlatJointBreak>* breakList =
        fs.breaks && size_t(r.workerIndex) < fs.breaks->size() ? &(*fs.breaks)[size_t(r.workerIndex)] : nullptr;
    const bool mayFail = !cs.elasticMode && !s.hasFlag(Spring::UNBREAKABLE) &&
                         e1.connectionCount() > cs.looseNodeCriterion && e2.connectionCount() > cs.looseNodeCriterion;
    bool failedNow = false, connectivityDone = false;
    FJcontact* contacts = fj->contacts_;
    // Failed elements never heal; counted from their states, which a restored joint keeps.
    int32_t broken = 0;
    for (int32_t i = 0; i < W; ++i)
        broken += contacts[i].state_ != 0 ? 1 : 0;
    for (int32_t i = 0; i < W; ++i) {
        FJcontact& c = contacts[i];
        if (coupled && voronoi && s.brokenState() == 0 && c.state_ != 0) r.normalStiffness = r.latticeNormalStiffness;
        const double kn = r.normalStiffness;
        const double k = dt * kn / W;

        // v = v_rel + w1 x b1 - w2 x b2; old force split on the current normal.
        const DVect3 v = r.relativeVelocity + w1.cross(c.offsetFromEnd1_) - w2.cross(c.offsetFromEnd2_);
        const double vn = v.dot(n);
        const DVect3 vt = v - n * vn;
        const double FnOld = c.force_.dot(n);
        const DVect3 FsOld = c.force_ - n * FnOld;
        // dFn = k vn - kn L dT alpha; trial shear Fs = Fs_old + k vt.
        const double dFn = k * vn - kn * thermalStrain;
        double Fn = FnOld + dFn;
        DVect3 Fs = FsOld + vt * k;

        if (c.state_ == 0) {
            if (mayFail && !failedNow) {
                if (flatjoint::elementFails(pm * Q / W + Fn, t, voronoi, g, shearStrength, Fn, Fs)) {
                    c.state_ = 1;
                    c.contactValue_ = 0.0;
                    failedNow = true;
                    if (++broken == W && !s.getFluidElement() && r.fluidActive && fs.fluidNetwork && breakList) {
                        jointPending = true;
                        coupled = true;
                    }
                    // A coupled element keeps its previous force this step.
                    if (coupled) Fn = FnOld;
                }
            }
        } else {
            if (!connectivityDone && !cs.connectivityCarried) {
                CrackConnectivity::update(s, e1, e2, cs.connectivity, r.fluidActive);
                connectivityDone = true;
            }
            double& gap = c.contactValue_;
            if (!joint) {
                // Open: widens with vn dt and carries the matrix pressure;
                // closed: compression with Coulomb friction.
                flatjoint::dryCrackStep(gap, vn * dt - thermalStrain, pm * a, kn, fj->frictionCoefficient_, FnOld,
                                        FsOld, Fn, Fs);
            } else {
                // Joint aperture ja += dt vn / W within [1e-6, limit], >= 1e-4 when injecting
                // (in full coupling the joint follows the elements' mean gap after the pass).
                if (cs.allowApertureChange && !fullCoupling) {
                    double ja =
                        std::min(std::max(st.aperture + dt * vn / W, minimumJointAperture), cs.looseNodeApertureLimit);
                    if (st.injectionRate != 0.0) ja = std::max(ja, minimumInjectionAperture);
                    st.aperture = ja;
                    apertureMoved = true;
                }
                // Fn = Fn_old + dFn - w dp a; -p a while open.
                Fs = DVect3();
                Fn -= w * dp * a;
                if (gap > 0.0 && !packed) {
                    gap += vn * dt - thermalStrain;
                    if (gap < 0.0)
                        gap = 0.0;
                    else
                        Fn = -p * a;
                } else if (p * a + Fn > 0.0) {
                    gap = gap <= 0.0 ? (p * a + Fn) / kn : gap + vn * dt;
                    Fn = -p * a;
                }
            }
        }

        // Element force F = Fn n + Fs: -F on end 1, +F on end 2.
        c.force_ = n * Fn + Fs;
        r.nodeForce1 -= c.force_;
        r.nodeForce2 += c.force_;
        s.normalForceRef() += c.force_;
        if (fs.spin) {
            r.nodeMoment1 -= c.offsetFromEnd1_.cross(c.force_);
            r.nodeMoment2 += c.offsetFromEnd2_.cross(c.force_);
        }
    }

    if (coupled) {
        s.setCrackStiffnessPerArea(Ap > 0.0 ? double(broken) / W * r.normalStiffness / Ap : 0.0);
        // A joint made after the pass starts empty (Lattice::startCrackFluid).
        if (jointPending) {
            s.setPressureAtBreak(0.0);
            pm = 0.0;
        } else {
            pm = p;
        }
    }

    if (joint && fullCoupling && cs.allowApertureChange) {
        // The joint follows the elements' mean gap; its pressure acts from the next step.
        double gaps = 0.0;
        for (int32_t i = 0; i < W; ++i)
            gaps += contacts[i].state_ != 0 ? contacts[i].contactValue_ : 0.0;
        CrackJointCoupling::followOpening(cs, *joint, st, r, gaps / W, st.injectionRate != 0.0, clusterVolumeChange);
        pm = st.pressure;
    } else if (joint && !fullCoupling && cs.allowApertureChange) {
        // V = A ja; the change goes to the cluster.
        CrackJointCoupling::storeVolume(cs, *joint, st, r, clusterVolumeChange);
    } else if (joint && apertureMoved) {
        CrackJointCoupling::storeGeometry(*joint, st.aperture, st.volume, st.previousVolume);
    }

    if (broken == W && failedNow) {
        s.setBrokenState(1);
        s.setBreakTime(fs.modelTime);
        if (fs.breakCounter) fs.breakCounter->fetch_add(1);
        if (breakList)
            breakList->push_back(FlatJointBreak{&s, jointPending});
        else
            lowerIntactCounts(e1, e2);
        return true;
    }
    return false;
}

void FlatJointLaw::registerBreaks(Lattice& lattice, Global& model, FlatJointBreakLists& breaks) {
    std::vector<FlatJointBreak> all;
    for (std::vector<FlatJointBreak>& list : breaks) {
        all.insert(all.end(), list.begin(), list.end());
        list.clear();
    }
    if (all.empty()) return;
    std::sort(all.begin(), all.end(),
              [](const FlatJointBreak& a, const FlatJointBreak& b) { return a.spring->id_ < b.spring->id_; });
    for (const FlatJointBreak& b : all) {
        SpringML& s = *b.spring;
        lowerIntactCounts(lattice.nodeArray(), s);
        lattice.failures().brokenSprings.push_back(&s);
        if (!s.hasFlag(Spring::SUB_LATTICE)) lattice.acousticEmission().createTensionEvent(0, s, model.clock().time);
        FluidJoint* network = model.fluidNetwork();
        if (!b.needsFluidJoint || !network || s.getFluidElement()) continue;
        if (s.hasFlag(Spring::SUB_LATTICE)) continue;
        network->createFJoint(s, model, lattice, true, 0.0);
        lattice.forcePass().startCrackFluid(lattice, s, model);
    }
}

} // namespace morvellattice
