/*
 * Implements the cut-geometry interface for a single plane, held as an origin and normal 0 in the
 * CPPlane base. The queries on solids, faces and edges pass that plane to the base's static
 * functions and append a result when there is one, while vertex queries use the distance to the
 * plane. initialize has to run first, because the queries read the origin and normal it sets.
 */
#pragma once
// A cut geometry of one plane for the tests, answering with the static
// clipping functions of CPPlane.

#include "cassel/CPPlane.h"

namespace testsupport {

using namespace morvel3d;

// One plane, in the way the single cut answers with the static functions.
class HalfSpace : public CPPlane {
public:
    int planeCount() const override { return 1; }
    // One plane needs one normal, so the second direction is ignored.
    void initialize(const DVect3& origin, const DVect3& a, const DVect3&) override {
        setOrigin(origin);
        setNormal(0, a);
    }
    bool isSolidOnSurface(const CPFaceArray& solid, CPFaceArray* out) const override {
        CPEdgeArray edges;
        // Collects the edges where the solid's faces meet the plane, then closes them into faces
        // that cover the cut.
        if (!isFaceListOnPlane(getOrigin(), getNormal(0), solid, &edges)) return false;
        createFacesFromEdges(edges, getNormal(0), out);
        return true;
    }
    bool doesVertexListCrossSurface(const CPVertexArray& v) const override {
        // Compares each vertex with the first, so an empty or single-vertex list never crosses.
        // Distances 0 and 1 count as one side, but 0 and -1 as a crossing.
        for (std::size_t i = 1; i < v.size(); ++i)
            if (isVertexOnFrontside(v[i]) != isVertexOnFrontside(v[0])) return true;
        return false;
    }
    bool isFaceOnFrontside(const CPFace& f, CPFaceArray* out) const override { return clip(f, getNormal(0), out); }
    // The back side is the front side of the same plane with its normal reversed.
    bool isFaceOnBackside(const CPFace& f, CPFaceArray* out) const override { return clip(f, -getNormal(0), out); }
    bool isFaceOnSurface(const CPFace& f, CPEdgeArray* out) const override {
        CPEdge e;
        if (!isFaceOnPlane(getOrigin(), getNormal(0), f, &e)) return false;
        out->push_back(e);
        return true;
    }
    bool isEdgeOnFrontside(const CPEdge& e, CPEdgeArray* out) const override { return cut(e, getNormal(0), out); }
    bool isEdgeOnBackside(const CPEdge& e, CPEdgeArray* out) const override { return cut(e, -getNormal(0), out); }
    bool isEdgeOnSurface(const CPEdge& e, CPVertexArray* out) const override {
        CPVertex x;
        if (!isEdgeOnPlane(getOrigin(), getNormal(0), e, &x)) return false;
        out->push_back(x);
        return true;
    }
    bool isVertexOnFrontside(const CPVertex& v) const override { return distance(0, v.position) >= 0; }
    double shortestDistance(const CPVertex& v) const override { return distance(0, v.position); }

private:
    bool clip(const CPFace& f, const DVect3& n, CPFaceArray* out) const {
        // The clipped part starts with the tag of the face it came from, and out grows only if
        // something remains.
        CPFace part(f.tag);
        if (!isFaceOnPlaneFrontside(getOrigin(), n, f, &part)) return false;
        out->push_back(part);
        return true;
    }
    bool cut(const CPEdge& e, const DVect3& n, CPEdgeArray* out) const {
        CPEdge part;
        if (!isEdgeOnPlaneFrontside(getOrigin(), n, e, &part)) return false;
        out->push_back(part);
        return true;
    }
};

} // namespace testsupport
