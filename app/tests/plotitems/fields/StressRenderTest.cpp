// The zone-stress and node items drawn by the OpenGL display under Xvfb
// with Mesa's software renderer and the test fonts, against their
// reference images app/tests/plotitems/references/<Class>.png (per-pixel
// tolerance 8 of 255 per channel, 0.5 % of the pixels may differ), from
// the fixed oblique view of the other field images, after the fixture's
// short run: the stress contour as the sections of the zones (0.25 m) on
// the vertical plane y = -0.1 m, the tensor field, the displacement
// contour and the displacement and velocity fields over the whole model.
// Each page must show more than its legend: at least 2 % (the contour) or
// 0.3 % (the others) of its pixels differ from the page without the item.

#include "PlotItemFixture.h"
#include "fields/PlotItemStressContour.h"
#include "fields/PlotItemStressTensor.h"
#include "fields/PlotItemsDisplacementContour.h"
#include "fields/PlotItemsDisplacementField.h"
#include "fields/PlotItemsVelocityField.h"

#include "support/ImageCompare.h"

#include "brandol/Display.h"
#include "brandol/View.h"
#include "cassel/AttContour.h"
#include "cassel/ColorRamp.h"
#include "cassel/CutPlaneInformation.h"

#include "CutPlaneObjectSimple.h"

#include <QImage>

#include <functional>

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.005;

QImage drawn(morvel3d::PlotItem* item) {
    morvel3d::Display display;
    if (item) display.addPlotItem(item);
    morvel3d::View* v = display.getView();
    v->setCenter(DVect3(-0.5, 0.0, -0.5));
    v->setRotation(DVect3(55, 200, 0));
    v->setDistance(3.5);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    display.setBackgroundColor(Qt::white);
    return display.renderImage(QSize(800, 600));
}

TEST(StressRender, theStressContourOnACutPlaneAfterTheRun) {
    const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    plotitemtest::PlotItemFixture fixture;
    fixture.model.gridEdge = 0.25;
    fixture.run();
    fixture.global()->buildZoneGrid(&fixture.model);
    morvel3d::CutPlaneObjectSimple plane;
    plane.setOrigin(DVect3(-0.5, -0.1, -0.5));
    // facing the view: the display culls the back faces of polygons
    plane.setNormal(0, DVect3(0, -1, 0));
    auto* item = new PlotItemStressContour;
    item->setComponent(9); // zz
    item->setCutPlaneInformation(morvel3d::CutPlaneInformation(&plane, true, true, false, false));
    const QImage image = drawn(item);
    ASSERT_FALSE(image.isNull());
    const QImage empty = drawn(nullptr);
    const imagecompare::Result difference = imagecompare::compare(image, empty, tolerance);
    EXPECT_GT(difference.share(), 0.02) << "the page shows nothing beyond its legend";
    EXPECT_TRUE(imagecompare::matchesReference(
        image, QStringLiteral(DRAVO_PLOTITEM_REFERENCE_DIR "/PlotItemStressContour.png"), tolerance, share));
}

// Arrows long and wide enough to see: the longest a quarter of the model.
void visible(morvel3d::DI2Vectors* arrows) {
    arrows->getAttScale()->setTarget(0.25);
    arrows->getAttLine()->setWidth(3);
}

TEST(StressRender, theOtherZoneStressAndNodeItemsAfterTheRun) {
    const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    struct Case {
        const char* className;
        std::function<morvel3d::PlotItem*()> make;
    };
    const Case cases[] = {
        {"PlotItemStressTensor",
         [] {
             auto* item = new PlotItemStressTensor;
             visible(item->getVectorDisplay());
             return item;
         }},
        {"PlotItemsDisplacementContour",
         [] {
             auto* item = new PlotItemsDisplacementContour;
             item->getContourDisplay()->getAttPoint()->setSize(10);
             return item;
         }},
        {"PlotItemsDisplacementField",
         [] {
             auto* item = new PlotItemsDisplacementField;
             visible(item->getVectorDisplay());
             return item;
         }},
        {"PlotItemsVelocityField",
         [] {
             auto* item = new PlotItemsVelocityField;
             visible(item->getVectorDisplay());
             return item;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        plotitemtest::PlotItemFixture fixture;
        fixture.model.gridEdge = 0.25;
        fixture.run();
        fixture.global()->buildZoneGrid(&fixture.model);
        const QImage image = drawn(c.make());
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(imagecompare::compare(image, drawn(nullptr), tolerance).share(), 0.003)
            << "the page shows nothing beyond its legend";
        EXPECT_TRUE(imagecompare::matchesReference(
            image, QStringLiteral(DRAVO_PLOTITEM_REFERENCE_DIR "/%1.png").arg(QLatin1String(c.className)), tolerance,
            share));
    }
}

} // namespace
