// Law of motion over a 10^6-node lattice (--nodes=N for another size) on 1, 2, 4 and 8 participants (the
// caller plus a pool of participants - 1 threads). Nodes carry seeded
// forces and moments, spin is on, a tenth of the nodes have a fixed axis.
// bytes_per_node counts the cache lines of a node record the pass reads and
// writes back (plus its 8-byte pointer), so bytes_per_second can be set
// against the machine's memory bandwidth.

#include "LatticeSize.h"
#include "ThreadCounts.h"

#include "core/Global.h"
#include "core/Lattice.h"
#include "core/LatticeMaterial.h"
#include "core/Node.h"

#include "gorsk/Random.h"
#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <set>

namespace {

using namespace morvellattice;

int64_t nodeCount = 0;

struct MotionModel {
    Global global{nullptr};
    Lattice* lattice = nullptr;

    MotionModel() {
        lattice = new Lattice(nullptr);
        global.adoptLattice(lattice);
        global.resetMaterialTable(1);
        global.state.resolution = 0.5;
        lattice->materials_.resize(1);
        lattice->materials_[0].mass = 325.0;
        lattice->timeStepEstimate_ = 1e-5;
        RandomStream random(11);
        lattice->nodes_.reserve(size_t(nodeCount));
        for (int64_t i = 0; i < nodeCount; ++i) {
            Node* n = new Node;
            n->pos() = DVect3(double(i % 100), double((i / 100) % 100), double(i / 10000)) * 0.5;
            n->connectionCount() = 12;
            if (i % 10 == 0) n->state() = Node::bit(18);
            lattice->nodes_.push_back(n);
        }
        for (Node* n : lattice->nodes_)
            for (int a = 0; a < 3; ++a) {
                n->forceSum()[a] += 1e3 * (random.uniform() - 0.5);
                n->momentSum()[a] += 1e2 * (random.uniform() - 0.5);
            }
    }

    // Cache lines of the fields the pass reads or writes.
    static int64_t touchedLines(Node& n) {
        std::set<uintptr_t> lines;
        auto add = [&](const void* field, size_t size) {
            const auto p = reinterpret_cast<uintptr_t>(field);
            for (uintptr_t a = p; a < p + size; a += 8)
                lines.insert(a / 64);
        };
        add(&n.state(), sizeof n.state());
        add(&n.connectionCount(), sizeof n.connectionCount());
        add(&n.loose(), sizeof n.loose());
        add(&n.material(), sizeof n.material());
        add(&n.sizeFactor(), sizeof n.sizeFactor());
        add(&n.forceSum(), sizeof n.forceSum());
        add(&n.momentSum(), sizeof n.momentSum());
        add(&n.vel(), sizeof n.vel());
        add(&n.angularVelocity(), sizeof n.angularVelocity());
        add(&n.disp(), sizeof n.disp());
        add(&n.totalDisp(), sizeof n.totalDisp());
        return int64_t(lines.size());
    }
};

MotionModel& model() {
    static MotionModel m;
    return m;
}

void lawOfMotion(benchmark::State& state) {
    MotionModel& m = model();
    useParticipants(state.range(0));
    for (auto _ : state) {
        m.lattice->lawOfMotion(m.global);
        benchmark::ClobberMemory();
    }
    // Each touched line is read and written back; the node pointer is read.
    const double bytesPerNode = double(MotionModel::touchedLines(*m.lattice->nodes_[1]) * 64 * 2 + 8);
    state.SetItemsProcessed(int64_t(state.iterations()) * nodeCount);
    state.counters["bytes_per_node"] = bytesPerNode;
    state.counters["bytes_per_second"] =
        benchmark::Counter(bytesPerNode * double(nodeCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(lawOfMotion)->Apply(atThreadCounts);

DRAVO_BENCHMARK_MAIN_WITH_SIZE(nodeCount, 1000000)
