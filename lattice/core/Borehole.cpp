/*
 * Reports the well's stored SI values through units::shown, passing the caller's unit choice and
 * the factor for each quantity, without changing the record.
 */
#include "core/Borehole.h"

#include "model/UnitFactors.h"

namespace morvellattice {

double Borehole::getPressure(bool fieldUnits) const { return units::shown(pressure_, fieldUnits, units::psiPerPascal); }

double Borehole::getLength(bool fieldUnits) const { return units::shown(radius_, fieldUnits, units::feetPerMetre); }

double Borehole::getRate(bool fieldUnits) const {
    return units::shown(rate_, fieldUnits, units::bblPerMinPerCubicMetrePerSecond);
}

} // namespace morvellattice
