// The whole state file of a cube model, written and read through the
// kernel as a run saves and restores it: to a real file in a temporary
// folder (on the disk before the save returns) and back, with the header
// digest, the trailer and its check. The cube (--edge=E in m, 46.5 m by
// default: about 10^6 nodes and 5.1 M springs at 50 cm, no Voronoi; 3 m with
// --tiny) is built through the kernel with fluid flow on; --fluid-every=N
// gives every N-th spring a fluid joint and breaks it (0, the default: no
// fluid joints), so that the fluid network's section is in the file too;
// --threads=N: the participants of the build, save and restore (8);
// --dir=D: the folder of the temporary one (/tmp; a tmpfs such as /dev/shm
// leaves the disk, and the wait for its sync, out).
// The model a read replaces is released before the read is timed. Counters: the file's size,
// the nodes and springs, the peak resident set of the process so far, the
// peak of the read itself (restore_peak_MB, from the release of the model
// it replaces; Linux), the resident set once that model is released
// (released_rss_MB) and the resident set per node after the build (KB,
// the model all-in). Where the bytes of that resident set are, per node
// after the build (B): anon_B (anonymous pages, the heap's among them),
// file_B (pages of the program's files touched), heap_free_B (bytes the
// allocator holds free, mallinfo2), and the pools' blocks (springPool_B,
// nodePool_B, jointPool_B, pipePool_B, jointColdPool_B).

#include "BenchMain.h"
#include "KernelCube.h"
#include "LatticeSize.h"
#include "ThreadCounts.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "core/SpringML.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"

#include "morvel/IKernelOutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "worrin/BlockMemory.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace morvellattice;

double cubeEdge = 46.5; // m
int64_t fluidEvery = 0;
int64_t participants = 8;
QString folder = QStringLiteral("/tmp");

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kB on Linux
}

// The peak resident set since the last resetPeak (Linux's VmHWM, which
// writing 5 to clear_refs resets), in MB; 0 where it cannot be read.
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}
double statusMegabytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0.0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0.0;
}
double peakSinceReset() { return statusMegabytes("VmHWM"); }

// The resident set by kind and the pools' blocks, bytes.
struct MemoryParts {
    double anon = 0.0, file = 0.0, heapFree = 0.0;
    std::vector<std::pair<const char*, double>> pools;
    static MemoryParts now() {
        MemoryParts m;
        m.anon = statusMegabytes("RssAnon") * 1048576.0;
        m.file = statusMegabytes("RssFile") * 1048576.0;
        const struct mallinfo2 info = mallinfo2();
        m.heapFree = double(info.fordblks);
        const std::pair<const char*, const char*> named[] = {{"springPool_B", "springMemory"},
                                                             {"nodePool_B", "nodeMemory"},
                                                             {"jointPool_B", "fjointMemory"},
                                                             {"jointColdPool_B", "fjointColdMemory"},
                                                             {"pipePool_B", "pipeMemory"}};
        for (const auto& [counter, name] : named) {
            const morvel::BlockMemory* pool = morvel::BlockMemory::find(name);
            m.pools.emplace_back(counter, pool ? double(pool->blockCount() * pool->blockSize()) : 0.0);
        }
        return m;
    }
};

struct SavedCube {
    QTemporaryDir dir{folder + QStringLiteral("/bench_stateio-XXXXXX")};
    benchmain::KernelNotices output;
    ModelData model;
    std::unique_ptr<Kernel> kernel;
    QString projectFile;
    int64_t nodes = 0, springs = 0, fluidJoints = 0;
    double residentPerNode = 0.0; // bytes
    MemoryParts before, after;

    SavedCube() {
        const double residentBefore = residentBytes();
        before = MemoryParts::now();
        benchmain::describeFluidCube(model, cubeEdge, false);
        useParticipants(participants);
        kernel = benchmain::startKernel(dir.path(), output);
        benchmain::buildModel(*kernel, model);
        Global& global = *Global::instance();
        ILattice* lattice = const_cast<IGlobal*>(kernel->getGlobal())->getLattice();
        nodes = lattice->nodeCount();
        springs = lattice->springCount();
        for (int64_t i = 0; fluidEvery > 0 && i < springs; i += fluidEvery) {
            ISpring* s = const_cast<ISpring*>(lattice->spring(i));
            if (!s->fluidElement())
                global.fluidNetwork()->createFJoint(*static_cast<SpringML*>(s->spring()), global, *global.L(), false,
                                                    1e-4);
            s->setBrokenState(1);
            ++fluidJoints;
        }
        residentPerNode = (residentBytes() - residentBefore) / double(std::max<int64_t>(nodes, 1));
        after = MemoryParts::now();
        // The project file only pairs the state with its digest.
        projectFile = dir.filePath(QStringLiteral("cube.xml"));
        QFile project(projectFile);
        if (!project.open(QIODevice::WriteOnly) || project.write("<cube/>\n") != 8) std::exit(1);
    }
    QString stateFile() const { return dir.filePath(QStringLiteral("cube.sav")); }
};

KeptModel<SavedCube> kept;

void countFile(benchmark::State& state, const SavedCube& c) {
    const double bytes = double(QFileInfo(c.stateFile()).size());
    state.counters["MB"] = bytes / 1e6;
    state.counters["nodes"] = double(c.nodes);
    state.counters["springs"] = double(c.springs);
    state.counters["fluid_joints"] = double(c.fluidJoints);
    state.counters["KB_per_node"] = c.residentPerNode / 1024.0;
    const double n = double(std::max<int64_t>(c.nodes, 1));
    state.counters["anon_B"] = (c.after.anon - c.before.anon) / n;
    state.counters["file_B"] = (c.after.file - c.before.file) / n;
    state.counters["heap_free_B"] = (c.after.heapFree - c.before.heapFree) / n;
    for (size_t i = 0; i < c.after.pools.size(); ++i)
        state.counters[c.after.pools[i].first] = (c.after.pools[i].second - c.before.pools[i].second) / n;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_StateFileWrite(benchmark::State& state) {
    SavedCube& c = kept.get();
    for (auto _ : state)
        if (!c.kernel->saveModel(c.projectFile, &c.model, false)) state.SkipWithError("the save failed");
    countFile(state, c);
}

// Reads the file the write left (written first when it is not there).
void BM_StateFileRead(benchmark::State& state) {
    SavedCube& c = kept.get();
    if (!QFileInfo::exists(c.stateFile()) && !c.kernel->saveModel(c.projectFile, &c.model, false)) {
        state.SkipWithError("the save failed");
        return;
    }
    double peak = 0.0, floor = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        c.kernel->resetModel();
        resetPeak();
        floor = statusMegabytes("VmRSS");
        state.ResumeTiming();
        const QString failure = c.kernel->restoreState(c.projectFile, &c.model);
        if (!failure.isEmpty()) state.SkipWithError(failure.toUtf8().constData());
        state.PauseTiming();
        peak = std::max(peak, peakSinceReset());
        state.ResumeTiming();
    }
    countFile(state, c);
    state.counters["restore_peak_MB"] = peak;
    state.counters["released_rss_MB"] = floor;
}

// Three runs of one save or restore each, reported with their best.
void registerAll() {
    const int repetitions = benchTiny() ? 1 : 3;
    const auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    using Bench = void (*)(benchmark::State&);
    const std::pair<const char*, Bench> benches[] = {{"BM_StateFileWrite", &BM_StateFileWrite},
                                                     {"BM_StateFileRead", &BM_StateFileRead}};
    for (const auto& [name, fn] : benches)
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ComputeStatistics("best", best);
}

} // namespace

int main(int argc, char** argv) {
    benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);
    if (benchTiny()) cubeEdge = 3.0;
    if (const char* edge = benchmain::takeSwitch(argc, argv, "--edge")) cubeEdge = std::atof(edge);
    if (const char* every = benchmain::takeSwitch(argc, argv, "--fluid-every")) fluidEvery = std::atoll(every);
    if (const char* threads = benchmain::takeSwitch(argc, argv, "--threads")) participants = std::atoll(threads);
    if (const char* dir = benchmain::takeSwitch(argc, argv, "--dir")) folder = QString::fromLocal8Bit(dir);
    QCoreApplication app(argc, argv);
    return benchmain::run(argc, argv, &registerAll);
}
