#pragma once
// Carter leak-off from a fluid joint into the rock. A joint loses
// g = A 2 C / sqrt(tau) (m3/s) through its face A (m2), tau the time since
// its leak-off started (s) and C the Carter coefficient (m/s^0.5). At
// tau = 0 the spurt volume A x spurt (spurt in m) leaves in one step dt:
// g = A spurt / dt. Pure functions, safe on any thread; the Carter values
// of an element read the model and are safe on any thread while it does
// not change.

namespace morvellattice {

class Global;
class Spring;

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

    // Global::carterLeakoffParameters: Carter coefficient (m/s^0.5) and
    // spurt (m) of the fluid element on spring: the means of the two end
    // nodes' material records of model when either end node carries state
    // bit 25 (material leak-off), else the fluid network's current fluid's.
    // std::out_of_range for an end outside the node vector; Exception
    // without lattice, or without fluid network when the fluid's values are
    // needed.
    static void carterLeakoffParameters(const Global& model, const Spring& spring, double& coefficient, double& spurt);
};

} // namespace morvellattice
