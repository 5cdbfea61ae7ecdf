#include "core/SpringList.h"

#include "core/NotAvailable.h"

namespace morvellattice {

bool SpringList::isGhost(const const_iterator&) const {
    if (!domain()) return false;
    notAvailable("SpringList::isGhost in a decomposed run");
}

} // namespace morvellattice
