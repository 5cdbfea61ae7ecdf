// The model-transfer entry points whose subsystems are not in this build.
// Each subsystem replaces its own entries here when it lands.

#include "core/ModelTransferStages.h"

namespace morvellattice {

namespace {
[[noreturn]] void unavailable(const char* operation, const char* subsystem) {
    throw StageUnavailable(operation, subsystem);
}
} // namespace

// mechanics::recreateFluidJoints: mechanics/CrackTransfer.cpp;
// mechanics::recomputeSpringForces: mechanics/LatticeServices.cpp;
// history::copyTensionEvents: events/CopyTensionEvents.cpp;
// history::attachAll: history/HistoryStages.cpp.

namespace fluidnetwork {
void recreateBoreholeNodes(FluidBorehole&) { unavailable("FluidBorehole::recreateNodes", subsystem); }
} // namespace fluidnetwork

} // namespace morvellattice
