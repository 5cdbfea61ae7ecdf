#pragma once
// The nested settings records of the model description: the fluid page and
// the proppant page. A default-constructed record holds the reset values.

#include "gorsk/Vector.h"

#include <QString>
#include <vector>

namespace morvellattice {

struct FluidSettings {
    static constexpr const char* defaultFluidType = "Water";
    static constexpr const char* noBaseFluid = "NONE"; // compared without case
    static constexpr const char* defaultHighViscosityFluidType = "YF125FlexD";

    void reset() { *this = FluidSettings(); }

    QString fluidType = defaultFluidType; // key of the model's fluids
    QString baseFluidType = noBaseFluid;
    QString highViscosityFluidType = defaultHighViscosityFluidType;
    bool pressureBoundaryNorth = false;
    bool pressureBoundarySouth = false;
    bool pressureBoundaryEast = false;
    bool pressureBoundaryWest = false;
    bool pressureBoundaryTop = false;
    bool pressureBoundaryBottom = false;
    double boundaryPressureNorth = 0.0; // Pa or psi
    double boundaryPressureSouth = 0.0;
    double boundaryPressureEast = 0.0;
    double boundaryPressureWest = 0.0;
    double boundaryPressureTop = 0.0;
    double boundaryPressureBottom = 0.0;
    double uniformPressure = 0.0;
    double pressureGradient = 0.0;
    double fluidResolution = 0.8;
    double cavitationPressure = 1000000.0;
    bool applyPressureGradient = false;
    double pressureGradientElevation = 0.0;
    int resetPressureType = 0;
    int resetBoundaryPressureType = 0;
    bool sinkActive = false;
    bool sinkFixedBoundary = false;
    bool sinkConstantPressureActive = true;
    double sinkConstantPressure = 0.0;
    double sinkPressureGradientZ = 0.0;
    bool sinkUsesGlobalCoordinates = false;
    double sinkRadius = 0.0;
    double sinkLength = 0.0;
    double sinkDip = 0.0;          // degrees
    double sinkDipDirection = 0.0; // degrees
    DVect3 sinkCoordinate;
};

struct ProppantSettings {
    enum SlurryViscosityEffect : int { Off = 0, Nolte = 1, Keck = 2 };

    void reset() { *this = ProppantSettings(); }

    double particleDiameter = 0.0; // mm
    double particleDensity = 0.0;  // kg/m3
    double maxNoLoadPackingFraction = 0.7;
    double packConfinedModulus = 200.0; // MPa
    double screenOutRatio = 1.0;
    bool allowScreenOut = true;
    double viscosityMaxConcentrationFraction = 0.8;
    std::vector<DVect3> conductivityVsStress;            // (conductivity, stress, 0)
    std::vector<DVect3> settlingVelocityVsConcentration; // (settling velocity, concentration, 0)
    int permeabilityMethod = 0;
    QString conductivityTableName; // key of the model's conductivity curves
    int slurryViscosityEffect = Nolte;
};

// One zone of an imported block model of the continuum code Tarqa3D.
struct BlockModelZone {
    int zoneNumber = 0;
    DVect3 centroid;     // m
    DVect3 normalStress; // Pa, effective
    DVect3 shearStress;  // Pa
    QString lithology;
};

} // namespace morvellattice
