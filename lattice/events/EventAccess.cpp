// The events of the container by index, as the lattice's read interface
// hands them out.

#include "events/AEContainer.h"

#include <stdexcept>
#include <string>

namespace morvellattice {

namespace {
[[noreturn]] void outOfRange(const char* what, int64_t i, int64_t count) {
    throw std::out_of_range(std::string(what) + " index " + std::to_string(i) + " is not below the count " +
                            std::to_string(count));
}
} // namespace

const AETensionEvent* AEContainer::tensionEvent(int i) const {
    const int64_t n = int64_t(tensionEvents_.size());
    if (i < 0 || i >= n) outOfRange("Tension event", i, n);
    return tensionEvents_[size_t(i)];
}

const AESlipJoint* AEContainer::slipEvent(int i) const {
    const int64_t n = int64_t(slipEvents_.size());
    if (i < 0 || i >= n) outOfRange("Slip event", i, n);
    return slipEvents_[size_t(i)];
}

} // namespace morvellattice
