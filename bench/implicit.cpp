// The implicit pressure solver on 10^6 fluid joints and about 2 x 10^6
// pipes: one substep's solve (FluidJoint::solveImplicitPressures at ten
// times the explicit step, criterion 1e-4, at most 500 sweeps) with its
// Jacobi sweep count and the wall time per sweep, and one sweep alone
// (neighbour sums and head update), on 1, 2, 4 and 8 participants.

#include "BenchMain.h"
#include "GridNetwork.h"
#include "ThreadCounts.h"

#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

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
        network->fjoints_[0]->injectionRate_ = 1e-5;
        network->fjoints_[network->fjoints_.size() - 1]->pressureFree_ = false;
        prepare();
        network->computeConductances();
        network->computeTimeStep(); // x the factor: ten explicit steps
        network->computeFlowRates(false, false);
    }
};

KeptModel<ImplicitGrid> kept;

ImplicitGrid& grid() { return kept.get(benchTiny() ? 20 : 1000); }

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
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g.network->fjoints_.size()));
}

void jacobiSweep(benchmark::State& state) {
    ImplicitGrid& g = grid();
    useParticipants(state.range(0));
    g.network->setUpImplicitStep(false);
    for (auto _ : state) {
        g.network->sumImplicitNeighbours();
        benchmark::DoNotOptimize(g.network->updateImplicitHeads());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g.network->fjoints_.size()));
}

} // namespace

BENCHMARK(implicitSolve)->Apply(atThreadCounts);
BENCHMARK(jacobiSweep)->Apply(atThreadCounts);

DRAVO_BENCHMARK_MAIN()
