// Initial rock and fluid temperatures, uniform or with a gradient below a
// reference elevation.

#include "mechanics/HeatTransfer.h"

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "mechanics/MatrixPasses.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

namespace morvellattice {

void HeatTransfer::initializeTemperatures(Lattice& lattice, const ModelData* model) const {
    if (!model) throw Exception("Lattice::initializeTemperatures needs the lattice's model description");
    const ModelData& m = *model;
    const bool fu = m.useFieldUnits;
    const double length = units::factorFor(fu, units::metresPerFoot);
    // F per ft to C per m
    const double gradient = units::factorFor(fu, 1.0 / units::metresPerFoot / units::fahrenheitPerCelsiusDegree);
    const double rock = units::temperatureToSI(m.initialRockTemperature, fu);
    const double rockElevation = m.rockTemperatureGradientElevation * length;
    const double rockGradient = m.applyRockTemperatureGradient ? m.rockTemperatureGradient * gradient : 0.0;
    const double fluid = units::temperatureToSI(m.initialFluidTemperature, fu);
    const double fluidElevation = m.fluidTemperatureGradientElevation * length;
    const double fluidGradient = m.applyFluidTemperatureGradient ? m.fluidTemperatureGradient * gradient : 0.0;

    const int64_t own = matrixpasses::ownSpringCount(lattice);
    Node* const* nodes = lattice.stores().nodes.data();
    SpringML* const* springs = lattice.stores().springs.data();
    for (int64_t i = 0; i < own; ++i) {
        SpringML& s = *springs[i];
        // T = T0 + (elevation - z) x gradient
        if (FJoint* joint = s.getFluidElement())
            joint->temperature_ = fluid + (fluidElevation - joint->position_.z()) * fluidGradient;
        const double z = 0.5 * (nodes[s.end1()]->pos().z() + nodes[s.end2()]->pos().z());
        s.setTemperature(rock + (rockElevation - z) * rockGradient);
    }
}

// Its stage in the model build (assembly/ModelBuildStages.h).
void mechanics::initializeTemperatures(Lattice& lattice, Global& global) {
    global.heatTransfer().initializeTemperatures(lattice, lattice.runSettings().modelData);
}

} // namespace morvellattice
