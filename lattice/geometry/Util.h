#pragma once
// Static geometry without state: turns, corner points of oriented shapes,
// inside tests, intersections and distances.
//
// Frame: x east, y north, z up. With dip d and dip direction b (clockwise
// from north, radians):
//   down-dip  g = (cos d sin b, cos d cos b, -sin d)
//   normal    n = (sin d sin b, sin d cos b, cos d)   (upward)
//   strike    k = (cos b, -sin b, 0)
// An oriented shape is built in a local frame, turned about x by -d, then
// about z by -b, then moved to its centre: local x, y, z become k, g, n.
//
// Tolerances: a direction with |direction . normal| < 1e-7 is parallel to a
// plane; closed-surface tests use 1.1920928955078125e-6; box and rectangle
// corners are turned about z only for a dip direction above 1e-14.

#include "gorsk/Vector.h"

#include <QList>
#include <QVector>
#include <vector>

namespace morvellattice {

class StlFacet;

class Util {
public:
    // ---- Orientation and shape vertices ----

    // Turn v about z by the angle of sine s and cosine c, counter-clockwise
    // seen from +z; inverse turns by minus that angle. z is unchanged.
    static void rotateZ(double s, double c, DVect3& v, bool inverse);
    // The same about x, acting on (y, z).
    static void rotateX(double s, double c, DVect3& v, bool inverse);

    // outStart = base; outEnd = base turned counter-clockwise about the z
    // axis through the origin by angleDeg degrees, plus length * g.
    static void getDipDDVect(double length, double dip, double dipDirection, const DVect3& base, double angleDeg,
                             DVect3& outStart, DVect3& outEnd);

    // A vector perpendicular to v, unit for a unit v; (0, 0, 0) for a zero v.
    static DVect3 findPerp(const DVect3& v);

    // Appends the 8 corners of a box with local extents x in [-length/2,
    // length/2], y in [0, width] (the centre lies on the face y = 0), z in
    // [-height/2, height/2]; order (-,0,-) (+,0,-) (+,w,-) (-,w,-), then the
    // same at +height/2. out is not cleared.
    static void calculateCubeVertices(double length, double width, double height, const DVect3& centre, double dip,
                                      double dipDirection, std::vector<DVect3>& out);
    // Appends 8 corners of a slab of infinite-plane-seam form, base corner
    // B = centre + (height/2)(sin b, cos b, cos d) - (width/2) k.
    static void calculateCubeVerticesInfPlaneSeam(double length, double width, double height, const DVect3& centre,
                                                  double dip, double dipDirection, std::vector<DVect3>& out);
    // The 4 corners of a rectangle centred on centre, local (+-length/2,
    // +-width/2, 0) in the order (-,-) (+,-) (+,+) (-,+).
    static std::vector<DVect3> calculateRectangleVertices(double length, double width, const DVect3& centre, double dip,
                                                          double dipDirection);
    // Appends p1, p2, p3, then each moved by thickness * g (any dip
    // direction enters g).
    static void calculateTriangulePrismVertices(double thickness, DVect3 p1, DVect3 p2, DVect3 p3, double dip,
                                                double dipDirection, std::vector<DVect3>& out);
    // Replaces out by count points on the circle of radius about centre in
    // the plane of normal, counter-clockwise about the normal, starting at
    // centre + radius * e2 (e1 = unit(normal x r), e2 = unit(e1 x normal),
    // r = z when |normal.x| > 0.9, else x). count <= 0 leaves out empty.
    static void createPoligon(QVector<DVect3>& out, const DVect3& centre, const DVect3& normal, double radius,
                              int count);

    // ---- Inside tests ----

    // ((p - a) x (p - b)) . d >= 0
    static bool checkPlane(const DVect3& p, const DVect3& a, const DVect3& b, const DVect3& d);
    // normal . (point - planePoint); signed, not divided by |normal|.
    static double distanceToPlane(const DVect3& normal, const DVect3& planePoint, const DVect3& point);
    // The surface counts as inside.
    static bool checkInsideSphere(const DVect3& point, const DVect3& centre, double radius);
    // 1 strictly between the end planes and strictly inside the mantle; 2 on
    // an end plane or at most margin beyond it; 0 otherwise (the mantle is
    // outside). A zero-length axis contains nothing (0).
    static int checkInsideCylinder(const DVect3& point, const DVect3& axisStart, const DVect3& axisEnd, double radius,
                                   double margin);
    // As the cylinder, with radius startRadius + margin at axisStart falling
    // linearly by (startRadius - endRadius) to axisEnd.
    static int checkInsideConicalCylinder(const DVect3& point, const DVect3& axisStart, const DVect3& axisEnd,
                                          double startRadius, double endRadius, double margin);
    // Sector of a cylinder with axis centre .. centre + length * g: inside
    // when within radius of the axis, between the end planes (both
    // inclusive) and at an angle <= angle (radians) measured about the axis
    // from unit(g x n) towards n. A zero length contains nothing.
    static bool checkInsideCylinder(const DVect3& point, double dip, double dipDirection, const DVect3& centre,
                                    double length, double angle, double radius);
    // Box of calculateCubeVertices; faces count as inside.
    static bool checkInsideRectangularVolume(const DVect3& point, double dip, double dipDirection, const DVect3& centre,
                                             double length, double width, double height);
    // Prism of calculateTriangulePrismVertices; faces count as inside. The
    // prism must lie opposite the right-hand normal of p1, p2, p3 (a
    // triangle counter-clockwise seen from above, prism below it); with the
    // corners in the other order nothing is inside.
    static bool checkInsideTriangularVolume(const DVect3& point, double dip, double dipDirection, const DVect3& p1,
                                            const DVect3& p2, const DVect3& p3, double thickness);
    // |n . (planePoint - point)| < halfThickness (the slab's faces are outside).
    static bool checkInsideInfinitePlaneSeam(const DVect3& point, double dip, double dipDirection,
                                             const DVect3& planePoint, double halfThickness);
    // Closed rectangle c0..c3 (needs 4 corners): distances from the point to
    // the two mid-lines through its centre. A point off the plane is tested
    // by those two distances only.
    static bool pointRectangleIntersect(const DVect3& point, const std::vector<DVect3>& corners);

    // Closed triangulated surface by crossing parity of rays along +x and +y
    // (and +z when those two disagree). Outside the box is outside (the box
    // faces count as inside).
    static bool IsInVolume(const Cube<double>& box, const QList<StlFacet>& facets, const DVect3& point);
    // Parity of the crossings along +z only; no box test.
    static bool IsInVolumeZ(const QList<StlFacet>& facets, const DVect3& point);

    // ---- Intersections and distances ----

    // t with linePoint + t * direction on the plane; false (t untouched)
    // when |direction . normal| < 1e-7.
    static bool linePlaneIntersect(const DVect3& planePoint, const DVect3& normal, const DVect3& linePoint,
                                   const DVect3& direction, double& t);
    // a and b on opposite sides of the plane or one of them on it.
    static bool linePlaneIntersection(const DVect3& planePoint, const DVect3& normal, const DVect3& a, const DVect3& b);
    // line1 and line2 each point at two points. False for parallel lines or
    // when the crossing lies outside the first segment; crossing is the point
    // of the first line nearest the second. The second segment's extent is
    // not tested.
    static bool lineLineIntersect(const DVect3* line1, const DVect3* line2, DVect3& crossing);
    // linePoint + direction (direction . (point - linePoint)); orthogonal
    // projection for a unit direction.
    static DVect3 projectPointOnLine(const DVect3& linePoint, const DVect3& direction, const DVect3& point);
    // Segment p1-p2, lengthened by extension at both ends, crosses the disk
    // (a crossing at exactly the radius counts); false when parallel to it.
    static bool segmentDiskIntersect(const DVect3& centre, const DVect3& normal, double radius, DVect3 p1, DVect3 p2,
                                     double extension);
    // Squared distance from point to the segment a-b.
    static double segmentPointDistance2(const DVect3& point, DVect3 a, DVect3 b);
    // Appends the crossings of the plane with the 12 edge lines of the box
    // (a corner on the plane once per edge through it), then orders the whole
    // polygon clockwise about the normal seen from where it points, starting
    // at its first point.
    static void findIntersectCubePoints(const DVect3& planePoint, const DVect3& normal, const Cube<double>& box,
                                        QVector<DVect3>& polygon);

private:
    // Down-dip vector g and upward normal n of (dip, dipDirection).
    static DVect3 downDip(double dip, double dipDirection);
    static DVect3 planeNormal(double dip, double dipDirection);
    // Local point turned about x by -dip, about z by -dipDirection (only
    // when dipDirection > 1e-14), then moved by centre.
    static DVect3 placeCorner(DVect3 local, const DVect3& centre, double sd, double cd, double sb, double cb,
                              bool turnZ);
    // Allocation-free forms of the corner builders for the inside tests.
    static void cubeCorners(double length, double width, double height, const DVect3& centre, double dip,
                            double dipDirection, DVect3 (&c)[8]);
    static void prismCorners(double thickness, const DVect3& p1, const DVect3& p2, const DVect3& p3, double dip,
                             double dipDirection, DVect3 (&c)[6]);
};

} // namespace morvellattice
