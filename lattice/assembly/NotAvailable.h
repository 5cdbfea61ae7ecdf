#pragma once
// Raised by operations whose behaviour belongs to a subsystem that this
// build does not contain yet, where answering nothing would be wrong. The
// waiting operations are listed in assembly/PendingStages.h.

#include "assembly/PendingStages.h"
#include "gorsk/Exception.h"

namespace morvellattice {

// Exception "<operation> is not available in this build".
[[noreturn]] inline void notAvailable(const char* operation) {
    throw Exception("%1 is not available in this build", operation);
}

[[noreturn]] inline void notAvailable(PendingStage stage) { notAvailable(pendingEntry(stage).operation); }

} // namespace morvellattice
