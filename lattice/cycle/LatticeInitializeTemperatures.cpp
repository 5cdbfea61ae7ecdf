// Initial rock and fluid temperatures, uniform or with a gradient below a
// reference elevation.

#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/OwnEntities.h"
#include "fluid/FJoint.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

namespace morvellattice {

// Converts the description's values once, before the loop, so that elevations and gradients match
// the units of the node and joint positions.
void Lattice::initializeTemperatures() {
    if (!run_.modelData) throw Exception("Lattice::initializeTemperatures needs the lattice's model description");
    const ModelData& m = *run_.modelData;
    const bool fu = m.useFieldUnits;
    const double length = units::factorFor(fu, units::metresPerFoot);
    // F per ft to C per m
    const double gradient = units::factorFor(fu, 1.0 / units::metresPerFoot / units::fahrenheitPerCelsiusDegree);
    const double rock = units::temperatureToSI(m.initialRockTemperature, fu);
    const double rockElevation = m.rockTemperatureGradientElevation * length;
    // A gradient switched off becomes 0, so the loop's formula gives the uniform temperature
    // without a branch of its own.
    const double rockGradient = m.applyRockTemperatureGradient ? m.rockTemperatureGradient * gradient : 0.0;
    const double fluid = units::temperatureToSI(m.initialFluidTemperature, fu);
    const double fluidElevation = m.fluidTemperatureGradientElevation * length;
    const double fluidGradient = m.applyFluidTemperatureGradient ? m.fluidTemperatureGradient * gradient : 0.0;

    // The loop stops after the first own entries of the spring list; springs behind them keep the
    // temperature they had.
    const int64_t own = cycle::ownSpringCount(*this);
    Node* const* nodes = stores_.nodes.data();
    SpringML* const* springs = stores_.springs.data();
    for (int64_t i = 0; i < own; ++i) {
        SpringML& s = *springs[i];
        // T = T0 + (elevation - z) x gradient
        if (FJoint* joint = s.getFluidElement())
            joint->temperature_ = fluid + (fluidElevation - joint->position_.z()) * fluidGradient;
        // Rock temperature is taken at the mean height of the spring's two end nodes: ends at z =
        // -10 and -20 give -15, so with rock 50, elevation 0 and gradient 0.03 the spring gets 50
        // + 15 x 0.03 = 50.45.
        const double z = 0.5 * (nodes[s.end1()]->pos().z() + nodes[s.end2()]->pos().z());
        s.setTemperature(rock + (rockElevation - z) * rockGradient);
    }
}

} // namespace morvellattice
