#pragma once
// Parameters and switches of the simplified toughness-dominated regime, one
// record per model. The time loop sets the two switches at every cycle
// start; model initialisation copies the parameters from the model.

#include <cstdint>

namespace morvellattice {

struct SimplifiedLogic {
    bool active = false;                      // fluid flow on and flow model simplified
    bool approximatePressureGradient = false; // run option
    double relaxationFactor = 1.0;
    double maxUnbalancedVolume = 0.05; // accepted unbalanced / pumped stage volume
    int32_t maxMechanicalSteps = 5;
    double fluidVelocityFactor = 1.0;
    double youngsModulus = 0.0; // Pa
    bool hydraulicallyConnected = false;
};

} // namespace morvellattice
