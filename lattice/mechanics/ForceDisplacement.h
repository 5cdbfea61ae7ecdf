#pragma once
// Hooks of the force-displacement step (Lattice::forceDisplacementStep,
// mechanics/ForceDisplacement.cpp) into acoustic emission. The event store
// installs them; without them no tension event is recorded.

#include <cstdint>

namespace morvellattice {

class Lattice;
class SpringML;

struct TensionEventOps {
    // Before the parallel pass: one new-break buffer per worker.
    void (*prepareWorkerBuffers)(Lattice& lattice, int32_t workers) = nullptr;
    // A spring broke on worker workerIndex; radius (m) of the event source.
    void (*createTensionEvent)(Lattice& lattice, SpringML& spring, int32_t workerIndex, double radius) = nullptr;
    // After the breakage: the workers' new breaks merged, then turned into
    // tension events.
    void (*mergeNewBreaks)(Lattice& lattice) = nullptr;
    void (*createTensionEvents)(Lattice& lattice) = nullptr;
};

class ForceDisplacement {
public:
    // Installs the operations (not owned; must outlive their use); null
    // removes them.
    static void installTensionEvents(const TensionEventOps* ops);
    static const TensionEventOps* tensionEvents();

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
