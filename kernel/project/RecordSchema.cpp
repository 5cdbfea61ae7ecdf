/*
 * Does the arithmetic and the name lookups behind the record tables. A table passes each of its
 * numbers that has a unit to the conversion, which picks a factor and a direction and leaves the
 * multiplying or dividing to one helper. Choice items use the other two functions, text to code on
 * reading and code to text on writing. Nothing here remembers which unit system a value is in, so
 * the caller must keep track of that.
 */
#include "project/RecordSchema.h"

#include "model/UnitFactors.h"

namespace morvellattice {
namespace schema {

namespace {

// field = si * factor, or si / factor where divides; back the inverse way.
void scale(double& v, double factor, bool divides, bool toField) {
    if (toField != divides)
        v *= factor;
    else
        v /= factor;
}

} // namespace

void convert(Unit unit, double& v, bool toField) {
    switch (unit) {
    case Unit::None:
        return;
    case Unit::RockDensity:
        return scale(v, units::poundPerCubicFootPerKgPerCubicMetre, false, toField);
    case Unit::Pressure:
        return scale(v, units::psiPerPascal, false, toField);
    case Unit::Megapascal:
        return scale(v, units::psiPerMegapascal, false, toField);
    case Unit::Permeability:
        return scale(v, units::millidarcyPerSquareMetre, false, toField);
    case Unit::ThermalConductivity:
        return scale(v, units::btuPerHourFootFahrenheitPerWattPerMetreKelvin, false, toField);
    case Unit::SpecificHeat:
        return scale(v, units::btuPerPoundFahrenheitPerJoulePerKgKelvin, false, toField);
    case Unit::ThermalExpansion:
        return scale(v, units::fahrenheitPerCelsiusDegree, true, toField);
    case Unit::FractureToughness:
        return scale(v, units::psiRootInchPerPascalRootMetre, false, toField);
    case Unit::FluidDensity:
        return scale(v, units::poundPerGallonPerKgPerCubicMetre, false, toField);
    case Unit::ConvectionCoefficient:
        return scale(v, units::btuPerHourSquareFootFahrenheitPerWattPerSquareMetreKelvin, false, toField);
    case Unit::FlowConsistency:
        return scale(v, units::poundForcePerSquareFootPerPascal, false, toField);
    case Unit::Viscosity:
        return scale(v, units::centipoisePerPascalSecond, false, toField);
    case Unit::Length:
        return scale(v, units::feetPerMetre, false, toField);
    case Unit::Time:
        // Dividing by the factor gives 120 s as 2 min; going back multiplies, so 2 min gives 120 s
        // again.
        return scale(v, units::secondsPerMinute, true, toField);
    case Unit::FlowRate:
        return scale(v, units::bblPerMinPerCubicMetrePerSecond, false, toField);
    case Unit::Inch:
        return scale(v, units::inchesPerMetre, false, toField);
    case Unit::ArealConcentration:
        return scale(v, units::poundPerSquareFootPerKgPerSquareMetre, false, toField);
    case Unit::Conductivity:
        // Two steps, undone in the opposite order.
        if (toField) {
            // For example, 1e-13 m3 becomes about 101.3 mD m and then about 332.4 mD ft.
            scale(v, units::millidarcyPerSquareMetre, false, true);
            scale(v, units::feetPerMetre, false, true);
        } else {
            scale(v, units::feetPerMetre, false, false);
            scale(v, units::millidarcyPerSquareMetre, false, false);
        }
        return;
    }
}

int32_t Choice::code(const QString& text) const {
    // Codes without a name are skipped before the comparison, and if two codes share a name the
    // lower one is returned.
    for (int32_t c = 0; c < count; ++c)
        if (names[c] && text.compare(QLatin1String(names[c]), match) == 0) return c;
    return unknownCode;
}

QString Choice::name(int32_t code) const {
    // The range is tested before the array is indexed, because a member may hold a code outside
    // the table.
    if (code >= 0 && code < count && names[code]) return QString::fromLatin1(names[code]);
    return QString::fromLatin1(unknownText);
}

} // namespace schema
} // namespace morvellattice
