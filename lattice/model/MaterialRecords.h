#pragma once
// Library records of rocks, fluids and proppant-pack conductivity curves.
// Values are held in SI units as the project file stores them (the table
// conversion turns them into field units for a field-unit model).

#include "gorsk/Vector.h"

#include <QPair>
#include <QString>
#include <QVector>
#include <cstdint>
#include <string>

namespace morvellattice {

struct MaterialProperty {
    static constexpr const char* defaultSpatialDistribution = "gauss";

    std::string name;
    double density = 0.0;             // kg/m3
    double youngsModulus = 0.0;       // Pa
    double youngsModulusStdDev = 0.0; // Pa
    double poissonsRatio = 0.0;
    double ucs = 0.0;                   // MPa
    double ucsStdDev = 0.0;             // MPa
    double tensileStrength = 0.0;       // Pa
    double tensileStrengthStdDev = 0.0; // Pa
    double damping = 0.1;
    double frictionAngle = 25.0; // degrees
    double permeability = 0.0;   // m2
    double porosity = 0.0;
    double thermalConductivity = 3.0; // W/(m C)
    double specificHeat = 800.0;      // J/(kg C)
    double thermalExpansion = 1e-6;   // 1/C
    int32_t reservedInt = 0;          // not carried by the project file
    double fractureToughness = 1e6;   // Pa m^0.5
    double fractureToughnessStdDev = 0.0;
    double reservedValue = 0.0; // not carried by the project file
    bool anisotropyActive = false;
    double anisotropyDipAngle = 0.0; // degrees
    double anisotropyDipDirection = 0.0;
    double anisotropyYoungsModulus = 0.0;     // Pa, normal to the plane
    double anisotropyTensileStrength = 0.0;   // Pa
    double anisotropyFractureToughness = 0.0; // Pa m^0.5
    // principal permeabilities: (magnitude m2, dip direction, dip angle)
    DVect3 permeabilityK1{0.0, 90.0, 0.0};
    DVect3 permeabilityK2{0.0, 0.0, 0.0};
    DVect3 permeabilityK3{0.0, 0.0, 90.0};
    double flatJointFrictionAngle = 26.565;
    double biotCoefficient = 1.0;
    double youngsModulusSpatialStdDev = 0.0;
    double fractureToughnessSpatialStdDev = 0.0;
    double ucsSpatialStdDev = 0.0;
    double tensileStrengthSpatialStdDev = 0.0;
    QString spatialDistribution = defaultSpatialDistribution;
    double carterLeakOff = 0.0;   // m/s^0.5
    double carterSpurtLoss = 0.0; // m
};

struct FluidProperty {
    std::string name;
    double density = 0.0;                  // kg/m3
    double bulkModulus = 0.0;              // Pa
    double conductivityFactor = 83.333;    // set by no project-file item
    double thermalConductivity = 0.0;      // W/(m C)
    double convectionCoefficient = 1000.0; // W/(m2 C)
    double thermalCalibrationFactor = 0.0;
    double specificHeat = 0.0;         // J/(kg C)
    double thermalExpansion = 0.0;     // 1/C
    double flowConsistencyIndex = 0.0; // Pa s^n
    double flowBehaviorIndex = 1.0;    // n
    double flowConsistencyIndexStdDev = 0.0;
    double flowBehaviorIndexStdDev = 1.0;
    double lowerBoundViscosity = 0.001; // Pa s
    double upperBoundViscosity = 0.001;
    double viscosity = 0.001;
    double viscosityStdDev = 0.001;
    double inertialFactor = 0.0;
    bool newtonian = true;
    double carterLeakOff = 0.0;   // m/s^0.5
    double carterSpurtLoss = 0.0; // m
};

struct ConductivityCurve {
    double concentration = 0.0; // kg/m2
    // (closure stress MPa, pack conductivity m3), in file order
    QVector<QPair<double, double>> stressConductivity;
};

} // namespace morvellattice
