#pragma once
// A well trajectory: survey stations and the stages placed along it, from
// which the lattice library builds boreholes, clusters and resolution
// domains.

#include "model/WellRecords.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>
#include <string>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class ModelData;

struct SurveyStation {
    double measuredDepth = 0.0;
    double trueVerticalDepth = 0.0;
    double azimuth = 0.0;     // degrees clockwise from north
    double inclination = 0.0; // degrees from the vertical
    double northing = 0.0;
    double easting = 0.0;
};

// One stage on a trajectory.
struct StageMeasureDepth {
    QString stageName;
    QString stageDesignName;    // key into the stage-design table
    double measuredDepth = 0.0; // of the stage top
};

// Stage name -> (stage design name, one short piece of well about each of
// the stage's clusters, in cluster order): what the cluster builder hands to
// the resolution-domain builder.
using ResolutionSegmentMap = QMap<QString, QPair<QString, QList<Segment>>>;

class WellGeometry {
public:
    // Builds one borehole from the survey and appends it to model->boreholes
    // (then sets built), after placing the clusters of the stages (in
    // ascending measured depth; the stage list itself keeps its order) and,
    // when there are stages, their resolution domains. Lengths are taken in
    // the model's unit as they are; nothing is converted.
    //
    // useMeasuredDepth: minimum curvature from measured depth, inclination
    // and azimuth, starting at the (unturned) wellhead; each segment's
    // measuredDepth is its first station's. The dogleg is
    //   beta = acos(cos(I2 - I1) - sin I1 sin I2 (1 - cos(A2 - A1))) + 1e-6
    // (I inclination, A azimuth + rotation) with the cosine clamped to
    // [-1, 1]; the step is
    //   dMD/2 (sin I1 sin A1 + sin I2 sin A2, sin I1 cos A1 + sin I2 cos A2,
    //   -(cos I1 + cos I2)) (2/beta) tan(beta/2)   (x east, y north, z up).
    // Otherwise: points at location + (easting, northing, -trueVerticalDepth),
    // each segment's measuredDepth the length of the path before it.
    // rotationDegrees turns the well clockwise seen from above: it is added
    // to every azimuth, or turns the points about the vertical axis through
    // the model origin (for a turn above 1e-14 rad).
    //
    // Fewer than two stations give no segments. When the cluster builder
    // fails (a missing stage or cluster design, reported to out) nothing is
    // appended and built is left alone; what that builder had added stays.
    // Throws Exception for a null model.
    void build(morvel::IKernelOutput* out, ModelData* model, bool useMeasuredDepth, const double& rotationDegrees);

    std::vector<SurveyStation> surveyStations;
    QVector<StageMeasureDepth> stages;
    std::string name; // UTF-8; the key in the model's trajectory table
    double radius = 0.0;
    bool usesGlobalCoordinate = false;
    bool built = false; // boreholes and resolution domains have been made from it
    double locationEast = 0.0;
    double locationNorth = 0.0;
    double locationTop = 0.0;
};

} // namespace morvellattice
