#pragma once
// The fluid values the flow passes of a fluid network read, taken once per
// pass from the network's fluid table: the current fluid, and in two-fluid
// mode the base and the high-viscosity fluid mixed by a joint's share of
// the second fluid.

#include "fluid/PipeFlow.h"

namespace morvellattice {

class FluidJoint;
struct FluidRecord;

struct NetworkFluids {
    PipeFlow::Fluid current;
    PipeFlow::Fluid base;
    PipeFlow::Fluid high;
    bool single = true;

    // Density (kg/m3) at share f of the second fluid.
    double density(double f) const { return single ? current.density : (1.0 - f) * base.density + f * high.density; }

    static PipeFlow::Fluid fromRecord(const FluidRecord& record);
    // Exception naming the fluid when the network's table has no current
    // fluid (or, with two fluids, no base or high-viscosity fluid).
    static NetworkFluids of(const FluidJoint& network);
};

} // namespace morvellattice
