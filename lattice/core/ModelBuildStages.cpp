// The model-build entry points whose subsystems are not in this build, and
// the facade hooks. Each subsystem replaces its own entries here when it
// lands.

#include "core/ModelBuildStages.h"

#include <atomic>

namespace morvellattice {

namespace {

[[noreturn]] void unavailable(const char* operation, const char* subsystem) {
    throw StageUnavailable(operation, subsystem);
}

std::atomic<facade::EventCheck> eventCheck{nullptr};
std::atomic<facade::SpringModelPropertySetter> propertySetter{nullptr};
std::atomic<facade::NodeSumExchange> nodeSumExchange{nullptr};
std::atomic<facade::RunAbort> runAbort{nullptr};

} // namespace

namespace generation {} // namespace generation

namespace mechanics {

// buildMaterialTable and findClosestNode: mechanics/LatticeMaterials.cpp.
// applyJointSetsToSprings (the seams): mechanics/LatticeSeams.cpp.
// addJointSets: mechanics/LatticeCadLayers.cpp.
// setupSpringModels and finishSpringSetup: mechanics/SpringSetup.cpp.
// removeLooseNodes: mechanics/LooseNodes.cpp; assignJointProperties:
// mechanics/InSituStress.cpp; resetBulkModulus: mechanics/BulkModulus.cpp.
// accumulateSpringGeometry: mechanics/CriticalTimeStep.cpp.
// countClusterFluidNodes: mechanics/ClusterFluidNodes.cpp.
// computeMatrixTimeStep: mechanics/MatrixFlow.cpp; initializeTemperatures,
// applyTemperatureBoundaries, computeConductionTimeStep: mechanics/ThermalStep.cpp.
// setupCalibrationMode: mechanics/Calibration.cpp.
// prepareSeamHistories: mechanics/StimulatedArea.cpp.
void setLatticeFacePressure(Lattice&, double, int32_t, bool) { unavailable("Lattice::setFacePressure", subsystem); }

} // namespace mechanics

namespace fluidnetwork {

// createFluidNetwork and createFJoints: fluid/FluidJointGrowth.cpp.
// buildFluidTable and currentFluidValue: fluid/FluidJointTables.cpp.
void scalePressureDropWeight(FluidJoint&, double) { unavailable("FluidJoint pressure-drop weight", subsystem); }

} // namespace fluidnetwork

namespace history {

// addTimeHistory, addNodeHistory and addPlaceholder: history/HistoryStages.cpp.

} // namespace history

namespace sublattice {

void create(Global&, ModelData&) { unavailable("SBLattice::create", subsystem); }
bool isActive(const SBLattice&) { unavailable("SBLattice active flag", subsystem); }
double criticalTimeStep(SBLattice&) { unavailable("SBLattice::criticalTimeStep", subsystem); }
void setStepRatio(double) { unavailable("SBLattice::stepRatio", subsystem); }

} // namespace sublattice

namespace facade {

void installEventCheck(EventCheck check) { eventCheck.store(check); }
void installSpringModelPropertySetter(SpringModelPropertySetter setter) { propertySetter.store(setter); }

bool checkGuiEvents() {
    const EventCheck check = eventCheck.load();
    return check ? check() : true;
}

bool setSpringModelProperty(const QString& modelName, int index, double value) {
    const SpringModelPropertySetter setter = propertySetter.load();
    return setter ? setter(modelName, index, value) : false;
}

void installNodeSumExchange(NodeSumExchange exchange) { nodeSumExchange.store(exchange); }

void exchangeNodeSums(int kind) {
    if (const NodeSumExchange exchange = nodeSumExchange.load()) exchange(kind);
}

void installRunAbort(RunAbort abort) { runAbort.store(abort); }

void abortRun() {
    if (const RunAbort abort = runAbort.load()) abort();
}

} // namespace facade

} // namespace morvellattice
