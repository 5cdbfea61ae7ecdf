#include "EngineProcesses.h"

#include <mpi.h>

#include <cstdio>
#include <cstdlib>

namespace morvellattice {

bool EngineProcesses::underLauncher() {
    for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_SIZE", "PMI_RANK"})
        if (std::getenv(name)) return true;
    return false;
}

EngineProcesses::EngineProcesses(int& argc, char**& argv, bool wanted) {
    if (!wanted && !underLauncher()) return;
    int provided = 0;
    if (MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided) != MPI_SUCCESS) {
        std::fputs("dravo_cons_4.0: MPI could not be started\n", stderr);
        return;
    }
    started_ = true;
    if (MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN) != MPI_SUCCESS ||
        MPI_Comm_rank(MPI_COMM_WORLD, &rank_) != MPI_SUCCESS || MPI_Comm_size(MPI_COMM_WORLD, &size_) != MPI_SUCCESS) {
        std::fputs("dravo_cons_4.0: MPI gave no rank and size for this process\n", stderr);
        MPI_Abort(MPI_COMM_WORLD, 1);
    }
}

EngineProcesses::~EngineProcesses() {
    if (started_) MPI_Finalize();
}

bool EngineProcesses::barrier() const { return !started_ || size_ < 2 || MPI_Barrier(MPI_COMM_WORLD) == MPI_SUCCESS; }

void EngineProcesses::abortAll(int code) const {
    if (!started_ || size_ < 2) return;
    std::fflush(stdout);
    std::fflush(stderr);
    MPI_Abort(MPI_COMM_WORLD, code);
}

bool EngineProcesses::allTrue(bool mine) const {
    if (!started_ || size_ < 2) return mine;
    int in = mine ? 1 : 0, all = 0;
    return MPI_Allreduce(&in, &all, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD) == MPI_SUCCESS && all == 1;
}

int EngineProcesses::maxOf(int mine) const {
    if (!started_ || size_ < 2) return mine;
    int all = mine;
    return MPI_Allreduce(&mine, &all, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD) == MPI_SUCCESS ? all : mine;
}

QByteArray EngineProcesses::fromRankZero(const QByteArray& mine) const {
    if (!started_ || size_ < 2) return mine;
    int size = rank_ == 0 ? mine.size() : 0;
    if (MPI_Bcast(&size, 1, MPI_INT, 0, MPI_COMM_WORLD) != MPI_SUCCESS || size < 0) return QByteArray();
    QByteArray bytes = rank_ == 0 ? mine : QByteArray(size, '\0');
    if (size > 0 && MPI_Bcast(bytes.data(), size, MPI_BYTE, 0, MPI_COMM_WORLD) != MPI_SUCCESS) return QByteArray();
    return bytes;
}

} // namespace morvellattice
