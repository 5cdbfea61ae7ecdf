#pragma once
// The model values a fluid joint's effective aperture and conductivity
// read (FJoint::effectiveAperture, FJoint::computeConductivity), taken
// once a pass instead of once a joint.

#include <cstdint>

namespace morvellattice {

class FluidBHContainer;
class Global;

struct JointConductivityTerms {
    bool allowApertureChange = false;
    int32_t apertureCapMode = 0; // 1 fixed, 2 cluster average
    double fixedApertureCap = 0.0;
    double clusterCapFactor = 0.0;
    double proppantStressLimit = 0.0; // Pa
    int32_t permeabilityMethod = 0;
    const FluidBHContainer* proppant = nullptr; // the borehole network; null: no conductivity

    // model's values (FJoint.cpp); defaults, and no borehole network, for a
    // null model.
    static JointConductivityTerms of(const Global* model);
};

} // namespace morvellattice
