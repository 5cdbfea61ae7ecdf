// Fluid density at one joint, mixed from the network's two fluids by the
// joint's share of the second fluid.

#include "fluid/FJoint.h"

#include "assembly/Global.h"
#include "fluid/FluidJoint.h"

#include "gorsk/Exception.h"

namespace morvellattice {

namespace {

double densityOf(const FluidJoint& network, int32_t index, const char* which, int64_t seq) {
    const std::vector<FluidRecord>& records = network.fluidTable_.records();
    if (index < 0 || size_t(index) >= records.size())
        throw Exception("Fluid joint %1: the %2 fluid (record %3) is not in the fluid table", seq, which, index);
    return records[size_t(index)].density;
}

} // namespace

double FJoint::mixtureDensity(const FluidJoint& network) const {
    if (network.singleFluid_) return densityOf(network, network.singleFluidIndex_, "current", seq_);
    // rho = (1 - f) rho_A + f rho_B
    const double f = twoFluid().fluidFraction;
    return (1.0 - f) * densityOf(network, network.fluidIndexA_, "base", seq_) +
           f * densityOf(network, network.fluidIndexB_, "high viscosity", seq_);
}

} // namespace morvellattice
