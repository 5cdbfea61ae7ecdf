#include "mechanics/ContactLaw.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/ISpringModel.h"
#include "core/LatticeStepViews.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"
#include "mechanics/CrackJointCoupling.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

bool ISpringModel::failsInTension(const SpringWorkRecord& record) const {
    return record.effectiveTensileForce > record.tensileLimit;
}

ContactLawSettings ContactLaw::currentSettings(Lattice& lattice, const Global* model) {
    ContactLawSettings s;
    s.timeStep = lattice.runSettings().timeStepEstimate;
    s.calibrationMode = !lattice.motionView().calibrationState().nodes.empty();
    s.connectivity = CrackConnectivity::settingsOf(lattice.runSettings().modelData, model);
    if (model) {
        // The run options copied by the time loop: elastic mode in effect,
        // prevent micro-cracking, reduce matrix stiffness, and its factor.
        s.elasticMode = model->run().runOptionFlags[0];
        s.preventMicrocracking = model->run().runOptionFlags[1];
        s.reduceMatrixStiffness = model->run().runOptionFlags[2];
        s.matrixStiffnessFactor = model->run().runOptionValue;
        s.looseNodeCriterion = model->mechanics().looseNodeCriterion;
        s.allowApertureChange = model->fluid().allowApertureChange;
        s.looseNodeApertureLimit = model->mechanics().looseNodeApertureLimit;
        s.cavitationPressure = model->fluid().cavitationPressure;
        s.fluidVolumeFactor = model->fluid().fluidVolumeFactor;
        s.voronoiPressureAreaScale = model->springModel().jointLengthFactor;
        s.plainPressureAreaScale = model->constants().latticeConstantD;
        s.subLatticeActive = s.connectivity.subLatticeActive;
        s.proppantLimit = model->maxPackingFraction();
        s.proppantPackModulus = model->packedProppantModulus();
        if (FluidJoint* network = model->fluidNetwork()) {
            s.fluids = &network->fluidTable_;
            s.twoFluids = !network->isSingleFluid();
            s.restFill = &network->restFill_;
        }
        s.stepMultiplier = fluidpass::stepMultiplier(*model);
    }
    return s;
}

void ContactLaw::crackWithJoint(const ContactLawSettings& cs, FJoint& joint, SpringML& s, const CouplingSwitches& sw,
                                double kn, double& normalForce, double dt, double vn, double dFn, double thermalStrain,
                                double Ap, double& a, ClusterVolumeLog* clusterVolumeChange) {
    FluidCrackState st = CrackJointCoupling::stateOf(joint);
    // An injecting joint stays at least 1e-4 m open.
    const bool holdOpen = st.injectionRate != 0.0;
    double& pm = s.matrixPressureRef();

    if (CrackJointCoupling::fullCoupling(sw)) {
        // The network's fluid on the faces: the crack moves as in the
        // simplified exchange, then the joint follows its opening.
        const double p = st.pressure;
        const double dp = p - pm;
        const double carried = normalForce;
        const bool packed = CrackJointCoupling::isPacked(cs, joint);
        const double w = (packed && st.aperture != 0.0) ? kn / (cs.proppantPackModulus / st.aperture * Ap + kn) : 0.0;
        normalForce += dFn - dp * Ap * w;
        const bool open = a > 0.0 && !packed;
        double closing = 0.0; // the opening beyond closure, a kn of compression
        bool opened = false;
        if (open) {
            a += vn * dt;
            if (sw.thermalActive) a -= thermalStrain;
            if (a < 0.0) {
                closing = a;
                a = 0.0;
            }
        } else if (p * Ap + normalForce > 0.0) {
            a = (a <= 0.0) ? (p * Ap + normalForce) / kn : a + vn * dt;
            opened = true;
        }
        if (cs.allowApertureChange)
            CrackJointCoupling::followOpening(cs, joint, st, sw, a, holdOpen, clusterVolumeChange);
        else
            CrackJointCoupling::storeGeometry(joint, st.aperture, st.volume, st.volume);
        CrackJointCoupling::updateProppant(cs, joint, carried, pm, Ap);
        if (open || opened) normalForce = closing * kn - st.pressure * Ap;
        pm = st.pressure;
        return;
    }

    // Joint aperture and volume V = A ja.
    CrackJointCoupling::moveAperture(cs, joint, st, sw, vn * dt, thermalStrain, holdOpen, clusterVolumeChange);

    const double p = st.pressure;
    const double dp = p - pm;
    CrackJointCoupling::updateProppant(cs, joint, normalForce, pm, Ap);

    // Packed proppant takes the share 1 - w of a pressure change,
    // w = kn / (Ep Ap / ja + kn).
    const bool packed = CrackJointCoupling::isPacked(cs, joint);
    const double w = (packed && st.aperture != 0.0) ? kn / (cs.proppantPackModulus / st.aperture * Ap + kn) : 0.0;

    // Simplified exchange: the crack carries -p Ap while open.
    normalForce += dFn - dp * Ap * w;
    if (a > 0.0 && !packed) {
        a += vn * dt;
        if (sw.thermalActive) a -= thermalStrain;
        if (a < 0.0) {
            normalForce = a * kn - p * Ap;
            a = 0.0;
        } else {
            normalForce = -p * Ap;
        }
    } else if (p * Ap + normalForce > 0.0) {
        a = (a <= 0.0) ? (p * Ap + normalForce) / kn : a + vn * dt;
        normalForce = -p * Ap;
    }
    pm = p;
}

bool ContactLaw::apply(const ContactLawSettings& cs, NodeArray& nodes, SpringWorkRecord& r, bool unitStep,
                       std::vector<SpringBreakCandidate>* candidates, ClusterVolumeLog* clusterVolumeChange) {
    SpringML& s = *r.spring;
    const double dt = unitStep ? 1.0 : cs.timeStep;
    const double kn = r.normalStiffness;
    const DVect3& n = r.normal;

    // Old force carried into the current frame: Fn = F . n, Fs = F - Fn n.
    const DVect3& F = s.normalForceRef();
    r.normalForce = F.dot(n);
    r.shearForce = F - n * r.normalForce;
    r.previousShearAlongNormal = s.shearForceRef().dot(n);

    // dFn = kn dt vn - kn L dT alpha; the step's temperature change is consumed.
    const double vn = r.relativeVelocity.dot(n);
    double thermalStrain = 0.0;
    if (r.thermalActive) {
        thermalStrain = r.length * s.thermalValue() * r.expansionCoefficient;
        s.setThermalValue(0.0);
    }
    const double dFn = kn * dt * vn - kn * thermalStrain;

    const bool voronoi = s.area_ > 0.0;
    const double Ap = (voronoi ? cs.voronoiPressureAreaScale : cs.plainPressureAreaScale) * r.contactArea;
    const double Q = voronoi ? s.area_ : Ap;
    nodes.bind(); // bound by the force pass before its workers start
    const NodeStore::State& e1 = nodes.store().state[size_t(s.end1())];
    const NodeStore::State& e2 = nodes.store().state[size_t(s.end2())];
    double& pm = s.matrixPressureRef();

    if (s.brokenState() == 0) {
        // Intact: Fn += dFn, Fs += ks dt vt.
        r.normalForce += dFn;
        const double ksdt =
            kn * dt * (voronoi ? 1.0 : 0.1) * (cs.reduceMatrixStiffness ? cs.matrixStiffnessFactor : 1.0);
        r.shearForce += (r.relativeVelocity - n * vn) * ksdt;

        const bool unbreakable = s.hasFlag(Spring::UNBREAKABLE);
        const bool connected = e1.connectionCount > cs.looseNodeCriterion && e2.connectionCount > cs.looseNodeCriterion;
        const double T = r.tensileLimit, G = r.toughnessLimit;
        if (!cs.calibrationMode && cs.elasticMode && cs.preventMicrocracking && !unbreakable && connected) {
            // Hold the force below the limits at elastic equilibrium.
            if (r.normalForce + pm * Q > T) r.normalForce = 0.9 * (T - pm * Q);
            if (voronoi && !cs.subLatticeActive && r.normalForce + pm * Q > G) r.normalForce = 0.9 * (G - pm * Q);
        }
        r.effectiveTensileForce = r.normalForce + pm * Q;

        bool fails = false;
        if (s.getSpringModel()) {
            fails = !cs.elasticMode && !unbreakable && s.getSpringModel()->failsInTension(r);
        } else if (!cs.elasticMode && !unbreakable && connected) {
            const double f = r.effectiveTensileForce;
            fails = f > T || (!cs.subLatticeActive && voronoi && f > G) ||
                    (cs.subLatticeActive && s.getSubLatticeLinkCount() > 0 && f > 0.0);
        }
        if (fails && candidates) {
            candidates->push_back(SpringBreakCandidate{&s, r, -1, s.end1(), s.end2(), s.id_});
            return false;
        }
        return true;
    }

    // Microcrack.
    if (!cs.connectivityCarried)
        CrackConnectivity::update(s, *nodes[size_t(s.end1())], *nodes[size_t(s.end2())], cs.connectivity,
                                  r.fluidActive);
    double a = s.apertureValue();
    r.shearForce = DVect3();
    if (s.getFluidElement()) {
        crackWithJoint(cs, *s.getFluidElement(), s, CouplingSwitches::of(r), r.normalStiffness, r.normalForce, dt, vn,
                       dFn, thermalStrain, Ap, a, clusterVolumeChange);
    } else if (a > 0.0) {
        // Open: widens with vn dt and carries the matrix pressure.
        a += vn * dt;
        if (r.thermalActive) a -= thermalStrain;
        if (a < 0.0)
            a = 0.0;
        else
            r.normalForce = -pm * Ap;
    } else {
        // Closed: compression only; opens once Fn + pm Ap > 0, by what the
        // contact would stretch beyond zero contact force.
        r.normalForce += dFn;
        if (r.normalForce + pm * Ap > 0.0) {
            a = (r.normalForce + pm * Ap) / kn;
            r.normalForce = -pm * Ap;
        }
    }
    s.setAperture(a);
    return true;
}

} // namespace morvellattice
