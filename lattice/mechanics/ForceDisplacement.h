#pragma once
// Constants of the force-displacement step (Lattice::forceDisplacementStep,
// mechanics/ForceDisplacement.cpp). Breaks become tension events of the
// lattice's acoustic-emission container (events/AEContainer.h).

#include <cstdint>

namespace morvellattice {

class ForceDisplacement {
public:
    // Latency lists longer than this process pending interface events after
    // each append.
    static constexpr int latencyListEventThreshold = 400;
    static constexpr const char* fdTimer = "FD time";
    static constexpr const char* breakageTimer = "Spring breakage time";
    static constexpr const char* nodeForcesCommTimer = "Node forces comm time";
    static constexpr const char* fluidJointCommTimer = "FJoint comm time";
    static constexpr const char* clusterCommTimer = "Cluster mech cycle comm time";
};

} // namespace morvellattice
