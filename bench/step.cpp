// One mechanical step (the force-displacement step, then the law of motion)
// of a base lattice of about 10^6 nodes and 5 x 10^6 neighbour springs (a
// 50 m cube at 50 cm resolution, no Voronoi; --nodes=N for another size) on
// 1, 2, 4 and 8 participants (the caller plus a pool of participants - 1
// threads). Nodes start with a uniform strain rate, spin is on, strengths
// are far above the loads, so every spring runs the intact plain law and no
// spring breaks. bytes_per_node_after_generation is the growth of the
// resident memory over building the nodes and springs, per node: the
// memory that the lattice holds, all in.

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

StepModel& model() {
    static StepModel m;
    return m;
}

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

} // namespace

BENCHMARK(mechanicalStep)->Apply(atThreadCounts);

DRAVO_BENCHMARK_MAIN_WITH_SIZE(latticeNodes, 1000000)
