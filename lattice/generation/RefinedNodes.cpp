// Refined nodes: seams with a resolution of their own and resolution
// specifications finer than the model are tiled with the same node brick
// as the base lattice, scaled to the region's resolution.

#include "generation/NodeGeneration.h"

#include "assembly/Global.h"
#include "cells/NodeBucket.h"
#include "core/DebugTrace.h"
#include "core/NodeArray.h"
#include "core/RunControl.h"
#include "generation/Exclude.h"
#include "generation/ExcludeContainer.h"
#include "generation/ExclusionRegions.h"
#include "generation/Pbrick.h"
#include "generation/ReplicaProgress.h"
#include "geometry/Util.h"
#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/Seam.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "gorsk/Orientation3.h"
#include "morvel/IKernelOutput.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace morvellattice {

namespace {

using units::degreesToRadians;
// A region's resolution divided by this is its brick scale in m per brick unit: 0.5 m gives 0.5 /
// 0.2 = 2.5, which puts nodes 0.2 brick units apart at 0.5 m.
constexpr double brickSpacing = 0.2; // nominal node spacing of the brick, brick units

bool finite(const DVect3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// Picks the same box as the base tiling does, so refined and base nodes are judged against the
// same limits.
DCube generationBox(const Global& global) {
    if (!global.geometry().useVoronoi) return DCube(global.geometry().outerMin, global.geometry().outerMax);
    const Global::Range* g = global.geometry().exclusionBox;
    return DCube(DVect3(g[0].min, g[1].min, g[2].min), DVect3(g[0].max, g[1].max, g[2].max));
}

// Region geometry in the model frame: lengths in m, angles in radians.
struct RegionShape {
    int32_t kind = 0;  // 0 infinite plane, 1 bounded
    int32_t shape = 0; // bounded: 0 box, 1 cylinder
    DVect3 origin;
    double dip = 0.0;
    double dipDirection = 0.0;
    double thickness = 0.0; // the diameter of a cylinder
    double length = 0.0;
    double width = 0.0;       // box
    double sectorAngle = 0.0; // cylinder
};

// Moves a record given in global coordinates into the model frame.
void placeInModel(const ModelData& model, bool globalCoordinates, RegionShape& s) {
    if (!globalCoordinates) return;
    // The origin must already be in m and dipDirection in radians when this runs. Only these two
    // change: a dip direction of 90 degrees with an azimuth of 30 becomes 60 degrees, in radians,
    // while the dip stays as given.
    s.origin -= ModelInSI::Frame::of(model).referencePoint;
    s.dipDirection -= model.azimuth * degreesToRadians;
}

// Fills the region with the filler of its kind and shape; false (nothing
// done) for any other kind or shape.
bool fillShape(const NodeGeneration& generation, const NodeGeneration::Target& target, const Global& global,
               const ModelData& model, const RegionShape& s, const NodeGeneration::RegionFill& fill) {
    if (s.kind == 0) {
        // Length, width and sector angle play no part for an infinite plane; only origin,
        // orientation and thickness do.
        const DVect3 normal = Orientation3::getNormFromDipDD(s.dip, s.dipDirection);
        generation.createPlaneRegionNodes(target, global, s.origin, normal, 0.5 * s.thickness, fill);
        return true;
    }
    if (s.kind != 1) return false;
    if (s.shape == 0) {
        const ModelInSI::Frame frame = ModelInSI::Frame::of(model);
        // A length or width of 0 means the region spans the model: length falls back to the
        // frame's height, width to the frame's width. Thickness has no such fallback.
        const double length = s.length == 0.0 ? frame.height : s.length;
        const double width = s.width == 0.0 ? frame.width : s.width;
        std::vector<DVect3> corners;
        Util::calculateCubeVertices(length, width, s.thickness, s.origin, s.dip, s.dipDirection, corners);
        generation.createBoxRegionNodes(target, global, corners, fill);
        return true;
    }
    if (s.shape == 1) {
        DVect3 a, b;
        Util::getDipDDVect(s.length, s.dip, s.dipDirection, s.origin, 0.0, a, b);
        const double r = 0.5 * s.thickness;
        // The filler normalises n, so only its direction matters there. With a thickness of 0 both
        // r and n are zero, and the filler keeps no node.
        const DVect3 n = Orientation3::getNormFromDipDD(s.dip, s.dipDirection) * r;
        generation.createCylinderRegionNodes(target, global, a, b, r, n, s.sectorAngle, fill);
        return true;
    }
    return false;
}

// The replica walk shared by the fillers. Replicas of the brick scaled by
// fill.scale tile [lo, hi] from lo; a replica whose records' bounding box
// cannot meet the region (mayHold false) is passed over, which changes
// nothing but the time taken; a candidate is kept when inside() holds and
// no exclusion region keeps it out.
template <typename MayHold, typename Inside>
int64_t tileRegion(const NodeGeneration& generation, const NodeGeneration::Target& target, const Global& global,
                   const DVect3& lo, const DVect3& hi, const DCube& extent, const QString& title, const char* traceKind,
                   const NodeGeneration::RegionFill& fill, MayHold mayHold, Inside inside) {
    if (!target.cells) throw Exception("Refined nodes need the node cell space to be set up first");
    if (!(std::isfinite(fill.scale) && fill.scale > 0.0))
        throw Exception("Refined nodes of region %1 need a positive length scale, not %2", fill.label, fill.scale);
    if (!finite(lo) || !finite(hi)) throw Exception("Refined nodes of region %1 need a finite box", fill.label);

    const DVect3 edge = target.brick.header.edge() * fill.scale;
    int64_t n[3];
    double replicas = 1.0;
    for (int a = 0; a < 3; ++a) {
        // A 10 m box with a 3 m edge gives floor(3.33) + 1 = 4 replicas, 12 m in all, so the far
        // face is covered. A zero edge makes the quotient infinite or NaN, which the negated tests
        // below turn into an exception.
        const double count = std::floor((hi[a] - lo[a]) / edge[a]) + 1.0;
        if (!(edge[a] > 0.0) || !std::isfinite(count) || count > double(INT32_MAX))
            throw Exception("Refined nodes of region %1: the brick edge %2 m does not tile the box of %3 m", fill.label,
                            edge[a], hi[a] - lo[a]);
        // A box with hi below lo ends up with 0 replicas: -4 m over a 3 m edge gives floor(-1.33)
        // + 1 = -1, raised to 0. The walk then does nothing.
        n[a] = count < 1.0 ? 0 : int64_t(count);
        replicas *= double(n[a]);
    }
    // The product is judged in double before the integer one is formed, because three counts near
    // 2^31 would overflow int64_t. Anything up to 1e15 fits it.
    if (replicas > 1e15)
        throw Exception("Refined nodes of region %1: too many brick replicas (%2)", fill.label, replicas);
    const int64_t total = n[0] * n[1] * n[2];

    // Scaled bounding box of the records, relative to a replica's origin.
    const PbrickNode* records = target.brick.nodes.data();
    const size_t recordCount = target.brick.nodes.size();
    // Taken from the records and not from the header's box: an image lies one whole edge away from
    // its face node, so it can stick out of the brick. Using the header's box could pass over a
    // replica whose images still reach the region.
    DCube recordBox;
    for (size_t r = 0; r < recordCount; ++r)
        recordBox.expand(records[r].position() * fill.scale);
    // A millionth of an edge absorbs rounding in shift plus position, so a replica whose outermost
    // record just touches the region is not passed over. The extra margin costs only some needless
    // point tests.
    const DVect3 pad = edge * 1e-6;

    target.nodes.resetChunks();
    if (target.output) target.output->progress(-1, title);

    // Puts the brick's lower corner of replica (0, 0, 0) on lo. With lower -0.5, scale 2 and lo
    // 10, origin is 11 and a record at -0.5 lands on 11 - 1 = 10.
    const DVect3 origin = lo - target.brick.header.lower() * fill.scale;
    const bool voronoi = global.geometry().useVoronoi;
    // Goes to isExcluded as its last argument, where the base tiling passes true. Seams have no
    // owner, so for them it stays false even with Voronoi cells.
    const bool regionTestFlag = voronoi && fill.owner != nullptr;
    const bool regionNode = fill.regionNumber >= Node::secondRegionFamily;

    int64_t made = 0;
    ReplicaProgress walk(target.output, target.run, total);
    for (int64_t i = 0; i < n[0]; ++i) {
        for (int64_t j = 0; j < n[1]; ++j) {
            for (int64_t k = 0; k < n[2]; ++k) {
                // Counts a replica before looking at it, including those passed over below, so the
                // progress agrees with total. When a cancel is thrown from here, the nodes made so
                // far are already in both the array and the cell space.
                walk.nextReplica();

                const DVect3 shift = origin + DVect3(double(i) * edge.x(), double(j) * edge.y(), double(k) * edge.z());
                // The empty brick is tested first because recordBox has then never been expanded
                // and describes nothing.
                if (recordCount == 0 ||
                    !mayHold(DCube(shift + recordBox.lower() - pad, shift + recordBox.upper() + pad)))
                    continue;
                for (size_t r = 0; r < recordCount; ++r) {
                    // Keeps images out of the block's interior, where the neighbouring replica
                    // supplies the same node. With n[0] = 4, an image with flags 2 goes only in i
                    // = 0, and one with flags 18 (2 + 16, beyond the maximum x face) only in i =
                    // 3.
                    if (!records[r].placedInReplica(i, j, k, n)) continue;

                    // P = origin + record position x scale + replica offset
                    const DVect3 p = shift + records[r].position() * fill.scale;
                    if (!inside(p)) continue;
                    // Starts from 0 for each candidate, since the bits collected here become the
                    // node's state word. The Voronoi comparison below is for equality: a candidate
                    // with ownLattice and a further bit is kept, and carries both.
                    uint64_t state = 0;
                    // With Voronoi cells only a finer region's own lattice
                    // keeps a refined node out; the rest is trimmed later.
                    if (ExclusionRegions::isExcluded(global, p, state, fill.sizeFactor, fill.owner, regionTestFlag) &&
                        (!voronoi || state == Exclude::ownLattice))
                        continue;

                    Node* node = new Node;
                    // Position and state have to be set before addRegionNode: it reads the
                    // position for the extent test and the cell, and adds OutsideInnerBox to the
                    // state, which a later assignment would wipe out.
                    node->pos() = p;
                    node->state() = state;
                    node->material() = fill.material;
                    node->regionNumber_ = fill.regionNumber;
                    node->regionFlag_ = regionNode ? 1 : 0;
                    node->sizeFactor() = fill.sizeFactor;
                    try {
                        generation.addRegionNode(target, node, extent);
                    } catch (...) {
                        delete node;
                        throw;
                    }
                    ++made;
                }
            }
        }
    }
    target.nodes.resetChunks();
    DebugTrace::print(target.output, QString::asprintf(" Number of new %s var-res nodes = %lld Total nodes = %lld\n",
                                                       traceKind, (long long)made, (long long)target.nodes.size()));
    if (target.output) target.output->progress(101, QString());
    return made;
}

bool boxesMeet(const DCube& a, const DCube& b) { return a.intersects(b); }

// The refusals of the resolution specifications, before anything changes.
void checkSpecifications(const ModelData& model, const std::vector<ResolutionSpecification>& specifications) {
    // The region number is secondRegionFamily plus the index, and this bound keeps that sum within
    // int32_t.
    if (specifications.size() > size_t(INT32_MAX - Node::secondRegionFamily))
        throw Exception("Too many resolution specifications: %1", int64_t(specifications.size()));
    for (size_t k = 0; k < specifications.size(); ++k) {
        const double local = specifications[k].localResolution;
        // Only finer specifications are refused here, as createVarResNodes skips the others. With
        // a model resolution of 1, a local resolution of 0 or -0.5 throws and 2 passes. The
        // message counts regions from 1.
        if (local < model.modelResolution && !(local > 0.0))
            throw Exception("Resolution region %1 has the local resolution %2; it must be positive", int64_t(k + 1),
                            local);
    }
}

} // namespace

void NodeGeneration::addRegionNode(const Target& target, Node* node, const DCube& box) const {
    if (!target.cells) throw Exception("Refined nodes need the node cell space to be set up first");
    // Read before push_back, this is the slot the node is about to take, and the cell space must
    // be given that same number. The bound below keeps the cast to int from overflowing.
    const size_t index = target.nodes.size();
    if (index >= size_t(INT32_MAX)) throw Exception("The lattice cannot hold more than %1 nodes", int64_t(INT32_MAX));
    if (!box.contains(node->pos())) node->state() |= Node::bit(Node::OutsideInnerBox);
    target.nodes.push_back(node);
    target.cells->addNode(int(index), node->pos());
}

int64_t NodeGeneration::createBoxRegionNodes(const Target& target, const Global& global,
                                             const std::vector<DVect3>& corners, const RegionFill& fill) const {
    if (corners.size() < 8) throw Exception("A box region needs 8 corners, not %1", int64_t(corners.size()));
    // Widening to corner 7 can move the lower bound, and the whole tiling with it, because
    // replicas are laid from there. If the box starts at x = 0 and corner 7 is at x = -2, the
    // first replica starts at -2.
    DCube range = generationBox(global);
    range.expand(corners[7]);
    // Axis-parallel hull of the corners, used only to pass over replicas. For a tilted box it is
    // larger than the box itself, so the projections below still decide on each point.
    DCube bounds;
    for (size_t c = 0; c < 8; ++c)
        bounds.expand(corners[c]);

    // Edges from corner 3; a point is inside when each projection lies in
    // [0, |e|]. An edge of length 0 projects everything to 0.
    const DVect3 base = corners[3];
    // The corner and edges are those RectExclude::setGeometry takes, so for equal corners this
    // filler and that exclusion region cover the same box.
    const DVect3 edges[3] = {corners[0] - base, corners[2] - base, corners[7] - base};
    const double length[3] = {edges[0].mag(), edges[1].mag(), edges[2].mag()};
    const auto inside = [&](const DVect3& p) {
        const DVect3 d = p - base;
        for (int e = 0; e < 3; ++e) {
            // For an edge (3, 4, 0) of length 5, a point at the edge's end has d (3, 4, 0) and t =
            // 25 / 5 = 5, which still counts as inside.
            const double t = length[e] > 0.0 ? d.dot(edges[e]) / length[e] : 0.0;
            if (t < 0.0 || t > length[e]) return false;
        }
        return true;
    };
    const auto mayHold = [&](const DCube& replica) { return boxesMeet(replica, bounds); };
    const QString title =
        QStringLiteral("Making lattice array: Creating nodes within rectangular variable-res region %1")
            .arg(fill.label);
    const DCube extent(global.geometry().modelMin, global.geometry().modelMax);
    return tileRegion(*this, target, global, range.lower(), range.upper(), extent, title, "Rectangular", fill, mayHold,
                      inside);
}

int64_t NodeGeneration::createCylinderRegionNodes(const Target& target, const Global& global, const DVect3& a,
                                                  const DVect3& b, double r, const DVect3& n, double sectorAngle,
                                                  const RegionFill& fill) const {
    DVect3 lo, hi;
    for (int i = 0; i < 3; ++i) {
        // Padding by r on every axis holds the cylinder whatever its direction, at the price of
        // some room beyond the flat ends: from (0, 0, 0) to (0, 0, 10) with r = 2, z runs from -2
        // to 12.
        lo[i] = std::min(a[i], b[i]) - r;
        hi[i] = std::max(a[i], b[i]) + r;
    }
    const DVect3 axis = b - a;
    const double L = axis.mag();
    const DVect3 across = axis.cross(n);
    // The negated comparisons also catch NaN. The last one catches an n parallel to the axis,
    // whose cross product is zero and leaves no direction to measure angles from.
    const bool empty = !(L > 0.0) || !(r > 0.0) || !(n.mag() > 0.0) || !(across.mag() > 0.0);
    const DVect3 u2 = empty ? DVect3() : n / n.mag();
    const DVect3 u1 = empty ? DVect3() : across / across.mag();
    const double twoPi = 2.0 * M_PI;

    // t along the axis in [0, L], within r of it, angle from u1 towards u2
    // in [0, sectorAngle].
    const auto inside = [&](const DVect3& p) {
        // Has to come first, since L may be 0 and is divided by below.
        if (empty) return false;
        const DVect3 d = p - a;
        const double t = d.dot(axis) / L;
        if (t < 0.0 || t > L) return false;
        // axis * (t / L) is the foot of the perpendicular from p, relative to a. With axis (0, 0,
        // 10) and d (1, 0, 5), t is 5, the foot (0, 0, 5) and the distance 1.
        if ((d - axis * (t / L)).mag() > r) return false;
        // atan2 gives angles in (-pi, pi], so negative ones are shifted up a full turn to compare
        // with sectorAngle. For an axis along z and n along x, u1 is y and u2 is x; a point
        // towards -x gives -90 degrees, hence 270, and falls outside a 180 degree sector.
        double angle = std::atan2(d.dot(u2), d.dot(u1));
        if (angle < 0.0) angle += twoPi;
        return angle <= sectorAngle;
    };
    const DCube bounds(lo, hi);
    const auto mayHold = [&](const DCube& replica) { return !empty && boxesMeet(replica, bounds); };
    const QString title =
        QStringLiteral("Making lattice array: Creating nodes within cylindrical variable-res region %1")
            .arg(fill.label);
    const DCube extent =
        fill.owner ? generationBox(global) : DCube(global.geometry().modelMin, global.geometry().modelMax);
    return tileRegion(*this, target, global, lo, hi, extent, title, "Cylinder", fill, mayHold, inside);
}

int64_t NodeGeneration::createPlaneRegionNodes(const Target& target, const Global& global, const DVect3& centre,
                                               const DVect3& normal, double halfThickness,
                                               const RegionFill& fill) const {
    // The strict comparison means that a thickness of 0 holds no point, not even one on the plane.
    const auto inside = [&](const DVect3& p) { return std::fabs((centre - p).dot(normal)) < halfThickness; };
    // A replica meets the slab when its centre lies within the half
    // thickness plus its half diagonal of the plane.
    const auto mayHold = [&](const DCube& replica) {
        // No corner of the replica projects further from its centre than this. A unit cube reaches
        // 0.866, so with a half thickness of 0.5 it is examined while its centre is within 1.366
        // of the plane.
        const double reach = 0.5 * replica.size().mag() * normal.mag();
        return std::fabs((centre - replica.centre()).dot(normal)) <= halfThickness + reach;
    };
    const QString title =
        QStringLiteral("Making lattice array: Creating nodes within infinite plane variable-res region %1")
            .arg(fill.label);
    const DCube extent(global.geometry().modelMin, global.geometry().modelMax);
    // Tiles the outer box even with Voronoi cells, unlike the box filler, which starts from
    // generationBox.
    return tileRegion(*this, target, global, global.geometry().outerMin, global.geometry().outerMax, extent, title,
                      "Infinite", fill, mayHold, inside);
}

bool NodeGeneration::createSeamNodes(const Target& target, const Global& global, const ModelData& model) const {
    const double c = global.geometry().resolution;
    const double modelResolution = ModelInSI::Resolutions::of(model).modelResolution;
    // Seam numbers must stay below secondRegionFamily; a larger index would be taken by tileRegion
    // for a resolution specification.
    if (model.seams.size() > size_t(Node::secondRegionFamily))
        throw Exception("A model can hold at most %1 seams, not %2", Node::secondRegionFamily,
                        int64_t(model.seams.size()));

    bool filled = false;
    for (size_t i = 0; i < model.seams.size(); ++i) {
        const Seam* seam = model.seams[i];
        // Seams passed over still use up their index, so a region number remains the position in
        // the model's list.
        if (!seam || seam->usesDefaultResolution()) continue;
        const ModelInSI::RefinedRegion si = ModelInSI::RefinedRegion::of(model, *seam);
        const double R = si.resolution;
        // With c = 2 m the accepted range is 0.1 m to 10 m, ends included. The negated form
        // refuses a NaN resolution too.
        if (!(R >= c / 20.0 && R <= 5.0 * c)) throw Exception("Unreasonable seam resolution");
        if (!(modelResolution > 0.0)) throw Exception("Seam nodes need a positive model resolution");

        RegionShape s;
        s.kind = seam->seamType();
        s.shape = seam->shape();
        s.origin = si.origin;
        s.dipDirection = seam->dipDirection() * degreesToRadians;
        // Called once dipDirection is in radians, because the azimuth is subtracted in radians.
        placeInModel(model, seam->usesGlobalCoordinate(), s);
        s.dip = seam->dip() * degreesToRadians;
        s.thickness = si.thickness;
        s.length = si.length;
        s.width = si.width;
        s.sectorAngle = seam->arcAngle() * degreesToRadians;

        RegionFill fill;
        fill.scale = R / brickSpacing;
        fill.regionNumber = int32_t(i);
        fill.sizeFactor = R / modelResolution;
        fill.material = 0;
        fill.owner = nullptr;
        fill.label = int32_t(i) + 1;
        if (fillShape(*this, target, global, model, s, fill)) filled = true;
    }
    return filled;
}

std::vector<double>
NodeGeneration::specificationResolutions(const ModelData& model,
                                         const std::vector<ResolutionSpecification>& specifications) {
    checkSpecifications(model, specifications);
    std::vector<double> resolutions;
    // Coarser specifications get an entry too, so the result can be read by specification index.
    resolutions.reserve(specifications.size());
    for (const ResolutionSpecification& spec : specifications)
        resolutions.push_back(ModelInSI::RefinedRegion::of(model, spec).resolution);
    return resolutions;
}

bool NodeGeneration::createVarResNodes(const Target& target, Global& global, const ModelData& model, int32_t material,
                                       const std::vector<ResolutionSpecification>& specifications) const {
    checkSpecifications(model, specifications);
    // All regions are converted before the first is filled, so an exception from a conversion
    // leaves the node array as it was.
    std::vector<ModelInSI::RefinedRegion> regions;
    regions.reserve(specifications.size());
    std::vector<double> resolutions;
    for (const ResolutionSpecification& spec : specifications) {
        regions.push_back(ModelInSI::RefinedRegion::of(model, spec));
        resolutions.push_back(regions.back().resolution);
    }

    bool filled = false;
    // Runs from the last index to 0 without letting the unsigned k wrap: three specifications give
    // 2, 1, 0 and an empty list gives none.
    for (size_t k = specifications.size(); k-- > 0;) {
        const ResolutionSpecification& spec = specifications[k];
        // A skipped specification also skips the removal at the loop's end, so its exclusion
        // region, if it has one, stays in the list.
        if (!(spec.localResolution < model.modelResolution)) continue;

        RegionShape s;
        s.kind = spec.seamType;
        s.shape = spec.shape;
        s.origin = regions[k].origin;
        s.dipDirection = spec.dipDirection * degreesToRadians;
        placeInModel(model, spec.usesGlobalCoordinate, s);
        s.dip = spec.dip * degreesToRadians;
        s.thickness = regions[k].thickness;
        s.length = regions[k].length;
        s.width = regions[k].width;
        // A cylinder takes its sector from the specification's width as stored, read as degrees:
        // 180 gives pi. The width converted to metres above serves boxes only.
        s.sectorAngle = spec.width * degreesToRadians;

        RegionFill fill;
        fill.scale = resolutions[k] / brickSpacing;
        fill.regionNumber = Node::secondRegionFamily + int32_t(k);
        // Both values are in the same stored unit, so the ratio needs no conversion. It lies
        // between 0 and 1, as the checks let only positive, finer resolutions get here.
        fill.sizeFactor = spec.localResolution / model.modelResolution;
        fill.material = material;
        // The element's address is the key that ties nodes and exclusion region together. The
        // caller must pass the very vector whose elements were named as owners, since a copy has
        // other addresses.
        fill.owner = &spec;
        fill.label = int32_t(k) + 1;
        if (fillShape(*this, target, global, model, s, fill)) filled = true;

        // Regions behind this one in the list were filled already; their
        // own lattices no longer need keeping clear.
        if (ExcludeContainer* list = global.excludes()) list->removeByOwner(&spec);
    }
    return filled;
}

} // namespace morvellattice
