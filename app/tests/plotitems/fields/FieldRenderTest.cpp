// Each field item drawn by the OpenGL display under Xvfb with Mesa's
// software renderer and the test fonts, against its reference image
// app/tests/plotitems/references/<Class>.png (per-pixel tolerance 8 of 255
// per channel, 0.5 % of the pixels may differ), from a fixed oblique view
// of the fixture after its short run. For the matrix items the nodes carry
// a matrix pressure rising along x by 1 MPa per metre through a rock of
// permeability 1e-12 m2, so that the zones' flow rates differ.

#include "PlotItemFixture.h"
#include "fields/PlotItemJointContour.h"
#include "fields/PlotItemJointDisplacement.h"
#include "fields/PlotItemJointProps.h"
#include "fields/PlotItemJointShearDisplacement.h"
#include "fields/PlotItemMatrixContour.h"
#include "fields/PlotItemMatrixFlowRateField.h"

#include "support/ImageCompare.h"

#include "brandol/Display.h"
#include "brandol/View.h"
#include "cassel/AttContour.h"
#include "cassel/ColorRamp.h"

#include "core/ILattice.h"
#include "core/INode.h"
#include "core/Node.h"

#include <QImage>

#include <functional>

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.005;

// Node matrix pressures p = 1e6 (x + 1) Pa.
void pressureAlongX(morvellattice::ILattice* lattice) {
    for (int64_t i = 0; i < lattice->nodeCount(); ++i) {
        morvellattice::Node* n = const_cast<morvellattice::INode*>(lattice->node(i))->node();
        n->valueSum_ = 1e6 * (lattice->nodePosition(i, false).x() + 1.0);
        n->sumCount_ = 1;
    }
}

// Arrows long and wide enough to see: the longest a quarter of the model.
void visible(morvel3d::DI2Vectors* arrows) {
    arrows->getAttScale()->setTarget(0.25);
    arrows->getAttLine()->setWidth(3);
}

TEST(FieldRender, eachItemOnTheFixtureAfterItsRun) {
    // the program's first contour ramp
    const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    struct Case {
        const char* className;
        std::function<morvel3d::PlotItem*()> make;
        bool matrix;
    };
    const Case cases[] = {
        {"PlotItemMatrixContour", [] { return new PlotItemMatrixContour; }, true},
        {"PlotItemMatrixFlowRateField",
         [] {
             auto* item = new PlotItemMatrixFlowRateField;
             visible(item->getVectorDisplay());
             return item;
         },
         true},
        {"PlotItemJointContour",
         [] {
             auto* item = new PlotItemJointContour;
             item->getPointDisplay()->getAttPoint()->setSize(10);
             return item;
         },
         false},
        {"PlotItemJointProps",
         [] {
             auto* item = new PlotItemJointProps;
             item->setValueType(3);
             item->getIntersect()->setIntersectAt(1);
             item->getPointDisplay()->getAttPoint()->setSize(10);
             return item;
         },
         false},
        {"PlotItemJointDisplacement",
         [] {
             auto* item = new PlotItemJointDisplacement;
             item->getPointDisplay()->getAttPoint()->setSize(10);
             return item;
         },
         false},
        {"PlotItemJointShearDisplacement",
         [] {
             auto* item = new PlotItemJointShearDisplacement;
             visible(item->getVectorDisplay());
             return item;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        plotitemtest::PlotItemFixture fixture;
        fixture.model.gridEdge = 0.25;
        fixture.model.materials["rock"].permeability = 1e-12;
        fixture.run();
        fixture.global()->buildZoneGrid(&fixture.model);
        if (c.matrix) pressureAlongX(fixture.global()->getLattice());
        morvel3d::Display display;
        display.addPlotItem(c.make());
        morvel3d::View* v = display.getView();
        v->setCenter(DVect3(-0.5, 0.0, -0.5));
        v->setRotation(DVect3(55, 200, 0));
        v->setDistance(3.5);
        v->setMagnification(1.0);
        v->setViewMode(morvel3d::View::Model);
        display.setBackgroundColor(Qt::white);
        const QImage image = display.renderImage(QSize(800, 600));
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(imagecompare::matchesReference(
            image, QStringLiteral(DRAVO_PLOTITEM_REFERENCE_DIR "/%1.png").arg(QLatin1String(c.className)), tolerance,
            share));
    }
}

} // namespace
