/*
 * Keeps two planes through one origin and lets the angle between them be typed or dragged as one
 * value. That angle is not stored: it is worked out from the two normals, and changing it turns
 * plane 2 through setNormal2, so the usual signals follow. Drawing and hit testing build the
 * handle from the same expression and must stay alike. getModeFromPosition decides whether the
 * handle is meant and leaves this in wedgeAngleHandleActive_, which interactiveMove reads during
 * the drag.
 */
#include "CutPlaneObjectWedge.h"

#include "CPWedge.h"
#include "CutPlaneSupport.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/GlConstants.h"
#include "cassel/RenderTarget.h"
#include "cassel/Utility.h"

#include <algorithm>
#include <cmath>

namespace morvel3d {

namespace {
constexpr double pi = 3.14159265358979323846;
} // namespace

CutPlaneObjectWedge::CutPlaneObjectWedge(QObject* parent) : CutPlaneObjectPlanes(new CPWedge, parent) {}

CutPlaneObjectWedge::~CutPlaneObjectWedge() = default;

double CutPlaneObjectWedge::getWedgeAngle() const {
    // Rounding can take the product of two equal unit normals just above 1, where acos would
    // return NaN; the clamp prevents that.
    const double c = std::clamp(getNormal(0).dot(getNormal(1)), -1.0, 1.0);
    return 180.0 - std::acos(c) * 180.0 / pi;
}

void CutPlaneObjectWedge::emitPlane(int plane, bool normal, bool dip, bool dipDirection) {
    if (plane == 0) {
        if (normal) emit normal1Changed(getNormalUser(0));
        if (dip) emit dip1Changed(getDip(0));
        if (dipDirection) emit dipDirection1Changed(getDipDirection(0));
    } else {
        if (normal) emit normal2Changed(getNormalUser(1));
        if (dip) emit dip2Changed(getDip(1));
        if (dipDirection) emit dipDirection2Changed(getDipDirection(1));
    }
    // Sent for a change of either plane and of any value, since the angle depends on both normals.
    emit wedgeAngleChanged(getWedgeAngle());
}

void CutPlaneObjectWedge::setNormal1(const DVect3& n) { setNormalOf(0, n); }
void CutPlaneObjectWedge::setDip1(const double& d) { setDipOf(0, d); }
void CutPlaneObjectWedge::setDipDirection1(const double& d) { setDipDirectionOf(0, d); }
void CutPlaneObjectWedge::setNormal2(const DVect3& n) { setNormalOf(1, n); }
void CutPlaneObjectWedge::setDip2(const double& d) { setDipOf(1, d); }
void CutPlaneObjectWedge::setDipDirection2(const double& d) { setDipDirectionOf(1, d); }

void CutPlaneObjectWedge::setWedgeAngle(const double& w) {
    const double current = getWedgeAngle();
    if (w == current || !std::isfinite(w)) return;
    const DVect3 a = getNormal(0).cross(getNormal(1)).unit();
    // The normals stand 180 - current apart, and a positive turn about N1 x N2 moves N2 away from
    // N1. Going from 90 to 60 turns by +30 degrees: the normals end 120 apart, which is a wedge of
    // 60.
    const double theta = (current - w) * pi / 180.0;
    // plane 2 reported like any other change, so the controls show it
    setNormal2(utility::rotateAbout(a, getNormal(1), theta));
}

AWList CutPlaneObjectWedge::addControls(QWidget* parent) {
    AWList rows = CutPlaneObject::addControls(parent);
    // Takes the plane's number as shown to the user, 1 or 2, not its index.
    rows << cutsupport::addPlaneRows(this, 1, QStringLiteral("first"), QStringLiteral("wedge"), parent);
    rows << cutsupport::addPlaneRows(this, 2, QStringLiteral("second"), QStringLiteral("wedge"), parent);
    AttributeWidget* angle = AttributeWidget::addRow(
        tr("Wedge Angle"), tr("Specifies\\indicates the angle formed at the intersection of the wedge planes"), parent);
    angle->addDoubleTool(getWedgeAngle(), -360, 360);
    angle->doubleConnect(this, SLOT(setWedgeAngle(const double&)), SIGNAL(wedgeAngleChanged(const double&)));
    rows << angle;
    return rows;
}

QStringList CutPlaneObjectWedge::getHelp() const {
    return CutPlaneObject::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_cutplaneobjectwedge.txt"));
}

void CutPlaneObjectWedge::interactiveRender(RenderTarget* target) {
    if (!target) return;
    const DVect3 n1 = getNormal(0), n2 = getNormal(1), o = getOrigin();
    const double s = 2.0 * cutsupport::viewRadius(target);
    const DVect3 a = n1.cross(n2).unit();
    // With N1 along x and N2 along y the edge runs along z, so d1 points along y and d2 along x,
    // each into the kept side of the other plane. Swapping the factors of a cross product would
    // draw that half on the cut-away side.
    const DVect3 d1 = a.cross(n1) * s; // in plane 1, towards the front of plane 2
    const DVect3 d2 = n2.cross(a) * s; // in plane 2, towards the front of plane 1
    const DVect3 lo = o - a * s, hi = o + a * s;

    target->pushAll();
    cutsupport::setPreviewState(target);
    target->begin(RenderTarget::Quads);
    for (const DVect3& d : {d1, d2}) {
        target->setVertex(lo);
        target->setVertex(hi);
        target->setVertex(hi + d);
        target->setVertex(lo + d);
    }
    target->end();
    target->setColor(QColor(Qt::blue), 200);
    target->setLineWidth(1.0);
    // Without the depth test the lines stay visible behind the model and the translucent faces.
    target->setState(glDepthTest, false);
    target->begin(RenderTarget::Lines);
    target->setVertex(lo);
    target->setVertex(hi);
    target->setVertex(o);
    target->setVertex(o + d1);
    target->end();
    target->setupInteractive1();
    target->begin(RenderTarget::Lines); // the wedge-angle handle
    target->setVertex(o);
    target->setVertex(o + d2);
    target->end();
    target->setState(glDepthTest, true);
    cutsupport::renderOrigin(target, originOnViewport(target));
    target->popAll();
    // Called after popAll, so the base draws with the caller's state and not with the settings
    // made above.
    CutPlaneObject::interactiveRender(target);
}

int CutPlaneObjectWedge::getModeFromPosition(RenderTarget* target, const QPoint& pos) {
    // Cleared before any return, so a hit from an earlier pointer position cannot turn a later
    // drag into an angle change.
    wedgeAngleHandleActive_ = false;
    const int mode = CutPlaneObject::getModeFromPosition(target, pos);
    if (!target || mode == moveMode) return mode;
    const DVect3 n1 = getNormal(0), n2 = getNormal(1), o = getOrigin();
    const double s = 2.0 * cutsupport::viewRadius(target);
    const DVect3 ow = target->realToWindow(o);
    const DVect3 ew = target->realToWindow(o + n2.cross(n1.cross(n2).unit()) * s);
    const DVect2 d(ew.x() - ow.x(), ew.y() - ow.y());
    const double length = d.mag();
    // A handle seen end-on has no length on screen. Dividing by 1 then leaves u zero instead of
    // NaN, and g is 0, short of the distance t.
    const DVect2 u = d * (1.0 / (length > 0.0 ? length : 1.0));
    const QSize window = target->getWindowSize();
    const DVect2 p(pos.x() - ow.x(), (window.height() - 1 - pos.y()) - ow.y()); // window y up
    // h is the pointer's distance sideways from the handle's line and g its distance along it,
    // both in pixels. In a window 1280 wide t is 20, so a handle 300 long is caught from g = 20 to
    // 320 with h within 20 either way.
    const double h = u.x() * p.y() - u.y() * p.x();
    const double g = p.x() * u.x() + p.y() * u.y();
    const int t = window.width() / 64;
    if (std::abs(h) <= t && t <= g && g <= length + t) {
        wedgeAngleHandleActive_ = true;
        setInteractiveMessage(tr("Left Drag: Change Wedge Angle"));
        return moveMode;
    }
    return mode;
}

void CutPlaneObjectWedge::interactiveMove(RenderTarget* target) {
    if (getMode() != moveMode || !wedgeAngleHandleActive_ || !target || !isDragging()) {
        CutPlaneObject::interactiveMove(target);
        return;
    }
    // the angle swept round the origin's screen point, in viewport pixels (y up)
    const DVect2 c = originOnViewport(target);
    const DVect2 press = target->windowToViewport(getPressPoint()) - c;
    const DVect2 now = target->windowToViewport(getCurrentPoint()) - c;
    const double a0 = std::atan2(press.y(), press.x());
    double a1 = std::atan2(now.y(), now.x());
    // Brings the sweep into one turn counted from the press: from 170 to -170 degrees the second
    // becomes 190, a sweep of 20. Going back from 10 to 0 gives 350, which leaves the plane where
    // -10 would.
    while (a0 > a1)
        a1 += 2.0 * pi;
    double delta = a1 - a0;
    const DVect3 k = getNormal(0).cross(getNormal(1));
    // Screen angles are counted as the viewer sees them, so the sign flips when the edge axis
    // points against the view normal; otherwise the plane would turn against the pointer.
    if (k.dot(cutsupport::viewNormal(target)) < 0.0) delta = -delta;
    // The sweep is measured from the press, so it is applied to the normal held at the press.
    // Applied to the present normal, it would add up with each move.
    setNormal2(utility::rotateAbout(k, getStartNormal(1), delta));
}

} // namespace morvel3d
