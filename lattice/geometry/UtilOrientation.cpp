/*
 * Turns dip and dip direction into vectors and into the corner points of boxes, rectangles and
 * prisms. Angles are in radians except angleDeg; z points up, and dip direction is measured from
 * +y towards +x. cubeCorners and calculateRectangleVertices share placeCorner, which maps local x
 * to the horizontal line in the plane, local y to downDip and local z to planeNormal, then adds
 * the centre. The box and prism functions that take a vector append to it, while createPoligon
 * replaces the content of its output.
 */
#include "geometry/Util.h"

#include "gorsk/Angle.h"

#include <cmath>

namespace morvellattice {

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kMinTurnZ = 1e-14;

// Reference axis for building a frame about v: z unless v is nearly along x.
DVect3 referenceAxis(const DVect3& v) { return std::fabs(v.x()) > 0.9 ? DVect3(0, 0, 1) : DVect3(1, 0, 0); }
} // namespace

// s and c are the sine and cosine of the angle, and the inverse branch turns by the opposite
// angle. With s = 1 and c = 0, (1, 0) becomes (0, 1), or (0, -1) when inverse.
void Util::rotateZ(double s, double c, DVect3& v, bool inverse) {
    const double x = v.x(), y = v.y();
    if (inverse) {
        v.x() = c * x + s * y;
        v.y() = -s * x + c * y;
    } else {
        v.x() = c * x - s * y;
        v.y() = s * x + c * y;
    }
}

void Util::rotateX(double s, double c, DVect3& v, bool inverse) {
    const double y = v.y(), z = v.z();
    if (inverse) {
        v.y() = c * y + s * z;
        v.z() = -s * y + c * z;
    } else {
        v.y() = c * y - s * z;
        v.z() = s * y + c * z;
    }
}

DVect3 Util::downDip(double dip, double dipDirection) {
    const double cd = std::cos(dip);
    return {cd * std::sin(dipDirection), cd * std::cos(dipDirection), -std::sin(dip)};
}

DVect3 Util::planeNormal(double dip, double dipDirection) {
    const double sd = std::sin(dip);
    return {sd * std::sin(dipDirection), sd * std::cos(dipDirection), std::cos(dip)};
}

// The tilt about x has to come before the turn about z; in the other order the tilt axis would not
// follow the dip direction.
DVect3 Util::placeCorner(DVect3 local, const DVect3& centre, double sd, double cd, double sb, double cb, bool turnZ) {
    rotateX(sd, cd, local, true);
    if (turnZ) rotateZ(sb, cb, local, true);
    return local + centre;
}

// Only the base point is turned, counterclockwise about the z axis through the origin; the
// down-dip offset is added afterwards and keeps dipDirection.
void Util::getDipDDVect(double length, double dip, double dipDirection, const DVect3& base, double angleDeg,
                        DVect3& outStart, DVect3& outEnd) {
    outStart = base;
    const double a = angleDeg * angle::degreesToRadians;
    DVect3 turned = base;
    rotateZ(std::sin(a), std::cos(a), turned, false);
    outEnd = turned + downDip(dip, dipDirection) * length;
}

// Gives the part of the reference axis perpendicular to v, at unit length: v = (0, 0, 1) gives (1,
// 0, 0). Switching from x to z at |v.x| > 0.9 keeps the first cross product of a unit v away from
// zero, at a length of at least sqrt(1 - 0.81) = 0.44.
DVect3 Util::findPerp(const DVect3& v) {
    const DVect3 w = v.cross(referenceAxis(v)).unit();
    return w.cross(v).unit();
}

void Util::cubeCorners(double length, double width, double height, const DVect3& centre, double dip,
                       double dipDirection, DVect3 (&c)[8]) {
    // length and height are centred but width starts at 0, so centre lies on the face from which
    // the box extends down dip, not in the middle of the box.
    const double hl = 0.5 * length, hh = 0.5 * height;
    const DVect3 local[8] = {{-hl, 0, -hh}, {hl, 0, -hh}, {hl, width, -hh}, {-hl, width, -hh},
                             {-hl, 0, hh},  {hl, 0, hh},  {hl, width, hh},  {-hl, width, hh}};
    const double sd = std::sin(dip), cd = std::cos(dip);
    const double sb = std::sin(dipDirection), cb = std::cos(dipDirection);
    const bool turnZ = std::fabs(dipDirection) > kMinTurnZ;
    for (int i = 0; i < 8; ++i)
        c[i] = placeCorner(local[i], centre, sd, cd, sb, cb, turnZ);
}

void Util::calculateCubeVertices(double length, double width, double height, const DVect3& centre, double dip,
                                 double dipDirection, std::vector<DVect3>& out) {
    DVect3 c[8];
    cubeCorners(length, width, height, centre, dip, dipDirection, c);
    out.insert(out.end(), c, c + 8);
}

// Unlike in cubeCorners, length runs down dip here and width runs horizontally. The last four
// points are the first four moved by n, in the same order.
void Util::calculateCubeVerticesInfPlaneSeam(double length, double width, double height, const DVect3& centre,
                                             double dip, double dipDirection, std::vector<DVect3>& out) {
    const double sb = std::sin(dipDirection), cb = std::cos(dipDirection);
    const DVect3 e(cb, -sb, 0.0);
    const DVect3 g = downDip(dip, dipDirection) * length;
    const DVect3 n = planeNormal(dip, dipDirection) * height;
    const DVect3 w = e * width;
    const DVect3 b = centre + DVect3(sb, cb, std::cos(dip)) * (0.5 * height) - e * (0.5 * width);
    out.insert(out.end(), {b - n, b + g - n, b + w + g - n, b + w - n, b, b + g, b + w + g, b + w});
}

std::vector<DVect3> Util::calculateRectangleVertices(double length, double width, const DVect3& centre, double dip,
                                                     double dipDirection) {
    const double hl = 0.5 * length, hw = 0.5 * width;
    const double sd = std::sin(dip), cd = std::cos(dip);
    const double sb = std::sin(dipDirection), cb = std::cos(dipDirection);
    const bool turnZ = std::fabs(dipDirection) > kMinTurnZ;
    std::vector<DVect3> out;
    out.reserve(4);
    for (const DVect3& local : {DVect3(-hl, -hw, 0), DVect3(hl, -hw, 0), DVect3(hl, hw, 0), DVect3(-hl, hw, 0)})
        out.push_back(placeCorner(local, centre, sd, cd, sb, cb, turnZ));
    return out;
}

// Corner i + 3 is corner i moved down dip by thickness, whatever plane the triangle itself lies
// in.
void Util::prismCorners(double thickness, const DVect3& p1, const DVect3& p2, const DVect3& p3, double dip,
                        double dipDirection, DVect3 (&c)[6]) {
    const DVect3 offset = downDip(dip, dipDirection) * thickness;
    c[0] = p1;
    c[1] = p2;
    c[2] = p3;
    c[3] = p1 + offset;
    c[4] = p2 + offset;
    c[5] = p3 + offset;
}

void Util::calculateTriangulePrismVertices(double thickness, DVect3 p1, DVect3 p2, DVect3 p3, double dip,
                                           double dipDirection, std::vector<DVect3>& out) {
    DVect3 c[6];
    prismCorners(thickness, p1, p2, p3, dip, dipDirection, c);
    out.insert(out.end(), c, c + 6);
}

// Points run counterclockwise about normal, and the first is not repeated at the end. Normal
// (0,0,1), radius 1 and count 4 about the origin give (1,0,0), (0,1,0), (-1,0,0), (0,-1,0). A
// count of 0 or less leaves out empty.
void Util::createPoligon(QVector<DVect3>& out, const DVect3& centre, const DVect3& normal, double radius, int count) {
    out.clear();
    if (count <= 0) return;
    const DVect3 e1 = normal.cross(referenceAxis(normal)).unit();
    const DVect3 e2 = e1.cross(normal).unit();
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double a = kTwoPi * i / count;
        out.append(centre + e2 * (radius * std::cos(a)) + e1 * (radius * std::sin(a)));
    }
}

} // namespace morvellattice
