// The camera: its frame for given angles (x east, y north, z up, degrees),
// how drags, pans and zooms move it, what reset fits, and its stored block.

#include "brandol/View.h"

#include "gorsk/Exception.h"

#include "support/NearVector.h"

#include <gtest/gtest.h>

#include <QDataStream>

#include <cmath>

namespace {

using morvel3d::View;
using testsupport::expectNear;

constexpr double tight = 1e-12;

TEST(View, anglesGiveTheScreenFrame) {
    struct Case {
        DVect3 rotation, normal, up, right;
    };
    const Case cases[] = {
        // plan view, north up: looking down, east on the right
        {{0, 180, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        // front view from the south, looking north
        {{90, 180, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
        // from the east looking west: north on the right
        {{90, 90, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        // plan view turned clockwise by 90: north now on the right
        {{0, 180, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        // seen from below (dip 180): upside down, east on the left
        {{180, 0, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        View view;
        view.setRotation(c.rotation);
        expectNear(c.normal, view.getNormal(), "normal", tight);
        expectNear(c.up, view.getUp(), "up", tight);
        expectNear(c.right, view.getSideways(), "right", tight);
    }
}

TEST(View, theFrameIsRightHandedAndAnglesReadBackForAnyRotation) {
    View view;
    for (double dip : {5.0, 37.0, 90.0, 133.0, 179.0})
        for (double direction : {0.0, 75.0, 210.0, 359.0})
            for (double roll : {0.0, 45.0, 300.0}) {
                view.setRotation(DVect3(dip, direction, roll));
                const DVect3 n = view.getNormal(), u = view.getUp(), r = view.getSideways();
                expectNear(n, r.cross(u), "r x u", 1e-12);
                expectNear(DVect3(dip, direction, roll), view.getRotation(), "rotation", 1e-9);
                // the eye lies on the normal at the distance
                expectNear(view.getCenter() + n * view.getDistance(), view.getEye(), "eye", 1e-9);
            }
    // dips beyond 180 are the same screen from the opposite azimuth
    view.setRotation(DVect3(200, 10, 0));
    expectNear(DVect3(160, 190, 180), view.getRotation(), "normalised", 1e-9);
}

TEST(View, setEyeKeepsTheCentreAndTheRoll) {
    View view;
    view.setCenter(DVect3(1, 2, 3));
    view.setRotation(DVect3(30, 40, 25));
    view.setEye(DVect3(1, -8, 3));
    expectNear(DVect3(1, -8, 3), view.getEye(), "eye", 1e-9);
    expectNear(DVect3(1, 2, 3), view.getCenter(), "centre", tight);
    EXPECT_NEAR(10.0, view.getDistance(), 1e-12);
    expectNear(DVect3(90, 180, 25), view.getRotation(), "rotation", 1e-9);
    // the eye at the centre is refused
    view.setEye(DVect3(1, 2, 3));
    EXPECT_NEAR(10.0, view.getDistance(), 1e-12);
}

TEST(View, dragsTurnTheSceneWithTheMouse) {
    View view;
    view.setRotation(DVect3(0, 180, 0));
    // half the width to the right: the scene turns 90° about the screen's up,
    // its top face now faces right, so the eye sits in the west
    view.rotateByDrag(QPoint(0, 50), QPoint(50, 50), QSize(100, 100), false);
    expectNear(DVect3(-1, 0, 0), view.getNormal(), "normal", 1e-12);
    expectNear(DVect3(0, 1, 0), view.getUp(), "up", 1e-12);
    // half the height down: the front turns down, the eye moves up
    view.setRotation(DVect3(90, 180, 0));
    view.rotateByDrag(QPoint(50, 0), QPoint(50, 50), QSize(100, 100), false);
    expectNear(DVect3(0, 0, 1), view.getNormal(), "normal after the vertical drag", 1e-12);
    // a quarter turn counter-clockwise about the centre rolls by -90
    view.setRotation(DVect3(0, 180, 0));
    view.rotateByDrag(QPoint(100, 50), QPoint(50, 0), QSize(100, 100), true);
    EXPECT_NEAR(270.0, view.getRotation().z(), 1e-9);
}

TEST(View, panningMovesEyeAndCentreInTheScreenFrame) {
    View view;
    view.setRotation(DVect3(0, 180, 0));
    view.setCenter(DVect3());
    const double s = view.getPanScale();
    EXPECT_NEAR(view.getRadius(), s, tight);
    view.translate(DVect3(0, -0.05 * s, 0));
    expectNear(DVect3(-0.05 * s, 0, 0), view.getCenter(), "sideways", 1e-12);
    view.translate(DVect3(0, 0, 0.05 * s));
    expectNear(DVect3(-0.05 * s, 0.05 * s, 0), view.getCenter(), "up", 1e-12);
    // a right drag moves the scene with the mouse: the camera goes the
    // other way by the pixels' length at the centre
    view.setCenter(DVect3());
    view.translateByDrag(QPoint(0, 0), QPoint(10, 0), QSize(200, 100), DVect3());
    expectNear(DVect3(-10 * 2 * view.getRadius() / 100, 0, 0), view.getCenter(), "drag", 1e-12);
}

// A window without width or height (a page being laid out) gives no pixel
// scale: a turn needs both sides, a pan the height; neither changes the
// view then.
TEST(View, dragsInAWindowWithoutAnAreaMoveNothing) {
    const struct {
        QSize size;
        bool pan; // a pan is tried too
    } cases[] = {{{100, 0}, true}, {{100, -5}, true}, {{0, 0}, true}, {{0, 100}, false}, {{-5, 100}, false}};
    for (const auto& c : cases) {
        View view;
        view.setRotation(DVect3(30, 200, 10));
        view.setCenter(DVect3(1, 2, 3));
        const DVect3 rotation = view.getRotation(), center = view.getCenter();
        view.rotateByDrag(QPoint(0, 0), QPoint(40, 30), c.size, false);
        view.rotateByDrag(QPoint(0, 0), QPoint(40, 30), c.size, true);
        if (c.pan) view.translateByDrag(QPoint(0, 0), QPoint(40, 30), c.size, DVect3());
        expectNear(rotation, view.getRotation(), "rotation", 0.0);
        expectNear(center, view.getCenter(), "centre", 0.0);
    }
}

TEST(View, radiusDistanceAndMagnificationHoldTogether) {
    View view;
    view.setDistance(10.0);
    const double factor = std::tan(15.0 * 3.14159265358979323846 / 180.0);
    EXPECT_NEAR(10.0 * factor, view.getRadius(), 1e-12);
    view.setMagnification(2.0);
    EXPECT_NEAR(5.0 * factor, view.getRadius(), 1e-12);
    view.setApparentViewRadius(1.0);
    EXPECT_NEAR(1.0, view.getRadius(), 1e-12);
    EXPECT_NEAR(2.0 / factor, view.getDistance(), 1e-12);
    // one notch forward is 1/1.1 closer; three back 1.1 cubed
    const double d = view.getDistance();
    view.wheelStep(120, false);
    EXPECT_NEAR(d / 1.1, view.getDistance(), 1e-12);
    view.wheelStep(-360, false);
    EXPECT_NEAR(d * 1.1 * 1.1, view.getDistance(), 1e-12);
    // what cannot be a camera is refused
    for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        const double before = view.getDistance();
        view.setDistance(bad);
        view.scaleView(bad);
        view.setMagnification(bad);
        EXPECT_EQ(before, view.getDistance());
        EXPECT_EQ(2.0, view.getMagnification());
    }
}

TEST(View, resetFitsTheModelAndSnapRoundsTheAngles) {
    View view;
    view.setModelExtent(DCube(DVect3(0, 0, 0), DVect3(2, 4, 4)));
    view.setRotation(DVect3(10, 20, 30));
    view.setMagnification(3.0);
    view.reset(true);
    expectNear(DVect3(1, 2, 2), view.getCenter(), "centre", tight);
    EXPECT_NEAR(1.1 * 3.0, view.getRadius(), 1e-12);
    expectNear(View::defaultRotation(), view.getRotation(), "rotation", tight);
    view.setRotation(DVect3(52, 208, 7));
    view.snap(15);
    expectNear(DVect3(45, 210, 0), view.getRotation(), "snapped", 1e-9);
}

TEST(View, aStoredViewReadsBackAndADamagedOneChangesNothing) {
    View view;
    view.setCenter(DVect3(1, 2, 3));
    view.setRotation(DVect3(70, 120, 15));
    view.setDistance(42);
    view.setViewMode(View::Parallel);
    view.setMinClipPlaneDistance(5);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        view.save(out);
    }
    View copy;
    QDataStream in(bytes);
    copy.restore(in);
    expectNear(view.getEye(), copy.getEye(), "eye", 1e-9);
    EXPECT_EQ(View::Parallel, copy.getViewMode());
    EXPECT_EQ(5.0, copy.getMinClipPlaneDistance());

    // the same block with a zero distance
    QByteArray damaged = bytes;
    const int at = damaged.size() - 8 * 2 - 4 - 8 * 2;
    memset(damaged.data() + at, 0, 8);
    View untouched;
    const DVect3 eye = untouched.getEye();
    QDataStream bad(damaged);
    EXPECT_THROW(untouched.restore(bad), Exception);
    expectNear(eye, untouched.getEye(), "eye after a refusal", 0);
}

} // namespace

namespace {

TEST(View, snappingToANormalLooksAlongItWithNoRoll) {
    const double s = std::sqrt(0.5);
    const DVect3 normals[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, -2, 0}, {s, s, 0}, {1, 2, 3}};
    for (const DVect3& n : normals) {
        View view;
        view.snapToNormal(n);
        expectNear(n / n.mag(), view.getNormal(), "toward the viewer", 1e-12);
        EXPECT_NEAR(0.0, view.getRotation().z(), tight) << "no roll";
        EXPECT_NEAR(0.0, view.getSideways().z(), 1e-12) << "the screen's right stays level";
    }
    View view;
    const DVect3 before = view.getRotation();
    view.snapToNormal(DVect3());
    view.snapToNormal(DVect3(std::nan(""), 0, 1));
    EXPECT_EQ(before, view.getRotation()) << "no direction, no change";
}

} // namespace
