#include "core/JointProp.h"

#include "core/OutputUnits.h"

namespace morvellattice {

namespace {
double stress(double pascal, bool fieldUnits) {
    return fieldUnits ? pascal * outunits::psiPerPascal : pascal * outunits::megapascalPerPascal;
}
} // namespace

double JointProp::tensileStrength(bool fieldUnits) const { return stress(tensileStrength_, fieldUnits); }

double JointProp::cohesion(bool fieldUnits) const { return stress(cohesion_, fieldUnits); }

} // namespace morvellattice
