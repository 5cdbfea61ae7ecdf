// The display items of the plot-item library: what each holds and draws,
// object numbers in add order and the pick by those numbers, the cut, the
// colours by label and by value, and their blocks; the plot item's
// transparency passes, its generation that never nests and its caught
// failures.

#include "support/EntityProbes.h"
#include "support/PlanTarget.h"

#include "CutPlaneObjectSimple.h"

#include "cassel/AttributeWidget.h"
#include "cassel/ColorRamp.h"
#include "cassel/CutPlaneInformation.h"
#include "cassel/DI2ContoursVertex.h"
#include "cassel/DI2Cylinders.h"
#include "cassel/DI2Disks.h"
#include "cassel/DI2LineContoursSolid.h"
#include "cassel/DI2LineContoursVertex.h"
#include "cassel/DI2Lines.h"
#include "cassel/DI2Markers.h"
#include "cassel/DI2Points.h"
#include "cassel/DI2PointsContour.h"
#include "cassel/DI2Polygons.h"
#include "cassel/DI2Spheres.h"
#include "cassel/DI2Tensors.h"
#include "cassel/DI2Vectors.h"
#include "cassel/PlotItem.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace morvel3d;

// A plan target that can draw in picking mode: it keeps the object numbers
// set, in order, the colour and alpha current at each vertex, and answers a
// pick with the numbers given.
class PickTarget : public PlanTarget {
public:
    bool picking = false;
    bool sketch = false;
    QVector<unsigned> numbers;
    QVector<QColor> vertexColours;
    QVector<int> vertexAlphas;
    QList<unsigned> picked;

    bool getPickingMode() const override { return picking; }
    bool getSketchMode() const override { return sketch; }
    void setColor(unsigned number) override { numbers << number; }
    void setColor(const QColor& c, quint8 alpha) override {
        PlanTarget::setColor(c, alpha);
        colour_ = c;
        alpha_ = alpha;
    }
    using PlanTarget::setColor;
    using PlanTarget::setVertex;
    void setVertex(const DVect3& p) override {
        PlanTarget::setVertex(p);
        vertexColours << colour_;
        vertexAlphas << alpha_;
    }
    void forget() {
        drawn.clear();
        vertexColours.clear();
        vertexAlphas.clear();
    }
    QList<unsigned> getPIndices() override { return picked; }

private:
    QColor colour_;
    int alpha_ = 255;
};

void registerGrey() {
    const ColorRamp grey(QStringLiteral("Gray"), {{0.0, Qt::black}, {1.0, Qt::white}});
    AttContour::registerRamp(&grey);
}

// Three objects of each kind; the numbers each object takes.
struct Kind {
    const char* name;
    std::function<DI2Vertex*()> makeWithThree;
    unsigned numbersPerObject;
};

QVector<Kind> kinds() {
    return {
        {"points",
         [] {
             auto* d = new DI2Points(3);
             for (int i = 0; i < 3; ++i)
                 d->addPoint(DVect3(i, 0, 0), i);
             return d;
         },
         1},
        {"contour points",
         [] {
             auto* d = new DI2PointsContour(1);
             for (int i = 0; i < 3; ++i)
                 d->addPoint(DVect3(i, 0, 0), 10.0 * i);
             return d;
         },
         1},
        {"markers",
         [] {
             auto* d = new DI2Markers;
             d->getAttMark3D()->setType(AttMark3D::Sphere);
             for (int i = 0; i < 3; ++i)
                 d->addMarker(DVect3(i, 0, 0), 0, 1.0 + i, 0.2);
             return d;
         },
         1},
        {"vectors",
         [] {
             auto* d = new DI2Vectors;
             for (int i = 0; i < 3; ++i)
                 d->addVector(DVect3(i, 0, 0), DVect3(0, 1, 0), 0, false);
             return d;
         },
         1},
        {"disks",
         [] {
             auto* d = new DI2Disks;
             for (int i = 0; i < 3; ++i)
                 d->addDisk(DVect3(i, 0, 0), DVect3(0, 0, 1), 0.3, 0, 0.0);
             return d;
         },
         1},
        {"spheres",
         [] {
             auto* d = new DI2Spheres;
             for (int i = 0; i < 3; ++i)
                 d->addSphere(DVect3(i, 0, 0), 0.3, 0, 1.0, 0);
             return d;
         },
         1},
        {"cylinders",
         [] {
             auto* d = new DI2Cylinders;
             for (int i = 0; i < 3; ++i)
                 d->addCylinder(DVect3(i, 0, 0), DVect3(i, 1, 0), 0.1, 0.1, 1.0, 0);
             return d;
         },
         1},
        {"lines",
         [] {
             auto* d = new DI2Lines;
             for (int i = 0; i < 3; ++i) {
                 d->addVertex(DVect3(i, 0, 0));
                 d->addVertex(DVect3(i, 1, 0));
                 d->markObject(0, quint64(i));
             }
             return d;
         },
         1},
        {"solid line contours",
         [] {
             auto* d = new DI2LineContoursSolid;
             for (int i = 0; i < 3; ++i)
                 d->addObject(QVector<DVect3>{DVect3(i, 0, 0), DVect3(i, 1, 0)}, double(i), quint64(i));
             return d;
         },
         1},
        {"vertex line contours",
         [] {
             auto* d = new DI2LineContoursVertex;
             for (int i = 0; i < 3; ++i) {
                 d->addVertex(DVect3(i, 0, 0), 0.0);
                 d->addVertex(DVect3(i, 1, 0), 1.0);
                 d->markObject(quint64(i));
             }
             return d;
         },
         1},
        {"polygons",
         [] {
             auto* d = new DI2Polygons;
             for (int i = 0; i < 3; ++i) {
                 for (const DVect3& c : {DVect3(i, 0, 0), DVect3(i + 0.5, 0, 0), DVect3(i + 0.5, 0.5, 0)})
                     d->addVertex(c, true);
                 d->markObject(0, 0); // one label: numbers still follow the add order
             }
             return d;
         },
         1},
        {"vertex contours",
         [] {
             auto* d = new DI2ContoursVertex;
             for (int i = 0; i < 3; ++i)
                 d->addObject(CutPlaneInformation(),
                              QVector<DVect3>{DVect3(i, 0, 0), DVect3(i + 0.5, 0, 0), DVect3(i + 0.5, 0.5, 0)},
                              QVector<double>{0.0, 1.0, 2.0}, quint64(i));
             return d;
         },
         1},
        {"tensors",
         [] {
             auto* d = new DI2Tensors;
             for (int i = 0; i < 3; ++i)
                 d->addTensor(DVect3(i, 0, 0), SymTensor(3, 2, 1, 0, 0, 0), 0);
             return d;
         },
         3},
    };
}

// Each item numbers its objects from the first number in add order, in
// both passes the same, and a pick's numbers read back as the item's own.
TEST(DisplayItems, numberTheirObjectsInAddOrderAndPickByThatNumber) {
    registerGrey();
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<DI2Vertex> d(k.makeWithThree());
        ASSERT_EQ(3, d->size());
        const unsigned count = 3 * k.numbersPerObject;
        PickTarget target;
        target.picking = true;
        EXPECT_EQ(10 + count, d->render(&target, false, 10));
        EXPECT_EQ(10 + count, d->render(&target, true, 10)); // nothing drawn, the same numbers
        QSet<unsigned> used;
        for (unsigned n : target.numbers)
            used << n;
        QSet<unsigned> expected;
        for (unsigned n = 10; n < 10 + count; ++n)
            expected << n;
        EXPECT_EQ(expected, used);
        // the first number's primitive comes first: add order
        ASSERT_FALSE(target.numbers.isEmpty());
        EXPECT_EQ(10u, target.numbers.front());

        // nearest first; numbers outside the item's window are another's
        target.picked = {3, 10 + count - 1, 10};
        EXPECT_EQ(int(count - 1), d->getObjectNumber(&target, QPoint(), 0, false));
        EXPECT_EQ(0, d->getObjectNumber(&target, QPoint(), 1, false));
        EXPECT_EQ(-1, d->getObjectNumber(&target, QPoint(), 2, false));
        EXPECT_EQ(3, d->getObjectNumber(&target, QPoint(), 0, true));

        d->clear();
        EXPECT_EQ(0, d->size());
        EXPECT_EQ(0, d->getVertexCount());
        EXPECT_EQ(10u, d->render(&target, false, 10));
    }
}

// Every kind's settings come back from its block, a block of another kind
// is refused and a cut-off block fails with an error, not a crash.
TEST(DisplayItems, keepTheirSettingsInTheirBlock) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<DI2Vertex> d(k.makeWithThree());
        d->setColorByMagnitude(!d->getColorByMagnitude());
        d->getAttLine()->setWidth(3.5);
        d->getAttPoint()->setSize(7);
        d->getAttList()->addLabel(QStringLiteral("Kept"), QColor(1, 2, 3), false);
        d->captionLabels = false;
        const QByteArray bytes = testsupport::saved(*d);

        std::unique_ptr<DI2Vertex> back(k.makeWithThree());
        QDataStream in(bytes);
        back->restore(in);
        EXPECT_EQ(QDataStream::Ok, in.status());
        EXPECT_EQ(d->getColorByMagnitude(), back->getColorByMagnitude());
        EXPECT_EQ(3.5, back->getAttLine()->getWidth());
        EXPECT_EQ(7, back->getAttPoint()->getSize());
        EXPECT_FALSE(back->captionLabels);
        EXPECT_EQ(bytes, testsupport::saved(*back));
        // objects are generated, never saved
        EXPECT_EQ(3, back->size());

        QByteArray cut = bytes.left(bytes.size() / 2);
        QDataStream shortIn(cut);
        std::unique_ptr<DI2Vertex> damaged(k.makeWithThree());
        EXPECT_THROW(damaged->restore(shortIn), Exception);
    }
    DI2Points points;
    DI2Lines lines;
    const QByteArray bytes = testsupport::saved(points);
    QDataStream in(bytes);
    EXPECT_THROW(lines.restore(in), Exception);

    // an item that shares its list skips the list a block holds, and reads on
    AttList shared;
    DI2Points sharing(1, &shared);
    points.getAttPoint()->setSize(9);
    points.getAttList()->addLabel(QStringLiteral("own"), Qt::red, true);
    const QByteArray own = testsupport::saved(points);
    QDataStream ownIn(own);
    sharing.restore(ownIn);
    EXPECT_EQ(QDataStream::Ok, ownIn.status());
    EXPECT_EQ(9, sharing.getAttPoint()->getSize());
    EXPECT_EQ(0, shared.size());
}

// The settings of each kind of its own, through a block and a copy.
TEST(DisplayItems, keepTheirOwnSwitchesThroughBlocksAndCopies) {
    DI2Vectors vectors;
    vectors.setArrowHead(false);
    vectors.setArrowQuality(5);
    vectors.setArrowSizeX(75);
    DI2Cylinders cylinders;
    cylinders.setLineDrawMode(0);
    cylinders.setCylinderQuality(12);
    DI2Disks disks;
    disks.setSides(6);
    disks.setPointDrawMode(1);
    disks.outlined = true;
    disks.twoSided = false;
    DI2Markers markers;
    markers.getAttMark3D()->setType(AttMark3D::Cube);
    markers.setScaleByMagnitude(true);
    markers.usesSameSize = true;
    DI2Tensors tensors;
    tensors.setColorBy(6);
    DI2Points points(3);

    auto roundTrip = [](const DI2Vertex& from, DI2Vertex& to) {
        const QByteArray bytes = testsupport::saved(from);
        QDataStream in(bytes);
        to.restore(in);
    };
    {
        DI2Vectors back;
        roundTrip(vectors, back);
        EXPECT_FALSE(back.getArrowHead());
        EXPECT_EQ(5, back.getArrowQuality());
        DI2Vectors copied;
        copied.copy(&vectors);
        EXPECT_EQ(testsupport::saved(vectors), testsupport::saved(copied));
    }
    {
        DI2Cylinders back;
        roundTrip(cylinders, back);
        EXPECT_EQ(0, back.getLineDrawMode());
        EXPECT_EQ(12, back.getCylinderQuality());
    }
    {
        DI2Disks back;
        roundTrip(disks, back);
        EXPECT_EQ(6, back.getSides());
        EXPECT_EQ(1, back.getPointDrawMode());
        EXPECT_TRUE(back.outlined);
        EXPECT_FALSE(back.twoSided);
    }
    {
        DI2Markers back;
        roundTrip(markers, back);
        EXPECT_EQ(AttMark3D::Cube, back.getAttMark3D()->getType());
        EXPECT_TRUE(back.getScaleByMagnitude());
        EXPECT_TRUE(back.usesSameSize);
    }
    {
        DI2Tensors back;
        roundTrip(tensors, back);
        EXPECT_EQ(6, back.getColorBy());
        EXPECT_TRUE(back.getColorByMagnitude());
    }
    {
        DI2Points back(1);
        roundTrip(points, back);
        EXPECT_EQ(3u, back.getMode());
    }
}

// Colour by label: the label's colour, the list's own for a label it does
// not hold; in index mode a label switched off hides its objects. Colour by
// magnitude: the value's band on the contour scale, whose automatic range
// starts again at each clear.
TEST(DisplayItems, colourByLabelOrByValue) {
    registerGrey();
    DI2Points points(1);
    AttList* list = points.getAttList();
    const int red = list->addLabel(QStringLiteral("red"), Qt::red, true);
    const int blue = list->addLabel(QStringLiteral("blue"), Qt::blue, true);
    list->setColor(QColor(7, 7, 7));
    points.addPoint(DVect3(0, 0, 0), red);
    points.addPoint(DVect3(1, 0, 0), blue);
    points.addPoint(DVect3(2, 0, 0), 9);
    EXPECT_EQ(9, points.getColorIndex(2));
    PickTarget target;
    auto colours = [&](DI2Vertex& d) {
        target.forget();
        d.render(&target, false, 0);
        return target.vertexColours;
    };
    EXPECT_EQ((QVector<QColor>{Qt::red, Qt::blue, QColor(7, 7, 7)}), colours(points));
    list->setIndexMode(true);
    list->setBool(blue, false);
    target.drawn.clear();
    points.render(&target, false, 0);
    ASSERT_EQ(1, target.drawn.size());
    EXPECT_EQ((QVector<DVect3>{DVect3(0, 0, 0), DVect3(2, 0, 0)}), target.drawn[0].vertices);

    DI2Lines lines;
    const int green = lines.getAttList()->findOrCreateLabel(QStringLiteral("green"), true);
    lines.getAttList()->setColor(green, Qt::green);
    lines.addObject(QVector<DVect3>{DVect3(0, 0, 0), DVect3(1, 0, 0)}, green, 5);
    EXPECT_EQ((QVector<QColor>{Qt::green, Qt::green}), colours(lines));
    EXPECT_EQ(5u, lines.getID(0));

    DI2LineContoursSolid contour;
    for (int i = 0; i <= 10; ++i)
        contour.addObject(QVector<DVect3>{DVect3(i, 0, 0), DVect3(i, 1, 0)}, double(i), quint64(i));
    EXPECT_EQ(0.0, contour.getAttContour()->getMinimum());
    EXPECT_EQ(10.0, contour.getAttContour()->getMaximum());
    const QVector<QColor> c = colours(contour);
    EXPECT_EQ(QColor(Qt::black), c.front()); // the lowest band
    EXPECT_EQ(QColor(Qt::white), c.back());  // the highest
    contour.clear();
    contour.addObject(QVector<DVect3>{DVect3(0, 0, 0)}, 50.0, 0);
    contour.addObject(QVector<DVect3>{DVect3(0, 0, 0)}, 60.0, 1);
    EXPECT_EQ(50.0, contour.getAttContour()->getMinimum());
    EXPECT_EQ(60.0, contour.getAttContour()->getMaximum());
    // a value that is not finite is never drawn
    EXPECT_EQ(-1, contour.addObject(QVector<DVect3>{DVect3(0, 0, 0)}, std::nan(""), 2));
    EXPECT_EQ(2, contour.size());

    // each vertex of a vertex contour in its own band
    DI2LineContoursVertex byVertex;
    byVertex.addVertex(DVect3(0, 0, 0), 0.0);
    byVertex.addVertex(DVect3(1, 0, 0), 10.0);
    byVertex.markObject(0);
    EXPECT_EQ((QVector<QColor>{Qt::black, Qt::white}), colours(byVertex));

    // the caption lists the labels switched on, or the bands
    DI2Points labelled(1);
    labelled.getAttList()->addLabel(QStringLiteral("Cluster 1"), Qt::red, true);
    labelled.getAttList()->addLabel(QStringLiteral("Cluster 2"), Qt::blue, false);
    EXPECT_EQ(QStringList{QStringLiteral("Cluster 1")}, testsupport::captionOf(labelled));
    DI2PointsContour bands(1);
    bands.getAttContour()->setInterval(5.0);
    bands.addPoint(DVect3(), 0.0);
    bands.addPoint(DVect3(), 10.0);
    EXPECT_EQ((QStringList{QStringLiteral("5 to 10"), QStringLiteral("0 to 5")}), testsupport::captionOf(bands));
    // a thousand bands in twenty lines of fifty
    bands.getAttContour()->setInterval(0.01);
    const QStringList joined = testsupport::captionOf(bands);
    ASSERT_EQ(DI2Vertex::maximumCaptionBands, joined.size());
    EXPECT_EQ(QStringLiteral("9.5 to 10"), joined.front());
    EXPECT_EQ(QStringLiteral("0 to 0.5"), joined.back());
}

// What each kind draws: arrows along their vectors at the scale, markers of
// one size or by magnitude, disks of their sides and radius, cylinders as
// lines or solids, tensors as their principal axes.
TEST(DisplayItems, drawTheirShapesAtTheirPositions) {
    PickTarget target;
    DI2Vectors vectors;
    vectors.getAttScale()->setBool(false); // a fixed scale
    vectors.getAttScale()->setScale(2.0);
    vectors.setArrowHead(false);
    EXPECT_TRUE(vectors.addVector(DVect3(1, 1, 0), DVect3(0.5, 0, 0), 0, false));
    EXPECT_TRUE(vectors.addVector(DVect3(1, 1, 0), DVect3(0, 0.5, 0), 0, true)); // ends at the position
    EXPECT_FALSE(vectors.addVector(DVect3(1, 1, 0), DVect3(std::nan(""), 0, 0), 0, false));
    vectors.render(&target, false, 0);
    ASSERT_EQ(1, target.drawn.size());
    EXPECT_EQ((QVector<DVect3>{DVect3(1, 1, 0), DVect3(2, 1, 0), DVect3(1, 0, 0), DVect3(1, 1, 0)}),
              target.drawn[0].vertices);
    EXPECT_EQ(DVect3(1, 1, 0), vectors.getPosition(1));
    EXPECT_EQ(DVect3(0, 0.5, 0), vectors.getValue(1));
    EXPECT_EQ(0.5, vectors.getObjectValue(0)); // the magnitude

    DI2Disks disks;
    disks.setSides(6);
    disks.setPointDrawMode(1);
    EXPECT_TRUE(disks.addDisk(DVect3(0, 0, 0), DVect3(0, 0, 2), 0.5, 0, 0.0));
    EXPECT_FALSE(disks.addDisk(DVect3(0, 0, 0), DVect3(0, 0, 1), -1.0, 0, 0.0));
    target.drawn.clear();
    disks.render(&target, false, 0);
    ASSERT_EQ(1, target.drawn.size());
    EXPECT_EQ(RenderTarget::LineLoop, target.drawn[0].kind);
    ASSERT_EQ(6, target.drawn[0].vertices.size());
    for (const DVect3& v : target.drawn[0].vertices) {
        EXPECT_NEAR(0.5, v.mag(), 1e-12);
        EXPECT_NEAR(0.0, v.z(), 1e-12);
    }
    EXPECT_EQ(0.5, disks.getRadius(0));

    DI2Cylinders cylinders;
    cylinders.setLineDrawMode(1);
    cylinders.addCylinder(DVect3(0, 0, 0), DVect3(0, 0, 2), 0.1, 0.2, 1.0, 0);
    target.sketch = true; // lines while the view moves
    target.drawn.clear();
    cylinders.render(&target, false, 0);
    ASSERT_EQ(1, target.drawn.size());
    EXPECT_EQ(RenderTarget::Lines, target.drawn[0].kind);
    target.sketch = false;
    target.drawn.clear();
    cylinders.getAttScale()->setBool(false);
    cylinders.getAttScale()->setScale(1.0);
    cylinders.render(&target, false, 0);
    ASSERT_EQ(1, target.drawn.size());
    EXPECT_EQ(RenderTarget::QuadStrip, target.drawn[0].kind);
    // the strip's rings at the two radii
    EXPECT_NEAR(0.1, DVect3(target.drawn[0].vertices[0].x(), target.drawn[0].vertices[0].y(), 0).mag(), 1e-12);
    EXPECT_NEAR(0.2, DVect3(target.drawn[0].vertices[1].x(), target.drawn[0].vertices[1].y(), 0).mag(), 1e-12);
    EXPECT_EQ(0.2, cylinders.getRadius(0, 1));

    DI2Markers markers;
    markers.getAttMark3D()->setType(AttMark3D::Cube);
    markers.usesSameSize = true;
    markers.addMarker(DVect3(0, 0, 0), 0, 1.0, 0.2);
    markers.addMarker(DVect3(5, 0, 0), 0, 1.0, 0.6);
    target.drawn.clear();
    markers.render(&target, false, 0);
    ASSERT_EQ(2, target.drawn.size());
    for (const auto& p : target.drawn) {
        DCube box;
        for (const DVect3& v : p.vertices)
            box.expand(v);
        EXPECT_NEAR(0.4, box.size().x(), 1e-12); // the mean size
    }

    DI2Tensors tensors;
    tensors.getAttScale()->setBool(false);
    tensors.getAttScale()->setScale(1.0);
    tensors.addTensor(DVect3(1, 0, 0), SymTensor(-1, 4, 2, 0, 0, 0), 0);
    EXPECT_EQ(DVect3(4, 2, -1), tensors.getPrincipal(0)); // largest first
    target.drawn.clear();
    tensors.render(&target, false, 0);
    ASSERT_EQ(1, target.drawn.size());
    const QVector<DVect3>& axes = target.drawn[0].vertices;
    ASSERT_EQ(6, axes.size());
    EXPECT_NEAR(4.0, (axes[1] - axes[0]).mag(), 1e-12);
    EXPECT_NEAR(4.0, std::abs((axes[1] - axes[0]).y()), 1e-12); // along y
    EXPECT_NEAR(1.0, (axes[5] - axes[4]).mag(), 1e-12);
    EXPECT_EQ(DVect3(1, 0, 0), (axes[0] + axes[1]) * 0.5);
    EXPECT_NEAR(2.5, DI2Tensors::measure(SymTensor(-1, 4, 2, 0, 0, 0), 5), 1e-12); // (4 - (-1)) / 2
    EXPECT_EQ(DI2Tensors::colorByCount, DI2Tensors::getColorByNames(false).size());
    EXPECT_EQ(DI2Tensors::colorByCount, DI2Tensors::getColorByKeywords().size());
}

// An automatic scale follows the largest magnitude and the model's size
// when drawn, and tells of a new scale without asking for a regeneration
// (items regenerate on their display items' renderRequired).
TEST(DisplayItems, anAutomaticScaleAsksForNoRegeneration) {
    PickTarget target;
    target.extent = DCube(DVect3(0, 0, 0), DVect3(3, 4, 0)); // 5 m across
    DI2Vectors vectors;
    vectors.addVector(DVect3(), DVect3(2, 0, 0), 0, false);
    vectors.addVector(DVect3(), DVect3(0, 1, 0), 0, false);
    QSignalSpy render(&vectors, &Entity::renderRequired);
    QSignalSpy scale(vectors.getAttScale(), &AttScale::scaleChanged);
    vectors.render(&target, false, 0);
    EXPECT_NEAR(0.05 * 5 / 2, vectors.getAttScale()->getScale(), 1e-15);
    EXPECT_EQ(1, scale.count());
    EXPECT_EQ(0, render.count());
    vectors.render(&target, false, 0);
    EXPECT_EQ(1, scale.count());           // the same scale
    vectors.getAttScale()->setTarget(0.1); // the user's change is announced
    EXPECT_EQ(1, render.count());
}

// Items that offer colour by magnitude show its switch first, tied both
// ways; the others do not.
TEST(DisplayItems, offerColourByMagnitudeInTheirControls) {
    QWidget panel;
    new QVBoxLayout(&panel);
    DI2Vectors vectors;
    const AWList widgets = vectors.addControls(&panel);
    ASSERT_FALSE(widgets.isEmpty());
    EXPECT_EQ(QStringLiteral("Color by Magnitude"), widgets[0]->title());
    auto* check = qobject_cast<QCheckBox*>(widgets[0]->toolAt(0));
    ASSERT_NE(nullptr, check);
    check->click();
    EXPECT_TRUE(vectors.getColorByMagnitude());
    vectors.setColorByMagnitude(false);
    EXPECT_FALSE(check->isChecked());
    DI2Points points(1);
    for (AttributeWidget* w : points.addControls(&panel))
        EXPECT_NE(QStringLiteral("Color by Magnitude"), w->title());
}

// The pick ray (plan view, viewer at +z) meets an object at its nearest
// point: a cylinder's axis, a line, a polygon; a vertex contour's value
// there comes from its corners.
TEST(DisplayItems, giveThePointWhereThePickRayMeetsAnObject) {
    PickTarget target; // window point (200 + 100 x, 149 - 100 y)
    DI2Cylinders cylinders;
    cylinders.addCylinder(DVect3(0, 0, 0), DVect3(1, 0, 0), 0.1, 0.1, 0.0, 0);
    DVect3 at;
    ASSERT_TRUE(cylinders.getIntersection(&target, QPoint(250, 149), 0, &at));
    EXPECT_NEAR(0.5, at.x(), 1e-9);
    EXPECT_NEAR(0.0, at.y(), 1e-9);
    EXPECT_FALSE(cylinders.getIntersection(&target, QPoint(250, 149), 1, &at));

    DI2Lines lines;
    lines.addObject(QVector<DVect3>{DVect3(0, 0, 0), DVect3(0, 1, 0), DVect3(1, 1, 0)}, 0, 0);
    ASSERT_TRUE(lines.getIntersection(&target, QPoint(270, 39), 0, &at)); // near (0.7, 1.1)
    EXPECT_NEAR(0.7, at.x(), 1e-9);
    EXPECT_NEAR(1.0, at.y(), 1e-9);

    // f = 2x + 3y on the unit square, read where the ray meets it
    DI2ContoursVertex contours;
    contours.addObject(CutPlaneInformation(),
                       QVector<DVect3>{DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(1, 1, 0), DVect3(0, 1, 0)},
                       QVector<double>{0, 2, 5, 3}, 7);
    struct Case {
        QPoint window;
        DVect3 at;
        double value;
    };
    const Case cases[] = {{{225, 89}, {0.25, 0.6, 0}, 2.3}, {{275, 124}, {0.75, 0.25, 0}, 2.25}};
    for (const Case& c : cases) {
        ASSERT_TRUE(contours.getIntersection(&target, c.window, 0, &at));
        EXPECT_NEAR(c.at.x(), at.x(), 1e-9);
        EXPECT_NEAR(c.at.y(), at.y(), 1e-9);
        EXPECT_NEAR(c.value, contours.getContourValue(0, at), 1e-9);
    }
    EXPECT_FALSE(contours.getIntersection(&target, QPoint(10, 10), 0, &at)); // beside it
    EXPECT_EQ(7u, contours.getID(0));
}

// A cut through x = 0.5 (normal +x) drawing the front: points and arrows
// behind it are refused, a polygon and a cylinder keep their front parts
// with the values interpolated at the cut; both sides drawn keep them
// whole.
TEST(DisplayItems, keepWhatTheCutDraws) {
    CutPlaneObjectSimple plane;
    plane.setOrigin(DVect3(0.5, 0, 0));
    plane.setNormal(0, DVect3(1, 0, 0));
    const CutPlaneInformation front(&plane, true, false, true, false);
    const CutPlaneInformation both(&plane, true, false, true, true);
    const CutPlaneInformation inactive(&plane, false, false, true, false);

    DI2Points points(1);
    EXPECT_FALSE(points.addPoint(front, DVect3(0, 0, 0), 0));
    EXPECT_TRUE(points.addPoint(front, DVect3(0.5, 0, 0), 0)); // on the plane: in front
    EXPECT_TRUE(points.addPoint(inactive, DVect3(0, 0, 0), 0));
    EXPECT_EQ(2, points.size());

    DI2Vectors vectors;
    EXPECT_FALSE(vectors.addVector(front, DVect3(0, 0, 0), DVect3(1, 0, 0), 0, false));
    EXPECT_TRUE(vectors.addVector(both, DVect3(0, 0, 0), DVect3(1, 0, 0), 0, false));

    DI2ContoursVertex contours;
    const QVector<DVect3> square{DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(1, 1, 0), DVect3(0, 1, 0)};
    const QVector<double> f{0, 2, 2, 0}; // 2x
    ASSERT_TRUE(contours.addObject(front, square, f, 1));
    const DI2Vertex::Object o = contours.getObject(0);
    ASSERT_EQ(4, o.count);
    for (int i = o.first; i < o.first + o.count; ++i) {
        EXPECT_GE(contours.getVertex(i).x(), 0.5 - 1e-12);
        EXPECT_NEAR(2 * contours.getVertex(i).x(), contours.getVertexValue(i), 1e-12);
    }
    ASSERT_TRUE(contours.addObject(both, square, f, 2));
    EXPECT_EQ(4, contours.getObject(1).count);
    EXPECT_EQ(DVect3(0, 0, 0), contours.getVertex(contours.getObject(1).first));
    EXPECT_FALSE(contours.addObject(front, QVector<DVect3>{DVect3(0, 0, 0), DVect3(0.2, 0, 0), DVect3(0, 1, 0)},
                                    QVector<double>{0, 0, 0}, 3));
    EXPECT_EQ(2, contours.size());

    DI2Cylinders cylinders;
    ASSERT_TRUE(cylinders.addCylinder(front, DVect3(0, 0, 0), DVect3(1, 0, 0), 0.0, 1.0, 0.0, 0));
    EXPECT_NEAR(0.5, cylinders.getVertex(0).x(), 1e-12);
    EXPECT_NEAR(0.5, cylinders.getRadius(0, 0), 1e-12); // interpolated at the cut
    EXPECT_FALSE(cylinders.addCylinder(front, DVect3(0, 0, 0), DVect3(0.4, 0, 0), 0.1, 0.1, 0.0, 0));

    // a deleted cut reads as none
    CutPlaneInformation lost;
    {
        CutPlaneObjectSimple gone;
        lost = CutPlaneInformation(&gone, true, false, true, false);
    }
    EXPECT_EQ(nullptr, lost.getPlane());
    EXPECT_TRUE(lost.keeps(DVect3(-5, 0, 0)));
}

// The unit sphere's points: poles at rings 0 and n, the first step of a
// ring along x, step 2n meeting step 0, every point of unit length.
TEST(DisplayItems, theSpheresPointsLieOnTheUnitSphere) {
    const int n = 12;
    EXPECT_EQ(DVect3(0, 0, -1), RenderTarget::pointOnSphere(n, 5, 0));
    EXPECT_EQ(DVect3(0, 0, 1), RenderTarget::pointOnSphere(n, 5, n));
    const DVect3 equator = RenderTarget::pointOnSphere(n, 0, n / 2);
    EXPECT_NEAR(1.0, equator.x(), 1e-15);
    EXPECT_NEAR(0.0, equator.z(), 1e-15);
    const DVect3 quarter = RenderTarget::pointOnSphere(n, n / 2, n / 2);
    EXPECT_NEAR(1.0, quarter.y(), 1e-15);
    for (int i = 1; i < n; ++i) {
        const DVect3 a = RenderTarget::pointOnSphere(n, 0, i), b = RenderTarget::pointOnSphere(n, 2 * n, i);
        EXPECT_NEAR(0.0, (a - b).mag(), 1e-12) << i;
        for (int j = 0; j < 2 * n; ++j)
            EXPECT_NEAR(1.0, RenderTarget::pointOnSphere(n, j, i).mag(), 1e-12);
        // rings climb from the lower pole
        EXPECT_LT(RenderTarget::pointOnSphere(n, 0, i - 1).z(), a.z());
    }
}

// Polygons: fewer than three corners make no polygon, and the next one
// starts afresh; numbers by label only when asked.
TEST(DisplayItems, closePolygonsOfThreeCornersOrMore) {
    DI2Polygons polygons;
    polygons.addVertex(DVect3(0, 0, 0), true);
    polygons.addVertex(DVect3(1, 0, 0), true);
    EXPECT_EQ(-1, polygons.markObject(4, 0));
    for (const DVect3& c : {DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(1, 1, 0)})
        polygons.addVertex(c, true);
    EXPECT_EQ(0, polygons.markObject(4, 9));
    EXPECT_EQ(3, polygons.getVertexCount());
    EXPECT_EQ(1u, polygons.pickCount());
    polygons.setNumberByLabel(true);
    EXPECT_EQ(5u, polygons.pickCount()); // labels 0 .. 4
    EXPECT_EQ(4u, polygons.polygons().front().object);
}

// The plot item's transparency moves its display items to the translucent
// pass with its alpha, and the item's block keeps it; an older block
// without it keeps the item's.
class DrawingItem : public PlotItem {
public:
    DrawingItem() {
        points.addPoint(DVect3(0, 0, 0), 0);
        insertEntityPrivate(nullptr, &points);
        regenerateRequired(false);
    }
    QString getTypeName() const override { return QStringLiteral("drawing"); }
    QString getTypeNameString() const override { return QStringLiteral("Drawing"); }
    PlotItem* getClone(QObject*) const override { return nullptr; }
    void generate(RenderTarget* target) override {
        ++generations;
        if (during) during(target);
        if (failWith) throw Exception(failWith);
        points.clear();
        points.addPoint(DVect3(0, 0, 0), 0);
    }
    DI2Points points{1};
    int generations = 0;
    const char* failWith = nullptr;
    std::function<void(RenderTarget*)> during;
};

TEST(PlotItemDrawing, transparencyDrawsInTheTranslucentPassAndIsSaved) {
    DrawingItem item;
    PickTarget target;
    auto drawnIn = [&](bool alphaPass) {
        target.forget();
        item.render(&target, alphaPass, 1);
        return target.drawn.size();
    };
    EXPECT_EQ(1, drawnIn(false));
    EXPECT_EQ(0, drawnIn(true));
    EXPECT_EQ(255, item.getAlpha());
    item.setTransparencyActive(true);
    EXPECT_EQ(75, item.getTransparency());
    EXPECT_EQ(63, item.getAlpha()); // 255 x 25 / 100
    EXPECT_EQ(0, drawnIn(false));
    ASSERT_EQ(1, drawnIn(true));
    EXPECT_EQ(QVector<int>{63}, target.vertexAlphas);
    item.setTransparency(140);
    EXPECT_EQ(100, item.getTransparency());

    item.setTransparency(40);
    const QByteArray bytes = testsupport::saved(item);
    DrawingItem back;
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_TRUE(back.getTransparencyActive());
    EXPECT_EQ(40, back.getTransparency());

    // a version-1 block: the active switch only
    QByteArray old;
    {
        QDataStream out(&old, QIODevice::WriteOnly);
        SaveBlock block(out, 1, QStringLiteral("PlotItem"));
        out << false;
        back.points.save(out);
    }
    QDataStream oldIn(old);
    back.restore(oldIn);
    EXPECT_FALSE(back.isActive());
    EXPECT_TRUE(back.getTransparencyActive());
    EXPECT_EQ(40, back.getTransparency());
}

// A drawing asked for while generate runs (from the events it lets through)
// does not enter generate again; a regeneration asked for meanwhile runs at
// the next drawing.
TEST(PlotItemDrawing, aGenerationLetThroughEventsNeverNests) {
    DrawingItem item;
    PickTarget target;
    item.regenerateRequired();
    bool nestedDrew = false;
    item.during = [&](RenderTarget* t) {
        if (item.generations > 1) return;
        QTimer::singleShot(0, [&] {
            item.regenerateRequired();
            item.render(t, false, 1); // a repaint from the event pass
            nestedDrew = true;
        });
        EXPECT_TRUE(item.keepGenerating());
    };
    item.render(&target, false, 1);
    EXPECT_TRUE(nestedDrew);
    EXPECT_EQ(1, item.generations);
    EXPECT_TRUE(item.getRegenerate()); // deferred
    item.render(&target, false, 1);
    EXPECT_EQ(2, item.generations);
    EXPECT_FALSE(item.getRegenerate());

    PlotItem::setReadinessTest([] { return false; });
    EXPECT_FALSE(item.keepGenerating());
    PlotItem::setReadinessTest({});
    EXPECT_TRUE(item.keepGenerating());
}

// A generation that throws leaves the item's display items empty (its
// settings as they were), is reported once while it keeps failing, and
// the drawing goes on.
TEST(PlotItemDrawing, aFailedGenerationClearsTheItemAndIsReportedOnce) {
    DrawingItem item;
    PickTarget target;
    int warnings = 0;
    static int* counter = nullptr;
    counter = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.contains(QStringLiteral("Drawing: drawing failed: no model"))) ++*counter;
        });
    item.points.getAttList()->addLabel(QStringLiteral("kept"), Qt::red, true);
    item.failWith = "no model";
    for (int i = 0; i < 3; ++i) {
        item.regenerateRequired();
        EXPECT_NO_THROW(item.render(&target, false, 1));
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(1, warnings);
    EXPECT_EQ(0, item.points.size());
    EXPECT_EQ(1, item.points.getAttList()->size()); // the settings stay
    EXPECT_EQ(QStringLiteral("no model"), item.getGenerateError());
    item.failWith = nullptr;
    item.regenerateRequired();
    item.render(&target, false, 1);
    EXPECT_EQ(1, item.points.size());
    EXPECT_TRUE(item.getGenerateError().isEmpty());
}

// The item's object window follows its drawing, so a pick reads back as
// the item's own numbers.
TEST(PlotItemDrawing, picksByTheItemsOwnNumbers) {
    DrawingItem item;
    PickTarget target;
    EXPECT_EQ(6u, item.render(&target, false, 5));
    target.picked = {5};
    EXPECT_EQ(0, item.getObjectNumber(&target, QPoint(), 0, false));
    target.picked = {6};
    EXPECT_EQ(-1, item.getObjectNumber(&target, QPoint(), 0, false));
}

} // namespace
