// The legend as it draws and as the mouse drags it: the lines of its
// header, view information and foot, the heading colour against the
// background, the drag modes of its edges and corners, moving it into a
// dock and back, resizing, and a drag given up with Escape.

#include "support/PlanTarget.h"
#include "support/QtPrinters.h"

#include "Legend.h"

#include "brandol/View.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

using morvel3d::Legend;

// A legend that writes down the lines it sets.
class Recording : public Legend {
public:
    // Both corners lie inside the rectangle, so the extent is 300 by 400 pixels, the size of the
    // Canvas image. The expected numbers below rest on it, such as a quarter width of 75.
    Recording() : Legend(nullptr, false) { setExtentRect(QRect(QPoint(0, 0), QPoint(299, 399))); }
    // Works only as long as Legend sets its lines through this virtual method. The text is noted
    // before the base class draws it, and the base call has to stay, since the drawing position
    // moves on there.
    QFontMetrics add(QPainter& painter, const QString& text, int level, bool useColor) override {
        lines << text;
        return Legend::add(painter, text, level, useColor);
    }
    QStringList lines;
};

// The order of the members matters: the painter opens on the image when it is built and must be
// gone before the image is, which the reverse order of destruction gives.
struct Canvas {
    QImage image{300, 400, QImage::Format_RGB32};
    QPainter painter{&image};
};

// A step of -1 means that there is none, so it gives no line even with the switch on. The time
// line is switched off in the table so that only the step line can appear.
TEST(LegendDrawing, headerLinesFollowTheirSwitches) {
    struct Case {
        const char* what;
        qint64 step;
        bool stepOn;
        QStringList lines;
    };
    const Case cases[] = {
        {"no step yet", -1, true, {}},
        {"a step", 12, true, {"Step 12"}},
        {"step line off", 12, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recording legend;
        legend.getTimeText()->setBool(false);
        legend.getStepText()->setBool(c.stepOn);
        legend.setStep(c.step);
        Canvas canvas;
        legend.renderHeader(canvas.painter, nullptr);
        EXPECT_EQ(c.lines, legend.lines);
        EXPECT_GT(legend.getY(), 0); // the heading and the separator
    }
    // A fresh legend has its time switch on and its step at -1, so just one line is set. The
    // assertion on the size guards the index that follows it.
    Recording legend;
    Canvas canvas;
    legend.renderHeader(canvas.painter, nullptr);
    ASSERT_EQ(1, legend.lines.size()); // the time line
    EXPECT_FALSE(legend.lines[0].isEmpty());
}

TEST(LegendDrawing, aHiddenLegendKeepsAQuarterOfItsWidth) {
    Recording legend;
    legend.setShow(false);
    legend.setStep(5);
    Canvas canvas;
    legend.renderHeader(canvas.painter, nullptr);
    EXPECT_TRUE(legend.lines.isEmpty());
    EXPECT_EQ(75, legend.getSize().width());
    // The margin still comes from the full width: 300 / 80 is 3 in integers, where the reduced
    // width of 75 would give 0.
    EXPECT_EQ(300 / 80, legend.getMargin());
    legend.setCustomerTitles("A", "B");
    legend.renderFooter(canvas.painter);
    EXPECT_TRUE(legend.lines.isEmpty());
}

TEST(LegendDrawing, theFootShowsTheCustomerTitlesThatAreSet) {
    struct Case {
        const char* title1;
        const char* title2;
        QStringList lines;
    };
    // An empty title takes no line, so a second title alone still makes a foot of one line.
    const Case cases[] = {{"", "", {}}, {"", "Second", {"Second"}}, {"First", "Second", {"First", "Second"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title2);
        Recording legend;
        legend.getTimeText()->setBool(false);
        Canvas canvas;
        legend.renderHeader(canvas.painter, nullptr);
        legend.setCustomerTitles(c.title1, c.title2);
        legend.renderFooter(canvas.painter);
        EXPECT_EQ(c.lines, legend.lines);
        if (!c.lines.isEmpty()) {
            EXPECT_GT(legend.getY(), 300); // at the foot of the 400 pixels
        }
    }
}

TEST(LegendDrawing, headingTakesBlackOrWhiteAgainstALikeBackground) {
    struct Case {
        QColor background, heading, expected;
    };
    // Likeness decides, not equality: 250 grey on white is close enough to turn black, while red
    // on white is kept.
    const Case cases[] = {
        {Qt::black, Qt::black, Qt::white},
        {Qt::white, QColor(250, 250, 250), Qt::black},
        {Qt::white, Qt::red, Qt::red},
    };
    for (const Case& c : cases) {
        Recording legend;
        legend.getHeadingText()->setColor(c.heading);
        Canvas canvas;
        // The heading is compared with the painter's background, so that has to be set before the
        // header is drawn. The replacement colour is written back into the heading attribute,
        // where the check reads it.
        canvas.painter.setBackground(c.background);
        legend.renderHeader(canvas.painter, nullptr);
        EXPECT_EQ(c.expected, legend.getHeadingText()->getColor());
    }
}

TEST(LegendDrawing, viewInformationLinesAsTheirSwitchesSay) {
    Recording legend;
    morvel3d::View view;
    view.setCenter(DVect3(1.0, 2.5, -3.0));
    view.setRotation(DVect3(45.0, 90.0, 0.0));
    view.setViewMode(0);
    Canvas canvas;
    legend.renderViewInfo(canvas.painter, &view);
    ASSERT_EQ(4, legend.lines.size()); // eye and normal are off
    // The centre is printed without trailing zeros, 1.0 as 1, while the angles keep one decimal,
    // 45.0 as 45.0.
    EXPECT_EQ("Center: (1,2.5,-3)", legend.lines[0]);
    EXPECT_EQ("Dip/DD/Roll: (45.0,90.0,0.0)", legend.lines[1]);
    EXPECT_TRUE(legend.lines[2].startsWith("Radius: "));
    EXPECT_EQ("Orthographic Projection", legend.lines[3]);
    // The record grows with each drawing, so it is emptied before the second one. Mode 0 gave the
    // orthographic line; mode 1 gives the perspective one, last even with the centre line switched
    // off.
    legend.lines.clear();
    legend.getViewText(0)->setBool(false);
    view.setViewMode(1);
    legend.renderViewInfo(canvas.painter, &view);
    EXPECT_EQ("Perspective Projection", legend.lines.last());
}

// A floating legend over 25..50 % of a 400 x 300 window's width and
// 20..70 % of its height: view pixels x 100..199, y (up) 60..209.
void floatingAtQuarter(Legend& legend) {
    // The percentages and the pixel rectangle are set apart and must agree, as no drawing brings
    // them together here. Width 25 and height 50 are those of a fresh legend: 25 % of 400 is 100
    // pixels and 50 % of 300 is 150.
    legend.setPlacement(Legend::Floating);
    legend.setX(25);
    legend.setY(20);
    legend.setExtentRect(QRect(QPoint(100, 60), QPoint(199, 209)));
}

TEST(LegendInteraction, modeByTheEdgeOrCornerUnderThePointer) {
    struct Case {
        int placement;
        QPoint point; // widget pixels, y down
        int mode;
    };
    // Widget y is 300 minus view y, so the bottom at 60 is met at 240 and the top at 209 at 91.
    // Modes 3 to 6 are left, right, bottom and top, 7 to 10 the corners, 1 the inside, 0 nothing.
    // An edge is caught up to four pixels outside: 96 still hits the left edge at 100, 95 does
    // not.
    const Case cases[] = {
        {Legend::Floating, {150, 170}, 1}, {Legend::Floating, {100, 240}, 9}, {Legend::Floating, {199, 240}, 10},
        {Legend::Floating, {100, 91}, 7},  {Legend::Floating, {199, 91}, 8},  {Legend::Floating, {150, 240}, 5},
        {Legend::Floating, {150, 91}, 6},  {Legend::Floating, {96, 170}, 3},  {Legend::Floating, {203, 170}, 4},
        {Legend::Floating, {95, 170}, 0},  {Legend::Floating, {300, 170}, 0}, {Legend::Left, {100, 170}, 0},
        {Legend::Left, {199, 170}, 4},     {Legend::Right, {100, 170}, 3},    {Legend::Right, {199, 170}, 0},
        {Legend::Left, {150, 240}, 0}, // a docked legend has no bottom handle
    };
    PlanTarget target;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placement << " at " << c.point.x() << "," << c.point.y());
        Legend legend(nullptr, false);
        floatingAtQuarter(legend);
        // The helper leaves the legend floating, so the placement of the case goes in after it.
        // The rectangle stays, and a docked legend then answers only at the edge that faces away
        // from its dock.
        legend.setPlacement(c.placement);
        EXPECT_EQ(c.mode, legend.getModeFromPosition(&target, c.point));
        // The message takes no position: it speaks of the mode found by the call just before, so
        // the two must stay in this order.
        if (c.mode == 1) {
            EXPECT_EQ("Left Drag: move", legend.getInteractiveMessage());
        }
        if (c.mode >= 3) {
            EXPECT_EQ("Left Drag: resize", legend.getInteractiveMessage());
        }
    }
    Legend hidden(nullptr, false);
    floatingAtQuarter(hidden);
    hidden.setShow(false);
    // The same point gives mode 1 on a legend that is shown.
    EXPECT_EQ(0, hidden.getModeFromPosition(&target, {150, 170}));
}

QMouseEvent mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    // Qt lists in the last button argument what is still held after the event, so a release of the
    // one button carries none.
    return QMouseEvent(type, at, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                       Qt::NoModifier);
}

// The assertion ends only this helper, not the test that called it. The move event names no held
// button, so a drag has to live on what the press recorded. Without the release the drag stays
// open, as the Escape test needs.
void drag(Legend& legend, PlanTarget& target, const QPoint& from, const QPoint& to, bool release = true) {
    auto press = mouse(QEvent::MouseButtonPress, from);
    ASSERT_TRUE(legend.mousePressEvent(&target, &press));
    auto move = mouse(QEvent::MouseMove, to, Qt::NoButton);
    legend.mouseMoveEvent(&target, &move);
    if (!release) return;
    auto up = mouse(QEvent::MouseButtonRelease, to);
    legend.mouseReleaseEvent(&target, &up);
}

TEST(LegendInteraction, aMovePastTheLeftBorderDocksItAndKeepsTheFloatingPlace) {
    PlanTarget target;
    Legend legend(nullptr, false);
    floatingAtQuarter(legend);
    drag(legend, target, {150, 170}, {-50, 170}); // 200 pixels = 50 % to the left
    EXPECT_EQ(Legend::Left, legend.getPlacement());
    // Docking changes the placement alone. The x of 25 is not overwritten by the -25 that the
    // pointer reached, so the legend can float again where it was.
    EXPECT_EQ(25, legend.getPositionX());
    EXPECT_EQ(20, legend.getPositionY());

    Legend moved(nullptr, false);
    floatingAtQuarter(moved);
    drag(moved, target, {150, 170}, {190, 140}); // 10 % right, 10 % up
    EXPECT_EQ(Legend::Floating, moved.getPlacement());
    EXPECT_EQ(35, moved.getPositionX());
    EXPECT_EQ(30, moved.getPositionY());

    Legend right(nullptr, false);
    floatingAtQuarter(right);
    // In whole percent x would become 25 + 52 = 77 and the right edge 77 + 25 = 102, beyond 100.
    drag(right, target, {150, 170}, {360, 170}); // 52 %: its right edge past the border
    EXPECT_EQ(Legend::Right, right.getPlacement());
}

TEST(LegendInteraction, edgesAndCornersResizeAndEscapeGivesTheDragUp) {
    struct Case {
        const char* what;
        QPoint from, to;
        int x, y, width, height;
    };
    // The edge opposite the dragged one stays still. Dragging the bottom 30 of 300 pixels down
    // takes y from 20 to 10 and the height from 50 to 60, so the top remains at 70. Dragging the
    // left edge 20 of 400 pixels takes x to 20 and the width to 30, so the right edge remains at
    // 50.
    const Case cases[] = {
        {"top edge up 10 %", {150, 91}, {150, 61}, 25, 20, 25, 60},
        {"bottom edge down 10 %", {150, 240}, {150, 270}, 25, 10, 25, 60},
        {"right edge 10 %", {199, 170}, {239, 170}, 25, 20, 35, 50},
        {"left edge 5 % left", {100, 170}, {80, 170}, 20, 20, 30, 50},
        {"top-right corner", {199, 91}, {239, 61}, 25, 20, 35, 60},
    };
    PlanTarget target;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Legend legend(nullptr, false);
        floatingAtQuarter(legend);
        drag(legend, target, c.from, c.to);
        EXPECT_EQ(c.x, legend.getPositionX());
        EXPECT_EQ(c.y, legend.getPositionY());
        EXPECT_EQ(c.width, legend.getWidth());
        EXPECT_EQ(c.height, legend.getHeight());
    }
    Legend legend(nullptr, false);
    floatingAtQuarter(legend);
    // The move has already docked the legend when Escape arrives, so the key must bring back the
    // state from before the press, not just stop the drag.
    drag(legend, target, {150, 170}, {-50, 170}, false);
    EXPECT_EQ(Legend::Left, legend.getPlacement());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(legend.keyPressEvent(&target, &escape));
    EXPECT_EQ(Legend::Floating, legend.getPlacement());
    EXPECT_EQ(25, legend.getPositionX());
    EXPECT_EQ(50, legend.getHeight());
}

} // namespace
