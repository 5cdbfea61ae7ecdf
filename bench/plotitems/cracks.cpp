// The cost of showing a model's microcracks: generate of the microcrack
// disk item (all cracks, and grouped by cluster over the connected ones)
// and one 800 x 600 frame of a page holding it, with its legend. The model
// is samples/block-well-small.xml built at --resolution=CM (2 cm by
// default: about 10^6 nodes), one spring in --broken-every=K (50) broken as
// a crack; --tiny builds the sample at its own 20 cm. Run under xvfb-run
// with Mesa's software OpenGL as the image tests draw, or on a display.

#include "BenchMain.h"
#include "KernelCube.h"
#include "QuietOutput.h"

#include "plotitems/cracks/PlotItemsMicroCracks.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"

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

double resolutionCm = 2.0;
int64_t brokenEvery = 50;
const QSize frameSize(800, 600);

// The sample built with its cracks, and a page showing them.
struct CrackedModel {
    QTemporaryDir dir;
    benchmain::KernelNotices output;
    ModelData model;
    BatchSimulation batch;
    std::unique_ptr<Kernel> kernel;
    std::unique_ptr<morvel3d::PlotPage> page;
    PlotItemsMicroCracks* cracks = nullptr;
    int64_t nodes = 0, springs = 0, broken = 0;

    CrackedModel() {
        kernel = benchmain::startKernel(dir.path(), output);
        const QString sample = QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml");
        const QStringList read = kernel->loadXmlFile(sample, &model, &batch, nullptr);
        if (read.isEmpty() || !read.first().isEmpty())
            benchmain::fail("cannot read " + sample + ": " + read.join('\n'));
        if (!benchmain::tinyFlag()) model.resolution() = resolutionCm;
        model.deterministicBehaviorType = 1;
        benchmain::buildModel(*kernel, model, model.resolutionSpecifications);
        auto* global = const_cast<IGlobal*>(kernel->getGlobal());
        if (!global || !global->getLattice()) benchmain::fail("the build left no lattice");
        ILattice* lattice = global->getLattice();
        nodes = lattice->nodeCount();
        springs = lattice->springCount();
        for (int64_t i = 0; i < springs; i += brokenEvery) {
            auto* s = const_cast<ISpring*>(lattice->spring(i));
            s->setBrokenState(1);
            ++broken;
        }
        page = std::make_unique<morvel3d::PlotPage>(51, "Cracks.plt", false);
        page->initialize();
        page->resize(frameSize);
        page->show();
        QApplication::processEvents();
        page->setBackgroundColor(Qt::white);
        cracks = new PlotItemsMicroCracks(nullptr);
        page->addPlotItem(cracks);
        if (page->renderImage(frameSize).isNull())
            benchmain::fail("no OpenGL frame (run under xvfb-run or on a display)");
        if (cracks->records().empty()) benchmain::fail("the item drew nothing");
    }

    ~CrackedModel() {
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

KeptModel<CrackedModel> kept;

void counters(benchmark::State& state, const CrackedModel& m) {
    state.counters["nodes"] = double(m.nodes);
    state.counters["springs"] = double(m.springs);
    state.counters["disks"] = double(m.cracks->records().size());
}

void generateAll(benchmark::State& state) {
    CrackedModel& m = kept.get();
    m.cracks->setConnected(false);
    for (auto _ : state)
        m.cracks->generate(m.page.get());
    counters(state, m);
}

void generateByCluster(benchmark::State& state) {
    CrackedModel& m = kept.get();
    m.cracks->setConnected(true);
    m.cracks->setGroupBy(1);
    for (auto _ : state)
        m.cracks->generate(m.page.get());
    counters(state, m);
    m.cracks->setConnected(false);
    m.cracks->generate(m.page.get());
}

// One drawn frame of the page, the item generated already.
void frame(benchmark::State& state) {
    CrackedModel& m = kept.get();
    m.cracks->generate(m.page.get());
    for (auto _ : state)
        benchmark::DoNotOptimize(m.frame());
    counters(state, m);
}

BENCHMARK(generateAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(generateByCluster)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(frame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);
    if (const char* r = benchmain::takeSwitch(argc, argv, "--resolution")) resolutionCm = std::atof(r);
    if (const char* k = benchmain::takeSwitch(argc, argv, "--broken-every"))
        brokenEvery = std::max<int64_t>(1, std::atoll(k));
    QApplication app(argc, argv);
    static const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    return benchmain::run(argc, argv, nullptr);
}
