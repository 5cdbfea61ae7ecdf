// The View control set driven with the mouse and keys: the wheels' and
// buttons' turns, pans and moves of the view, the trackball, the value
// table written to and refreshed from the view, and no view at all.

#include "ControlSetView.h"
#include "PullDownCaption.h"

#include "support/NearVector.h"

#include "brandol/ComboThumb.h"
#include "brandol/Roller.h"
#include "brandol/ThumbWheel.h"
#include "brandol/ToolButton.h"
#include "brandol/View.h"
#include "cassel/AttributeTools.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QDataStream>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace {

using namespace morvel3d;
using testsupport::expectNear;

// For numbers that the view and its twin reach by the same arithmetic. Some values read back from
// the table's fields get a wider tolerance of their own.
constexpr double tol = 1e-9;

// A view 200 m from a centre at (10, 20, 30), and its twin for the
// expected numbers.
void place(View& v) {
    v.setCenter(DVect3(10, 20, 30));
    v.setDistance(200.0);
    v.setRotation(DVect3(60, 210, 0));
}

// The control set drives only the first view. The twin is moved by direct calls and supplies the
// expected numbers. The set is declared last, so it is destroyed before the view it points at.
struct Fixture {
    Fixture() {
        place(view);
        place(twin);
        // The set is given its view, a fixed size and then shown, since the tests click on its
        // parts and type into its fields, which need real geometry and focus.
        set.setView(&view);
        set.resize(300, 500);
        set.show();
    }
    View view;
    View twin;
    ControlSetView set{nullptr, "PlotModule"};
};

TEST(ControlSetViewTest, MoveWheelScalesTheDistanceByPowersOf1_1) {
    Fixture f;
    struct Case {
        const char* what;
        std::function<void()> drive;
        // Distance after the step divided by the distance before it; a step towards the plus side
        // brings the eye nearer.
        double factor;
    };
    // The cases run one after the other on the same view, each measured from where the last one
    // ended: 200 becomes about 181.82, then 200 again, then 200 / 1.331 or about 150.26, and stays
    // there.
    const Case cases[] = {
        {"plus button", [&f] { QTest::mouseClick(f.set.moveWheel()->highButton(), Qt::LeftButton); }, 1 / 1.1},
        {"minus button", [&f] { QTest::mouseClick(f.set.moveWheel()->lowButton(), Qt::LeftButton); }, 1.1},
        {"three steps", [&f] { emit f.set.moveWheel()->incremented(3, Qt::NoModifier); }, std::pow(1.1, -3)},
        {"no step", [&f] { emit f.set.moveWheel()->incremented(0, Qt::NoModifier); }, 1.0},
    };
    for (const Case& c : cases) {
        const double before = f.view.getDistance();
        c.drive();
        EXPECT_NEAR(before * c.factor, f.view.getDistance(), 1e-9 * before) << c.what;
        // Compared exactly: the field must give back the full double, not a number rounded for
        // display.
        EXPECT_EQ(f.view.getDistance(), f.set.distanceField()->getDouble()) << c.what << ": the field follows";
    }
}

TEST(ControlSetViewTest, PanWheelsMoveAlongTheScreenAndTurnWithCtrl) {
    Fixture f;
    // Taken once, before the first click. Panning leaves scale and directions alone, so they also
    // hold for the second pan.
    const double s = f.view.getPanScale();
    const DVect3 side = f.view.getSideways(), up = f.view.getUp();

    // +1 sideways: 5 % of the pan scale to the left; +1 vertical: up
    QTest::mouseClick(f.set.sidewaysWheel()->highButton(), Qt::LeftButton);
    expectNear(DVect3(10, 20, 30) - side * (0.05 * s), f.view.getCenter(), "sideways", tol);
    // Brings the twin level with the view, so the next check measures the vertical step alone. The
    // second component of translate runs sideways and the third up.
    f.twin.translate(DVect3(0.0, -0.05 * s, 0.0));
    QTest::mouseClick(f.set.verticalWheel()->highButton(), Qt::LeftButton);
    expectNear(f.twin.getCenter() + up * (0.05 * s), f.view.getCenter(), "vertical", tol);
    f.twin.translate(DVect3(0.0, 0.0, 0.05 * s));
    expectNear(f.twin.getCenter(), f.set.centreField()->getDVect(), "centre field", 1e-6);

    // Ctrl: a drag of one pixel in a 100 x 100 viewport
    QTest::mouseClick(f.set.sidewaysWheel()->highButton(), Qt::LeftButton, Qt::ControlModifier);
    // Turns do not commute, so the twin has to repeat them in the order of the clicks. One step on
    // the sideways wheel is one pixel in x.
    f.twin.rotateByDrag({0, 0}, {1, 0}, {100, 100}, false);
    QTest::mouseClick(f.set.verticalWheel()->lowButton(), Qt::LeftButton, Qt::ControlModifier);
    // A step down on the vertical wheel is a drag to y = -1, which is upwards on the screen, where
    // y grows downwards.
    f.twin.rotateByDrag({0, 0}, {0, -1}, {100, 100}, false);
    expectNear(f.twin.getRotation(), f.view.getRotation(), "ctrl turns", tol);
    expectNear(f.twin.getCenter(), f.view.getCenter(), "ctrl does not pan", tol);

    // rotation wheel: 2 degrees of roll a step, clockwise on the plus side
    QTest::mouseClick(f.set.rotationWheel()->highButton(), Qt::LeftButton);
    QTest::mouseClick(f.set.rotationWheel()->highButton(), Qt::LeftButton);
    QTest::mouseClick(f.set.rotationWheel()->lowButton(), Qt::LeftButton);
    // Two clicks forward and one back leave a single step: 2 + 2 - 2 = 2 degrees.
    f.twin.rotate(DVect3(0, 0, 2));
    expectNear(f.twin.getRotation(), f.view.getRotation(), "roll", tol);
}

TEST(ControlSetViewTest, TrackballResetAndTheSketchModeOfPressedControls) {
    Fixture f;
    Roller* r = f.set.roller();
    // The trackball works in a square of the shorter edge, and the twin's drag further down is
    // given the same square as its viewport.
    const int side = std::min(r->width(), r->height());
    // With hardly any size, side / 4 would come to 0 and the drag would turn nothing, leaving the
    // comparison without meaning.
    ASSERT_GT(side, 10);
    const QPoint a(r->width() / 2, r->height() / 2), b = a + QPoint(side / 4, 0);
    QTest::mousePress(r, Qt::LeftButton, Qt::NoModifier, a);
    EXPECT_TRUE(f.view.getSketchMode());
    // During a drag Qt reports moves with no button as the cause and the held one in the button
    // state, so the event is built that way. Sending it directly delivers it before the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(r, &move);
    // Released where the move ended. The expected rotation is that of one drag from a to b, so the
    // release must not add a turn.
    QTest::mouseRelease(r, Qt::LeftButton, Qt::NoModifier, b);
    // The twin is set dragging before it turns, as its rotation stands for a turn made with the
    // button held.
    f.twin.setDragging(true);
    f.twin.rotateByDrag(a, b, QSize(side, side), false);
    expectNear(f.twin.getRotation(), f.view.getRotation(), "trackball turn", tol);
    expectNear(f.twin.getRotation(), f.set.rotationField()->getDVect(), "rotation field", 0.05);

    ThumbWheel* w = f.set.moveWheel()->wheel();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, w->height() / 2));
    EXPECT_TRUE(f.view.getSketchMode());
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, w->height() / 2));

    // Turned and magnified first, so the reset has something to undo. The twin comes to its own
    // reset from a different rotation, and both must still end alike.
    f.view.setRotation(DVect3(10, 20, 30));
    f.view.scaleView(3.0);
    QTest::mouseClick(f.set.resetButton(), Qt::LeftButton);
    f.twin.reset(true);
    expectNear(f.twin.getRotation(), f.view.getRotation(), "reset rotation", tol);
    EXPECT_NEAR(f.twin.getMagnification(), f.view.getMagnification(), tol);
}

// Selecting everything makes the typed text replace the old value instead of joining it. Return
// then ends the edit, which is when QLineEdit reports it as finished.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

TEST(ControlSetViewTest, TheTableWritesToTheViewAndFollowsIt) {
    Fixture f;
    typeInto(f.set.centreField(), "1 2 3");
    expectNear(DVect3(1, 2, 3), f.view.getCenter(), "centre", tol);
    typeInto(f.set.rotationField(), "45 90 10");
    expectNear(DVect3(45, 90, 10), f.view.getRotation(), "rotation", tol);
    typeInto(f.set.distanceField(), "500");
    EXPECT_NEAR(500.0, f.view.getDistance(), tol);
    typeInto(f.set.magnificationField(), "2");
    EXPECT_NEAR(2.0, f.view.getMagnification(), tol);
    typeInto(f.set.radiusField(), "40");
    EXPECT_NEAR(40.0, f.view.getRadius(), 1e-9);
    // This eye lies 100 from the centre typed first, (1, 2, 3), straight along z.
    typeInto(f.set.eyeField(), "1 2 103");
    expectNear(DVect3(1, 2, 103), f.view.getEye(), "eye", 1e-9);

    const QStringList modes = {"Parallel", "Model", "First Person"};
    // The place of an entry in the box is the view's mode number, so the order of the entries must
    // not change.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(modes[i], f.set.modeBox()->itemText(i));
        f.set.modeBox()->setCurrentIndex(i);
        EXPECT_EQ(i, f.view.getViewMode());
    }
    f.set.minClipBox()->setValue(2.5);
    EXPECT_DOUBLE_EQ(2.5, f.view.getMinClipPlaneDistance());

    // the view's changes come back; a clip distance with more decimals is
    // shown rounded and the view keeps its own
    f.view.setMaxClipPlaneDistance(123.456);
    // The loop above left the view in mode 2, so the box has to come back to 0 by following the
    // view.
    f.view.setViewMode(0);
    EXPECT_DOUBLE_EQ(123.5, f.set.maxClipBox()->value());
    // Showing 123.456 in a box with one decimal changes the box to 123.5. If the refresh let that
    // change count as an edit, it would be written back and the view would lose its own number.
    EXPECT_DOUBLE_EQ(123.456, f.view.getMaxClipPlaneDistance());
    EXPECT_EQ(0, f.set.modeBox()->currentIndex());

    // pointing the set at another view shows it and leaves it as it was
    View other;
    // Falls between the box's steps, which shows 0.3 for it, so a write back while the set is
    // pointed at this view would be noticed.
    other.setMinClipPlaneDistance(0.25);
    const DVect3 rotation = other.getRotation();
    f.set.setView(&other);
    EXPECT_DOUBLE_EQ(0.25, other.getMinClipPlaneDistance());
    EXPECT_EQ(rotation, other.getRotation());
    EXPECT_DOUBLE_EQ(0.3, f.set.minClipBox()->value());
    f.view.setDistance(999.0); // the old view is no longer followed
    EXPECT_NE(999.0, f.set.distanceField()->getDouble());
}

TEST(ControlSetViewTest, WithoutAViewNothingActs) {
    ControlSetView set(nullptr, "PlotModule");
    set.show();
    View untouched;
    place(untouched);
    const DVect3 centre = untouched.getCenter(), rotation = untouched.getRotation();
    {
        // The view ends while the set still points at it. The set and its trackball must both drop
        // the pointer, or the clicks below would reach a destroyed object.
        View gone;
        set.setView(&gone);
    }
    EXPECT_EQ(nullptr, set.view());
    EXPECT_EQ(nullptr, set.roller()->view());
    // Plain and Ctrl clicks take different paths, pan or move and turn, and each must cope with a
    // null view.
    for (ComboThumb* w : {set.rotationWheel(), set.sidewaysWheel(), set.moveWheel(), set.verticalWheel()}) {
        QTest::mouseClick(w->highButton(), Qt::LeftButton);
        QTest::mouseClick(w->lowButton(), Qt::LeftButton, Qt::ControlModifier);
    }
    QTest::mouseClick(set.resetButton(), Qt::LeftButton);
    set.modeBox()->setCurrentIndex(2);
    set.minClipBox()->setValue(7.0);
    typeInto(set.centreField(), "1 1 1");
    EXPECT_EQ(centre, untouched.getCenter());
    EXPECT_EQ(rotation, untouched.getRotation());
}

TEST(ControlSetViewTest, BlockAndSettingsKeepBothCaptions) {
    ControlSetView set(nullptr, "PlotModule");
    EXPECT_EQ(QStringLiteral("ViewControl"), set.getName());
    EXPECT_EQ(QStringLiteral("View"), set.getTitle());
    set.controlsCaption()->setHidden(false);
    set.infoCaption()->setHidden(true);
    QByteArray bytes;
    {
        // The inner scope ends the stream and the buffer before the bytes are read back.
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        QDataStream out(&b);
        set.save(out);
    }
    ControlSetView back(nullptr, "PlotModule");
    // Starts opposite to the saved state, so the caption can only be open afterwards because the
    // block said so.
    back.controlsCaption()->setHidden(true);
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    QDataStream in(&b);
    back.restore(in);
    EXPECT_FALSE(back.controlsCaption()->isControlledHidden());
    EXPECT_TRUE(back.infoCaption()->isControlledHidden());
}

} // namespace
