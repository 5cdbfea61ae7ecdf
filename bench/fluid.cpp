// The fluid network's flow pass over 10^6 pipes (FluidJoint::computeFlowRates
// with conductance update: leak-off reset of the joints, the flow law per
// pipe, the flows added into both joints under their locks) and a pressure
// update over 10^6 fluid joints (p += K Q dt / V, the explicit update's
// arithmetic and access pattern), on 1, 2, 4 and 8 participants (the
// caller plus a pool of participants - 1 threads).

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

// p += K (Q + injection) dt / V for every open owned joint with a free pressure.
void pressureChunk(FJointArray::Iterator& first, FJointArray::Iterator& last, uint32_t, uint32_t, void* data) {
    const double dt = *static_cast<const double*>(data);
    const double K = 2e9;
    for (FJointArray::Iterator it = first; it != last; ++it) {
        FJoint& j = **it;
        if (!j.isOpen() || !j.pressureFree_ || j.volume_ == 0.0) continue;
        const double Q = j.flowRate_.toDouble() + j.injectionRate_;
        j.pressure_ += K * Q * dt / j.volume_;
    }
}

void pressureUpdate(benchmark::State& state) {
    GridNetwork& g = grid();
    useParticipants(state.range(0));
    double dt = 1e-12;
    for (auto _ : state) {
        g.network->fjoints_.run(pressureChunk, &dt, true, morvel::ThreadPool::global_);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g.network->fjoints_.size()));
}

} // namespace

BENCHMARK(flowPass)->Apply(atThreadCounts);
BENCHMARK(pressureUpdate)->Apply(atThreadCounts);

BENCHMARK_MAIN();
