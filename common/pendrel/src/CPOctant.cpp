#include "CPOctant.h"

#include "CPMultiPlane.h"

namespace morvel3d {

namespace {
DVect3 normalise(const DVect3& w) {
    const double m = w.mag();
    return m > 0 ? w / m : w;
}
} // namespace

CPOctant::CPOctant() {
    setNormal(0, DVect3(1, 0, 0));
    setNormal(1, DVect3(0, 1, 0));
    setNormal(2, DVect3(0, 0, 1));
}

Orientation3 CPOctant::getOrientation(int index) const {
    return Orientation3(getNormal(index == 2 ? 2 : index == 1 ? 1 : 0));
}

void CPOctant::updateAxes() {
    const DVect3& n0 = getNormal(0);
    const DVect3& n1 = getNormal(1);
    const DVect3& n2 = getNormal(2);
    axis_[0] = normalise(n1.cross(n0));
    axis_[1] = normalise(n2.cross(n0));
    axis_[2] = normalise(n2.cross(n1));
    inward_[0][0] = n0.cross(axis_[0]);
    inward_[0][1] = n0.cross(axis_[1]);
    inward_[1][0] = axis_[0].cross(n1);
    inward_[1][1] = n1.cross(axis_[2]);
    inward_[2][0] = axis_[1].cross(n2);
    inward_[2][1] = axis_[2].cross(n2);
}

void CPOctant::initialize(const DVect3& origin, const DVect3& a, const DVect3& b) {
    setOrigin(origin);
    setNormal(0, a);
    setNormal(1, b);
    setNormal(2, a.cross(b));
}

namespace {
multiplane::Inward inwardOf(const CPOctant& o) {
    multiplane::Inward in{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k)
            in.vectors[i][k] = &o.inward(i, k);
    in.count = 2;
    return in;
}
} // namespace

bool CPOctant::isSolidOnSurface(const CPFaceArray& solid, CPFaceArray* out) const {
    return multiplane::solidSurface(*this, inwardOf(*this), solid, out);
}
bool CPOctant::doesVertexListCrossSurface(const CPVertexArray& v) const {
    return multiplane::vertexListCrosses(*this, v);
}
bool CPOctant::isFaceOnFrontside(const CPFace& f, CPFaceArray* out) const {
    return multiplane::faceFront(*this, f, out);
}
bool CPOctant::isFaceOnBackside(const CPFace& f, CPFaceArray* out) const { return multiplane::faceBack(*this, f, out); }
bool CPOctant::isFaceOnSurface(const CPFace& f, CPEdgeArray* out) const {
    return multiplane::faceSurface(*this, inwardOf(*this), f, out);
}
bool CPOctant::isEdgeOnFrontside(const CPEdge& e, CPEdgeArray* out) const {
    return multiplane::edgeFront(*this, e, out);
}
bool CPOctant::isEdgeOnBackside(const CPEdge& e, CPEdgeArray* out) const { return multiplane::edgeBack(*this, e, out); }
bool CPOctant::isEdgeOnSurface(const CPEdge& e, CPVertexArray* out) const {
    return multiplane::edgeSurface(*this, inwardOf(*this), e, out);
}
bool CPOctant::isVertexOnFrontside(const CPVertex& v) const { return multiplane::inFront(*this, v.position); }
double CPOctant::shortestDistance(const CPVertex& v) const { return multiplane::shortest(*this, v.position); }

} // namespace morvel3d
