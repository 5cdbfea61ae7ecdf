#include "core/SpringList.h"

#include "core/NotAvailable.h"

namespace morvellattice {

bool SpringList::isGhost(const const_iterator&) const {
    if (!domain()) return false;
    notAvailable(PendingStage::DecomposedSpringGhosts);
}

} // namespace morvellattice
