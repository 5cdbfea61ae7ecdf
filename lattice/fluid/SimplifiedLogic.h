#pragma once
// Parameters and switches of the simplified toughness-dominated regime, one
// record per model. The time loop sets the two switches at every cycle
// start; model initialisation copies the parameters from the model.

#include <cstdint>

namespace morvellattice {

class FJoint;
class Node;

struct SimplifiedLogic {
    bool active = false;                      // fluid flow on and flow model simplified
    bool approximatePressureGradient = false; // run option
    double relaxationFactor = 1.0;
    double maxUnbalancedVolume = 0.05; // accepted unbalanced / pumped stage volume
    int32_t maxMechanicalSteps = 5;
    double fluidVelocityFactor = 1.0;
    double youngsModulus = 0.0; // Pa
    bool hydraulicallyConnected = false;

    // ---- Leak-off of one joint (fluid/FluidJointLeakoff.cpp) ----
    // Called by the spring force law for a spring's joint and end nodes
    // while this regime and Carter leak-off are on: the clock starts when
    // the joint reaches its spring's reference pressure with an end node
    // outside its active cluster; then v = (V / w) 2 C / sqrt(tau) dt (the
    // spurt (V / w) x spurt at tau = 0) goes to the cluster's carterIncVol_
    // and totalCarterLeakoff_ (under its lock) and the joint's
    // leakoffVolume_, while the cluster is active.
    static void jointLeakoff(FJoint& joint, const Node& node1, const Node& node2);
};

} // namespace morvellattice
