// The OpenGL display under Xvfb with Mesa's software renderer: a unit cube
// from a fixed view drawn off screen at 1650 x 1238 against its reference
// image, the same frame from a display never shown, picking by object
// number, text, the view turned and moved by the mouse, and a cut plane as
// it is drawn while dragged.

#include "support/EntityProbes.h"
#include "support/HalfSpace.h"
#include "support/ImageCompare.h"
#include "support/QtPrinters.h"

#include "brandol/Display.h"

#include "GlobalPlotPageProperties.h"
#include "Legend.h"
#include "PlotModule.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"

#include "brandol/PlotItemAxes.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/PlotItem.h"
#include "cassel/RenderTarget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImageReader>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

using morvel3d::Display;
using morvel3d::RenderTarget;

constexpr unsigned glLighting = 0x0B50;
constexpr unsigned glPolygonOffsetFill = 0x8037;

// The unit cube [0, 1]^3 with each face in its own colour and number (from
// the first number on), black edges and the label "unit cube" above it.
class UnitCube : public morvel3d::PlotItem {
public:
    QString getTypeName() const override { return "unitcube"; }
    QString getTypeNameString() const override { return "Unit Cube"; }
    PlotItem* getClone(QObject* parent) const override {
        auto* c = new UnitCube;
        c->setParent(parent);
        return c;
    }
    DCube getExtent() const override { return DCube(DVect3(0, 0, 0), DVect3(1, 1, 1)); }
    unsigned render(RenderTarget* t, bool useAlpha, unsigned first) override {
        if (useAlpha) return first + 6;
        struct Face {
            DVect3 normal, corners[4];
            QColor colour;
        };
        const Face faces[6] = {
            {{0, 0, 1}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, QColor(220, 60, 50)},
            {{0, 0, -1}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, QColor(60, 160, 70)},
            {{1, 0, 0}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, QColor(50, 90, 200)},
            {{-1, 0, 0}, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, QColor(230, 190, 40)},
            {{0, 1, 0}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, QColor(150, 70, 180)},
            {{0, -1, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, QColor(40, 170, 170)},
        };
        t->setState(glLighting, true);
        t->setState(glPolygonOffsetFill, true);
        t->setPolygonOffset(1.0, 1.0);
        for (int i = 0; i < 6; ++i) {
            if (t->getPickingMode())
                t->setColor(first + unsigned(i)); // the face's number
            else
                t->setColor(faces[i].colour, 255);
            t->begin(RenderTarget::Quads);
            t->setVertexNormal(faces[i].normal);
            for (const DVect3& c : faces[i].corners)
                t->setVertex(c);
            t->end();
        }
        t->setState(glLighting, false);
        t->setState(glPolygonOffsetFill, false);
        t->setColor(QColor(Qt::black), 255);
        t->setLineWidth(2.0);
        t->begin(RenderTarget::Lines);
        for (int a = 0; a < 3; ++a)
            for (int i = 0; i < 4; ++i) {
                DVect3 p;
                p[(a + 1) % 3] = i & 1;
                p[(a + 2) % 3] = (i >> 1) & 1;
                DVect3 q = p;
                q[a] = 1;
                t->setVertex(p);
                t->setVertex(q);
            }
        t->end();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(28);
        t->renderText(DVect3(0.5, 0.5, 1.35), QStringLiteral("unit cube"), font, Qt::AlignHCenter | Qt::AlignBottom);
        return first + 6;
    }
    QVector<morvel3d::PickObject> getPickObjects(const QList<unsigned>& numbers) const override {
        QVector<morvel3d::PickObject> objects = PlotItem::getPickObjects(numbers);
        for (morvel3d::PickObject& o : objects)
            o.index = o.objectNumber - 1; // the face
        return objects;
    }
};

// The fixed view of the reference: from the south-south-west, 30° above
// the horizon, centred on the cube.
void fixedView(Display& d) {
    morvel3d::View* v = d.getView();
    v->setCenter(DVect3(0.5, 0.5, 0.5));
    v->setRotation(DVect3(60, 210, 0));
    v->setDistance(4.0);
    v->setMagnification(1.0);
    v->setViewMode(morvel3d::View::Model);
    d.setBackgroundColor(Qt::white);
}

QString reference(const char* name) { return QStringLiteral(DRAVO_REFERENCE_DIR "/") + name; }

// Per-pixel tolerance 8 of 255 per channel, 0.2 % of the pixels may differ
// (antialiased text and edges between Mesa's builds).
constexpr int tolerance = 8;
constexpr double share = 0.002;

TEST(DisplayRender, theUnitCubeFromAFixedViewOffScreen) {
    Display display;
    display.resize(400, 300);
    display.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
    display.addPlotItem(new UnitCube);
    fixedView(display);
    const QImage image = display.renderImage(QSize(1650, 1238));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QSize(1650, 1238), image.size());
    EXPECT_TRUE(imagecompare::matchesReference(image, reference("unit-cube-1650x1238.png"), tolerance, share));
    // the frame on screen is untouched: its size and mode came back
    EXPECT_EQ(display.size() * display.devicePixelRatioF(), display.getWindowSize());
    EXPECT_TRUE(display.isOnScreen());
    EXPECT_FALSE(display.getPickingMode());

    // a display that was never shown draws the same frame through a context
    // of its own
    Display hidden;
    hidden.addPlotItem(new UnitCube);
    fixedView(hidden);
    const QImage same = hidden.renderImage(QSize(1650, 1238));
    const imagecompare::Result r = imagecompare::compare(image, same, tolerance);
    EXPECT_TRUE(r.sizesMatch);
    EXPECT_LE(r.share(), share);
}

// The axes item of size 1.2 at the origin turned by 30 degrees in compass
// form, from the fixed view.
TEST(DisplayRender, theAxesTurnedFromTheFixedView) {
    Display display;
    auto* axes = new morvel3d::PlotItemAxes;
    axes->getAxes()->setToCompass();
    axes->getAxes()->setAzimuth(30);
    axes->getAxes()->setSize(1.2);
    display.addPlotItem(axes);
    fixedView(display);
    const QImage image = display.renderImage(QSize(800, 600));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(imagecompare::matchesReference(image, reference("axes-800x600.png"), tolerance, share));
}

TEST(DisplayRender, picksTheFaceUnderThePoint) {
    Display display;
    display.resize(400, 300);
    display.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
    auto* cube = new UnitCube;
    display.addPlotItem(cube);
    fixedView(display);
    display.getView()->setRotation(DVect3(0, 180, 0)); // plan view: the top face fills the middle
    const QVector<morvel3d::PickObject> found = display.pick(QPoint(200, 150));
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(1u, found.front().objectNumber);
    EXPECT_EQ(cube, found.front().source.data());
    EXPECT_EQ(0u, found.front().index);
    EXPECT_TRUE(display.pick(QPoint(5, 5)).isEmpty()); // the background
    // picking draws nothing on the screen's frame
    EXPECT_FALSE(display.getPickingMode());
}

// The cube naming the face under the pointer.
class NamedFaces : public UnitCube {
public:
    unsigned render(RenderTarget* t, bool useAlpha, unsigned first) override {
        setFirstObjectNumber(first); // the window of numbers the base's drawing keeps
        const unsigned next = UnitCube::render(t, useAlpha, first);
        setEndObjectNumber(next);
        return next;
    }
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override {
        const int face = getObjectNumber(target, point, 0, false);
        return face < 0 ? QStringList() : QStringList{QStringLiteral("Face %1").arg(face)};
    }
};

TEST(DisplayRender, theLinesOfWhatRestsUnderThePointer) {
    Display display;
    display.resize(400, 300);
    display.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
    display.addPlotItem(new NamedFaces);
    fixedView(display);
    display.getView()->setRotation(DVect3(0, 180, 0)); // plan view: the top face (0) in the middle
    EXPECT_EQ(QStringList{"Face 0"}, display.mouseOverInfo(QPoint(200, 150)));
    EXPECT_TRUE(display.mouseOverInfo(QPoint(5, 5)).isEmpty());

    // a pointer at rest there announces them once
    QSignalSpy told(&display, &Display::mouseOverMessage);
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 150), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&display, &move);
    ASSERT_TRUE(told.wait(5 * Display::mouseOverDelayMs));
    EXPECT_EQ(QStringList{"Face 0"}, told.takeFirst().at(0).toStringList());
    QTest::qWait(2 * Display::mouseOverDelayMs);
    EXPECT_TRUE(told.isEmpty());
}

// A move with the button held, delivered at once (QTest::mouseMove moves the
// pointer of the X server, whose event comes later).
void dragTo(Display& d, const QPoint& to, Qt::MouseButton button) {
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(d.mapToGlobal(to)), Qt::NoButton, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &move);
}

TEST(DisplayRender, theMouseTurnsPansAndZoomsTheView) {
    Display display;
    display.resize(400, 300);
    display.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
    display.addPlotItem(new UnitCube);
    fixedView(display);
    morvel3d::View* view = display.getView();
    view->setRotation(DVect3(0, 180, 0));
    // a left drag across half the width turns the scene by 90°
    QTest::mousePress(&display, Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
    dragTo(display, QPoint(300, 150), Qt::LeftButton);
    EXPECT_TRUE(view->getSketchMode());
    QTest::mouseRelease(&display, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
    EXPECT_FALSE(view->getSketchMode());
    EXPECT_NEAR(-1.0, view->getNormal().x(), 1e-9);
    // a right drag moves the centre the other way of the mouse
    const DVect3 centre = view->getCenter();
    QTest::mousePress(&display, Qt::RightButton, Qt::NoModifier, QPoint(200, 150));
    dragTo(display, QPoint(200, 200), Qt::RightButton);
    QTest::mouseRelease(&display, Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
    EXPECT_NE(centre, view->getCenter());
    // the wheel moves in; Ctrl+R resets to the default view of the cube
    const double distance = view->getDistance();
    QWheelEvent wheel(QPointF(200, 150), QPointF(display.mapToGlobal(QPoint(200, 150))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&display, &wheel);
    EXPECT_NEAR(distance / 1.1, view->getDistance(), 1e-9);
    QTest::keyClick(&display, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(morvel3d::View::defaultRotation(), view->getRotation());
    EXPECT_NEAR(0.5, view->getCenter().z(), 1e-12);
}

// A one-plane cut and the item that draws it as the page does while the
// cut is dragged: over the scene, in the translucent pass.
class Cut : public morvel3d::CutPlaneObject {
public:
    Cut() : CutPlaneObject(new testsupport::HalfSpace) {}
    QString getTypeName() const override { return "Plane"; }
    QString getKeyword() const override { return "plane"; }
    CutPlaneObject* clone(QObject*) const override { return new Cut; }
};

class DraggedPlane : public morvel3d::PlotItem {
public:
    explicit DraggedPlane(const Cut* cut) : cut_(cut) {}
    QString getTypeName() const override { return "draggedplane"; }
    QString getTypeNameString() const override { return "Dragged Plane"; }
    PlotItem* getClone(QObject*) const override { return new DraggedPlane(cut_); }
    unsigned render(RenderTarget* t, bool useAlpha, unsigned first) override {
        if (useAlpha) cut_->interactiveRenderPlane(t, 0);
        return first;
    }

private:
    const Cut* cut_;
};

// The cut through the cube's centre with the normal (-1, -2, 2), from the
// fixed view: the translucent square across the cube, its outline and the
// normal.
TEST(DisplayRender, theDraggedCutPlaneOverTheCube) {
    Cut cut;
    cut.setOrigin(DVect3(0.5, 0.5, 0.5));
    cut.setNormal(0, DVect3(-1, -2, 2));
    Display display;
    display.addPlotItem(new UnitCube);
    display.addPlotItem(new DraggedPlane(&cut));
    fixedView(display);
    const QImage image = display.renderImage(QSize(800, 600));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(imagecompare::matchesReference(image, reference("cut-plane-800x600.png"), tolerance, share));
}

// A plot page drawn into an image the size of a printed page: the scene
// beside its legend (docked left or right) with the job and view titles
// above it, as in a print or a bitmap of the page.
// The page of the references: the cube beside its legend (docked at
// placement) with the job and view titles above it.
void dressPage(morvel3d::PlotPage& page, int placement) {
    page.initialize();
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.addPlotItem(new UnitCube);
    fixedView(page);
    morvel3d::PlotPageProperties* p = page.getProperties();
    p->getJobTitle()->setBool(true);
    p->getJobTitle()->setText("Job Title");
    p->getViewTitle()->setBool(true);
    p->getViewTitle()->setText("View Title");
    morvel3d::Legend* legend = page.getLegend();
    legend->getTimeText()->setBool(false); // the clock would change the image
    legend->getCopyrightText()->setText("Copyright line");
    legend->setPlacement(placement);
    legend->setStep(1200);
    legend->setCustomerTitles("Customer", "Project");
}

TEST(DisplayRender, aPageWithItsLegendAndTitlesBesideTheCube) {
    struct Case {
        int placement;
        const char* reference;
    };
    const Case cases[] = {{morvel3d::Legend::Left, "page-legend-left-800x600.png"},
                          {morvel3d::Legend::Right, "page-legend-right-800x600.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        morvel3d::PlotPage page(40, "Render.plt", false);
        dressPage(page, c.placement);
        QImage image(800, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            page.renderDevice(painter, &page, false);
        }
        EXPECT_TRUE(imagecompare::matchesReference(image, reference(c.reference), tolerance, share));
        EXPECT_EQ(QSize(400, 300) * page.devicePixelRatioF(), page.getWindowSize()); // the window's again
    }
}

// The colours of an image drawn by the PostScript's own image operator:
// the hex data between "image" and ">" as rows of RGB from the top.
QImage postscriptImage(const QByteArray& ps, int width, int height) {
    const int start = ps.indexOf("filter >> image\n");
    const int stop = ps.indexOf('>', start + 16);
    if (start < 0 || stop < 0) return QImage();
    QByteArray hex = ps.mid(start + 16, stop - start - 16);
    hex.replace('\n', "");
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (bytes.size() != width * height * 3) return QImage();
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + y * width * 3, size_t(width) * 3);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Answers every warning box from a timer, keeping their texts.
struct Warnings {
    QStringList texts;
    QTimer timer;
    Warnings() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->close();
            }
        });
        timer.start(10);
    }
};

// One page written as a bitmap, an SVG file and a PostScript file: the
// bitmap is the page of the legend's reference drawn with the painter's
// antialiasing (page-bitmap-800x600.png), the SVG holds the frame as an image
// under the titles' and the legend's text, the PostScript holds the same
// frame placed in the paint rectangle of its paper.
TEST(DisplayRender, aPageWrittenAsPngSvgAndPostscript) {
    QTemporaryDir dir;
    morvel3d::PlotPage page(41, "Output.plt", false);
    dressPage(page, morvel3d::Legend::Left);
    Warnings warnings;
    const QSize window = page.getWindowSize();

    ASSERT_TRUE(page.writeBitmap(QSize(800, 600), dir.filePath("page.PNG")));
    QImage png(dir.filePath("page.PNG"));
    EXPECT_EQ("png", QImageReader(dir.filePath("page.PNG")).format());
    EXPECT_TRUE(imagecompare::matchesReference(png, reference("page-bitmap-800x600.png"), tolerance, share));
    ASSERT_TRUE(page.writeBitmap(QSize(64, 48), dir.filePath("plain")));
    EXPECT_EQ(QSize(64, 48), QImage(dir.filePath("plain.png")).size());
    EXPECT_EQ(window, page.getWindowSize());

    ASSERT_TRUE(page.writeSVG(QSize(800, 600), dir.filePath("page.svg")));
    QFile svg(dir.filePath("page.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QString viewBox, title, description, text;
    int images = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("svg"))
            viewBox = xml.attributes().value("viewBox").toString();
        else if (xml.name() == QLatin1String("title"))
            title = xml.readElementText();
        else if (xml.name() == QLatin1String("desc"))
            description = xml.readElementText();
        else if (xml.name() == QLatin1String("image"))
            ++images;
        else if (xml.name() == QLatin1String("text"))
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements) + '|';
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ("0 0 800 600", viewBox); // x, y, width, height
    EXPECT_EQ("Output.plt", title);
    EXPECT_TRUE(description.startsWith("An SVG drawing created by "));
    EXPECT_EQ(1, images);
    for (const char* t : {"Job Title", "View Title", "Customer", "Project", "Copyright line"})
        EXPECT_TRUE(text.contains(t)) << t << " in " << text.toStdString();

    // portrait letter paper, margins 1 left, 2 right, 3 bottom, 4 top: a
    // paint rectangle of 5.5 x 4 inches from (72, 216) points
    ASSERT_TRUE(page.writePostscript(QSize(400, 0), dir.filePath("page.ps"), false, QSizeF(8.5, 11), 1, 2, 3, 4));
    QFile psFile(dir.filePath("page.ps"));
    ASSERT_TRUE(psFile.open(QIODevice::ReadOnly));
    const QByteArray ps = psFile.readAll();
    EXPECT_TRUE(ps.startsWith("%!PS-Adobe-3.0\n"));
    for (const char* line :
         {"%%BoundingBox: 0 0 612 792\n", "%%Orientation: Portrait\n", "72.0000 216.0000 translate\n",
          "396.0000 288.0000 scale\n", "/Width 400 /Height 290 ", "showpage\n"})
        EXPECT_TRUE(ps.contains(line)) << line;
    EXPECT_TRUE(ps.endsWith("%%EOF\n"));
    ASSERT_TRUE(page.writeBitmap(QSize(400, 290), dir.filePath("page400.png")));
    const QImage placed = postscriptImage(ps, 400, 290);
    ASSERT_FALSE(placed.isNull());
    EXPECT_EQ(0, imagecompare::compare(placed, QImage(dir.filePath("page400.png")), 0).unequal);

    ASSERT_TRUE(
        page.writePostscript(QSize(200, 0), dir.filePath("land.ps"), true, QSizeF(8.5, 11), 0.25, 0.25, 0.25, 0.25));
    QFile land(dir.filePath("land.ps"));
    ASSERT_TRUE(land.open(QIODevice::ReadOnly));
    const QByteArray landscape = land.readAll();
    for (const char* line : {"%%Orientation: Landscape\n", "612.0000 0 translate 90 rotate\n",
                             "18.0000 18.0000 translate\n", "756.0000 576.0000 scale\n", "/Width 200 /Height 152 "})
        EXPECT_TRUE(landscape.contains(line)) << line;
    EXPECT_TRUE(warnings.texts.isEmpty()) << warnings.texts.join('\n').toStdString();
    EXPECT_EQ(window, page.getWindowSize());
}

// Paper and margins that leave no room, a frame too large to draw and a
// folder that cannot be written are reported; nothing is left behind.
TEST(DisplayRender, refusedAndFailedOutputsAreReported) {
    QTemporaryDir dir;
    morvel3d::PlotPage page(42, "Refused.plt", false);
    dressPage(page, morvel3d::Legend::Right);
    Warnings warnings;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        QSizeF paper;
        double x1, x2, y1, y2;
    };
    const Case cases[] = {{{8.5, 11}, 5, 4, 0, 0},
                          {{0, 0}, 0, 0, 0, 0},
                          {{8.5, 11}, nan, 0, 0, 0},
                          {{8.5, 11}, 0, 0, 6, 5},
                          {{8.5, 11}, -1, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_FALSE(
            page.writePostscript(QSize(100, 0), dir.filePath("no.ps"), false, c.paper, c.x1, c.x2, c.y1, c.y2));
        EXPECT_FALSE(QFile::exists(dir.filePath("no.ps")));
    }
    QTRY_COMPARE_WITH_TIMEOUT(warnings.texts.size(), 5, 120000);
    EXPECT_EQ("The paper size and margins leave no room for the page.", warnings.texts[0]);

    EXPECT_FALSE(page.writeBitmap(QSize(40000, 30000), dir.filePath("huge.png")));
    EXPECT_FALSE(page.writeSVG(QSize(40000, 30000), dir.filePath("huge.svg")));
    QTRY_COMPARE_WITH_TIMEOUT(warnings.texts.size(), 7, 120000);
    EXPECT_EQ("Failed to generate bitmap image, the size might be too large for your system.", warnings.texts[5]);
    EXPECT_FALSE(QFile::exists(dir.filePath("huge.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("huge.svg")));

    const QString missing = dir.filePath("no/such/folder/");
    EXPECT_FALSE(page.writeBitmap(QSize(64, 48), missing + "a.png"));
    EXPECT_FALSE(page.writeSVG(QSize(64, 48), missing + "a.svg"));
    EXPECT_FALSE(page.writePostscript(QSize(64, 0), missing + "a.ps", false, QSizeF(8.5, 11), 1, 1, 1, 1));
    QTRY_COMPARE_WITH_TIMEOUT(warnings.texts.size(), 10, 120000);
    EXPECT_EQ("Failed to write file " + missing + "a.png.", warnings.texts[7]);
    EXPECT_EQ(QSize(400, 300) * page.devicePixelRatioF(), page.getWindowSize());
}

// Three movie frames into the current folder, named by the page and the
// index, at the movie size; a frame that fails keeps the index.
TEST(DisplayRender, aMovieOfThreeFrames) {
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    morvel3d::GlobalPlotPageProperties global(nullptr, false);
    global.setMovieImageSize(QSize(160, 120));
    morvel3d::PlotPage page(43, "Movie.plt", false);
    dressPage(page, morvel3d::Legend::Left);
    page.getProperties()->setNextMovieIndex(7);
    Warnings warnings;
    QImage frames[3];
    for (int i = 0; i < 3; ++i) {
        page.getView()->setRotation(DVect3(60, 210 + 30 * i, 0));
        page.createMovieImage();
        frames[i] = QImage(QStringLiteral("movie_Movie%1.png").arg(7 + i, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(QSize(160, 120), frames[i].size()) << i;
    }
    EXPECT_NE(frames[0], frames[1]); // the view turned between the frames
    EXPECT_NE(frames[1], frames[2]);
    EXPECT_EQ(10, page.getProperties()->getNextMovieIndex());
    global.setMovieFileExtension("xyz"); // no such format: the frame fails
    page.createMovieImage();
    QTRY_COMPARE_WITH_TIMEOUT(warnings.texts.size(), 1, 120000);
    EXPECT_EQ(10, page.getProperties()->getNextMovieIndex());
    EXPECT_EQ(QStringList({"movie_Movie0007.png", "movie_Movie0008.png", "movie_Movie0009.png"}),
              QDir().entryList(QDir::Files, QDir::Name));
    QDir::setCurrent(old);
}

// A DXF export of a shown page, written and failed, leaves the page drawn
// as before; the cube's faces and edges are in the file.
TEST(DisplayRender, aDxfExportLeavesThePageDrawnAsBefore) {
    QTemporaryDir dir;
    morvel3d::GlobalPlotPageProperties global(nullptr, false);
    global.setDXFWarning(false);
    morvel3d::PlotPage page(44, "Dxf.plt", false);
    dressPage(page, morvel3d::Legend::Right);
    const QImage before = page.grabFramebuffer();
    Warnings warnings;
    ASSERT_TRUE(page.writeDXF(dir.filePath("cube.dxf"), true));
    QFile dxf(dir.filePath("cube.dxf"));
    ASSERT_TRUE(dxf.open(QIODevice::ReadOnly));
    const QByteArray text = dxf.readAll();
    EXPECT_EQ(6, text.count("\n3DFACE\n"));
    EXPECT_EQ(12, text.count("\nLINE\n"));
    EXPECT_EQ(0, imagecompare::compare(page.grabFramebuffer(), before, 0).unequal);
    EXPECT_FALSE(page.writeDXF(dir.filePath("no/such/folder/cube.dxf"), true));
    QTRY_COMPARE_WITH_TIMEOUT(warnings.texts.size(), 1, 120000);
    EXPECT_EQ(0, imagecompare::compare(page.grabFramebuffer(), before, 0).unequal);
}

// The module's movie rule: a frame of every page whose movie is on at each
// step that is a whole multiple of the interval.
TEST(DisplayRender, theModuleWritesMovieFramesOnWholeIntervals) {
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        morvel3d::PlotModule module;
        module.initialize();
        morvel3d::GlobalPlotPageProperties::global_->setMovieImageSize(QSize(80, 60));
        morvel3d::GlobalPlotPageProperties::global_->setMovieInterval(1000);
        module.create();
        module.create();
        morvel3d::PlotPage* on = module.getPlotPage(1);
        on->addPlotItem(new UnitCube);
        on->getProperties()->setMovie(true);
        for (quint64 step : {999ull, 1000ull, 1001ull, 2000ull, 2500ull})
            module.onCycleCompleted(step);
        EXPECT_EQ(3, on->getProperties()->getNextMovieIndex());
        EXPECT_EQ(QStringList({"View001.plt", "View002.plt", "movie_View0010001.png", "movie_View0010002.png"}),
                  QDir().entryList(QDir::Files, QDir::Name));
        module.resetProject();
        delete morvel3d::PlotPage::base_;
    }
    QDir::setCurrent(old);
}

// The PLOT command's image writes on a page that draws: the default name
// and size, given names, sizes and formats, each file read back; the
// PostScript image has the width asked and the paint rectangle's aspect.
TEST(DisplayRender, thePlotCommandWritesTheViewAsBitmapsSvgAndPostscript) {
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        morvel3d::PlotModule module;
        module.initialize();
        morvel3d::PlotPage* page = morvel3d::PlotPage::base_;
        page->resize(200, 150);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        page->addPlotItem(new UnitCube);
        page->setActive(true);
        Warnings warnings;
        const struct {
            const char* line;
            QString file;
            QSize size;      // of a bitmap
            const char* has; // in an SVG or PostScript file
        } cases[] = {
            {"bitmap", QCoreApplication::applicationName() + "_Base.png", {1024, 768}, ""},
            {"bitmap size 64 48 filename shot", "shot.png", {64, 48}, ""},
            {"bitmap view 1 filename small.bmp size 32 16", "small.bmp", {32, 16}, ""},
            {"svg filename pic size 64 48", "pic.svg", {}, "viewBox=\"0 0 64 48\""},
            // 10.5 x 8 inches inside the margins
            {"postscript filename page size 64 48", "page.ps", {}, "/Width 64 /Height 48 "},
            // 11 x 7.8 inches, no margins
            {"postscript filename manual manual size 64 48", "manual.ps", {}, "/Width 64 /Height 45 "},
        };
        for (const auto& c : cases) {
            testsupport::Words words(QStringLiteral("PLOT ") + QString::fromLatin1(c.line));
            words.setPosition(1);
            EXPECT_NO_THROW(module.plotCommand(words)) << c.line;
            QFile file(c.file);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.line;
            if (c.size.isValid()) {
                EXPECT_EQ(c.size, QImage(c.file).size()) << c.line;
            }
            if (*c.has) {
                EXPECT_TRUE(file.readAll().contains(c.has)) << c.line;
            }
        }
        EXPECT_EQ(QStringList(), warnings.texts);
        module.resetProject();
        delete morvel3d::PlotPage::base_;
    }
    QDir::setCurrent(old);
}

} // namespace
