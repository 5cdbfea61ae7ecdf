// One run of the rock cube's saved state over process boxes, started by
// mpirun from the split-cycle tests:
//   lattice_split_cycle_run STATE NX NY NZ STEPS OUT
// restores STATE (saved by one process with integer node sums) on the
// NX x NY x NZ split (1 1 1: one process, no process boxes, as the console
// engine runs it), cycles it mechanically for STEPS time steps and has
// rank 0 write OUT: the step count, then per node, by global id, the bits
// of its position, displacement and velocity, then the broken springs by
// the global ids of their end nodes, and which of them cross a cut. Exit code 0 on success, 1 on any
// failure (all ranks).

#include "../core/RockCubeSupport.h"
#include "FacadeScope.h"
#include "SplitCycleRecords.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "decomposition/MPIDomainSimple.h"
#include "model/ModelData.h"

#include <mpi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <vector>

using namespace morvellattice;

namespace {

// Every rank's values, rank by rank, on rank 0.
std::vector<int64_t> gatheredOnRankZero(const std::vector<int64_t>& mine) {
    int size = 1, rank = 0;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    const int count = int(mine.size());
    std::vector<int> counts(static_cast<size_t>(size)), offsets(static_cast<size_t>(size));
    if (MPI_Gather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, 0, MPI_COMM_WORLD) != MPI_SUCCESS)
        throw std::runtime_error("count gather failed");
    int total = 0;
    for (int r = 0; r < size; ++r) {
        offsets[size_t(r)] = total;
        total += counts[size_t(r)];
    }
    std::vector<int64_t> all(static_cast<size_t>(rank == 0 ? total : 0));
    if (MPI_Gatherv(mine.data(), count, MPI_INT64_T, all.data(), counts.data(), offsets.data(), MPI_INT64_T, 0,
                    MPI_COMM_WORLD) != MPI_SUCCESS)
        throw std::runtime_error("record gather failed");
    return all;
}

int run(int argc, char** argv) {
    if (argc != 7) throw std::runtime_error("usage: STATE NX NY NZ STEPS OUT");
    const int steps = std::atoi(argv[5]);
    facadetest::FacadeScope scope;
    ModelData model;
    rockcube::describeOneRockCube(model);
    model.deterministicBehaviorType = 2;
    const int nx = std::atoi(argv[2]), ny = std::atoi(argv[3]), nz = std::atoi(argv[4]);
    if (nx * ny * nz > 1) {
        scope.facade.setDomainSimple({nx, ny, nz});
        scope.facade.createMPIDomainAndCommunicator(&model);
        if (!scope.facade.mpiOn()) throw std::runtime_error("the process boxes are not set up");
    }
    {
        std::fstream in(argv[1], std::ios::in | std::ios::binary);
        scope.facade.archive(true, &model, in, false, false);
    }
    Global& global = *Global::instance();
    SimulationOptions options;
    options.mechanical = true;
    options.duration = (double(steps) - 0.5) * global.clock().computedTimeStep;
    if (const char* failure = scope.facade.cycle(1.0, false, options)) throw std::runtime_error(failure);

    const auto* domain = static_cast<morvelxd::MPIDomainSimple*>(scope.facade.MPIDomain());
    auto nodeId = [domain](int64_t n) { return domain ? domain->nodeGlobalId(n) : n; };
    const Lattice& lattice = *global.L();
    const NodeArray& nodes = lattice.stores().nodes;
    std::vector<int64_t> owned;
    for (size_t n = 0; n < nodes.size(); ++n) {
        if (domain && domain->isIn(nodes[n], nullptr, nullptr) != 1) continue;
        owned.push_back(nodeId(int64_t(n)));
        for (const DVect3& v : {nodes[n]->pos(), nodes[n]->disp(), nodes[n]->vel()})
            for (int k = 0; k < 3; ++k)
                owned.push_back(splitcycle::bitsOf(v[k]));
    }
    // A broken spring counts once: by the rank that holds it as its own
    // (inner or boundary, boundary ones on both ranks, deduplicated below).
    std::vector<int64_t> broken, crossing;
    for (const SpringML* s : lattice.failures().brokenSprings) {
        if (domain && s->id_ >= domain->localSpringCount()) continue;
        broken.push_back(splitcycle::springKey(nodeId(s->end1()), nodeId(s->end2())));
        if (domain && domain->classifySpring(*s, nullptr, nullptr) == 2) crossing.push_back(broken.back());
    }
    const std::vector<int64_t> allOwned = gatheredOnRankZero(owned);
    const std::vector<int64_t> allBroken = gatheredOnRankZero(broken);
    const std::vector<int64_t> allCrossing = gatheredOnRankZero(crossing);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    if (rank == 0) {
        splitcycle::Outcome outcome;
        outcome.steps = int64_t(global.clock().stepCount);
        outcome.nodes = splitcycle::nodesById(allOwned);
        outcome.broken.insert(allBroken.begin(), allBroken.end());
        outcome.crossing.insert(allCrossing.begin(), allCrossing.end());
        splitcycle::write(outcome, argv[6]);
    }
    scope.facade.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    int code = 0;
    try {
        code = run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lattice_split_cycle_run: %s\n", e.what());
        MPI_Abort(MPI_COMM_WORLD, 1);
    }
    MPI_Finalize();
    return code;
}
