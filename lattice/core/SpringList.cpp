#include "core/SpringList.h"

#include "assembly/NotAvailable.h"

namespace morvellattice {

bool SpringList::isGhost(const const_iterator&) const {
    if (!domain()) return false;
    notAvailable(PendingStage::DecomposedSpringGhosts);
}

} // namespace morvellattice
