// The cluster node and cluster fluid-joint items over the shared model,
// drawn by the OpenGL display under Xvfb with Mesa's software renderer from
// a fixed view and compared with their reference images (per-pixel
// tolerance 8 of 255 per channel, 0.2 % of the pixels may differ).

#include "FluidItemsProbe.h"

#include "plotitems/fluid/PlotItemsClusterNodes.h"
#include "plotitems/fluid/PlotitemClusterFJoints.h"

#include "support/ImageCompare.h"

#include "brandol/Display.h"
#include "brandol/View.h"
#include "cassel/ColorRamp.h"

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.002;

QString reference(const char* name) { return QStringLiteral(FLUID_REFERENCE_DIR "/") + name; }

// The model from above the first cluster, looking down and north.
void fixedView(morvel3d::Display& d) {
    morvel3d::View* v = d.getView();
    v->setCenter(DVect3(-0.5, 0.0, -0.35));
    v->setRotation(DVect3(35, 200, 0));
    v->setDistance(1.6);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    d.setBackgroundColor(Qt::white);
}

QImage draw(morvel3d::PlotItem* item) {
    morvel3d::Display display;
    display.addPlotItem(item);
    fixedView(display);
    return display.renderImage(QSize(640, 480));
}

} // namespace

TEST(ClusterItemsRender, nodesByInjectionRateAndJointsByAperture) {
    const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    plotitemtest::PlotItemFixture f;
    f.build();
    for (morvellattice::IFJoint* j : fluiditemtest::joints(f)) {
        j->setInjectionRate(1e-3 * double(j->getSeq() % 7));
        j->setAperture(1e-3 * double(1 + j->getSeq() % 5));
    }

    const QImage nodes = draw(new PlotItemsClusterNodes(nullptr));
    ASSERT_FALSE(nodes.isNull());
    EXPECT_TRUE(imagecompare::matchesReference(nodes, reference("PlotItemsClusterNodes.png"), tolerance, share));

    const QImage fjoints = draw(new PlotitemClusterFJoints(nullptr));
    ASSERT_FALSE(fjoints.isNull());
    EXPECT_TRUE(imagecompare::matchesReference(fjoints, reference("PlotitemClusterFJoints.png"), tolerance, share));
}
