#include "model/ModelData.h"

#include "model/UnitFactors.h"

#include <algorithm>

namespace morvellattice {

namespace {

// One change of unit of the resource tables: field = si * factor (or
// si / factor where `divides`, for per-degree and per-minute values), and
// back by the inverse operation with the same factor, so SI -> field -> SI
// returns the value to rounding.
struct Scale {
    double factor;
    bool divides = false;

    void apply(double& v, bool toField) const {
        if (toField != divides)
            v *= factor;
        else
            v /= factor;
    }
};

// SI -> field factors of the tables.
constexpr Scale rockDensity{units::poundPerCubicFootPerKgPerCubicMetre};                   // kg/m3 -> lb/ft3
constexpr Scale pascalToPsi{units::psiPerPascal};                                          // Pa -> psi
constexpr Scale megapascalToPsi{units::psiPerMegapascal};                                  // MPa -> psi
constexpr Scale squareMetreToMillidarcy{units::millidarcyPerSquareMetre};                  // m2 -> mD
constexpr Scale thermalConductivity{units::btuPerHourFootFahrenheitPerWattPerMetreKelvin}; // W/(m K) -> BTU/(h ft F)
constexpr Scale specificHeat{units::btuPerPoundFahrenheitPerJoulePerKgKelvin};             // J/(kg K) -> BTU/(lb F)
constexpr Scale thermalExpansion{units::fahrenheitPerCelsiusDegree, true};                 // 1/C -> 1/F
constexpr Scale fractureToughness{units::psiRootInchPerPascalRootMetre};                   // Pa m^0.5 -> psi in^0.5
constexpr Scale fluidDensity{units::poundPerGallonPerKgPerCubicMetre};                     // kg/m3 -> lb/gal
constexpr Scale convectionCoefficient{
    units::btuPerHourSquareFootFahrenheitPerWattPerSquareMetreKelvin};            // W/(m2 K) -> BTU/(h ft2 F)
constexpr Scale flowConsistency{units::poundForcePerSquareFootPerPascal};         // Pa s^n -> lbf s^n/ft2
constexpr Scale viscosity{units::centipoisePerPascalSecond};                      // Pa s -> cP
constexpr Scale metreToFoot{units::feetPerMetre};                                 // m (or 1/m) -> ft (or 1/ft)
constexpr Scale secondToMinute{units::secondsPerMinute, true};                    // s -> min
constexpr Scale flowRate{units::bblPerMinPerCubicMetrePerSecond};                 // m3/s -> bbl/min
constexpr Scale metreToInch{units::inchesPerMetre};                               // m -> in
constexpr Scale arealConcentration{units::poundPerSquareFootPerKgPerSquareMetre}; // kg/m2 -> lb/ft2

void convert(MaterialProperty& m, bool toField) {
    rockDensity.apply(m.density, toField);
    for (double* v : {&m.youngsModulus, &m.youngsModulusStdDev, &m.tensileStrength, &m.tensileStrengthStdDev,
                      &m.anisotropyYoungsModulus, &m.anisotropyTensileStrength, &m.youngsModulusSpatialStdDev,
                      &m.tensileStrengthSpatialStdDev})
        pascalToPsi.apply(*v, toField);
    for (double* v : {&m.ucs, &m.ucsStdDev, &m.ucsSpatialStdDev})
        megapascalToPsi.apply(*v, toField);
    // Only the magnitudes of the principal permeabilities; their angles stay.
    for (double* v : {&m.permeability, &m.permeabilityK1.x(), &m.permeabilityK2.x(), &m.permeabilityK3.x()})
        squareMetreToMillidarcy.apply(*v, toField);
    thermalConductivity.apply(m.thermalConductivity, toField);
    specificHeat.apply(m.specificHeat, toField);
    thermalExpansion.apply(m.thermalExpansion, toField);
    for (double* v : {&m.fractureToughness, &m.fractureToughnessStdDev, &m.fractureToughnessSpatialStdDev,
                      &m.anisotropyFractureToughness})
        fractureToughness.apply(*v, toField);
    // The material table reads these in the project's units too.
    for (double* v : {&m.carterLeakOff, &m.carterSpurtLoss})
        metreToFoot.apply(*v, toField);
}

void convert(FluidProperty& f, bool toField) {
    fluidDensity.apply(f.density, toField);
    pascalToPsi.apply(f.bulkModulus, toField);
    thermalConductivity.apply(f.thermalConductivity, toField);
    convectionCoefficient.apply(f.convectionCoefficient, toField);
    specificHeat.apply(f.specificHeat, toField);
    thermalExpansion.apply(f.thermalExpansion, toField);
    for (double* v : {&f.flowConsistencyIndex, &f.flowConsistencyIndexStdDev})
        flowConsistency.apply(*v, toField);
    for (double* v : {&f.viscosity, &f.viscosityStdDev, &f.lowerBoundViscosity, &f.upperBoundViscosity})
        viscosity.apply(*v, toField);
    for (double* v : {&f.inertialFactor, &f.carterLeakOff, &f.carterSpurtLoss})
        metreToFoot.apply(*v, toField);
}

// The values are converted as rates whatever the row's kind: the stage
// set-up reads them back with the rate factor too.
void convert(InjectionRate& r, bool toField) {
    secondToMinute.apply(r.startTime, toField);
    secondToMinute.apply(r.finishTime, toField);
    flowRate.apply(r.initialValue, toField);
    flowRate.apply(r.finalValue, toField);
    fluidDensity.apply(r.initialProppantConcentration, toField);
    fluidDensity.apply(r.finalProppantConcentration, toField);
}

void convert(ClusterDesign& d, bool toField) {
    metreToFoot.apply(d.cluster.radius, toField);
    metreToFoot.apply(d.cluster.cylinderLength, toField);
    metreToInch.apply(d.cluster.perforationDiameter, toField);
    // The nominal aperture only; its spread and distribution name stay.
    metreToInch.apply(d.installedJoint.aperture.val(), toField);
    megapascalToPsi.apply(d.installedJoint.tensileStrength, toField);
    megapascalToPsi.apply(d.installedJoint.cohesion, toField);
}

void convert(ConductivityCurve& c, bool toField) {
    arealConcentration.apply(c.concentration, toField);
    for (QPair<double, double>& p : c.stressConductivity) {
        megapascalToPsi.apply(p.first, toField);
        // m3 -> mD ft, in two steps
        if (toField) {
            squareMetreToMillidarcy.apply(p.second, true);
            metreToFoot.apply(p.second, true);
        } else {
            metreToFoot.apply(p.second, false);
            squareMetreToMillidarcy.apply(p.second, false);
        }
    }
}

} // namespace

void ModelData::convertTables(bool toFieldUnits) {
    for (auto& entry : materials)
        convert(entry.second, toFieldUnits);
    for (auto& entry : fluids)
        convert(entry.second, toFieldUnits);
    for (auto& entry : pumpingSchedules)
        for (InjectionRate& row : entry.second.rows)
            convert(row, toFieldUnits);
    for (auto& entry : clusterDesigns)
        convert(entry.second, toFieldUnits);
    for (QVector<ConductivityCurve>& curves : conductivityCurves)
        for (ConductivityCurve& curve : curves)
            convert(curve, toFieldUnits);
}

double ModelData::smallestResolution(bool fieldUnits) const {
    const double toMetres = fieldUnits ? units::metresPerFoot : units::metresPerCentimetre;
    double smallest = modelResolution;
    for (const ResolutionSpecification& domain : resolutionSpecifications)
        smallest = std::min(smallest, domain.localResolution);
    return toMetres * smallest;
}

double ModelData::smallestYoungsModulusFromRockProps() const {
    if (materials.empty()) return 0.0;
    double smallest = materials.begin()->second.youngsModulus;
    for (const auto& entry : materials)
        smallest = std::min(smallest, entry.second.youngsModulus);
    return smallest;
}

double ModelData::smallestYoungsModulusFromModel() const {
    double modulus = simplifiedReferenceYoungsModulus;
    if (simplifiedUsesSmallestYoungsModulus) {
        const auto mainRock = materials.find(material);
        if (mainRock != materials.end()) modulus = mainRock->second.youngsModulus;
        for (const Seam* seam : seams) {
            if (!seam) continue;
            const auto rock = materials.find(seam->material());
            if (rock != materials.end()) modulus = std::min(modulus, rock->second.youngsModulus);
        }
    }
    return useFieldUnits ? modulus * units::pascalPerPsi : modulus;
}

} // namespace morvellattice
