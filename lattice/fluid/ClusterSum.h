#pragma once
// One block's partial sums over the fluid joints of one perforation cluster
// (FluidJoint::updateClusterVolumes), and the terms a block keeps instead
// in the deterministic accumulation modes. Volumes in m3.

#include "core/MpiReduce.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class Clust;

struct ClusterSum {
    Clust* cluster = nullptr;
    double aboveThresholdVolume = 0.0; // joints wider than the threshold
    double proppantVolume = 0.0;       // sum of concentration x volume of those joints
    double volume = 0.0;               // every counted joint
    double volumeChange = 0.0;         // sum of volume - oldVolume
};

// A term of sum number slot.
struct SlotTerm {
    uint32_t slot;
    double value;
};

// The count sums of the blocks' terms (the first blockCount blocks, in block
// order) that one process makes of all of them, whatever the blocks and
// however the terms are spread over the processes (OrderFreeSums; collective
// when split).
inline std::vector<double> orderFreeSlotSums(const std::vector<std::vector<SlotTerm>>& blocks, size_t blockCount,
                                             size_t count, bool split) {
    OrderFreeSums sums(count);
    for (size_t b = 0; b < blockCount && b < blocks.size(); ++b)
        for (const SlotTerm& t : blocks[b])
            sums.add(t.slot, t.value);
    return sums.sums(split);
}

} // namespace morvellattice
