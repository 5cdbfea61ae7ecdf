#pragma once
// A well trajectory: survey stations and the stages placed along it, from
// which the lattice library builds boreholes, clusters and resolution
// domains.

#include <QString>
#include <QVector>
#include <string>
#include <vector>

namespace morvellattice {

struct SurveyStation {
    double measuredDepth = 0.0;
    double trueVerticalDepth = 0.0;
    double azimuth = 0.0;      // degrees clockwise from north
    double inclination = 0.0;  // degrees from the vertical
    double northing = 0.0;
    double easting = 0.0;
};

// One stage on a trajectory.
struct StageMeasureDepth {
    QString stageName;
    QString stageDesignName;   // key into the stage-design table
    double measuredDepth = 0.0;  // of the stage top
};

class WellGeometry {
public:
    std::vector<SurveyStation> surveyStations;
    QVector<StageMeasureDepth> stages;
    std::string name;  // UTF-8; the key in the model's trajectory table
    double radius = 0.0;
    bool usesGlobalCoordinate = false;
    bool built = false;  // boreholes and resolution domains have been made from it
    double locationEast = 0.0;
    double locationNorth = 0.0;
    double locationTop = 0.0;
};

} // namespace morvellattice
