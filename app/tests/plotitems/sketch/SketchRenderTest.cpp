// The small sample's sketch on a plot page, drawn with OpenGL under Xvfb and
// Mesa's software renderer from a fixed view: the block, the well along
// east, the three clusters and their notches, all translucent (40 %, less
// than the item's 75 % at the start, which leaves the block's faces too
// faint on white to check) so that the well shows through the block; the
// origin's text in the tests' font. Compared with
// app/tests/plotitems/references/PlotItemSketchModel.png: per-pixel
// tolerance 8 of 255 per channel, at most 0.5 % of the pixels differing.

#include "plotitems/sketch/PlotItemSketchModel.h"

#include "support/ImageCompare.h"

#include "Legend.h"
#include "PlotPage.h"

#include "brandol/View.h"
#include "core/Kernel.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTest>

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.005;

TEST(SketchRender, theSmallSampleShowsBlockWellClustersAndNotches) {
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
    // the cluster histories sit at the origin: they would hide its marker
    model.histories.clear();

    morvel3d::PlotPage page(51, "Sketch.plt", false);
    page.initialize();
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* sketch = new PlotItemSketchModel;
    page.addPlotItem(sketch);
    sketch->setModel(&model);
    sketch->setTransparency(40);
    sketch->regenerateRequired(true);

    // from the south-south-west, 30 degrees above the horizon
    morvel3d::View* v = page.getView();
    v->setCenter(DVect3(-1, 0, -1));
    v->setRotation(DVect3(60, 210, 0));
    v->setDistance(8.0);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    page.setBackgroundColor(Qt::white);
    page.setLegendShown(false);
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        page.renderDevice(painter, &page, false);
    }
    EXPECT_EQ(6 + 6 + 6 + 20 + 3 * 288, sketch->polygons()->polygons().size())
        << "block, origin, notches, well and clusters";
    EXPECT_TRUE(imagecompare::matchesReference(
        image, QStringLiteral(DRAVO_PLOTITEM_REFERENCES "/PlotItemSketchModel.png"), tolerance, share));
}

} // namespace
