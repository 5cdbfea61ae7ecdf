// Base-lattice generation of a cube model at 50 cm resolution (lattice
// resolution 0.465 m) without Voronoi springs: brick replicas into nodes,
// the node cell space filled, neighbour springs and the spring cell space.
// Cube edges of 21.6 m and 46.5 m give about 10^5 and 10^6 nodes.
// Counters: nodes, springs, and the peak resident set of the process so far
// (getrusage, MB), which the 10^6 case sets when run after the other.

#include "BenchMain.h"
#include "CubeSetup.h"
#include "ThreadCounts.h"

#include "assembly/Lattice.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

using namespace morvellattice;

namespace {

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kB on Linux
}

void BM_BaseLatticeGeneration(benchmark::State& state) {
    const double edge = double(state.range(0)) / 10.0; // m
    useParticipants(state.range(1));
    size_t nodes = 0;
    size_t springs = 0;
    timeCubeBuilds(
        state, edge, false,
        [](CubeSetup& setup, Lattice& lattice) {
            lattice.createNodesFromBricks(*setup.global, 0, setup.scale);
            lattice.addLatticeSprings();
        },
        nodes, springs);
    state.counters["nodes"] = double(nodes);
    state.counters["springs"] = double(springs);
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(nodes));
}

// Arguments: cube edge in decimetres (a 3 m cube with --tiny) and the
// participants (the caller and the pool's threads): 1 and 8.
void registerAll() {
    if (benchTiny()) {
        benchmark::RegisterBenchmark("BM_BaseLatticeGeneration", BM_BaseLatticeGeneration)
            ->Args({30, 2})
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        return;
    }
    for (const int64_t participants : {1, 8}) {
        benchmark::RegisterBenchmark("BM_BaseLatticeGeneration", BM_BaseLatticeGeneration)
            ->Args({216, participants})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark("BM_BaseLatticeGeneration", BM_BaseLatticeGeneration)
            ->Args({465, participants})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
    }
}

} // namespace

DRAVO_BENCHMARK_MAIN_REGISTERING(registerAll)
