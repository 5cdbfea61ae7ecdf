// Events carried over onto a lattice rebuilt by adaptive resolution.

#include "assembly/Lattice.h"
#include "assembly/ModelTransferStages.h"
#include "events/AEContainer.h"

namespace morvellattice {

namespace history {
void copyTensionEvents(Lattice& lattice, const Lattice& oldLattice, bool clearFirst) {
    lattice.acousticEmission().copyEventsFrom(oldLattice.acousticEmission(), clearFirst);
}
} // namespace history

} // namespace morvellattice
