// Item 19 of the lattice section: the node records.

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/MaskedRecords.h"
#include "core/Node.h"
#include "core/PackedReader.h"
#include "core/PackedWriter.h"
#include "core/PooledRecords.h"
#include "core/RecordMask.h"
#include "core/StateVersion.h"
#include "cycle/LatticeSection.h"
#include "cycle/LatticeSectionChecks.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <vector>

namespace morvellattice {

using namespace latticesection;

int LatticeSection::archiveNodes(Lattice& lattice, Archive& ar) const {
    const Lattice::RunSettings& run = lattice.runSettings();
    // Every record has the length of a fresh node's; records move to and from
    // the archive a few megabytes at a time.
    const int length = Node::packedBytes();

    // From minor 40 the columns equal in every node record stand once, in a
    // mask before the count.
    const bool masked = StateVersion::inForce() >= StateVersion::maskedRecords;
    RecordMask mask{size_t(length)};
    if (ar.isStore()) {
        const int32_t count = storedCount(lattice.nodeArray().size(), "node");
        // Packed on the pool, a block of nodes into a buffer of its own, and
        // written block after block.
        const auto pack = [&](PackedWriter& out, size_t k) {
            const Node* node = lattice.nodeArray()[k];
            if (!node) throw Exception("Unable to save model state: the lattice holds an empty node entry");
            node->packStateTo(out);
        };
        if (masked) {
            noteRecordMasks(mask, size_t(count), pack);
            mask.write(ar);
        }
        int32_t written = count;
        ar.archiveInt32(written);
        if (masked)
            writeUnderMasks(ar, mask, size_t(count), pack);
        else
            writePooledRecords(ar, size_t(count), size_t(length), pack);
        return count;
    }

    if (masked) mask.read(ar, size_t(length), "node");
    const int32_t count = restoredCount(ar, int32_t(0), std::max<uint64_t>(1, mask.varyingBytes()), "node");
    if (!lattice.nodeArray().empty()) lattice.destroyNodes();
    if (ar.bytesRemaining() >= 0) lattice.nodeArray().reserve(size_t(count));
    // Decoded on the pool, the nodes in the pool memory's order of a
    // one-by-one read and entered in record order.
    readPooledRecords<Node>(
        ar, size_t(count), mask.varyingBytes(), [](void* memory, size_t) { return ::new (memory) Node; },
        [&](Node& node, size_t i, const char* record) {
            thread_local std::vector<char> full;
            if (masked) {
                full.resize(size_t(length));
                mask.expand(record, full.data());
                record = full.data();
            }
            PackedReader in(record, size_t(length));
            node.unpackStateFrom(in);
            if (node.material() < 0 || node.material() >= run.materialCount)
                throw Exception("Unable to restore model state: node %1 has material %2 of %3 lattice materials",
                                int64_t(i), node.material(), run.materialCount);
        },
        [&](Node* node) { lattice.nodeArray().push_back(node); });
    lattice.nodeArray().resetChunks();
    return count;
}

} // namespace morvellattice
