// The model-transfer entry points whose subsystems are not in this build.
// Each subsystem replaces its own entries here when it lands.

#include "core/ModelTransferStages.h"

namespace morvellattice {

namespace {
[[noreturn]] void unavailable(const char* operation, const char* subsystem) {
    throw StageUnavailable(operation, subsystem);
}
} // namespace

namespace mechanics {
void recreateFluidJoints(Lattice&, Global&, ModelData*, bool, bool) {
    unavailable("Lattice::recreateFluidJoints", subsystem);
}
void recomputeSpringForces(Lattice&) { unavailable("Lattice::recomputeSpringForces", subsystem); }
} // namespace mechanics

namespace fluidnetwork {
void recreateBoreholeNodes(FluidBorehole&) { unavailable("FluidBorehole::recreateNodes", subsystem); }
} // namespace fluidnetwork

namespace history {
void copyTensionEvents(Lattice&, const Lattice&, bool) { unavailable("Lattice::copyTensionEvents", subsystem); }
void attachAll(HistContainer&, Global&) { unavailable("HistContainer::attachAll", subsystem); }
} // namespace history

} // namespace morvellattice
