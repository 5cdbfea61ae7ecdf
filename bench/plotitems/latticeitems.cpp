// The cost of the lattice plot items on a large model: generate of each
// item and one frame of a page holding it alone (the OpenGL drawing into
// an 800 x 600 image with the legend over it). The model is a cube at
// 50 cm resolution built through the kernel with fluid flow on (--edge=E
// in m, 46.5 m by default: about 10^6 nodes and 5.1 M springs; 3 m with
// --tiny), a penny-shaped crack across its middle (the springs that cross
// the plane x = -E/2 within E/4 of the cube's axis, broken, each with a
// fluid joint of 0.1 mm, open, its pressure 20 MPa at the centre falling
// to 10 MPa at the rim), then a short mechanical run (--duration=S, 2e-4
// s by default) on --threads=N participants (8), and its zone grid at
// --grid-edge=G m (2). Counters: nodes, springs, broken springs, the run's
// steps and the item's drawn objects.
//
// An item is measured by adding its row to itemRows (and its library to
// the program's link line). Run under xvfb-run with Mesa's software
// OpenGL as the image tests draw, or on a display.

#include "BenchMain.h"
#include "KernelCube.h"
#include "QuietOutput.h"
#include "ThreadCounts.h"

#include "plotitems/cracks/PlotItemsMicroCracks.h"
#include "plotitems/fields/PlotItemStressContour.h"
#include "plotitems/fluid/PlotItemsFluidPressure.h"

#include "assembly/Global.h"
#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "core/SpringML.h"
#include "cycle/SimulationOptions.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"

#include "CutPlaneObjectSimple.h"
#include "PlotPage.h"

#include "cassel/AttContour.h"
#include "cassel/ColorRamp.h"
#include "cassel/CutPlaneInformation.h"
#include "morvel/IKernelOutput.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace morvellattice;

double cubeEdge = 46.5; // m
double runSeconds = 2e-4;
double gridEdge = 2.0; // m
int64_t participants = 8;
const QSize frameSize(800, 600);

// The vertical plane through the cube's middle, normal to y, the section
// side facing the default view.
morvel3d::CutPlaneObjectSimple& middlePlane() {
    static morvel3d::CutPlaneObjectSimple plane;
    return plane;
}

// One measured item: the benchmarks' name part, how the item is made on
// the model of edge (m), and its drawn objects after a generate.
struct ItemRow {
    const char* name;
    std::function<morvel3d::PlotItem*(double edge)> make;
    std::function<double(morvel3d::PlotItem&)> objects;
};

const ItemRow itemRows[] = {
    {"MicroCracks", [](double) { return new PlotItemsMicroCracks(nullptr); },
     [](morvel3d::PlotItem& i) { return double(static_cast<PlotItemsMicroCracks&>(i).records().size()); }},
    {"StressContourOnCutPlane",
     [](double edge) {
         auto* item = new PlotItemStressContour;
         middlePlane().setOrigin(DVect3(-edge / 2.0, -0.1, -edge / 2.0));
         middlePlane().setNormal(0, DVect3(0, -1, 0));
         item->setCutPlaneInformation(morvel3d::CutPlaneInformation(&middlePlane(), true, true, false, false));
         return item;
     },
     [](morvel3d::PlotItem& i) { return double(static_cast<PlotItemStressContour&>(i).getCellZones().size()); }},
    {"FluidPressure", [](double) { return new PlotItemsFluidPressure(nullptr); },
     [](morvel3d::PlotItem& i) { return double(static_cast<PlotItemsFluidPressure&>(i).records().size()); }},
};

// A page holding one item.
struct ItemPage {
    std::unique_ptr<morvel3d::PlotPage> page;
    morvel3d::PlotItem* item = nullptr;

    QImage frame() {
        QImage image(frameSize, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page->renderDevice(painter, page.get(), false);
        return image;
    }
};

// The cracked cube after its run, and a page for each item row.
struct CrackedCube {
    QTemporaryDir dir;
    benchmain::KernelNotices output;
    ModelData model;
    std::unique_ptr<Kernel> kernel;
    std::vector<ItemPage> pages;
    int64_t nodes = 0, springs = 0, broken = 0, steps = 0;

    CrackedCube() {
        benchmain::describeFluidCube(model, cubeEdge, false);
        model.gridEdge = gridEdge;
        useParticipants(participants);
        kernel = benchmain::startKernel(dir.path(), output);
        benchmain::buildModel(*kernel, model);
        crack();
        SimulationOptions options;
        options.mechanical = true;
        options.duration = runSeconds;
        {
            QuietOutput quiet; // the engine's step report
            const QString failure = kernel->run(&model, options, {});
            if (!failure.isEmpty() || !kernel->getGlobal()) benchmain::fail("the run failed: " + failure);
        }
        steps = int64_t(kernel->stepCount());
        auto* global = const_cast<IGlobal*>(kernel->getGlobal());
        const ILattice* lattice = global->getLattice();
        nodes = lattice->nodeCount();
        springs = lattice->springCount();
        for (int64_t i = 0; i < springs; ++i)
            if (lattice->spring(i)->brokenState() != 0) ++broken;
        if (broken == 0) benchmain::fail("the run left no crack");
        global->buildZoneGrid(&model);

        for (const ItemRow& row : itemRows) {
            ItemPage p;
            p.page = std::make_unique<morvel3d::PlotPage>(51, "Items.plt", false);
            p.page->initialize();
            p.page->resize(frameSize);
            p.page->show();
            QApplication::processEvents();
            p.page->setBackgroundColor(Qt::white);
            p.item = row.make(cubeEdge);
            p.page->addPlotItem(p.item);
            if (p.page->renderImage(frameSize).isNull())
                benchmain::fail("no OpenGL frame (run under xvfb-run or on a display)");
            if (row.objects(*p.item) <= 0.0)
                benchmain::fail(QStringLiteral("%1 drew nothing").arg(QLatin1String(row.name)));
            pages.push_back(std::move(p));
        }
    }

    ~CrackedCube() {
        pages.clear(); // the items go with their pages, before the model
        kernel.reset();
    }

    // The penny-shaped crack: springs crossing x = -edge/2 within edge/4
    // of the axis, broken, with an open fluid joint each.
    void crack() {
        Global& global = *Global::instance();
        ILattice* lattice = const_cast<IGlobal*>(kernel->getGlobal())->getLattice();
        const double plane = -cubeEdge / 2.0, radius = cubeEdge / 4.0;
        const DVect3 axis(plane, 0.0, -cubeEdge / 2.0);
        for (int64_t i = 0; i < lattice->springCount(); ++i) {
            ISpring* s = const_cast<ISpring*>(lattice->spring(i));
            const DVect3 a = lattice->nodePosition(s->end1(), false), b = lattice->nodePosition(s->end2(), false);
            if ((a.x() - plane) * (b.x() - plane) >= 0.0) continue;
            const DVect3 mid = (a + b) * 0.5;
            if (std::hypot(mid.y() - axis.y(), mid.z() - axis.z()) > radius) continue;
            auto* joint = static_cast<FJoint*>(s->fluidElement());
            if (!joint)
                joint = global.fluidNetwork()->createFJoint(*static_cast<SpringML*>(s->spring()), global, *global.L(),
                                                            false, 1e-4);
            s->setBrokenState(1);
            if (!joint) continue;
            // open, its pressure falling from 20 MPa at the centre to 10 at the rim
            joint->refreshSpringState();
            const double r = std::hypot(mid.y() - axis.y(), mid.z() - axis.z());
            joint->setPressure(2e7 - 1e7 * r / radius);
        }
    }
};

KeptModel<CrackedCube> kept;

void counters(benchmark::State& state, const CrackedCube& c, const ItemRow& row, morvel3d::PlotItem& item) {
    state.counters["nodes"] = double(c.nodes);
    state.counters["springs"] = double(c.springs);
    state.counters["broken_springs"] = double(c.broken);
    state.counters["steps"] = double(c.steps);
    state.counters["objects"] = row.objects(item);
}

void generateItem(benchmark::State& state, size_t row) {
    CrackedCube& c = kept.get();
    ItemPage& p = c.pages[row];
    for (auto _ : state)
        p.item->generate(p.page.get());
    counters(state, c, itemRows[row], *p.item);
}

// One drawn frame of the item's page, the item generated already.
void frameItem(benchmark::State& state, size_t row) {
    CrackedCube& c = kept.get();
    ItemPage& p = c.pages[row];
    p.item->generate(p.page.get());
    for (auto _ : state)
        benchmark::DoNotOptimize(p.frame());
    counters(state, c, itemRows[row], *p.item);
}

void registerAll() {
    for (size_t r = 0; r < sizeof(itemRows) / sizeof(itemRows[0]); ++r) {
        benchmark::RegisterBenchmark((std::string("generate/") + itemRows[r].name).c_str(),
                                     [r](benchmark::State& s) { generateItem(s, r); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("frame/") + itemRows[r].name).c_str(),
                                     [r](benchmark::State& s) { frameItem(s, r); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);
    if (benchTiny()) {
        cubeEdge = 3.0;
        gridEdge = 0.5;
    }
    if (const char* e = benchmain::takeSwitch(argc, argv, "--edge")) cubeEdge = std::atof(e);
    if (const char* d = benchmain::takeSwitch(argc, argv, "--duration")) runSeconds = std::atof(d);
    if (const char* g = benchmain::takeSwitch(argc, argv, "--grid-edge")) gridEdge = std::atof(g);
    if (const char* t = benchmain::takeSwitch(argc, argv, "--threads")) participants = std::max(1, std::atoi(t));
    QApplication app(argc, argv);
    static const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    return benchmain::run(argc, argv, &registerAll);
}
