#pragma once
// Carter leak-off from a fluid joint into the rock. A joint loses
// g = A 2 C / sqrt(tau) (m3/s) through its face A (m2), tau the time since
// its leak-off started (s) and C the Carter coefficient (m/s^0.5). At
// tau = 0 the spurt volume A x spurt (spurt in m) leaves in one step dt:
// g = A spurt / dt. Pure functions, safe on any thread.

namespace morvellattice {

class LeakOff {
public:
    // Pressure (Pa) by which a joint of the full flow pass must exceed its
    // spring's reference pressure to leak off.
    static constexpr double pressureMargin = 10000.0;

    // Leak-off face of a joint of the full flow pass: pi r^2 x area factor,
    // r the mean half length of its pipes (m).
    static double jointArea(double averageLength, double areaFactor);

    // g (m3/s); 0 when tau < 0, or when tau = 0 and dt is not positive.
    static double rate(double area, double coefficient, double spurt, double tau, double dt);
};

} // namespace morvellattice
