// The implicit pressure solver on 10^6 fluid joints and about 2 x 10^6
// pipes: one substep's solve (FluidJoint::solveImplicitPressures at ten
// times the explicit step, criterion 1e-4, at most 500 sweeps) with its
// Jacobi sweep count and the wall time per sweep, and one sweep alone
// (neighbour sums and head update), on 1, 2, 4 and 8 participants.

#include "ThreadCounts.h"

#include "core/Global.h"
#include "core/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"
#include "model/MaterialRecords.h"
#include "model/ModelData.h"

#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace morvellattice;

// A square grid of side^2 joints, each joined to its right and upper
// neighbour, a corner injecting and the opposite corner fixed.
struct ImplicitGrid {
    explicit ImplicitGrid(int side) : global(nullptr) {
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
        global.state.fluidResolution = 1.0;
        global.state.fluidTimeStepFactor = 10.0;
        global.state.convergenceCriterion = 1e-4;
        global.state.minIterations = 3;
        global.state.maxIterations = 500;

        // Both ends of every spring at one node: the passes read only flags.
        lattice->nodes_.push_back(new Node);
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
                network->fjoints_.push_back(joint);
            }
        network->fjoints_.resetChunks();
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) {
                FJoint* a = network->fjoints_[size_t(i * side + j)];
                for (int d = 0; d < 2; ++d) {
                    const int ni = i + (d == 0 ? 1 : 0), nj = j + (d == 1 ? 1 : 0);
                    if (ni >= side || nj >= side) continue;
                    FJoint* b = network->fjoints_[size_t(ni * side + nj)];
                    Pipe* p = network->makePipe(*a, *b);
                    p->aperture_ = 0.5 * (a->aperture_ + b->aperture_);
                    p->length_ = 1.0;
                    a->pipes_.insert(p);
                    b->pipes_.insert(p);
                }
            }
        network->pipes_.resetChunks();
        network->fjoints_[0]->injectionRate_ = 1e-5;
        network->fjoints_[network->fjoints_.size() - 1]->pressureFree_ = false;
        network->prepareJoints();
        network->accumulatePipeLengths();
        network->averagePipeLengths();
        network->computeConductances();
        network->computeTimeStep(); // x the factor: ten explicit steps
        network->computeFlowRates(false, false);
    }

    ModelData model;
    Global global;
    Lattice* lattice = nullptr;
    FluidJoint* network = nullptr;
};

ImplicitGrid& grid() {
    static ImplicitGrid g(1000);
    return g;
}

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
    g.network->setUpImplicitStep(false, false);
    for (auto _ : state) {
        g.network->sumImplicitNeighbours();
        benchmark::DoNotOptimize(g.network->updateImplicitHeads());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g.network->fjoints_.size()));
}

} // namespace

BENCHMARK(implicitSolve)->Apply(atThreadCounts);
BENCHMARK(jacobiSweep)->Apply(atThreadCounts);

BENCHMARK_MAIN();
