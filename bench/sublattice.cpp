// One mechanical iteration of a base lattice with the sub-lattice active in
// N zones against the main lattice alone, on 1 and 8 participants. The main
// lattice is a cube at 50 cm resolution (about 10^5 nodes; --nodes=N for
// another size) under a uniform strain rate, every spring intact; the
// sub-lattice covers a box at the cube's centre at 25 cm, two zones deep
// and wide and N zones long. The iteration with the sub-lattice is the main
// force-displacement and law of motion, then the sub-lattice's update,
// velocity interpolation from the main lattice, force-displacement and law
// of motion. Items are nodes plus springs of both lattices, so
// items_per_second compares the cost per element; sub_nodes and
// sub_springs count the active zones' share.

#include "CubeSetup.h"
#include "LatticeSize.h"
#include "ThreadCounts.h"
#include "cycle/LatticeParts.h"
#include "generation/Pbrick.h"

#include "assembly/Lattice.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/LawOfMotion.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/ZoneSB.h"

#include "generation/NodeGeneration.h"
#include "generation/SpringGeneration.h"
#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace morvellattice;

int64_t latticeNodes = 0;

struct SubLatticeModel {
    CubeSetup setup{cubeEdgeForNodes(latticeNodes), false};
    Lattice* lattice = setup.global->L();
    SBLattice* sub = nullptr;
    int64_t subNodes = 0, subSprings = 0;

    // zones > 0: that many zones along x active.
    explicit SubLatticeModel(int zones) {
        Global& global = *setup.global;
        NodeGeneration().createNodesFromBricks(*lattice, global, 0, setup.scale);
        SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*lattice), global);
        setUnbreakableStrainedRock(global, *lattice, 2650.0 * 0.125); // mass: density x resolution^3
        global.material(0).setName("rock");
        global.clock().timeStep = 1e-5;
        global.clock().computedTimeStep = 1e-5;
        if (zones == 0) return;

        auto* springs = new SpringBucket;
        lattice->springCellsSlot().reset(springs);
        springs->fill(lattice->springs(), *lattice->nodeCells(), lattice->nodeArray(),
                      global.resolution() * global.springModel().springSearchFactor, false, lattice->runControl());
        ModelData& model = setup.model;
        model.material = "rock";
        model.subgridActive = true;
        model.subgridResolution = 25.0; // cm
        sub = new SBLattice(nullptr, &global);
        createLatticeParts(*sub);
        global.adoptSubLattice(sub);
        sub->bindModelData(&model);
        sub->setMaterialTable(lattice->runSettings().materials);
        // A box at the centre, 2 x 2 x zones zone edges (the zone edge:
        // the brick's longest edge at the sub-lattice's resolution).
        const DVect3 brick = lattice->nodeBrick().header.edge();
        const double edge = std::max({brick.x(), brick.y(), brick.z()}) * 0.25 / 0.2;
        const double half = 0.5 * model.length;
        const DVect3 centre(-half, 0.0, -half);
        const DVect3 extent(0.5 * zones * edge, edge, edge);
        model.subgridExtent = DCube(centre - extent, centre + extent);
        sub->create(model, global, QString());
        sub->activateZonesInBox(model.subgridExtent, true, global);
        for (ZoneSB* zone : sub->grid().zones()) {
            if (!zone->isActive()) continue;
            subNodes += int64_t(zone->nodeIndices().size());
            subSprings += int64_t(zone->springs().size());
        }
    }
};

void iteration(benchmark::State& state, SubLatticeModel& m) {
    Global& global = *m.setup.global;
    for (auto _ : state) {
        m.lattice->forcePass().forceDisplacementStep(*m.lattice, global, false, false, false, false);
        m.lattice->motion().lawOfMotion(m.lattice->nodeArray(), m.lattice->runSettings(), global);
        if (m.sub) {
            m.sub->updateLattice(global);
            m.sub->interpolateVel(*m.lattice);
            m.sub->forceDisplacement(global);
            m.sub->lawOfMotion(global);
        }
        benchmark::ClobberMemory();
    }
    const int64_t mainItems = int64_t(m.lattice->nodeArray().size() + m.lattice->springs().size());
    state.SetItemsProcessed(int64_t(state.iterations()) * (mainItems + m.subNodes + m.subSprings));
    state.counters["nodes"] = double(m.lattice->nodeArray().size());
    state.counters["springs"] = double(m.lattice->springs().size());
    state.counters["sub_nodes"] = double(m.subNodes);
    state.counters["sub_springs"] = double(m.subSprings);
}

// state.range(0): participants; state.range(1): active zones (0: the main
// lattice alone).
void mechanicalIteration(benchmark::State& state) {
    useParticipants(state.range(0));
    SubLatticeModel m(int(state.range(1)));
    iteration(state, m);
}

void atThreadsAndZones(benchmark::internal::Benchmark* b) {
    b->ArgNames({"threads", "zones"})->Unit(benchmark::kMillisecond)->UseRealTime();
    // --tiny: one zone, its grid alone some 10^4 nodes.
    const std::vector<int64_t> zones = benchTiny() ? std::vector<int64_t>{0, 1} : std::vector<int64_t>{0, 2, 8};
    for (int64_t threads : {1, 8})
        for (int64_t n : zones)
            b->Args({threads, n});
}

void registerAll() {
    benchmark::RegisterBenchmark("mechanicalIteration", mechanicalIteration)->Apply(atThreadsAndZones);
}

} // namespace

int main(int argc, char** argv) {
    benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);
    latticeNodes = takeNodeCount(argc, argv, benchTiny() ? 2000 : 100000);
    return benchmain::run(argc, argv, &registerAll);
}
