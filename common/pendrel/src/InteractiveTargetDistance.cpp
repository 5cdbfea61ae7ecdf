/*
 * Supplies the two-point kind of the picking tool: its action, its result rows and its drawing.
 * The base class moves count_ and point_ as the pointer moves and clicks arrive; interactiveRender
 * and fillResult only read them.
 */
#include "InteractiveTargetDistance.h"

#include "cassel/InformationBox.h"
#include "cassel/RenderTarget.h"
#include "gorsk/Orientation3.h"

#include <QAction>

namespace morvel3d {

namespace {
constexpr double degree = 0.017453292519943295;
}

InteractiveTargetDistance::InteractiveTargetDistance(QObject* parent, QObject* page)
    : InteractiveTargetPoints(parent, page, 2) {}

InteractiveTargetDistance::~InteractiveTargetDistance() = default;

InteractiveTargetPlotPage* InteractiveTargetDistance::clone(QObject* page) const {
    // The page serves both as the copy's parent, which deletes it, and as the page it works on.
    return new InteractiveTargetDistance(page, page);
}

QAction* InteractiveTargetDistance::createAction(QObject* parent) const {
    auto* action = new QAction(parent);
    QIcon icon;
    icon.addFile(QStringLiteral(":/Icons/measure_active.png"), QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(QStringLiteral(":/Icons/measure_normal.png"), QSize(), QIcon::Normal, QIcon::Off);
    action->setIcon(icon);
    action->setCheckable(true);
    action->setIconText(tr("Measure Distance"));
    action->setToolTip(tr("Show distance between two selected points on the plot"));
    return action;
}

void InteractiveTargetDistance::fillResult(InformationBox* box, const DVect3& begin, const DVect3& end) {
    // Directed from begin to end, so swapping the points turns the azimuth round and changes the
    // sign of the plunge.
    const DVect3 d = end - begin;
    box->addVector(tr("Begin:"), begin);
    box->addVector(tr("End:"), end);
    box->addEntry(tr("Distance:"), InformationBox::number(d.mag()));
    // of the direction from begin to end, plunge positive downward
    box->addEntry(tr("Azimuth (from +Y in degrees):"),
                  InformationBox::number(Orientation3::getAzimuthFromNorm(d) / degree));
    // The angle comes in radians; dividing by the radians in one degree gives degrees.
    box->addEntry(tr("Plunge (from XY plane in degrees):"),
                  InformationBox::number(Orientation3::getPlungeFromNorm(d) / degree));
}

void InteractiveTargetDistance::interactiveRender(RenderTarget* target) {
    if (!target) return;
    const double r = markRadius(target);
    if (count_ >= 1) renderSphere(target, point_[0], r);
    // At count 2 the end isn't placed yet and point_[1] may hold an old pick, so the second mark
    // and the line wait for 3.
    if (count_ >= 3) {
        renderSphere(target, point_[1], r);
        target->setupInteractive1();
        target->begin(RenderTarget::Lines);
        target->setVertex(point_[0]);
        target->setVertex(point_[1]);
        target->end();
    }
}

} // namespace morvel3d
