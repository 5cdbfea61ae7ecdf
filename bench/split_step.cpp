// Strong scaling of a split run under mpirun -np P: the 1 m rock cube with
// water in a horizontal joint across it (the split-cycle tests' model) at
// 2.6 cm resolution, about 10^6 springs, built and saved by rank 0 alone,
// then restored on P boxes (P x 1 x 1 slabs, or --doms=NX,NY,NZ) and
// cycled with mechanics and fluid flow. Per time step: the wall time of the
// slowest rank (manual time); then, for each named timer, its imbalance
// (slowest rank over mean), and the communication share: the time of the
// exchanges and reductions (node forces, fluid joints, broken springs,
// borehole and cluster reductions) over the cycle's total, the slowest
// rank's. -np 1 runs the same model without boxes, the one-process figure
// the others are held against. --tiny: 20 cm resolution, one step.
#include "BenchMain.h"
#include "BenchMpi.h"
#include "QuietOutput.h"
#include "ThreadCounts.h"

#include "../lattice/tests/cycle/SplitCycleState.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cycle/SimulationOptions.h"

#include "worrin/Timer.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mpi.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using morvellattice::ModelData;
using splitcycle::Physics;

struct Settings {
    double resolutionCm = 2.6;
    std::array<int, 3> doms{0, 0, 0};
    std::string state;
};

Settings& settings() {
    static Settings s;
    return s;
}

void adjust(ModelData& model) { model.modelResolution = settings().resolutionCm; }

// The timers whose sum is the communication: outermost exchange and
// reduction scopes only (the MPI timers inside them are not added again).
const char* const commTimers[] = {"Node forces comm time",     "FJoint comm time",         "MPI comm Breaking springs",
                                  "Borehole logic-all-reduce", "Cluster volume comm time", "SB comm time"};

// The named timers of rank 0, in its order, on every rank.
std::vector<std::string> sharedTimerNames() {
    std::string joined;
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    if (rank == 0)
        for (const std::string& name : morvel::Timer::names())
            joined += name + '\n';
    int length = int(joined.size());
    MPI_Bcast(&length, 1, MPI_INT, 0, MPI_COMM_WORLD);
    joined.resize(size_t(length));
    MPI_Bcast(joined.data(), length, MPI_CHAR, 0, MPI_COMM_WORLD);
    std::vector<std::string> names;
    size_t from = 0;
    for (size_t at = joined.find('\n'); at != std::string::npos; from = at + 1, at = joined.find('\n', from))
        names.push_back(joined.substr(from, at - from));
    return names;
}

void BM_SplitCycle(benchmark::State& state) {
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    std::array<int, 3> doms = settings().doms;
    if (doms[0] * doms[1] * doms[2] != size) doms = {size, 1, 1};

    facadetest::FacadeScope scope;
    // The facade makes its own pool: participants - 1 threads beside the caller.
    scope.facade.setNoThreads(int(state.range(0)) - 1);
    ModelData model;
    splitcycle::describeCube(model, Physics::Fluid);
    adjust(model);
    {
        QuietOutput quiet;
        splitcycle::restoreOnBoxes(scope.facade, model, settings().state.c_str(), doms[0], doms[1], doms[2]);
    }
    morvellattice::Global& global = *morvellattice::Global::instance();
    global.fluid().simplifiedMaxTimeStep = global.clock().computedTimeStep;
    SimulationOptions options;
    options.mechanical = true;
    options.fluid = true;
    const int stepsPerIteration = benchTiny() ? 1 : 10;
    morvel::Timer::resetAll();

    int64_t steps = 0;
    for (auto _ : state) {
        options.duration = (double(stepsPerIteration) - 0.5) * global.clock().computedTimeStep;
        MPI_Barrier(MPI_COMM_WORLD);
        const double t0 = MPI_Wtime();
        const char* failure = nullptr;
        {
            QuietOutput quiet;
            failure = scope.facade.cycle(1.0, false, options);
        }
        const double mine = MPI_Wtime() - t0;
        if (failure) {
            state.SkipWithError(failure);
            break;
        }
        double slowest = 0.0;
        MPI_Allreduce(&mine, &slowest, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD);
        const int64_t made = int64_t(global.clock().stepCount); // counted from 0 by each cycle
        steps += made;
        state.SetIterationTime(made > 0 ? slowest / double(made) : slowest);
    }

    const std::vector<std::string> names = sharedTimerNames();
    std::vector<double> mine(names.size()), slowest(names.size()), sum(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        mine[i] = morvel::Timer::overall(names[i]);
    MPI_Allreduce(mine.data(), slowest.data(), int(names.size()), MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD);
    MPI_Allreduce(mine.data(), sum.data(), int(names.size()), MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD);
    double comm = 0.0, cycle = 0.0;
    for (size_t i = 0; i < names.size(); ++i) {
        const double mean = sum[i] / size;
        if (mean > 0.0 && slowest[i] >= 1e-4) state.counters["imb " + names[i]] = benchmark::Counter(slowest[i] / mean);
        // The slowest rank's milliseconds per step in each named timer.
        if (steps > 0 && slowest[i] >= 1e-4) state.counters["ms " + names[i]] = 1e3 * slowest[i] / double(steps);
        for (const char* c : commTimers)
            if (names[i] == c) comm += slowest[i];
        if (names[i] == "Cycle total time") cycle = slowest[i];
    }
    state.counters["comm share"] = cycle > 0.0 ? comm / cycle : 0.0;
    state.counters["steps"] = double(steps);
    state.counters["processes"] = double(size);
    state.counters["rank 0 springs"] = double(global.L()->springs().size());
    scope.facade.reset();
}
// A fixed count: every rank must cycle alike (the cycle is collective).
BENCHMARK(BM_SplitCycle)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --resolution=CM and --doms=NX,NY,NZ, removed from argv.
void takeSettings(int& argc, char** argv) {
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], "--resolution=", 13) == 0) {
            settings().resolutionCm = std::atof(argv[i] + 13);
            continue;
        }
        if (i > 0 && std::strncmp(argv[i], "--doms=", 7) == 0) {
            std::array<int, 3>& d = settings().doms;
            if (std::sscanf(argv[i] + 7, "%d,%d,%d", &d[0], &d[1], &d[2]) != 3) d = {0, 0, 0};
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
}

// Rank 0 builds and saves the cube (one process, no boxes); every rank gets
// the state file's path.
void prepareState(const QString& folder) {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    int ok = 1;
    std::string path;
    if (rank == 0) {
        try {
            path = (folder + "/cube.sav").toStdString();
            splitcycle::saveCube(folder, QString::fromStdString(path), Physics::Fluid, 2, adjust);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_split_step: %s\n", e.what());
            ok = 0;
        }
    }
    MPI_Bcast(&ok, 1, MPI_INT, 0, MPI_COMM_WORLD);
    if (!ok) throw std::runtime_error("the cube could not be built");
    int length = int(path.size());
    MPI_Bcast(&length, 1, MPI_INT, 0, MPI_COMM_WORLD);
    path.resize(size_t(length));
    MPI_Bcast(path.data(), length, MPI_CHAR, 0, MPI_COMM_WORLD);
    settings().state = path;
}

} // namespace

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
    benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);
    takeSettings(argc, argv);
    if (benchTiny()) settings().resolutionCm = 20.0;
    facadetest::ensureApplication();
    // Rank 0's folder; the others only read the file in it.
    QTemporaryDir dir;
    try {
        prepareState(dir.path());
    } catch (const std::exception&) {
        MPI_Finalize();
        return 1;
    }
    benchmain::runOnEveryRank(argc, argv);
    MPI_Finalize();
    return 0;
}
