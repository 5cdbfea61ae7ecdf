#pragma once
// Force-displacement law of a plain lattice spring and of a Voronoi spring
// (one with a Voronoi facet area A_V > 0), intact or broken, with the
// coupling of a crack to its fluid joint. Incremental: the spring's total
// force F (SpringData::normalForceRef(), normal plus shear as last applied) is
// split on the current normal n and grows by
//   dFn = kn dt vn  (- kn L dT alpha with the thermal switch),
//   dFs = ks dt vt, ks = r kn (r = 0.1 plain, 1.0 Voronoi; x f_r when the
//   matrix stiffness is reduced),
// vn = v . n, vt = v - vn n. Normal forces are positive in tension.
//
// Pressure area Ap = plain pressure-area scale x contactArea (plain) or
// Voronoi pressure-area scale x contactArea (Voronoi): the share of a plane
// that one spring crossing it stands for; failure area Q = A_V (Voronoi) or
// Ap (plain). An intact spring fails when Fn + pm Q exceeds the tensile
// limit T (or, for a Voronoi spring without active sub-lattice, the
// toughness limit G); equal to the limit stays intact. A failing spring is
// queued as a break candidate (the law returns false: it keeps last step's
// force); without a candidate list it is not queued. No failure in elastic
// mode, for an unbreakable spring, or when an end node has at most "loose
// node criterion" intact springs (Node::connectionCount_).
//
// A broken spring (microcrack) carries compression only: closed (aperture
// a <= 0) it loads as an intact spring in compression and opens once
// Fn + p Ap > 0 (a = (Fn + p Ap) / kn, the contact's stretch beyond zero
// contact force, then Fn = -p Ap); open it widens with vn dt and carries
// -p Ap, p the pressure on its faces: the matrix pressure pm without a
// fluid joint, the joint's pressure with one. In full coupling (fluid
// switch on, simplified regime off) the joint's fluid is the network's:
// with "allow aperture change" the joint's aperture and volume follow the
// crack's opening a and its pressure follows from the fluid it holds
// (CrackJointCoupling::followOpening), which the open crack then carries;
// without, the joint is left as it is. Its cluster connectivity is updated
// every step (CrackConnectivity), here unless the force pass did so before
// its workers.
//
// Runs on the worker that owns the spring's chunk; writes only the spring,
// the record, the worker's candidate list and cluster sums, and the
// spring's fluid joint (its pressure under the joint's lock), and, when the
// pass left it the crack paths, the path marks of the end nodes. Never throws;
// a crack whose fluid joint cannot be reached (no fluid network operations
// installed) is treated as a crack without joint.
//
// Sub-lattice springs (SpringSB) have their own force pass and are not
// handled here; the sub-lattice's active flag only changes the failure
// tests of lattice springs.

#include "mechanics/ClusterVolumeLog.h"
#include "mechanics/CrackConnectivity.h"
#include "mechanics/SpringWorkRecord.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace morvellattice {

class FJoint;
class Global;
class FluidTable;
class Lattice;
class NodeArray;
struct CouplingSwitches;

struct ContactLawSettings {
    double timeStep = 0.0;             // s, the lattice's mechanical step
    bool calibrationMode = false;      // the calibration state has platen nodes
    bool elasticMode = false;          // elastic mode in effect
    bool preventMicrocracking = false; // "Prevent micro-cracking after elastic equilibrium"
    bool reduceMatrixStiffness = false;
    double matrixStiffnessFactor = 1.0; // f_r
    int32_t looseNodeCriterion = 2;
    bool allowApertureChange = false;
    double looseNodeApertureLimit = 0.02; // m
    double cavitationPressure = 0.0;      // Pa; 0: joint pressures stay >= 0
    double fluidVolumeFactor = 1.18;
    double voronoiPressureAreaScale = 0.39;
    double plainPressureAreaScale = 1.0; // the model's lattice constant D
    bool subLatticeActive = false;
    double proppantLimit = 1.0;        // the model's maximum packing fraction
    double proppantPackModulus = 1e10; // Pa, the model's packed-proppant modulus
    // The fluid network's table (the joints' modulus where the spring gives
    // no bulk factor; null without a network) and the step multiplier the
    // joints' modulus is divided by.
    const FluidTable* fluids = nullptr;
    double stepMultiplier = 1.0;
    bool twoFluids = false; // the network's two-fluid mode (a joint's fluid fraction follows its volume)
    // The network's sum of the fluid joints held open draw from the rock
    // (FluidJoint::restFill_; null without a network).
    std::atomic<int64_t>* restFill = nullptr;
    CrackConnectivitySettings connectivity;
    // The force pass carried the crack paths in spring order before its
    // workers started (CrackConnectivity::beforeForcePass): the laws leave them.
    bool connectivityCarried = false;
};

class ContactLaw {
public:
    // Settings of model for a pass over lattice; creates the lattice's
    // calibration state on first use. Call on the model thread before the
    // pass. Defaults for a null model.
    static ContactLawSettings currentSettings(Lattice& lattice, const Global* model);

    // One step of the spring r.spring (record prepared for this step). dt =
    // 1 with unitStep, else settings.timeStep. nodes: the lattice's nodes
    // (the spring's end indices). clusterVolumeChange: this worker's log
    // of cluster volume changes (its spring set by the caller); null adds
    // nothing. Returns true when the spring's force is to be applied to its
    // nodes this step.
    static bool apply(const ContactLawSettings& settings, NodeArray& nodes, SpringWorkRecord& r, bool unitStep,
                      std::vector<SpringBreakCandidate>* candidates, ClusterVolumeLog* clusterVolumeChange);

    // The step of crack s with its fluid joint: full pressure coupling or
    // the simplified exchange. kn the crack's stiffness, normalForce its
    // normal force carried into the step (updated), dFn the step's normal
    // increment, Ap its pressure area, a its aperture (updated); writes the
    // matrix pressure and the joint. The crack carries no shear.
    static void crackWithJoint(const ContactLawSettings& settings, FJoint& joint, SpringML& s,
                               const CouplingSwitches& switches, double kn, double& normalForce, double dt, double vn,
                               double dFn, double thermalStrain, double Ap, double& a,
                               ClusterVolumeLog* clusterVolumeChange);
};

} // namespace morvellattice
