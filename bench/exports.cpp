// Rows per second of the node export and of the microcrack export over
// springs on a cube of about 10^6 springs (--edge=E sets the cube's edge in
// m, 50 cm resolution, no Voronoi), built through the kernel as the
// interface builds it. Every tenth spring is broken and carries a fluid
// element, so the microcrack export writes a tenth of the springs; the node
// export writes every node. Files go to a temporary folder.

#include "BenchMain.h"
#include "KernelCube.h"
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
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace morvellattice;

double cubeEdge = 28.0; // m; about 10^6 springs at 50 cm

class SilentNotices : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
};

struct ExportModel {
    QTemporaryDir dir;
    SilentNotices output;
    ModelData model;
    std::unique_ptr<Kernel> kernel;
    int64_t nodes = 0, springs = 0, cracks = 0;

    ExportModel() {
        benchmain::describeFluidCube(model, cubeEdge, false);
        kernel = benchmain::startKernel(dir.path(), output);
        benchmain::buildModel(*kernel, model);
        Global& global = *Global::instance();
        ILattice* lattice = const_cast<IGlobal*>(kernel->getGlobal())->getLattice();
        nodes = lattice->nodeCount();
        springs = lattice->springCount();
        for (int64_t i = 0; i < springs; i += 10) {
            ISpring* s = const_cast<ISpring*>(lattice->spring(i));
            if (!s->fluidElement())
                global.fluidNetwork()->createFJoint(*static_cast<SpringML*>(s->spring()), global, *global.L(), false,
                                                    1e-4);
            s->setBrokenState(1);
            ++cracks;
        }
    }
};

KeptModel<ExportModel> kept;

ExportModel& model() { return kept.get(); }

void nodeExport(benchmark::State& state) {
    ExportModel& m = model();
    const QByteArray file = m.dir.filePath("nodes.csv").toUtf8();
    for (auto _ : state)
        m.kernel->exportNodes(file.constData());
    state.counters["rows_per_second"] =
        benchmark::Counter(double(m.nodes) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["springs"] = double(m.springs);
}

void microcrackExport(benchmark::State& state) {
    ExportModel& m = model();
    const QString file = m.dir.filePath("cracks.csv");
    bool cancel = false;
    const MicrocrackTableSettings settings{}; // every broken spring of the main lattice, own apertures
    for (auto _ : state)
        m.kernel->exportMicrocrackTable(file, settings, &cancel);
    state.counters["rows_per_second"] =
        benchmark::Counter(double(m.cracks) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["springs"] = double(m.springs);
}

BENCHMARK(nodeExport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(microcrackExport)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);
    if (benchTiny()) cubeEdge = 2.0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--edge=", 7) == 0) {
            cubeEdge = std::atof(argv[i] + 7);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    QCoreApplication app(argc, argv);
    return benchmain::run(argc, argv, nullptr);
}
