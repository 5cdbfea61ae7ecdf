// State-file section of the borehole flow network: the proppant settings,
// then every borehole with its nodes (and their schedules and clusters'
// fluid-joint lists) and segments, in chain order.

#include "assembly/Global.h"
#include "core/Archive.h"
#include "core/StateVersion.h"
#include "fluid/Clust.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBHSegment.h"
#include "fluid/FluidBorehole.h"

#include "gorsk/Exception.h"

#include <map>

namespace morvellattice {

namespace {

using ClusterMap = std::map<int32_t, Clust*>;
using NodeMap = std::map<int32_t, FluidBHNode*>;

// Smallest encodings, for the restore's count checks.
constexpr size_t rowBytes = 2 * 8;
// A curve without points: its concentration and its point count, 12 bytes.
constexpr size_t curveBytes = 8 + 4;
// A borehole without nodes or segments takes 48 bytes: two counters, three doubles, two chain
// counts and 8 bytes for an empty stage name. The flag that exists from minor 23 on is left out,
// so the bound also holds for older state files.
constexpr size_t boreholeBytes = 4 + 4 + 3 * 8 + 4 + 4 + 8;
// 149 bytes for a node without schedule rows, cluster or stage names; the last 2 * 4 is the pair
// of zeros that stands in for a joint section. The two doubles present from minor 37 on are not
// counted.
constexpr size_t nodeBytes = 4 + 3 * 8 + 1 + 3 * 8 + 4 + 2 * 8 + 2 * 4 + 3 * 8 + 4 + 2 * 8 + 4 + 4 + 2 * 4 + 8;
constexpr size_t segmentBytes = 4 * 4 + 2 * 8;
constexpr size_t intervalBytes = 7 * 8 + 4 * 8 + 1 + 8 + 1 + 1;

// One loop serves both directions, because the archive calls take references: a store writes the
// fields, a restore overwrites them. A restore has to size the vector from the count it has just
// read, or the loop would visit no rows. In the file the value comes before the key.
void archiveRows(Archive& ar, std::vector<FluidBHContainer::TableRow>& rows) {
    int32_t count = int32_t(rows.size());
    ar.archiveCount(count, rowBytes);
    if (!ar.isStore()) rows.assign(size_t(count), FluidBHContainer::TableRow{});
    for (FluidBHContainer::TableRow& row : rows) {
        ar.archiveDouble(row.value);
        ar.archiveDouble(row.key);
    }
}

void archiveCurves(Archive& ar, std::vector<FluidBHContainer::ConductivityCurve>& curves) {
    int32_t count = int32_t(curves.size());
    ar.archiveCount(count, curveBytes);
    if (!ar.isStore()) curves.assign(size_t(count), FluidBHContainer::ConductivityCurve{});
    for (FluidBHContainer::ConductivityCurve& curve : curves) {
        ar.archiveDouble(curve.concentration);
        int32_t points = int32_t(curve.points.size());
        ar.archiveCount(points, rowBytes);
        if (!ar.isStore()) curve.points.assign(size_t(points), {0.0, 0.0});
        for (auto& point : curve.points) {
            ar.archiveDouble(point.first);
            ar.archiveDouble(point.second);
        }
    }
}

// The order of the calls is the file layout. Below minor 22 the boundary type is neither written
// nor read, so a restored row keeps the value it was constructed with.
void archiveInterval(Archive& ar, InjectionRate& row, int32_t minor) {
    ar.archiveDouble(row.startTime);
    ar.archiveDouble(row.finishTime);
    ar.archiveDouble(row.initialValue);
    ar.archiveDouble(row.finalValue);
    ar.archiveDouble(row.initialProppantConcentration);
    ar.archiveDouble(row.finalProppantConcentration);
    ar.archiveDouble(row.fluidVolume);
    ar.archiveString(row.fluidType);
    ar.archiveString(row.proppantType);
    ar.archiveString(row.proppantSize);
    ar.archiveString(row.stageName);
    ar.archiveBool(row.auxiliaryFlag);
    ar.archiveDouble(row.auxiliaryFactor);
    ar.archiveBool(row.auxiliaryFlag2);
    ar.archiveBool(row.auxiliaryFlag3);
    if (minor >= 22) ar.archiveInt32(row.boundaryConditionType);
}

// A cluster's fluid-joint section whose cluster is not in the lattice: three
// lists of an int64 count and as many int64 values, read and dropped.
void skipFluidJointSection(Archive& ar) {
    for (int list = 0; list < 3; ++list) {
        int64_t count = 0;
        ar.archiveInt64(count);
        // Dividing the bytes left, instead of multiplying the count, cannot overflow on a huge
        // count. With 80 bytes left a count of 10 passes and 11 throws.
        if (count < 0 || count > ar.bytesRemaining() / int64_t(sizeof(int64_t))) throw Exception(Archive::damagedFile);
        for (int64_t i = 0; i < count; ++i) {
            int64_t value = 0;
            ar.archiveInt64(value);
        }
    }
}

// On a restore the node comes from appendRestoredNode with a provisional id that is overwritten
// here, which is why archiveBorehole enters it in its id map only after this call.
void archiveNode(Archive& ar, FluidBHNode& node, const ClusterMap& clusters, int32_t minor, const FluidJoint* network) {
    const bool store = ar.isStore();
    ar.archiveInt32(node.id_);
    ar.archiveVector3(node.position_);
    ar.archiveBool(node.rateControlled_);
    ar.archiveDouble(node.pressureBoundary_);
    ar.archiveDouble(node.flowRate_);
    ar.archiveDouble(node.fixedRate_);
    ar.archiveInt32(node.scheduleIndex_);
    ar.archiveDouble(node.clusterPressure_);
    ar.archiveDouble(node.clusterRate_);
    // Two slots written as 0 and ignored when read. They hold the place of 8 bytes; without them
    // every later field would be read from the wrong offset.
    for (int i = 0; i < 2; ++i) {
        int32_t spare = 0;
        ar.archiveInt32(spare);
    }
    ar.archiveDouble(node.proppantConcentration_);
    ar.archiveDouble(node.proppantIncrement_);
    ar.archiveDouble(node.volume_);
    // Read back only to keep the position in the file: appendRestoredNode links the chain by file
    // order, not by this id.
    int32_t next = node.next_ ? node.next_->id_ : 0;
    ar.archiveInt32(next);
    ar.archiveDouble(node.reserved1_);
    ar.archiveDouble(node.reserved2_);

    int32_t rows = node.schedule_ ? int32_t(node.schedule_->size()) : 0;
    ar.archiveCount(rows, intervalBytes);
    if (!store) {
        // Zero rows must give a null pointer, not an empty list: isInCurrentStage tests the
        // pointer and would take an empty list for a schedule that is used up, leaving no node in
        // the stage.
        node.schedule_.reset();
        if (rows > 0) node.schedule_ = std::make_unique<std::vector<InjectionRate>>();
    }
    for (int32_t i = 0; i < rows; ++i) {
        if (store) {
            archiveInterval(ar, (*node.schedule_)[size_t(i)], minor);
            continue;
        }
        InjectionRate row;
        archiveInterval(ar, row, minor);
        node.schedule_->push_back(std::move(row));
    }

    // Id 0 means no cluster, so it is not resolved even if the lattice map holds a cluster with
    // that id.
    int32_t clusterId = node.cluster_ ? node.cluster_->id_ : 0;
    ar.archiveInt32(clusterId);
    if (!store) {
        const auto found = clusters.find(clusterId);
        node.cluster_ = clusterId != 0 && found != clusters.end() ? found->second : nullptr;
    }
    if (node.cluster_) {
        node.cluster_->archiveFluidJoints(ar, network);
    } else if (!store && clusterId != 0) {
        // The stored cluster is unknown to the lattice, but its joint section is still in the
        // file. It has to be consumed, or the stage names below would be read out of joint data.
        skipFluidJointSection(ar);
    } else {
        for (int i = 0; i < 2; ++i) {
            int32_t none = 0;
            ar.archiveInt32(none);
        }
    }

    QString names = node.stageNamesText();
    ar.archiveString(names);
    if (!store) node.setStageNames(names);
    // The second fluid's share, which a continued run goes on from.
    if (minor >= 37) {
        // Below minor 37 both fields keep the 0.0 they were created with.
        ar.archiveDouble(node.fluidFraction_);
        ar.archiveDouble(node.fluidFractionIncrement_);
    }
}

// Stored ends are node ids; a restore resolves them through byId (an
// unknown id gives no node).
void archiveSegment(Archive& ar, FluidBHSegment& segment, const NodeMap& byId, int32_t minor) {
    ar.archiveInt32(segment.id_);
    // The third id, the next segment, is read but not resolved, since appendRestoredSegment has
    // already joined the chain in file order.
    int32_t ends[3] = {segment.node1_ ? segment.node1_->id_ : 0, segment.node2_ ? segment.node2_->id_ : 0,
                       segment.next_ ? segment.next_->id_ : 0};
    for (int32_t& id : ends)
        ar.archiveInt32(id);
    ar.archiveDouble(segment.resistance_);
    ar.archiveDouble(segment.elevationDrop_);
    // A segment restored from a state below minor 37 keeps length 0, while its resistance and
    // elevation drop are still restored.
    if (minor >= 37) ar.archiveDouble(segment.length_);
    if (ar.isStore()) return;
    const auto nodeOf = [&byId](int32_t id) -> FluidBHNode* {
        const auto found = byId.find(id);
        return found == byId.end() ? nullptr : found->second;
    };
    segment.node1_ = nodeOf(ends[0]);
    segment.node2_ = nodeOf(ends[1]);
}

void archiveBorehole(Archive& ar, FluidBorehole& borehole, const ClusterMap& clusters, int32_t minor,
                     const FluidJoint* network) {
    const bool store = ar.isStore();
    ar.archiveInt32(borehole.segmentCount_);
    ar.archiveInt32(borehole.activeNodeCount_);
    ar.archiveDouble(borehole.resistanceCoefficient_);
    ar.archiveDouble(borehole.relaxationFactor_);
    ar.archiveDouble(borehole.radius_);

    int32_t nodes = borehole.nodeCount();
    ar.archiveCount(nodes, nodeBytes);
    NodeMap byId;
    // All nodes are read before the first segment because segment ends are looked up in byId. The
    // borehole owns each node through a unique_ptr, so the addresses kept in byId stay valid while
    // the chain grows.
    for (int32_t i = 0; i < nodes; ++i) {
        FluidBHNode& node = store ? borehole.node(i) : *borehole.appendRestoredNode();
        archiveNode(ar, node, clusters, minor, network);
        if (!store) byId.emplace(node.id_, &node);
    }
    if (!store) {
        // The work vectors are not in the file; a restore sizes them and starts them at zero.
        borehole.wellPressures_.assign(size_t(nodes), 0.0);
        borehole.pressureDrops_.assign(size_t(nodes), 0.0);
    }

    int32_t segments = 0;
    for (const FluidBHSegment* s = borehole.firstSegment(); s; s = s->next_)
        ++segments;
    ar.archiveCount(segments, segmentBytes);
    FluidBHSegment* segment = borehole.firstSegment();
    for (int32_t i = 0; i < segments; ++i) {
        // A restored segment starts with null ends, which archiveSegment fills in from the stored
        // ids.
        FluidBHSegment& s = store ? *segment : *borehole.appendRestoredSegment(nullptr, nullptr);
        archiveSegment(ar, s, byId, minor);
        if (store) segment = segment->next_;
    }

    ar.archiveString(borehole.stageName_);
    if (minor >= 23) ar.archiveBool(borehole.applyProppantIntoClusters_);
}

} // namespace

void FluidBHContainer::archive(Archive& ar, const std::vector<Clust*>& latticeClusters) {
    const bool store = ar.isStore();
    // This version decides in both directions which optional fields exist, so a state must be read
    // under the version it was written with.
    const int32_t minor = StateVersion::inForce();
    ar.archiveDouble(fluidPressureGradient_);
    ar.archiveDouble(particleDensity_);
    ar.archiveDouble(confinedModulus_);
    ar.archiveDouble(particleDiameter_);
    archiveRows(ar, conductivityStressTable_);
    archiveRows(ar, settlingVelocityTable_);
    ar.archiveDouble(screenOutRatio_);
    archiveCurves(ar, conductivityCurves_);
    ar.archiveInt32(slurryViscosityEffect_);

    ClusterMap clusters;
    // If two clusters share an id, emplace keeps the first one in lattice order.
    for (Clust* cluster : latticeClusters)
        if (cluster) clusters.emplace(cluster->id_, cluster);

    int32_t count = int32_t(boreholes_.size());
    ar.archiveCount(count, boreholeBytes);
    if (!store) {
        boreholes_.clear();
        // The zeros are placeholders that archiveBorehole overwrites; the proppant flag stays
        // false below minor 23. The well's name is not in the file and stays empty.
        for (int32_t i = 0; i < count; ++i)
            boreholes_.push_back(std::make_unique<FluidBorehole>(this, 0.0, 0.0, false));
    }
    for (const auto& borehole : boreholes_)
        archiveBorehole(ar, *borehole, clusters, minor, model_ ? model_->fluidNetwork() : nullptr);

    if (minor >= 9) {
        bool spare = false;
        ar.archiveBool(spare);
    }
}

} // namespace morvellattice
