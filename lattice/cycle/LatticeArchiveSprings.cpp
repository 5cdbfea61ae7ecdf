// Item 21 of the lattice section: the largest spring length, the count and
// the packed spring records.

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/ArchiveInputDevice.h"
#include "core/BigEndian.h"
#include "core/BlockPass.h"
#include "core/DataStreamSetup.h"
#include "core/MaskedRecords.h"
#include "core/Node.h"
#include "core/PackedWriter.h"
#include "core/PooledRecords.h"
#include "core/SpringML.h"
#include "core/SpringRecordMasks.h"
#include "core/SpringRecordScan.h"
#include "core/StateVersion.h"
#include "cycle/LatticeSection.h"
#include "cycle/LatticeSectionChecks.h"
#include "cycle/LatticeSplitRestore.h"

#include "gorsk/Exception.h"

#include <QByteArray>
#include <QDataStream>

#include <algorithm>
#include <cstring>
#include <exception>
#include <istream>
#include <limits>
#include <utility>
#include <vector>

namespace morvellattice {

using namespace latticesection;

namespace {
// Bytes of the state read for one pool region of records, a chunk at a time.
constexpr size_t readBytes = size_t(32) << 20;
constexpr size_t chunkBytes = size_t(1) << 20;
// Records a participant expands at a time under masks.
constexpr size_t expandedRecords = 256;

void checkSpringEnds(const SpringML& spring, int nodeCount) {
    if (spring.end1() < 0 || spring.end1() >= nodeCount || spring.end2() < 0 || spring.end2() >= nodeCount)
        throw Exception("Unable to restore model state: spring %1 joins nodes %2 and %3 of %4 nodes", spring.id_,
                        spring.end1(), spring.end2(), nodeCount);
}

// One spring record read from the stream and appended to the lattice's
// springs; the spring is deleted when the record is refused, or passed over
// when a rank's share does not hold both its ends.
void readSpringRecord(Lattice& lattice, QDataStream& in, Spring::PackBuffers& buffers, int nodeCount,
                      LatticeSplitRestore* share) {
    SpringML* spring = new SpringML;
    try {
        spring->readState(true, &lattice, in, buffers);
        checkSpringEnds(*spring, nodeCount);
        int32_t l1 = -1, l2 = -1;
        if (share) {
            if (!share->heldEnds(spring->id_, spring->end1(), spring->end2(), lattice.nodeArray(), l1, l2)) {
                delete spring;
                return;
            }
            spring->setEnd1(l1);
            spring->setEnd2(l2);
        }
    } catch (...) {
        delete spring;
        throw;
    }
    lattice.springs().push_back(spring);
}

// The id and end nodes that open a written spring record (big-endian
// qint64 each), under masks or plain.
void recordHead(const char* data, const SpringRecordMasks* masks, int64_t head[3]) {
    char bytes[24];
    for (size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = masks ? masks->headByte(data, i) : data[i];
    for (int k = 0; k < 3; ++k)
        head[k] = readBigEndian64(bytes + 8 * k);
}

// The leading packed spring records of a restore that are whole in the state
// and have no spring model, read on the pool (the stream left behind the last
// of them); how many.
// Under masks (from minor 40) each participant expands its records, a few
// hundred at a time, to the full records that it reads.
// A rank's share keeps the records of which it holds both ends, their ends
// renumbered to its nodes.
int64_t restoreSpringBlocks(Lattice& lattice, int64_t count, int nodeCount, Archive& ar, const SpringRecordMasks* masks,
                            LatticeSplitRestore* share) {
    SpringList& springs = lattice.springs();
    std::istream& input = *ar.input();
    const SpringRecordLayout layout = SpringRecordLayout::inForce();
    std::vector<char> bytes;
    std::vector<int64_t> starts; // of the records held, and the end of the last
    std::vector<void*> memory;
    std::vector<size_t> chosen;                    // the records made, by place in the block
    std::vector<std::pair<int32_t, int32_t>> ends; // and their ends in a share
    springs.reserve(size_t(share ? share->expectedSprings(count) : count));
    int64_t restored = 0;
    size_t held = 0; // bytes read and not yet taken
    bytes.reserve(readBytes + chunkBytes);
    for (;;) {
        // A chunk at a time, where the whole plain records end is found
        // while the chunk is still in the caches.
        starts.assign(1, 0);
        int64_t at = 0;
        bool other = false; // a record read alone, or one cut short
        for (bool full = false; !full && !other;) {
            const size_t more = size_t(std::clamp<int64_t>(ar.bytesRemaining(), 0, int64_t(chunkBytes)));
            bytes.resize(held + more);
            if (more) ar.archiveBytes(bytes.data() + held, int32_t(more));
            held += more;
            while (restored + int64_t(starts.size()) - 1 < count) {
                const int64_t length = masks ? masks->plainLength(bytes.data() + at, held - size_t(at))
                                             : plainSpringRecordLength(bytes.data() + at, held - size_t(at), layout);
                if (length <= 0) {
                    other = length < 0 || more == 0;
                    break;
                }
                at += length;
                starts.push_back(at);
            }
            full = held >= readBytes || restored + int64_t(starts.size()) - 1 == count;
        }
        const size_t records = starts.size() - 1;
        chosen.clear();
        ends.clear();
        for (size_t j = 0; j < records; ++j) {
            if (!share) {
                chosen.push_back(j);
                continue;
            }
            int64_t head[3];
            recordHead(bytes.data() + starts[j], masks, head);
            int32_t l1 = -1, l2 = -1;
            if (!share->heldEnds(head[0], head[1], head[2], lattice.nodeArray(), l1, l2)) continue;
            chosen.push_back(j);
            ends.emplace_back(l1, l2);
        }
        const size_t n = chosen.size();

        // The springs in the pool memory's order of a serial read, each block
        // of records read by one participant through a stream of its own.
        memory.resize(n);
        if (n) Spring::pool().allocMany(sizeof(SpringML), n, memory.data());
        const size_t first = springs.appendForMade(n);
        const size_t block = std::max<size_t>(1, blockFor(n) / 4);
        std::vector<std::exception_ptr> failures((n + block - 1) / block);
        const size_t bad = runBlocks(n, block, [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k)
                springs.makeAt(first + k, memory[k]);
            size_t k = from;
            try {
                Spring::PackBuffers buffers;
                std::vector<char> full;
                for (size_t batch = from; batch < to; batch = std::min(to, batch + expandedRecords)) {
                    const size_t end = masks || share ? std::min(to, batch + expandedRecords) : to;
                    QByteArray span;
                    if (masks) {
                        full.clear();
                        for (size_t j = batch; j < end; ++j)
                            masks->expandTo(full, bytes.data() + starts[chosen[j]]);
                        span = QByteArray::fromRawData(full.data(), int(full.size()));
                    } else if (share) {
                        full.clear();
                        for (size_t j = batch; j < end; ++j)
                            full.insert(full.end(), bytes.data() + starts[chosen[j]],
                                        bytes.data() + starts[chosen[j] + 1]);
                        span = QByteArray::fromRawData(full.data(), int(full.size()));
                    } else {
                        span = QByteArray::fromRawData(bytes.data() + starts[batch], int(starts[end] - starts[batch]));
                    }
                    QDataStream in(span);
                    setupDataStream(in);
                    for (; k < end; ++k) {
                        SpringML& spring = *springs[first + k];
                        spring.readState(true, &lattice, in, buffers);
                        checkSpringEnds(spring, nodeCount);
                        if (share) {
                            spring.setEnd1(ends[k].first);
                            spring.setEnd2(ends[k].second);
                        }
                    }
                    if (!masks && !share) break;
                }
            } catch (...) {
                failures[from / block] = std::current_exception();
                return k;
            }
            return n;
        });
        springs.endMade(first, n);
        if (bad < n) std::rethrow_exception(failures[bad / block]);
        restored += int64_t(records);

        // The bytes after the last whole record lead the next block; after a
        // record read alone they go back to the stream.
        held -= size_t(at);
        std::memmove(bytes.data(), bytes.data() + at, held);
        if (restored == count || other) {
            if (held) input.seekg(-std::streamoff(held), std::ios::cur);
            if (!input) throw Exception(ar.damagedText());
            return restored;
        }
    }
}

} // namespace

int LatticeSection::archiveSprings(Lattice& lattice, const int& nodeCount, Archive& ar) const {
    return archiveSprings(lattice, nodeCount, ar, nullptr);
}

int LatticeSection::archiveSprings(Lattice& lattice, const int& nodeCount, Archive& ar,
                                   LatticeSplitRestore* share) const {
    if (ar.isStore()) {
        // Largest distance between the end nodes of a spring; 0 without
        // springs. A maximum is the same in any order.
        const size_t n = lattice.springs().size();
        const size_t block = std::max<size_t>(1024, blockFor(n) / 4);
        std::vector<double> longestOf((n + block - 1) / block, 0.0);
        std::vector<std::exception_ptr> failures(longestOf.size());
        const size_t bad = runBlocks(n, block, [&](size_t from, size_t to) {
            double longest = 0.0;
            for (size_t k = from; k < to; ++k) {
                const SpringML* spring = lattice.springs()[k];
                if (!spring) return k;
                try {
                    longest = std::max(
                        longest, (lattice.nodeAt(spring->end2()).pos() - lattice.nodeAt(spring->end1()).pos()).mag());
                } catch (...) {
                    failures[from / block] = std::current_exception();
                    return k;
                }
            }
            longestOf[from / block] = longest;
            return n;
        });
        if (bad < n && failures[bad / block]) std::rethrow_exception(failures[bad / block]);
        if (bad < n) throw Exception("Unable to save model state: the lattice holds an empty spring entry");
        double longest = 0.0;
        for (double l : longestOf)
            longest = std::max(longest, l);
        ar.archiveDouble(longest);
        int64_t count = int64_t(n);
        if (count > std::numeric_limits<int32_t>::max())
            throw Exception("Unable to save model state: %1 springs exceed the format's count", count);
        // Records packed on the pool, a block of springs into a buffer of its
        // own, and written block after block, a few megabytes at a time;
        // from minor 40 under the section's column masks, written before the
        // count.
        const auto pack = [&](PackedWriter& out, size_t k) {
            const SpringML* spring = lattice.springs()[k];
            spring->packStateTo(out, true, spring->end1(), spring->end2());
        };
        const size_t recordBytes = size_t(SpringML::packedSize(false, nullptr));
        const bool masked = StateVersion::inForce() >= StateVersion::maskedRecords;
        SpringRecordMasks masks;
        if (masked) {
            noteRecordMasks(masks, n, pack);
            masks.write(ar);
        }
        ar.archiveInt64(count);
        if (masked)
            writeUnderMasks(ar, masks, n, pack);
        else
            writePooledRecords(ar, n, recordBytes, pack);
        return int(count);
    }

    // The largest length serves only a split run's ghost width.
    double longest = 0.0;
    ar.archiveDouble(longest);
    if (!lattice.springs().empty()) lattice.destroySprings();
    const bool masked = StateVersion::inForce() >= StateVersion::maskedRecords;
    SpringRecordMasks masks;
    if (masked) masks.read(ar);
    const uint64_t leastBytes =
        masked ? std::max<uint64_t>(1, masks.leastBytes()) : uint64_t(SpringML::packedSize(false, nullptr));
    const int64_t count = restoredCount(ar, int64_t(0), leastBytes, "spring");
    if (count > std::numeric_limits<int32_t>::max())
        throw Exception("Unable to restore model state: %1 springs exceed the format's count", count);
    if (count == 0) return 0;

    // Records whole in memory and without a spring model are read on the
    // pool; from the first other record on, one after another from the
    // stream.
    if (share) share->setFileSpringCount(count);
    int64_t restored = ar.bytesRemaining() >= 0
                           ? restoreSpringBlocks(lattice, count, nodeCount, ar, masked ? &masks : nullptr, share)
                           : 0;
    if (restored < count && masked) {
        Spring::PackBuffers buffers;
        std::vector<char> full;
        if (ar.bytesRemaining() >= 0 && !share) lattice.springs().reserve(size_t(count));
        for (; restored < count; ++restored) {
            masks.readRecord(ar, full);
            const QByteArray record = QByteArray::fromRawData(full.data(), int(full.size()));
            QDataStream in(record);
            setupDataStream(in);
            readSpringRecord(lattice, in, buffers, nodeCount, share);
        }
    } else if (restored < count) {
        ArchiveInputDevice device(ar);
        QDataStream in(&device);
        setupDataStream(in);
        Spring::PackBuffers buffers;
        if (ar.bytesRemaining() >= 0 && !share) lattice.springs().reserve(size_t(count));
        for (; restored < count; ++restored) {
            readSpringRecord(lattice, in, buffers, nodeCount, share);
        }
    }
    lattice.springs().resetChunks();
    return int(count);
}

} // namespace morvellattice
