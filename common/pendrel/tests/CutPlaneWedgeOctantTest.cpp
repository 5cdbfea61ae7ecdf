// The wedge and octant cuts: per-plane normals, dips and dip directions
// with their signals, the wedge angle set by value and by dragging its
// handle, the previews, keywords, legend lines and save blocks.

#include "CutPlaneObjectOctant.h"
#include "CutPlaneObjectWedge.h"

#include "cassel/AttText.h"
#include "cassel/AttributeWidget.h"

#include "EntityProbes.h"
#include "NearVector.h"
#include "PlanTarget.h"
#include "ViewedPlanTarget.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace morvel3d;
using testsupport::captionOf;
using testsupport::expectNear;
using testsupport::Words;

// Slack for results that went through trigonometry or normalising. Values that were merely stored,
// or that must not move at all, are compared exactly with EXPECT_EQ instead.
constexpr double tol = 1e-9;

TEST(CutPlaneWedge, WedgeAngleFromTheNormalsAndSetByValue) {
    struct Case {
        DVect3 n1, n2;
        double angle;
    };
    // The wedge angle is 180 degrees less the angle between the two normals. (1,0,0) and (1,1,0)
    // are 45 degrees apart, giving 135; equal directions give 180, a flat cut, and opposite ones
    // 0. The (3,0,0) shows that a normal's length plays no part.
    const Case angles[] = {{{1, 0, 0}, {0, 1, 0}, 90},
                           {{1, 0, 0}, {3, 0, 0}, 180},
                           {{0, 0, 1}, {0, 0, -1}, 0},
                           {{1, 0, 0}, {1, 1, 0}, 135}};
    for (const Case& c : angles) {
        CutPlaneObjectWedge wedge;
        wedge.setNormal1(c.n1);
        wedge.setNormal2(c.n2);
        EXPECT_NEAR(wedge.getWedgeAngle(), c.angle, 1e-9);
    }

    // plane 2 turns about the edge line by the difference, plane 1 stays
    struct Set {
        double to, reported;
    };
    // An angle read back from two normals lies in 0 to 180, so values outside that range come back
    // folded: 270 as 360 - 270 = 90, and -30 as 30.
    const Set sets[] = {{60, 60}, {90, 90}, {150, 150}, {270, 90}, {-30, 30}};
    for (const Set& s : sets) {
        SCOPED_TRACE(s.to);
        CutPlaneObjectWedge wedge;
        // A new wedge has the normals (1,0,0) and (0,1,0), an angle of 90, so setting 60 turns
        // plane 2 by 30 degrees about z.
        wedge.setWedgeAngle(s.to);
        EXPECT_EQ(wedge.getNormal(0), DVect3(1, 0, 0));
        EXPECT_NEAR(wedge.getNormal(1).z(), 0.0, tol) << "turned about the edge line z";
        EXPECT_NEAR(wedge.getWedgeAngle(), s.reported, 1e-9);
    }
    CutPlaneObjectWedge wedge;
    wedge.setWedgeAngle(60);
    // Checks the angle without getWedgeAngle: 180 - 60 leaves 120 degrees between the normals. The
    // bare dot product is a cosine because getNormal gives unit vectors.
    EXPECT_NEAR(std::acos(wedge.getNormal(0).dot(wedge.getNormal(1))) * 180 / M_PI, 120.0, 1e-9);
    const DVect3 before = wedge.getNormal(1);
    // Compared exactly, without the tolerance: writing back the angle just read must not turn
    // plane 2 even by a rounding error, or repeated writes would make it creep.
    wedge.setWedgeAngle(wedge.getWedgeAngle());
    EXPECT_EQ(wedge.getNormal(1), before) << "the current angle changes nothing";
    // NaN is equal to nothing, itself included, so a test for an unchanged angle does not catch
    // it. A NaN that reached the normal would also fail this comparison.
    wedge.setWedgeAngle(std::nan(""));
    EXPECT_EQ(wedge.getNormal(1), before);
}

TEST(CutPlaneWedge, EveryChangeOfAPlaneEndsWithTheWedgeAngle) {
    // a recorder of the wedge's own signals by name
    CutPlaneObjectWedge wedge;
    QStringList emitted;
    // The signal parameter is auto because each signal is a member pointer that may have its own
    // signature. The connected lambda takes no arguments, so Qt drops whatever the signal carries.
    const auto on = [&](auto signal, const char* name) {
        QObject::connect(&wedge, signal, [&emitted, name] { emitted << name; });
    };
    on(&CutPlaneObjectWedge::normal1Changed, "normal1");
    on(&CutPlaneObjectWedge::dip1Changed, "dip1");
    on(&CutPlaneObjectWedge::dipDirection1Changed, "dd1");
    on(&CutPlaneObjectWedge::normal2Changed, "normal2");
    on(&CutPlaneObjectWedge::dip2Changed, "dip2");
    on(&CutPlaneObjectWedge::dipDirection2Changed, "dd2");
    on(&CutPlaneObjectWedge::wedgeAngleChanged, "angle");
    struct Case {
        const char* what;
        std::function<void()> act;
        QStringList emitted;
    };
    // The cases share one wedge and run in order, each starting from the planes the one before
    // left: "the same normal 1" is a repeat just because of its predecessor. Dip and dip direction
    // are announced when they themselves change, so a new dip is silent about the direction. The
    // angle comes last, when a listener can already read the finished planes.
    const Case cases[] = {
        {"normal 1",
         [&] {
             wedge.setNormal1({1, 1, 0});
         },
         {"normal1", "dip1", "dd1", "angle"}},
        {"the same normal 1",
         [&] {
             wedge.setNormal1({1, 1, 0});
         },
         {}},
        {"dip 1", [&] { wedge.setDip1(45); }, {"normal1", "dip1", "angle"}},
        {"dip direction 1", [&] { wedge.setDipDirection1(10); }, {"normal1", "dd1", "angle"}},
        {"normal 2",
         [&] {
             // Makes plane 2 level, with dip 0. The next case tilts it to 30 without announcing
             // dd2, so the direction reported for a level plane has to be the one a later tilt
             // goes towards.
             wedge.setNormal2({0, 0, 1});
         },
         {"normal2", "dip2", "dd2", "angle"}},
        {"dip 2", [&] { wedge.setDip2(30); }, {"normal2", "dip2", "angle"}},
        {"the same dip 2", [&] { wedge.setDip2(wedge.getDip(1)); }, {}},
        {"dip direction 2", [&] { wedge.setDipDirection2(200); }, {"normal2", "dd2", "angle"}},
        {"a zero normal 2",
         [&] {
             // A zero vector has no direction. The setter has to leave the plane as it was and
             // stay silent, or the cases that follow would start from an unusable normal.
             wedge.setNormal2({0, 0, 0});
         },
         {}},
        {"the wedge angle shows plane 2 as it turns",
         [&] { wedge.setWedgeAngle(100); },
         {"normal2", "dip2", "dd2", "angle"}},
    };
    for (const Case& c : cases) {
        emitted.clear();
        c.act();
        EXPECT_EQ(emitted, c.emitted) << c.what;
    }
}

TEST(CutPlaneWedge, LegendKeywordsControlsAndBlock) {
    CutPlaneObjectWedge wedge;
    // Dip 90 with dip direction 90, counted clockwise from +y, is a vertical plane with the normal
    // (1,0,0).
    Words w{QStringLiteral("name W normal1 (0,0,1) dip2 90 dd2 90")};
    // Each call takes a piece of the command and returns false when it can take no more. The atEnd
    // check then tells a command used up from one that stopped at a word the wedge does not know.
    while (wedge.modify(w)) {
    }
    EXPECT_TRUE(w.atEnd());
    expectNear({0, 0, 1}, wedge.getNormal(0));
    expectNear({1, 0, 0}, wedge.getNormal(1));
    wedge.getNormalCaption()->setBool(true);
    wedge.getDipCaption()->setBool(true);
    EXPECT_EQ(captionOf(wedge), (QStringList{"W", "Normal 1: (0.000,0.000,1.000)", "Dip/DD 1: 0.000 0.000",
                                             "Normal 2: (1.000,0.000,0.000)", "Dip/DD 2: 90.000 90.000"}));

    const QStringList switches = wedge.getCommandSwitches();
    EXPECT_EQ(switches.first(), QStringLiteral("wedge"));
    // Fatal on purpose: the next check indexes size() - 2, which is out of range for a shorter
    // list.
    ASSERT_GE(switches.size(), 2);
    EXPECT_EQ(switches[switches.size() - 2], QStringLiteral("normal1 (0,0,1)"));
    // Normal 2 was computed from dip and dip direction, and the cosine of 90 degrees is about
    // 6e-17 in doubles, not 0. So just the start of its text is compared, while normal 1 was given
    // directly and is compared whole.
    EXPECT_TRUE(switches.last().startsWith(QStringLiteral("normal2 (1,"))) << switches.last().toStdString();

    QWidget panel;
    panel.setLayout(new QVBoxLayout);
    QStringList titles;
    for (AttributeWidget* r : wedge.addControls(&panel))
        titles << r->title();
    EXPECT_EQ(titles, (QStringList{"Name", "Normal1", "Dip1/DD1", "Snap View", "Normal2", "Dip2/DD2", "Snap View",
                                   "Wedge Angle"}));

    // the block gives back both user normals, announcing the changed plane
    wedge.setNormal2({0, 5, 0});
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        wedge.save(out);
    }
    CutPlaneObjectWedge back;
    QStringList changed;
    QObject::connect(&back, &CutPlaneObjectWedge::normal1Changed, [&] { changed << "1"; });
    QObject::connect(&back, &CutPlaneObjectWedge::normal2Changed, [&] { changed << "2"; });
    QDataStream in(bytes);
    back.restore(in);
    // Plane 2 differs from the new wedge's (0,1,0) in length alone, yet it is announced: the
    // comparison is made on the normal as the user gave it.
    EXPECT_EQ(changed, (QStringList{"1", "2"}));
    // The length 5 matters: had the block stored unit normals, (0,1,0) would come back.
    EXPECT_EQ(back.getNormalUser(1), DVect3(0, 5, 0));
    EXPECT_EQ(back.getName(), QStringLiteral("W"));
    // Eight bytes are the size of one double, so the stream runs out before the block is complete.
    // QDataStream itself just sets its status and reads zeros, so restore has to check for this
    // and throw.
    QByteArray shortBytes = bytes.left(bytes.size() - 8);
    QDataStream shortIn(shortBytes);
    CutPlaneObjectWedge refused;
    EXPECT_THROW(refused.restore(shortIn), Exception);
}

// The plan target shows the model's origin at the window point (200, 150),
// widget point (200, 149); at a view radius of 1 the handle of the default
// wedge runs 2 m = 200 pixels along +x; t = 400 / 64 = 6 pixels.
TEST(CutPlaneWedge, TheHandleIsFoundAlongItsLineAndTurnsPlaneTwo) {
    struct Case {
        QPoint pos;
        bool handle;
        int mode;
    };
    // The handle covers x = 200 to 400 at y = 149. Six pixels to the side (y = 143) or beyond the
    // end (x = 406) still hit it, seven miss. At x = 206 the origin, also 6 pixels away, wins over
    // the handle. Both answer mode 1, so isHandleActive is what tells them apart.
    const Case cases[] = {
        {{300, 149}, true, 1}, {{300, 143}, true, 1}, {{300, 142}, false, 18}, {{206, 149}, false, 1},
        {{207, 149}, true, 1}, {{406, 149}, true, 1}, {{407, 149}, false, 18}, {{100, 149}, false, 18},
    };
    for (const Case& c : cases) {
        ViewedPlanTarget target(1.0);
        CutPlaneObjectWedge wedge;
        // This call has to come before isHandleActive, since finding the mode also records whether
        // the handle was hit.
        EXPECT_EQ(wedge.getModeFromPosition(&target, c.pos), c.mode) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(wedge.isHandleActive(), c.handle) << c.pos.x() << "," << c.pos.y();
        if (c.handle) {
            EXPECT_EQ(wedge.getInteractiveMessage(), QStringLiteral("Left Drag: Change Wedge Angle"));
        }
    }

    // a quarter turn counter-clockwise about the origin's screen point turns
    // plane 2 a quarter turn about the edge, the sense following the view
    struct Drag {
        DVect3 viewRotation;
        DVect3 normal2;
    };
    // The two rotations look along the edge from opposite ends. The same screen gesture therefore
    // turns plane 2 from (0,1,0) to (-1,0,0) in one view and to (1,0,0) in the other.
    const Drag drags[] = {{{0, 180, 0}, {-1, 0, 0}}, {{180, 0, 0}, {1, 0, 0}}};
    for (const Drag& d : drags) {
        ViewedPlanTarget target(1.0);
        target.view.setRotation(d.viewRotation);
        CutPlaneObjectWedge wedge;
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(300, 149), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        ASSERT_TRUE(wedge.mousePressEvent(&target, &press));
        ASSERT_TRUE(wedge.isHandleActive());
        // From 100 pixels right of the origin to 100 above it, as widget y grows downwards: a
        // quarter turn counter-clockwise. Qt's move events name no causing button, so the held one
        // is passed in the buttons argument.
        QMouseEvent move(QEvent::MouseMove, QPoint(200, 49), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        wedge.mouseMoveEvent(&target, &move);
        expectNear(d.normal2, wedge.getNormal(1), "plane 2 turned");
        EXPECT_EQ(wedge.getNormal(0), DVect3(1, 0, 0));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        wedge.keyPressEvent(&target, &escape);
        EXPECT_EQ(wedge.getNormalUser(1), DVect3(0, 1, 0)) << "Escape brings plane 2 back";
    }

    // the preview: two half-planes, the edge and the handle along plane 2
    ViewedPlanTarget target(1.0);
    CutPlaneObjectWedge wedge;
    wedge.interactiveRender(&target);
    ASSERT_EQ(target.drawn.size(), 3);
    EXPECT_EQ(target.drawn[0].kind, RenderTarget::Quads);
    EXPECT_EQ(target.drawn[0].vertices.size(), 8);
    // These corners lie on the planes themselves, so isVertexOnFrontside has to count a point on a
    // plane as in front.
    for (const DVect3& v : target.drawn[0].vertices)
        EXPECT_TRUE(wedge.isVertexOnFrontside(CPVertex(v))) << "the half-planes bound the front region";
    ASSERT_EQ(target.drawn[2].vertices.size(), 2);
    // Plane 2 has the normal y, so a handle along +x lies in it; at a view radius of 1 it is 2
    // long.
    expectNear({2, 0, 0}, target.drawn[2].vertices[1], "the handle's end");
}

// The origin's marker and the "Move Cut" disc share one screen point, the
// window point rounded to the nearest pixel.
TEST(CutPlaneWedge, TheOriginMarkerSitsWhereTheMoveDiscIs) {
    // the origin at window (200.6, 149.6): viewport (201, 150), widget (201, 149)
    PlanTarget target;
    target.centre = DVect3(200.6, 149.6, 0.5);
    for (CutPlaneObject* cut :
         std::initializer_list<CutPlaneObject*>{new CutPlaneObjectWedge, new CutPlaneObjectOctant}) {
        // Takes over this round's cut, so that it is deleted even when the ASSERT below leaves the
        // test early.
        std::unique_ptr<CutPlaneObject> owner(cut);
        SCOPED_TRACE(cut->getKeyword().toStdString());
        EXPECT_EQ(cut->originOnViewport(&target), DVect2(201, 150));
        // The target is shared by both cuts and collects its points, so the wedge's marker would
        // otherwise be counted with the octant's.
        target.controlPoints.clear();
        cut->interactiveRender(&target);
        ASSERT_EQ(target.controlPoints.size(), 1);
        EXPECT_EQ(target.controlPoints[0], DVect2(201, 150));
        // t = 400 / 64 = 6 pixels either side of x = 201
        EXPECT_EQ(cut->getModeFromPosition(&target, QPoint(195, 149)), CutPlaneObject::moveMode);
        // This is the pixel that shows the rounding: from the unrounded 200.6 it would be 6.4 away
        // and miss, from 201 it is exactly 6 and hits.
        EXPECT_EQ(cut->getModeFromPosition(&target, QPoint(207, 149)), CutPlaneObject::moveMode);
        EXPECT_EQ(cut->getModeFromPosition(&target, QPoint(194, 149)), CutPlaneObject::rotateMode);
    }
}

TEST(CutPlaneOctant, ThreeIndependentPlanesKeywordsAndBlock) {
    CutPlaneObjectOctant octant;
    EXPECT_EQ(octant.getKeyword(), QStringLiteral("octant"));
    // A normal is accepted with or without brackets. Plane 3 is given by its angles, one keyword
    // at a time, so dd3 has to keep the dip that dip3 has just set.
    Words w{QStringLiteral("normal1 1 1 0 normal2 (0,1,1) dip3 20 dd3 45")};
    while (octant.modify(w)) {
    }
    EXPECT_TRUE(w.atEnd());
    EXPECT_EQ(octant.getNormalUser(0), DVect3(1, 1, 0)) << "no plane is kept perpendicular";
    EXPECT_EQ(octant.getNormalUser(1), DVect3(0, 1, 1));
    EXPECT_NEAR(octant.getDip(2), 20.0, 1e-9);
    EXPECT_NEAR(octant.getDipDirection(2), 45.0, 1e-9);

    const QStringList switches = octant.getCommandSwitches();
    EXPECT_EQ(switches.first(), QStringLiteral("octant"));
    CutPlaneObjectOctant replayed;
    // The first switch is the keyword that names the kind of cut. The new object already is an
    // octant, so the replay starts with the second.
    Words replay{testsupport::commandWords(switches.mid(1))};
    while (replayed.modify(replay)) {
    }
    EXPECT_TRUE(replay.atEnd());
    for (int i = 0; i < 3; ++i)
        expectNear(octant.getNormal(i), replayed.getNormal(i), "replayed"); // to the last bit or two

    QWidget panel;
    panel.setLayout(new QVBoxLayout);
    // Ten is a name and three widgets for each of three planes, going by the wedge's list; an
    // octant has no angle to add.
    EXPECT_EQ(octant.addControls(&panel).size(), 10);

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        octant.save(out);
    }
    CutPlaneObjectOctant back;
    QStringList changed;
    QObject::connect(&back, &CutPlaneObjectOctant::normal1Changed, [&] { changed << "1"; });
    QObject::connect(&back, &CutPlaneObjectOctant::normal2Changed, [&] { changed << "2"; });
    QObject::connect(&back, &CutPlaneObjectOctant::normal3Changed, [&] { changed << "3"; });
    // Gives plane 2 its stored normal beforehand. The recorders are already connected, so the
    // signal this causes has to be cleared before the restore.
    back.setNormal2({0, 1, 1});
    changed.clear();
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ(changed, (QStringList{"1", "3"})) << "plane 2 was already as stored";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back.getNormalUser(i), octant.getNormalUser(i)) << i;
}

TEST(CutPlaneOctant, ThePreviewOpensTowardsTheFrontOfAllThree) {
    struct Case {
        const char* what;
        DVect3 n1, n2, n3;
    };
    // Handedness matters because an edge direction taken as a cross product changes sign with it.
    // For the left-handed case, x cross z is -y, which points behind the third plane with its
    // normal y; the preview has to open the other way.
    const Case cases[] = {
        {"right-handed", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"left-handed", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"slanted", {1, 0.2, 0}, {0, 1, 0.5}, {0.3, 0, 1}},
        {"downward", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewedPlanTarget target(3.0);
        CutPlaneObjectOctant octant;
        // An origin away from zero shows up corners that were not shifted with the cut.
        octant.setOrigin({1, 2, 3});
        octant.setNormal1(c.n1);
        octant.setNormal2(c.n2);
        octant.setNormal3(c.n3);
        octant.interactiveRender(&target);
        ASSERT_EQ(target.drawn.size(), 2);
        EXPECT_EQ(target.drawn[0].vertices.size(), 12);
        // The corners lie on the planes, where rounding can leave a distance just below zero,
        // hence the small negative limit.
        for (const DVect3& v : target.drawn[0].vertices)
            for (int i = 0; i < 3; ++i)
                EXPECT_GE(octant.geometry().distance(i, v), -1e-9) << "a corner behind plane " << i;
        EXPECT_EQ(target.drawn[1].kind, RenderTarget::Lines);
        EXPECT_EQ(target.drawn[1].vertices.size(), 6);
    }

    // a turn by the drag turns all three planes alike; Escape puts them back
    PlanTarget target;
    target.centre = DVect3(200, 149, 0.5);
    CutPlaneObjectOctant octant;
    // Widget y = 150 is the row of the origin, 299 - 149, and 100 pixels to its side is far
    // outside the move disc, so the press starts a rotation. The 150 pixels dragged to x = 250
    // make the quarter turn.
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(100, 150), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    ASSERT_TRUE(octant.mousePressEvent(&target, &press));
    EXPECT_EQ(octant.getMode(), CutPlaneObject::rotateMode);
    QMouseEvent move(QEvent::MouseMove, QPoint(250, 150), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    octant.mouseMoveEvent(&target, &move);
    expectNear({0, 0, -1}, octant.getNormal(0), "x turned a quarter about y");
    expectNear({0, 1, 0}, octant.getNormal(1), "y stays on the axis");
    expectNear({1, 0, 0}, octant.getNormal(2));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    octant.keyPressEvent(&target, &escape);
    // Compared exactly: Escape has to bring back the saved normals, since turning back by the
    // opposite angle would leave rounding errors.
    EXPECT_EQ(octant.getNormalUser(0), DVect3(1, 0, 0));
    EXPECT_EQ(octant.getNormalUser(2), DVect3(0, 0, 1));
}

} // namespace
