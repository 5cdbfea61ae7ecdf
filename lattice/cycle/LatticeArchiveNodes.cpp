// Item 19 of the lattice section: the node records.

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/BigEndian.h"
#include "core/MaskedRecords.h"
#include "core/Node.h"
#include "core/PackedReader.h"
#include "core/PackedWriter.h"
#include "core/PooledRecords.h"
#include "core/RecordMask.h"
#include "core/StateVersion.h"
#include "cycle/LatticeSection.h"
#include "cycle/LatticeSectionChecks.h"
#include "cycle/LatticeSplitRestore.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace morvellattice {

using namespace latticesection;

namespace {
// A packed node record holds its velocity, then its position.
constexpr size_t positionAt = 24;
} // namespace

int LatticeSection::archiveNodes(Lattice& lattice, Archive& ar) const { return archiveNodes(lattice, ar, nullptr); }

int LatticeSection::archiveNodes(Lattice& lattice, Archive& ar, LatticeSplitRestore* share) const {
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
    if (ar.bytesRemaining() >= 0 && !share) lattice.nodeArray().reserve(size_t(count));
    // A rank's share: the records whose position is within its reach
    // (bytes 24 to 47 of a record, three big-endian doubles).
    const auto select = [&](size_t i, const char* record) {
        if (!share) return true;
        double p[3];
        for (int axis = 0; axis < 3; ++axis) {
            char word[8];
            for (size_t b = 0; b < 8; ++b)
                word[b] = mask.column(record, positionAt + size_t(axis) * 8 + b);
            const int64_t bits = readBigEndian64(word);
            std::memcpy(&p[axis], &bits, sizeof bits);
        }
        return share->keepsNode(int64_t(i), DVect3(p[0], p[1], p[2]));
    };
    // Decoded on the pool, the nodes in the pool memory's order of a
    // one-by-one read and entered in record order.
    readSelectedPooledRecords<Node>(
        ar, size_t(count), mask.varyingBytes(), select, [](void* memory, size_t) { return ::new (memory) Node; },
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
