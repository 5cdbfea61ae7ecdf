// The fluid pressure at the open fluid joints and the pipes by aperture,
// each on a plot page beside its legend after the shared model's run,
// drawn by the OpenGL display under Xvfb with Mesa's software renderer
// from a fixed view and compared with their reference images (per-pixel
// tolerance 8 of 255 per channel, 0.3 % of the pixels may differ). Each
// page must also hold the item itself: enough coloured pixels outside the
// legend box.

#include "FluidItemsProbe.h"

#include "plotitems/fluid/PlotItemsFluidPressure.h"
#include "plotitems/fluid/PlotItemsPipes.h"

#include "support/ImageCompare.h"

#include "Legend.h"
#include "PlotPage.h"

#include "brandol/View.h"
#include "cassel/ColorRamp.h"

#include <QPainter>
#include <QTest>

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.003;

QString reference(const char* name) { return QStringLiteral(FLUID_REFERENCE_DIR "/") + name; }

// The page with the item from the south-west and above, its legend on the
// left.
QImage drawOnPage(morvel3d::PlotItem* item, QRect* legendBox) {
    morvel3d::PlotPage page(52, "Fluid.plt", false);
    page.initialize();
    page.resize(400, 300);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page)) return {};
    page.addPlotItem(item);
    item->regenerateRequired(true);
    morvel3d::View* v = page.getView();
    v->setCenter(DVect3(-0.5, 0.0, -0.35));
    v->setRotation(DVect3(35, 200, 0));
    v->setDistance(2.6);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    page.setBackgroundColor(Qt::white);
    morvel3d::Legend* legend = page.getLegend();
    legend->getTimeText()->setBool(false);
    legend->getCopyrightText()->setText("Copyright line");
    legend->setPlacement(morvel3d::Legend::Left);
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        page.renderDevice(painter, &page, false);
    }
    // view pixels with y up, both ends inclusive
    const QRect e = legend->getExtentRect();
    *legendBox =
        QRect(QPoint(e.left(), image.height() - 1 - e.bottom()), QPoint(e.right(), image.height() - 1 - e.top()));
    return image;
}

// Pixels of a clear colour (not white, grey or black) outside the box.
int colouredOutside(const QImage& image, const QRect& box) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (box.contains(x, y)) continue;
            const QColor c = image.pixelColor(x, y);
            n += c.hsvSaturation() > 80 && c.value() > 40 ? 1 : 0;
        }
    return n;
}

} // namespace

TEST(NetworkItemsRender, fluidPressureAtTheOpenJointsWithItsLegend) {
    const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    plotitemtest::PlotItemFixture f;
    f.run();
    for (morvellattice::IFJoint* j : fluiditemtest::joints(f))
        j->setPressure(1e6 + 2e4 * double(j->getSeq() % 25));
    auto* item = new PlotItemsFluidPressure(nullptr);
    item->points().getAttPoint()->setSize(8);
    QRect legend;
    const QImage image = drawOnPage(item, &legend);
    ASSERT_FALSE(image.isNull());
    ASSERT_GE(item->records().size(), 50u) << "the run may open more";
    EXPECT_GT(colouredOutside(image, legend), 500) << "the points beside the legend";
    EXPECT_TRUE(imagecompare::matchesReference(image, reference("PlotItemsFluidPressure.png"), tolerance, share));
}

TEST(NetworkItemsRender, pipesByAperture) {
    const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    plotitemtest::PlotItemFixture f;
    f.run();
    // vertical pipes between the two joint planes, 1 to 5 mm wide
    for (uint64_t i = 0; i + 1 < 50; i += 2) {
        f.joint(i).aperture_ = 1e-3 * double(1 + (i / 2) % 5);
        f.joint(i + 1).aperture_ = f.joint(i).aperture_;
        f.pipe(i, i + 1);
    }
    auto* item = new PlotItemsPipes(nullptr);
    QRect legend;
    const QImage image = drawOnPage(item, &legend);
    ASSERT_FALSE(image.isNull());
    ASSERT_GT(item->records().size(), 0u);
    EXPECT_GT(colouredOutside(image, legend), 500) << "the cylinders beside the legend";
    EXPECT_TRUE(imagecompare::matchesReference(image, reference("PlotItemsPipes.png"), tolerance, share));
}
