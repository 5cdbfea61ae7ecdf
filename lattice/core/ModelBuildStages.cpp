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

} // namespace

namespace generation {


} // namespace generation

namespace mechanics {

// buildMaterialTable and findClosestNode: mechanics/LatticeMaterials.cpp.
void applyJointSetsToSprings(Lattice&, SpringList&, const SpringFilter*, NodeArray&, double, double, double, double,
                             double, double, const JointSet*) {
    unavailable("Lattice::applyJointSetsToSprings", subsystem);
}
// addJointSets: mechanics/LatticeCadLayers.cpp.
void setupSpringModels(Lattice&, Global&, ModelData&, std::vector<ResolutionSpecification>&) {
    unavailable("Lattice::setupSpringModels", subsystem);
}
void finishSpringSetup(Lattice&) { unavailable("Lattice::finishSpringSetup", subsystem); }
void removeLooseNodes(Lattice&, bool) { unavailable("Lattice::removeLooseNodes", subsystem); }
void assignJointProperties(Lattice&, Global&, ModelData&, SpringList&, const SpringFilter*, NodeArray&, bool) {
    unavailable("Lattice::assignJointProperties", subsystem);
}
void resetBulkModulus(Lattice&, Global&) { unavailable("Lattice::resetBulkModulus", subsystem); }
double accumulateSpringGeometry(Lattice&, Global&) { unavailable("Lattice::accumulateSpringGeometry", subsystem); }
void countClusterFluidNodes(Lattice&) { unavailable("Lattice::countClusterFluidNodes", subsystem); }
void computeMatrixTimeStep(Lattice&, Global&) { unavailable("Lattice::computeMatrixTimeStep", subsystem); }
void initializeTemperatures(Lattice&) { unavailable("Lattice::initializeTemperatures", subsystem); }
void applyTemperatureBoundaries(Lattice&) { unavailable("Lattice::applyTemperatureBoundaries", subsystem); }
void computeConductionTimeStep(Lattice&) { unavailable("Lattice::computeConductionTimeStep", subsystem); }
void setupCalibrationMode(Lattice&, Global&) { unavailable("Lattice::setupCalibrationMode", subsystem); }
void prepareSeamHistories(Lattice&, ModelData&) { unavailable("Lattice::prepareSeamHistories", subsystem); }

} // namespace mechanics

namespace fluidnetwork {

void createFluidNetwork(Global&) { unavailable("FluidJoint::FluidJoint", subsystem); }
void buildFluidTable(FluidJoint&, ModelData&) { unavailable("FluidJoint::buildFluidTable", subsystem); }
void createFJoints(FluidJoint&, ModelData&, std::vector<SpringML*>&) {
    unavailable("FluidJoint::createFJoints", subsystem);
}
void buildFlowCalibrationTable(FluidJoint&, Global&, ModelData&, std::vector<SpringML*>&) {
    unavailable("FluidJoint::buildFlowCalibrationTable", subsystem);
}
void mapClusterFluidJoints(FluidJoint&) { unavailable("FluidJoint::mapClusterFluidJoints", subsystem); }
double currentFluidValue(const FluidJoint&) { unavailable("FluidJoint current fluid record", subsystem); }
void scalePressureDropWeight(FluidJoint&, double) { unavailable("FluidJoint pressure-drop weight", subsystem); }
IBoreholeFlowServices& boreholeFlowServices(Global&) { unavailable("Clust borehole flow services", subsystem); }
void setupStages(StageSetup&, Global&, ModelData&) { unavailable("StageSetup::setup", subsystem); }

} // namespace fluidnetwork

namespace history {

void addTimeHistory(HistContainer&, Global&) { unavailable("TimeHist", subsystem); }
void addNodeHistory(HistContainer&, NodeHistoryKind kind, int32_t, Lattice&, int64_t) {
    switch (kind) {
    case NodeHistoryKind::Velocity:
        unavailable("VelHist", subsystem);
    case NodeHistoryKind::Displacement:
        unavailable("DispHist", subsystem);
    default:
        unavailable("TotalDispHist", subsystem);
    }
}
void setupHistory(Global&, int32_t, const History&, ModelData&) { unavailable("Global::setupHistory", subsystem); }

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

} // namespace facade

} // namespace morvellattice
