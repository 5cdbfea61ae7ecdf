// Voronoi-lattice generation of a cube model at 50 cm resolution (lattice
// resolution 0.465 m) with "use voronoi": brick replicas over the generation
// box, then trimming, the Voronoi cells and their springs, the removal of
// the nodes outside the model and both cell spaces. Cube edges of 21.6 m and
// 46.5 m leave about 10^5 and 10^6 nodes.
// Arguments: cube edge (dm), pool threads besides the caller.
// Counters: nodes kept, springs, the Voronoi step's share (s) and the peak
// resident set of the case (MB; VmHWM after resetting it through
// /proc/self/clear_refs, else the process peak).

#include "BenchMain.h"
#include "CubeSetup.h"

#include "assembly/Lattice.h"

#include "generation/NodeGeneration.h"
#include "generation/VoronoiSprings.h"
#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

using namespace morvellattice;

namespace {

void resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    if (clear) clear << "5";
}

double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_VoronoiLatticeGeneration(benchmark::State& state) {
    const double edge = double(state.range(0)) / 10.0; // m
    const bool hadPool = morvel::ThreadPool::global_ != nullptr;
    const uint32_t previousThreads = hadPool ? morvel::ThreadPool::global_->getNumberOfThreads() : 0;
    morvel::ThreadPool::createGlobal(uint32_t(state.range(1)));
    resetPeakResident();

    size_t nodes = 0;
    size_t springs = 0;
    double voronoiSeconds = 0.0;
    timeCubeBuilds(
        state, edge, true,
        [&voronoiSeconds](CubeSetup& setup, Lattice& lattice) {
            NodeGeneration().createNodesFromBricks(lattice, *setup.global, 0, setup.scale);
            const auto start = std::chrono::steady_clock::now();
            VoronoiSprings().addVoronoiSprings(lattice, *setup.global);
            voronoiSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        },
        nodes, springs);
    state.counters["nodes"] = double(nodes);
    state.counters["springs"] = double(springs);
    state.counters["voronoi_s"] = voronoiSeconds / double(state.iterations());
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(nodes));

    if (hadPool)
        morvel::ThreadPool::createGlobal(previousThreads);
    else
        morvel::ThreadPool::destroyGlobal();
}

// A 3 m cube with --tiny.
void registerAll() {
    if (benchTiny()) {
        benchmark::RegisterBenchmark("BM_VoronoiLatticeGeneration", BM_VoronoiLatticeGeneration)
            ->Args({30, 0})
            ->Args({30, 3})
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        return;
    }
    benchmark::RegisterBenchmark("BM_VoronoiLatticeGeneration", BM_VoronoiLatticeGeneration)
        ->Args({216, 0})
        ->Args({216, 7})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_VoronoiLatticeGeneration", BM_VoronoiLatticeGeneration)
        ->Args({465, 0})
        ->Args({465, 7})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

} // namespace

DRAVO_BENCHMARK_MAIN_REGISTERING(registerAll)
