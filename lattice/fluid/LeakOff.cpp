/*
 * Turns a joint's geometry and leak-off time into a volume rate, using only the arguments.
 */
#include "fluid/LeakOff.h"

#include <cmath>

namespace morvellattice {

namespace {
constexpr double pi = 3.14159265358979323846;
}

double LeakOff::jointArea(double averageLength, double areaFactor) {
    return pi * averageLength * averageLength * areaFactor;
}

double LeakOff::rate(double area, double coefficient, double spurt, double tau, double dt) {
    // Testing tau first keeps zero out of the divisor; area 2, coefficient 0.001 and tau 4 give
    // 0.002.
    if (tau > 0.0) return area * 2.0 * coefficient / std::sqrt(tau);
    if (tau == 0.0 && dt > 0.0) return area * spurt / dt;
    return 0.0;
}

} // namespace morvellattice
