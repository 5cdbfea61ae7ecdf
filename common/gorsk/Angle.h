#pragma once
// The degree <-> radian factors, for every layer: the model description
// enters angles in degrees and the geometry works in radians.

namespace angle {

// pi / 180 and 180 / pi, each the double nearest the exact value
constexpr double degreesToRadians = 0.017453292519943295;
constexpr double radiansToDegrees = 57.29577951308232;

} // namespace angle
