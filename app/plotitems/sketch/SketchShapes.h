#pragma once
// The shape primitives of the model sketch. Each adds flat polygons to the
// sketch's polygon display item, tied to one element of its element list
// (the element index is the polygon's object number). Points are in the
// sketch's model frame; angles in radians unless said. No primitive draws
// end caps or edges unless said; back faces are drawn.
//
//   addBox           6 quads: x p.x-q.x..p.x, y p.y-+q.y/2, z p.z-q.z..p.z
//   addCylinder      n quads a..b (a frustum when the radii differ)
//   addCylinderSide  ceil(n sweep / 360) quads of a mantle whose rings lie
//                    in the plane of dip and dip direction; returns the
//                    last generator's points at q and at p
//   addCap           one ring (sweep 360: n + 1 corners) or pie slice
//   addDisc          one polygon of n corners
//   addRectangle     one quad (Util::calculateRectangleVertices)
//   addSphere        288 faces: 24 + 240 quads + 24 triangles
//   addPolygon       the corners as given

#include "gorsk/Vector.h"

#include <QVector>
#include <utility>

namespace morvel3d {
class DI2Polygons;
}

class SketchShapes {
public:
    explicit SketchShapes(morvel3d::DI2Polygons& polygons) : polygons_(polygons) {}

    void addBox(int element, const DVect3& p, const DVect3& q);
    void addCylinder(int element, const DVect3& a, const DVect3& b, double radiusA, double radiusB, int sides);
    // The points q + offset(c) and p + offset(c); both zero for a sweep of 0.
    std::pair<DVect3, DVect3> addCylinderSide(int element, const DVect3& p, const DVect3& q, double diameter, int sides,
                                              double dip, double dipDirection, double sweepDegrees);
    void addCap(int element, const DVect3& centre, const DVect3& axis, double radius, int sides, double dip,
                double dipDirection, double sweepDegrees);
    void addDisc(int element, const DVect3& centre, const DVect3& normal, double radius, int sides);
    void addRectangle(int element, const DVect3& centre, double dip, double dipDirection, double width, double length);
    void addSphere(const DVect3& centre, double radius, int element);
    void addPolygon(int element, const QVector<DVect3>& corners);

    // The point (j, i) of the unit sphere of rings i = 0 (0, 0, -1) to
    // rings (0, 0, 1) and 2 rings steps around (step 2 rings is step 0).
    static DVect3 pointOnSphere(int rings, int j, int i);
    // v divided by its length; v unchanged when the length is 0.
    static DVect3 unitOrSame(const DVect3& v);

private:
    void close(int element);

    morvel3d::DI2Polygons& polygons_;
};
