// The sub-lattice grid and microcracks drawn by the OpenGL display under
// Xvfb with Mesa's software renderer and the test fonts, after the run of
// samples/block-well-small-sublattice.xml (its one batch step, the
// program's own node brick), from a fixed oblique view of the sub-lattice
// box, against app/tests/plotitems/references/<Class>.png (per-pixel
// tolerance 8 of 255 per channel, 0.5 % of the pixels may differ):
// PlotItemSbGrid the fixture's three zones, two active and one inactive, as
// boxes (the sample's sub-lattice box is a single zone);
// PlotItemSbMicroCracks the sample's zone with its microcracks. Every other
// sub-lattice item then generates over the run's sub-lattice without failing.

#include "SubLatticeFixture.h"
#include "plotitems/sublattice/PlotItemSbDisplacementField.h"
#include "plotitems/sublattice/PlotItemSbGrid.h"
#include "plotitems/sublattice/PlotItemSbJointTrace.h"
#include "plotitems/sublattice/PlotItemSbMaterial.h"
#include "plotitems/sublattice/PlotItemSbMicroCracks.h"
#include "plotitems/sublattice/PlotItemSbSpringForce.h"
#include "plotitems/sublattice/PlotItemSbSpringPressure.h"
#include "plotitems/sublattice/PlotItemSbStressContour.h"
#include "plotitems/sublattice/PlotItemSbVelocityField.h"
#include "plotitems/sublattice/PlotItemsSbMicroCracksContour.h"

#include "PlanTarget.h"

#include "support/ImageCompare.h"

#include "brandol/Display.h"
#include "brandol/View.h"

#include "batch/StepOptions.h"
#include "core/Kernel.h"
#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"
#include "sublattice/IZoneSB.h"
#include "zones/IGrid.h"

#include "core/ISpring.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.005;

// The sample, built and run through a kernel of the test's own.
struct SampleRun {
    SampleRun() {
        kernel = std::make_unique<morvellattice::Kernel>();
        kernel->setEngineFilePath(dir.path()); // no brick there: the built-in one
        QFile file(QStringLiteral(DRAVO_SAMPLES "/block-well-small-sublattice.xml"));
        if (!file.open(QIODevice::ReadOnly)) return;
        study = std::make_unique<morvellattice::ParametricStudyData>(&batch);
        const QStringList read = morvellattice::Kernel::loadXmlFile(file, &model, &batch, study.get());
        if (read.isEmpty() || !read.front().isEmpty() || batch.items.empty()) return;
        kernel->setModelData(&model);
        if (!kernel->init(&model, false, {}).isEmpty()) return;
        const SimulationOptions options = morvellattice::stepOptions(batch.items.at(0), model.useFieldUnits);
        error = kernel->run(&model, options, {});
        ran = error.isEmpty();
    }
    ~SampleRun() { kernel.reset(); }

    QTemporaryDir dir;
    morvellattice::ModelData model;
    morvellattice::BatchSimulation batch;
    std::unique_ptr<morvellattice::ParametricStudyData> study;
    std::unique_ptr<morvellattice::Kernel> kernel;
    QString error;
    bool ran = false;
};

// The items on a page seen from the south-south-west, above, at distance
// from centre.
QImage draw(const std::vector<morvel3d::PlotItem*>& items, const DVect3& centre, double distance) {
    morvel3d::Display display;
    for (morvel3d::PlotItem* item : items)
        display.addPlotItem(item);
    morvel3d::View* v = display.getView();
    v->setCenter(centre);
    v->setRotation(DVect3(55, 200, 0));
    v->setDistance(distance);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    display.setBackgroundColor(Qt::white);
    return display.renderImage(QSize(800, 600));
}

// The grid's three zones of the fixture, two active (red) and one inactive.
TEST(SubLatticeRender, theFixturesZonesActiveAndInactive) {
    sublatticetest::SubLatticeFixture fixture;
    fixture.build();
    QImage image;
    {
        auto* zones = new PlotItemSbGrid;
        morvel3d::AttList* list = zones->polygons()->getAttList();
        list->setColor(zones->activeLabel(), Qt::red);
        list->setColor(zones->inactiveLabel(), Qt::blue);
        zones->setTransparencyActive(false); // outlines in full colour
        image = draw({zones}, DVect3(-0.5, 0.0, -0.4), 1.2);
    }
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(imagecompare::matchesReference(
        image, QStringLiteral(DRAVO_PLOTITEM_REFERENCE_DIR "/PlotItemSbGrid.png"), tolerance, share));
}

// The sample's sub-lattice box is one zone (the zone size follows the
// program's brick), active after the run, with the microcracks in it.
TEST(SubLatticeRender, theSampleRunsZoneAndMicrocracks) {
    SampleRun run;
    ASSERT_TRUE(run.ran) << run.error.toStdString();
    const morvellattice::IGrid* grid = run.kernel->getSubLatticeGrid();
    ASSERT_NE(nullptr, grid);
    int active = 0, broken = 0;
    for (int i = 0; i < grid->zoneCount(); ++i) {
        const auto* zone = dynamic_cast<const morvellattice::IZoneSB*>(grid->zone(i));
        ASSERT_NE(nullptr, zone);
        active += zone->isActive() ? 1 : 0;
        for (const morvellattice::ISpring* s : zone->springs())
            broken += s->brokenState() != 0 ? 1 : 0;
    }
    ASSERT_GE(active, 1);
    ASSERT_GE(broken, 1);
    auto* zones = new PlotItemSbGrid;
    zones->setTransparencyActive(false);
    zones->polygons()->getAttList()->setColor(zones->activeLabel(), Qt::black);
    auto* cracks = new PlotItemSbMicroCracks;
    const QImage image = draw({zones, cracks}, DVect3(-1.0, 0.0, -1.0), 3.5);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(size_t(broken), cracks->records().size());
    EXPECT_TRUE(imagecompare::matchesReference(
        image, QStringLiteral(DRAVO_PLOTITEM_REFERENCE_DIR "/PlotItemSbMicroCracks.png"), tolerance, share));

    // every sub-lattice item generates over the run's sub-lattice without a failure
    const std::vector<std::function<morvel3d::PlotItem*()>> makers = {
        [] { return new PlotItemSbMaterial; },
        [] {
            auto* item = new PlotItemSbMaterial;
            item->setDisplayType(1);
            return item;
        },
        [] { return new PlotItemsSbMicroCracksContour; },
        [] { return new PlotItemSbStressContour; },
        [] { return new PlotItemSbDisplacementField; },
        [] { return new PlotItemSbVelocityField; },
        [] { return new PlotItemSbSpringForce; },
        [] {
            auto* item = new PlotItemSbSpringForce; // the limit forces, from the main lattice's materials
            item->setForceType(3);
            return item;
        },
        [] { return new PlotItemSbSpringPressure; },
        [] { return new PlotItemSbJointTrace; },
    };
    for (const auto& make : makers) {
        std::unique_ptr<morvel3d::PlotItem> item(make());
        SCOPED_TRACE(item->getTypeName().toStdString());
        PlanTarget target;
        item->render(&target, false, 0);
        EXPECT_EQ(QString(), item->getGenerateError());
    }
}

} // namespace
