#pragma once
// What the wedge and the octant share: the regions of several planes through
// one origin, the edge cuts decided from the end points' distances before
// any crossing point is sought, the backside pieces of a face, and the
// cut-surface section of a solid clipped within each plane by its inward
// vectors. Internal to the geometries.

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

} // namespace morvel3d::multiplane
