// Force-displacement pass (SpringForceWorkers::run) over a base lattice of
// about 10^6 neighbour springs (by default a 27.2 m cube at 50 cm resolution,
// no Voronoi; --nodes=N sizes the cube for about N nodes) on 1, 2, 4 and 8 participants (the caller plus a pool of
// participants - 1 threads). Nodes move with a uniform strain rate, spin is
// on, strengths are far above the loads: every spring runs the intact plain
// law in the pass's intact plain loop and writes its force into its slot.
// forceDisplacementVoronoi does the same on the Voronoi lattice of a cube of
// the same edge (about as many nodes, one facet spring per shared face):
// every spring runs the intact facet law, which reads the spring object's
// area and contact point besides the records counted below.
// forceDisplacementBroken is the base lattice with every fifth spring broken
// (dry microcracks, no cluster): those run the crack law, which reads the
// spring object's area and fluid-joint link and the aperture table besides.
// forceDisplacementBrokenOnPaths adds a usable cluster whose paths start at
// every 64th node: before the workers start, the pass carries the paths
// across the cracks with the result of one thread in spring order;
// crackPathsInSpringOrder times that part alone
// (CrackConnectivity::beforeForcePass) on the participants once the paths
// have settled (untimed passes first), when the pool's scan finds nothing to
// change;
// crackPathsFromTheWells sets the paths back to their starts before each
// pass, which then carries them across the cracks in spring order.
// The timed part is that spring phase; the node phase, which the step's law
// of motion takes from the slots, runs untimed after it. bytes_per_spring
// counts the spring's hot record the loop reads (core/SpringStore.h: link
// and load) and the load it writes back, its 8-byte pointer, the two end
// nodes' store records it reads (state, velocities, position), with no
// reuse between springs, and the slots and noted ends it writes: an upper
// estimate of the memory traffic per spring, so that bytes_per_second can be
// set against the machine's memory bandwidth.

#include "CubeSetup.h"
#include "LatticeSize.h"
#include "ThreadCounts.h"
#include "fluid/PerforationClusters.h"

#include "assembly/Lattice.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringML.h"
#include "core/SpringStore.h"
#include "fluid/Clust.h"
#include "mechanics/CrackConnectivity.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/SpringGather.h"

#include "generation/NodeGeneration.h"
#include "generation/SpringGeneration.h"
#include "generation/VoronoiSprings.h"
#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

using namespace morvellattice;

int64_t latticeNodes = 0;

enum class Lattices { plain, voronoi, broken, brokenOnPaths };

struct ForceModel {
    CubeSetup setup;
    Lattice* lattice = setup.global->L();
    BreakCandidateLists candidates;

    explicit ForceModel(Lattices kind) : setup(cubeEdgeForNodes(latticeNodes), kind == Lattices::voronoi) {
        Global& global = *setup.global;
        NodeGeneration().createNodesFromBricks(*lattice, global, 0, setup.scale);
        if (kind == Lattices::voronoi)
            VoronoiSprings().addVoronoiSprings(*lattice, global);
        else
            SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*lattice), global);
        setUnbreakableStrainedRock(global, *lattice);
        // The facet law's stiffness and toughness come from the rock's record.
        global.material(0).bulkModulus() = 1e10;
        global.material(0).fractureToughness = 1e30;
        if (kind == Lattices::broken || kind == Lattices::brokenOnPaths) {
            SpringList& springs = lattice->springs();
            for (size_t k = 0; k < springs.size(); k += 5)
                springs[k]->setBrokenState(1);
        }
        if (kind == Lattices::brokenOnPaths) {
            Clust* c = lattice->perforationClusters().addCluster(nullptr, {}, 1.0, Lattice::nextClusterId(), false, 0,
                                                                 0, 0, 0, 0, 0, {}, {}, {});
            c->active_ = true;
            NodeArray& nodes = lattice->nodeArray();
            for (size_t i = 0; i < nodes.size(); i += 64) {
                nodes[i]->setPathDistance(1);
                nodes[i]->boreholeLink_ = c;
            }
        }
    }
};

// The model of the running benchmark: one at a time (the model is a
// singleton), built on the first use of its kind.
KeptModel<ForceModel> kept;
bool built = false;
Lattices builtKind = Lattices::plain;

ForceModel& model(Lattices kind) {
    if (!built || builtKind != kind) {
        kept.reset();
        built = true;
        builtKind = kind;
    }
    return kept.get(kind);
}

void timeForcePass(benchmark::State& state, Lattices kind) {
    const bool voronoi = kind == Lattices::voronoi;
    ForceModel& m = model(kind);
    useParticipants(state.range(0));
    const Global& global = *m.setup.global;
    const SpringForceSettings settings = SpringForceWorkers::currentSettings(*m.lattice, global);
    for (auto _ : state) {
        SpringForceWorkers::run(*m.lattice, global, settings, m.candidates);
        benchmark::ClobberMemory();
        // The node phase the law of motion would take, untimed.
        state.PauseTiming();
        m.lattice->forcePass().gather().completeDue(m.lattice->nodeArray(), morvel::ThreadPool::global_);
        state.ResumeTiming();
    }
    const int64_t springs = int64_t(m.lattice->springs().size());
    // The hot record read, its load written back (dense arrays: no partial
    // lines), its matrix pressure read and the spring's pointer.
    const double springBytes =
        double(sizeof(SpringStore::Link) + 2 * sizeof(SpringStore::Load) + sizeof(double) + sizeof(SpringML*));
    const double endBytes = double(2 * (sizeof(NodeStore::State) + sizeof(NodeStore::Motion) + sizeof(DVect3)));
    const double slotBytes = double(sizeof(DVect3) + SpringGather::momentSlotBytes + 2 * sizeof(int32_t));
    // A facet spring also reads its object's line with the area and the
    // line of its facet record (the contact point).
    const double facetBytes = voronoi ? 2.0 * 64.0 : 0.0;
    // A crack (one spring in five) reads its object's line with the area, the
    // line of its fluid-joint link and its entry of the aperture column, and
    // writes that entry.
    const double crackBytes =
        kind != Lattices::plain && kind != Lattices::voronoi ? 0.2 * (2.0 * 64.0 + 2.0 * sizeof(double)) : 0.0;
    const double bytesPerSpring = springBytes + endBytes + slotBytes + facetBytes + crackBytes;
    state.SetItemsProcessed(int64_t(state.iterations()) * springs);
    state.counters["springs"] = double(springs);
    state.counters["nodes"] = double(m.lattice->nodeArray().size());
    state.counters["bytes_per_spring"] = bytesPerSpring;
    state.counters["spring_record_bytes"] = springBytes;
    state.counters["bytes_per_second"] =
        benchmark::Counter(bytesPerSpring * double(springs) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void forceDisplacement(benchmark::State& state) { timeForcePass(state, Lattices::plain); }
void forceDisplacementVoronoi(benchmark::State& state) { timeForcePass(state, Lattices::voronoi); }
void forceDisplacementBroken(benchmark::State& state) { timeForcePass(state, Lattices::broken); }
void forceDisplacementBrokenOnPaths(benchmark::State& state) { timeForcePass(state, Lattices::brokenOnPaths); }

// The sum of the nodes' path distances.
int64_t pathDistanceSum(NodeArray& nodes) {
    int64_t sum = 0;
    for (size_t i = 0; i < nodes.size(); ++i)
        sum += nodes[i]->mark_;
    return sum;
}

void crackPathsInSpringOrder(benchmark::State& state) {
    ForceModel& m = model(Lattices::brokenOnPaths);
    useParticipants(state.range(0));
    const CrackConnectivitySettings settings =
        CrackConnectivity::settingsOf(m.lattice->runSettings().modelData, m.setup.global.get());
    CrackConnectivity::HeldJointLinkList held;
    // Untimed: passes until the paths have settled (a pass that leaves the
    // distances' sum as it was).
    for (int64_t before = -1, after = pathDistanceSum(m.lattice->nodeArray()); after != before;) {
        CrackConnectivity::beforeForcePass(m.lattice->clusters(), m.lattice->springs(), m.lattice->nodeArray(),
                                           settings, false, -1, held);
        before = after;
        after = pathDistanceSum(m.lattice->nodeArray());
    }
    for (auto _ : state) {
        CrackConnectivity::beforeForcePass(m.lattice->clusters(), m.lattice->springs(), m.lattice->nodeArray(),
                                           settings, false, -1, held);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(m.lattice->springs().size()));
}

// The paths set back to their starts at every 64th node before each pass
// (untimed): the pass carries them across the cracks from there.
void crackPathsFromTheWells(benchmark::State& state) {
    ForceModel& m = model(Lattices::brokenOnPaths);
    useParticipants(state.range(0));
    const CrackConnectivitySettings settings =
        CrackConnectivity::settingsOf(m.lattice->runSettings().modelData, m.setup.global.get());
    CrackConnectivity::HeldJointLinkList held;
    NodeArray& nodes = m.lattice->nodeArray();
    Clust* const cluster = m.lattice->clusters().front();
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < nodes.size(); ++i) {
            nodes[i]->setPathDistance(i % 64 == 0 ? 1 : 0);
            nodes[i]->boreholeLink_ = i % 64 == 0 ? cluster : nullptr;
        }
        state.ResumeTiming();
        CrackConnectivity::beforeForcePass(m.lattice->clusters(), m.lattice->springs(), m.lattice->nodeArray(),
                                           settings, false, -1, held);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(m.lattice->springs().size()));
}

} // namespace

BENCHMARK(forceDisplacement)->Apply(atThreadCounts);
BENCHMARK(forceDisplacementVoronoi)->Apply(atThreadCounts);
BENCHMARK(forceDisplacementBroken)->Apply(atThreadCounts);
BENCHMARK(forceDisplacementBrokenOnPaths)->Apply(atThreadCounts);
BENCHMARK(crackPathsInSpringOrder)->Apply(atThreadCounts);
BENCHMARK(crackPathsFromTheWells)->Apply(atThreadCounts);

// The 27.2 m cube.
DRAVO_BENCHMARK_MAIN_WITH_SIZE(latticeNodes, 199812, 2000)
