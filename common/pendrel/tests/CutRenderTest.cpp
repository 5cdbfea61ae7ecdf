// A page cut open: a block of cells drawn through the page's cut (the
// part in front and the section faces) or inside its clip box, compared
// with reference images from a fixed view (per-pixel tolerance 8 of 255 per
// channel, 0.2 % of the pixels may differ); and a page whose camera stays as
// it was set when the page is shown.

#include "CutPlaneObjectOctant.h"
#include "CutPlaneObjectSimple.h"
#include "CutPlaneObjectWedge.h"
#include "PlotPage.h"

#include "brandol/Display.h"
#include "cassel/ClipBox.h"
#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/PlotItem.h"
#include "cassel/RenderTarget.h"

#include "ImageCompare.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>

namespace {

using namespace morvel3d;

constexpr int tolerance = 8;
// For an image of 400 by 300 pixels this allows 0.002 * 120000 = 240 of them to differ.
constexpr double share = 0.002;
constexpr unsigned glLighting = 0x0B50, glCullFace = 0x0B44, glBack = 0x0405;

// Two by two by two cells filling [0, 1]^3, each face in the colour of its
// direction; a cut shows what lies in front of it and the section faces in
// grey, a clip box what lies inside it.
class Cells : public PlotItem {
public:
    QString getTypeName() const override { return "cells"; }
    QString getTypeNameString() const override { return "Cells"; }
    // The class has no fields, so a new object is already a full copy; the parent given to it
    // becomes its Qt owner.
    PlotItem* getClone(QObject* parent) const override {
        auto* c = new Cells;
        c->setParent(parent);
        return c;
    }
    DCube getExtent() const override { return DCube(DVect3(0, 0, 0), DVect3(1, 1, 1)); }
    unsigned render(RenderTarget* t, bool useAlpha, unsigned first) override {
        // The cells are opaque, so the pass for transparent items draws nothing. The number is
        // handed back unchanged in both passes.
        if (useAlpha) return first;
        auto* display = dynamic_cast<Display*>(t);
        // Just the first cut and the first clip box are looked at, and a cut wins over a box. The
        // clip box case depends on getPlane(0) being null for an empty list, or its branch would
        // not be reached. On a target that is no Display both stay null and the cells are drawn
        // whole.
        const CutPlaneObject* cut = display ? display->getCutPlaneList()->getPlane(0) : nullptr;
        const ClipBox* box = display ? display->getClipBoxList()->getClipBox(0) : nullptr;
        // Without lighting a face has exactly the colour set for it, whatever its angle to the
        // view, which keeps the images comparable.
        t->setState(glLighting, false);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < 2; ++k) {
                    const DVect3 lo(0.5 * i, 0.5 * j, 0.5 * k);
                    const CPFaceArray solid = cell(lo, lo + DVect3(0.5, 0.5, 0.5));
                    CPFaceArray shown, sections;
                    if (cut) {
                        // Each cell is cut on its own: the first call collects the parts of its
                        // faces in front of the cut, the second the pieces the cut leaves inside
                        // the cell. The pieces of all cells together make up the section.
                        cut->isSolidOnFrontside(solid, &shown);
                        cut->isSolidOnSurface(solid, &sections);
                    } else if (box) {
                        // A clip box trims the faces and adds no section faces, so sections stays
                        // empty and one can look into a trimmed cell.
                        for (const CPFace& f : solid)
                            box->isFaceInside(f, &shown);
                    } else {
                        shown = solid;
                    }
                    // the faces neighbouring cells share face opposite ways:
                    // only the one facing the viewer is drawn
                    t->setState(glCullFace, true);
                    t->setCullFace(glBack);
                    draw(t, shown);
                    // Sections are drawn from both sides, so that they do not vanish when their
                    // corners run the other way round. This also leaves culling off after the last
                    // cell.
                    t->setState(glCullFace, false);
                    t->setColor(QColor(170, 170, 170), 255);
                    for (const CPFace& f : sections)
                        polygon(t, f);
                }
        return first;
    }

private:
    static CPFaceArray cell(const DVect3& a, const DVect3& b) {
        // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order.
        const DVect3 c[8] = {{a.x(), a.y(), a.z()}, {b.x(), a.y(), a.z()}, {b.x(), b.y(), a.z()},
                             {a.x(), b.y(), a.z()}, {a.x(), a.y(), b.z()}, {b.x(), a.y(), b.z()},
                             {b.x(), b.y(), b.z()}, {a.x(), b.y(), b.z()}};
        // Each face runs counter-clockwise seen from outside, which culling back faces relies on.
        // For example 0, 3, 2, 1 goes along +y, then +x, so its normal is -z, out of the bottom. A
        // face listed the other way round would vanish from outside.
        const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
        CPFaceArray solid;
        for (int f = 0; f < 6; ++f) {
            // The tag carries the face's number through the cutting, so that draw can still give a
            // trimmed piece the colour of its original direction.
            CPFace face{QVariant(f)};
            for (int v : faces[f])
                face.addVertex(CPVertex(c[v]));
            solid.push_back(face);
        }
        return solid;
    }
    static void polygon(RenderTarget* t, const CPFace& f) {
        t->begin(RenderTarget::Polygon);
        for (const CPVertex& v : f.vertices)
            t->setVertex(v.position);
        t->end();
    }
    static void draw(RenderTarget* t, const CPFaceArray& faces) {
        const QColor colours[6] = {QColor(60, 160, 70),  QColor(220, 60, 50), QColor(40, 170, 170),
                                   QColor(150, 70, 180), QColor(50, 90, 200), QColor(230, 190, 40)};
        for (const CPFace& f : faces) {
            t->setColor(colours[f.tag.toInt() % 6], 255);
            polygon(t, f);
        }
        t->setColor(QColor(Qt::black), 255);
        for (const CPFace& f : faces) {
            t->begin(RenderTarget::LineLoop);
            for (const CPVertex& v : f.vertices)
                t->setVertex(v.position);
            t->end();
        }
    }
};

void fixedView(Display& d) {
    View* v = d.getView();
    v->setCenter(DVect3(0.5, 0.5, 0.5));
    v->setRotation(DVect3(60, 210, 0));
    v->setDistance(4.0);
    v->setMagnification(1.0);
    v->setViewMode(View::Model);
    d.setBackgroundColor(Qt::white);
}

// The directory macro is joined to the slash by the compiler, so the build has to define it as a
// quoted string.
QString reference(const QString& name) { return QStringLiteral(DRAVO_REFERENCE_DIR "/") + name; }

TEST(CutRender, CellsCutByAPlaneAWedgeAnOctantAndAClipBox) {
    struct Case {
        const char* image;
        std::function<void(Display&)> cut;
        // Cases that leave this out get the same view as fixedView; the octant alone brings its
        // own.
        DVect3 rotation = DVect3(60, 210, 0); // the eye south-south-west, above
    };
    const Case cases[] = {
        {"cells-plane-400x300.png",
         [](Display& d) {
             auto* plane = new CutPlaneObjectSimple;
             // the section faces the viewer (south-south-west, above); no
             // section lies in a cell's face
             plane->setOrigin({0.45, 0.45, 0.55});
             // The part the normal points to is kept. The near upper corner (0,0,1) gives -0.45 -
             // 0.45 - 0.45 = -1.35 and is cut away; (1,1,0) gives 1.65 and stays.
             plane->setNormal(DVect3(1, 1, -1));
             d.getCutPlaneList()->addPlane(plane);
         }},
        {"cells-wedge-400x300.png",
         [](Display& d) {
             auto* wedge = new CutPlaneObjectWedge;
             // Both planes are vertical, so the edge runs along z and the origin's height has no
             // effect. What stays is x and y from 0.4 up, over the full height.
             wedge->setOrigin({0.4, 0.4, 0.5});
             wedge->setNormal1({1, 0, 0});
             wedge->setNormal2({0, 1, 0});
             d.getCutPlaneList()->addPlane(wedge);
         }},
        {"cells-octant-400x300.png",
         [](Display& d) {
             auto* octant = new CutPlaneObjectOctant;
             octant->setOrigin({0.4, 0.4, 0.6});
             octant->setNormal1({1, 0, 0});
             octant->setNormal2({0, 1, 0});
             // Pointing down, this normal keeps what lies below z = 0.6, so the level section is
             // the top of the remaining piece and can be seen from above.
             octant->setNormal3({0, 0, -1});
             d.getCutPlaneList()->addPlane(octant);
         },
         DVect3(60, 30, 0)}, // from the north-north-east: two outer faces and the level section
        {"cells-clipbox-400x300.png",
         [](Display& d) {
             auto* box = new ClipBox;
             // The box ends exactly on the outer faces at x = 1 and y = 1, so faces lying in its
             // sides have to count as inside.
             box->setCorners({0.25, 0.25, 0.25}, {1, 1, 0.75});
             d.getClipBoxList()->addClipBox(box);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        Display display;
        display.resize(400, 300);
        display.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
        display.addPlotItem(new Cells);
        c.cut(display);
        // The camera is set after the item and the cut are added, so it overrides whatever adding
        // them does to the view. The rotation of the case has to follow, since fixedView sets its
        // own.
        fixedView(display);
        display.getView()->setRotation(c.rotation);
        const QImage image = display.renderImage(QSize(400, 300));
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(imagecompare::matchesReference(image, reference(c.image), tolerance, share));
    }
}

TEST(CutRender, ShowingAPageKeepsItsCamera) {
    PlotPage page(41, "Camera.plt", false);
    page.initialize();
    page.resize(400, 300);
    // Gives the page contents from 0 to 1, so a view fitted to them on showing would be noticed:
    // the centre set below lies outside that block.
    page.addPlotItem(new Cells);
    View* v = page.getView();
    v->setCenter(DVect3(3, -2, 1));
    v->setRotation(DVect3(35, 120, 10));
    v->setDistance(17.0);
    v->setMagnification(2.0);
    const DVect3 eye = v->getEye();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Showing a page again is checked as well as the first time. The wait then runs the event
    // loop, so work put off until after the show is done before the camera is read.
    page.hide();
    page.show();
    QTest::qWait(50);
    EXPECT_EQ(v->getCenter(), DVect3(3, -2, 1));
    EXPECT_EQ(v->getRotation(), DVect3(35, 120, 10));
    EXPECT_EQ(v->getDistance(), 17.0);
    EXPECT_EQ(v->getMagnification(), 2.0);
    EXPECT_EQ(v->getEye(), eye);
}

} // namespace
