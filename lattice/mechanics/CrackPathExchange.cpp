/*
 * Gathers the path moves of all ranks in rank order and reports whether they repeat the previous
 * round. Counts travel first, because they size the receive buffer and give the byte offsets of
 * the second exchange.
 */
#include "mechanics/CrackPathExchange.h"

#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "gorsk/Exception.h"

#include <mpi.h>

#include <limits>

namespace morvellattice {

bool CrackPathExchange::gather(const std::vector<CrackPathMove>& own) {
    // Keeps the last round for the comparison at the end.
    previous_.swap(all_);
    int size = 1;
    if (mpiAvailable()) mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
    if (size < 2) {
        all_ = own;
    } else {
        const int64_t mine = int64_t(own.size());
        counts_.resize(size_t(size));
        mpiCheck(MPI_Allgather(&mine, 1, MPI_INT64_T, counts_.data(), 1, MPI_INT64_T, MPI_COMM_WORLD), "MPI_Allgather");
        byteCounts_.resize(size_t(size));
        offsets_.resize(size_t(size));
        constexpr int64_t moveBytes = int64_t(sizeof(CrackPathMove));
        int64_t total = 0;
        for (size_t r = 0; r < counts_.size(); ++r) {
            // Bounds the running total to 89478485 moves of 24 bytes, so the int casts below
            // cannot overflow. Every rank sees the same counts and throws alike.
            if (counts_[r] < 0 || counts_[r] > (std::numeric_limits<int>::max() / moveBytes) - total)
                throw Exception("crack path moves: rank %1 reports %2 moves after %3 (beyond 2^31 bytes)", int64_t(r),
                                counts_[r], total);
            offsets_[r] = int(total * moveBytes);
            byteCounts_[r] = int(counts_[r] * moveBytes);
            total += counts_[r];
        }
        all_.resize(size_t(total));
        if (total > 0) {
            const CrackPathMove none{};
            mpiCheck(MPI_Allgatherv(own.empty() ? &none : own.data(), int(mine * moveBytes), MPI_BYTE, all_.data(),
                                    byteCounts_.data(), offsets_.data(), MPI_BYTE, MPI_COMM_WORLD),
                     "MPI_Allgatherv");
        }
    }
    // The first round after restart() never counts as settled, since previous_ may still hold an
    // earlier pass.
    return ++rounds_ > 1 && all_ == previous_;
}

} // namespace morvellattice
