#include "CPWedge.h"

#include "CPMultiPlane.h"

namespace morvel3d {

namespace {
DVect3 normalise(const DVect3& w) {
    const double m = w.mag();
    return m > 0 ? w / m : w;
}
} // namespace

CPWedge::CPWedge() {
    setNormal(0, DVect3(1, 0, 0));
    setNormal(1, DVect3(0, 1, 0));
}

Orientation3 CPWedge::getOrientation(int index) const { return Orientation3(getNormal(index == 1 ? 1 : 0)); }

void CPWedge::updateAxes() {
    axis01_ = normalise(getNormal(1).cross(getNormal(0)));
    inward01_ = getNormal(0).cross(axis01_);
    inward10_ = axis01_.cross(getNormal(1));
}

void CPWedge::initialize(const DVect3& origin, const DVect3& a, const DVect3& b) {
    setOrigin(origin);
    setNormal(0, a.cross(b));
    setNormal(1, a);
}

namespace {
multiplane::Inward inwardOf(const CPWedge& w) {
    multiplane::Inward in{};
    in.vectors[0][0] = &w.inward01();
    in.vectors[1][0] = &w.inward10();
    in.count = 1;
    return in;
}
} // namespace

bool CPWedge::isSolidOnSurface(const CPFaceArray& solid, CPFaceArray* out) const {
    return multiplane::solidSurface(*this, inwardOf(*this), solid, out);
}
bool CPWedge::doesVertexListCrossSurface(const CPVertexArray& v) const {
    return multiplane::vertexListCrosses(*this, v);
}
bool CPWedge::isFaceOnFrontside(const CPFace& f, CPFaceArray* out) const {
    return multiplane::faceFront(*this, f, out);
}
bool CPWedge::isFaceOnBackside(const CPFace& f, CPFaceArray* out) const { return multiplane::faceBack(*this, f, out); }
bool CPWedge::isFaceOnSurface(const CPFace& f, CPEdgeArray* out) const {
    return multiplane::faceSurface(*this, inwardOf(*this), f, out);
}
bool CPWedge::isEdgeOnFrontside(const CPEdge& e, CPEdgeArray* out) const {
    return multiplane::edgeFront(*this, e, out);
}
bool CPWedge::isEdgeOnBackside(const CPEdge& e, CPEdgeArray* out) const { return multiplane::edgeBack(*this, e, out); }
bool CPWedge::isEdgeOnSurface(const CPEdge& e, CPVertexArray* out) const {
    return multiplane::edgeSurface(*this, inwardOf(*this), e, out);
}
bool CPWedge::isVertexOnFrontside(const CPVertex& v) const { return multiplane::inFront(*this, v.position); }
double CPWedge::shortestDistance(const CPVertex& v) const { return multiplane::shortest(*this, v.position); }

} // namespace morvel3d
