// The simulation-time text painted over a page of the fixture after 90 s
// of simulated time halfway through a run (the memory line, which differs
// from run to run, switched off), against PlotItemsSimulationTime.png; and
// the process-domain preview of the small sample (2 m cube) for -doms 2 2 1
// drawn by the OpenGL display under Xvfb with Mesa's software renderer,
// against app/tests/plotitems/references/PlotItemMpiDomain.png (per-pixel
// tolerance 8 of 255 per channel, 0.5 % of the pixels may differ), from a
// fixed oblique view: the model box cut in two along x and along y.

#include "PlotItemFixture.h"

#include "scene/PlotItemMpiDomain.h"
#include "scene/PlotItemsSimulationTime.h"

#include "support/ImageCompare.h"

#include "PlotPage.h"

#include "brandol/Display.h"
#include "brandol/View.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.005;

void fixedView(morvel3d::Display& display) {
    morvel3d::View* v = display.getView();
    v->setCenter(DVect3(-1.0, 0.0, -1.0));
    v->setRotation(DVect3(60, 210, 0));
    v->setDistance(7.0);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    display.setBackgroundColor(Qt::white);
}

// Pixels darker than the background.
int inked(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) ++count;
    return count;
}

TEST(SceneRender, theProcessBoxesOfTheSmallSampleForTwoByTwoByOne) {
    plotitemtest::PlotItemFixture f; // the kernel
    morvellattice::ModelData model;
    {
        QFile file(QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        morvellattice::BatchSimulation batch;
        morvellattice::ParametricStudyData study(&batch);
        const QStringList read = morvellattice::Kernel::loadXmlFile(file, &model, &batch, &study);
        ASSERT_FALSE(read.isEmpty());
        ASSERT_EQ(QString(), read.front());
    }
    f.kernel->setModelData(&model);
    auto* item = new PlotItemMpiDomain;
    item->setDomainX(2);
    item->setDomainY(2);
    item->setDomainZ(1);
    item->lines().getAttLine()->setWidth(3);
    morvel3d::Display display;
    display.addPlotItem(item);
    fixedView(display);
    const QImage image = display.renderImage(QSize(800, 600));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(3 * 2 + 3 * 2 + 3 * 3, item->lines().size());
    EXPECT_GT(inked(image), 2000) << "the frame shows";
    EXPECT_TRUE(imagecompare::matchesReference(
        image, QStringLiteral(DRAVO_PLOTITEM_REFERENCE_DIR "/PlotItemMpiDomain.png"), tolerance, share));
}

TEST(SceneRender, theSimulationTimeTexts) {
    plotitemtest::PlotItemFixture f;
    f.build();
    uint32_t now = 1000;
    PlotItemsSimulationTime::setTickSource([&now] { return now; });
    PlotItemsSimulationTime item;
    item.line(PlotItemsSimulationTime::ElapsedTime).setBool(true);
    item.line(PlotItemsSimulationTime::Memory).setBool(false);
    item.line(PlotItemsSimulationTime::FluidTimeStep).setBool(true);
    item.setTitleColor(QColor(160, 0, 0));
    item.onSimulationStart(180.0);
    f.global()->setTime(90.0);
    now += 42000;
    QImage image(520, 130, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        item.renderDevice(painter, nullptr, 0);
    }
    PlotItemsSimulationTime::setTickSource(nullptr);
    EXPECT_GT(inked(image), 1000) << "the texts show";
    EXPECT_TRUE(imagecompare::matchesReference(
        image, QStringLiteral(DRAVO_PLOTITEM_REFERENCE_DIR "/PlotItemsSimulationTime.png"), tolerance, share));
}

TEST(SceneRender, aPagePaintsTheTextsOverItsDrawing) {
    plotitemtest::PlotItemFixture f;
    f.build();
    morvel3d::PlotPage page(52, "Time.plt", false);
    page.initialize();
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.setBackgroundColor(Qt::white);
    page.setLegendShown(false);
    const auto topLeft = [&page] {
        QImage image(800, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            page.renderDevice(painter, &page, false);
        }
        return inked(image.copy(0, 0, 500, 140));
    };
    const int without = topLeft();
    auto* item = new PlotItemsSimulationTime;
    page.addPlotItem(item);
    EXPECT_GT(topLeft(), without + 500);
    item->setActive(false);
    EXPECT_EQ(without, topLeft());
}

} // namespace
