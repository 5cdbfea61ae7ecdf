// The cost of showing a run's cluster results: generate of the
// cluster-pressure history chart (every cluster-pressure history of the
// description), of the cluster node item and of the cluster fluid-joint
// item, and one frame of a page holding the three (the OpenGL drawing into
// an 800 x 600 image with the legend over it), on a sample after its run;
// then generate of the fracture fluid pressure and one frame of a page
// holding it alone.
// The sample is samples/block-well.xml run for its first batch step's time,
// or with --tiny samples/block-well-small.xml for 4 ms; --sample=FILE and
// --duration=S (s) choose another. Run under xvfb-run with Mesa's software
// OpenGL as the image tests draw, or on a display.

#include "BenchMain.h"
#include "KernelCube.h"
#include "QuietOutput.h"

#include "plotitems/fluid/PlotItemsClusterNodes.h"
#include "plotitems/fluid/PlotItemsFluidPressure.h"
#include "plotitems/fluid/PlotitemClusterFJoints.h"
#include "plotitems/history/HistoryKinds.h"

#include "batch/StepOptions.h"
#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "cycle/SimulationOptions.h"
#include "history/IHistoryContainer.h"
#include "model/History.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include "PlotPage.h"

#include "cassel/AttContour.h"
#include "cassel/ColorRamp.h"
#include "cassel/DI2Chart.h"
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

QString samplePath;
double runSeconds = -1.0; // < 0: the batch step's own time
const QSize frameSize(800, 600);

// The sample after its run, and a page of its cluster results.
struct RunResults {
    QTemporaryDir dir;
    benchmain::KernelNotices output;
    ModelData model;
    BatchSimulation batch;
    std::unique_ptr<Kernel> kernel;
    std::unique_ptr<morvel3d::PlotPage> page;
    std::unique_ptr<morvel3d::PlotPage> pressurePage;
    PlotItemClusterPressureHistory* chart = nullptr;
    PlotItemsClusterNodes* nodes = nullptr;
    PlotitemClusterFJoints* joints = nullptr;
    PlotItemsFluidPressure* pressure = nullptr;
    int64_t steps = 0, springs = 0, records = 0;

    RunResults() {
        kernel = benchmain::startKernel(dir.path(), output);
        const QStringList read = kernel->loadXmlFile(samplePath, &model, &batch, nullptr);
        if (read.isEmpty() || !read.first().isEmpty())
            benchmain::fail("cannot read " + samplePath + ": " + read.join('\n'));
        if (batch.items.empty()) benchmain::fail(samplePath + " has no batch step");
        model.deterministicBehaviorType = 1;
        kernel->setModelData(&model);
        SimulationOptions options = stepOptions(batch.items.front(), model.useFieldUnits);
        if (runSeconds >= 0.0) options.duration = runSeconds;
        kernel->setHistSamplingInterval(model.historySamplingInterval);
        QString failure;
        {
            QuietOutput quiet; // the engine's step report
            failure = kernel->run(&model, options, model.resolutionSpecifications);
        }
        if (!failure.isEmpty() || !kernel->getGlobal()) benchmain::fail("the run failed: " + failure);
        steps = int64_t(kernel->stepCount());
        auto* global = const_cast<IGlobal*>(kernel->getGlobal());
        records = global->getHistories()->numRecords();

        page = std::make_unique<morvel3d::PlotPage>(51, "Results.plt", false);
        page->initialize();
        page->resize(frameSize);
        page->show();
        QApplication::processEvents();
        page->setBackgroundColor(Qt::white);
        chart = new PlotItemClusterPressureHistory;
        page->addPlotItem(chart);
        chart->initialize(nullptr);
        for (size_t i = 0; i < model.histories.size(); ++i)
            if (model.histories[i].type == History::ClusterPressure) chart->addHistory(quintptr(i + 1));
        nodes = new PlotItemsClusterNodes(nullptr);
        joints = new PlotitemClusterFJoints(nullptr);
        page->addPlotItem(nodes);
        page->addPlotItem(joints);
        if (page->renderImage(frameSize).isNull())
            benchmain::fail("no OpenGL frame (run under xvfb-run or on a display)");
        if (nodes->records().empty() || joints->records().empty() || chart->getChart()->size() == 0)
            benchmain::fail("the items drew nothing of " + samplePath);

        pressurePage = std::make_unique<morvel3d::PlotPage>(52, "Pressure.plt", false);
        pressurePage->initialize();
        pressurePage->resize(frameSize);
        pressurePage->show();
        QApplication::processEvents();
        pressurePage->setBackgroundColor(Qt::white);
        pressure = new PlotItemsFluidPressure(nullptr);
        pressurePage->addPlotItem(pressure);
        if (pressurePage->renderImage(frameSize).isNull()) benchmain::fail("no OpenGL frame of the pressure page");
        if (pressure->records().empty()) benchmain::fail("no open fluid joint in " + samplePath);
    }

    ~RunResults() {
        page.reset(); // the items go with it, before the model
        pressurePage.reset();
        kernel.reset();
    }

    QImage frame() { return frameOf(*page); }
    QImage frameOf(morvel3d::PlotPage& p) {
        QImage image(frameSize, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        p.renderDevice(painter, &p, false);
        return image;
    }
};

KeptModel<RunResults> kept;

RunResults& results() { return kept.get(); }

void counters(benchmark::State& state, const RunResults& r) {
    state.counters["steps"] = double(r.steps);
    state.counters["history_records"] = double(r.records);
}

template <typename Item> void generateItem(benchmark::State& state, Item*(RunResults::*member)) {
    RunResults& r = results();
    Item* item = r.*member;
    for (auto _ : state)
        item->generate(r.page.get());
    counters(state, r);
}

void generateChart(benchmark::State& state) {
    generateItem(state, &RunResults::chart);
    state.counters["points"] = double(results().chart->getChart()->getPoints(0).size());
}
void generateNodes(benchmark::State& state) {
    generateItem(state, &RunResults::nodes);
    state.counters["objects"] = double(results().nodes->records().size());
}
void generateJoints(benchmark::State& state) {
    generateItem(state, &RunResults::joints);
    state.counters["objects"] = double(results().joints->records().size());
}

void generatePressure(benchmark::State& state) {
    RunResults& r = results();
    for (auto _ : state)
        r.pressure->generate(r.pressurePage.get());
    counters(state, r);
    state.counters["objects"] = double(r.pressure->records().size());
}

// One drawn frame of the pressure page, the item generated already.
void framePressure(benchmark::State& state) {
    RunResults& r = results();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.frameOf(*r.pressurePage));
    counters(state, r);
}

// One drawn frame of the page, its items generated already.
void frame(benchmark::State& state) {
    RunResults& r = results();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.frame());
    counters(state, r);
}

// What a live refresh costs: the three items regenerated, then a frame.
void refresh(benchmark::State& state) {
    RunResults& r = results();
    for (auto _ : state) {
        r.chart->regenerateRequired();
        r.nodes->regenerateRequired();
        r.joints->regenerateRequired();
        benchmark::DoNotOptimize(r.frame());
    }
    counters(state, r);
}

BENCHMARK(generateChart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(generateNodes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(generateJoints)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(refresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(generatePressure)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(framePressure)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);
    samplePath = QStringLiteral(DRAVO_SAMPLES) + (benchTiny() ? "/block-well-small.xml" : "/block-well.xml");
    if (benchTiny()) runSeconds = 0.004;
    if (const char* s = benchmain::takeSwitch(argc, argv, "--sample")) samplePath = QString::fromLocal8Bit(s);
    if (const char* d = benchmain::takeSwitch(argc, argv, "--duration")) runSeconds = std::atof(d);
    QApplication app(argc, argv);
    static const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    return benchmain::run(argc, argv, nullptr);
}
