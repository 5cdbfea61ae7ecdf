// The model-build entry points that belong to no other subsystem's files.

#include "assembly/ModelBuildStages.h"

#include "core/ProcessDomain.h"

namespace morvellattice {

namespace generation {} // namespace generation

namespace mechanics {

// findClosestNode: mechanics/LatticeMaterials.cpp.
// applyJointSetsToSprings (the seams): mechanics/LatticeSeams.cpp.
// addJointSets: mechanics/LatticeCadLayers.cpp.
// setupSpringModels and finishSpringSetup: mechanics/SpringSetup.cpp.
// removeLooseNodes: mechanics/LooseNodes.cpp; assignJointProperties:
// mechanics/InSituStress.cpp; balanceInitialForces:
// mechanics/InitialForceBalance.cpp; resetBulkModulus: mechanics/BulkModulus.cpp.
// countClusterFluidNodes: mechanics/ClusterFluidNodes.cpp.
// computeMatrixTimeStep: mechanics/MatrixFlow.cpp.
// setupCalibrationMode: mechanics/Calibration.cpp.
// prepareSeamHistories: mechanics/StimulatedArea.cpp.

} // namespace mechanics

namespace fluidnetwork {

// createFluidNetwork and createFJoints: fluid/FluidJointGrowth.cpp.
// buildFluidTable, currentFluidValue and scalePressureDropWeight:
// fluid/FluidJointTables.cpp.

} // namespace fluidnetwork

namespace history {

// addTimeHistory, addNodeHistory and addPlaceholder: history/HistoryStages.cpp.

} // namespace history

// The sub-lattice entry points: sublattice/SBLatticeStages.cpp.

} // namespace morvellattice
