/*
 * Frames event records as bytes for sending and parses received shares back into one map entry per
 * distinct event. Shares are added by ascending rank, because a later copy of an event replaces
 * the stored record while its springs join those already collected. A parsing error arises on the
 * receiving process alone, so its text is handed to confirm, which makes the other ranks throw
 * too.
 */
#include "events/GatheredEvents.h"

#include "core/DataStreamSetup.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"

#include <QBuffer>
#include <QDataStream>

#include <mpi.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace morvellattice {

namespace {

// Ascending in the IEEE total order: negative values by reversed bits,
// positive ones above them.
uint64_t totalOrder(double v) {
    // Inverting a negative value clears its top bit and puts larger magnitudes lower; setting the
    // top bit lifts positive values above them. So -0.0 maps to 2^63 - 1 and +0.0 to 2^63,
    // adjacent but different keys.
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
}

} // namespace

bool GatheredEvents::Key::operator<(const Key& other) const {
    return std::make_tuple(cell, totalOrder(time), id) < std::make_tuple(other.cell, totalOrder(other.time), other.id);
}

void GatheredEvents::appendFramed(QByteArray& buffer, int64_t cellKey, const QByteArray& record) {
    const int32_t length = int32_t(record.size());
    buffer.append(reinterpret_cast<const char*>(&cellKey), int(sizeof cellKey));
    buffer.append(reinterpret_cast<const char*>(&length), int(sizeof length));
    buffer.append(record);
}

void GatheredEvents::addShare(const char* bytes, std::size_t size, int64_t expectedRecords, int rank) {
    std::size_t at = 0;
    int64_t index = 0;
    while (at < size) {
        if (size - at < frameBytes)
            throw Exception("Acoustic-emission record %1 from rank %2 has a frame cut short", index + 1, rank);
        Key key;
        int32_t length = 0;
        std::memcpy(&key.cell, bytes + at, 8);
        std::memcpy(&length, bytes + at + 8, 4);
        at += frameBytes;
        // The signed comparison comes first, so a negative length is rejected before the cast
        // could turn it into a huge size.
        if (length < int32_t(minRecordBytes) || std::size_t(length) > size - at)
            throw Exception("Acoustic-emission record %1 from rank %2 claims %3 bytes, %4 are left", index + 1, rank,
                            length, uint64_t(size - at));

        // The base record: x, y, z, magnitude, time, id, n, n spring values.
        QByteArray record = QByteArray::fromRawData(bytes + at, length);
        QBuffer device(&record);
        device.open(QIODevice::ReadOnly);
        QDataStream in(&device);
        setupDataStream(in);
        double skipped = 0.0;
        qint64 id = 0;
        qint32 n = 0;
        in >> skipped >> skipped >> skipped >> skipped >> key.time >> id >> n;
        key.id = id;
        // A 68-byte record has 16 bytes left after the 52 fixed ones, so n may be at most 2.
        // Checking before the map access means a rejected record creates no entry.
        if (in.status() != QDataStream::Ok || n < 0 || qint64(n) > device.bytesAvailable() / 8)
            throw Exception("Acoustic-emission record %1 from rank %2 lists %3 springs in %4 bytes", index + 1, rank, n,
                            length);
        Event& e = events[key];
        for (qint32 i = 0; i < n; ++i) {
            qint64 v = 0;
            in >> v;
            if (std::find(e.springs.begin(), e.springs.end(), int64_t(v)) == e.springs.end()) e.springs.push_back(v);
        }
        // Deep copy: the record above is only a view of the caller's buffer, which need not
        // outlive the map.
        e.record = QByteArray(bytes + at, length);
        at += std::size_t(length);
        ++index;
    }
    if (index != expectedRecords)
        throw Exception("Rank %1 reports %2 acoustic-emission records and sends %3", rank, expectedRecords, index);
}

bool GatheredEvents::acrossProcesses(int& rank, int& size) {
    rank = 0;
    size = 1;
    int initialized = 0, finalized = 0;
    mpiCheck(MPI_Initialized(&initialized), "MPI_Initialized");
    mpiCheck(MPI_Finalized(&finalized), "MPI_Finalized");
    // MPI permits the two queries above at any time, but communicator calls only between
    // initialisation and finalisation.
    if (!initialized || finalized) return false;
    mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
    if (size < 2) {
        size = 1;
        return false;
    }
    mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
    return true;
}

void GatheredEvents::confirm(const std::string& refusal) {
    int rank = 0, size = 1;
    if (!acrossProcesses(rank, size)) {
        if (!refusal.empty()) throw Exception(refusal);
        return;
    }
    // Only this flag is broadcast; the text stays on rank 0, and a refusal passed on another rank
    // has no effect here.
    int refused = rank == 0 && !refusal.empty() ? 1 : 0;
    mpiCheck(MPI_Bcast(&refused, 1, MPI_INT, 0, MPI_COMM_WORLD), "MPI_Bcast");
    if (!refused) return;
    if (rank == 0) throw Exception(refusal);
    throw Exception("Rank 0 refused the acoustic-emission records of the state file");
}

} // namespace morvellattice
