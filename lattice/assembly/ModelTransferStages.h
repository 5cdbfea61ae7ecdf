#pragma once
// Entry points that carry a running model over onto a newly generated
// lattice (adaptive resolution, initial-state replay) and belong to other
// subsystems: the mechanics and the histories; each is defined in its own
// subsystem (mechanics/LatticeServices.cpp,
// events/CopyTensionEvents.cpp, history/HistoryStages.cpp).
//
// All of them run on the thread that drives the model.

#include "assembly/ModelBuildStages.h"

namespace morvellattice {

class Global;
class HistContainer;
class Lattice;
class ModelData;

namespace mechanics {
// Recomputes the springs' force terms from the current node positions.
void recomputeSpringForces(Lattice& lattice);
} // namespace mechanics

namespace history {
// AEContainer::copyEventsFrom: oldLattice's events (tension and slip,
// without springs) into lattice's container, reset first when clearFirst.
void copyTensionEvents(Lattice& lattice, const Lattice& oldLattice, bool clearFirst);
// Rebinds every history of container to the entities of global.
void attachAll(HistContainer& container, Global& global);
} // namespace history

} // namespace morvellattice
