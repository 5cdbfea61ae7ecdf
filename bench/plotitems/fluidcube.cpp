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
#include "KernelCube.h"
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

// The cube with its open joints, and a page of their pressure.
struct OpenCube {
    QTemporaryDir dir;
    benchmain::KernelNotices output;
    ModelData model;
    std::unique_ptr<Kernel> kernel;
    std::unique_ptr<morvel3d::PlotPage> page;
    PlotItemsFluidPressure* pressure = nullptr;
    int64_t nodes = 0, springs = 0, joints = 0;

    OpenCube() {
        benchmain::describeFluidCube(model, cubeEdge, true);
        useParticipants(participants);
        kernel = benchmain::startKernel(dir.path(), output);
        benchmain::buildModel(*kernel, model);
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
        if (page->renderImage(frameSize).isNull())
            benchmain::fail("no OpenGL frame (run under xvfb-run or on a display)");
        joints = int64_t(pressure->records().size());
        if (joints == 0) benchmain::fail("no open fluid joint drawn");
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

} // namespace

int main(int argc, char** argv) {
    benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);
    if (benchTiny()) cubeEdge = 3.0;
    if (const char* edge = benchmain::takeSwitch(argc, argv, "--edge")) cubeEdge = std::atof(edge);
    if (const char* every = benchmain::takeSwitch(argc, argv, "--open-every"))
        openEvery = std::max<int64_t>(1, std::atoll(every));
    if (const char* threads = benchmain::takeSwitch(argc, argv, "--threads")) participants = std::atoll(threads);
    QApplication app(argc, argv);
    static const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    return benchmain::run(argc, argv, nullptr);
}
