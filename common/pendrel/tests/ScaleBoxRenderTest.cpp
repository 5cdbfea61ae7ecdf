// A page that shows only the scale box (nothing else yet: the box frames
// (0, 0, 0) to (1, 1, 1)) from a fixed view, beside its legend docked on the
// left and on the right, against reference images (per-pixel tolerance 8
// of 255 per channel, 0.2 % of the pixels may differ).

#include "support/ImageCompare.h"

#include "Legend.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"

#include "brandol/PlotItemScaleBox.h"
#include "brandol/View.h"
#include "cassel/PlotItemRegistry.h"

#include "support/EntityProbes.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.002;

TEST(ScaleBoxRender, aPageWithTheScaleBoxBesideItsLegend) {
    // the box as the program makes it: a clone of the registered prototype
    morvel3d::PlotItemRegistry registry;
    ASSERT_TRUE(registry.registerPlotItem(new morvel3d::PlotItemScaleBox, QString(), {}));
    struct Case {
        int placement;
        const char* reference;
    };
    const Case cases[] = {{morvel3d::Legend::Left, "scalebox-legend-left-800x600.png"},
                          {morvel3d::Legend::Right, "scalebox-legend-right-800x600.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        morvel3d::PlotPage page(50, "ScaleBox.plt", false);
        page.initialize();
        page.resize(400, 300);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        testsupport::Words keyword{QStringLiteral("scalebox")};
        morvel3d::PlotItem* item = registry.createFromParse(keyword, nullptr);
        auto* box = qobject_cast<morvel3d::PlotItemScaleBox*>(item);
        ASSERT_NE(nullptr, box);
        box->setShowAxesBool(true);
        page.addPlotItem(box);
        // from the south-south-west, 30 degrees above the horizon
        morvel3d::View* v = page.getView();
        v->setCenter(DVect3(0.5, 0.5, 0.5));
        v->setRotation(DVect3(60, 210, 0));
        v->setDistance(6.0);
        v->setMagnification(1.0);
        v->setViewMode(morvel3d::View::Model);
        page.setBackgroundColor(Qt::white);
        morvel3d::Legend* legend = page.getLegend();
        legend->getTimeText()->setBool(false); // the clock would change the image
        legend->getCopyrightText()->setText("Copyright line");
        legend->setPlacement(c.placement);
        QImage image(800, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            page.renderDevice(painter, &page, false);
        }
        // nothing else on the page: the frame of the unit cube
        EXPECT_EQ(DVect3(0, 0, 0), box->getModelMin());
        EXPECT_EQ(DVect3(1, 1, 1), box->getModelMax());
        EXPECT_TRUE(imagecompare::matchesReference(image, QStringLiteral(DRAVO_REFERENCE_DIR "/") + c.reference,
                                                   tolerance, share));
    }
}

} // namespace
