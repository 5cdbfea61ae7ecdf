// One explicit fluid step of the fluid network on 10^6 fluid joints and
// 10^6 pipes, and its three passes alone: the flow pass
// (FluidJoint::computeFlowRates with conductance update: leak-off reset of
// the joints, the flow law per pipe, every joint adding its pipes' flows),
// the time-step pass (FluidJoint::computeTimeStep) and the
// pressure update (FluidJoint::updatePressures with mechanical coupling),
// on 1, 2, 4 and 8 participants (the caller plus a pool of
// participants - 1 threads). The byte counters are the element records the
// joint passes walk (joint, its pointer, the spring line they write).

#include "BenchMain.h"
#include "GridNetwork.h"
#include "ThreadCounts.h"

#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace morvellattice;

// The grid network with a fixed joint volume and the explicit step's time step.
struct FlowGrid : GridNetwork {
    FlowGrid(int side, int pipesWanted) : GridNetwork(side, pipesWanted) {
        network->timeStep_ = 1e-4;
        for (morvellattice::FJoint* joint : network->joints())
            joint->volume_ = 1e-4;
        prepare();
    }
};

// 10^6 joints and pipes; 400 of each with --tiny.
KeptModel<FlowGrid> kept;

FlowGrid& grid() { return benchTiny() ? kept.get(20, 400) : kept.get(1000, 1000000); }

void flowPass(benchmark::State& state) {
    FlowGrid& g = grid();
    useParticipants(state.range(0));
    for (auto _ : state) {
        g.network->computeFlowRates(false, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g.network->pipes().size()));
}

// Bytes a joint pass moves per joint: the joint record, its pointer in the
// container and one cache line of its spring.
constexpr int64_t jointBytes = int64_t(sizeof(FJoint)) + int64_t(sizeof(FJoint*)) + 64;

void setJointCounters(benchmark::State& state, const GridNetwork& g) {
    const int64_t n = int64_t(state.iterations()) * int64_t(g.network->joints().size());
    state.SetItemsProcessed(n);
    state.SetBytesProcessed(n * jointBytes);
}

void timeStepPass(benchmark::State& state) {
    FlowGrid& g = grid();
    useParticipants(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        g.network->computeConductances(); // the sums the pass consumes
        state.ResumeTiming();
        benchmark::DoNotOptimize(g.network->computeTimeStep());
    }
    setJointCounters(state, g);
}

void pressureUpdate(benchmark::State& state) {
    FlowGrid& g = grid();
    useParticipants(state.range(0));
    g.network->timeStep_ = 1e-12;
    for (auto _ : state) {
        g.network->updatePressures({}, true, false, false);
        benchmark::ClobberMemory();
    }
    setJointCounters(state, g);
}

// Flow pass, time-step pass, pressure update: the explicit step as the step
// driver runs it on a step that recomputes the time step, the springs' bulk
// factors read once.
void fluidStep(benchmark::State& state) {
    FlowGrid& g = grid();
    useParticipants(state.range(0));
    for (auto _ : state) {
        g.network->takeStepBulkFactors();
        g.network->computeFlowRates(false, true);
        g.network->computeTimeStep();
        g.network->updatePressures({}, true, false, false);
        g.network->dropStepBulkFactors();
        g.global.clock().time += g.network->timeStep_;
        benchmark::ClobberMemory();
    }
    setJointCounters(state, g);
}

} // namespace

BENCHMARK(flowPass)->Apply(atThreadCounts);
BENCHMARK(timeStepPass)->Apply(atThreadCounts);
BENCHMARK(pressureUpdate)->Apply(atThreadCounts);
BENCHMARK(fluidStep)->Apply(atThreadCounts);

DRAVO_BENCHMARK_MAIN()
