// The measure tools on a drawn page: the mouse over a slanted surface
// (z = x / 2) seen from above, the points found from the depth under the
// pointer. Positions within 5e-3 m of the surface (the depth buffer's
// resolution at 6 m), angles within 0.2 degrees.

#include "InteractiveTargetDistance.h"
#include "InteractiveTargetPlane.h"

#include "brandol/Display.h"
#include "cassel/AttributeTools.h"
#include "cassel/InformationBox.h"
#include "cassel/PlotItem.h"
#include "cassel/RenderTarget.h"

#include "ModalAnswer.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include <cmath>

namespace {

using morvel3d::Display;
using morvel3d::InformationBox;
using morvel3d::RenderTarget;

// The square [-1, 2]^2 lifted onto z = x / 2.
class Slope : public morvel3d::PlotItem {
public:
    QString getTypeName() const override { return "slope"; }
    QString getTypeNameString() const override { return "Slope"; }
    PlotItem* getClone(QObject* parent) const override {
        auto* c = new Slope;
        c->setParent(parent);
        return c;
    }
    DCube getExtent() const override { return DCube(DVect3(-1, -1, -0.5), DVect3(2, 2, 1)); }
    // Both passes return first + 1, so the item takes up one number even in the useAlpha pass,
    // where it draws nothing. The corners follow z = x / 2: x = -1 gives -0.5 and x = 2 gives 1,
    // the z range getExtent() states.
    unsigned render(RenderTarget* t, bool useAlpha, unsigned first) override {
        if (useAlpha) return first + 1;
        t->setColor(QColor(120, 160, 200), 255);
        t->setColor(first);
        t->begin(RenderTarget::Quads);
        for (DVect3 p : {DVect3(-1, -1, -0.5), DVect3(2, -1, 1), DVect3(2, 2, 1), DVect3(-1, 2, -0.5)})
            t->setVertex(p);
        t->end();
        return first + 1;
    }
};

void showFromAbove(Display& d) {
    d.resize(400, 300);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.addPlotItem(new Slope);
    morvel3d::View* v = d.getView();
    // The middle of the square, on the surface itself: x = 0.5 gives z = 0.25. In this view model
    // x grows with pixel x, which the azimuth check relies on.
    v->setCenter(DVect3(0.5, 0.5, 0.25));
    v->setRotation(DVect3(0, 180, 0));
    v->setDistance(6.0);
    v->setMagnification(1.0);
}

// Fills in the buttons as Qt does: a move names none, a press also lists the left button as held,
// a release names it but no longer holds it. sendEvent() returns after delivery, so the event can
// live on the stack and the tool can be checked right away.
void send(Display& d, QEvent::Type type, const QPoint& p) {
    const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, QPointF(p), QPointF(d.mapToGlobal(p)), b, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &e);
}

void clickAt(Display& d, const QPoint& p) {
    send(d, QEvent::MouseMove, p);
    send(d, QEvent::MouseButtonPress, p);
    send(d, QEvent::MouseButtonRelease, p);
}

// The rows of the next result box by label, closed with Ok.
struct Box {
    QMap<QString, QString> rows;
    int shown = 0;
    // The lambda keeps a pointer to this Box, so the Box must outlive the returned Answer. Rows
    // are not cleared between boxes: a repeated label is overwritten, other labels stay.
    modal::Answer watch() {
        return modal::answer([this](QWidget* w) {
            if (auto* box = qobject_cast<InformationBox*>(w)) {
                ++shown;
                for (int i = 0; i < box->entryCount(); ++i)
                    rows[box->entryLabel(i)] = box->entryText(i);
            }
            modal::press(w, QStringLiteral("OK"));
        });
    }
    DVect3 vector(const QString& label) const {
        // A component that read() does not write stays NaN and fails EXPECT_NEAR, where a 0 might
        // pass.
        DVect3 v(NAN, NAN, NAN);
        morvel3d::DVectEdit::read(rows.value(label), &v);
        return v;
    }
    double number(const QString& label) const { return rows.value(label).toDouble(); }
};

TEST(MeasureOnThePage, TheDistanceToolMeasuresAlongTheSlope) {
    Display display;
    showFromAbove(display);
    auto* tool = new morvel3d::InteractiveTargetDistance(&display, &display);
    display.setInteractiveTarget(tool);
    Box box;
    clickAt(display, {100, 150});
    EXPECT_EQ(tool->getPointCount(), 2);
    {
        const modal::Answer answer = box.watch();
        clickAt(display, {300, 150});
    }
    ASSERT_EQ(box.shown, 1);
    const DVect3 begin = box.vector("Begin:"), end = box.vector("End:");
    for (const DVect3& p : {begin, end})
        EXPECT_NEAR(p.z(), 0.5 * p.x(), 5e-3) << "on the surface";
    EXPECT_LT(begin.x(), end.x());
    EXPECT_NEAR(begin.y(), end.y(), 5e-3);
    // Both sides come from the same box, so the depth error cancels and only the rounding of the
    // text is left.
    EXPECT_NEAR(box.number("Distance:"), (end - begin).mag(), 1e-5);
    // Along the slope dz = dx / 2 and dy is about 0, so the length is dx * sqrt(1 + 0.25); dx = 2
    // would give 2.236.
    EXPECT_NEAR(box.number("Distance:"), (end.x() - begin.x()) * std::sqrt(1.25), 1e-2);
    EXPECT_NEAR(box.number("Azimuth (from +Y in degrees):"), 90.0, 0.2) << "towards east";
    EXPECT_NEAR(box.number("Plunge (from XY plane in degrees):"), -26.5651, 0.2) << "rising";

    // off the model the tool takes no click
    clickAt(display, {5, 5});
    // A click that was taken would start a new measurement and bring the count back to 2.
    EXPECT_EQ(tool->getPointCount(), 4) << "the measurement stays";
}

TEST(MeasureOnThePage, ThePlaneToolGivesTheSlopesDipAndDipDirection) {
    Display display;
    showFromAbove(display);
    auto* tool = new morvel3d::InteractiveTargetPlane(&display, &display);
    display.setInteractiveTarget(tool);
    Box box;
    clickAt(display, {120, 200});
    clickAt(display, {280, 200});
    {
        const modal::Answer answer = box.watch();
        // The third point lies off the pixel row of the first two, since three points in a line
        // span no plane.
        clickAt(display, {200, 90});
    }
    ASSERT_EQ(box.shown, 1);
    EXPECT_NEAR(box.number("Dip:"), 26.5651, 0.2);
    // The upward normal leans toward -x, which is 270 degrees clockwise from +y.
    EXPECT_NEAR(box.number("Dip Direction:"), 270.0, 0.2) << "the slope falls to the west";
    const DVect3 n = box.vector("Normal:");
    EXPECT_NEAR(n.x(), -1 / std::sqrt(5.0), 3e-3);
    EXPECT_NEAR(n.y(), 0.0, 3e-3);
    EXPECT_NEAR(n.z(), 2 / std::sqrt(5.0), 3e-3);
}

} // namespace
