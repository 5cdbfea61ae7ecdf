#pragma once
// The threaded container of slip events (pointers, not owned), used as the
// working list of the slip-event combination. Chunk size 1000 there.

#include "core/MultiContainer.h"
#include "events/AESlipJoint.h"

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class RunControl;

class AESlipJointVector : public morvel::MultiContainer<AESlipJoint> {
public:
    static constexpr uint64_t combineChunkSize = 1000;

    // Merges events until a pass merges nothing. A pass takes each position
    // i in order and offers it every later event j with count 1
    // (AESlipJoint::tryMerge); a taken event's names join i's, the event is
    // destroyed and removed, so the next one is tested at the same j.
    // Events merged into others are owned by this list (destroyed here);
    // the survivors keep their order.
    // reportProgress: step k counts the positions visited over all passes;
    // the percentage 100 k / n (n the current size; 0 while 100 k < n, so
    // later passes go above 100) is sent to output (none: null) with an
    // empty text whenever it rises, followed by run's event check.
    void combine(bool reportProgress, morvel::IKernelOutput* output, RunControl& run);
};

} // namespace morvellattice
