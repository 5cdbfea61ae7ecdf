// Base-lattice generation of a cube model at 50 cm resolution (lattice
// resolution 0.465 m) without Voronoi springs: brick replicas into nodes,
// the node cell space filled, neighbour springs and the spring cell space.
// Cube edges of 21.6 m and 46.5 m give about 10^5 and 10^6 nodes.
// Counters: nodes, springs, and the peak resident set of the process so far
// (getrusage, MB), which the 10^6 case sets when run after the other.
//
// BM_ModelInitialisation: the whole initialisation (Global::initialize) of
// the same cube of one rock, without fluid, heat, wells or sub-lattice;
// besides the total, a counter per stage that took at least 1 % of it (s).

#include "BenchMain.h"
#include "CubeSetup.h"
#include "ThreadCounts.h"

#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "assembly/Lattice.h"
#include "cycle/ModelBuild.h"
#include "generation/NodeGeneration.h"
#include "generation/SpringGeneration.h"
#include "model/ModelData.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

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
            NodeGeneration().createNodesFromBricks(lattice, *setup.global, 0, setup.scale);
            SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(lattice), *setup.global);
        },
        nodes, springs);
    state.counters["nodes"] = double(nodes);
    state.counters["springs"] = double(springs);
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(nodes));
}

void BM_ModelInitialisation(benchmark::State& state) {
    const double edge = double(state.range(0)) / 10.0; // m
    useParticipants(state.range(1));
    size_t nodes = 0;
    size_t springs = 0;
    InitializationReport report;
    for (auto _ : state) {
        state.PauseTiming();
        ModelData model;
        model.modelType = 1;
        model.length = model.width = model.height = edge;
        model.modelResolution = 50.0; // cm
        model.useVoronoi = false;
        model.material = "rock";
        MaterialProperty rock;
        rock.name = "rock";
        rock.density = 2650;
        rock.youngsModulus = 2e10;
        rock.poissonsRatio = 0.25;
        model.materials["rock"] = rock;
        auto global = std::make_unique<Global>(nullptr);
        report = InitializationReport();
        state.ResumeTiming();

        const QString failure =
            ModelBuild(*global).initialize(global->runControl(), &model, false, QString(), {}, true, &report);

        state.PauseTiming();
        if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
        nodes = global->L()->nodeArray().size();
        springs = global->L()->springs().size();
        global.reset();
        state.ResumeTiming();
    }
    double total = 0.0;
    for (const InitializationReport::Stage& s : report.stages)
        total += s.seconds;
    for (const InitializationReport::Stage& s : report.stages)
        if (s.seconds >= 0.01 * total) state.counters[s.name.toStdString()] = s.seconds;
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
        benchmark::RegisterBenchmark("BM_ModelInitialisation", BM_ModelInitialisation)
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
    for (const int64_t participants : {1, 8}) {
        benchmark::RegisterBenchmark("BM_ModelInitialisation", BM_ModelInitialisation)
            ->Args({216, participants})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark("BM_ModelInitialisation", BM_ModelInitialisation)
            ->Args({465, participants})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
}

} // namespace

DRAVO_BENCHMARK_MAIN_REGISTERING(registerAll)
