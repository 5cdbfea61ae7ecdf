#include "history/HistContainer.h"

namespace morvellattice {

void HistContainer::getRecord(int32_t index, double* buffer, uint32_t count) {
    if (!buffer || count != static_cast<uint32_t>(numPerRecord_) || index >= numRecords_) return;
    // Without sampled records there is nothing past the guards.
}

} // namespace morvellattice
