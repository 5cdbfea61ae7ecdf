/*
 * Walks a well's segments with one forward-moving cursor and sets down each stage's clusters at
 * measured depths a fixed spacing apart. A placed cluster goes into its segment, and its position
 * and numbers then feed the histories, the joint set and the piece of well that go with it. The
 * stages have to arrive sorted by measured depth. Segments, map and model lists are changed during
 * the walk, with no rollback on an early return.
 */
#include "model/ModelData.h"

#include "model/JointSetStat.h"
#include "model/UnitFactors.h"

#include "gorsk/Orientation3.h"
#include "morvel/IKernelOutput.h"

#include <algorithm>
#include <memory>

namespace morvellattice {

namespace {

constexpr double radToDeg = units::radiansToDegrees;
// Widening of a segment's measured-depth window at each end.
constexpr double windowMargin = 0.0001;

void report(morvel::IKernelOutput* out, const QString& text) {
    if (out) out->information(text);
}

// The cluster histories the design asks for, in the order flow rate,
// pressure, pressure drop, fracture area, volume.
void addHistories(std::vector<History>& histories, const ClusterDesign& design, const QString& name,
                  const QString& clusterKey, const DVect3& origin) {
    // Pairs each design flag with its history type. The histories of one cluster share name, key
    // and location, so only the type tells them apart.
    const std::pair<bool, History::HistType> kinds[] = {
        {design.installFlowRateHistory(), History::ClusterFlowRate},
        {design.installPressureHistory(), History::ClusterPressure},
        {design.installPressureDropHistory(), History::ClusterPressureDrop},
        {design.installFractureAreaHistory(), History::FractureArea},
        {design.installVolumeHistory(), History::ClusterVolume},
    };
    for (const auto& kind : kinds) {
        if (!kind.first) continue;
        History h;
        h.type = kind.second;
        h.name = name;
        h.clusterIndex = clusterKey;
        h.location = origin;
        h.fromWellTrajectoryBuild = true;
        h.usesGlobalCoordinate = false;
        h.stimulatedAreaType = 0;
        h.stimulatedAreaLayer = -1;
        h.accumulateStimulatedAreaByLayer() = false;
        h.includePreExistingJoints() = false;
        h.macrocrackAreaMethod = true;
        histories.push_back(h);
    }
}

// A disk joint through the cluster in the plane normal to the segment
// direction, fixed (no spread) orientation and radius.
void addJoint(OwnedPointerVector<JointSet>& jointSets, const ClusterDesign& design, const DVect3& origin,
              const DVect3& direction, bool usesGlobalCoordinate) {
    // The design's joint is a template: the copy keeps its settings except for the fields
    // overwritten below.
    std::unique_ptr<JointSetStat> joint(new JointSetStat(design.joint()));
    const DVect2 dipDD = Orientation3::getDipDDFromNorm(direction);
    joint->referencePoint = origin;
    // The angles come back in radians and are stored in degrees, so a dip of pi/2 becomes 90.
    joint->dipAngle = Distribution(dipDD.x() * radToDeg, 0.0, QString());
    joint->dipDirection = Distribution(dipDD.y() * radToDeg, 0.0, QString());
    joint->radius = Distribution(design.jointRadiusFactor * design.cluster.radius, 0.0, QString());
    joint->usesGlobalCoordinate = usesGlobalCoordinate;
    joint->crackInitialization = true;
    joint->fromWellTrajectoryBuild = true;
    // The list takes ownership of the raw pointer. Releasing only after push_back means that the
    // unique_ptr still deletes the joint if push_back throws.
    jointSets.push_back(joint.get());
    joint.release();
}

} // namespace

int ModelData::createBoreholeClusters(morvel::IKernelOutput* out, const std::string& boreholeName,
                                      QVector<StageMeasureDepth> stages, ResolutionSegmentMap& resolutionSegments,
                                      HfBorehole& borehole) {
    const QString wellName = QString::fromStdString(boreholeName);
    // Taken from the list size before the new well is added: with two boreholes in the model, this
    // one gets number 3 in its cluster keys.
    const QString boreholeNumber = QString::number(boreholes.size() + 1);
    std::vector<Segment>& segments = borehole.segments;

    size_t cursor = 0;     // never moves back: a stage goes on where the last one ended
    int segmentNumber = 1; // 1-based number of the cursor's segment
    int created = 0;
    int expected = 0;

    for (const StageMeasureDepth& stage : stages) {
        const auto stageDesign = stageDesigns.constFind(stage.stageDesignName);
        if (stageDesign == stageDesigns.constEnd()) {
            report(out, QStringLiteral("Error - borehole will not be created!\n Stage Design '%1' cannot be found "
                                       "on Stage Design table.")
                            .arg(stage.stageDesignName));
            return -1;
        }
        const auto clusterDesign = clusterDesigns.find(stageDesign->clusterDesignName);
        if (clusterDesign == clusterDesigns.end()) {
            report(out, QStringLiteral("Error - borehole will not be created!\n Cluster Design '%1' of Stage Design "
                                       "'%2' cannot be found on Cluster Design table.")
                            .arg(QString::fromStdString(stageDesign->clusterDesignName), stage.stageDesignName));
            return -1;
        }

        const ClusterDesign& design = clusterDesign->second;
        const QString designName = QString::fromStdString(design.name);
        const double spacing = stageDesign->spacingBetweenClusters;
        // A negative count is treated as zero, so it cannot lower the expected total.
        const int wanted = std::max(0, stageDesign->numberOfClusters);
        expected += wanted;

        // Carried from segment to segment, so a cluster that falls beyond the current window is
        // tried again on the next segment.
        double depth = stage.measuredDepth;
        int placed = 0;
        while (placed < wanted && cursor < segments.size()) {
            Segment& segment = segments[cursor];
            const DVect3 d = segment.end - segment.start;
            const double length = d.mag();
            // A zero-length segment keeps the zero vector instead of dividing by zero; a cluster
            // on it then lands exactly at the segment's start.
            const DVect3 u = length > 0.0 ? d / length : d;
            const double lo = segment.measuredDepth - windowMargin;
            // With measured depth 100 and length 10 the window is 99.9999 to 110.0001. Adjoining
            // windows overlap slightly, so rounding cannot drop a cluster at a segment joint; the
            // earlier segment takes it.
            const double hi = lo + length + windowMargin + windowMargin;

            while (lo <= depth && depth <= hi && placed < wanted) {
                // s includes the window margin: the cluster sits 0.0001 past its depth.
                const double s = depth - lo;
                const DVect3 origin = segment.start + u * s;

                ClusterSpecification cluster = design.cluster;
                cluster.originEast = origin.x();
                cluster.originNorth = origin.y();
                cluster.originUp = origin.z();
                cluster.distanceFromSegmentStart = s;
                cluster.stageName = stage.stageName;
                segment.clusters.push_back(cluster);
                // Read after the push_back, so it is 1-based; it keeps counting when several
                // stages share a segment.
                const int clusterNumber = int(segment.clusters.size());

                if (!stage.stageDesignName.isEmpty()) {
                    // The stretch of well the stage's resolution domain covers.
                    Segment piece = segment;
                    // The piece runs along this segment's direction and may reach past its ends:
                    // at s = 5 with spacing 20 it goes from -15 to 25.
                    piece.start = origin - u * spacing;
                    piece.end = origin + u * spacing;
                    // Pieces are gathered by stage name in the order of placement.
                    // createResolutionDomain relies on that order, as it takes the start of the
                    // first piece and the end of the last.
                    auto entry = resolutionSegments.find(stage.stageName);
                    if (entry == resolutionSegments.end())
                        resolutionSegments.insert(stage.stageName,
                                                  qMakePair(stage.stageDesignName, QList<Segment>{piece}));
                    else
                        entry->second.append(piece);
                }

                const QString c = QString::number(clusterNumber);
                // For well W1 as borehole 3, stage S5, design D and the second cluster on segment
                // 4, the name is "W1-S5-D-2" and the key "3-4-2".
                addHistories(histories, design,
                             QStringLiteral("%1-%2-%3-%4").arg(wellName, stage.stageName, designName, c),
                             QStringLiteral("%1-%2-%3").arg(boreholeNumber, QString::number(segmentNumber), c), origin);
                if (design.installJoint) addJoint(jointSets, design, origin, u, borehole.usesGlobalCoordinate);

                ++placed;
                ++created;
                depth += spacing;
            }
            // Moves on only while the stage still lacks clusters, so the next stage can start on
            // the segment where this one finished. Cursor and number must advance together, or the
            // keys would name the wrong segment.
            if (placed < wanted) {
                ++cursor;
                ++segmentNumber;
            }
        }
    }

    // A difference means that the segments ran out. A depth that fits no remaining window also
    // uses them up, which leaves later stages without clusters.
    if (created != expected)
        report(out, QStringLiteral("The number of clusters created for this borehole (%1) is less than the number "
                                   "specified in the well design (%2)\nThe well was built, but please check the "
                                   "well design")
                        .arg(created)
                        .arg(expected));
    return created;
}

} // namespace morvellattice
