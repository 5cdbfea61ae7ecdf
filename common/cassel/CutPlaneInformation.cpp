/*
 * Decides which parts of a plot item remain when a plane cuts it, from the active state and the
 * front and back switches. Without an active plane everything is kept, even with both switches
 * off.
 */
#include "cassel/CutPlaneInformation.h"

#include "cassel/CutPlaneObject.h"

namespace morvel3d {

CutPlaneInformation::CutPlaneInformation() = default;

CutPlaneInformation::CutPlaneInformation(CutPlaneObject* plane, bool active, bool onPlane, bool front, bool back)
    : plane_(plane), active_(active), onPlane_(onPlane), front_(front), back_(back) {}

CutPlaneObject* CutPlaneInformation::getPlane() const { return plane_.data(); }

void CutPlaneInformation::setPlane(CutPlaneObject* plane) { plane_ = plane; }

bool CutPlaneInformation::cuts() const { return active_ && plane_; }

// With a cut in force and both switches off, no point is kept.
bool CutPlaneInformation::keeps(const DVect3& point) const {
    if (!cuts()) return true;
    const bool inFront = plane_->isVertexOnFrontside(CPVertex(point));
    return inFront ? front_ : back_;
}

bool CutPlaneInformation::clipFace(const CPFace& face, CPFaceArray* out) const {
    if (!out) return false;
    // both sides drawn: the face stays whole
    if (!cuts() || (front_ && back_)) {
        appendCutPlaneFace(out, face);
        return true;
    }
    // At most one switch is on here, since both on returned above; with neither, nothing is
    // appended and the result is false.
    bool any = false;
    if (front_) any = plane_->isFaceOnFrontside(face, out) || any;
    if (back_) any = plane_->isFaceOnBackside(face, out) || any;
    return any;
}

bool CutPlaneInformation::clipEdge(const CPEdge& edge, CPEdgeArray* out) const {
    if (!out) return false;
    if (!cuts() || (front_ && back_)) {
        out->push_back(edge);
        return true;
    }
    bool any = false;
    if (front_) any = plane_->isEdgeOnFrontside(edge, out) || any;
    if (back_) any = plane_->isEdgeOnBackside(edge, out) || any;
    return any;
}

// Compares which plane object is used, not its geometry, so moving the plane does not make two
// equal settings differ.
bool CutPlaneInformation::operator==(const CutPlaneInformation& o) const {
    return plane_ == o.plane_ && active_ == o.active_ && onPlane_ == o.onPlane_ && front_ == o.front_ &&
           back_ == o.back_;
}

} // namespace morvel3d
