#pragma once
// Resolution domains (regions of finer lattice resolution) and depletion
// domains of the model description. Lengths in the model's unit system;
// angles in degrees.

#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>

namespace morvellattice {

// Exclusion regions keep the address of the record they were built from:
// a list of these must not be reallocated while such regions exist.
struct ResolutionSpecification {
    enum Shape : int32_t { Rectangular = 0, Cylinder = 1, Triangular = 2 };
    enum Kind : int32_t { InfinitePlane = 0, ClosedVolume = 1, Excavation = 2 };
    // Display texts of the shapes, spelt as the program has always shown them.
    static constexpr const char* shapeNames[3] = {"Retangular", "Cylinder", "Triangular"};

    // Centre of a box, start of a cylinder axis, first triangle corner or a
    // point of a plane.
    DVect3 origin;
    double dip = 0.0;
    double dipDirection = 0.0;
    double thickness = 0.0; // height; the diameter for a cylinder
    int32_t shape = Rectangular;
    double length = 0.0;
    double width = 0.0; // the sector angle (degrees) for a cylinder
    int32_t seamType = InfinitePlane;
    DVect3 point1; // second and third triangle corners
    DVect3 point2;
    double localResolution = 0.0; // cm, or ft in field units
    bool usesGlobalCoordinate = false;
    bool usesFlatJointModel = false;
    double flatJointDiskRadiusMultiplier = 0.5;
    int32_t flatJointNumberOfContactPoints = 3;
    QString resolutionName;
    bool fromWellTrajectoryBuild = false;
};

struct DepletionSpecification {
    QString layerName;
    DVect3 origin; // reference point
    double height = 0.0;
    double radius1 = 0.0;
    double radius2 = 0.0;
    double pressureDrop = 0.0;
    bool usesGlobalCoordinate = false;
    QString name;
};

} // namespace morvellattice
