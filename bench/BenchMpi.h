#pragma once
// main's benchmark run of a program started by mpirun: every rank runs the
// benchmarks (their exchanges are collective), rank 0 alone reports.

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <mpi.h>

#include <vector>

namespace benchmain {

// Ranks other than 0 measure with the others and print nothing.
class SilentReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};

// argc and argv without --tiny and the program's own switches; between
// MPI_Init and MPI_Finalize.
inline void runOnEveryRank(int argc, char** argv) {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    std::vector<char*> args(argv, argv + argc);
    static char onePass[] = "--benchmark_min_time=0";
    if (tinyFlag()) args.push_back(onePass);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    SilentReporter silent;
    if (rank == 0)
        benchmark::RunSpecifiedBenchmarks();
    else
        benchmark::RunSpecifiedBenchmarks(&silent);
    releaseModels();
    benchmark::Shutdown();
}

} // namespace benchmain
