#pragma once
// Plane orientation. Angles in radians. x east, y north, z up; the dip
// direction is measured clockwise from north. The upward normal of dip d and
// dip direction b is (sin d sin b, sin d cos b, cos d).

#include "gorsk/Vector.h"

class Orientation3 {
public:
    Orientation3() = default;
    explicit Orientation3(const DVect3& normal);

    double getDip() const { return dip_; }
    double getDipDirection() const { return dipDirection_; }
    DVect3 getNormal() const { return getNormFromDipDD(dip_, dipDirection_); }

    // (dip, dip direction) of a plane with the given normal; a downward
    // normal is flipped first. Dip direction in [0, 2 pi).
    static DVect2 getDipDDFromNorm(const DVect3& normal);
    static DVect3 getNormFromDipDD(double dip, double dipDirection);
    // Azimuth (clockwise from north, [0, 2 pi)) and plunge (below horizontal,
    // positive downward) of a direction vector.
    static double getAzimuthFromNorm(const DVect3& direction);
    static double getPlungeFromNorm(const DVect3& direction);

private:
    double dip_ = 0.0;
    double dipDirection_ = 0.0;
};
