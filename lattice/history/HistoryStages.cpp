// The history entry points of carrying a model over onto a rebuilt lattice.

#include "core/ModelTransferStages.h"

#include "history/HistContainer.h"

namespace morvellattice {
namespace history {

void attachAll(HistContainer& container, Global& global) { container.attachAll(&global); }

} // namespace history
} // namespace morvellattice
