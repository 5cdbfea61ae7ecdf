#pragma once
// The geometry of a single cut plane: one plane through the origin with
// unit normal N0; the front region is d0(p) = (p - origin) . N0 >= 0.
// Built at the origin with N0 = (0, 0, 1), the normal of a level plane.
// Every question is answered with the one-plane clipping of CPPlane.

#include "cassel/CPPlane.h"

namespace morvel3d {

class CPSimple : public CPPlane {
public:
    CPSimple();

    int planeCount() const override { return 1; }
    // Every index names the one plane.
    Orientation3 getOrientation(int) const override { return Orientation3(getNormal(0)); }
    // N0 = a (b is not used).
    void initialize(const DVect3& origin, const DVect3& a, const DVect3& b) override;

    bool isSolidOnSurface(const CPFaceArray& solid, CPFaceArray* out) const override;
    bool doesVertexListCrossSurface(const CPVertexArray& vertices) const override;
    bool isFaceOnFrontside(const CPFace& face, CPFaceArray* out) const override;
    bool isFaceOnBackside(const CPFace& face, CPFaceArray* out) const override;
    bool isFaceOnSurface(const CPFace& face, CPEdgeArray* out) const override;
    bool isEdgeOnFrontside(const CPEdge& edge, CPEdgeArray* out) const override;
    bool isEdgeOnBackside(const CPEdge& edge, CPEdgeArray* out) const override;
    bool isEdgeOnSurface(const CPEdge& edge, CPVertexArray* out) const override;
    bool isVertexOnFrontside(const CPVertex& vertex) const override;
    double shortestDistance(const CPVertex& vertex) const override;
};

} // namespace morvel3d
