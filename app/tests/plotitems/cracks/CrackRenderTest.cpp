// The crack and event items after the small sample's run, drawn by the
// OpenGL display under Xvfb with Mesa's software renderer and the test
// fonts from a fixed oblique view, against their reference images
// app/tests/plotitems/references/<Class>.png (per-pixel tolerance 8 of 255
// per channel, 0.5 % of the pixels may differ): the microcrack disks of the
// clusters' cracks coloured by cluster, and the predicted microseismic
// events as spheres by magnitude. Each image must show its item: enough
// coloured pixels outside the legend's corner.

#include "plotitems/cracks/PlotItemsAcousticEmission.h"
#include "plotitems/cracks/PlotItemsMicroCracks.h"

#include "support/ImageCompare.h"

#include "brandol/Display.h"
#include "brandol/View.h"
#include "cassel/AttContour.h"
#include "cassel/ColorRamp.h"

#include "batch/StepOptions.h"
#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/Kernel.h"
#include "model/ModelData.h"
#include "morvel/IKernelOutput.h"
#include "study/BatchSimulation.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.005;

class Quiet : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString& text) override { ADD_FAILURE() << text.toStdString(); }
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
};

// The small sample after its first batch step (0.03 s of pumping), with
// the microseismicity recorded.
struct SampleRun {
    SampleRun() {
        kernel = std::make_unique<morvellattice::Kernel>();
        kernel->setEngineFilePath(dir.path());
        kernel->setOutput(&output);
        const QStringList read =
            kernel->loadXmlFile(QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml"), &model, &batch, nullptr);
        EXPECT_EQ(QString(), read.value(0));
        EXPECT_FALSE(batch.items.empty());
        if (batch.items.empty()) return;
        model.deterministicBehaviorType = 1;
        kernel->setModelData(&model);
        kernel->setHistSamplingInterval(model.historySamplingInterval);
        // the sample's later batch step switches the microseismicity on; here from the start
        failure = kernel->init(&model, false, model.resolutionSpecifications);
        if (!failure.isEmpty() || !kernel->getGlobal()) return;
        const_cast<morvellattice::IGlobal*>(kernel->getGlobal())->setMicroseismicityActive(true);
        failure =
            kernel->run(&model, stepOptions(batch.items.front(), model.useFieldUnits), model.resolutionSpecifications);
    }
    ~SampleRun() { kernel.reset(); }

    QTemporaryDir dir;
    Quiet output;
    morvellattice::ModelData model;
    morvellattice::BatchSimulation batch;
    std::unique_ptr<morvellattice::Kernel> kernel;
    QString failure;
};

// Pixels of a colour (not grey) outside the legend's top-left corner.
int colouredPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (x < image.width() / 3 && y < image.height() / 2) continue;
            const QColor c = image.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60) ++count;
        }
    return count;
}

QImage draw(morvel3d::PlotItem* item) {
    morvel3d::Display display;
    display.addPlotItem(item);
    morvel3d::View* v = display.getView();
    // the notches' cracks face east: seen from the south-east, above
    v->setCenter(DVect3(-1.0, 0.0, -1.0));
    v->setRotation(DVect3(60, 230, 0));
    v->setDistance(4.5);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    display.setBackgroundColor(Qt::white);
    return display.renderImage(QSize(800, 600));
}

QString reference(const char* name) { return QStringLiteral(DRAVO_PLOTITEM_REFERENCE_DIR "/%1.png").arg(name); }

TEST(CrackRender, theClustersCracksAndTheEventsAfterTheSmallSamplesRun) {
    const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    SampleRun run;
    ASSERT_EQ(QString(), run.failure);
    const morvellattice::ILattice* lattice = const_cast<morvellattice::IGlobal*>(run.kernel->getGlobal())->getLattice();
    ASSERT_NE(nullptr, lattice);
    ASSERT_GT(lattice->brokenSpringCount(), 0);

    auto* cracks = new PlotItemsMicroCracks;
    cracks->setConnected(true);
    cracks->setGroupBy(1); // by cluster
    const QImage disks = draw(cracks);
    ASSERT_FALSE(disks.isNull());
    EXPECT_GT(colouredPixels(disks), 400);
    EXPECT_TRUE(imagecompare::matchesReference(disks, reference("PlotItemsMicroCracks"), tolerance, share));

    ASSERT_GT(lattice->tensionEventCount() + lattice->slipEventCount(), 0);
    auto* spheres = new PlotItemsAcousticEmission;
    spheres->scale().setTarget(0.025); // the largest sphere 2.5 % of the model's size: fewer overlap
    const QImage events = draw(spheres);
    ASSERT_FALSE(events.isNull());
    EXPECT_GT(colouredPixels(events), 400);
    EXPECT_TRUE(imagecompare::matchesReference(events, reference("PlotItemsAcousticEmission"), tolerance, share));
}

} // namespace
