#pragma once
// The geometry of a cut: one or more planes through a common origin, each
// with a unit normal; a point p is in front of plane i when
// d_i(p) = (p - origin) . N_i >= 0 (a point on the plane is in front).
// Plot items hand their cells in as lists of faces (a solid is the closed
// list of a cell's faces), edges and vertices and draw what comes back:
// the part in front, the parts behind, or where the cut surface meets
// them. Output arrays are appended to, never cleared.
//
// The static functions clip by one plane given by a point and a direction
// (the direction need not be of unit length; a zero direction keeps
// everything and meets nothing). New vertices lie on the segment between
// two old ones at t = d_a / (d_a - d_b), their data interpolated linearly.
//
// The base keeps the normals (directed: a downward normal stays downward)
// and gives list operations in terms of the single-object ones that each
// geometry supplies.

#include "gorsk/FArray.h"
#include "gorsk/Orientation3.h"
#include "gorsk/Vector.h"

#include <QVariant>

namespace morvel3d {

// A corner: its position and attached data (a value in data.x(), or a
// vector).
struct CPVertex {
    CPVertex() = default;
    explicit CPVertex(const DVect3& p) : position(p) {}
    CPVertex(const DVect3& p, double value) : position(p), data(value, 0, 0) {}
    CPVertex(const DVect3& p, const DVect3& vector) : position(p), data(vector) {}
    double value() const { return data.x(); }
    // The vertex at t along a to b (0 gives a), data interpolated.
    static CPVertex between(const CPVertex& a, const CPVertex& b, double t);

    DVect3 position;
    DVect3 data;
};

// A segment; flags are the owner's and travel with an edge kept whole.
struct CPEdge {
    CPEdge() = default;
    CPEdge(const CPVertex& a, const CPVertex& b) : first(a), second(b) {}

    CPVertex first, second;
    quint32 flags = 0;
};

using CPVertexArray = FArray<CPVertex, 32>;
using CPEdgeArray = FArray<CPEdge, 32>;

// A polygon with a tag naming what it belongs to; vertices in polygon
// order.
struct CPFace {
    CPFace() = default;
    explicit CPFace(const QVariant& t) : tag(t) {}
    void addVertex(const CPVertex& v) { vertices.push_back(v); }
    std::size_t size() const { return vertices.size(); }

    QVariant tag;
    CPVertexArray vertices;
};

using CPFaceArray = FArray<CPFace, 32>;

// Appends a copy of face (tag and vertices in order).
void appendCutPlaneFace(CPFaceArray* faces, const CPFace& face);
// Empties a face: its vertices and its tag.
void destroyCutPlaneFace(CPFace* face);
// Empties every face of the array and the array.
void clearCutPlaneFaces(CPFaceArray* faces);

class CPPlane {
public:
    static constexpr int maximumPlanes = 3;

    explicit CPPlane(const DVect3& origin = DVect3(0, 0, 0));
    virtual ~CPPlane();

    const DVect3& getOrigin() const { return origin_; }
    void setOrigin(const DVect3& origin) { origin_ = origin; }
    // The unit normal of plane index (0 .. maximumPlanes - 1); a zero or
    // non-finite normal is stored as zero. Ends with updateAxes.
    void setNormal(int index, const DVect3& normal);
    const DVect3& getNormal(int index) const;
    // d_index(p).
    double distance(int index, const DVect3& p) const;
    virtual int planeCount() const = 0;
    // The plane's dip and dip direction (of the normal turned upward).
    virtual Orientation3 getOrientation(int index) const { return Orientation3(getNormal(index)); }
    // Brings what a geometry derives from the normals up to date.
    virtual void updateAxes() {}
    // Places the geometry at origin with two directions of the view.
    virtual void initialize(const DVect3& origin, const DVect3& a, const DVect3& b) = 0;
    // The origin; a geometry of the same class also copies its normals.
    virtual void copy(const CPPlane* other);

    // The questions below not answered in terms of others are answered for
    // one plane, plane 0, with the one-plane clipping further down; a
    // geometry of several planes answers them itself.
    virtual bool isSolidOnFrontside(const CPFaceArray& solid, CPFaceArray* out) const;
    virtual bool isSolidOnBackside(const CPFaceArray& solid, CPFaceArray* out) const;
    virtual bool isSolidOnSurface(const CPFaceArray& solid, CPFaceArray* out) const;
    virtual bool doesVertexListCrossSurface(const CPVertexArray& vertices) const;
    virtual bool isFaceListOnFrontside(const CPFaceArray& faces, CPFaceArray* out) const;
    virtual bool isFaceListOnBackside(const CPFaceArray& faces, CPFaceArray* out) const;
    virtual bool isFaceListOnSurface(const CPFaceArray& faces, CPEdgeArray* out) const;
    virtual bool isFaceOnFrontside(const CPFace& face, CPFaceArray* out) const;
    virtual bool isFaceOnBackside(const CPFace& face, CPFaceArray* out) const;
    virtual bool isFaceOnSurface(const CPFace& face, CPEdgeArray* out) const;
    // Open faces are polylines: their consecutive vertices make edges, the
    // last not joined to the first.
    virtual bool isOpenFaceListOnFrontside(const CPFaceArray& faces, CPEdgeArray* out) const;
    virtual bool isOpenFaceListOnBackside(const CPFaceArray& faces, CPEdgeArray* out) const;
    virtual bool isOpenFaceListOnSurface(const CPFaceArray& faces, CPVertexArray* out) const;
    virtual bool isOpenFaceOnFrontside(const CPFace& face, CPEdgeArray* out) const;
    virtual bool isOpenFaceOnBackside(const CPFace& face, CPEdgeArray* out) const;
    virtual bool isOpenFaceOnSurface(const CPFace& face, CPVertexArray* out) const;
    virtual bool isEdgeOnFrontside(const CPEdge& edge, CPEdgeArray* out) const;
    virtual bool isEdgeOnBackside(const CPEdge& edge, CPEdgeArray* out) const;
    virtual bool isEdgeOnSurface(const CPEdge& edge, CPVertexArray* out) const;
    virtual bool isVertexOnFrontside(const CPVertex& vertex) const;
    virtual bool isVertexOnBackside(const CPVertex& vertex) const { return !isVertexOnFrontside(vertex); }
    // Signed distance to the nearest plane.
    virtual double shortestDistance(const CPVertex& vertex) const;

    // Appends the segments in which the faces meet the plane.
    static bool isFaceListOnPlane(const DVect3& origin, const DVect3& normal, const CPFaceArray& solid,
                                  CPEdgeArray* edges);
    // Joins segments end to end into closed polygons in the plane, turned
    // counter-clockwise about normal, and appends those of three or more
    // corners; each is tagged with its number in this call (0, 1, ...).
    static void createFacesFromEdges(const CPEdgeArray& edges, const DVect3& normal, CPFaceArray* faces);
    // The part of the face in front: out's vertices are replaced, its tag
    // left as it is. True when a part remains (three corners or more; a
    // face of fewer corners keeps any that remain).
    static bool isFaceOnPlaneFrontside(const DVect3& origin, const DVect3& normal, const CPFace& face, CPFace* out);
    // The segment in which the face meets the plane (its first two
    // crossings).
    static bool isFaceOnPlane(const DVect3& origin, const DVect3& normal, const CPFace& face, CPEdge* out);
    // The part of the edge in front; the kept end first. An edge wholly in
    // front is copied whole.
    static bool isEdgeOnPlaneFrontside(const DVect3& origin, const DVect3& normal, const CPEdge& edge, CPEdge* out);
    // Where the edge crosses the plane; false for an edge on one side or
    // lying in the plane.
    static bool isEdgeOnPlane(const DVect3& origin, const DVect3& normal, const CPEdge& edge, CPVertex* out);

private:
    DVect3 origin_;
    DVect3 normals_[maximumPlanes];
};

} // namespace morvel3d
