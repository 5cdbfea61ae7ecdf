/*
 * Adapts a three-plane cut object to an octant: numbered setters and signals on the outside, plane
 * indices 0 to 2 towards the base class. Setters forward to the base, and emitPlane turns an index
 * plus flags back into the signals of that plane. interactiveRender draws a preview of the corner
 * from the current normals and origin.
 */
#include "CutPlaneObjectOctant.h"

#include "CPOctant.h"
#include "CutPlaneSupport.h"

#include "cassel/AttributeWidget.h"
#include "cassel/GlConstants.h"
#include "cassel/RenderTarget.h"
#include "cassel/Utility.h"

namespace morvel3d {

CutPlaneObjectOctant::CutPlaneObjectOctant(QObject* parent) : CutPlaneObjectPlanes(new CPOctant, parent) {}

CutPlaneObjectOctant::~CutPlaneObjectOctant() = default;

// The values are read back through the getters, so listeners receive the stored state. Index 0
// maps to the signals ending in 1, index 1 to 2, and the default branch serves index 2.
void CutPlaneObjectOctant::emitPlane(int plane, bool normal, bool dip, bool dipDirection) {
    const DVect3 n = getNormalUser(plane);
    const double d = getDip(plane), dd = getDipDirection(plane);
    switch (plane) {
    case 0:
        if (normal) emit normal1Changed(n);
        if (dip) emit dip1Changed(d);
        if (dipDirection) emit dipDirection1Changed(dd);
        break;
    case 1:
        if (normal) emit normal2Changed(n);
        if (dip) emit dip2Changed(d);
        if (dipDirection) emit dipDirection2Changed(dd);
        break;
    default:
        if (normal) emit normal3Changed(n);
        if (dip) emit dip3Changed(d);
        if (dipDirection) emit dipDirection3Changed(dd);
        break;
    }
}

void CutPlaneObjectOctant::setNormal1(const DVect3& n) { setNormalOf(0, n); }
void CutPlaneObjectOctant::setDip1(const double& d) { setDipOf(0, d); }
void CutPlaneObjectOctant::setDipDirection1(const double& d) { setDipDirectionOf(0, d); }
void CutPlaneObjectOctant::setNormal2(const DVect3& n) { setNormalOf(1, n); }
void CutPlaneObjectOctant::setDip2(const double& d) { setDipOf(1, d); }
void CutPlaneObjectOctant::setDipDirection2(const double& d) { setDipDirectionOf(1, d); }
void CutPlaneObjectOctant::setNormal3(const DVect3& n) { setNormalOf(2, n); }
void CutPlaneObjectOctant::setDip3(const double& d) { setDipOf(2, d); }
void CutPlaneObjectOctant::setDipDirection3(const double& d) { setDipDirectionOf(2, d); }

AWList CutPlaneObjectOctant::addControls(QWidget* parent) {
    AWList rows = CutPlaneObject::addControls(parent);
    const QString ordinals[3] = {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
    // addPlaneRows gets the number counted from 1, as in the setter names, so the ordinal is taken
    // at k - 1.
    for (int k = 1; k <= 3; ++k)
        rows << cutsupport::addPlaneRows(this, k, ordinals[k - 1], QStringLiteral("octant"), parent);
    return rows;
}

QStringList CutPlaneObjectOctant::getHelp() const {
    return CutPlaneObject::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_cutplaneobjectoctant.txt"));
}

void CutPlaneObjectOctant::interactiveRender(RenderTarget* target) {
    if (!target) return;
    const DVect3 n1 = getNormal(0), n2 = getNormal(1), n3 = getNormal(2), o = getOrigin();
    const double s = 2.0 * cutsupport::viewRadius(target);
    // the lines where the planes meet, turned so the corner opens towards
    // the front of all three planes
    const double k = n1.cross(n2).dot(n3) >= 0.0 ? s : -s;
    // A cross product of two normals runs along the line shared by their planes. With normals x, y
    // and z the triple product is 1 and the edges are +z, +x and +y. With the third normal at -z
    // it is -1, and the negated k gives -z, +x and +y, so each edge still points to the positive
    // side of its normal. One sign serves all three because cyclic triple products are equal.
    const DVect3 a = n1.cross(n2).unit() * k, b = n2.cross(n3).unit() * k, c = n3.cross(n1).unit() * k;

    target->pushAll();
    cutsupport::setPreviewState(target);
    target->begin(RenderTarget::Quads);
    // Each pair spans one plane: a and b are both perpendicular to n2, a and c to n1, c and b to
    // n3. The vertices go around the parallelogram; another order would make the quad cross
    // itself.
    for (const auto& [p, q] : {std::pair<DVect3, DVect3>{a, b}, {a, c}, {c, b}}) {
        target->setVertex(o);
        target->setVertex(o + p);
        target->setVertex(o + p + q);
        target->setVertex(o + q);
    }
    target->end();
    target->setColor(QColor(Qt::blue), 200);
    target->setLineWidth(1.0);
    // With the depth test off, the edges stay visible through the faces just drawn.
    target->setState(glDepthTest, false);
    target->begin(RenderTarget::Lines);
    for (const DVect3& e : {a, b, c}) {
        target->setVertex(o);
        target->setVertex(o + e);
    }
    target->end();
    cutsupport::renderOrigin(target, originOnViewport(target));
    // Restores the target's state before the base class draws, so the preview settings do not leak
    // into it.
    target->popAll();
    CutPlaneObject::interactiveRender(target);
}

} // namespace morvel3d
