/*
 * Starts MPI in the constructor when it is wanted or a launcher's variable is set, and ends it in
 * the destructor. Otherwise the object stands for rank 0 of 1, and the methods answer without
 * calling MPI. With several processes, each must make the same collective calls in the same order,
 * or the run can hang.
 */
#include "EngineProcesses.h"

#include <mpi.h>

#include <algorithm>
#include <vector>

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
    // The default handler ends the run on an MPI error; this one lets the result tests here and in
    // the collectives see it.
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

int EngineProcesses::maxOf(int mine) const {
    if (!started_ || size_ < 2) return mine;
    int all = mine;
    return MPI_Allreduce(&mine, &all, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD) == MPI_SUCCESS ? all : mine;
}

bool EngineProcesses::sumInPlace(double* values, int count) const {
    // A count of 0 skips the reduction, so the processes must agree on count.
    if (!started_ || size_ < 2 || count <= 0) return true;
    // A separate buffer keeps values intact if the reduction fails.
    std::vector<double> sums(static_cast<size_t>(count), 0.0);
    if (MPI_Allreduce(values, sums.data(), count, MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD) != MPI_SUCCESS) return false;
    std::copy(sums.begin(), sums.end(), values);
    return true;
}

} // namespace morvellattice
