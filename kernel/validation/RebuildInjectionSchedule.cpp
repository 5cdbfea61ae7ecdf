// Kernel::rebuildInjectionSchedule: the borehole's stages and intervals
// taken again from the description held by the model.

#include "core/Kernel.h"

#include "cycle/LatticeInterface.h"

namespace morvellattice {

void Kernel::rebuildInjectionSchedule(int index) { lattice_->rebuildInjectionSchedule(index); }

} // namespace morvellattice
