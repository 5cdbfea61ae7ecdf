#pragma once
// What the wedge and the octant share: the regions of several planes through
// one origin, the edge cuts decided from the end points' distances before
// any crossing point is sought, the backside pieces of a face, and the
// cut-surface section of a solid clipped within each plane by its inward
// vectors. Internal to the geometries: CPMultiPlane answers every region
// and surface query through these functions, its kinds give the planes and
// their inward vectors.

#include "cassel/CPPlane.h"

namespace morvel3d::multiplane {

// Each plane's inward vectors (count per plane, at most two).
struct Inward {
    const DVect3* vectors[CPPlane::maximumPlanes][2];
    int count;
};

bool vertexListCrosses(const CPPlane& g, const CPVertexArray& vertices);
bool inFront(const CPPlane& g, const DVect3& p);
double shortest(const CPPlane& g, const DVect3& p);
bool faceFront(const CPPlane& g, const CPFace& face, CPFaceArray* out);
bool faceBack(const CPPlane& g, const CPFace& face, CPFaceArray* out);
bool faceSurface(const CPPlane& g, const Inward& in, const CPFace& face, CPEdgeArray* out);
bool edgeSurface(const CPPlane& g, const Inward& in, const CPEdge& edge, CPVertexArray* out);
bool edgeFront(const CPPlane& g, const CPEdge& edge, CPEdgeArray* out);
bool edgeBack(const CPPlane& g, const CPEdge& edge, CPEdgeArray* out);
bool solidSurface(const CPPlane& g, const Inward& in, const CPFaceArray& solid, CPFaceArray* out);

// w / |w|; a zero vector stays zero.
DVect3 normalise(const DVect3& w);

} // namespace morvel3d::multiplane

namespace morvel3d {

// Several planes through one origin; the front region is where every
// distance is >= 0 and isFaceOnBackside gives the pieces behind at least one
// plane in the binary order of front/behind over the planes (first plane
// most significant). True even when no piece was added.
class CPMultiPlane : public CPPlane {
public:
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

protected:
    // Each plane's inward vectors, pointing into the kind's own members.
    virtual multiplane::Inward inwardVectors() const = 0;
};

} // namespace morvel3d
