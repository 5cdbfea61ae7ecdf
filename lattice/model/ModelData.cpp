/*
 * Resets the model description, applies an excavation state across it, turns cluster keys into
 * readable labels and exchanges its statistical joint sets. The reset and the exchange both build
 * the new contents aside and move them in at the end.
 */
#include "model/ModelData.h"

#include "dxf/DXFData.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"

#include <QStringList>
#include <memory>

namespace morvellattice {

ModelData::ModelData() = default;

ModelData::~ModelData() = default;

// The values set by these three setters survive clear().
void ModelData::setLimitRangeVectFrom(const DVect3& v) { limitRangeVectFrom = v; }
void ModelData::setLimitRangeVectTo(const DVect3& v) { limitRangeVectTo = v; }
void ModelData::setLimitRangeVectBool(bool v) { limitRangeVectBool = v; }

// Whatever is not carried into fresh here falls back to its default, so a new member that must
// outlive a reset needs a line below.
void ModelData::clear() {
    ModelData fresh;

    // What a reset keeps.
    fresh.fluids = std::move(fluids);
    fresh.flowCalibrationFactors = std::move(flowCalibrationFactors);
    fresh.clusterColors = std::move(clusterColors);
    fresh.preserveInnerClusterSpringIntact = preserveInnerClusterSpringIntact;
    fresh.userNotes = std::move(userNotes);
    fresh.fileInformation = std::move(fileInformation);
    fresh.limitRangeVectFrom = limitRangeVectFrom;
    fresh.limitRangeVectTo = limitRangeVectTo;
    fresh.limitRangeVectBool = limitRangeVectBool;
    fresh.blockModelExtent = blockModelExtent;
    fresh.blockModelZones = std::move(blockModelZones);
    fresh.blockModelUsesGlobalCoordinates = blockModelUsesGlobalCoordinates;
    // Copied, not moved, because the pointer is used again after the assignment to empty its
    // layers.
    fresh.dxfData = dxfData;

    // Reset values that differ from those of a new record.
    fresh.springModel = QString::fromLatin1(defaultSpringModel);
    fresh.implicitConvergenceCriterion = 0.05;
    fresh.reservedValue2 = 0.0;
    fresh.substepActive = false;
    fresh.subgridResolution = 1.0;

    // Deletes the old joint sets and seams; the CAD layers go with the last
    // copy of their list.
    *this = std::move(fresh);

    if (dxfData) dxfData->clearLayers();
}

void ModelData::setExcavationState(int value) {
    // The list may hold null entries, which are skipped.
    for (Seam* s : seams)
        if (s) s->setExcavationState(value);
    for (CADLayer& layer : cadData.layers)
        layer.excavationState = value;
}

// Key numbers count from 1. If borehole 1 is named "W1" and cluster 3 of its segment 2 has stage
// "S4", the key "1-2-3" gives "W1-S4-2-3", or "W1-S4" in short form. An unknown borehole returns
// the key unchanged.
QString ModelData::clusterLabel(const QString& key, bool shortForm) const {
    const QStringList parts = key.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (parts.size() < 3) return key;
    const QString& p0 = parts[0];
    const QString& p1 = parts[1];
    const QString& p2 = parts[2];

    const int b = p0.toInt(); // 0 when not a number
    // Testing for less than 1 first keeps a negative number from becoming a huge size_t.
    if (b < 1 || size_t(b) > boreholes.size()) return key;
    const HfBorehole& borehole = boreholes[size_t(b - 1)];
    const QString prefix = (borehole.name.isEmpty() ? p0 : borehole.name) + QLatin1Char('-');
    const QString tail = p1 + QLatin1Char('-') + p2;

    const int s = p1.toInt();
    if (s < 1 || size_t(s) > borehole.segments.size()) return prefix + tail;
    const Segment& segment = borehole.segments[size_t(s - 1)];

    // These segments carry the stage name themselves, so the cluster number is not looked up.
    if (segment.type == Segment::OpenHole || segment.type == Segment::PerforationTunnel) {
        if (segment.tunnelStageName.isEmpty()) return prefix + tail;
        return prefix + segment.tunnelStageName + QLatin1Char('-') + tail;
    }

    const int c = p2.toInt();
    if (c < 1 || size_t(c) > segment.clusters.size()) return prefix + tail;
    const QString& stage = segment.clusters[size_t(c - 1)].stageName;
    if (shortForm) return prefix + (stage.isEmpty() ? p1 : stage);
    return stage.isEmpty() ? prefix + tail : prefix + stage + QLatin1Char('-') + tail;
}

// The new statistical sets come first, followed by clones of the other kinds in their old order;
// null entries are dropped.
void ModelData::replaceStatisticalJointSets(const std::vector<JointSetStat>& sets) {
    OwnedPointerVector<JointSet> next;
    next.reserve(sets.size() + jointSets.size());
    for (const JointSetStat& s : sets) {
        // The unique_ptr frees the copy if push_back throws, and lets go only once next holds it.
        std::unique_ptr<JointSet> copy(new JointSetStat(s));
        next.push_back(copy.get());
        copy.release();
    }
    for (const JointSet* js : jointSets) {
        if (!js || dynamic_cast<const JointSetStat*>(js)) continue;
        // jointSets still owns the originals, so next needs objects of its own.
        std::unique_ptr<JointSet> copy(js->clone());
        next.push_back(copy.get());
        copy.release();
    }
    jointSets = std::move(next);
}

} // namespace morvellattice
