// The pipe record of the state file.

#include "core/DataStreamSetup.h"
#include "core/PackedReader.h"
#include "core/PackedWriter.h"
#include "core/StateVersion.h"
#include "fluid/Clust.h"
#include "fluid/Pipe.h"

#include "gorsk/Exception.h"

#include <QBuffer>
#include <QDataStream>

#include <atomic>

namespace morvellattice {

namespace {

constexpr int32_t pluggedMinor = 19;
constexpr int32_t runStateMinor = 37;

} // namespace

// Into a QDataStream set up by setupDataStream or a PackedWriter: the same
// bytes.
template <typename Out> void Pipe::writeRecordTo(Out& s, int64_t seq, int64_t seq1, int64_t seq2) const {
    // The field order must match unpackRecord. The constant false holds one byte that the reader
    // takes and drops; without it each later field would be read one byte early. Sizes: 6 x 8 + 1
    // + 4 x 8 = 81 bytes.
    s << qint64(seq) << qint64(seq1) << qint64(seq2) << length_ << flowRate_ << aperture_ << false
      << qint64(cluster_ ? int64_t(cluster_->id_) : 0) << qint64(boundaryCluster_ ? int64_t(boundaryCluster_->id_) : 0)
      << previousFlowRate_ << flowCorrection_;
    // New fields go at the end behind a version test, so older layouts stay a prefix: 81 + 1 = 82,
    // then 82 + 8 + 4 = 94.
    if (StateVersion::inForce() >= pluggedMinor) s << plugged_;
    if (StateVersion::inForce() >= runStateMinor) s << conductance_ << qint32(stepLevel_);
}

void Pipe::packRecord(QByteArray& out, int64_t seq, int64_t seq1, int64_t seq2) const {
    // Replaces what out held, whereas packRecordTo appends.
    out.clear();
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    setupDataStream(s);
    writeRecordTo(s, seq, seq1, seq2);
}

void Pipe::packRecordTo(PackedWriter& out, int64_t seq, int64_t seq1, int64_t seq2) const {
    writeRecordTo(out, seq, seq1, seq2);
}

// Packs a default pipe and counts the bytes, so the length follows writeRecordTo without a table
// to maintain.
int32_t Pipe::recordLength() {
    // Measured once per state version: (minor << 32) | length.
    static std::atomic<int64_t> measured{-1};
    const int32_t minor = StateVersion::inForce();
    const int64_t known = measured.load(std::memory_order_relaxed);
    // Version and length share one atomic value, so a thread can't pair a length with another
    // version's minor. The initial -1 fails the first test. Threads that measure at once under the
    // same version store the same value, so relaxed order is enough.
    if (known >= 0 && int32_t(known >> 32) == minor) return int32_t(known & 0xffffffff);
    Pipe fresh(0);
    QByteArray bytes;
    fresh.packRecord(bytes, 0, 0, 0);
    measured.store((int64_t(minor) << 32) | int64_t(bytes.size()), std::memory_order_relaxed);
    return int32_t(bytes.size());
}

void Pipe::unpackRecord(const char* bytes, int32_t length) {
    const int32_t expected = recordLength();
    // Checked before a field is touched, so a rejected record leaves the pipe as it was.
    if (length != expected)
        throw Exception("Unable to restore model state: a pipe record of %1 bytes, expected %2", length, expected);
    // Read in place: the record's encoding is the one PackedReader reads.
    PackedReader in(bytes, size_t(length));
    // The integers are read into qint64 locals because int64_t can be a distinct type that doesn't
    // bind to a qint64 reference.
    qint64 seq = 0, seq1 = 0, seq2 = 0, clusterId = 0, boundaryId = 0;
    bool unused = false;
    in >> seq >> seq1 >> seq2 >> length_ >> flowRate_ >> aperture_ >> unused >> clusterId >> boundaryId >>
        previousFlowRate_ >> flowCorrection_;
    // With an older state version the pipe keeps the plugged_, conductance_ and stepLevel_ it
    // already had.
    if (StateVersion::inForce() >= pluggedMinor) in >> plugged_;
    if (StateVersion::inForce() >= runStateMinor) {
        qint32 level = 0;
        in >> conductance_ >> level;
        stepLevel_ = level;
    }
    seq_ = seq;
    seq1_ = seq1;
    seq2_ = seq2;
    storedClusterId_ = clusterId;
    storedBoundaryClusterId_ = boundaryId;
    // Only ids were stored, so the old pointers are dropped until the network links the clusters
    // again.
    cluster_ = nullptr;
    boundaryCluster_ = nullptr;
}

} // namespace morvellattice
