// The implicit pressure solver on 10^6 fluid joints and about 2 x 10^6
// pipes: one substep's solve (FluidJoint::solveImplicitPressures at ten
// times the explicit step, criterion 1e-4, at most 500 sweeps) with its
// Jacobi sweep count and the wall time per sweep, and one sweep alone
// (neighbour sums and head update), on 1, 2, 4 and 8 participants; and
// the solve of a grid of 625 or 1,600 joints as beside the force pass: on
// the calling thread alone, or leading a worker team of the other
// participants of a pool region; and the conjugate-gradient solve of a
// grid of 400 joints (the full sample's size) on the calling thread.

#include "BenchMain.h"
#include "GridNetwork.h"
#include "ThreadCounts.h"

#include "worrin/SpinWait.h"
#include "worrin/ThreadPool.h"
#include "worrin/WorkerTeam.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace morvellattice;

// The grid network with a corner injecting and the opposite corner fixed,
// its conductances, time step and flows ready for the solver.
struct ImplicitGrid : GridNetwork {
    explicit ImplicitGrid(int side) : GridNetwork(side) {
        global.fluid().fluidResolution = 1.0;
        global.fluid().fluidTimeStepFactor = 10.0;
        global.fluid().convergenceCriterion = 1e-4;
        global.fluid().minIterations = 3;
        global.fluid().maxIterations = 500;
        network->joints()[0]->injectionRate_ = 1e-5;
        network->joints()[network->joints().size() - 1]->pressureFree_ = false;
        prepare();
        network->computeConductances();
        network->computeTimeStep(); // x the factor: ten explicit steps
        network->computeFlowRates(false, false);
    }
};

KeptModel<ImplicitGrid> kept;
int keptSide = 0;

// One model at a time: the grid of side, built again when the side changes.
ImplicitGrid& gridOf(int side) {
    if (side != keptSide) kept.reset();
    keptSide = side;
    return kept.get(side);
}

ImplicitGrid& grid() { return gridOf(benchTiny() ? 20 : 1000); }

void implicitSolve(benchmark::State& state) {
    ImplicitGrid& g = grid();
    useParticipants(state.range(0));
    int64_t sweeps = 0;
    for (auto _ : state) {
        sweeps += g.network->solveImplicitPressures(false);
        benchmark::ClobberMemory();
    }
    state.counters["sweeps"] = double(sweeps) / double(state.iterations());
    state.counters["s_per_sweep"] =
        benchmark::Counter(double(sweeps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g.network->joints().size()));
}

void jacobiSweep(benchmark::State& state) {
    ImplicitGrid& g = grid();
    useParticipants(state.range(0));
    g.network->setUpImplicitStep(false);
    for (auto _ : state) {
        g.network->sumImplicitNeighbours();
        benchmark::DoNotOptimize(g.network->updateImplicitHeads());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g.network->joints().size()));
}

// Every iteration one pool region whose caller solves, leading the team
// the region's other participants form (the solve runs on it from the
// team's plan size on).
void teamSolve(benchmark::State& state) {
    const int side = int(state.range(0));
    ImplicitGrid& g = gridOf(side);
    useParticipants(state.range(1));
    struct Region : morvel::ThreadObject {
        morvel::WorkerTeam team;
        FluidJoint* network = nullptr;
        int64_t sweeps = 0;
        double seconds = 0.0; // of the solve alone, once the helpers are in
        void run(uint32_t thread, uint32_t threads) override {
            if (thread != 0) return team.help();
            morvel::WorkerTeam::Lead lead(team);
            for (int spin = 0; team.helpers() + 1 < threads && spin < 1000000; ++spin)
                morvel::cpuRelax();
            const auto start = std::chrono::steady_clock::now();
            sweeps += network->solveImplicitPressures(false);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    } region;
    region.network = g.network;
    for (auto _ : state) {
        if (morvel::ThreadPool* pool = morvel::ThreadPool::global_)
            pool->runRegion(region);
        else
            region.run(0, 1);
        benchmark::ClobberMemory();
        state.SetIterationTime(region.seconds);
    }
    state.counters["sweeps"] = double(region.sweeps) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g.network->joints().size()));
}

// The grid of side 20 at ten explicit steps with at most 15 iterations,
// which the sweeps cannot reach: conjugate gradients, 15 iterations a solve.
struct ConjugateGrid : ImplicitGrid {
    ConjugateGrid() : ImplicitGrid(20) {
        global.fluid().minIterations = 15;
        global.fluid().maxIterations = 15;
    }
};

KeptModel<ConjugateGrid> keptConjugate;

// The model is made for the run and dropped after it: one model at a time.
void conjugateSolve(benchmark::State& state) {
    kept.reset();
    keptSide = 0;
    ConjugateGrid& g = keptConjugate.get();
    useParticipants(1);
    int64_t iterations = 0;
    for (auto _ : state) {
        iterations += g.network->solveImplicitPressures(false);
        benchmark::ClobberMemory();
    }
    state.counters["iterations"] = double(iterations) / double(state.iterations());
    state.SetItemsProcessed(iterations * int64_t(g.network->joints().size()));
    keptConjugate.reset();
}

} // namespace

BENCHMARK(conjugateSolve)->Unit(benchmark::kMicrosecond);
BENCHMARK(teamSolve)
    ->ArgNames({"side", "threads"})
    ->ArgsProduct({{25, 40}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK(implicitSolve)->Apply(atThreadCounts);
BENCHMARK(jacobiSweep)->Apply(atThreadCounts);

DRAVO_BENCHMARK_MAIN()
