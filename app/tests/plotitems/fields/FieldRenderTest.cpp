// The joint contour drawn by the OpenGL display under Xvfb with Mesa's
// software renderer, against a reference image (per-pixel tolerance 8 of
// 255 per channel, 0.5 % of the pixels may differ): the normal forces of
// the fixture's joint springs after its short run, at the joint/spring
// intersections on the two joint planes, from a fixed oblique view.

#include "PlotItemFixture.h"
#include "fields/PlotItemJointContour.h"

#include "support/ImageCompare.h"

#include "brandol/Display.h"
#include "brandol/View.h"
#include "cassel/AttContour.h"
#include "cassel/ColorRamp.h"

#include <QImage>

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.005;

TEST(FieldRender, theJointContourOfNormalForcesAfterARun) {
    // the program's first contour ramp
    const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    plotitemtest::PlotItemFixture fixture;
    fixture.run();
    morvel3d::Display display;
    auto* item = new PlotItemJointContour;
    item->getPointDisplay()->getAttPoint()->setSize(10);
    display.addPlotItem(item);
    morvel3d::View* v = display.getView();
    v->setCenter(DVect3(-0.5, 0.0, -0.3));
    v->setRotation(DVect3(55, 200, 0));
    v->setDistance(3.0);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    display.setBackgroundColor(Qt::white);
    const QImage image = display.renderImage(QSize(800, 600));
    ASSERT_FALSE(image.isNull());
    ASSERT_FALSE(item->records().empty());
    EXPECT_TRUE(imagecompare::matchesReference(
        image, QStringLiteral(DRAVO_PLOTITEM_REFERENCE_DIR "/PlotItemJointContour.png"), tolerance, share));
}

} // namespace
