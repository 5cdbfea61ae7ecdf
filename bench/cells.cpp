// Cell-space neighbour queries on a lattice-like cloud (jittered cubic
// arrangement, nodes numbered in space order like a brick replication):
//  - node neighbours within the spring search cube (half-width 1.2874 x the
//    node spacing, buffer 1000) on a space of 10^6 nodes, 1 and 4 threads,
//    every node accepted and with the size-factor filter;
//  - refilling the node space after emptyCells (per node);
//  - springs whose midpoint lies within one node spacing of a spring
//    midpoint, on 10^5 nodes with springs to their +x, +y, +z neighbours.
// Items are queries (or nodes entered); items/s per 10^6 is the rate.

#include "BenchMain.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/RunControl.h"
#include "core/SpringML.h"

#include "gorsk/Vector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace morvellattice;

namespace {

constexpr double spacing = 0.01;        // m, node spacing
constexpr double searchFactor = 1.2874; // spring search radius / spacing

// Nodes are made and entered in cells first, since springs refer to nodes by number and
// springCells is filled from both nodes and cells. The raw pointers in nodes and springs are owned
// here and deleted in the destructor, so a Cloud must not be copied; cloud() hands out references.
struct Cloud {
    NodeArray nodes;
    NodeBucket cells;
    std::vector<SpringML*> springs;
    SpringBucket springCells;
    int side = 0;

    explicit Cloud(int count, bool withSprings) {
        // The cloud has side^3 nodes, not count: 100000 has the cube root 46.4, so side is 46 and
        // 97336 nodes are made. Rounding also keeps 1000000 at side 100 should cbrt come out just
        // below it.
        side = int(std::lround(std::cbrt(double(count))));
        std::mt19937 rng(42);
        // At most a quarter spacing either way: along an axis, adjacent nodes stay 0.5 to 1.5
        // spacings apart and nodes two steps apart at least 1.5.
        std::uniform_real_distribution<double> jitter(-0.25 * spacing, 0.25 * spacing);
        std::uniform_real_distribution<double> size(0.5, 1.5);
        nodes.reserve(size_t(side) * side * side);
        // i runs fastest and k slowest, so node (i, j, k) gets number i + side * (j + side * k);
        // index below relies on this order.
        for (int k = 0; k < side; ++k)
            for (int j = 0; j < side; ++j)
                for (int i = 0; i < side; ++i) {
                    Node* n = new Node;
                    n->pos() = DVect3(i * spacing + jitter(rng), j * spacing + jitter(rng), k * spacing + jitter(rng));
                    n->sizeFactor() = size(rng);
                    nodes.push_back(n);
                }
        const double edge = side * spacing;
        cells.setup(spacing * spacing * spacing, DVect3(0.0), DVect3(edge));
        for (size_t i = 0; i < nodes.size(); ++i)
            cells.addNode(int(i), nodes[i]->pos());
        if (!withSprings) return;
        auto index = [this](int i, int j, int k) { return int64_t(i) + side * (int64_t(j) + side * int64_t(k)); };
        for (int k = 0; k < side; ++k)
            for (int j = 0; j < side; ++j)
                for (int i = 0; i < side; ++i) {
                    const int64_t a = index(i, j, k);
                    // Looking only in the + directions makes one spring per pair of neighbours; -1
                    // marks a missing neighbour on a far face. Side 46 gives 3 * 46 * 46 * 45 =
                    // 285660 springs.
                    const int64_t ends[3] = {i + 1 < side ? index(i + 1, j, k) : -1,
                                             j + 1 < side ? index(i, j + 1, k) : -1,
                                             k + 1 < side ? index(i, j, k + 1) : -1};
                    for (int64_t b : ends) {
                        if (b < 0) continue;
                        SpringML* s = new SpringML;
                        s->setEnd1(a);
                        s->setEnd2(b);
                        springs.push_back(s);
                    }
                }
        std::vector<Spring*> list(springs.begin(), springs.end());
        RunControl run;
        springCells.fill(list, cells, nodes, 0.1 * spacing, true, run);
    }
    ~Cloud() {
        for (SpringML* s : springs)
            delete s;
        for (Node* n : nodes)
            delete n;
    }
};

// Google Benchmark may call a function several times while it settles the iteration count, so a
// cloud is built on first use and kept until the program ends.
Cloud& cloud(int count, bool withSprings) {
    static std::map<std::pair<int, bool>, std::unique_ptr<Cloud>> clouds;
    std::unique_ptr<Cloud>& c = clouds[{count, withSprings}];
    if (!c) c = std::make_unique<Cloud>(count, withSprings);
    return *c;
}

void nodeNeighbours(benchmark::State& state, double minSize) {
    Cloud& c = cloud(int(state.range(0)), false);
    const size_t n = c.nodes.size();
    const double halfWidth = searchFactor * spacing;
    // The cube reaches 1.2874 spacings and nodes two steps away are at least 1.5 off, so it can
    // hold at most 3 * 3 * 3 = 27 nodes, the queried one included; 1000 leaves ample room.
    std::vector<int> buffer(1000);
    // Each thread walks its own stretch of nodes in their space order.
    size_t q = n / size_t(state.threads()) * size_t(state.thread_index());
    int64_t found = 0;
    for (auto _ : state) {
        found += c.cells.findNodesInRange(c.nodes, minSize, c.nodes[q]->pos(), halfWidth, buffer.data(), 1000);
        if (++q == n) q = 0;
    }
    benchmark::DoNotOptimize(found);
    // Each thread sets its own mean and the library adds them up; kAvgThreads divides by the
    // thread count, without which four threads would show about four times the value.
    state.counters["found/query"] =
        benchmark::Counter(double(found) / double(state.iterations()), benchmark::Counter::kAvgThreads);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// Size factors are drawn between 0.5 and 1.5, so -1.0 lies below all of them and 1.0 in the middle
// of their range.
void nodeNeighboursAll(benchmark::State& state) { nodeNeighbours(state, -1.0); }
void nodeNeighboursSized(benchmark::State& state) { nodeNeighbours(state, 1.0); }

void nodeRefill(benchmark::State& state) {
    Cloud& c = cloud(int(state.range(0)), false);
    for (auto _ : state) {
        // The cloud is shared with the neighbour queries, so each iteration must leave the cells
        // holding the same nodes as before. Emptying is part of the measured time.
        c.cells.emptyCells();
        for (size_t i = 0; i < c.nodes.size(); ++i)
            c.cells.addNode(int(i), c.nodes[i]->pos());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.nodes.size()));
}

void springsNear(benchmark::State& state) {
    Cloud& c = cloud(int(state.range(0)), true);
    const size_t n = c.springs.size();
    SpringBucket::SpringSet out;
    // Dividing before multiplying keeps the start below n: with 285660 springs, four threads start
    // at 0, 71415, 142830 and 214245.
    size_t q = n / size_t(state.threads()) * size_t(state.thread_index());
    int64_t found = 0;
    for (auto _ : state) {
        const SpringML* s = c.springs[q];
        const DVect3 mid = (c.nodes[size_t(s->end1())]->pos() + c.nodes[size_t(s->end2())]->pos()) * 0.5;
        out.clear();
        c.springCells.findSpringsNear(c.nodes, mid, spacing, out);
        found += int64_t(out.size());
        if (++q == n) q = 0;
    }
    state.counters["found/query"] =
        benchmark::Counter(double(found) / double(state.iterations()), benchmark::Counter::kAvgThreads);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// 10^6 and 10^5 nodes; 1000 with --tiny.
void registerAll() {
    // benchTiny() is read here, so registration must come after --tiny has been taken from the
    // command line.
    const int64_t nodes = benchTiny() ? 1000 : 1000000;
    const int64_t springNodes = benchTiny() ? 1000 : 100000;
    benchmark::RegisterBenchmark("nodeNeighboursAll", nodeNeighboursAll)
        ->ArgName("nodes")
        ->Arg(nodes)
        ->Threads(1)
        ->Threads(4)
        ->UseRealTime();
    benchmark::RegisterBenchmark("nodeNeighboursSized", nodeNeighboursSized)
        ->ArgName("nodes")
        ->Arg(nodes)
        ->Threads(1)
        ->Threads(4)
        ->UseRealTime();
    benchmark::RegisterBenchmark("nodeRefill", nodeRefill)->ArgName("nodes")->Arg(nodes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("springsNear", springsNear)
        ->ArgName("nodes")
        ->Arg(springNodes)
        ->Threads(1)
        ->Threads(4)
        ->UseRealTime();
}

} // namespace

DRAVO_BENCHMARK_MAIN_REGISTERING(registerAll)
