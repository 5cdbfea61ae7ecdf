// Law of motion over a 10^6-node lattice (--nodes=N for another size) on 1, 2, 4 and 8 participants (the
// caller plus a pool of participants - 1 threads). Nodes carry seeded
// forces and moments, spin is on, a tenth of the nodes have a fixed axis.
// bytes_per_node counts the node-store records the pass streams through:
// read (state, loose flag, restart mark, velocities, displacements, force
// and moment sums) and written (restart mark, velocities, displacements,
// weight), so bytes_per_second can be set against the machine's memory
// bandwidth. Each timed pass starts from the sums written out, as the
// force pass's gather leaves them (untimed).

#include "LatticeSize.h"
#include "ThreadCounts.h"
#include "cycle/LatticeParts.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/LatticeMaterial.h"
#include "core/Node.h"
#include "mechanics/LawOfMotion.h"

#include "gorsk/Random.h"
#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

using namespace morvellattice;

int64_t nodeCount = 0;

struct MotionModel {
    Global global{nullptr};
    Lattice* lattice = nullptr;

    MotionModel() {
        lattice = newLattice(nullptr);
        global.adoptLattice(lattice);
        global.resetMaterialTable(1);
        global.geometry().resolution = 0.5;
        LatticeMaterial rock;
        rock.mass = 325.0;
        lattice->setMaterialTable({rock});
        lattice->setMechanicalTimeStep(1e-5);
        RandomStream random(11);
        lattice->nodeArray().reserve(size_t(nodeCount));
        for (int64_t i = 0; i < nodeCount; ++i) {
            Node* n = new Node;
            n->pos() = DVect3(double(i % 100), double((i / 100) % 100), double(i / 10000)) * 0.5;
            n->connectionCount() = 12;
            if (i % 10 == 0) n->state() = Node::bit(18);
            lattice->nodeArray().push_back(n);
        }
        for (Node* n : lattice->nodeArray())
            for (int a = 0; a < 3; ++a) {
                n->forceSum()[a] += 1e3 * (random.uniform() - 0.5);
                n->momentSum()[a] += 1e2 * (random.uniform() - 0.5);
            }
    }

    // Bytes of the node-store records of one node that the pass reads, and
    // those it writes.
    static int64_t readBytes() {
        return int64_t(sizeof(NodeStore::State) + 2 * sizeof(uint8_t) /* loose flag, restart mark */ +
                       sizeof(NodeStore::Motion) + sizeof(NodeStore::Travel) + sizeof(NodeStore::Sums));
    }
    static int64_t writtenBytes() {
        return int64_t(sizeof(uint8_t) /* restart mark */ + sizeof(NodeStore::Motion) + sizeof(NodeStore::Travel) +
                       sizeof(double) /* weight */);
    }
};

KeptModel<MotionModel> kept;

MotionModel& model() { return kept.get(); }

void lawOfMotion(benchmark::State& state) {
    MotionModel& m = model();
    useParticipants(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (Node* n : m.lattice->nodeArray())
            benchmark::DoNotOptimize(n->forceSum());
        state.ResumeTiming();
        m.lattice->motion().lawOfMotion(m.lattice->nodeArray(), m.lattice->runSettings(), m.global);
        benchmark::ClobberMemory();
    }
    const double bytesPerNode = double(MotionModel::readBytes() + MotionModel::writtenBytes());
    state.SetItemsProcessed(int64_t(state.iterations()) * nodeCount);
    state.counters["bytes_per_node"] = bytesPerNode;
    state.counters["bytes_per_second"] =
        benchmark::Counter(bytesPerNode * double(nodeCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(lawOfMotion)->Apply(atThreadCounts);

DRAVO_BENCHMARK_MAIN_WITH_SIZE(nodeCount, 1000000, 2000)
