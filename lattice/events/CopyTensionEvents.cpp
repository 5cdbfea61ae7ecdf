// Events carried over onto a lattice rebuilt by adaptive resolution.

#include "assembly/ModelTransferStages.h"
#include "events/AEContainer.h"

namespace morvellattice {

namespace history {
void copyTensionEvents(AEContainer& events, const AEContainer& oldEvents, bool clearFirst) {
    events.copyEventsFrom(oldEvents, clearFirst);
}
} // namespace history

} // namespace morvellattice
