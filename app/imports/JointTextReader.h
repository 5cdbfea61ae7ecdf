#pragma once
// The two joint text formats, read whole before anything reaches the model.
//
// Rectangular: a header line, then one fracture per line of 13 fields (four
// corners x, y, z and the aperture); the set keeps the corners as written
// and the reference point as its translation.
// Statistical: a header line, a line whose first field is the count N, then
// N lines of at least 8 fields (label, id, centre x, y, z, dip, dip
// direction, radius, -, normal and shear stiffness, dilation angle, zero
// dilation slip); each becomes a single joint moved by the reference point
// and turned by the two rotations added to its angles.
//
// Fields are split at a run of tabs, a comma, a semicolon or one white-space
// character, empty fields dropped; a field that is no number counts 0.
// Values are stored as typed, without unit conversion.

#include "model/Distribution.h"

#include "gorsk/Vector.h"

#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace morvellattice {
class JointSet;
}

struct JointImportValues {
    QString fileName;
    QString description;
    morvellattice::Distribution aperture{0.0, 0.0, QString()};
    double tensileStrength = 0.0;
    double friction = 0.0;
    double cohesion = 0.0;
    double dipRotation = 0.0;
    double dipDirectionRotation = 0.0;
    DVect3 referencePoint;
    bool impermeable = false;
    bool excludeFromSubLatticeCreation = false;
};

struct JointReadResult {
    std::unique_ptr<morvellattice::JointSet> set; // null after a failure
    int count = 0;                                // joints read; 0 after a failure
    QString error;                                // the failure's message
};

// Told (value, maximum) while joints are read.
using JointReadProgress = std::function<void(int, int)>;

JointReadResult readRectangularJointFile(QIODevice& device, const JointImportValues& values,
                                         const JointReadProgress& progress = {});
JointReadResult readStatisticalJointFile(QIODevice& device, const JointImportValues& values,
                                         const JointReadProgress& progress = {});
