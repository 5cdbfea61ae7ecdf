#include "core/Borehole.h"

#include "core/OutputUnits.h"

namespace morvellattice {

double Borehole::getPressure(bool fieldUnits) const {
    return fieldUnits ? pressure_ * outunits::psiPerPascal : pressure_;
}

double Borehole::getLength(bool fieldUnits) const { return fieldUnits ? radius_ * outunits::feetPerMetre : radius_; }

double Borehole::getRate(bool fieldUnits) const {
    return fieldUnits ? rate_ * outunits::bblPerMinPerCubicMetrePerSecond : rate_;
}

} // namespace morvellattice
