/*
 * Saves and restores a velocity source through one routine, so both directions share the field
 * order. The two part at the node list, where a restore checks each value before using it as an
 * index.
 */
#include "core/SourceElement.h"

#include "core/Archive.h"

#include "gorsk/Exception.h"

namespace morvellattice {

void SourceElement::archive(Archive& ar, int64_t nodeCount) {
    ar.archiveInt32(axis);
    ar.archiveVector3(corner1);
    ar.archiveVector3(corner2);
    ar.archiveDouble(amplitude);
    ar.archiveDouble(period);
    if (ar.isStore()) {
        int32_t count = int32_t(nodes.size());
        ar.archiveInt32(count);
        for (int32_t index : nodes) {
            // The archive takes a 64-bit variable, so each 32-bit index is widened into a copy
            // first.
            int64_t stored = index;
            ar.archiveInt64(stored);
        }
        return;
    }

    if (axis < 0 || axis > 2)
        throw Exception("Unable to restore model state: the velocity source drives axis %1", axis);
    int32_t count = 0;
    ar.archiveCount(count, sizeof(int64_t));
    nodes.clear();
    // Grown as read when the stream cannot tell how much is left.
    if (ar.bytesRemaining() >= 0) nodes.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        int64_t stored = 0;
        ar.archiveInt64(stored);
        // Compared before narrowing: 4294967296 cut to 32 bits would be 0 and pass for the first
        // node.
        if (stored < 0 || stored >= nodeCount)
            throw Exception("Unable to restore model state: the velocity source names node %1 of %2 nodes", stored,
                            nodeCount);
        const int32_t index = int32_t(stored);
        nodes.push_back(index);
    }
}

} // namespace morvellattice
