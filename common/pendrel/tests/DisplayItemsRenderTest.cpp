// The display items drawn by the OpenGL display under Xvfb with Mesa's
// software renderer: one item of each kind side by side from a fixed view
// against a reference image (per-pixel tolerance 8 of 255 per channel,
// 0.2 % of the pixels may differ), the same scene with the item
// translucent, and a pick that finds each kind by its object number in add
// order.

#include "support/ImageCompare.h"

#include "brandol/Display.h"
#include "brandol/View.h"
#include "cassel/ColorRamp.h"
#include "cassel/DI2ContoursVertex.h"
#include "cassel/DI2Cylinders.h"
#include "cassel/DI2Disks.h"
#include "cassel/DI2LineContoursSolid.h"
#include "cassel/DI2LineContoursVertex.h"
#include "cassel/DI2Lines.h"
#include "cassel/DI2Markers.h"
#include "cassel/DI2Points.h"
#include "cassel/DI2PointsContour.h"
#include "cassel/DI2Spheres.h"
#include "cassel/DI2Tensors.h"
#include "cassel/DI2Vectors.h"
#include "cassel/PlotItem.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

namespace {

using namespace morvel3d;

constexpr int tolerance = 8;
// An 800 by 600 image has 480000 pixels, so up to 960 of them may lie outside the tolerance.
constexpr double share = 0.002;

// The macro must expand to a string literal, because it is joined to the slash at compile time.
QString reference(const char* name) { return QStringLiteral(DRAVO_REFERENCE_DIR "/") + name; }

// One display item of each kind in a row of cells one metre apart along x
// (the contours a row behind along y), each drawing a few objects.
class Showcase : public PlotItem {
public:
    Showcase() {
        const ColorRampRainbow rainbow;
        AttContour::registerRamp(&rainbow);
        for (DI2Vertex* d : all())
            insertEntityPrivate(nullptr, d);
        regenerateRequired();
    }
    QString getTypeName() const override { return QStringLiteral("showcase"); }
    QString getTypeNameString() const override { return QStringLiteral("Display Items"); }
    PlotItem* getClone(QObject*) const override { return nullptr; }

    // The constructor inserts the items from this list and generate clears them from it, so a kind
    // left out here would be neither drawn nor emptied.
    QVector<DI2Vertex*> all() {
        return {&points, &markers, &vectors,  &disks,    &spheres, &cylinders,
                &lines,  &solid,   &byVertex, &contours, &tensors};
    }

    void generate(RenderTarget*) override {
        // The loops below only add, so a second generation without this clear would double the
        // objects and break the numbers the pick expects. Clearing also restarts the automatic
        // contour ranges.
        for (DI2Vertex* d : all())
            d->clear();
        const int a = points.getAttList()->addLabel(QStringLiteral("a"), QColor(200, 30, 30), true);
        const int b = points.getAttList()->addLabel(QStringLiteral("b"), QColor(30, 30, 200), true);
        points.getAttPoint()->setSize(8);
        // Fills a 3 by 3 grid row by row with alternating labels: i = 5 is column 2, row 1, at
        // (0.8, 0.5), and being odd takes label a.
        for (int i = 0; i < 9; ++i)
            points.addPoint(DVect3(0.2 + 0.3 * (i % 3), 0.2 + 0.3 * (i / 3), 0), i % 2 ? a : b);

        markers.getAttMark3D()->setType(AttMark3D::Sphere);
        markers.setColorByMagnitude(true);
        for (int i = 0; i < 3; ++i)
            markers.addMarker(DVect3(1.5, 0.2 + 0.3 * i, 0.2), 0, double(i), 0.2);

        vectors.setColorByMagnitude(true);
        // Switches off the automatic scale, which follows the largest magnitude and the model's
        // size, so the arrow lengths in the image stay put. The last vector is 1.0 x 0.6 = 0.6
        // long in x and ends at 2.8, inside its cell.
        vectors.getAttScale()->setBool(false);
        vectors.getAttScale()->setScale(0.6);
        vectors.getAttLine()->setWidth(2);
        for (int i = 0; i < 3; ++i)
            vectors.addVector(DVect3(2.2, 0.2 + 0.3 * i, 0), DVect3(0.5 + 0.25 * i, 0, 0.5), 0, false);

        disks.getAttList()->addLabel(QStringLiteral("disk"), QColor(40, 160, 60), true);
        disks.setSides(24);
        // The first disk lies flat; the second has the normal (1, 0, 1) and so is tilted by 45
        // degrees. The normal need not have unit length.
        for (int i = 0; i < 2; ++i)
            disks.addDisk(DVect3(3.5, 0.3 + 0.5 * i, 0.2), DVect3(i, 0, 1), 0.2, 0, 0.0);

        spheres.setColorByContour(true);
        // Radii are 0.08, 0.12 and 0.16 with centres 0.25 apart, so the upper two spheres
        // intersect (0.12 + 0.16 = 0.28).
        for (int i = 0; i < 3; ++i)
            spheres.addSphere(DVect3(0.5, 1.5, 0.1 + 0.25 * i), 0.08 + 0.04 * i, 0, double(i), 0);

        cylinders.getAttScale()->setBool(false);
        cylinders.getAttScale()->setScale(1.0);
        cylinders.setCylinderQuality(16);
        cylinders.getAttList()->addLabel(QStringLiteral("pipe"), QColor(150, 90, 30), true);
        // A tapered pipe that rises over the level one added next; in plan they cross at (1.5,
        // 1.5), where the axes are 0.2 apart in height.
        cylinders.addCylinder(DVect3(1.2, 1.2, 0), DVect3(1.8, 1.8, 0.4), 0.05, 0.12, 0.0, 0);
        cylinders.addCylinder(DVect3(1.2, 1.8, 0), DVect3(1.8, 1.2, 0), 0.08, 0.08, 0.0, 0);

        lines.getAttLine()->setWidth(3);
        const int l = lines.getAttList()->addLabel(QStringLiteral("line"), QColor(20, 20, 20), true);
        lines.addObject(QVector<DVect3>{{2.1, 1.2, 0}, {2.5, 1.8, 0}, {2.9, 1.2, 0}}, l, 1);

        solid.getAttLine()->setWidth(4);
        // Each segment is an object with a single value and so a single colour, unlike the line
        // below, whose colour changes along its vertices.
        for (int i = 0; i < 5; ++i)
            solid.addObject(QVector<DVect3>{{3.1 + 0.15 * i, 1.2, 0}, {3.1 + 0.15 * i, 1.8, 0}}, double(i), quint64(i));

        byVertex.getAttLine()->setWidth(4);
        for (int i = 0; i <= 8; ++i)
            byVertex.addVertex(DVect3(0.1 + 0.1 * i, 2.4 + 0.3 * std::sin(i * 0.8), 0), double(i));
        // Added vertices only gather until this call closes them, here all nine, into one object.
        byVertex.markObject(0);

        // f = x + y over a square, in four quads
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                QVector<DVect3> corners;
                QVector<double> values;
                for (const DVect3& c : {DVect3(0, 0, 0), DVect3(0.4, 0, 0), DVect3(0.4, 0.4, 0), DVect3(0, 0.4, 0)}) {
                    const DVect3 p = DVect3(1.1 + 0.4 * i, 2.1 + 0.4 * j, 0) + c;
                    corners << p;
                    // Measured from the square's own corner, so values run from 0 to 1.6 and
                    // neighbouring quads agree at the corners they share.
                    values << (p.x() - 1.1) + (p.y() - 2.1);
                }
                // The ID equals the add order because j runs fastest: i = 1, j = 1 gives 3, the
                // quad centred on (1.7, 2.7) that the pick test aims at.
                contours.addObject(CutPlaneInformation(), corners, values, quint64(2 * i + j));
            }

        tensors.getAttScale()->setBool(false);
        tensors.getAttScale()->setScale(0.12);
        tensors.getAttLine()->setWidth(3);
        tensors.setColorBy(14);
        // The non-zero off-diagonal terms turn the principal axes away from x, y and z; the second
        // tensor also has a negative principal value.
        tensors.addTensor(DVect3(2.5, 2.5, 0.2), SymTensor(4, 2, 1, 1, 0, 0), 0);
        tensors.addTensor(DVect3(3.5, 2.5, 0.2), SymTensor(-3, 1, 2, 0, 1, 0), 0);
    }
    // A constant, so it holds even before the first generation has filled the items.
    DCube getExtent() const override { return DCube(DVect3(0, 0, 0), DVect3(4, 3, 0.6)); }

    // The items are held by value, so the pointers inserted by the constructor stay valid as long
    // as the showcase does; they are public for the pick test to query.
    DI2Points points{1};
    DI2Markers markers;
    DI2Vectors vectors;
    DI2Disks disks;
    DI2Spheres spheres;
    DI2Cylinders cylinders;
    DI2Lines lines;
    DI2LineContoursSolid solid;
    DI2LineContoursVertex byVertex;
    DI2ContoursVertex contours;
    DI2Tensors tensors;
};

// Sets every view value the reference images rely on instead of leaving them to defaults. The
// centre is the middle of the extent in x and y.
void fixedView(Display& d) {
    View* v = d.getView();
    v->setCenter(DVect3(2, 1.5, 0.2));
    v->setRotation(DVect3(35, 200, 0));
    v->setDistance(9.0);
    v->setMagnification(1.0);
    v->setViewMode(View::Model);
    d.setBackgroundColor(Qt::white);
}

TEST(DisplayItemsRender, eachKindFromAFixedViewOpaqueAndTranslucent) {
    Display display;
    auto* item = new Showcase;
    display.addPlotItem(item);
    fixedView(display);
    const QImage image = display.renderImage(QSize(800, 600));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(imagecompare::matchesReference(image, reference("display-items-800x600.png"), tolerance, share));

    item->setTransparencyActive(true);
    // Half transparent gives alpha 127 (255 x 50 / 100, rounded down) and draws the items in the
    // translucent pass; view and objects stay as in the first image.
    item->setTransparency(50);
    const QImage translucent = display.renderImage(QSize(800, 600));
    ASSERT_FALSE(translucent.isNull());
    EXPECT_TRUE(imagecompare::matchesReference(translucent, reference("display-items-translucent-800x600.png"),
                                               tolerance, share));
}

// A pick at a drawn object's window point finds the item and, through the
// display item's window, that object's number in add order.
TEST(DisplayItemsRender, aPickFindsTheObjectByItsNumber) {
    Display display;
    display.resize(400, 300);
    display.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
    auto* item = new Showcase;
    display.addPlotItem(item);
    fixedView(display);
    // Must follow fixedView, which sets its own rotation. From straight above, the window point of
    // each target depends only on its x and y apart from perspective.
    display.getView()->setRotation(DVect3(0, 180, 0)); // plan view
    display.pick(QPoint(0, 0));                        // generates, and leaves the view's matrices
    struct Case {
        DI2Vertex* display;
        int object;
        DVect3 at;
    };
    // The points follow from generate: marker 2 stands at y = 0.2 + 0.3 x 2 = 0.8, and disk 0 at y
    // = 0.3.
    const Case cases[] = {
        {&item->disks, 0, {3.5, 0.3, 0.2}}, {&item->markers, 2, {1.5, 0.8, 0.2}}, {&item->contours, 3, {1.7, 2.7, 0}}};
    for (const Case& c : cases) {
        // the matrices of the view are those the last drawing left
        display.makeCurrent();
        const DVect3 w = display.realToWindow(c.at);
        display.doneCurrent();
        // Drawing coordinates count device pixels up from the bottom, widget points logical pixels
        // down from the top. With height 300, ratio 2 and w.y = 200 the row is 299 - 100 = 199.
        const QPoint point(int(std::lround(w.x() / display.devicePixelRatioF())),
                           int(std::lround(display.height() - 1 - w.y() / display.devicePixelRatioF())));
        const QVector<PickObject> found = display.pick(point);
        ASSERT_FALSE(found.isEmpty()) << c.object;
        EXPECT_EQ(item, found.front().source.data());
        // Index 0 asks for the nearest hit among this display item's own numbers, and false gives
        // it relative to the item's first number, so it compares directly with the add order.
        EXPECT_EQ(c.object, c.display->getObjectNumber(&display, point, 0, false));
    }
}

} // namespace
