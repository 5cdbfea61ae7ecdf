// One mechanical step (the force-displacement step, then the law of motion)
// of a base lattice of about 10^6 nodes and 5 x 10^6 neighbour springs (a
// 50 m cube at 50 cm resolution, no Voronoi; --nodes=N for another size) on
// 1, 2, 4 and 8 participants (the caller plus a pool of participants - 1
// threads). Nodes start with a uniform strain rate, spin is on, strengths
// are far above the loads, so every spring runs the intact plain law and no
// spring breaks. bytes_per_node_after_generation is the growth of the
// resident memory over building the nodes and springs, per node: the
// memory that the lattice holds, all in.
//
// lawOfMotionFromSlots times the law of motion alone as the step runs it,
// taking each node's sums from the force pass's slots (the force pass runs
// untimed before each pass). node_bytes_per_node counts the node-store
// records it reads (state, loose flag, restart mark, velocities,
// displacements, incidence offset and entries; not the stored sums, which a
// node marked to restart with the common limits leaves unread) and writes
// (restart mark, velocities, displacements, weight, gathered mark);
// slot_bytes_per_node the force and moment slots it reads, each spring's
// slot once per end.
//
// memoryTriad is the bandwidth the figures above are held against: the
// triad a = b + s c over three arrays of 2^25 doubles, far beyond the
// caches, split in equal contiguous parts over 1, 2, 4 and 8 threads, 24
// bytes counted per element (the write's line fill not counted).

#include "CubeSetup.h"
#include "LatticeSize.h"
#include "ThreadCounts.h"

#include "assembly/Lattice.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"

#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

using namespace morvellattice;

int64_t latticeNodes = 0;

struct StepModel {
    CubeSetup setup{cubeEdgeForNodes(latticeNodes), false};
    Lattice* lattice = setup.global->L();
    double bytesPerNode = 0.0;

    StepModel() {
        Global& global = *setup.global;
        const double before = residentBytes();
        lattice->createNodesFromBricks(global, 0, setup.scale);
        lattice->addLatticeSprings();
        bytesPerNode = (residentBytes() - before) / double(lattice->nodeArray().size());
        LatticeMaterial& m = setUnbreakableStrainedRock(global, *lattice);
        m.mass = 2650.0 * 0.125; // density x resolution^3
        global.clock().timeStep = 1e-5;
    }
};

KeptModel<StepModel> kept;

StepModel& model() { return kept.get(); }

void mechanicalStep(benchmark::State& state) {
    StepModel& m = model();
    useParticipants(state.range(0));
    Global& global = *m.setup.global;
    for (auto _ : state) {
        m.lattice->forceDisplacementStep(global, false, false, false, false);
        m.lattice->lawOfMotion(global);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(m.lattice->nodeArray().size()));
    state.counters["nodes"] = double(m.lattice->nodeArray().size());
    state.counters["springs"] = double(m.lattice->stores().springs.size());
    state.counters["bytes_per_node_after_generation"] = m.bytesPerNode;
}

void lawOfMotionFromSlots(benchmark::State& state) {
    StepModel& m = model();
    useParticipants(state.range(0));
    Global& global = *m.setup.global;
    for (auto _ : state) {
        state.PauseTiming();
        m.lattice->forceDisplacementStep(global, false, false, false, false);
        state.ResumeTiming();
        m.lattice->lawOfMotion(global);
        benchmark::ClobberMemory();
    }
    const double nodes = double(m.lattice->nodeArray().size());
    const double entriesPerNode = 2.0 * double(m.lattice->stores().springs.size()) / nodes;
    const double read = double(sizeof(NodeStore::State) + 2 * sizeof(uint8_t) + sizeof(NodeStore::Motion) +
                               sizeof(NodeStore::Travel) + sizeof(int64_t)) +
                        entriesPerNode * double(sizeof(uint32_t));
    const double written = double(sizeof(uint8_t) + sizeof(NodeStore::Motion) + sizeof(NodeStore::Travel) +
                                  sizeof(double) + sizeof(uint32_t));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(nodes));
    state.counters["node_bytes_per_node"] = read + written;
    state.counters["slot_bytes_per_node"] = entriesPerNode * double(sizeof(SpringSlot));
}

void memoryTriad(benchmark::State& state) {
    constexpr size_t n = size_t(1) << 25;
    const size_t parts = size_t(state.range(0));
    std::vector<double> a(n), b(n, 1.0), c(n, 2.0);
    auto run = [&](size_t part) {
        const size_t first = n / parts * part, last = part + 1 == parts ? n : n / parts * (part + 1);
        for (size_t i = first; i < last; ++i)
            a[i] = b[i] + 3.0 * c[i];
    };
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (size_t part = 1; part < parts; ++part)
            threads.emplace_back(run, part);
        run(0);
        for (std::thread& t : threads)
            t.join();
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(3 * n * sizeof(double)));
}

} // namespace

BENCHMARK(memoryTriad)->Apply(atThreadCounts);
BENCHMARK(mechanicalStep)->Apply(atThreadCounts);
BENCHMARK(lawOfMotionFromSlots)->Apply(atThreadCounts);

DRAVO_BENCHMARK_MAIN_WITH_SIZE(latticeNodes, 1000000, 2000)
