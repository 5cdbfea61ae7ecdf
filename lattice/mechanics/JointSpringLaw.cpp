#include "mechanics/JointSpringLaw.h"
#include "events/AEContainer.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "mechanics/CrackConnectivity.h"
#include "mechanics/CrackJointCoupling.h"

#include <cmath>

namespace morvellattice {

namespace {

constexpr double jointStiffnessDivisor = 1.3;
constexpr double rockShearRatio = 0.333;
constexpr double elasticStrength = 1e30; // N, a joint that cannot fail
// The joint's intact bit shares its value with the impermeable-joint flag.
constexpr uint32_t jointIntact = Spring::IMPERMEABLE_JOINT;

// Normal part of a joint that carries a fluid joint: proppant, crack
// connectivity and the joint's aperture and volume, with the pressure p of
// the fluid joint on the faces (area op, the fluid joint's face area; the
// joint's stiffness acts on o). In full coupling the joint moves
// as in the simplified exchange and the fluid joint then follows its
// opening (CrackJointCoupling::followOpening) with "allow aperture change".
// Updates Fn, the joint's aperture and the matrix pressure pm.
void normalWithFluidJoint(const JointSpringLawSettings& cs, FJoint& joint, SpringML& s, NodeArray& nodes,
                          SpringWorkRecord& r, double dt, double un, double dFn, double thermalStrain, double o,
                          double op, double kj, double kN, double S, double& Fn,
                          ClusterVolumeLog* clusterVolumeChange) {
    const ContactLawSettings& fs = cs.fluid;
    const double kn = r.normalStiffness;
    const bool latticeSpring = !s.hasFlag(Spring::SUB_LATTICE);
    const bool fullCoupling = CrackJointCoupling::fullCoupling(CouplingSwitches::of(r));
    FluidCrackState st = CrackJointCoupling::stateOf(joint);

    // ja += un dt; a lattice spring whose joint is on a cluster stays open.
    const bool holdOpen = latticeSpring && joint.cluster_ != nullptr;
    CrackJointCoupling::moveAperture(fs, joint, st, r, un * dt, thermalStrain, holdOpen, clusterVolumeChange);

    double& pm = s.matrixPressureRef();
    const double p = st.pressure;
    const double dp = p - pm;
    const double carried = Fn;
    if (!fullCoupling) CrackJointCoupling::updateProppant(fs, joint, Fn, pm, op);
    if (latticeSpring && !fs.connectivityCarried)
        CrackConnectivity::update(s, *nodes[size_t(s.end1())], *nodes[size_t(s.end2())], fs.connectivity,
                                  r.fluidActive);
    else if (latticeSpring && cs.heldJoints)
        CrackConnectivity::releaseHeldJoint(*cs.heldJoints, joint);

    // Share of the pressure change that reaches the spring:
    // w = kn / ((kj + Ep / ja) o + kn) packed, kn / (kj o + kn) otherwise.
    const bool packed = CrackJointCoupling::isPacked(fs, joint);
    const double ja = st.aperture;
    double w = 0.0;
    if (packed && ja != 0.0)
        w = kn / ((kj + fs.proppantPackModulus / ja) * o + kn);
    else if (!packed && kj != 0.0)
        w = kn / (kj * o + kn);

    // An open joint (a > 0, not packed) moves with un dt and carries -p op
    // (or a kN - p op when it closes); a closed one opens with
    // a = (p op + Fn) / kN once p op + Fn > S.
    double a = s.apertureValue(); // written back on both ways out
    Fn += dFn - dp * op * w;
    const bool open = a > 0.0 && !packed;
    double closing = 0.0;
    if (open) {
        a += un * dt - thermalStrain;
        if (a < 0.0) {
            closing = a;
            a = 0.0;
        }
    } else if (p * op + Fn > S) {
        a = (p * op + Fn) / kN;
    }
    if (fullCoupling) {
        if (fs.allowApertureChange)
            CrackJointCoupling::followOpening(fs, joint, st, r, a, holdOpen, clusterVolumeChange);
        else
            CrackJointCoupling::storeGeometry(joint, st.aperture, st.volume, st.volume);
        CrackJointCoupling::updateProppant(fs, joint, carried, pm, op);
    }
    if (open) Fn = closing * kN - st.pressure * op;
    s.setAperture(a);
    pm = st.pressure;
}

} // namespace

JointSpringLawSettings JointSpringLaw::currentSettings(Lattice& lattice, const Global* model,
                                                       const ContactLawSettings* contact) {
    JointSpringLawSettings s;
    s.timeStep = lattice.runSettings().timeStepEstimate;
    s.microseismicity = lattice.acousticEmission().active_;
    s.lattice = &lattice;
    if (model) {
        s.elasticMode = model->run().runOptionFlags[0];
        s.modelTime = model->clock().time;
        s.stimulatedArea = model->mechanics().trackStimulatedArea;
    }
    s.fluid = contact ? *contact : ContactLaw::currentSettings(lattice, model);
    return s;
}

void JointSpringLaw::apply(const JointSpringLawSettings& cs, NodeArray& nodes, SpringWorkRecord& r, bool unitStep,
                           ClusterVolumeLog* clusterVolumeChange) {
    SpringML& s = *r.spring;
    if (!s.getJointProp()) return;
    JointProp& joint = *s.getJointProp();
    const double dt = unitStep ? 1.0 : cs.timeStep;
    const double kn = r.normalStiffness;

    // o = 1.07 x area value x contact area.
    const double areaValue = JointProp::valueOrNeighbourAverage(joint, s);
    const double o = jointAreaScale * (areaValue > 0.0 ? areaValue : 1.0) * r.contactArea;

    FJoint* fluidJoint = s.getFluidElement();
    // The area the matrix or fluid pressure acts on: a fluid joint's face
    // area (the share of the plane its spring stands for, which it stores
    // its fluid on), else o.
    const double op = fluidJoint && fluidJoint->faceArea_ > 0.0 ? fluidJoint->faceArea_ : o;

    // Joint stiffness in series with the rock spring (not with a fluid joint).
    const double kj = s.normalStiffness() / jointStiffnessDivisor;
    const double kN = (!fluidJoint && kj > 0.0) ? o * kj * kn / (o * kj + kn) : kn;
    const double ks = rockShearRatio * kn;
    const double ksj = s.shearStiffness();
    const double kS = ksj > 0.0 ? ksj * o * ks / (ks + ksj * o) : ks;

    double& pm = s.matrixPressureRef();
    SpringJointRecord& jointRecord = s.editSideRecords().joint.edit();
    double& cj = jointRecord.cohesion;
    double& tj = jointRecord.tensileStrength;
    const double S = cs.elasticMode ? elasticStrength : (tj > 0.0 ? (1.5 * tj + 0.5 * pm) * o : 0.0);
    const double C = cs.elasticMode ? elasticStrength : 2.4 * cj * o;

    // Joint normal turned towards the spring; Fn = F . m, Fs = F - Fn m.
    const DVect3 m = joint.normal_.dot(r.normal) > 0.0 ? joint.normal_ : joint.normal_ * -1.0;
    r.normal = m;
    const DVect3& F = s.normalForceRef();
    double Fn = F.dot(m);
    DVect3 Fs = F - m * Fn;

    // dFn = kN un dt - kN L dT alpha; the step's temperature change is consumed.
    const double un = r.relativeVelocity.dot(m);
    double thermalStrain = 0.0;
    if (r.thermalActive) {
        thermalStrain = r.length * s.thermalValue() * r.expansionCoefficient;
        s.setThermalValue(0.0);
    }
    const double dFn = kN * un * dt - kN * thermalStrain;

    // Normal part: an open joint (a > 0) carries the matrix pressure and
    // moves with un dt; a closed one loads and opens past S.
    if (fluidJoint) {
        normalWithFluidJoint(cs, *fluidJoint, s, nodes, r, dt, un, dFn, thermalStrain, o, op, kj, kN, S, Fn,
                             clusterVolumeChange);
    } else {
        double a = s.apertureValue();
        Fn += dFn;
        if (a > 0.0) {
            a += un * dt - thermalStrain;
            if (a < 0.0) {
                Fn = a * kN - pm * o;
                a = 0.0;
            } else {
                Fn = -pm * o;
                Fs = DVect3();
            }
        } else if (pm * o + Fn > S) {
            a = (pm * o + Fn) / kN;
        }
        s.setAperture(a);
    }

    // Effective compression -pm op - Fn against the tensile strength.
    const double compression = -pm * op - Fn;
    if (compression <= 1e-6 * std::fabs(Fn) - S)
        s.addFlags(Spring::JOINT_OPEN);
    else
        s.clearFlags(uint32_t(Spring::JOINT_OPEN));

    AEContainer* events = cs.lattice ? &cs.lattice->acousticEmission() : nullptr;

    if (compression < -S) {
        // Opening in tension destroys cohesion and tensile strength.
        Fs = DVect3();
        Fn = -pm * op;
        s.clearFlags(jointIntact);
        cj = tj = 0.0;
    } else {
        // Shear: Fs += kS dt ut against P = C + (-pm o - Fn) mu.
        const DVect3 ut = r.relativeVelocity - m * un;
        Fs += ut * (kS * dt);
        const double mu = joint.friction_;
        const double P = C + compression * mu;
        const double shear = Fs.mag();
        double ds = 0.0;
        if (shear > P) {
            // Slip: friction alone carries the shear from now on.
            s.addFlags(Spring::JOINT_SLIPPED);
            s.clearFlags(jointIntact);
            const double friction = compression * mu;
            Fs = (friction > 0.0 && shear > 0.0) ? Fs * (friction / shear) : DVect3();
            cj = tj = 0.0;
            ds = ut.mag() * dt;
            // Dilation until the accumulated slip reaches the zero-dilation slip.
            const double limit = joint.aperture_;
            bool dilates = true;
            if (limit != 0.0) {
                jointRecord.accumulatedSlip += ds;
                dilates = limit > jointRecord.accumulatedSlip;
            }
            if (dilates) Fn -= kN * ds * joint.tanDilation_;
        }
        if (ds > 0.0 && events && (cs.microseismicity || cs.stimulatedArea)) {
            // The ends' intact counts from the node store, index for index.
            nodes.bind();
            const NodeStore::State* const state = nodes.store().state.data();
            const int32_t c1 = state[size_t(s.end1())].connectionCount, c2 = state[size_t(s.end2())].connectionCount;
            if (c1 > 2 && c2 > 2 && !events->addSlip(s, cs.modelTime, ds)) {
                // A slip too small against the shear scale opens no event.
                const double scale = ksj * o < 1e-6 ? ks : ksj * o;
                if (scale * 1e-5 * r.length < P && cs.microseismicity)
                    events->createSlipEvent(r.workerIndex, s, cs.modelTime, o, r.materialMean, ds);
            }
        }
        if (ds > 0.0) {
            r.normalForce = Fn;
            r.shearForce = Fs;
            return;
        }
    }

    // A joint that is not slipping closes its finished slip event.
    if (events) events->releaseInactiveSlipEvent(s, cs.modelTime);
    r.normalForce = Fn;
    r.shearForce = Fs;
}

} // namespace morvellattice
