/*
 * Turns a well survey into a chain of straight segments and enters it in the model as a borehole.
 * Two alternative routines make the chain, one integrating angles over measured depth, the other
 * joining surveyed positions; in both, each segment starts where the previous one ended. The
 * segments have to exist before the clusters are created, and the cluster step comes before the
 * resolution domains, which take the map passed to it.
 */
#include "model/WellGeometry.h"

#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {

constexpr double degToRad = units::degreesToRadians;
// Added to every dogleg so that a straight section keeps a finite ratio factor.
constexpr double doglegOffset = 0.000001;
constexpr double minTurn = 1e-14;

Segment segmentBetween(const DVect3& start, const DVect3& end, double measuredDepth) {
    Segment segment;
    segment.start = start;
    segment.end = end;
    segment.measuredDepth = measuredDepth;
    return segment;
}

// Minimum curvature: each pair of stations is joined by a circular arc,
// replaced here by its chord. Starts at the unturned wellhead.
std::vector<Segment> minimumCurvatureSegments(const WellGeometry& well, double rotationDegrees) {
    const std::vector<SurveyStation>& stations = well.surveyStations;
    std::vector<Segment> segments;
    // Also keeps the unsigned size() - 1 below from wrapping on an empty survey.
    if (stations.size() < 2) return segments;
    segments.reserve(stations.size() - 1);

    DVect3 p(well.locationEast, well.locationNorth, well.locationTop);
    for (size_t k = 1; k < stations.size(); ++k) {
        const SurveyStation& s1 = stations[k - 1];
        const SurveyStation& s2 = stations[k];
        const double i1 = s1.inclination * degToRad, i2 = s2.inclination * degToRad;
        const double a1 = (s1.azimuth + rotationDegrees) * degToRad;
        const double a2 = (s2.azimuth + rotationDegrees) * degToRad;
        const double si1 = std::sin(i1), si2 = std::sin(i2);

        // cos(dogleg); rounding can leave it just outside [-1, 1].
        const double cosDogleg = std::cos(i2 - i1) - si1 * si2 * (1.0 - std::cos(a2 - a1));
        // With no dogleg the ratio would be infinity times zero, a NaN; the offset makes beta 1e-6
        // and the ratio practically 1. The clamp likewise keeps acos from returning NaN.
        const double beta = std::acos(std::clamp(cosDogleg, -1.0, 1.0)) + doglegOffset;
        const double ratio = (2.0 / beta) * std::tan(beta / 2.0);

        // Chord = dMD/2 (t1 + t2) RF for the unit tangents t1, t2.
        const double half = (s2.measuredDepth - s1.measuredDepth) / 2.0;
        // Turning from vertical to horizontal due north over 100 of measured depth gives half =
        // 50, beta = 90 degrees and ratio = 1.273, so the step is about (0, 63.7, -63.7).
        const DVect3 step(half * (si1 * std::sin(a1) + si2 * std::sin(a2)) * ratio,
                          half * (si1 * std::cos(a1) + si2 * std::cos(a2)) * ratio,
                          -half * (std::cos(i1) + std::cos(i2)) * ratio);
        segments.push_back(segmentBetween(p, p + step, s1.measuredDepth));
        p += step;
    }
    return segments;
}

// Straight pieces between the surveyed positions; the measured depth of a
// piece is the path length before it.
std::vector<Segment> trueVerticalDepthSegments(const WellGeometry& well, double rotationRadians) {
    const std::vector<SurveyStation>& stations = well.surveyStations;
    std::vector<Segment> segments;
    if (stations.size() < 2) return segments;
    segments.reserve(stations.size() - 1);

    const bool turn = std::fabs(rotationRadians) > minTurn;
    const double s = std::sin(rotationRadians), c = std::cos(rotationRadians);
    auto position = [&](const SurveyStation& station) {
        DVect3 q(well.locationEast + station.easting, well.locationNorth + station.northing,
                 well.locationTop - station.trueVerticalDepth);
        // The well location is already added, so the wellhead itself moves with the turn, whereas
        // the minimum-curvature path keeps its start fixed.
        if (turn) Util::rotateZ(s, c, q, true); // clockwise about the vertical through the origin
        return q;
    };

    DVect3 previous = position(stations.front());
    double pathLength = 0.0;
    for (size_t k = 1; k < stations.size(); ++k) {
        const DVect3 q = position(stations[k]);
        // Stored before the length is added: pieces of 30 and 40 get depths 0 and 30, whatever
        // measured depth the stations carry.
        segments.push_back(segmentBetween(previous, q, pathLength));
        pathLength += (q - previous).mag();
        previous = q;
    }
    return segments;
}

} // namespace

void WellGeometry::build(morvel::IKernelOutput* out, ModelData* model, bool useMeasuredDepth,
                         const double& rotationDegrees) {
    if (!model) throw Exception("Well trajectory '%1' cannot be built without a model.", name);

    // Sorting a copy leaves the stage list untouched, and the stable sort keeps stages of equal
    // depth in list order.
    QVector<StageMeasureDepth> sorted = stages;
    std::stable_sort(sorted.begin(), sorted.end(), [](const StageMeasureDepth& a, const StageMeasureDepth& b) {
        return a.measuredDepth < b.measuredDepth;
    });

    HfBorehole borehole;
    borehole.name = QString::fromStdString(name);
    borehole.radius = radius;
    borehole.usesGlobalCoordinate = usesGlobalCoordinate;
    // The first routine takes degrees, since it adds the turn to azimuths before converting; the
    // second takes radians.
    borehole.segments = useMeasuredDepth ? minimumCurvatureSegments(*this, rotationDegrees)
                                         : trueVerticalDepthSegments(*this, rotationDegrees * degToRad);

    ResolutionSegmentMap resolutionSegments;
    if (model->createBoreholeClusters(out, name, sorted, resolutionSegments, borehole) == -1) return;
    if (!sorted.isEmpty()) model->createResolutionDomain(borehole.name, resolutionSegments, usesGlobalCoordinate);
    // The model receives a copy, so the borehole has to be complete by this point.
    model->boreholes.push_back(borehole);
    built = true;
}

} // namespace morvellattice
