#include "cycle/LatticeSplitSave.h"

#include "assembly/LatticeFailures.h"
#include "assembly/LatticeRunSettings.h"
#include "assembly/LatticeStores.h"
#include "core/Archive.h"
#include "core/BigEndian.h"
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

void writeRecord(Archive& ar, const MPIElementBuffer::Record& r) {
    ar.archiveBytes(const_cast<char*>(r.bytes), r.length);
}

} // namespace

LatticeSplitSave::LatticeSplitSave(const LatticeStores& stores, QHash<int64_t, int64_t>& savedSpringIds,
                                   const LatticeRunSettings& run, const LatticeFailures& failures,
                                   const morvelxd::MPIDomainSimple& domain)
    : savedSpringIds_(savedSpringIds) {
    MPIElementBuffer::Outgoing nodes("lattice"), springs("lattice"), source("lattice"), latency("lattice");
    std::exception_ptr failure;
    double longest = 0.0;
    try {
        PackedWriter out;
        std::vector<char> record;
        for (size_t n = 0; n < stores.nodes.size(); ++n) {
            const Node* node = stores.nodes[n];
            if (!node || domain.isIn(node, nullptr, nullptr) != 1) continue;
            const int64_t g = domain.nodeGlobalId(int64_t(n));
            if (g < 0) throw Exception("Invalid map local to global when saving mechanical nodes!");
            out.clear();
            node->packStateTo(out);
            nodes.add(g, out.data(), out.size());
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
            out.clear();
            spring->packStateTo(out, true, g1, g2);
            // The record carries its global id in its id's place (rank 0
            // numbers it), and goes in the order of the state file the split
            // restored, as one process would hold it; a spring that file did
            // not hold goes before those, by its global id (-1 - id).
            record.assign(out.data(), out.data() + out.size());
            writeBigEndian64(record.data(), g);
            const int64_t fileId = domain.springFileId(spring->id_);
            springs.add(fileId >= 0 ? fileId : -1 - g, record.data(), record.size());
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

    mpiCheck(MPI_Allreduce(&longest, &longest_, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD), "MPI_Allreduce");
    // A boundary spring comes from both its processes: copies join the same
    // two nodes.
    const MPIElementBuffer::SameElement sameSpring = [](const MPIElementBuffer::Record& x,
                                                        const MPIElementBuffer::Record& y) {
        return x.length >= springHeadBytes && y.length >= springHeadBytes &&
               std::memcmp(x.bytes + 8, y.bytes + 8, 16) == 0;
    };
    // The kept copy carries the marks of every copy.
    const MPIElementBuffer::JoinCopy joinMarks = [](char* kept, const MPIElementBuffer::Record& copy) {
        if (copy.length <= springBrokenByte) return;
        const uint32_t marks = uint32_t(readBigEndian32(copy.bytes + springFlagsByte)) & countedMarks;
        writeBigEndian32(kept + springFlagsByte, int32_t(uint32_t(readBigEndian32(kept + springFlagsByte)) | marks));
    };
    const MPIElementBuffer::SameElement sameSpringEntry = [](const MPIElementBuffer::Record&,
                                                             const MPIElementBuffer::Record&) { return true; };
    nodeBuffer_.gatherToMap(nodes.bytes, nodes.index, nodes_);
    springBuffer_.gatherToMap(springs.bytes, springs.index, springs_, sameSpring, joinMarks);
    sourceBuffer_.gatherToMap(source.bytes, source.index, sourceNodes_);
    latencyBuffer_.gatherToMap(latency.bytes, latency.index, latency_, sameSpringEntry);

    // Rank 0 numbers the records by their place in the file.
    try {
        if (rankZero()) {
            if (nodes_.size() > size_t(INT32_MAX) || springs_.size() > size_t(INT32_MAX))
                throw Exception("Unable to save model state: %1 nodes and %2 springs exceed the format's counts",
                                int64_t(nodes_.size()), int64_t(springs_.size()));
            const int32_t length = Node::packedBytes();
            int64_t k = 0;
            nodePositions_.reserve(int(nodes_.size()));
            for (const auto& entry : nodes_) {
                if (entry.second.length != length)
                    throw Exception("Unable to save model state: node %1 came with a record of %2 bytes, not %3",
                                    entry.first, int64_t(entry.second.length), int64_t(length));
                nodePositions_.insert(entry.first, k++);
            }
            QHash<int64_t, int64_t>& saved = savedSpringIds;
            saved.clear();
            saved.reserve(int(springs_.size()));
            // A spring keeps its number in the file the split restored; one
            // that file did not hold takes the next after its numbers.
            int64_t next = springs_.empty() ? 0 : std::max<int64_t>(springs_.rbegin()->first + 1, 0);
            springIds_.reserve(springs_.size());
            for (const auto& entry : springs_) {
                if (entry.second.length <= springBrokenByte)
                    throw Exception("Unable to save model state: spring %1 came with a record of %2 bytes", entry.first,
                                    int64_t(entry.second.length));
                const int64_t id = entry.first >= 0 ? entry.first : next++;
                const int64_t global = readBigEndian64(entry.second.bytes);
                // the sections that follow name a spring by its global id
                if (saved.contains(global))
                    throw Exception("Unable to save model state: two springs share the global id %1", global);
                springIds_.push_back(id);
                saved.insert(global, id);
                if (entry.second.bytes[springBrokenByte] != 0) ++brokenCount_;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    agree(failure);
}

int32_t LatticeSplitSave::writeNodes(Archive& ar) const {
    if (!rankZero()) return 0;
    std::vector<const MPIElementBuffer::Record*> records;
    records.reserve(nodes_.size());
    for (const auto& entry : nodes_)
        records.push_back(&entry.second);
    const auto pack = [&](PackedWriter& out, size_t k) {
        out.writeRawData(records[k]->bytes, size_t(records[k]->length));
    };
    // The same writers as one process's (LatticeArchiveNodes.cpp).
    const bool masked = StateVersion::inForce() >= StateVersion::maskedRecords;
    RecordMask mask{size_t(Node::packedBytes())};
    if (masked) {
        noteRecordMasks(mask, records.size(), pack);
        mask.write(ar);
    }
    int32_t count = int32_t(nodes_.size());
    ar.archiveInt32(count);
    if (masked)
        writeUnderMasks(ar, mask, records.size(), pack);
    else
        for (const MPIElementBuffer::Record* r : records)
            writeRecord(ar, *r);
    return count;
}

int32_t LatticeSplitSave::writeSprings(Archive& ar) const {
    if (!rankZero()) return 0;
    double longest = longest_;
    ar.archiveDouble(longest);
    std::vector<const MPIElementBuffer::Record*> records;
    records.reserve(springs_.size());
    for (const auto& entry : springs_)
        records.push_back(&entry.second);
    // A record as one process packs it: its number in the file and its ends'.
    const auto pack = [&](PackedWriter& out, size_t k) {
        const MPIElementBuffer::Record& r = *records[k];
        char head[springHeadBytes];
        writeBigEndian64(head, springIds_[k]);
        writeBigEndian64(head + 8, nodePositions_.value(readBigEndian64(r.bytes + 8), -1));
        writeBigEndian64(head + 16, nodePositions_.value(readBigEndian64(r.bytes + 16), -1));
        out.writeRawData(head, springHeadBytes);
        out.writeRawData(r.bytes + springHeadBytes, size_t(r.length - springHeadBytes));
    };
    // The same writers as one process's (LatticeArchiveSprings.cpp).
    const bool masked = StateVersion::inForce() >= StateVersion::maskedRecords;
    SpringRecordMasks masks;
    if (masked) {
        noteRecordMasks(masks, records.size(), pack);
        masks.write(ar);
    }
    int64_t count = int64_t(springs_.size());
    ar.archiveInt64(count);
    if (masked) {
        writeUnderMasks(ar, masks, records.size(), pack);
    } else {
        PackedWriter out;
        for (size_t k = 0; k < records.size(); ++k) {
            out.clear();
            pack(out, k);
            ar.archiveBytes(const_cast<char*>(out.data()), int32_t(out.size()));
        }
    }
    return int32_t(count);
}

void LatticeSplitSave::writeSource(Archive& ar, const SourceElement& source) const {
    if (!rankZero()) return;
    SourceElement written = source;
    written.nodes.clear();
    for (const auto& entry : sourceNodes_) {
        const int64_t position = nodePositions_.value(entry.first, -1);
        if (position >= 0) written.nodes.push_back(int32_t(position));
    }
    written.archive(ar, int64_t(nodes_.size()));
}

void LatticeSplitSave::writeFailureLatency(Archive& ar) const {
    if (!rankZero()) return;
    int32_t count = int32_t(latency_.size());
    ar.archiveInt32(count);
    const QHash<int64_t, int64_t>& saved = savedSpringIds_;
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
