#pragma once
// Layer boundaries of a corner-point grid: the elevation of a surface at a
// point in plan, from a plane or from a set of triangles.

#include "gorsk/Vector.h"

#include <QList>
#include <memory>
#include <vector>

namespace morvellattice {

// A triangle with the rectangle its corners span in plan.
class SurfaceTriangle {
public:
    SurfaceTriangle(const DVect3& a, const DVect3& b, const DVect3& c);

    // z of the triangle's plane at (p.x, p.y) into p.z; true when the point
    // lies inside the triangle or on its edges (all three barycentric
    // weights not negative). False, p untouched, for a point outside or a
    // triangle of zero area in plan.
    bool elevationAt(DVect3& p) const;

    DVect3 a, b, c;
    double lowerX, upperX, lowerY, upperY;
};

class BoundarySurface {
public:
    // A plane through point with the given normal.
    static std::unique_ptr<BoundarySurface> plane(const DVect3& normal, const DVect3& point);
    // An empty triangulated surface.
    static std::unique_ptr<BoundarySurface> triangulated();

    // Plane: z = (P.z N.z - ((x - P.x) N.x + (y - P.y) N.y)) / N.z; false
    // for a plane whose normal has |N.z| below 1e-12 (a vertical plane has
    // no elevation). Triangles: the first that answers; false when none.
    // p.z is written only on true.
    bool elevationAt(DVect3& p) const;
    // Appends the triangle (a, b, c); nothing for two equal corners.
    // Returns the triangle added, or null.
    const SurfaceTriangle* addTriangle(const DVect3& a, const DVect3& b, const DVect3& c);

    std::vector<SurfaceTriangle> triangles;
    DVect3 normal{0.0, 0.0, 1.0};
    DVect3 point{0.0, 0.0, 0.0};
    bool isPlane = false;
};

// The ordered boundaries a grid is built from; the list owns them.
using BoundarySurfaces = std::vector<std::unique_ptr<BoundarySurface>>;

} // namespace morvellattice
