/*
 * Converts between normals or direction vectors and dip, dip direction, azimuth and plunge. The
 * constructor stores angles alone, so getNormal rebuilds a unit upward normal, not the vector
 * passed in.
 */
#include "gorsk/Orientation3.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;

// fmod keeps the sign of its argument, so -pi/2 stays negative and becomes 3 pi/2 by the added
// turn.
double wrap(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0.0) a += kTwoPi;
    return a;
}
} // namespace

Orientation3::Orientation3(const DVect3& normal) {
    const DVect2 dd = getDipDDFromNorm(normal);
    dip_ = dd.x();
    dipDirection_ = dd.y();
}

DVect2 Orientation3::getDipDDFromNorm(const DVect3& normal) {
    DVect3 n = normal.unit();
    if (n.z() < 0.0) n = -n;
    const double horizontal = std::sqrt(n.x() * n.x() + n.y() * n.y());
    const double dip = std::atan2(horizontal, n.z());
    // x comes first in atan2 so that the angle runs clockwise from north: normal (1, 0, 1) gives
    // dip pi/4 and dip direction pi/2. A horizontal plane has no dip direction and gets 0.
    const double dd = horizontal > 0.0 ? wrap(std::atan2(n.x(), n.y())) : 0.0;
    return {dip, dd};
}

DVect3 Orientation3::getNormFromDipDD(double dip, double dipDirection) {
    return {std::sin(dip) * std::sin(dipDirection), std::sin(dip) * std::cos(dipDirection), std::cos(dip)};
}

double Orientation3::getAzimuthFromNorm(const DVect3& d) {
    if (d.x() == 0.0 && d.y() == 0.0) return 0.0;
    return wrap(std::atan2(d.x(), d.y()));
}

double Orientation3::getPlungeFromNorm(const DVect3& d) {
    const double m = d.mag();
    if (m == 0.0) return 0.0;
    // Round-off can push the ratio just past 1, where asin would return NaN.
    return std::asin(std::clamp(-d.z() / m, -1.0, 1.0));
}
