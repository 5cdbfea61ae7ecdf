// The gather of a split run's acoustic-emission records to rank 0: the
// record and byte counts of every rank (MPI_Gather of two int64), their
// total as rank 0 accepted it (MPI_Bcast), the framed bytes (MPI_Gatherv)
// and rank 0's verdict on what it received.

#include "events/AE.h"
#include "events/GatheredEvents.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"

#include <mpi.h>

#include <limits>
#include <string>
#include <vector>

namespace morvellattice {

namespace {

// Broadcast in place of the byte total when rank 0 refuses the counts.
constexpr int64_t refusedTotal = -1;

// Total bytes of all shares; Exception for a share that cannot hold its
// records or a total beyond the 32-bit displacements of the gather.
int64_t checkedTotal(const std::vector<int64_t>& counts) {
    int64_t total = 0;
    for (size_t r = 0; r < counts.size() / 2; ++r) {
        const int64_t records = counts[2 * r], bytes = counts[2 * r + 1];
        if (records < 0 || bytes < 0 ||
            records > bytes / int64_t(GatheredEvents::frameBytes + GatheredEvents::minRecordBytes) ||
            (records == 0) != (bytes == 0))
            throw Exception("Rank %1 reports %2 acoustic-emission records in %3 bytes", int64_t(r), records, bytes);
        if (bytes > int64_t(std::numeric_limits<int>::max()) - total)
            throw Exception("The acoustic-emission records of all ranks exceed %1 bytes",
                            int64_t(std::numeric_limits<int>::max()));
        total += bytes;
    }
    return total;
}

} // namespace

bool AE::gatherEventsForArchive(const QByteArray& sendBuffer, int64_t recordCount, GatheredEvents& gathered) {
    gathered.clear();
    const int64_t local[2] = {recordCount, int64_t(sendBuffer.size())};
    int rank = 0, size = 1;
    if (!GatheredEvents::acrossProcesses(rank, size)) {
        checkedTotal(std::vector<int64_t>(local, local + 2));
        gathered.addShare(sendBuffer.constData(), size_t(sendBuffer.size()), recordCount, 0);
        return true;
    }

    std::vector<int64_t> counts(rank == 0 ? 2 * size_t(size) : 2, 0);
    mpiCheck(MPI_Gather(local, 2, MPI_INT64_T, counts.data(), 2, MPI_INT64_T, 0, MPI_COMM_WORLD), "MPI_Gather");
    int64_t total = 0;
    std::string refusal;
    if (rank == 0) {
        try {
            total = checkedTotal(counts);
        } catch (const Exception& e) {
            refusal = e.what();
            total = refusedTotal;
        }
    }
    mpiCheck(MPI_Bcast(&total, 1, MPI_INT64_T, 0, MPI_COMM_WORLD), "MPI_Bcast");
    if (total == refusedTotal) {
        if (rank == 0) throw Exception(refusal);
        throw Exception("Rank 0 refused the acoustic-emission record counts of the state file");
    }
    if (total == 0) return rank == 0;

    // Within the checked total every byte count and offset fits an int.
    std::vector<int> byteCounts, offsets;
    std::vector<char> received(rank == 0 ? size_t(total) : 1);
    if (rank == 0) {
        byteCounts.resize(size_t(size));
        offsets.resize(size_t(size));
        int64_t before = 0;
        for (int r = 0; r < size; ++r) {
            byteCounts[size_t(r)] = int(counts[2 * size_t(r) + 1]);
            offsets[size_t(r)] = int(before);
            before += counts[2 * size_t(r) + 1];
        }
    }
    const char empty = 0;
    const char* send = sendBuffer.isEmpty() ? &empty : sendBuffer.constData();
    mpiCheck(MPI_Gatherv(send, sendBuffer.size(), MPI_CHAR, received.data(), byteCounts.data(), offsets.data(),
                         MPI_CHAR, 0, MPI_COMM_WORLD),
             "MPI_Gatherv");
    if (rank == 0) {
        try {
            for (int r = 0; r < size; ++r)
                gathered.addShare(received.data() + offsets[size_t(r)], size_t(byteCounts[size_t(r)]),
                                  counts[2 * size_t(r)], r);
        } catch (const Exception& e) {
            refusal = e.what();
            gathered.clear();
        }
    }
    GatheredEvents::confirm(refusal);
    return rank == 0;
}

} // namespace morvellattice
