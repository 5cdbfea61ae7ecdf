/*
 * Copies the records of a network's fluid table into the plain values the flow passes read; of()
 * picks the records by the table's single-fluid answer and fromRecord converts each one field by
 * field.
 */
#include "fluid/NetworkFluids.h"

#include "fluid/FluidJoint.h"
#include "fluid/FluidTable.h"

namespace morvellattice {

PipeFlow::Fluid NetworkFluids::fromRecord(const FluidRecord& r) {
    PipeFlow::Fluid f;
    f.density = r.density;
    f.viscosity = r.viscosity;
    f.flowCoefficient = r.flowCoefficient;
    f.consistencyIndex = r.consistencyIndex;
    f.behaviorIndex = r.behaviorIndex;
    f.lowerViscosity = r.lowerViscosity;
    f.upperViscosity = r.upperViscosity;
    f.inertialFactor = r.inertialFactor;
    return f;
}

NetworkFluids NetworkFluids::of(const FluidJoint& network) {
    const FluidTable& table = network.fluidTable_;
    NetworkFluids fluids;
    fluids.current = fromRecord(table.current());
    fluids.single = table.singleFluid();
    // With a single fluid, base and high keep their initial state, and density() does not read
    // them then.
    if (!fluids.single) {
        fluids.base = fromRecord(table.baseFluid());
        fluids.high = fromRecord(table.highViscosityFluid());
    }
    return fluids;
}

} // namespace morvellattice
