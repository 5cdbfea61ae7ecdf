// The lattice's event accessors: the ILattice slots that hand out events by
// index and the emptying of the event store.

#include "assembly/Lattice.h"

#include <stdexcept>
#include <string>

namespace morvellattice {

namespace {
[[noreturn]] void outOfRange(const char* what, int64_t i, int64_t count) {
    throw std::out_of_range(std::string(what) + " index " + std::to_string(i) + " is not below the count " +
                            std::to_string(count));
}
} // namespace

void Lattice::clearEvents() { acousticEmission_.clear(); }

const AETensionEvent* Lattice::tensionEvent(const int& i) const {
    const AETensionEventVector& events = acousticEmission_.tensionEvents_;
    const int64_t n = int64_t(events.size());
    if (i < 0 || i >= n) outOfRange("Tension event", i, n);
    return events[size_t(i)];
}

const AESlipJoint* Lattice::slipEvent(const int& i) const {
    const std::vector<AESlipJoint*>& events = acousticEmission_.slipEvents_;
    const int64_t n = int64_t(events.size());
    if (i < 0 || i >= n) outOfRange("Slip event", i, n);
    return events[size_t(i)];
}

} // namespace morvellattice
