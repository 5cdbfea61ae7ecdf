/*
 * Hands out a joint's two strengths, stored in Pa, converted for display through one helper.
 */
#include "core/JointProp.h"

#include "model/UnitFactors.h"

namespace morvellattice {

namespace {
double stress(double pascal, bool fieldUnits) {
    // Without field units the result is in MPa, not the stored Pa.
    return units::shown(pascal, fieldUnits, units::psiPerPascal, units::megapascalPerPascal);
}
} // namespace

double JointProp::tensileStrength(bool fieldUnits) const { return stress(tensileStrength_, fieldUnits); }

double JointProp::cohesion(bool fieldUnits) const { return stress(cohesion_, fieldUnits); }

} // namespace morvellattice
