/*
 * Supplies the three-point kind of the picking tool and works out the plane through the picks. The
 * base class fills point_ and count_; the result box and the drawing both derive the normal with
 * normalOf and upwardUnit, so they show the same one.
 */
#include "InteractiveTargetPlane.h"

#include "cassel/CutPlaneObject.h"
#include "cassel/InformationBox.h"
#include "cassel/RenderTarget.h"
#include "gorsk/Orientation3.h"

#include <QAction>

#include <cmath>

namespace morvel3d {

namespace {
constexpr double degree = 0.017453292519943295;

// Points (0,0,0), (1,0,0) and (0,1,0) give (0,0,1); points on one line give a zero vector.
DVect3 normalOf(const DVect3& a, const DVect3& b, const DVect3& c) { return (b - a).cross(c - a); }

// The orientation's normal, taken from n itself rather than back from its
// angles (no round-off in the components that are zero); level for a zero
// n.
DVect3 upwardUnit(const DVect3& n) {
    const double m = n.mag();
    // Written as a negation so that a NaN length also lands here, along with zero and infinite
    // ones, before the division below.
    if (!(m > 0.0) || !std::isfinite(m)) return Orientation3(n).getNormal();
    // A normal pointing down is turned round; one with z = 0 keeps the direction the pick order
    // gave it.
    return n.z() < 0.0 ? -n / m : n / m;
}
} // namespace

InteractiveTargetPlane::InteractiveTargetPlane(QObject* parent, QObject* page)
    : InteractiveTargetPoints(parent, page, 3) {}

InteractiveTargetPlane::~InteractiveTargetPlane() = default;

InteractiveTargetPlotPage* InteractiveTargetPlane::clone(QObject* page) const {
    return new InteractiveTargetPlane(page, page);
}

QAction* InteractiveTargetPlane::createAction(QObject* parent) const {
    auto* action = new QAction(parent);
    QIcon icon;
    icon.addFile(QStringLiteral(":/Icons/defineplane_active.png"), QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(QStringLiteral(":/Icons/defineplane_normal.png"), QSize(), QIcon::Normal, QIcon::Off);
    action->setIcon(icon);
    action->setCheckable(true);
    action->setIconText(tr("Define Plane"));
    action->setToolTip(tr("Show plane defined as three points on the plot"));
    return action;
}

void InteractiveTargetPlane::fillResult(InformationBox* box, const DVect3& first, const DVect3& second,
                                        const DVect3& third) {
    const DVect3 n = normalOf(first, second, third);
    const Orientation3 o(n);
    box->addVector(tr("First:"), first);
    box->addVector(tr("Second:"), second);
    box->addVector(tr("Third:"), third);
    box->addVector(tr("Normal:"), upwardUnit(n));
    box->addEntry(tr("Dip:"), InformationBox::number(o.getDip() / degree));
    box->addEntry(tr("Dip Direction:"), InformationBox::number(o.getDipDirection() / degree));
}

void InteractiveTargetPlane::interactiveRender(RenderTarget* target) {
    if (!target) return;
    const double r = markRadius(target);
    if (count_ >= 1) renderSphere(target, point_[0], r);
    if (count_ >= 3) renderSphere(target, point_[1], r);
    // A plane needs the third point, which is placed from count 5 on, while following or fixed.
    if (count_ < 5) return;
    renderSphere(target, point_[2], r);
    // the plane through the first point: a translucent square as wide as
    // the view, its upward unit normal from the orientation
    const DVect3 n = upwardUnit(normalOf(point_[0], point_[1], point_[2]));
    target->pushAll();
    // r is 0.025 of the view's radius, so r * 40 gives that radius back: 100 makes r 2.5 and the
    // size 100.
    CutPlaneObject::renderPlaneSquare(target, point_[0], n, r * 40.0, QColor(0, 160, 255));
    target->popAll();
}

} // namespace morvel3d
