#include "CPSimple.h"

namespace morvel3d {

CPSimple::CPSimple() { setNormal(0, DVect3(0, 0, 1)); }

void CPSimple::initialize(const DVect3& origin, const DVect3& a, const DVect3&) {
    setOrigin(origin);
    setNormal(0, a);
}

bool CPSimple::isSolidOnSurface(const CPFaceArray& solid, CPFaceArray* out) const {
    CPEdgeArray edges;
    if (!isFaceListOnPlane(getOrigin(), getNormal(0), solid, &edges)) return false;
    createFacesFromEdges(edges, getNormal(0), out);
    return true;
}

bool CPSimple::doesVertexListCrossSurface(const CPVertexArray& v) const {
    if (v.size() < 2) return false;
    const bool first = distance(0, v[0].position) < 0;
    for (std::size_t k = 1; k < v.size(); ++k)
        if ((distance(0, v[k].position) < 0) != first) return true;
    return false;
}

bool CPSimple::isFaceOnFrontside(const CPFace& face, CPFaceArray* out) const {
    CPFace part(face.tag);
    if (!isFaceOnPlaneFrontside(getOrigin(), getNormal(0), face, &part)) return false;
    out->push_back(part);
    return true;
}

bool CPSimple::isFaceOnBackside(const CPFace& face, CPFaceArray* out) const {
    CPFace part(face.tag);
    if (!isFaceOnPlaneFrontside(getOrigin(), -getNormal(0), face, &part)) return false;
    out->push_back(part);
    return true;
}

bool CPSimple::isFaceOnSurface(const CPFace& face, CPEdgeArray* out) const {
    CPEdge seg;
    if (!isFaceOnPlane(getOrigin(), getNormal(0), face, &seg)) return false;
    out->push_back(seg);
    return true;
}

bool CPSimple::isEdgeOnFrontside(const CPEdge& edge, CPEdgeArray* out) const {
    CPEdge part;
    if (!isEdgeOnPlaneFrontside(getOrigin(), getNormal(0), edge, &part)) return false;
    out->push_back(part);
    return true;
}

bool CPSimple::isEdgeOnBackside(const CPEdge& edge, CPEdgeArray* out) const {
    CPEdge part;
    if (!isEdgeOnPlaneFrontside(getOrigin(), -getNormal(0), edge, &part)) return false;
    out->push_back(part);
    return true;
}

bool CPSimple::isEdgeOnSurface(const CPEdge& edge, CPVertexArray* out) const {
    CPVertex x;
    if (!isEdgeOnPlane(getOrigin(), getNormal(0), edge, &x)) return false;
    out->push_back(x);
    return true;
}

bool CPSimple::isVertexOnFrontside(const CPVertex& v) const { return distance(0, v.position) >= 0; }

double CPSimple::shortestDistance(const CPVertex& v) const { return distance(0, v.position); }

} // namespace morvel3d
