// The node-force exchange of a split run (DomainCommGhost) under
// mpirun -np P (P >= 2): a cube of 70^3 nodes 1 m apart with springs to
// their +x, +y and +z neighbours (about 10^6 springs) split into P slabs
// along x; each rank holds its slab and the neighbours' nodes next to its
// faces. Per exchange: the wall time of the slowest rank (manual time),
// the imbalance (slowest over mean) and the nodes this rank sends. Every
// rank runs the same fixed number of exchanges (they are collective); rank
// 0 reports. --tiny: a cube of 10^3 nodes, one exchange.
#include "BenchMain.h"
#include "BenchMpi.h"
#include "ThreadCounts.h"

#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "decomposition/DomainCommGhost.h"
#include "decomposition/MPIDomainSimple.h"

#include <benchmark/benchmark.h>
#include <mpi.h>

#include <memory>
#include <vector>

namespace {

struct Slab {
    int n;
    int rank = 0;
    int size = 1;
    std::unique_ptr<morvelxd::MPIDomainSimple> domain;
    std::vector<std::unique_ptr<morvellattice::Node>> ownedNodes;
    std::vector<std::unique_ptr<morvellattice::SpringML>> ownedSprings;
    morvellattice::NodeArray nodes;
    morvellattice::SpringList springs;

    explicit Slab(int edge) : n(edge) {
        MPI_Comm_rank(MPI_COMM_WORLD, &rank);
        MPI_Comm_size(MPI_COMM_WORLD, &size);
        domain = std::make_unique<morvelxd::MPIDomainSimple>(size, 1, 1, double(n), double(n), double(n));
        if (!domain->isInitialized()) return;
        auto at = [&](int i, int j, int k) { return DVect3(-n + 0.5 + i, -n / 2.0 + 0.5 + j, -n + 0.5 + k); };
        auto owner = [&](int i) { return i < 0 || i >= n ? -1 : domain->rankOfPoint(at(i, 0, 0)); };
        // The layers this rank holds: its own and those next to its faces.
        std::vector<int64_t> localOf(size_t(n) * n * n, -1);
        for (int i = 0; i < n; ++i) {
            if (owner(i) != rank && owner(i - 1) != rank && owner(i + 1) != rank) continue;
            for (int k = 0; k < n; ++k)
                for (int j = 0; j < n; ++j) {
                    const int64_t global = i + int64_t(n) * (j + int64_t(n) * k);
                    ownedNodes.push_back(std::make_unique<morvellattice::Node>());
                    ownedNodes.back()->pos() = at(i, j, k);
                    nodes.push_back(ownedNodes.back().get());
                    localOf[size_t(global)] = int64_t(nodes.size()) - 1;
                    domain->addNodeId(localOf[size_t(global)], global);
                }
        }
        domain->setLatticeNodes(&nodes);
        auto link = [&](int64_t a, int64_t b) {
            const int64_t la = localOf[size_t(a)], lb = localOf[size_t(b)];
            if (la < 0 || lb < 0) return;
            ownedSprings.push_back(std::make_unique<morvellattice::SpringML>());
            ownedSprings.back()->setEnd1(la);
            ownedSprings.back()->setEnd2(lb);
            springs.push_back(ownedSprings.back().get());
        };
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const int64_t g = i + int64_t(n) * (j + int64_t(n) * k);
                    if (i + 1 < n) link(g, g + 1);
                    if (j + 1 < n) link(g, g + n);
                    if (k + 1 < n) link(g, g + int64_t(n) * n);
                }
    }
};

KeptModel<Slab> slab;

void BM_NodeForceExchange(benchmark::State& state) {
    Slab& s = slab.get(benchTiny() ? 10 : 70);
    if (!s.domain->isInitialized()) {
        state.SkipWithError("a split run needs two or more processes (mpirun -np P)");
        return;
    }
    useParticipants(state.range(0));
    morvelxd::DomainCommGhost comm(s.domain.get(), nullptr, nullptr);
    comm.setPool(morvel::ThreadPool::global_);
    comm.setLattice(&s.nodes, &s.springs, nullptr);
    if (!comm.buildGhostMaps(nullptr)) {
        state.SkipWithError(comm.errorMessage().toStdString().c_str());
        return;
    }
    double slowestSum = 0.0, meanSum = 0.0;
    for (auto _ : state) {
        MPI_Barrier(MPI_COMM_WORLD);
        const double t0 = MPI_Wtime();
        comm.communicateNodeForces(morvelxd::IDomainInterComm::Forces);
        const double mine = MPI_Wtime() - t0;
        double slowest = 0.0, sum = 0.0;
        MPI_Allreduce(&mine, &slowest, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD);
        MPI_Allreduce(&mine, &sum, 1, MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD);
        state.SetIterationTime(slowest);
        slowestSum += slowest;
        meanSum += sum / s.size;
    }
    state.counters["imbalance"] = meanSum > 0.0 ? slowestSum / meanSum : 0.0;
    state.counters["sent_nodes"] = double(comm.sendNodes().size());
    state.counters["springs"] = double(s.springs.size());
    state.counters["processes"] = double(s.size);
}
// A fixed count: every rank must make the same exchanges.
BENCHMARK(BM_NodeForceExchange)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
    benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);
    benchmain::runOnEveryRank(argc, argv);
    MPI_Finalize();
    return 0;
}
