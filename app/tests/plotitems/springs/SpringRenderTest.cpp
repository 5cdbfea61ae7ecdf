// Each spring item drawn by the OpenGL display under Xvfb with Mesa's
// software renderer and the test fonts, against its reference image
// app/tests/plotitems/references/<Class>.png (per-pixel tolerance 8 of 255
// per channel, 0.5 % of the pixels may differ), from a fixed oblique view
// of the fixture after its short run. The model is marked so that each
// item has something to show: the nodes below z = -0.7 m fixed in z and
// those beyond x = -0.3 m in x, every ninth spring unbreakable, every
// seventh a flat joint of 1 to 4 contacts, every fifth inactive; and a
// FracMan set "Fractures" of three tilted squares inside the model.

#include "PlotItemFixture.h"
#include "SpringItemsProbe.h"
#include "plotitems/springs/PlotItemFracmanSelection.h"
#include "plotitems/springs/PlotItemSpringFlatJoint.h"
#include "plotitems/springs/PlotItemSpringForce.h"
#include "plotitems/springs/PlotItemSpringLength.h"
#include "plotitems/springs/PlotItemSpringModel.h"
#include "plotitems/springs/PlotItemSpringState.h"
#include "plotitems/springs/PlotItemUnbreakableSprings.h"
#include "plotitems/springs/PlotItemsFixity.h"
#include "plotitems/springs/PlotItemsJointTrace.h"

#include "support/ImageCompare.h"

#include "brandol/Display.h"
#include "brandol/View.h"
#include "cassel/AttContour.h"
#include "cassel/ColorRamp.h"

#include "core/FlatJoint.h"
#include "core/Spring.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include <QImage>

#include <functional>

using namespace morvellattice;

namespace {

constexpr int tolerance = 8;
constexpr double share = 0.005;

void markModel(ILattice* lattice) {
    for (int64_t i = 0; i < lattice->nodeCount(); ++i) {
        const DVect3 p = lattice->nodePosition(i, false);
        Node& n = springtest::nodeAt(lattice, i);
        n.state() &= ~(Node::bit(16) | Node::bit(17) | Node::bit(18));
        if (p.z() < -0.7) n.state() |= Node::bit(18);
        if (p.x() > -0.3) n.state() |= Node::bit(16);
    }
    for (int64_t i = 0; i < lattice->springCount(); ++i) {
        SpringData& s = springtest::springAt(lattice, i);
        if (i % 9 == 0 && s.brokenState() == 0) s.addFlags(Spring::UNBREAKABLE);
        if (i % 5 == 0) s.addFlags(Spring::INACTIVE);
        if (i % 7 == 0) {
            auto* joint = new FlatJoint;
            joint->createContacts(int(1 + (i / 7) % 4));
            s.setFlatJoint(joint);
        }
    }
}

void addFracmanSet(ModelData& model) {
    auto* set = new JointSetFracman;
    set->label = QStringLiteral("Fractures");
    for (int k = 0; k < 3; ++k) {
        JointFracture f;
        f.id = 10 + k;
        const double x = -0.8 + 0.3 * k, z = -0.3 - 0.2 * k;
        f.vertexes = {DVect3(x, -0.3, z), DVect3(x + 0.25, -0.3, z + 0.1), DVect3(x + 0.25, 0.3, z + 0.1),
                      DVect3(x, 0.3, z)};
        set->fractures.push_back(f);
    }
    model.jointSets.push_back(set);
}

TEST(SpringRender, eachItemOnTheFixtureAfterItsRun) {
    const morvel3d::ColorRampRainbow rainbow;
    morvel3d::AttContour::registerRamp(&rainbow);
    struct Case {
        const char* className;
        std::function<morvel3d::PlotItem*()> make;
    };
    const Case cases[] = {
        {"PlotItemsFixity",
         [] {
             auto* item = new PlotItemsFixity;
             item->points().getAttPoint()->setSize(8);
             return item;
         }},
        {"PlotItemUnbreakableSprings", [] { return new PlotItemUnbreakableSprings; }},
        {"PlotItemSpringFlatJoint", [] { return new PlotItemSpringFlatJoint; }},
        {"PlotItemSpringForce",
         [] {
             auto* item = new PlotItemSpringForce;
             item->setForceType(0);
             return item;
         }},
        {"PlotItemSpringLength",
         [] {
             auto* item = new PlotItemSpringLength;
             item->setProperty(1);
             item->points().getAttPoint()->setSize(8);
             return item;
         }},
        {"PlotItemSpringModel", [] { return new PlotItemSpringModel; }},
        {"PlotItemSpringState", [] { return new PlotItemSpringState; }},
        {"PlotItemsJointTrace",
         [] {
             auto* item = new PlotItemsJointTrace;
             item->setUsesColor(true);
             item->points().getAttPoint()->setSize(10);
             return item;
         }},
        {"PlotItemFracmanSelection",
         [] {
             auto* item = new PlotItemFracmanSelection;
             item->setFractureName(QStringLiteral("Fractures"));
             return item;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        plotitemtest::PlotItemFixture fixture;
        fixture.run();
        markModel(fixture.global()->getLattice());
        addFracmanSet(fixture.model);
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
