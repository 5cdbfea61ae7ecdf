#pragma once
// The sketch's model frame: the model's own coordinates, in its length
// unit, with the block from x -L..0, y -W/2..W/2, z -H..0. Records in
// global coordinates come in through the model's reference point and
// azimuth (degrees in the description, radians here).
//
//   point:   p - reference, then turned about z by the azimuth
//            (x' = x cos a - y sin a, y' = x sin a + y cos a)
//   origin:  p - reference (not turned); the azimuth is taken off the dip
//            direction used with that origin
//   inverse: the turn back, then + reference (picked points)
//
// The turn is skipped for |a| <= 1e-14, so a negative azimuth turns too.

#include "gorsk/Vector.h"

class SketchFrame {
public:
    SketchFrame() = default;
    // azimuthDegrees as the description stores it.
    SketchFrame(const DVect3& reference, double azimuthDegrees);

    const DVect3& reference() const { return reference_; }
    double azimuth() const { return azimuth_; } // radians
    bool turns() const;

    DVect3 point(const DVect3& p) const;
    // The turn alone, for positions already relative to the reference.
    DVect3 turned(const DVect3& p) const;
    DVect3 origin(const DVect3& p) const { return p - reference_; }
    // A dip direction (radians) read with an origin-converted point.
    double dipDirection(double radians) const { return radians - azimuth_; }
    DVect3 inverse(const DVect3& p) const;

private:
    DVect3 reference_;
    double azimuth_ = 0.0;
    double cos_ = 1.0;
    double sin_ = 0.0;
};
