/*
 * Keeps one process-wide pointer to a table of function pointers and sends element queries through
 * it, so callers need no definition of the element classes. The table must be installed before the
 * first value query, because that query goes through require, which throws while the pointer is
 * null.
 */
#include "fluid/FluidElementAccess.h"

#include "gorsk/Exception.h"

#include <atomic>

namespace morvellattice {

namespace {
std::atomic<const FluidElementOps*> installedOps{nullptr};
}

void FluidElementAccess::install(const FluidElementOps* ops) { installedOps.store(ops); }

const FluidElementOps* FluidElementAccess::installed() { return installedOps.load(); }

const FluidElementOps& FluidElementAccess::require(const char* operation) {
    const FluidElementOps* ops = installedOps.load();
    if (!ops) throw Exception("%1 needs the fluid network, which is not available in this build", operation);
    return *ops;
}

// The table is fetched before kind is looked at, so even an unknown kind throws while none is
// installed.
double FluidElementAccess::value(const FJoint& element, bool imperial, const double& apertureArgument, int kind) {
    const FluidElementOps& ops = require("A fluid element value");
    switch (kind) {
    case 0:
        return ops.aperture(element, imperial);
    case 1:
        return ops.conductivity(element, imperial, apertureArgument);
    case 2:
        return ops.proppantConcentration(element);
    case 3:
        return ops.effectiveAperture(element);
    case 4:
        return ops.pressure(element, imperial);
    case 5:
        return ops.proppantStress(element);
    case 6:
        return ops.saturation(element);
    default:
        return 0.0;
    }
}

} // namespace morvellattice
