// Force-displacement pass (SpringForceWorkers::run) over a base lattice of
// about 10^6 neighbour springs (by default a 27.2 m cube at 50 cm resolution,
// no Voronoi; --nodes=N sizes the cube for about N nodes) on 1, 2, 4 and 8 participants (the caller plus a pool of
// participants - 1 threads). Nodes move with a uniform strain rate, spin is
// on, strengths are far above the loads: every spring runs the intact plain
// law in the pass's intact plain loop, writes its force into its slot, and
// the gather adds the slots to the node sums. bytes_per_spring counts the
// cache lines of the spring record the loop reads and those it writes
// back, its 8-byte pointer, the two end nodes'
// store records it reads (state, velocities, position), with no reuse
// between springs, the slot and noted ends it writes, and the gather's
// share: two incidence entries and slot reads per spring, and the node sums
// read and written back per node: an upper estimate of the memory traffic
// per spring, so that bytes_per_second can be set against the machine's
// memory bandwidth.

#include "CubeSetup.h"
#include "LatticeSize.h"
#include "ThreadCounts.h"

#include "assembly/Lattice.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/SpringGather.h"

#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>

namespace {

using namespace morvellattice;

int64_t latticeNodes = 0;

struct ForceModel {
    CubeSetup setup{cubeEdgeForNodes(latticeNodes), false};
    Lattice* lattice = setup.global->L();
    BreakCandidateLists candidates;

    ForceModel() {
        Global& global = *setup.global;
        lattice->createNodesFromBricks(global, 0, setup.scale);
        lattice->addLatticeSprings();
        setUnbreakableStrainedRock(global, *lattice);
    }

    static void addLines(std::set<uintptr_t>& lines, const void* field, size_t size) {
        const auto p = reinterpret_cast<uintptr_t>(field);
        for (uintptr_t a = p; a < p + size; a += 8)
            lines.insert(a / 64);
    }
    // Cache lines of the spring fields the intact plain loop reads
    // (mechanics/IntactPlainSprings.h), and of those it writes.
    static int64_t springLines(const SpringML& s) {
        std::set<uintptr_t> lines;
        addLines(lines, &s.flags_, sizeof s.flags_);
        addLines(lines, &s.end1_, sizeof s.end1_);
        addLines(lines, &s.end2_, sizeof s.end2_);
        addLines(lines, &s.area_, sizeof s.area_);
        addLines(lines, &s.brokenState_, sizeof s.brokenState_);
        addLines(lines, &s.springModel_, sizeof s.springModel_);
        addLines(lines, &s.normalForce_, sizeof s.normalForce_);
        addLines(lines, &s.jointProp_, sizeof s.jointProp_);
        addLines(lines, &s.flatJoint_, sizeof s.flatJoint_);
        addLines(lines, &s.matrixPressure_, sizeof s.matrixPressure_);
        addLines(lines, &s.normalDirection_, sizeof s.normalDirection_);
        addLines(lines, &s.youngsModulusFactor_, 4 * sizeof(double));
        return int64_t(lines.size());
    }
    static int64_t writtenSpringLines(const SpringML& s) {
        std::set<uintptr_t> lines;
        addLines(lines, &s.normalForce_, sizeof s.normalForce_);
        return int64_t(lines.size());
    }
};

ForceModel& model() {
    static ForceModel m;
    return m;
}

void forceDisplacement(benchmark::State& state) {
    ForceModel& m = model();
    useParticipants(state.range(0));
    const Global& global = *m.setup.global;
    const SpringForceSettings settings = SpringForceWorkers::currentSettings(*m.lattice, global);
    for (auto _ : state) {
        SpringForceWorkers::run(*m.lattice, global, settings, m.candidates);
        benchmark::ClobberMemory();
    }
    const int64_t springs = int64_t(m.lattice->stores().springs.size());
    // Spring lines read and those written back (the mean over the first
    // springs: a record's lines depend on where it starts in a line), its
    // pointer, and per end node the lines read plus the force lines
    // written back.
    const int64_t sampled = std::min<int64_t>(springs, 4096);
    int64_t lines = 0;
    for (int64_t k = 0; k < sampled; ++k) {
        const SpringML& s = *m.lattice->stores().springs[size_t(k)];
        lines += ForceModel::springLines(s) + ForceModel::writtenSpringLines(s);
    }
    const double springBytes = 64.0 * double(lines) / double(sampled > 0 ? sampled : 1) + 8.0;
    const double endBytes = double(2 * (sizeof(NodeStore::State) + sizeof(NodeStore::Motion) + sizeof(DVect3)));
    const double slotBytes = double(sizeof(DVect3) + SpringGather::momentSlotBytes + 2 * sizeof(int32_t));
    const double gatherBytes = double(2 * (sizeof(uint32_t) + sizeof(DVect3) + SpringGather::momentSlotBytes)) +
                               2.0 * double(sizeof(NodeStore::Sums)) * double(m.lattice->nodeArray().size()) /
                                   double(springs > 0 ? springs : 1);
    const double bytesPerSpring = springBytes + endBytes + slotBytes + gatherBytes;
    state.SetItemsProcessed(int64_t(state.iterations()) * springs);
    state.counters["springs"] = double(springs);
    state.counters["nodes"] = double(m.lattice->nodeArray().size());
    state.counters["bytes_per_spring"] = bytesPerSpring;
    state.counters["spring_record_bytes"] = springBytes;
    state.counters["bytes_per_second"] =
        benchmark::Counter(bytesPerSpring * double(springs) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(forceDisplacement)->Apply(atThreadCounts);

// The 27.2 m cube.
DRAVO_BENCHMARK_MAIN_WITH_SIZE(latticeNodes, 199812)
