// Item 19 of the lattice section: the node records.

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/Node.h"
#include "core/PackedReader.h"
#include "core/PackedWriter.h"
#include "core/PooledRecords.h"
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

    if (ar.isStore()) {
        const int32_t count = storedCount(lattice.nodeArray().size(), "node");
        int32_t written = count;
        ar.archiveInt32(written);
        // Packed on the pool, a block of nodes into a buffer of its own, and
        // written block after block.
        writePooledRecords(ar, size_t(count), size_t(length), [&](PackedWriter& out, size_t k) {
            const Node* node = lattice.nodeArray()[k];
            if (!node) throw Exception("Unable to save model state: the lattice holds an empty node entry");
            node->packStateTo(out);
        });
        return count;
    }

    const int32_t count = restoredCount(ar, int32_t(0), uint64_t(length), "node");
    if (!lattice.nodeArray().empty()) lattice.destroyNodes();
    if (ar.bytesRemaining() >= 0) lattice.nodeArray().reserve(size_t(count));
    // Decoded on the pool, the nodes in the pool memory's order of a
    // one-by-one read and entered in record order.
    readPooledRecords<Node>(
        ar, size_t(count), size_t(length), [](void* memory, size_t) { return ::new (memory) Node; },
        [&](Node& node, size_t i, const char* record) {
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
