#pragma once
// Raised by operations whose behaviour belongs to a subsystem that this
// build does not contain yet, where answering nothing would be wrong.

#include "gorsk/Exception.h"

namespace morvellattice {

[[noreturn]] inline void notAvailable(const char* operation) {
    throw Exception("%1 is not available in this build", operation);
}

} // namespace morvellattice
