// The distance and plane tools of a page driven by mouse moves and clicks
// over a model surface: the point counts, prompts and marks, and the
// distance, azimuth, plunge, normal, dip and dip direction they report
// (numbers as the box writes them, format g, 6 digits).

#include "InteractiveTargetDistance.h"
#include "InteractiveTargetPlane.h"

#include "cassel/InformationBox.h"

#include "ModalAnswer.h"
#include "ViewedPlanTarget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>
#include <QSignalSpy>

#include <functional>

namespace {

using namespace morvel3d;

// The model's surface under the plan target: z = slope x z-per-x over the
// window's left 300 pixels, nothing to the right of them.
template <typename Tool> class OnSurface : public Tool {
public:
    explicit OnSurface(QObject* page, double slope = 0.0) : Tool(page, page), slope_(slope) {}

protected:
    bool surfacePosition(RenderTarget* target, const QPoint& point, DVect3* position) override {
        if (point.x() >= 300) return false;
        DVect3 p = target->windowToReal(point, 0.5);
        p.z() = slope_ * p.x();
        *position = p;
        return true;
    }

private:
    double slope_;
};

QMouseEvent moveTo(const QPoint& p) {
    return QMouseEvent(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
}
QMouseEvent click(const QPoint& p, Qt::MouseButton b = Qt::LeftButton) {
    return QMouseEvent(QEvent::MouseButtonPress, p, b, b, Qt::NoModifier);
}

// The rows of the next result box, closed with its Ok button.
struct Box {
    QStringList rows;
    int shown = 0;
    modal::Answer watch() {
        return modal::answer([this](QWidget* w) {
            auto* box = qobject_cast<InformationBox*>(w);
            if (box) {
                ++shown;
                rows.clear();
                for (int i = 0; i < box->entryCount(); ++i)
                    rows << box->entryLabel(i) + QLatin1Char(' ') + box->entryText(i);
            }
            modal::press(w, QStringLiteral("OK"));
        });
    }
};

// The plan target: origin at the widget point (200, 149), 100 pixels a metre.
TEST(MeasureDistance, TwoClicksWithAMoveBetweenShowTheBoxOnce) {
    QWidget page;
    PlanTarget target;
    OnSurface<InteractiveTargetDistance> tool(&page, 0.5);
    Box box;

    auto over = moveTo({100, 149});
    EXPECT_TRUE(tool.mouseMoveEvent(&target, &over));
    EXPECT_EQ(tool.getPointCount(), 1);
    EXPECT_EQ(tool.getInteractiveMessage(), QStringLiteral("Left Click: Set First Point"));
    {
        auto first = click({100, 149});
        EXPECT_TRUE(tool.mousePressEvent(&target, &first));
    }
    EXPECT_EQ(tool.getPointCount(), 2);
    auto second = moveTo({250, 49});
    tool.mouseMoveEvent(&target, &second);
    EXPECT_EQ(tool.getPointCount(), 3);
    EXPECT_EQ(tool.getInteractiveMessage(), QStringLiteral("Left Click: Set Second Point, Right Click: Reset"));
    {
        const modal::Answer answer = box.watch();
        auto press = click({250, 49});
        EXPECT_TRUE(tool.mousePressEvent(&target, &press));
    }
    EXPECT_EQ(tool.getPointCount(), 4);
    EXPECT_EQ(box.shown, 1);
    // begin (-1, 0, -0.5), end (0.5, 1, 0.25): d = (1.5, 1, 0.75), |d| =
    // 1.9525624; azimuth atan2(1.5, 1) = 56.3099 degrees clockwise from +y;
    // rising, so the plunge (positive downward) is -asin(0.75 / 1.9525624)
    // = -22.5885 degrees
    EXPECT_EQ(box.rows,
              (QStringList{"Begin: (-1, 0, -0.5)", "End: (0.5, 1, 0.25)", "Distance: 1.95256",
                           "Azimuth (from +Y in degrees): 56.3099", "Plunge (from XY plane in degrees): -22.5885"}));

    // a third click starts a new measurement without a box
    auto third = click({150, 149});
    EXPECT_TRUE(tool.mousePressEvent(&target, &third));
    EXPECT_EQ(tool.getPointCount(), 2);
    EXPECT_EQ(box.shown, 1);
    // a click with no move since replaces the begin point
    auto again = click({160, 149});
    tool.mousePressEvent(&target, &again);
    EXPECT_EQ(tool.getPointCount(), 2);
    EXPECT_NEAR(tool.getBegin().x(), -0.4, 1e-12);
}

TEST(MeasureDistance, OffTheSurfaceAndRightClicks) {
    QWidget page;
    PlanTarget target;
    OnSurface<InteractiveTargetDistance> tool(&page);
    struct Step {
        std::function<bool()> act;
        bool result;
        int count;
    };
    auto move = [&](QPoint p) {
        return [&tool, &target, p] {
            auto e = moveTo(p);
            return tool.mouseMoveEvent(&target, &e);
        };
    };
    auto press = [&](QPoint p, Qt::MouseButton b) {
        return [&tool, &target, p, b] {
            auto e = click(p, b);
            return tool.mousePressEvent(&target, &e);
        };
    };
    const Step steps[] = {
        // count 0: the library's handler, whose hover lets the begin point follow
        {press({10, 10}, Qt::RightButton), true, 1},
        {move({10, 10}), true, 1},
        {move({350, 10}), false, 0},                  // off the surface the begin point drops
        {press({350, 10}, Qt::LeftButton), false, 0}, // a click off the surface is not taken
        {press({10, 10}, Qt::LeftButton), true, 2},
        {move({20, 10}), true, 3},
        {move({350, 10}), false, 2}, // the line to the pointer goes
        {press({10, 10}, Qt::RightButton), true, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.act(), s.result);
        EXPECT_EQ(tool.getPointCount(), s.count);
    }
    EXPECT_EQ(tool.getInteractiveMessage(), QStringLiteral("Right Click: Reset"));

    // the marks: the begin sphere, then the end sphere and the line
    ViewedPlanTarget viewed(4.0);
    auto m = moveTo({10, 10});
    tool.mouseMoveEvent(&viewed, &m);
    viewed.drawn.clear();
    tool.interactiveRender(&viewed);
    EXPECT_EQ(viewed.drawn.size(), 1) << "a point where the target has no quadric";
    auto c = click({10, 10});
    tool.mousePressEvent(&viewed, &c);
    auto m2 = moveTo({60, 10});
    tool.mouseMoveEvent(&viewed, &m2);
    viewed.drawn.clear();
    tool.interactiveRender(&viewed);
    ASSERT_EQ(viewed.drawn.size(), 3);
    EXPECT_EQ(viewed.drawn[2].kind, RenderTarget::Lines);
    EXPECT_EQ(viewed.drawn[2].vertices.size(), 2);
}

TEST(MeasurePlane, ThreeClicksGiveTheNormalDipAndDipDirection) {
    struct Case {
        const char* what;
        double slope;
        QPoint points[3];
        QStringList tail; // Normal, Dip, Dip Direction
    };
    const Case cases[] = {
        // z = 0.5 x rises to the east: the plane dips west, atan(0.5) = 26.5651 degrees
        {"slanted",
         0.5,
         {{100, 149}, {200, 149}, {100, 49}},
         {"Normal: (-0.447214, 0, 0.894427)", "Dip: 26.5651", "Dip Direction: 270"}},
        // picked clockwise: the cross product points down, the orientation turns it up
        {"level, clockwise",
         0.0,
         {{100, 149}, {100, 49}, {200, 149}},
         {"Normal: (0, 0, 1)", "Dip: 0", "Dip Direction: 0"}},
        // three collinear points: a zero normal still opens the box
        {"collinear", 0.0, {{100, 149}, {150, 149}, {200, 149}}, {"Normal: (0, 0, 1)", "Dip: 0", "Dip Direction: 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget page;
        PlanTarget target;
        OnSurface<InteractiveTargetPlane> tool(&page, c.slope);
        Box box;
        const int counts[3] = {2, 4, 6};
        for (int i = 0; i < 3; ++i) {
            auto m = moveTo(c.points[i]);
            tool.mouseMoveEvent(&target, &m);
            EXPECT_EQ(tool.getPointCount(), 2 * i + 1);
            const modal::Answer answer = box.watch();
            auto p = click(c.points[i]);
            EXPECT_TRUE(tool.mousePressEvent(&target, &p));
            EXPECT_EQ(tool.getPointCount(), counts[i]);
        }
        EXPECT_EQ(box.shown, 1);
        ASSERT_EQ(box.rows.size(), 6);
        EXPECT_EQ(box.rows.mid(3), c.tail);
        EXPECT_EQ(box.rows[0], QStringLiteral("First: (%1, 0, %2)").arg(-1).arg(-c.slope));
    }

    // a click at count 2 is the second point
    QWidget page;
    PlanTarget target;
    OnSurface<InteractiveTargetPlane> tool(&page);
    auto a = click({10, 10});
    tool.mousePressEvent(&target, &a);
    auto b = click({20, 10});
    tool.mousePressEvent(&target, &b);
    EXPECT_EQ(tool.getPointCount(), 4);
}

TEST(MeasureTools, ActionsClonesAndActivation) {
    QWidget page;
    InteractiveTargetDistance distance(nullptr, nullptr);
    InteractiveTargetPlane plane(nullptr, nullptr);
    PlanTarget target;
    EXPECT_EQ(distance.getModeFromPosition(&target, {10, 10}), 0) << "the prototype has no page";
    auto c = click({10, 10});
    EXPECT_FALSE(plane.mousePressEvent(&target, &c));

    std::unique_ptr<QAction> d(distance.createAction(nullptr));
    EXPECT_TRUE(d->isCheckable());
    EXPECT_EQ(d->iconText(), QStringLiteral("Measure Distance"));
    EXPECT_EQ(d->toolTip(), QStringLiteral("Show distance between two selected points on the plot"));
    std::unique_ptr<QAction> p(plane.createAction(nullptr));
    EXPECT_EQ(p->iconText(), QStringLiteral("Define Plane"));
    EXPECT_EQ(p->toolTip(), QStringLiteral("Show plane defined as three points on the plot"));

    InteractiveTargetPlotPage* copy = plane.clone(&page);
    EXPECT_EQ(copy->parent(), &page);
    EXPECT_EQ(copy->getPage(), &page);
    EXPECT_TRUE(dynamic_cast<InteractiveTargetPlane*>(copy));
    QSignalSpy activated(copy, &InteractiveTargetPlotPage::hasBeenActivated);
    copy->onTrigger(false);
    EXPECT_EQ(activated.count(), 0);
    copy->onTrigger(true);
    EXPECT_EQ(activated.count(), 1);
}

} // namespace
