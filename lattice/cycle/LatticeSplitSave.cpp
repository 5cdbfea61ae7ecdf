#include "cycle/LatticeSplitSave.h"

#include "assembly/LatticeFailures.h"
#include "assembly/LatticeRunSettings.h"
#include "assembly/LatticeStores.h"
#include "core/Archive.h"
#include "core/BigEndian.h"
#include "core/MPIRecordMerge.h"
#include "core/MaskedRecords.h"
#include "core/MpiReduce.h"
#include "core/Node.h"
#include "core/PackedWriter.h"
#include "core/RecordMask.h"
#include "core/SourceElement.h"
#include "core/SpringML.h"
#include "core/SpringRecordMasks.h"
#include "core/StateVersion.h"
#include "decomposition/MPIDomainSimple.h"
#include "mechanics/StimulatedArea.h"

#include "gorsk/Exception.h"

#include <QByteArray>
#include <mpi.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <vector>

namespace morvellattice {

namespace {

// A spring record opens with its id and its two end nodes (big-endian
// qint64 each).
constexpr int32_t springHeadBytes = 24;
// ... then its flag word (int32) and its broken state (one byte).
constexpr int32_t springFlagsByte = 24;
constexpr int32_t springBrokenByte = 28;
// The once-only marks of the area sums, which only the process that owns a
// boundary spring sets.
constexpr uint32_t countedMarks = StimulatedArea::slippedActive | StimulatedArea::slippedConductive |
                                  StimulatedArea::brokenActive | StimulatedArea::brokenConductive |
                                  StimulatedArea::brokenCounted | StimulatedArea::jointedCounted;

// The failure where it happened, "on another process" elsewhere.
void agree(const std::exception_ptr& failure) {
    mpiAgree(failure, "Unable to save model state: saving the lattice failed on another process");
}

// A latency entry as gathered: its time, its place in the restored file's
// list (-1 for one since), its spring's place among its step's breaks and
// number in that file. One process holds the restored entries in the file's
// order, then the others in break order: by time, in a step by place, then
// by spring.
struct LatencyEntry {
    double time;
    int64_t fileOrder;
    double place;
    int64_t spring;
    bool operator<(const LatencyEntry& o) const {
        if ((fileOrder >= 0) != (o.fileOrder >= 0)) return fileOrder >= 0;
        if (fileOrder >= 0) return fileOrder < o.fileOrder;
        if (time != o.time) return time < o.time;
        return place != o.place ? place < o.place : spring < o.spring;
    }
};

// Records merged on rank 0 at a time, and the chunk of records a process
// sends at a time: rank 0 holds a batch and a chunk of every process beside
// its model.
constexpr size_t batchBytes = size_t(4) << 20;
constexpr size_t chunkBytes = size_t(1) << 20;
// A batch's room: its bytes and a record past them.
constexpr size_t batchRoom = batchBytes + (size_t(64) << 10);
const char* const failedElsewhere = "Unable to save model state: saving the lattice failed on another process";

// A boundary spring comes from both its processes: copies join the same two
// nodes.
bool sameSpring(const MPIRecordMerge::Copy& x, const MPIRecordMerge::Copy& y) {
    return x.length >= springHeadBytes && y.length >= springHeadBytes && std::memcmp(x.bytes + 8, y.bytes + 8, 16) == 0;
}

// The kept copy carries the marks of every copy.
void joinMarks(char* kept, const MPIRecordMerge::Copy& copy) {
    if (copy.length <= springBrokenByte) return;
    const uint32_t marks = uint32_t(readBigEndian32(copy.bytes + springFlagsByte)) & countedMarks;
    writeBigEndian32(kept + springFlagsByte, int32_t(uint32_t(readBigEndian32(kept + springFlagsByte)) | marks));
}

} // namespace

// Merged records in key order: their bytes back to back and a key (a node's
// global id) or number (a spring's in the file) each.
struct LatticeSplitSave::Batch {
    Batch() { bytes.reserve(batchRoom); }
    std::vector<char> bytes;
    std::vector<size_t> starts{0};
    std::vector<int64_t> keys;
    size_t size() const { return keys.size(); }
    const char* at(size_t k) const { return bytes.data() + starts[k]; }
    size_t length(size_t k) const { return starts[k + 1] - starts[k]; }
    bool full() const { return bytes.size() >= batchBytes; }
    void add(const char* record, size_t length, int64_t key) {
        bytes.insert(bytes.end(), record, record + length);
        starts.push_back(bytes.size());
        keys.push_back(key);
    }
    void clear() {
        bytes.clear();
        starts.assign(1, 0);
        keys.clear();
    }
};

template <typename Flush> void LatticeSplitSave::mergeNodes(Flush flush) const {
    Batch batch;
    const int32_t length = Node::packedBytes();
    nodeMerge_->pass(
        [&](size_t i, std::vector<char>& out) { packNode(nodeIndex_[i], out); },
        [&](const MPIRecordMerge::Copy* copies, size_t n) {
            const MPIRecordMerge::Copy& c = copies[0];
            for (size_t i = 1; i < n; ++i)
                if (copies[i].length != c.length || std::memcmp(copies[i].bytes, c.bytes, size_t(c.length)) != 0)
                    throw Exception("Unable to save model state: processes %1 and %2 hold node %3 with other records",
                                    c.rank, copies[i].rank, c.key);
            if (c.length != length)
                throw Exception("Unable to save model state: node %1 came with a record of %2 bytes, not %3", c.key,
                                int64_t(c.length), int64_t(length));
            batch.add(c.bytes, size_t(c.length), c.key);
            if (batch.full()) {
                flush(batch, false);
                batch.clear();
            }
        },
        [&] { flush(batch, true); }, failedElsewhere);
}

template <typename Flush> void LatticeSplitSave::mergeSprings(Flush flush) const {
    Batch batch;
    std::vector<char> joined;
    int64_t next = firstNewNumber_;
    springMerge_->pass(
        [&](size_t i, std::vector<char>& out) { packSpringRecord(*springs_[i], out); },
        [&](const MPIRecordMerge::Copy* copies, size_t n) {
            const MPIRecordMerge::Copy& c = copies[0];
            if (c.length <= springBrokenByte)
                throw Exception("Unable to save model state: spring %1 came with a record of %2 bytes", c.key,
                                int64_t(c.length));
            const char* record = c.bytes;
            if (n > 1) {
                joined.assign(c.bytes, c.bytes + c.length);
                for (size_t i = 1; i < n; ++i) {
                    if (!sameSpring(c, copies[i]))
                        throw Exception("Unable to save model state: processes %1 and %2 hold spring %3 between other "
                                        "nodes",
                                        c.rank, copies[i].rank, c.key);
                    joinMarks(joined.data(), copies[i]);
                }
                record = joined.data();
            }
            // A spring keeps its number in the file the split restored; one
            // that file did not hold takes the next after its numbers.
            batch.add(record, size_t(c.length), c.key >= 0 ? c.key : next++);
            if (batch.full()) {
                flush(batch, false);
                batch.clear();
            }
        },
        [&] { flush(batch, true); }, failedElsewhere);
}

void LatticeSplitSave::packNode(size_t n, std::vector<char>& out) const {
    scratch_.clear();
    stores_.nodes[n]->packStateTo(scratch_);
    out.insert(out.end(), scratch_.data(), scratch_.data() + scratch_.size());
}

void LatticeSplitSave::packSpringRecord(const SpringML& spring, std::vector<char>& out) const {
    const int64_t g = domain_.springGlobalId(spring.id_);
    const int64_t g1 = domain_.nodeGlobalId(spring.end1()), g2 = domain_.nodeGlobalId(spring.end2());
    scratch_.clear();
    spring.packStateTo(scratch_, true, g1, g2);
    // The record carries its global id in its id's place (rank 0 numbers
    // it).
    const size_t at = out.size();
    out.insert(out.end(), scratch_.data(), scratch_.data() + scratch_.size());
    if (scratch_.size() >= 8) writeBigEndian64(out.data() + at, g);
}

int64_t LatticeSplitSave::nodePosition(int64_t global) const {
    if (nodeIdsArePositions_) return global >= 0 && global < nodeCount_ ? global : -1;
    const auto it = std::lower_bound(nodeIds_.begin(), nodeIds_.end(), global);
    return it != nodeIds_.end() && *it == global ? int64_t(it - nodeIds_.begin()) : -1;
}

void LatticeSplitSave::packSpring(PackedWriter& out, const Batch& batch, size_t k) const {
    const char* r = batch.at(k);
    char head[springHeadBytes];
    writeBigEndian64(head, batch.keys[k]);
    writeBigEndian64(head + 8, nodePosition(readBigEndian64(r + 8)));
    writeBigEndian64(head + 16, nodePosition(readBigEndian64(r + 16)));
    out.writeRawData(head, springHeadBytes);
    out.writeRawData(r + springHeadBytes, batch.length(k) - springHeadBytes);
}

void LatticeSplitSave::reduceNodes(const std::vector<int64_t>& keys) {
    // The first record in key order is the mask's reference: the smallest
    // key's process sends it to every process.
    const int32_t length = Node::packedBytes();
    int rank = 0, size = 1;
    mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
    mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
    size_t smallest = 0;
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i] < keys[smallest]) smallest = i;
    long long least = keys.empty() ? LLONG_MAX : (long long)keys[smallest], leastOfAll = LLONG_MAX;
    mpiCheck(MPI_Allreduce(&least, &leastOfAll, 1, MPI_LONG_LONG, MPI_MIN, MPI_COMM_WORLD), "MPI_Allreduce");
    int holder = !keys.empty() && least == leastOfAll ? rank : size, firstHolder = size;
    mpiCheck(MPI_Allreduce(&holder, &firstHolder, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD), "MPI_Allreduce");

    // Each process's record mask against the reference, or-ed on rank 0:
    // the columns any record varies in, as one merge of all would find.
    if (masked_ && firstHolder < size) {
        std::vector<char> reference(size_t(length), 0);
        std::exception_ptr failure;
        try {
            if (rank == firstHolder) {
                PackedWriter out;
                stores_.nodes[nodeIndex_[smallest]]->packStateTo(out);
                if (out.size() != size_t(length))
                    throw Exception("Unable to save model state: node %1 came with a record of %2 bytes, not %3",
                                    keys[smallest], int64_t(out.size()), int64_t(length));
                std::memcpy(reference.data(), out.data(), reference.size());
            }
        } catch (...) {
            failure = std::current_exception();
        }
        agree(failure);
        mpiCheck(MPI_Bcast(reference.data(), length, MPI_BYTE, firstHolder, MPI_COMM_WORLD), "MPI_Bcast");
        RecordMask mask{size_t(length)};
        mask.setReference(reference.data(), reference.size());
        try {
            noteMoreRecords(mask, nodeIndex_.size(),
                            [&](PackedWriter& out, size_t k) { stores_.nodes[nodeIndex_[k]]->packStateTo(out); });
        } catch (...) {
            failure = std::current_exception();
        }
        agree(failure);
        nodeMask_ = mask;
        mpiCheck(MPI_Reduce(rank == 0 ? MPI_IN_PLACE : mask.differences(), nodeMask_.differences(), length, MPI_BYTE,
                            MPI_BOR, 0, MPI_COMM_WORLD),
                 "MPI_Reduce");
        nodeMask_.finish();
    }

    // The nodes' global ids in record order on rank 0.
    int count = int(keys.size());
    std::vector<int> counts(size_t(rank == 0 ? size : 0)), starts;
    mpiCheck(MPI_Gather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, 0, MPI_COMM_WORLD), "MPI_Gather");
    long long held = count, total = 0;
    mpiCheck(MPI_Allreduce(&held, &total, 1, MPI_LONG_LONG, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
    if (total > (long long)INT32_MAX)
        throw Exception("Unable to save model state: %1 nodes exceed the format's count", int64_t(total));
    int at = 0;
    for (const int c : counts) {
        starts.push_back(at);
        at += c;
    }
    if (rank == 0) nodeIds_.resize(size_t(total));
    mpiCheck(MPI_Gatherv(keys.data(), count, MPI_LONG_LONG, nodeIds_.data(), counts.data(), starts.data(),
                         MPI_LONG_LONG, 0, MPI_COMM_WORLD),
             "MPI_Gatherv");
    if (rank != 0) return;
    std::sort(nodeIds_.begin(), nodeIds_.end());
    nodeIds_.erase(std::unique(nodeIds_.begin(), nodeIds_.end()), nodeIds_.end());
    nodeCount_ = int64_t(nodeIds_.size());
    for (size_t k = 0; k < nodeIds_.size() && nodeIdsArePositions_; ++k)
        nodeIdsArePositions_ = nodeIds_[k] == int64_t(k);
    if (nodeIdsArePositions_) std::vector<int64_t>().swap(nodeIds_);
}

std::vector<int64_t> LatticeSplitSave::gatherNamedSprings(const std::vector<int64_t>& named) {
    int rank = 0, size = 1;
    mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
    mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
    long long held = (long long)named.size(), total = 0;
    mpiCheck(MPI_Allreduce(&held, &total, 1, MPI_LONG_LONG, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
    if (total > (long long)INT32_MAX)
        throw Exception("Unable to save model state: the sections name %1 springs, more than one gather holds",
                        int64_t(total));
    int count = int(named.size());
    std::vector<int> counts(size_t(rank == 0 ? size : 0)), starts;
    mpiCheck(MPI_Gather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, 0, MPI_COMM_WORLD), "MPI_Gather");
    int at = 0;
    for (const int c : counts) {
        starts.push_back(at);
        at += c;
    }
    std::vector<int64_t> all(size_t(rank == 0 ? total : 0));
    mpiCheck(MPI_Gatherv(named.data(), count, MPI_LONG_LONG, all.data(), counts.data(), starts.data(), MPI_LONG_LONG, 0,
                         MPI_COMM_WORLD),
             "MPI_Gatherv");
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

LatticeSplitSave::LatticeSplitSave(const LatticeStores& stores, SavedSpringIds& savedSpringIds,
                                   const std::vector<int64_t>& namedSprings, const LatticeRunSettings& run,
                                   const LatticeFailures& failures, const morvelxd::MPIDomainSimple& domain)
    : stores_(stores), domain_(domain), savedSpringIds_(savedSpringIds) {
    MPIElementBuffer::Outgoing source("lattice"), latency("lattice");
    std::vector<int64_t> nodeKeys, springKeys;
    std::exception_ptr failure;
    double longest = 0.0;
    // The smallest global id two of this process's springs share (the id
    // table answers for one of them only).
    long long shared = LLONG_MAX;
    try {
        for (size_t n = 0; n < stores.nodes.size(); ++n) {
            const Node* node = stores.nodes[n];
            if (!node || domain.isIn(node, nullptr, nullptr) != 1) continue;
            const int64_t g = domain.nodeGlobalId(int64_t(n));
            if (g < 0) throw Exception("Invalid map local to global when saving mechanical nodes!");
            nodeKeys.push_back(g);
            nodeIndex_.push_back(n);
        }
        for (const SpringML* spring : stores.springs) {
            if (!spring) throw Exception("Unable to save model state: the lattice holds an empty spring entry");
            const int32_t kind = domain.isIn(spring, nullptr, nullptr);
            if (kind != 1 && kind != 2) continue;
            const Node& a = *stores.nodes[size_t(spring->end1())];
            const Node& b = *stores.nodes[size_t(spring->end2())];
            longest = std::max(longest, (b.pos() - a.pos()).mag());
            const int64_t g = domain.springGlobalId(spring->id_);
            const int64_t g1 = domain.nodeGlobalId(spring->end1()), g2 = domain.nodeGlobalId(spring->end2());
            if (g < 0 || g1 < 0 || g2 < 0) throw Exception("Invalid map local to global when saving springs!");
            if (domain.springLocalIndex(g) != spring->id_) shared = std::min<long long>(shared, g);
            // The record goes in the order of the state file the split
            // restored, as one process would hold it; a spring that file did
            // not hold goes before those, by its global id (-1 - id).
            const int64_t fileId = domain.springFileId(spring->id_);
            springKeys.push_back(fileId >= 0 ? fileId : -1 - g);
            springs_.push_back(spring);
        }
        if (const SourceElement* s = run.sourceElement.get()) {
            std::vector<int64_t> ids;
            for (const int32_t n : s->nodes)
                if (n >= 0 && size_t(n) < stores.nodes.size() &&
                    domain.isIn(stores.nodes[size_t(n)], nullptr, nullptr) == 1)
                    ids.push_back(domain.nodeGlobalId(n));
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            for (const int64_t g : ids) {
                if (g < 0) throw Exception("Invalid map local to global when saving mechanical nodes!");
                source.add(g, nullptr, 0);
            }
        }
        // A spring once, with its first entry: its time and its place in
        // the one-process list (LatencyEntry).
        std::vector<std::pair<int64_t, LatencyEntry>> entries;
        for (const LatticeFailureRecord& r : failures.failureLatencyList.records)
            if (r.spring)
                entries.push_back({domain.springGlobalId(r.spring->id_),
                                   {r.time, r.fileOrder, domain.springBreakOrder(r.spring->id_),
                                    domain.springFileId(r.spring->id_)}});
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i > 0 && entries[i].first == entries[i - 1].first) continue;
            if (entries[i].first < 0) throw Exception("Invalid map local to global when saving springs!");
            latency.add(entries[i].first, reinterpret_cast<const char*>(&entries[i].second), sizeof(LatencyEntry));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    agree(failure);
    // Rank 0 names a shared id, as it would find it among the springs it
    // writes.
    long long sharedOfAll = LLONG_MAX;
    mpiCheck(MPI_Allreduce(&shared, &sharedOfAll, 1, MPI_LONG_LONG, MPI_MIN, MPI_COMM_WORLD), "MPI_Allreduce");
    if (sharedOfAll != LLONG_MAX) {
        if (domain.getRank() != 0) throw Exception(failedElsewhere);
        throw Exception("Unable to save model state: two springs share the global id %1", int64_t(sharedOfAll));
    }

    mpiCheck(MPI_Allreduce(&longest, &longest_, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD), "MPI_Allreduce");
    try {
        nodeMerge_ = std::make_unique<MPIRecordMerge>(nodeKeys, "lattice node", chunkBytes);
        springMerge_ = std::make_unique<MPIRecordMerge>(springKeys, "lattice spring", chunkBytes);
    } catch (...) {
        failure = std::current_exception();
    }
    agree(failure);
    long long largest = springMerge_->largestKey(), largestOfAll = 0, records = 0, recordsOfAll = 0;
    records = (long long)springMerge_->count();
    mpiCheck(MPI_Allreduce(&largest, &largestOfAll, 1, MPI_LONG_LONG, MPI_MAX, MPI_COMM_WORLD), "MPI_Allreduce");
    mpiCheck(MPI_Allreduce(&records, &recordsOfAll, 1, MPI_LONG_LONG, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
    firstNewNumber_ = recordsOfAll == 0 ? 0 : std::max<int64_t>(int64_t(largestOfAll) + 1, 0);

    const MPIElementBuffer::SameElement sameSpringEntry = [](const MPIElementBuffer::Record&,
                                                             const MPIElementBuffer::Record&) { return true; };
    sourceBuffer_.gatherToMap(source.bytes, source.index, sourceNodes_);
    latencyBuffer_.gatherToMap(latency.bytes, latency.index, latency_, sameSpringEntry);

    // The first merge, of the springs: their masks over the records as they
    // will be written, the counts and their numbers (the sections that
    // follow name a spring by its global id). The nodes need none: their
    // records are written as packed.
    masked_ = StateVersion::inForce() >= StateVersion::maskedRecords;
    nodeMask_ = RecordMask{size_t(Node::packedBytes())};
    try {
        reduceNodes(nodeKeys);
    } catch (...) {
        failure = std::current_exception();
    }
    agree(failure);
    bool first = true;

    // The numbers of the named springs by global id, filled as the springs
    // come.
    std::vector<int64_t> named;
    try {
        named = gatherNamedSprings(namedSprings);
    } catch (...) {
        failure = std::current_exception();
    }
    agree(failure);
    savedSpringIds.clear();
    if (rankZero()) savedSpringIds.start(named.size());
    first = true;
    mergeSprings([&](const Batch& batch, bool last) {
        for (size_t k = 0; k < batch.size(); ++k) {
            const int64_t id = readBigEndian64(batch.at(k));
            if (std::binary_search(named.begin(), named.end(), id)) savedSpringIds.add(id, batch.keys[k]);
            if (batch.at(k)[springBrokenByte] != 0) ++brokenCount_;
        }
        springCount_ += int64_t(batch.size());
        if (springCount_ > int64_t(INT32_MAX))
            throw Exception("Unable to save model state: %1 springs exceed the format's count", springCount_);
        const auto pack = [&](PackedWriter& out, size_t k) { packSpring(out, batch, k); };
        if (masked_ && first && batch.size()) {
            PackedWriter reference;
            pack(reference, 0);
            springMasks_.setReference(reference.data(), reference.size());
        }
        if (masked_) noteMoreRecords(springMasks_, batch.size(), pack);
        if (batch.size()) first = false;
        if (!last) return;
        if (masked_) springMasks_.finish();
        savedSpringIds.finish();
    });
}

int32_t LatticeSplitSave::writeNodes(Archive& ar) const {
    // The same layout as one process's (LatticeArchiveNodes.cpp), the
    // records merged again.
    bool header = false;
    const auto writeHeader = [&] {
        if (header) return;
        header = true;
        if (masked_) nodeMask_.write(ar);
        int32_t count = int32_t(nodeCount_);
        ar.archiveInt32(count);
    };
    mergeNodes([&](const Batch& batch, bool) {
        writeHeader();
        const auto pack = [&](PackedWriter& out, size_t k) { out.writeRawData(batch.at(k), batch.length(k)); };
        if (masked_)
            writeUnderMasks(ar, nodeMask_, batch.size(), pack);
        else
            ar.archiveBytes(const_cast<char*>(batch.bytes.data()), int32_t(batch.bytes.size()));
    });
    return rankZero() ? int32_t(nodeCount_) : 0;
}

int32_t LatticeSplitSave::writeSprings(Archive& ar) const {
    // The same layout as one process's (LatticeArchiveSprings.cpp).
    bool header = false;
    const auto writeHeader = [&] {
        if (header) return;
        header = true;
        double longest = longest_;
        ar.archiveDouble(longest);
        if (masked_) springMasks_.write(ar);
        int64_t count = springCount_;
        ar.archiveInt64(count);
    };
    mergeSprings([&](const Batch& batch, bool) {
        writeHeader();
        const auto pack = [&](PackedWriter& out, size_t k) { packSpring(out, batch, k); };
        if (masked_) {
            writeUnderMasks(ar, springMasks_, batch.size(), pack);
            return;
        }
        PackedWriter out;
        for (size_t k = 0; k < batch.size(); ++k) {
            out.clear();
            pack(out, k);
            ar.archiveBytes(const_cast<char*>(out.data()), int32_t(out.size()));
        }
    });
    return rankZero() ? int32_t(springCount_) : 0;
}

void LatticeSplitSave::writeSource(Archive& ar, const SourceElement& source) const {
    if (!rankZero()) return;
    SourceElement written = source;
    written.nodes.clear();
    for (const auto& entry : sourceNodes_) {
        const int64_t position = nodePosition(entry.first);
        if (position >= 0) written.nodes.push_back(int32_t(position));
    }
    written.archive(ar, nodeCount_);
}

void LatticeSplitSave::writeFailureLatency(Archive& ar) const {
    if (!rankZero()) return;
    int32_t count = int32_t(latency_.size());
    ar.archiveInt32(count);
    const SavedSpringIds& saved = savedSpringIds_;
    std::vector<std::pair<LatencyEntry, int64_t>> ordered; // entry, its spring's number
    ordered.reserve(latency_.size());
    for (const auto& entry : latency_) {
        LatencyEntry e{};
        if (entry.second.length == int32_t(sizeof e)) std::memcpy(&e, entry.second.bytes, sizeof e);
        ordered.push_back({e, saved.value(entry.first, -1)});
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [entry, position] : ordered) {
        double time = entry.time;
        ar.archiveInt64(position);
        ar.archiveDouble(time);
    }
}

} // namespace morvellattice
