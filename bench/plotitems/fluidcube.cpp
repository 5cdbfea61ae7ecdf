// The fracture fluid pressure on a large lattice: generate of the item and
// one 800 x 600 frame of a page holding it alone (the OpenGL drawing with
// the legend over it), on a cube (--edge=E in m, 46.5 m by default: about
// 10^6 nodes and 5.1 M springs at 50 cm; 3 m with --tiny) built through the
// kernel with fluid flow on, every N-th spring (--open-every=N, 50) given a
// fluid joint and broken, so that its joint is open, with pressures from 1
// to 2 MPa. --threads=N: the participants of the build (8); the item itself
// runs on the interface thread. Run under xvfb-run with Mesa's software
// OpenGL as the image tests draw, or on a display.

#include "BenchMain.h"
#include "QuietOutput.h"
#include "ThreadCounts.h"

#include "plotitems/fluid/PlotItemsFluidPressure.h"

#include "assembly/Global.h"
#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"

#include "PlotPage.h"

#include "cassel/AttContour.h"
#include "cassel/ColorRamp.h"
#include "morvel/IKernelOutput.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace morvellattice;

double cubeEdge = 46.5; // m
int64_t openEvery = 50;
int64_t participants = 8;
const QSize frameSize(800, 600);

class KernelNotices : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString& text) override { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
};

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "%s\n", what.toUtf8().constData());
    std::exit(1);
}

// The cube with its open joints, and a page of their pressure.
struct OpenCube {
    QTemporaryDir dir;
    KernelNotices output;
    ModelData model;
    std::unique_ptr<Kernel> kernel;
    std::unique_ptr<morvel3d::PlotPage> page;
    PlotItemsFluidPressure* pressure = nullptr;
    int64_t nodes = 0, springs = 0, joints = 0;

    OpenCube() {
        model.modelType = 1;
        model.length = model.width = model.height = cubeEdge;
        model.modelResolution = 50.0;
        model.material = "rock";
        MaterialProperty rock;
        rock.name = "rock";
        rock.density = 2650;
        rock.youngsModulus = 2e10;
        rock.poissonsRatio = 0.25;
        model.materials["rock"] = rock;
        model.fluidFlowOption = true;
        FluidProperty water;
        water.density = 1000.0;
        water.viscosity = 0.001;
        model.fluids["Water"] = water;
        model.fluid.fluidType = "Water";
        useParticipants(participants);
        kernel = std::make_unique<Kernel>();
        kernel->setEngineFilePath(dir.path());
        kernel->setOutput(&output);
        kernel->setModelData(&model);
        QString failure;
        {
            QuietOutput quiet; // the engine's build report
            failure = kernel->init(&model, false, {});
        }
        if (!failure.isEmpty()) fail("model build failed: " + failure);
        Global& global = *Global::instance();
        ILattice* lattice = const_cast<IGlobal*>(kernel->getGlobal())->getLattice();
        nodes = lattice->nodeCount();
        springs = lattice->springCount();
        for (int64_t i = 0; i < springs; i += openEvery) {
            ISpring* s = const_cast<ISpring*>(lattice->spring(i));
            FJoint* joint = static_cast<FJoint*>(s->fluidElement());
            if (!joint)
                joint = global.fluidNetwork()->createFJoint(*static_cast<SpringML*>(s->spring()), global, *global.L(),
                                                            false, 1e-4);
            s->setBrokenState(1);
            if (!joint) continue;
            joint->refreshSpringState();
            joint->setPressure(1e6 + 1e6 * double(i % 1000) / 1000.0);
        }

        page = std::make_unique<morvel3d::PlotPage>(52, "Pressure.plt", false);
        page->initialize();
        page->resize(frameSize);
        page->show();
        QApplication::processEvents();
        page->setBackgroundColor(Qt::white);
        pressure = new PlotItemsFluidPressure(nullptr);
        page->addPlotItem(pressure);
        if (page->renderImage(frameSize).isNull()) fail("no OpenGL frame (run under xvfb-run or on a display)");
        joints = int64_t(pressure->records().size());
        if (joints == 0) fail("no open fluid joint drawn");
    }

    ~OpenCube() {
        page.reset(); // the item goes with it, before the model
        kernel.reset();
    }

    QImage frame() {
        QImage image(frameSize, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page->renderDevice(painter, page.get(), false);
        return image;
    }
};

KeptModel<OpenCube> kept;

void counters(benchmark::State& state, const OpenCube& c) {
    state.counters["nodes"] = double(c.nodes);
    state.counters["springs"] = double(c.springs);
    state.counters["open_joints"] = double(c.joints);
}

void generatePressure(benchmark::State& state) {
    OpenCube& c = kept.get();
    for (auto _ : state)
        c.pressure->generate(c.page.get());
    counters(state, c);
}

// One drawn frame of the page, the item generated already.
void framePressure(benchmark::State& state) {
    OpenCube& c = kept.get();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.frame());
    counters(state, c);
}

BENCHMARK(generatePressure)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(framePressure)->Unit(benchmark::kMillisecond)->UseRealTime();

// Removes --name=value from argv; the value, or null when absent.
const char* takeValue(int& argc, char** argv, const char* name) {
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0) {
            const char* value = argv[i] + n;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return value;
        }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);
    if (benchTiny()) cubeEdge = 3.0;
    if (const char* edge = takeValue(argc, argv, "--edge=")) cubeEdge = std::atof(edge);
    if (const char* every = takeValue(argc, argv, "--open-every=")) openEvery = std::max<int64_t>(1, std::atoll(every));
    if (const char* threads = takeValue(argc, argv, "--threads=")) participants = std::atoll(threads);
    QApplication app(argc, argv);
    static const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    return benchmain::run(argc, argv, nullptr);
}
