// One explicit fluid step of the fluid network on 10^6 fluid joints and
// 10^6 pipes, and its three passes alone: the flow pass
// (FluidJoint::computeFlowRates with conductance update: leak-off reset of
// the joints, the flow law per pipe, the flows added into both joints under
// their locks), the time-step pass (FluidJoint::computeTimeStep) and the
// pressure update (FluidJoint::updatePressures with mechanical coupling),
// on 1, 2, 4 and 8 participants (the caller plus a pool of
// participants - 1 threads). The byte counters are the element records the
// joint passes walk (joint, its pointer, the spring line they write).

#include "ThreadCounts.h"

#include "core/Global.h"
#include "core/Lattice.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"
#include "model/MaterialRecords.h"
#include "model/ModelData.h"

#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace morvellattice;

// A square grid of joints on their own springs, each joined to its right
// and upper neighbour: side^2 joints, about 2 side^2 pipes.
struct GridNetwork {
    GridNetwork(int side, int pipesWanted) : global(nullptr) {
        lattice = new Lattice(nullptr);
        global.adoptLattice(lattice);
        lattice->modelData_ = &model;
        FluidProperty water;
        water.density = 1000.0;
        water.viscosity = 0.001;
        water.bulkModulus = 2e9;
        model.fluids["Water"] = water;
        model.fluid.fluidType = "Water";
        network = new FluidJoint();
        global.adoptFluidNetwork(network);
        network->buildFluidTable(model);
        global.state.gravity = 9.81;
        network->timeStep_ = 1e-4;

        // Both ends of every spring at one node: the passes read only flags.
        auto* node = new Node;
        lattice->nodes_.push_back(node);
        network->fjoints_.reserve(size_t(side) * size_t(side));
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) {
                auto* spring = new SpringML;
                lattice->springs_.push_back(spring);
                auto* joint = new FJoint(network->nextFJointSeq());
                joint->spring_ = spring;
                spring->fluidElement_ = joint;
                joint->position_ = DVect3(i, j, -0.01 * i);
                joint->aperture_ = 1e-4 * (1.0 + 0.5 * std::sin(0.1 * i + 0.07 * j));
                joint->pressure_ = 1e6 + 1e3 * ((i * 31 + j * 17) % 101);
                joint->saturation_ = 1.0;
                joint->volume_ = 1e-4;
                network->fjoints_.push_back(joint);
            }
        network->fjoints_.resetChunks();
        int made = 0;
        for (int i = 0; i < side && made < pipesWanted; ++i)
            for (int j = 0; j < side && made < pipesWanted; ++j) {
                FJoint* a = network->fjoints_[size_t(i * side + j)];
                for (int d = 0; d < 2 && made < pipesWanted; ++d) {
                    const int ni = i + (d == 0 ? 1 : 0), nj = j + (d == 1 ? 1 : 0);
                    if (ni >= side || nj >= side) continue;
                    FJoint* b = network->fjoints_[size_t(ni * side + nj)];
                    Pipe* p = network->makePipe(*a, *b);
                    p->aperture_ = 0.5 * (a->aperture_ + b->aperture_);
                    p->length_ = 1.0;
                    a->pipes_.insert(p);
                    b->pipes_.insert(p);
                    ++made;
                }
            }
        network->prepareJoints();
        network->accumulatePipeLengths();
        network->averagePipeLengths();
    }

    ModelData model;
    Global global;
    Lattice* lattice = nullptr;
    FluidJoint* network = nullptr;
};

constexpr int side = 1000;         // 10^6 joints
constexpr int pipeCount = 1000000; // 10^6 pipes

GridNetwork& grid() {
    static GridNetwork g(side, pipeCount);
    return g;
}

void flowPass(benchmark::State& state) {
    GridNetwork& g = grid();
    useParticipants(state.range(0));
    for (auto _ : state) {
        g.network->computeFlowRates(false, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g.network->pipes_.size()));
}

// Bytes a joint pass moves per joint: the joint record, its pointer in the
// container and one cache line of its spring.
constexpr int64_t jointBytes = int64_t(sizeof(FJoint)) + int64_t(sizeof(FJoint*)) + 64;

void setJointCounters(benchmark::State& state, const GridNetwork& g) {
    const int64_t n = int64_t(state.iterations()) * int64_t(g.network->fjoints_.size());
    state.SetItemsProcessed(n);
    state.SetBytesProcessed(n * jointBytes);
}

void timeStepPass(benchmark::State& state) {
    GridNetwork& g = grid();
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
    GridNetwork& g = grid();
    useParticipants(state.range(0));
    g.network->timeStep_ = 1e-12;
    for (auto _ : state) {
        g.network->updatePressures({}, true, false, false);
        benchmark::ClobberMemory();
    }
    setJointCounters(state, g);
}

// Flow pass, time-step pass, pressure update: the explicit step as the step
// driver runs it on a step that recomputes the time step.
void fluidStep(benchmark::State& state) {
    GridNetwork& g = grid();
    useParticipants(state.range(0));
    for (auto _ : state) {
        g.network->computeFlowRates(false, true);
        g.network->computeTimeStep();
        g.network->updatePressures({}, true, false, false);
        g.global.state.time += g.network->timeStep_;
        benchmark::ClobberMemory();
    }
    setJointCounters(state, g);
}

} // namespace

BENCHMARK(flowPass)->Apply(atThreadCounts);
BENCHMARK(timeStepPass)->Apply(atThreadCounts);
BENCHMARK(pressureUpdate)->Apply(atThreadCounts);
BENCHMARK(fluidStep)->Apply(atThreadCounts);

BENCHMARK_MAIN();
