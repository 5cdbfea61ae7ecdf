/*
 * Converts a seam's stored values, kept as entered, at the moment they are read; nothing converted
 * is stored, so each caller must pass the flag of the unit system the values were entered in.
 * Plain lengths share one helper, while resolution, pressure and gradients carry their own
 * factors.
 */
#include "model/Seam.h"

#include "model/UnitFactors.h"

namespace morvellattice {

namespace {
double lengthToSI(double v, bool fieldUnits) { return fieldUnits ? v * units::metresPerFoot : v; }
DVect3 lengthToSI(const DVect3& v, bool fieldUnits) { return fieldUnits ? v * units::metresPerFoot : v; }
} // namespace

Seam::~Seam() = default;

DVect3 Seam::originSI(bool fieldUnits) const { return lengthToSI(origin_, fieldUnits); }
DVect3 Seam::point1SI(bool fieldUnits) const { return lengthToSI(point1_, fieldUnits); }
DVect3 Seam::point2SI(bool fieldUnits) const { return lengthToSI(point2_, fieldUnits); }
double Seam::thicknessSI(bool fieldUnits) const { return lengthToSI(thickness_, fieldUnits); }
double Seam::lengthSI(bool fieldUnits) const { return lengthToSI(length_, fieldUnits); }
double Seam::widthSI(bool fieldUnits) const { return lengthToSI(width_, fieldUnits); }
double Seam::pressureGradElevationSI(bool fieldUnits) const { return lengthToSI(pressureGradElevation_, fieldUnits); }

double Seam::seamResolutionSI(bool fieldUnits) const {
    // Unlike the other lengths, this one is scaled in both systems: 2 cm gives 0.02 m.
    return fieldUnits ? seamResolution_ * units::metresPerFoot : seamResolution_ * units::metresPerCentimetre;
}

double Seam::sigma1GradientSI(bool fieldUnits) const {
    // The result is in MPa/m, not Pa/m as in pressureGradientPa: 1 psi/ft gives about 0.0226.
    return fieldUnits ? stressGradients_[0] * units::megapascalPerPsi * units::feetPerMetre : stressGradients_[0];
}

double Seam::constantPressurePa(bool fieldUnits) const {
    return fieldUnits ? constantPressure_ * units::pascalPerPsi : constantPressure_ * units::pascalPerMegapascal;
}

double Seam::pressureGradientPa(bool fieldUnits) const {
    // Per foot becomes per metre by multiplying: 1 psi/ft gives about 22621 Pa/m.
    return fieldUnits ? pressureGradient_ * units::pascalPerPsi * units::feetPerMetre
                      : pressureGradient_ * units::pascalPerMegapascal;
}

Seam* Seam::clone() const { return new Seam(*this); }

} // namespace morvellattice
