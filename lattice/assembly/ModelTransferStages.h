#pragma once
// Entry points that carry a running model over onto a newly generated
// lattice (adaptive resolution, initial-state replay) and belong to other
// subsystems: the histories; each is defined in its own subsystem
// (events/CopyTensionEvents.cpp, history/HistoryStages.cpp). The springs'
// forces are recomputed by the lattice's LatticeServices
// (mechanics/LatticeServices.h).
//
// All of them run on the thread that drives the model.

#include "assembly/ModelBuildStages.h"

namespace morvellattice {

class Global;
class HistContainer;
class Lattice;
class ModelData;

namespace history {
// AEContainer::copyEventsFrom: oldLattice's events (tension and slip,
// without springs) into lattice's container, reset first when clearFirst.
void copyTensionEvents(Lattice& lattice, const Lattice& oldLattice, bool clearFirst);
// Rebinds every history of container to the entities of global.
void attachAll(HistContainer& container, Global& global);
} // namespace history

} // namespace morvellattice
