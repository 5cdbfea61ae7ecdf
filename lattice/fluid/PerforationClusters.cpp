// Perforation clusters of the model's wells: the lattice boreholes, the
// clusters of cluster records, open holes and perforated tunnels, and the
// marks of their nodes and springs.

#include "fluid/PerforationClusters.h"
#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/SpringBucket.h"
#include "cells/SpringCandidates.h"
#include "core/BlockPass.h"
#include "fluid/Clust.h"
#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/PerfTunnelDesign.h"
#include "model/PerfTunnelGeo.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvellattice {

namespace {

constexpr uint64_t inCluster = Node::bit(Node::InCluster);
constexpr uint64_t clusterBoundary = Node::bit(Node::ClusterBoundary);
constexpr uint64_t cavityWall = Node::bit(24);

// Unit vector along d; d itself when it has no length.
DVect3 unitOrRaw(const DVect3& d) {
    // The length test avoids a division by zero. A zero vector comes back as zero, so a segment
    // without length gives regions whose start and end coincide.
    const double l = d.mag();
    return l > 0.0 ? d / l : d;
}

void progress(morvel::IKernelOutput* output, int code, const QString& text) {
    // Callers may pass a null output, in which case the run goes on without reports.
    if (output) output->progress(code, text);
}

bool passesJointFilter(const SpringML& spring, const std::set<uint32_t>& jointSetIds) {
    // A spring without a joint fails the filter, and an empty id set lets nothing through, so a
    // filtered record with an empty joint list claims no springs.
    return spring.getJointProp() && jointSetIds.count(uint32_t(spring.getJointProp()->jointId_)) != 0;
}

// One borehole record on its way into the lattice: its values in SI
// (ModelInSI::wellsOf), its cluster ids written back into the description.
struct WellPass {
    const SpringBucket* cells;
    NodeArray& nodes;
    PerforationClusters& clusters;
    const Global& global;
    const ModelData& model;
    Borehole* borehole;
    bool usesGlobal;
    double holeRadius; // m
    int32_t well;
    // markClusters sets this before it marks each segment; setIndices copies it into the clusters,
    // so a stale value would file them under the wrong segment.
    int32_t segment = 0;

    // A well point (m) in the model frame.
    DVect3 point(DVect3 p) const {
        // The transform changes its argument in place, which is why p is taken by value; the flag
        // decides there whether the well's coordinates are global.
        global.fromModelCoordinates(p, &model, usesGlobal);
        return p;
    }

    // The first cluster at exactly centre when it has this kind, else a new
    // one with the next id.
    Clust* findOrCreate(const DVect3& centre, double radius, bool withPressureDrop, int32_t perforations,
                        double diameter, double dischargeCoefficient, double factor, int32_t kind, int32_t shape,
                        const DVect3& axisStart, const DVect3& axisEnd, const QString& stageName,
                        bool* created = nullptr) const {
        Clust* found = clusters.findClusterAt(centre);
        const bool reuse = found && found->kind_ == kind;
        if (created) *created = !reuse;
        // A reused cluster keeps the radius, perforation values and stage name of its first
        // creation; the arguments of this call are dropped. The next cluster id is drawn after
        // this return, so reuse does not consume one.
        if (reuse) return found;
        return clusters.addCluster(borehole, centre, radius, Lattice::nextClusterId(), withPressureDrop, perforations,
                                   diameter, dischargeCoefficient, factor, kind, shape, axisStart, axisEnd, stageName);
    }

    void setIndices(Clust& cluster, int32_t index) const {
        cluster.clusterIndex_ = index;
        cluster.segmentIndex_ = segment;
        cluster.wellIndex_ = well;
    }

    // seg holds the SI copy that is read and records the model's own segment that receives the
    // cluster ids. Both are indexed by k, so their cluster lists must have the same length and
    // order.
    void markClusterRecords(const Segment& seg, Segment& records) const {
        for (size_t k = 0; k < seg.clusters.size(); ++k) {
            const ClusterSpecification& record = seg.clusters[k];
            const DVect3 centre = point(DVect3(record.originEast, record.originNorth, record.originUp));
            const double radius = record.radius;
            const double diameter = record.perforationDiameter;

            if (record.shape == ClusterSpecification::Spherical) {
                std::unordered_set<int> candidates;
                // A segment with both ends at the centre gives the cells around the sphere.
                // Without spring cells the set stays empty and markSphere returns at once, yet the
                // cluster is still created and its id written back.
                if (cells) springCellsNearSegment(*cells, candidates, radius, centre, centre);
                Clust* cluster = findOrCreate(centre, radius, record.pressureLossActive, record.numberOfPerforations,
                                              diameter, record.dischargeCoefficient, record.perforationFactor,
                                              Clust::ClusterRecord, 0, DVect3(), DVect3(), record.stageName);
                records.clusters[k].clusterId = cluster->id_;
                setIndices(*cluster, int32_t(k));
                clusters.markSphere(cells, nodes, *cluster, candidates, record.selectFluidNodes,
                                    record.jointSetIncludeList);
                continue;
            }

            // Cylinder of the record's length centred on its location, along the segment.
            const DVect3 axis = unitOrRaw(point(seg.end) - point(seg.start));
            const double length = record.cylinderLength;
            // Half the length goes to each side: a centre 5 m along the axis and a length of 2 m
            // give a cylinder from 4 m to 6 m.
            const DVect3 from = centre - axis * (length / 2.0);
            const DVect3 to = centre + axis * (length / 2.0);
            Clust* cluster = findOrCreate(centre, radius, record.pressureLossActive, record.numberOfPerforations,
                                          diameter, record.dischargeCoefficient, record.perforationFactor,
                                          Clust::ClusterRecord, Clust::cylinderShape, from, to, record.stageName);
            records.clusters[k].clusterId = cluster->id_;
            setIndices(*cluster, int32_t(k));
            // Fresh for each record. With the end cap rule on, markConeFrustum fills this set but
            // does not consult it.
            std::unordered_set<const SpringML*> claimed;
            clusters.markConeFrustum(cells, nodes, *cluster, radius, radius, from, length, axis, claimed, true,
                                     record.selectFluidNodes, record.jointSetIncludeList);
        }
    }

    void markOpenHole(const Segment& seg) const {
        const DVect3 start = point(seg.start);
        const DVect3 end = point(seg.end);
        const double length = (end - start).mag();
        const DVect3 axis = unitOrRaw(end - start);
        // The cluster sits at the middle of the segment with the borehole's radius, which is what
        // the spacing check in markClusters uses; the region marked below takes the top and bottom
        // radii of the open hole instead. Zero perforations and no pressure drop go with it.
        Clust* cluster = findOrCreate((start + end) * 0.5, holeRadius, false, 0, 0.0, 0.0, 0.0, Clust::OpenHole,
                                      Clust::cylinderShape, start, start + axis * length, seg.tunnelStageName);
        std::unordered_set<const SpringML*> claimed;
        clusters.markConeFrustum(cells, nodes, *cluster, seg.openHoleTopRadius, seg.openHoleBottomRadius, start, length,
                                 axis, claimed, true, false, {});
        setIndices(*cluster, 0);
    }

    void markTunnels(const Segment& seg) const {
        const QVector<PerfTunnelGeo> tunnels = PerfTunnelDesign().calculatePerforatedTunnels(&seg, false);
        // Returning here also keeps the division by tunnelsPerLength below from running for a
        // segment that yields no tunnels.
        if (tunnels.isEmpty()) return;

        // Station spacing s along the well; the last station's cylinder runs
        // to the segment's end.
        const double spacing = 1.0 / seg.tunnelsPerLength;
        // A zero count per plane would divide by zero, so it is taken as one plane. With 12
        // tunnels at 3 per plane there are 4 planes, and rest is the segment length less 3
        // spacings.
        const int planes = seg.tunnelsPerPlane == 0 ? 1 : tunnels.size() / seg.tunnelsPerPlane;
        const DVect3 segStart = point(seg.start);
        const DVect3 segEnd = point(seg.end);
        const DVect3 axis = unitOrRaw(segEnd - segStart);
        const double rest = (segEnd - segStart).mag() - double(planes - 1) * spacing;
        const double rT = seg.tunnelRadius;
        const double rP = seg.tunnelRadiusAtTip;

        // Both sets live across all stations of the segment. stationSprings is consulted by the
        // well cylinders, which run without the end cap rule; tunnelSprings is just filled,
        // because the tunnels run with it.
        std::unordered_set<const SpringML*> stationSprings;
        std::unordered_set<const SpringML*> tunnelSprings;
        // The cluster each tunnel was marked for, kept for the removal pass below; entries before
        // the first station stay null.
        std::vector<Clust*> stationCluster(size_t(tunnels.size()), nullptr);
        Clust* current = nullptr;
        int32_t created = 0;
        for (int k = 0; k < tunnels.size(); ++k) {
            const PerfTunnelGeo& tunnel = tunnels[k];
            const DVect3 start = point(tunnel.start());
            const DVect3 end = point(tunnel.end());
            const double length = (end - start).mag();
            const DVect3 direction = unitOrRaw(end - start);

            // The first tunnel of a plane opens a station. The tunnels after it, inclined ones
            // included, add their frustums to the same cluster until the next station begins.
            if (tunnel.type() == PerfTunnelGeo::FirstInPlane) {
                bool isNew = false;
                // The sum of the two radii is the mean diameter of the tapering tunnel: radii of
                // 0.010 m and 0.006 m give 0.016 m, halfway between 0.020 m and 0.012 m.
                current =
                    findOrCreate(start, rT, seg.tunnelPressureLossActive, 1, rT + rP, seg.tunnelDischargeCoefficient,
                                 seg.tunnelPerforationFactor, Clust::PerforationTunnel, Clust::cylinderShape, start,
                                 start + direction * length, seg.tunnelStageName, &isNew);
                // created advances for new clusters alone, so indices within the segment have no
                // gaps, and a reused cluster keeps the indices it already had.
                if (isNew) setIndices(*current, created++);
                // The well's own cylinder around the station.
                const double stationLength = k == tunnels.size() - 1 ? rest : spacing;
                // Starting half a spacing back puts a cylinder of one spacing evenly around the
                // station: at 0.25 m spacing a station at 1.0 m covers 0.875 m to 1.125 m.
                clusters.markConeFrustum(cells, nodes, *current, holeRadius, holeRadius, start - axis * (spacing / 2.0),
                                         stationLength, axis, stationSprings, false, false, {});
            }
            if (current)
                clusters.markConeFrustum(cells, nodes, *current, rT, rP, start, length, direction, tunnelSprings, true,
                                         false, {});
            stationCluster[size_t(k)] = current;
        }

        // The removal regions come after all stations and tunnels because markZedEredRegion reads
        // the InCluster marks they set; mixing the two loops would change which springs it takes
        // without a face test.
        if (!seg.zedEredRemoveMaterial) return;
        current = nullptr;
        for (int k = 0; k < tunnels.size(); ++k) {
            // Any tunnel that is not inclined selects its own cluster for the inclined ones behind
            // it. Inclined tunnels ahead of the first such tunnel have no cluster and are passed
            // over.
            if (tunnels[k].type() != PerfTunnelGeo::Inclined)
                current = stationCluster[size_t(k)];
            else if (current)
                clusters.markZedEredRegion(cells, nodes, global, model, usesGlobal, *current, tunnels[k]);
        }
    }
};

} // namespace

// Pointers handed out by createBorehole, addCluster, findClusterAt and the lists dangle after
// this, and clusters taken in through adoptCluster are deleted as well.
PerforationClusters::~PerforationClusters() {
    for (Borehole* borehole : wells_.boreholes)
        delete borehole;
    for (Clust* cluster : wells_.clusters)
        delete cluster;
}

Borehole* PerforationClusters::createBorehole(double radius, double pressure, double rate) {
    // The id is read from the list size before the append and starts at 1, so the third borehole
    // gets id 3 at list position 2.
    Borehole* borehole = new Borehole(radius, pressure, rate, int32_t(wells_.boreholes.size()) + 1);
    wells_.boreholes.push_back(borehole);
    return borehole;
}

Clust* PerforationClusters::addCluster(Borehole* owner, const DVect3& centre, double radius, int32_t id,
                                       bool withPressureDrop, int32_t perforations, double perforationDiameter,
                                       double dischargeCoefficient, double perforationFactor, int32_t kind,
                                       int32_t shape, const DVect3& axisStart, const DVect3& axisEnd,
                                       const QString& stageName) {
    std::vector<Clust*>& list = wells_.clusters;
    // The last argument is the zero-based list position, taken before the append. It is separate
    // from id, which the caller supplies and which is not checked for duplicates here.
    Clust* cluster =
        new Clust(owner, centre, radius, id, withPressureDrop, perforations, perforationDiameter, dischargeCoefficient,
                  perforationFactor, kind, shape, axisStart, axisEnd, stageName, int32_t(list.size()));
    list.push_back(cluster);
    return cluster;
}

void PerforationClusters::markConeFrustum(const SpringBucket* bucket, NodeArray& nodes, Clust& cluster, double r1,
                                          double r2, const DVect3& start, double length, const DVect3& direction,
                                          std::unordered_set<const SpringML*>& springSet, bool endCapRule,
                                          bool jointFilter, const std::set<uint32_t>& jointSetIds) const {
    if (!bucket) return;
    // The end is right only for a direction of unit length; a longer vector would stretch the
    // region beyond length.
    const DVect3 end = start + direction * length;
    std::unordered_set<int> cells;
    // The larger radius makes the searched cells cover both ends of a tapering region; the exact
    // test per node follows.
    springCellsNearSegment(*bucket, cells, std::max(r1, r2), start, end);

    for (SpringML* spring : springsInCells(*bucket, cells)) {
        if (jointFilter && !passesJointFilter(*spring, jointSetIds)) continue;
        const auto ends = springEnds(nodes, *spring);
        Node& n1 = *ends.first;
        Node& n2 = *ends.second;
        // 0 outside, 1 strictly inside, 2 inside the radius on an end plane.
        const int a = Util::checkInsideConicalCylinder(n1.pos(), start, end, r1, r2, 0.0);
        const int b = Util::checkInsideConicalCylinder(n2.pos(), start, end, r1, r2, 0.0);

        // Three pairings lead to a claim. A spring with both ends on end planes, or with one there
        // and the other outside, falls through and leaves nodes and cluster untouched.
        if (a == 1 && b == 1) {
            n1.state() |= inCluster;
            n2.state() |= inCluster;
            cluster.claim(*spring, false);
        } else if ((a == 1 && b == 0) || (a == 0 && b == 1)) {
            Node& inside = a == 1 ? n1 : n2;
            Node& outside = a == 1 ? n2 : n1;
            inside.state() |= inCluster;
            // A node already inside some cluster does not become boundary as well, so regions
            // marked earlier keep their inner nodes when a later one overlaps them.
            if (!outside.hasState(Node::InCluster)) outside.state() |= clusterBoundary;
            // The wall bit depends on the claim succeeding: if the spring already belongs to a
            // cluster, its outside node gets no new wall mark from this region.
            if (cluster.claim(*spring, true)) outside.state() |= cavityWall;
        } else if ((a == 1 && b == 2) || (a == 2 && b == 1)) {
            // Without the end cap rule a pair entered by an earlier call with the same set is
            // skipped before its nodes are marked; the caller decides how far this reaches by how
            // long it keeps the set.
            if (!endCapRule && springSet.count(spring)) continue;
            n1.state() |= inCluster;
            n2.state() |= inCluster;
            if (cluster.claim(*spring, false)) springSet.insert(spring);
        }
    }
}

void PerforationClusters::markSphere(const SpringBucket* bucket, NodeArray& nodes, Clust& cluster,
                                     const std::unordered_set<int>& candidates, bool jointFilter,
                                     const std::set<uint32_t>& jointSetIds) const {
    // This comes before any node is touched, so a run without spring cells has clusters but no
    // marks.
    if (!bucket) return;
    const DVect3 centre = cluster.position_;
    const double radius = cluster.radius_;

    // Where each spring's ends lie is found on the pool (reads only); the
    // marks and claims follow in list order on this thread. A claim links
    // its spring, so a spring listed twice is claimed once, as before.
    enum : uint8_t { Apart, BothIn, FirstIn, SecondIn };
    const std::vector<SpringML*> springs = springsInCells(*bucket, candidates);
    const size_t n = springs.size();
    // One byte per spring, written by the block that owns the index. Packed bits as in
    // vector<bool> would let neighbouring blocks write the same memory.
    std::vector<uint8_t> where(n, Apart);
    const size_t bad = runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const SpringML& spring = *springs[k];
            // Read here before any claim of this call is made, since claims wait for the loop
            // below; that loop tests the link again because its own claims change it.
            if (spring.fluidLink()) continue;
            if (jointFilter && !passesJointFilter(spring, jointSetIds)) continue;
            const int64_t a = spring.end1(), b = spring.end2();
            // Ends are checked by hand instead of through springEnds, so a bad end is reported as
            // an index and the exception rises on the calling thread. Returning n means the block
            // found none.
            if (a < 0 || b < 0 || a >= int64_t(nodes.size()) || b >= int64_t(nodes.size()) || !nodes[size_t(a)] ||
                !nodes[size_t(b)])
                return k;
            const double d1 = (nodes[size_t(a)]->pos() - centre).mag();
            const double d2 = (nodes[size_t(b)]->pos() - centre).mag();
            // With a radius of 0.5, distances 0.3 and 0.4 give BothIn and 0.3 and 0.7 give
            // FirstIn, while 0.3 and 0.5 match neither test and stay Apart.
            if (d1 < radius && d2 < radius)
                where[k] = BothIn;
            else if ((d1 < radius && d2 > radius) || (d2 < radius && d1 > radius))
                where[k] = d1 < radius ? FirstIn : SecondIn;
        }
        return n;
    });
    for (size_t k = 0; k < n; ++k) {
        SpringML* spring = springs[k];
        if (spring->fluidLink()) continue;
        // Springs ahead of the bad one have been marked and claimed by now, as in a plain pass
        // over the list.
        if (k == bad) springEnds(nodes, *spring); // throws: an end outside the lattice
        if (where[k] == Apart) continue;
        // The direct lookup needs no check: a value other than Apart was stored after both ends
        // passed the range and null tests above.
        Node& n1 = *nodes[size_t(spring->end1())];
        Node& n2 = *nodes[size_t(spring->end2())];
        if (where[k] == BothIn) {
            n1.state() |= inCluster;
            n2.state() |= inCluster;
            cluster.claim(*spring, false);
        } else {
            Node& inside = where[k] == FirstIn ? n1 : n2;
            Node& outside = where[k] == FirstIn ? n2 : n1;
            inside.state() |= inCluster;
            outside.state() |= clusterBoundary;
            cluster.claim(*spring, true);
        }
    }
}

void PerforationClusters::markZedEredRegion(const SpringBucket* bucket, NodeArray& nodes, const Global& model,
                                            const ModelData& description, bool usesGlobal, Clust& cluster,
                                            const PerfTunnelGeo& tunnel) const {
    if (!bucket || !bucket->grid().hasCells()) return;
    // Null stands for a well whose coordinates need no transform; the box and the node positions
    // are then used as they are.
    const Global* global = usesGlobal ? &model : nullptr;

    // The removal faces are in the well's frame: their box in the model
    // frame, and node positions taken back into the well's frame.
    const DCube box = tunnel.extent();
    // Written as a negated comparison so that a NaN bound also counts as no faces, where a plain
    // greater-than test would let it pass.
    for (int axis = 0; axis < 3; ++axis)
        if (!(box.lower()[axis] <= box.upper()[axis])) return; // no faces
    DVect3 lower = box.lower();
    DVect3 upper = box.upper();
    if (global) {
        // The bounds start inverted so that the first corner replaces both. The negated maximum is
        // needed for upper because numeric_limits min() is the smallest positive double.
        lower = DVect3(std::numeric_limits<double>::max());
        upper = DVect3(-std::numeric_limits<double>::max());
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner choose upper or lower per axis: corner 5, binary 101, takes
            // upper x, lower y and upper z. All eight are needed since a rotation can make any of
            // them the extreme one.
            DVect3 p((corner & 1 ? box.upper() : box.lower()).x(), (corner & 2 ? box.upper() : box.lower()).y(),
                     (corner & 4 ? box.upper() : box.lower()).z());
            global->fromModelCoordinates(p, &description, true);
            for (int axis = 0; axis < 3; ++axis) {
                lower[axis] = std::min(lower[axis], p[axis]);
                upper[axis] = std::max(upper[axis], p[axis]);
            }
        }
    }
    const CellGrid& grid = bucket->grid();
    int lo[3];
    int hi[3];
    for (int axis = 0; axis < 3; ++axis) {
        // The cell range may take in more than the region, notably after a rotation; the face test
        // on each node settles what is inside.
        lo[axis] = grid.axisCell(axis, lower[axis]);
        hi[axis] = grid.axisCell(axis, upper[axis]);
    }
    std::unordered_set<int> cells;
    bucket->collectOccupiedCells(lo, hi, cells);

    auto inside = [&](DVect3 p) {
        // This undoes the corner transform above, from the model frame back to the well's frame. p
        // is a copy, so the node itself does not move.
        if (global) global->toModelCoordinates(p, &description, true);
        return tunnel.isInside(p);
    };
    for (SpringML* spring : springsInCells(*bucket, cells)) {
        const auto ends = springEnds(nodes, *spring);
        Node& n1 = *ends.first;
        Node& n2 = *ends.second;
        // Both ends were marked by earlier regions, perhaps by different clusters, so the spring
        // is claimed without a face test. Nodes marked in this loop count too, which makes the
        // outcome depend on the spring order.
        if (n1.hasState(Node::InCluster) && n2.hasState(Node::InCluster)) {
            cluster.claim(*spring, false);
            continue;
        }
        const bool in1 = inside(n1.pos());
        const bool in2 = inside(n2.pos());
        if (in1 && in2) {
            n1.state() |= inCluster;
            n2.state() |= inCluster;
            cluster.claim(*spring, false);
        } else if (in1 || in2) {
            Node& in = in1 ? n1 : n2;
            Node& out = in1 ? n2 : n1;
            in.state() |= inCluster;
            // As with the frustum, an inner node of another region is not turned into boundary;
            // unlike there, no wall bit is set for a crossing spring.
            if (!out.hasState(Node::InCluster)) out.state() |= clusterBoundary;
            cluster.claim(*spring, true);
        }
    }
}

void PerforationClusters::markClusters(const SpringBucket* cells, NodeArray& nodes, RunControl& run,
                                       morvel::IKernelOutput* output, const Global& global, ModelData& model) {
    // Segments are counted, not wells: a model whose boreholes have no segments returns before any
    // borehole is created or any latticeLink is written.
    size_t segmentCount = 0;
    for (const HfBorehole& well : model.boreholes)
        segmentCount += well.segments.size();
    if (segmentCount == 0) return;

    progress(output, -1, QStringLiteral("Marking nodes and springs inside clusters ..."));
    // An SI copy in the order of model.boreholes. Geometry is read from the copy and ids are
    // written to the model, so index i must mean the same well in both.
    const std::vector<HfBorehole> wells = ModelInSI::wellsOf(model);
    const size_t wellCount = wells.size();
    for (size_t i = 0; i < wellCount; ++i) {
        // Cancelling takes effect between wells; boreholes, clusters and marks made for the
        // earlier ones stay in place when this throws.
        if (!run.pollEvents()) throw InterruptException("Cancel by user");
        const HfBorehole& well = wells[i];
        const double holeRadius = well.radius;
        Borehole* borehole = createBorehole(holeRadius, well.pipingRate, well.injectionRate);
        model.boreholes[i].latticeLink = borehole->id_;
        borehole->wellIndex_ = int32_t(i);

        // The values fill the fields in declaration order, so reordering the fields of WellPass
        // breaks this line; segment is left at its default until the inner loop sets it.
        WellPass pass{cells, nodes, *this, global, model, borehole, well.usesGlobalCoordinate, holeRadius, int32_t(i)};
        for (size_t j = 0; j < well.segments.size(); ++j) {
            const Segment& segment = well.segments[j];
            pass.segment = int32_t(j);
            switch (segment.type) {
            case Segment::ClusterSegment:
                pass.markClusterRecords(segment, model.boreholes[i].segments[j]);
                borehole->markLinerSprings(cells, nodes, global, segment, holeRadius, model, well.usesGlobalCoordinate,
                                           int32_t(j));
                break;
            case Segment::OpenHole:
                pass.markOpenHole(segment);
                break;
            case Segment::PerforationTunnel:
                pass.markTunnels(segment);
                break;
            default:
                break;
            }
        }
        // Four wells report 0, 25, 50 and 75; the closing 101 is sent after the spacing check has
        // passed.
        progress(output, int(std::floor(double(i) / double(wellCount) * 100.0)), QString());
    }

    // Jointed springs inside a cluster take part in the mechanics.
    for (Clust* cluster : wells_.clusters)
        for (ISpring* s : cluster->springsIn_) {
            Spring* spring = s->spring();
            SpringData& data = spring->dataPart("Clearing SKIP_MECH on cluster springs");
            // Runs once all wells are marked, so it sees the final inside lists. Springs without a
            // joint keep their flag.
            if (spring->hasFlag(Spring::SKIP_MECH) && data.getJointProp())
                spring->clearFlags(uint32_t(Spring::SKIP_MECH));
        }

    // Clusters of cluster records keep at least one radius from every other cluster.
    for (size_t i = 0; i < wells_.clusters.size(); ++i)
        for (size_t j = i + 1; j < wells_.clusters.size(); ++j) {
            const Clust& a = *wells_.clusters[i];
            const Clust& b = *wells_.clusters[j];
            // Pairs of open holes and tunnel clusters may lie closer, as neighbouring stations do
            // at a small spacing; one cluster record in the pair is enough to require the
            // distance.
            if (a.kind_ != Clust::ClusterRecord && b.kind_ != Clust::ClusterRecord) continue;
            // Radii of 0.5 and 0.8 at a distance of 0.7 are refused, while exactly 0.8 passes. The
            // check follows the marking, so nodes and springs are already changed when it throws.
            if ((a.position_ - b.position_).mag() < std::max(a.radius_, b.radius_))
                throw Exception("Unable to run simulation: cluster %1 must be at least one radius far-away from "
                                "cluster %2.",
                                model.clusterLabel(a.getPrintableIndex(), false),
                                model.clusterLabel(b.getPrintableIndex(), false));
        }
    progress(output, 101, QString());
}

Clust* PerforationClusters::findClusterAt(const DVect3& point) const {
    for (Clust* cluster : wells_.clusters) {
        const DVect3& c = cluster->position_;
        // No tolerance is applied: centres that differ by a rounding error count as two places,
        // and two cluster records placed that way then fail the spacing check instead of sharing a
        // cluster.
        if (c.x() == point.x() && c.y() == point.y() && c.z() == point.z()) return cluster;
    }
    return nullptr;
}

} // namespace morvellattice
