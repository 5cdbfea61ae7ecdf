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

class AEContainer;
class Global;
class HistContainer;
class ModelData;

namespace history {
// AEContainer::copyEventsFrom: the old lattice's events (tension and slip,
// without springs) into the new lattice's container, reset first when
// clearFirst.
void copyTensionEvents(AEContainer& events, const AEContainer& oldEvents, bool clearFirst);
// Rebinds every history of container to the entities of global.
void attachAll(HistContainer& container, Global& global);
} // namespace history

} // namespace morvellattice
