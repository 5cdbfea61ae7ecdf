#pragma once
// Boreholes as the lattice uses them: straight segments carrying perforation
// clusters, and the boundary-condition intervals of their stages. Value
// types; a borehole owns its segments and intervals, a segment its clusters,
// and copies are deep.
//
// Interval values are in the model's unit system: s, m3/s, Pa and kg/m3 in
// SI; min, bbl/min, psi and lb/gal in field units.

#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>
#include <set>
#include <vector>

namespace morvellattice {

// One interval of a stage's boundary-condition schedule; also one row of a
// pumping schedule.
struct InjectionRate {
    enum Kind : int32_t { Rate = 0, Pressure = 1 };

    double startTime = 0.0;
    double finishTime = 0.0;
    int32_t boundaryConditionType = Rate;
    double initialValue = 0.0; // rate, or pressure for kind Pressure
    double finalValue = 0.0;
    double initialProppantConcentration = 0.0;
    double finalProppantConcentration = 0.0;
    double fluidVolume = 0.0;
    QString fluidType;
    QString proppantType;
    QString proppantSize;
    QString stageName;
    bool auxiliaryFlag = true;    // set by no project-file item
    double auxiliaryFactor = 1.0; // set by no project-file item
    bool auxiliaryFlag2 = false;  // set by no project-file item
    bool auxiliaryFlag3 = false;  // set by no project-file item
};

// One perforation cluster of a segment.
struct ClusterSpecification {
    enum Shape : int32_t { Spherical = 0, Cylindrical = 1 };

    double originEast = 0.0;
    double originNorth = 0.0;
    double originUp = 0.0;
    double radius = 0.0;
    double distanceFromSegmentStart = 0.0;
    int32_t clusterId = 0; // set when the lattice builds the cluster, 0 otherwise
    bool pressureLossActive = false;
    int32_t numberOfPerforations = 12;
    double perforationDiameter = 0.01;
    double perforationFactor = 0.807249;
    double dischargeCoefficient = 0.89;
    int32_t shape = Spherical;
    double cylinderLength = 0.0;
    bool selectFluidNodes = false;
    std::set<uint32_t> jointSetIncludeList; // joint-set ids defining the fluid nodes
    QString stageName;
};

// One straight piece of a borehole.
struct Segment {
    enum Type : int32_t { ClusterSegment = 0, OpenHole = 1, PerforationTunnel = 2 };
    static constexpr const char* temperatureLoose = "Loose";
    static constexpr const char* temperatureFixed = "Fixed";

    std::vector<ClusterSpecification> clusters;
    DVect3 start; // east, north, up
    DVect3 end;
    int32_t type = ClusterSegment;
    double tunnelsPerLength = 1.0;
    double tunnelLength = 0.0;
    double tunnelPhasing = 0.0;             // degrees between successive tunnels
    double tunnelInitialOrientation = 90.0; // degrees, 0 points to model north
    double tunnelRadius = 0.0;
    int32_t tunnelsPerPlane = 1;
    bool zedEredActive = false;
    bool zedEredRemoveMaterial = false;
    double zedEredDistance = 0.0;
    double zedEredInclinedRadius = 0.0;
    double tunnelRadiusAtTip = 0.0;
    double zedEredAngle = 0.0;
    double temperature = 0.0; // held along the segment when Fixed
    QString temperatureMode = temperatureLoose;
    QString tunnelStageName;
    double openHoleTopRadius = 0.0;
    double openHoleBottomRadius = 0.0;
    double measuredDepth = 0.0;
    bool linerInstallInterface = false;
    double linerInterfaceAperture = 0.0;
    double linerThickness = 0.0;
    double linerResolution = 0.0;
    bool linerInstallCement = false;
    double linerCementThickness = 0.0;
    bool tunnelPressureLossActive = false;
    double tunnelPerforationFactor = 0.0;
    double tunnelDischargeCoefficient = 0.0;
};

struct HfBorehole {
    std::vector<Segment> segments;
    std::vector<InjectionRate> injectionRates; // stage boundary conditions
    double radius = 0.2;
    double pipingRate = 0.0;
    double injectionRate = 0.0;
    int32_t latticeLink = 0; // set by the lattice, 0 otherwise
    bool usesGlobalCoordinate = false;
    bool applyProppantIntoClusters = false;
    QString name;
};

} // namespace morvellattice
