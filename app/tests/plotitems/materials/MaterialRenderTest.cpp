// The material item drawn by the OpenGL display under Xvfb with Mesa's
// software renderer, against app/tests/plotitems/references/
// PlotItemsMaterial.png (per-pixel tolerance 8 of 255 per channel, 0.5 % of
// the pixels may differ), from a fixed oblique view of the fixture with two
// rocks, seam nodes and an excavated node: the rock, shale and Excavation
// labels in their list colours.

#include "MaterialsFixture.h"

#include "materials/PlotItemsMaterial.h"

#include "support/ImageCompare.h"

#include "brandol/Display.h"
#include "brandol/View.h"

#include <QImage>
#include <QSet>

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.005;

TEST(MaterialRender, theMaterialsOfTheNodesInTheirLabelColours) {
    materialtest::MaterialsFixture f;
    f.build();
    auto* item = new PlotItemsMaterial;
    item->markers().getAttPoint()->setSize(12);
    morvel3d::Display display;
    display.addPlotItem(item);
    morvel3d::View* v = display.getView();
    v->setCenter(DVect3(-0.5, 0.0, -0.5));
    v->setRotation(DVect3(55, 200, 0));
    v->setDistance(3.5);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    display.setBackgroundColor(Qt::white);
    const QImage image = display.renderImage(QSize(800, 600));
    ASSERT_FALSE(image.isNull());
    // the item shows: the three labels' colours on the page
    QSet<QRgb> colours;
    const morvel3d::AttList* list = item->markers().getAttList();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xffffff);
    for (const char* label : {"rock", "shale", "Excavation"}) {
        const int u = list->findLabel(QLatin1String(label));
        ASSERT_GE(u, 0) << label;
        EXPECT_TRUE(colours.contains(list->getColor(u).rgb() & 0xffffff)) << label;
    }
    EXPECT_TRUE(imagecompare::matchesReference(
        image, QStringLiteral(DRAVO_PLOTITEM_REFERENCE_DIR "/PlotItemsMaterial.png"), tolerance, share));
}

} // namespace
