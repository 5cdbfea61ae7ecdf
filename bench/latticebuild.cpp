// Base-lattice generation of a cube model at 50 cm resolution (lattice
// resolution 0.465 m) without Voronoi springs: brick replicas into nodes,
// the node cell space filled, neighbour springs and the spring cell space.
// Cube edges of 21.6 m and 46.5 m give about 10^5 and 10^6 nodes.
// Counters: nodes, springs, and the peak resident set of the process so far
// (getrusage, MB), which the 10^6 case sets when run after the other.

#include "core/Global.h"
#include "core/Lattice.h"
#include "core/ModelBuildStages.h"
#include "model/DomainRecords.h"
#include "model/ModelData.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace morvellattice;

namespace {

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kB on Linux
}

// The model up to the node cell space, as model initialisation builds it.
struct CubeSetup {
    ModelData model;
    std::unique_ptr<Global> global;
    std::vector<ResolutionSpecification> working;
    double scale = 0.0;

    explicit CubeSetup(double edge) {
        model.modelType = 1;
        model.length = model.width = model.height = edge;
        model.modelResolution = 50.0; // cm
        model.useVoronoi = false;
        global.reset(new Global(nullptr));
        global->state.useVoronoi = false;
        global->adoptLattice(new Lattice(nullptr));
        Lattice& lattice = *global->L();
        lattice.modelData_ = &model;
        const double volume = lattice.readPBrick(QString());
        scale = model.modelResolution * 0.01 / 0.2;
        global->state.resolution = std::cbrt(volume) * scale;
        global->buildExclusionRegions(model, working);
        generation::setupNodeCellSpace(lattice, false);
    }
};

void BM_BaseLatticeGeneration(benchmark::State& state) {
    const double edge = double(state.range(0)) / 10.0; // m
    size_t nodes = 0;
    size_t springs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = std::make_unique<CubeSetup>(edge);
        Lattice& lattice = *setup->global->L();
        state.ResumeTiming();

        lattice.createNodesFromBricks(*setup->global, 0, setup->scale);
        lattice.addLatticeSprings();

        state.PauseTiming();
        nodes = lattice.nodes_.size();
        springs = lattice.springs_.size();
        setup.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = double(nodes);
    state.counters["springs"] = double(springs);
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(nodes));
}

} // namespace

// Argument: cube edge in decimetres.
BENCHMARK(BM_BaseLatticeGeneration)->Arg(216)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BaseLatticeGeneration)->Arg(465)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
