#pragma once
// Parameters, switches and operations of the simplified toughness-dominated
// regime, one record per model (Global::simplifiedLogic). The regime
// replaces the fluid step: each pumped stage is one bucket whose pumped
// volume is balanced against the volume its clusters' fractures take up,
//   dp = dV x (relaxationFactor x 1e-6 x E) / V_active,
// the stage pressure minus a perforation friction drop becomes each
// cluster's pressure, and the cluster pressure is spread over the fluid
// joints of its fracture, directly or along an approximate gradient. The
// mechanical step is repeated until every stage's unbalance is small.
//
// The fracture volume a stage takes up is what the fluid joints of its
// clusters gained since a run of the regime started
// (FluidJoint::takeClusterVolumeChanges): the volumes present at the start
// are the baseline, a joint that joins a cluster later brings what it
// gained since, a crack opened since all of its volume. Each pumped volume
// is booked once: the increments of totInjVol, storedVol + unbalVol and
// leakedOffVol agree to round-off (fluid/StageRecord.h).
//
// The step starts from the model's last one and grows by at most
// maxStepGrowth per step; the mass scale (dt / critical step)^2 follows it
// and the node velocities are rescaled so that the nodes keep their
// displacement per step (Global::fluidStep): a change of step by itself
// neither feeds nor drains the lattice's motion.
//
// The operations run on the thread that drives the model and read the
// model the regime is bound to, model_ (Exception without one or without a
// lattice). Joint and pipe passes run on the worker pool in fixed blocks,
// so that their results do not depend on the thread count. In a split run
// every process calls them in the same order; the stage volumes, leak-off
// and bucket sums are added over all processes, and every decision that
// ends a loop is agreed by all of them.

#include <cstdint>
#include <functional>

namespace morvellattice {

class Archive;
class FJoint;
class Global;
class ModelData;
class Node;
class RunControl;
class SpringML;

struct SimplifiedLogic {
    bool active = false;                      // fluid flow on and flow model simplified
    bool approximatePressureGradient = false; // run option
    double relaxationFactor = 1.0;
    double maxUnbalancedVolume = 0.05; // accepted unbalanced / pumped stage volume
    int32_t maxMechanicalSteps = 5;
    double fluidVelocityFactor = 1.0;
    double youngsModulus = 0.0; // Pa
    bool hydraulicallyConnected = false;
    // Set by startCycle; the next fluid step takes the fracture volumes as
    // they are as the stage balance's baseline. Not saved.
    bool balanceStartPending = false;
    // The model that holds the regime (bound where the model makes it);
    // its steps read the model's clock, stages, lattice and network.
    Global* model_ = nullptr;

    // Largest growth of the regime's step from one step to the next (a
    // fall is taken at once). With the velocities rescaled a larger change
    // shocks nothing either; a gradual one also keeps the pressure ramps,
    // leak-off clocks and failure latency, which count in steps or seconds,
    // close to what they assume, and alone already keeps the lattice calm
    // (lattice/fluid/README.md).
    static constexpr double maxStepGrowth = 1.05;

    // ---- Set-up and save state (fluid/SimplifiedLogic.cpp) ----
    // The five settings of the model description ("simplified relaxation
    // factor", "... maximum unbalanced volume", "... maximum number of
    // mehanical steps", "... fluid velocity factor" (below 1e-30: 1.0),
    // "hydraulically connected to intersected HF") and youngsModulus =
    // ModelData::smallestYoungsModulusFromModel (Pa).
    void initialise(const ModelData& model);
    // The regime's section of the lattice state, stored or restored by ar's
    // flag: the stage table (Global::archiveStages with description), the
    // model's maximum fluid step, relaxationFactor, maxUnbalancedVolume,
    // maxMechanicalSteps, youngsModulus, fluidVelocityFactor (minor version
    // 6 on) and hydraulicallyConnected (after minor version 25). The
    // switches are not stored.
    void archive(Archive& ar, Global& model, const ModelData* description);

    // ---- Cycle start and fluid step (fluid/SimplifiedFluidStep.cpp) ----
    // Stores both switches; an active regime's next fluid step starts the
    // stage balance. When active, every joint listed by a cluster
    // (fJointsIn, fJointsInOut) gets injection rate 0: the regime injects
    // through stage volumes.
    void startCycle(bool active, bool approximatePressureGradient);
    // Replaces the fluid step while active: folds cluster areas after a
    // change of stage, stage pressures, the start of the stage balance
    // when due (FluidJoint::startVolumeBalance) and stage volumes (first
    // pass); dt = the stage's step 0.002 V_active / q (1e30 without a
    // pumped stage) x the fluid time-step factor, at most the maximum fluid
    // step and at most maxStepGrowth x the model's last step (its critical
    // step when there is none), also the network's timeStep_; books the
    // step's fluid and proppant on the current stage and balances
    // (injection pass). Pending interface events are processed twice. time
    // (s) is the model time of the step.
    void fluidStep(double& time, double& dt);

    // ---- Volume balance (fluid/SimplifiedVolumeBalance.cpp) ----
    // Per stage in table order. Active: dV = unbalVol + incInjFluid - the
    // stage's Carter leak-off of the step (leak-off on; summed over all
    // processes) on the injection pass, unbalVol - chFeVol on the
    // mechanical pass; unbalVol = dV, pressureIncrement = dV (relaxation x
    // 1e-6 x E) / activeVol (0 without active volume), pres += it, clipped
    // at 0; a stage pressure that needs no clipping clears
    // allStagePressuresZero. The leak-off adds to leakedOffVol, chFeVol to
    // storedVol. Inactive: unbalVol kept (pumped fluid the fractures have
    // not taken up yet), clusters deactivated (before any is activated: a
    // cluster shared with a pumped stage stays on). Clusters of an active stage are activated at the stage pressure;
    // while all pressures are 0 their drops are cleared, otherwise the
    // perforation drop of each open cluster with friction k > 0 relaxes
    // towards k rho q^2 r^2 (q its share of the stage rate by positive
    // accumulated volume change, r the open-perforation ratio, 1 without a
    // perforation count), never above the stage pressure. Then the joints
    // take their pressures (gradient or direct).
    void balanceVolumes(double& dt, bool injectionPass, bool& allStagePressuresZero);
    // After a mechanical step: true when not active, when every stage
    // pressure is 0 after the mechanical-pass balance, or when no pumped
    // stage with injected volume has |unbalVol / totInjVol| >
    // maxUnbalancedVolume.
    // ratio = the last ratio looked at (0 for none). The answer is the same
    // on every process of a split run (collective there).
    bool checkUnbalance(double& dt, double& ratio);
    // The mechanical step of the regime: subStep up to maxMechanicalSteps
    // times (at least once), checkUnbalance after each, stopping once it
    // holds; then distributeProppant. Returns the sub-steps run (the same
    // on every process of a split run). run: its events are pumped between
    // sub-steps; a stop asked for meanwhile takes effect after the step, so
    // that a run stopped and continued takes the steps of one that ran on.
    int32_t repeatMechanicalSteps(const std::function<void()>& subStep, double& dt, RunControl& run);

    // ---- Cluster pressures (fluid/SimplifiedClusterPressures.cpp) ----
    // Pressure (Pa) for a joint of spring that should have target: with the
    // spring's ramp flag and k = (time - its ramp start time) / dt < 50,
    // start pressure x (1 - k/50) + target x k/50; otherwise target (also
    // for dt <= 0).
    static double rampPressure(double time, double dt, const SpringML& spring, double target);
    // Approximate gradient: per active stage, buktVol = 0, then each
    // cluster's path set at the cluster pressure and, unless it is fully
    // plugged, FluidJoint::propagateClusterPressure.
    void distributeByGradient();

    // ---- Proppant (fluid/SimplifiedProppant.cpp) ----
    // After the mechanical steps (nothing without a fluid network). Dp and
    // screen-out ratio B from the borehole network, else the model's
    // defaults. Approximate gradient: each active stage's bucket
    // concentration propBuktVol / buktVol moves through its clusters'
    // fractures (FluidJoint::transportClusterProppant). Otherwise the
    // stage's injected proppant is spread over the proppant-carrying
    // volume S of all clusters (nothing when S <= 0). Then
    // FluidJoint::applyProppantExchange (Dp B).
    void distributeProppant();

    // ---- Leak-off of one joint (fluid/FluidJointLeakoff.cpp) ----
    // Called by the spring force law for a spring's joint and end nodes
    // while this regime and Carter leak-off are on: the clock starts when
    // the joint reaches its spring's reference pressure with an end node
    // outside its active cluster; then v = (V / w) 2 C / sqrt(tau) dt (the
    // spurt (V / w) x spurt at tau = 0) goes to the cluster's carterIncVol_
    // and totalCarterLeakoff_ (under its lock) and the joint's
    // leak-off volume, while the cluster is active; time and step of model.
    static void jointLeakoff(Global& model, FJoint& joint, const Node& node1, const Node& node2);
    // The same for one joint without the booking: starts its clock, adds v to
    // its leak-off volume and returns v for its active cluster (0 for none).
    static double jointLeakoffVolume(FJoint& joint, const Node& node1, const Node& node2, double time, double dt,
                                     const Global& model);
};

} // namespace morvellattice
