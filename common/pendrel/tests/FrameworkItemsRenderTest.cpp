// The framework's own plot items drawn on a page over the test kernel's
// data, against reference images (per-pixel tolerance 8 of 255 per
// channel, 0.2 % of the pixels may differ): the history chart of both
// histories against the step, and the labels in plan (a text with its
// leader line, an arrow, a text alone), and the user-defined vectors
// coloured by their group, seen from the south-south-west, and both
// geometry sets coloured by type.

#include "support/FrameworkKernel.h"
#include "support/ImageCompare.h"
#include "support/KernelGeometry.h"

#include "GuiProgram.h"
#include "Legend.h"
#include "PlotItemLabel.h"
#include "PlotPage.h"
#include "TypeManager.h"

#include "brandol/PlotItemGeometry.h"
#include "brandol/PlotItemHist.h"
#include "brandol/PlotItemUDVector.h"
#include "brandol/UDTypes.h"
#include "brandol/View.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.002;

// The display tests' application has no program-access object: one of the
// test's own holds the kernel's program while it lives.
struct HeldKernel {
    HeldKernel() {
        global = morvel3d::GuiProgram::global_;
        access = new morvel3d::GuiProgram;
        access->setProgram(&kernel.program);
        morvel3d::TypeManager::forgetTypes();
        morvel3d::forgetUDTypes();
    }
    ~HeldKernel() {
        delete access;
        morvel3d::GuiProgram::global_ = global;
        morvel3d::TypeManager::forgetTypes();
        morvel3d::forgetUDTypes();
    }
    testsupport::FrameworkKernel kernel;
    morvel3d::GuiProgram* access = nullptr;
    morvel3d::GuiProgram* global = nullptr;
};

QImage drawn(morvel3d::PlotPage& page) {
    morvel3d::Legend* legend = page.getLegend();
    legend->getTimeText()->setBool(false); // the clock would change the image
    legend->getCopyrightText()->setText("Copyright line");
    page.setBackgroundColor(Qt::white);
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.renderDevice(painter, &page, false);
    return image;
}

TEST(FrameworkItemsRender, TheHistoryChartOfBothHistoriesAgainstTheStep) {
    HeldKernel held;
    morvel3d::PlotPage page(51, "History.plt", false);
    page.initialize();
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* item = new morvel3d::PlotItemHist;
    item->addHistory(1);
    item->addHistory(7);
    page.addPlotItem(item);
    const QImage image = drawn(page);
    ASSERT_EQ(10, item->getChart()->getPoints(0).size());
    EXPECT_TRUE(imagecompare::matchesReference(image, QStringLiteral(DRAVO_REFERENCE_DIR "/history-chart-800x600.png"),
                                               tolerance, share));
}

TEST(FrameworkItemsRender, LabelsWithALeaderLineAnArrowAndATextAlone) {
    HeldKernel held;
    morvel3d::PlotPage page(52, "Labels.plt", false);
    page.initialize();
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* item = new morvel3d::PlotItemLabel;
    item->getLines()->getAttLine()->setWidth(3);
    item->getArrows()->setArrowSizeX(100);
    item->getArrows()->setArrowSizeY(100);
    page.addPlotItem(item);
    morvel3d::View* v = page.getView();
    v->setCenter(DVect3(1, 1, 0));
    v->setRotation(DVect3(0, 180, 0)); // plan, north up
    v->setDistance(8.0);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Parallel);
    const QImage image = drawn(page);
    ASSERT_EQ(1, item->getArrowIds().size());
    EXPECT_TRUE(imagecompare::matchesReference(image, QStringLiteral(DRAVO_REFERENCE_DIR "/labels-800x600.png"),
                                               tolerance, share));
}

TEST(FrameworkItemsRender, UserDefinedVectorsColouredByTheirGroup) {
    HeldKernel held;
    morvel3d::PlotPage page(53, "Vectors.plt", false);
    page.initialize();
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* item = new morvel3d::PlotItemUDVector;
    item->setColorGroup(0);                            // this kernel counts group slots from 0
    item->getVectors()->getAttScale()->setBool(false); // a fixed scale: 0.4 m per unit
    item->getVectors()->getAttScale()->setScale(0.4);
    item->getVectors()->getAttLine()->setWidth(3);
    page.addPlotItem(item);
    morvel3d::View* v = page.getView();
    v->setCenter(DVect3(0.5, 0.6, 0.2));
    v->setRotation(DVect3(60, 210, 0));
    v->setDistance(4.0);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    const QImage image = drawn(page);
    ASSERT_EQ(3, item->getIds().size());
    EXPECT_TRUE(imagecompare::matchesReference(image, QStringLiteral(DRAVO_REFERENCE_DIR "/ud-vectors-800x600.png"),
                                               tolerance, share));
}

TEST(FrameworkItemsRender, BothGeometrySetsColouredByType) {
    HeldKernel held;
    testsupport::KernelGeometry geometry;
    held.kernel.program.offer<morvel3d::IGeometry>(&geometry);
    morvel3d::PlotItemGeometry::forgetTypeNumbers();
    morvel3d::PlotPage page(54, "Geometry.plt", false);
    page.initialize();
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* item = new morvel3d::PlotItemGeometry;
    item->addSet(QStringLiteral("faults"));
    item->addSet(QStringLiteral("wells"));
    item->setNodes(morvel3d::PlotItemGeometry::On);
    item->setEdges(morvel3d::PlotItemGeometry::On);
    item->getPoints()->getAttPoint()->setSize(8);
    item->getLines()->getAttLine()->setWidth(3);
    page.addPlotItem(item);
    morvel3d::View* v = page.getView();
    v->setCenter(DVect3(1.5, 0.5, -1));
    v->setRotation(DVect3(60, 210, 0));
    v->setDistance(9.0);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    const QImage image = drawn(page);
    ASSERT_EQ(7, item->getPoints()->size());
    EXPECT_EQ(0, geometry.open);
    EXPECT_TRUE(imagecompare::matchesReference(
        image, QStringLiteral(DRAVO_REFERENCE_DIR "/geometry-by-type-800x600.png"), tolerance, share));
    morvel3d::PlotItemGeometry::forgetTypeNumbers();
}

} // namespace
