/*
 * Cuts faces, edges and vertices by a plane given as an origin and a normal, using the sign of
 * each corner's distance. The functions that take an origin and normal do the arithmetic; the
 * others call them with the stored origin and normal 0 and append the results to the output array.
 * A distance of zero counts as front, and the back side is found by negating the normal, so
 * geometry lying in the plane belongs to both sides. For a solid's section, each face gives at
 * most one segment, and the segments are then chained into closed polygons.
 */
#include "cassel/CPPlane.h"

#include <cmath>
#include <cstddef>
#include <typeinfo>

namespace morvel3d {

// Position and data use the same t, so a corner made by a cut carries the value that lies linearly
// between its ends; t = 0 gives a and t = 1 gives b.
CPVertex CPVertex::between(const CPVertex& a, const CPVertex& b, double t) {
    CPVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.data = a.data + (b.data - a.data) * t;
    return v;
}

void appendCutPlaneFace(CPFaceArray* faces, const CPFace& face) {
    if (faces) faces->push_back(face);
}

// Empties the face but does not free it; the object still belongs to the caller.
void destroyCutPlaneFace(CPFace* face) {
    if (!face) return;
    face->vertices.clear();
    face->tag = QVariant();
}

void clearCutPlaneFaces(CPFaceArray* faces) {
    if (!faces) return;
    for (CPFace& f : *faces)
        destroyCutPlaneFace(&f);
    faces->clear();
}

// With the normals at zero, every finite point has distance 0 and counts as front until setNormal
// is called.
CPPlane::CPPlane(const DVect3& origin) : origin_(origin) {
    for (DVect3& n : normals_)
        n = DVect3(0, 0, 0);
}

CPPlane::~CPPlane() = default;

void CPPlane::setNormal(int index, const DVect3& normal) {
    if (index < 0 || index >= maximumPlanes) return;
    const double m = normal.mag();
    // Stored normals have unit length, so distance yields true lengths: (0, 0, 4) becomes (0, 0,
    // 1). A zero vector or one without a finite length is stored as zero rather than divided.
    normals_[index] = m > 0 && std::isfinite(m) ? normal / m : DVect3(0, 0, 0);
    updateAxes();
}

// An index out of range falls back to normal 0, so the returned reference always has a target.
const DVect3& CPPlane::getNormal(int index) const { return normals_[index >= 0 && index < maximumPlanes ? index : 0]; }

double CPPlane::distance(int index, const DVect3& p) const { return (p - origin_).dot(getNormal(index)); }

void CPPlane::copy(const CPPlane* other) {
    if (!other || other == this) return;
    origin_ = other->origin_;
    // The origin is taken from another plane in either case, the normals only when the typeids
    // match.
    if (typeid(*other) != typeid(*this)) return;
    for (int i = 0; i < maximumPlanes; ++i)
        normals_[i] = other->normals_[i];
    updateAxes();
}

// Gives only the clipped faces and adds no cap over the cut; the section polygons come from
// isSolidOnSurface.
bool CPPlane::isSolidOnFrontside(const CPFaceArray& solid, CPFaceArray* out) const {
    return isFaceListOnFrontside(solid, out);
}

bool CPPlane::isSolidOnBackside(const CPFaceArray& solid, CPFaceArray* out) const {
    return isFaceListOnBackside(solid, out);
}

bool CPPlane::isFaceListOnFrontside(const CPFaceArray& faces, CPFaceArray* out) const {
    bool any = false;
    // The call stands before any so that it runs for each face; the other way round, || would skip
    // all faces after the first hit. The other list functions rely on the same order.
    for (const CPFace& f : faces)
        any = isFaceOnFrontside(f, out) || any;
    return any;
}

bool CPPlane::isFaceListOnBackside(const CPFaceArray& faces, CPFaceArray* out) const {
    bool any = false;
    for (const CPFace& f : faces)
        any = isFaceOnBackside(f, out) || any;
    return any;
}

bool CPPlane::isFaceListOnSurface(const CPFaceArray& faces, CPEdgeArray* out) const {
    bool any = false;
    for (const CPFace& f : faces)
        any = isFaceOnSurface(f, out) || any;
    return any;
}

bool CPPlane::isOpenFaceListOnFrontside(const CPFaceArray& faces, CPEdgeArray* out) const {
    bool any = false;
    for (const CPFace& f : faces)
        any = isOpenFaceOnFrontside(f, out) || any;
    return any;
}

bool CPPlane::isOpenFaceListOnBackside(const CPFaceArray& faces, CPEdgeArray* out) const {
    bool any = false;
    for (const CPFace& f : faces)
        any = isOpenFaceOnBackside(f, out) || any;
    return any;
}

bool CPPlane::isOpenFaceListOnSurface(const CPFaceArray& faces, CPVertexArray* out) const {
    bool any = false;
    for (const CPFace& f : faces)
        any = isOpenFaceOnSurface(f, out) || any;
    return any;
}

// Treats the vertices as an open chain: four of them give three edges and no closing side, and
// fewer than two give false.
bool CPPlane::isOpenFaceOnFrontside(const CPFace& face, CPEdgeArray* out) const {
    bool any = false;
    for (std::size_t i = 1; i < face.size(); ++i)
        any = isEdgeOnFrontside(CPEdge(face.vertices[i - 1], face.vertices[i]), out) || any;
    return any;
}

bool CPPlane::isOpenFaceOnBackside(const CPFace& face, CPEdgeArray* out) const {
    bool any = false;
    for (std::size_t i = 1; i < face.size(); ++i)
        any = isEdgeOnBackside(CPEdge(face.vertices[i - 1], face.vertices[i]), out) || any;
    return any;
}

bool CPPlane::isOpenFaceOnSurface(const CPFace& face, CPVertexArray* out) const {
    bool any = false;
    for (std::size_t i = 1; i < face.size(); ++i)
        any = isEdgeOnSurface(CPEdge(face.vertices[i - 1], face.vertices[i]), out) || any;
    return any;
}

// Walks the sides in order, keeping front corners and adding a point where a side changes sides.
// For a triangle with distances 2, -2, -2 it keeps the first corner and the points at t = 2 / 4
// and t = -2 / -4, both 0.5. The result is gathered in kept, so out may be the input face, and
// only its vertices are replaced, so its tag survives.
bool CPPlane::isFaceOnPlaneFrontside(const DVect3& origin, const DVect3& normal, const CPFace& face, CPFace* out) {
    if (!out) return false;
    CPVertexArray kept;
    const std::size_t n = face.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CPVertex& a = face.vertices[i];
        const CPVertex& b = face.vertices[(i + 1) % n];
        const double da = (a.position - origin).dot(normal);
        const double db = (b.position - origin).dot(normal);
        if (da >= 0) kept.push_back(a);
        // a crossing at a corner on the plane is that corner, kept once
        if (n > 1 && (da >= 0) != (db >= 0) && da != 0 && db != 0)
            kept.push_back(CPVertex::between(a, b, da / (da - db)));
    }
    // a two-corner face is one segment: its closing side is the same one
    if (n == 2 && kept.size() > 2) {
        // Distances 1 and -1 give the first corner and then the same crossing twice, once per
        // direction; the first two entries are the segment.
        CPVertexArray segment;
        for (std::size_t i = 0; i < 2; ++i)
            segment.push_back(kept[i]);
        kept = segment;
    }
    out->vertices = kept;
    // A polygon needs three corners left, so one that merely touches the plane from behind with a
    // corner or a side is rejected.
    return n >= 3 ? kept.size() >= 3 : !kept.empty();
}

// Finds the segment where a face meets the plane; a convex face has at most two crossings, and the
// loop stops at the second. A side in the plane is reported by the face behind it: distances 0, 0,
// -1 give two crossings and 0, 0, 1 none, so a side shared across the plane is found once. A face
// lying wholly in the plane gives false.
bool CPPlane::isFaceOnPlane(const DVect3& origin, const DVect3& normal, const CPFace& face, CPEdge* out) {
    const std::size_t n = face.size();
    if (n < 2 || !out) return false;
    CPVertex found[2];
    int count = 0;
    for (std::size_t i = 0; i < n && count < 2; ++i) {
        const CPVertex& a = face.vertices[i];
        const CPVertex& b = face.vertices[(i + 1) % n];
        const double da = (a.position - origin).dot(normal);
        const double db = (b.position - origin).dot(normal);
        // The two distances differ whenever this test passes, so the division is never by zero.
        if ((da >= 0) != (db >= 0)) found[count++] = CPVertex::between(a, b, da / (da - db));
        // The closing side of a two-corner face is the same segment again, so it ends with one
        // crossing at most and returns false.
        if (n == 2) break;
    }
    if (count < 2) return false;
    *out = CPEdge(found[0], found[1]);
    return true;
}

bool CPPlane::isEdgeOnPlaneFrontside(const DVect3& origin, const DVect3& normal, const CPEdge& edge, CPEdge* out) {
    if (!out) return false;
    const double d1 = (edge.first.position - origin).dot(normal);
    const double d2 = (edge.second.position - origin).dot(normal);
    if (d1 >= 0 && d2 >= 0) {
        *out = edge;
        return true;
    }
    if (d1 < 0 && d2 < 0) return false;
    // Here exactly one end is in front. The kept end becomes the first of the result, so the
    // direction turns round when that is the second end: distances -1 and 3 give t = 0.25 and an
    // edge from second to the cut.
    const CPVertex x = CPVertex::between(edge.first, edge.second, d1 / (d1 - d2));
    *out = d1 >= 0 ? CPEdge(edge.first, x) : CPEdge(edge.second, x);
    return true;
}

bool CPPlane::isEdgeOnPlane(const DVect3& origin, const DVect3& normal, const CPEdge& edge, CPVertex* out) {
    if (!out) return false;
    const double d1 = (edge.first.position - origin).dot(normal);
    const double d2 = (edge.second.position - origin).dot(normal);
    // An edge with both ends in the plane does not change sides and gives no point.
    if ((d1 >= 0) == (d2 >= 0)) return false;
    *out = CPVertex::between(edge.first, edge.second, d1 / (d1 - d2));
    return true;
}

bool CPPlane::isFaceListOnPlane(const DVect3& origin, const DVect3& normal, const CPFaceArray& solid,
                                CPEdgeArray* edges) {
    bool any = false;
    for (const CPFace& f : solid) {
        CPEdge e;
        if (isFaceOnPlane(origin, normal, f, &e)) {
            // edges may be null when only the answer is wanted.
            if (edges) edges->push_back(e);
            any = true;
        }
    }
    return any;
}

// Joins loose segments into polygons by looking, from the current end, for an unused segment that
// starts or stops there. From A-B, C-B, C-A it goes A, B, then C through the reversed segment, and
// closes on returning to A, which is not stored twice.
void CPPlane::createFacesFromEdges(const CPEdgeArray& edges, const DVect3& normal, CPFaceArray* faces) {
    if (!faces) return;
    const std::size_t n = edges.size();
    // end points closer than this (relative to the coordinates) are one
    double scale = 1.0;
    for (const CPEdge& e : edges)
        scale = std::max({scale, e.first.position.mag(), e.second.position.mag()});
    // Compared with squared distances to avoid roots. A largest magnitude of 1000 gives a
    // tolerance of 1e-6, and the floor of 1.0 on scale keeps it at 1e-9 or more near the origin.
    const double tolerance2 = std::pow(1e-9 * scale, 2);
    auto same = [tolerance2](const CPVertex& a, const CPVertex& b) {
        return (a.position - b.position).mag2() <= tolerance2;
    };
    std::vector<bool> used(n, false);
    // Advances only when a polygon is stored, so the tags of one call run 0, 1, 2 without gaps.
    int number = 0;
    for (std::size_t start = 0; start < n; ++start) {
        if (used[start]) continue;
        used[start] = true;
        CPFace face{QVariant(number)};
        face.addVertex(edges[start].first);
        CPVertex end = edges[start].second;
        bool closed = false;
        for (bool grew = true; grew && !closed;) {
            grew = false;
            if (same(end, face.vertices[0])) {
                closed = true;
                break;
            }
            face.addVertex(end);
            for (std::size_t j = 0; j < n; ++j) {
                if (used[j]) continue;
                if (same(edges[j].first, end)) {
                    end = edges[j].second;
                } else if (same(edges[j].second, end)) {
                    end = edges[j].first;
                } else {
                    continue;
                }
                used[j] = true;
                grew = true;
                break;
            }
        }
        // Open chains and loops of fewer than three corners are dropped; their segments stay
        // marked as used and are not tried again.
        if (!closed || face.size() < 3) continue;
        // Newell's normal of the polygon against the plane's
        DVect3 area(0, 0, 0);
        for (std::size_t i = 0; i < face.size(); ++i)
            area += face.vertices[i].position.cross(face.vertices[(i + 1) % face.size()].position);
        // A counterclockwise unit square in the xy plane sums to (0, 0, 2); against a normal of
        // (0, 0, -1) that gives -2, so its corners are reversed.
        if (area.dot(normal) < 0) {
            CPFace turned(face.tag);
            // Testing before the decrement lets the unsigned index reach 0 without wrapping round.
            for (std::size_t i = face.size(); i-- > 0;)
                turned.addVertex(face.vertices[i]);
            face = turned;
        }
        faces->push_back(face);
        ++number;
    }
}

bool CPPlane::isSolidOnSurface(const CPFaceArray& solid, CPFaceArray* out) const {
    CPEdgeArray edges;
    if (!isFaceListOnPlane(getOrigin(), getNormal(0), solid, &edges)) return false;
    createFacesFromEdges(edges, getNormal(0), out);
    // True means that a face was cut, even when no closed polygon could be built from the
    // segments.
    return true;
}

// Comparing with the first vertex is enough, since any change of side leaves some vertex differing
// from it. Distances 0 and 2 do not cross, 0 and -1 do.
bool CPPlane::doesVertexListCrossSurface(const CPVertexArray& v) const {
    if (v.size() < 2) return false;
    const bool first = distance(0, v[0].position) < 0;
    for (std::size_t k = 1; k < v.size(); ++k)
        if ((distance(0, v[k].position) < 0) != first) return true;
    return false;
}

bool CPPlane::isFaceOnFrontside(const CPFace& face, CPFaceArray* out) const {
    // The clipped piece starts with the tag of its source face, which the clipping leaves alone.
    CPFace part(face.tag);
    if (!isFaceOnPlaneFrontside(getOrigin(), getNormal(0), face, &part)) return false;
    out->push_back(part);
    return true;
}

bool CPPlane::isFaceOnBackside(const CPFace& face, CPFaceArray* out) const {
    CPFace part(face.tag);
    // A face lying in the plane passes here as well as on the front, because its distances are 0
    // under either normal.
    if (!isFaceOnPlaneFrontside(getOrigin(), -getNormal(0), face, &part)) return false;
    out->push_back(part);
    return true;
}

bool CPPlane::isFaceOnSurface(const CPFace& face, CPEdgeArray* out) const {
    CPEdge seg;
    if (!isFaceOnPlane(getOrigin(), getNormal(0), face, &seg)) return false;
    out->push_back(seg);
    return true;
}

bool CPPlane::isEdgeOnFrontside(const CPEdge& edge, CPEdgeArray* out) const {
    CPEdge part;
    if (!isEdgeOnPlaneFrontside(getOrigin(), getNormal(0), edge, &part)) return false;
    out->push_back(part);
    return true;
}

bool CPPlane::isEdgeOnBackside(const CPEdge& edge, CPEdgeArray* out) const {
    CPEdge part;
    if (!isEdgeOnPlaneFrontside(getOrigin(), -getNormal(0), edge, &part)) return false;
    out->push_back(part);
    return true;
}

bool CPPlane::isEdgeOnSurface(const CPEdge& edge, CPVertexArray* out) const {
    CPVertex x;
    if (!isEdgeOnPlane(getOrigin(), getNormal(0), edge, &x)) return false;
    out->push_back(x);
    return true;
}

bool CPPlane::isVertexOnFrontside(const CPVertex& v) const { return distance(0, v.position) >= 0; }

// The result is signed and is negative behind the plane.
double CPPlane::shortestDistance(const CPVertex& v) const { return distance(0, v.position); }

} // namespace morvel3d
