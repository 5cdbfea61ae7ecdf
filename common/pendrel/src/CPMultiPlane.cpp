/*
 * Cuts faces, edges and solids by several planes through one origin, with the region of no
 * negative distance as the front and the rest as behind. The free functions do the work on a
 * CPPlane, and the CPMultiPlane methods at the end forward to them, passing inwardVectors() where
 * a result must be trimmed to the cut surface. The edge cuts judge the end points first and only
 * then ask the geometry for crossing points, which leads back through isEdgeOnSurface. Results are
 * appended to the caller's array.
 */
#include "CPMultiPlane.h"

#include <algorithm>
#include <cmath>

namespace morvel3d::multiplane {

namespace {

// Whether p is behind some plane that q is also behind.
bool behindSamePlane(const CPPlane& g, const DVect3& p, const DVect3& q) {
    // Sharing one such plane puts the whole segment between p and q behind it, as a half-space is
    // convex. With planes x and y, (-1, 2) and (2, -1) are both behind but share no plane, and
    // their segment passes (0.5, 0.5) in front.
    for (int i = 0; i < g.planeCount(); ++i)
        if (g.distance(i, p) < 0 && g.distance(i, q) < 0) return true;
    return false;
}

// Distance to the nearest plane, unsigned.
double nearest(const CPPlane& g, const DVect3& p) {
    // Plane 0 seeds the minimum, so the geometry must have at least one plane.
    double m = std::abs(g.distance(0, p));
    for (int i = 1; i < g.planeCount(); ++i)
        m = std::min(m, std::abs(g.distance(i, p)));
    return m;
}

// The pieces of face behind the geometry: plane by plane, the front part
// and then the back part, so the pieces come in the binary order of
// front (0) and behind (1) with "front of all" left out.
void backPieces(const CPPlane& g, const CPFace& face, int plane, bool anyBehind, CPFaceArray* out) {
    // The face has now been clipped to one side of every plane. A piece that took the front side
    // each time belongs to the front region and is dropped.
    if (plane == g.planeCount()) {
        if (anyBehind) {
            CPFace piece(face);
            out->push_back(piece);
        }
        return;
    }
    for (int side = 0; side < 2; ++side) {
        // Negating the normal turns the back half into a front half, so one clip routine serves
        // both sides. A side with nothing left ends its branch of the recursion.
        const DVect3 n = side == 0 ? g.getNormal(plane) : -g.getNormal(plane);
        CPFace part(face.tag);
        if (!CPPlane::isFaceOnPlaneFrontside(g.getOrigin(), n, face, &part)) continue;
        backPieces(g, part, plane + 1, anyBehind || side == 1, out);
    }
}

// Clips a segment within plane i by its inward vectors in turn.
bool clipWithin(const CPPlane& g, const Inward& in, int plane, const CPEdge& edge, CPEdge* out) {
    // The result is written only after the last clip, so a segment that is cut away leaves out
    // untouched.
    CPEdge cur = edge;
    for (int k = 0; k < in.count; ++k) {
        CPEdge next;
        if (!CPPlane::isEdgeOnPlaneFrontside(g.getOrigin(), *in.vectors[plane][k], cur, &next)) return false;
        cur = next;
    }
    *out = cur;
    return true;
}

} // namespace

// Planes are taken as unbounded here, so true can also come from points that straddle a plane away
// from the cut surface: with planes x and y, (1, -1) and (-1, -1) give true. A distance of 0
// counts as front.
bool vertexListCrosses(const CPPlane& g, const CPVertexArray& v) {
    if (v.size() < 2) return false;
    for (int i = 0; i < g.planeCount(); ++i) {
        const bool first = g.distance(i, v[0].position) < 0;
        for (std::size_t k = 1; k < v.size(); ++k)
            if ((g.distance(i, v[k].position) < 0) != first) return true;
    }
    return false;
}

bool inFront(const CPPlane& g, const DVect3& p) {
    for (int i = 0; i < g.planeCount(); ++i)
        if (g.distance(i, p) < 0) return false;
    return true;
}

// The minimum is signed: distances 4 and -2 give -2, so a negative result means behind at least
// one plane.
double shortest(const CPPlane& g, const DVect3& p) {
    double m = g.distance(0, p);
    for (int i = 1; i < g.planeCount(); ++i)
        m = std::min(m, g.distance(i, p));
    return m;
}

bool faceFront(const CPPlane& g, const CPFace& face, CPFaceArray* out) {
    CPFace cur = face;
    for (int i = 0; i < g.planeCount(); ++i) {
        // Each plane clips what the one before it left. Only the face from the last plane is
        // handed out, so only that one carries the tag.
        CPFace next(i + 1 == g.planeCount() ? face.tag : QVariant());
        if (!CPPlane::isFaceOnPlaneFrontside(g.getOrigin(), g.getNormal(i), cur, &next)) return false;
        cur = next;
    }
    out->push_back(cur);
    return true;
}

bool faceBack(const CPPlane& g, const CPFace& face, CPFaceArray* out) {
    backPieces(g, face, 0, false, out);
    return true;
}

bool faceSurface(const CPPlane& g, const Inward& in, const CPFace& face, CPEdgeArray* out) {
    bool any = false;
    for (int i = 0; i < g.planeCount(); ++i) {
        CPEdge seg, kept;
        if (!CPPlane::isFaceOnPlane(g.getOrigin(), g.getNormal(i), face, &seg)) continue;
        // The section with the unbounded plane is trimmed to the part that borders the front
        // region, which may leave nothing.
        if (!clipWithin(g, in, i, seg, &kept)) continue;
        out->push_back(kept);
        any = true;
    }
    return any;
}

bool edgeSurface(const CPPlane& g, const Inward& in, const CPEdge& edge, CPVertexArray* out) {
    bool any = false;
    for (int i = 0; i < g.planeCount(); ++i) {
        CPVertex x;
        if (!CPPlane::isEdgeOnPlane(g.getOrigin(), g.getNormal(i), edge, &x)) continue;
        bool onSurface = true;
        // A point needs no clipping, only a sign test along the plane's inward vectors. Zero
        // passes, so a crossing on a shared axis can be added once for each plane that meets
        // there.
        for (int k = 0; k < in.count && onSurface; ++k)
            onSurface = (x.position - g.getOrigin()).dot(*in.vectors[i][k]) >= 0;
        if (!onSurface) continue;
        out->push_back(x);
        any = true;
    }
    return any;
}

bool edgeFront(const CPPlane& g, const CPEdge& edge, CPEdgeArray* out) {
    const DVect3& p1 = edge.first.position;
    const DVect3& p2 = edge.second.position;
    if (inFront(g, p1) && inFront(g, p2)) {
        out->push_back(edge);
        return true;
    }
    // Past this test either one end is in front and the other behind, or the ends are behind
    // different planes, so the crossing points must settle it.
    if (behindSamePlane(g, p1, p2)) return false;
    CPVertexArray x;
    // Asked through the virtual method because this function is not given the inward vectors. The
    // points are already limited to the cut surface.
    g.isEdgeOnSurface(edge, &x);
    switch (x.size()) {
    case 2:
        out->push_back(CPEdge(x[0], x[1]));
        return true;
    case 1: {
        bool keepFirst;
        // The end farther from its nearest plane decides, since rounding easily upsets the sign of
        // a distance close to 0. For planes x and y, (3, 4) gives 3 and (2, -1) gives 1, so the
        // first end decides and is kept up to the crossing at (2.2, 0).
        if (nearest(g, p1) > nearest(g, p2))
            keepFirst = inFront(g, p1);
        else
            keepFirst = !inFront(g, p2);
        out->push_back(CPEdge(keepFirst ? edge.first : edge.second, x[0]));
        return true;
    }
    case 0:
        // Without a crossing the midpoint speaks for the whole edge. From (-3, 1) to (1, -3) both
        // planes are met outside the cut surface, and the midpoint (-1, -1) is behind.
        if (!inFront(g, (p1 + p2) * 0.5)) return false;
        out->push_back(edge);
        return true;
    default:
        return false;
    }
}

bool edgeBack(const CPPlane& g, const CPEdge& edge, CPEdgeArray* out) {
    const DVect3& p1 = edge.first.position;
    const DVect3& p2 = edge.second.position;
    // The tests mirror edgeFront with the answers swapped: a shared plane keeps the whole edge,
    // two front ends keep nothing.
    if (behindSamePlane(g, p1, p2)) {
        out->push_back(edge);
        return true;
    }
    if (inFront(g, p1) && inFront(g, p2)) return false;
    CPVertexArray x;
    g.isEdgeOnSurface(edge, &x);
    switch (x.size()) {
    case 2:
        // Crossings come in plane order, not in order along the edge, so the distance from the
        // first end tells which one belongs to it. From (-1, 3) to (3, -1) they are (0, 2) and (2,
        // 0), and the first end takes (0, 2).
        if ((p1 - x[0].position).mag() < (p1 - x[1].position).mag()) {
            out->push_back(CPEdge(edge.first, x[0]));
            out->push_back(CPEdge(edge.second, x[1]));
        } else {
            out->push_back(CPEdge(edge.second, x[0]));
            out->push_back(CPEdge(edge.first, x[1]));
        }
        return true;
    case 1: {
        bool keepSecond;
        // The farther end decides as in edgeFront, but here the end that is behind is kept.
        if (nearest(g, p1) > nearest(g, p2))
            keepSecond = inFront(g, p1);
        else
            keepSecond = !inFront(g, p2);
        out->push_back(CPEdge(keepSecond ? edge.second : edge.first, x[0]));
        return true;
    }
    case 0:
        if (inFront(g, (p1 + p2) * 0.5)) return false;
        out->push_back(edge);
        return true;
    default:
        return false;
    }
}

bool solidSurface(const CPPlane& g, const Inward& in, const CPFaceArray& solid, CPFaceArray* out) {
    bool any = false;
    for (int i = 0; i < g.planeCount(); ++i) {
        CPEdgeArray edges;
        if (!CPPlane::isFaceListOnPlane(g.getOrigin(), g.getNormal(i), solid, &edges)) continue;
        CPFaceArray sections;
        // The cut of the solid comes as separate edges, which must be joined into faces before the
        // inward vectors can trim them.
        CPPlane::createFacesFromEdges(edges, g.getNormal(i), &sections);
        for (const CPFace& section : sections) {
            CPFace cur = section;
            bool kept = true;
            for (int k = 0; k < in.count && kept; ++k) {
                CPFace next(section.tag);
                kept = CPPlane::isFaceOnPlaneFrontside(g.getOrigin(), *in.vectors[i][k], cur, &next);
                cur = next;
            }
            if (!kept) continue;
            out->push_back(cur);
            any = true;
        }
        // Must stay after the loop, which still reads the sections.
        clearCutPlaneFaces(&sections);
    }
    return any;
}

DVect3 normalise(const DVect3& w) {
    // The cross product of parallel normals has length 0, and dividing by it would give NaN
    // components.
    const double m = w.mag();
    return m > 0 ? w / m : w;
}

} // namespace morvel3d::multiplane

namespace morvel3d {

// The Inward is built for each call and points into this object, so it is used only during the
// call.
bool CPMultiPlane::isSolidOnSurface(const CPFaceArray& solid, CPFaceArray* out) const {
    return multiplane::solidSurface(*this, inwardVectors(), solid, out);
}
bool CPMultiPlane::doesVertexListCrossSurface(const CPVertexArray& v) const {
    return multiplane::vertexListCrosses(*this, v);
}
bool CPMultiPlane::isFaceOnFrontside(const CPFace& f, CPFaceArray* out) const {
    return multiplane::faceFront(*this, f, out);
}
bool CPMultiPlane::isFaceOnBackside(const CPFace& f, CPFaceArray* out) const {
    return multiplane::faceBack(*this, f, out);
}
bool CPMultiPlane::isFaceOnSurface(const CPFace& f, CPEdgeArray* out) const {
    return multiplane::faceSurface(*this, inwardVectors(), f, out);
}
bool CPMultiPlane::isEdgeOnFrontside(const CPEdge& e, CPEdgeArray* out) const {
    return multiplane::edgeFront(*this, e, out);
}
bool CPMultiPlane::isEdgeOnBackside(const CPEdge& e, CPEdgeArray* out) const {
    return multiplane::edgeBack(*this, e, out);
}
bool CPMultiPlane::isEdgeOnSurface(const CPEdge& e, CPVertexArray* out) const {
    return multiplane::edgeSurface(*this, inwardVectors(), e, out);
}
bool CPMultiPlane::isVertexOnFrontside(const CPVertex& v) const { return multiplane::inFront(*this, v.position); }
double CPMultiPlane::shortestDistance(const CPVertex& v) const { return multiplane::shortest(*this, v.position); }

} // namespace morvel3d
