#pragma once
// True while the kernel holds no lattice model: the record dialogs that
// shape the model's build are editable only then.

#include "core/Kernel.h"

namespace morvellattice {

inline bool noLatticeModel() { return !Kernel::me_ || !Kernel::me_->getGlobal(); }

} // namespace morvellattice
