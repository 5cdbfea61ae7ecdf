/*
 * Builds a block of equal zones with shared faces, finds the zones that a point, box or disk
 * touches, and clears the grid either fully or back to its inactive state. Both createZones forms
 * go through buildZones, which fixes counts, cell size and origin first, since face sharing and
 * lookup depend on them. The creation order gives each zone its index, so the loops, the neighbour
 * offsets and the lookups must change together. Zones, faces and nodes are raw pointers owned
 * here, and a failed build deletes them before the exception travels on. Two free functions at the
 * end derive the spring reach and margin for a restored model.
 */
#include "sublattice/GridSB.h"

#include "sublattice/Face.h"
#include "sublattice/SubLatticeReach.h"
#include "sublattice/ZoneSB.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/NodeSB.h"
#include "core/ProgressReporter.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace morvellattice {

namespace {

[[noreturn]] void outOfRange() { throw std::out_of_range("invalid vector subscript"); }

// Turns u by 45 degrees about the unit vector n (Rodrigues).
DVect3 turn45(const DVect3& u, const DVect3& n) {
    // n must be a unit vector. For u across n the last term vanishes, so (1, 0, 0) about z becomes
    // (0.707, 0.707, 0) and eight turns lead back to the start, apart from rounding.
    constexpr double c = 0.7071067811865475; // cos 45 = sin 45
    constexpr double v = 0.2928932188134524; // 1 - cos 45
    return u * c + n.cross(u) * c + n * (n.dot(u) * v);
}

} // namespace

GridSB::~GridSB() { clear(true); }

IZone* GridSB::zone(int32_t index) const { return zoneSB(index); }

ZoneSB* GridSB::zoneSB(int32_t index) const {
    if (index < 0 || size_t(index) >= zones_.size()) outOfRange();
    return zones_[size_t(index)];
}

const INode* GridSB::node(int32_t index) const { return nodes_[size_t(index)]; }

NodeSB* GridSB::gridNode(uint32_t index) const {
    if (index >= nodes_.size()) outOfRange();
    return static_cast<NodeSB*>(nodes_[index]);
}

void GridSB::createZones(const Global* global, bool skipNodes, const ModelData& model, double zoneSize,
                         morvel::IKernelOutput* output) {
    DCube box = ModelInSI::Grids::of(model).subgridExtent;
    try {
        // No rock beyond the model box, and no owner for a node there in a
        // split run: the grid ends at the model box, also on restore.
        if (global) {
            const DVect3& lo = global->geometry().modelMin;
            const DVect3& hi = global->geometry().modelMax;
            bool described = true; // an empty or broken box keeps its own refusal below
            for (int a = 0; a < 3; ++a)
                described = described && std::isfinite(box.lower()[a]) && std::isfinite(box.upper()[a]) &&
                            box.upper()[a] > box.lower()[a];
            // The cut needs a model box with extent on all three axes; otherwise the sub-lattice
            // box goes on unchanged.
            if (described && lo.x() < hi.x() && lo.y() < hi.y() && lo.z() < hi.z()) {
                DVect3 lower = box.lower(), upper = box.upper();
                for (int a = 0; a < 3; ++a) {
                    lower[a] = std::max(lower[a], lo[a]);
                    upper[a] = std::min(upper[a], hi[a]);
                    // Boxes that merely touch are refused too: a model from 0 to 10 and a box from
                    // 10 to 20 leave lower = upper = 10.
                    if (!(upper[a] > lower[a]))
                        throw Exception("The sub-lattice box lies outside the model box on axis %1", a + 1);
                }
                box = DCube(lower, upper);
            }
        }
        buildZones(box, zoneSize, output);
        if (!skipNodes) createNodesAndConnectivityGraph(global, model, output);
    } catch (...) {
        // The failure may come after some zones, faces or nodes exist, so everything is deleted
        // before the exception is passed on.
        clear(true);
        throw;
    }
    ProgressReporter(QString(), 1.0, output).report(101, QString());
}

void GridSB::createZones(const DCube& box, double zoneSize, morvel::IKernelOutput* output) {
    try {
        buildZones(box, zoneSize, output);
    } catch (...) {
        clear(true);
        throw;
    }
}

void GridSB::buildZones(const DCube& box, double zoneSize, morvel::IKernelOutput* output) {
    // Clearing comes before the checks, so a refused size or box also ends with an empty grid
    // instead of the previous one.
    clear(true);
    // The negated comparison catches NaN as well, which a plain zoneSize <= 0.0 would let through.
    if (!(zoneSize > 0.0) || !std::isfinite(zoneSize))
        throw Exception("The sub-lattice zone size must be a positive length, not %1", zoneSize);
    int64_t total = 1;
    for (int a = 0; a < 3; ++a) {
        const double lower = box.lower()[a];
        const double upper = box.upper()[a];
        if (!std::isfinite(lower) || !std::isfinite(upper) || !(upper > lower))
            throw Exception("The sub-lattice box is empty or not finite on axis %1", a + 1);
        const double length = upper - lower;
        const double n = std::floor(length / zoneSize);
        // Compared as a double, because converting a value beyond the int32 range to an integer is
        // undefined.
        if (n > double(std::numeric_limits<int32_t>::max()))
            throw Exception("The sub-lattice box needs more zones than a zone index reaches");
        // With a length of 10, a zone size of 3 gives 3 zones of 3.33, and a zone size of 6 gives
        // one zone of 10.
        counts_[a] = n < 2.0 ? 1 : int32_t(n);
        cell_[a] = length / counts_[a];
        origin_[a] = lower;
        total *= counts_[a];
        // Tested after each axis: both factors are then at most 2^31 - 1, so the 64-bit product
        // cannot overflow before the test sees it.
        if (total > std::numeric_limits<int32_t>::max())
            throw Exception("The sub-lattice box needs more zones than a zone index reaches");
    }

    ProgressReporter progress(QStringLiteral("Creating Sub-Lattice zones"), double(total), output);
    zones_.reserve(size_t(total));
    int32_t created = 0;
    for (int32_t k = 0; k < counts_[2]; ++k)
        for (int32_t j = 0; j < counts_[1]; ++j)
            for (int32_t i = 0; i < counts_[0]; ++i) {
                progress.update(double(created + 1));
                ZoneSB* zone = new ZoneSB(this);
                // Each corner is worked out from the origin, not from the previous zone, so
                // rounding errors do not add up along an axis.
                const DVect3 lower(origin_.x() + i * cell_.x(), origin_.y() + j * cell_.y(),
                                   origin_.z() + k * cell_.z());
                zone->setBox(DCube(lower, lower + cell_));
                zone->setIndex(created);
                bounds_.expand(zone->extent());
                // The zone enters the list before its faces are made, so that clear(true) still
                // finds and deletes it if creating a face throws.
                zones_.push_back(zone);
                createZoneFaces(*zone, i, j, k);
                ++created;
            }
    zones_.resetChunks();
}

Face* GridSB::newFace(const ZoneSB& zone, int axis, bool upper) {
    // The slot is taken before the face exists: if the list cannot grow there is no face to lose,
    // and if the allocation throws, the null left behind is harmless to delete.
    faces_.push_back(nullptr);
    Face* face = new Face(this, zone.extent(), Face::Axis(axis), upper);
    faces_.back() = face;
    return face;
}

void GridSB::createZoneFaces(ZoneSB& zone, int32_t i, int32_t j, int32_t k) {
    // With 4 x 3 zones per layer, zone (1, 2, 1) has index 21 and its lower neighbours are 20 in
    // x, 17 in y and 9 in z. Their indices are smaller, so they already exist at this point.
    const int32_t lowerIndex[3] = {i > 0 ? zone.index() - 1 : -1, j > 0 ? zone.index() - counts_[0] : -1,
                                   k > 0 ? zone.index() - counts_[0] * counts_[1] : -1};
    for (int a = 0; a < 3; ++a) {
        // Slots 0 to 2 are a zone's lower faces and 3 to 5 its upper ones, so the neighbour's slot
        // a + 3 is the same face as slot a here. The neighbour was added to it earlier and holds
        // side A.
        Face* face = lowerIndex[a] >= 0 ? zoneSB(lowerIndex[a])->face(a + 3) : newFace(zone, a, false);
        zone.setFace(a, face);
        face->addZone(zone);
    }
    for (int a = 0; a < 3; ++a) {
        Face* face = newFace(zone, a, true);
        zone.setFace(a + 3, face);
        face->addZone(zone);
    }
}

void GridSB::clear(bool full) {
    if (full) {
        // Zones are reset and deleted first, while the faces they point to still exist.
        for (ZoneSB* zone : zones_) {
            if (!zone) continue;
            zone->reset();
            delete zone;
        }
        for (Face* face : faces_)
            delete face;
        faces_.clear();
        zones_.clear();
        zones_.resetChunks();
        for (Node* node : nodes_)
            delete static_cast<NodeSB*>(node);
        nodes_.clear();
        nodes_.resetChunks();
        connectivity_.clear();
        nodeCells_.clear();
        bounds_ = DCube();
        return;
    }
    for (ZoneSB* zone : zones_) {
        if (!zone) continue;
        if (zone->isActive()) {
            zone->deactivate();
            for (int f = 0; f < 6; ++f)
                if (Face* face = zone->face(f)) face->setSideActive(false, *zone);
        }
        zone->deleteSprings();
        zone->strainedSprings_.store(0);
        zone->totalSprings_ = 0;
    }
    for (Face* face : faces_)
        face->resetSides();
    // Every face free for a spring again: the zones rebuild theirs from the
    // same records when they are next activated.
    for (NodeConnectivity& c : connectivity_) {
        c.flag = 0;
        for (ConnectivityPoint& p : c.points)
            p.used = 0;
    }
}

int32_t GridSB::axisCell(int axis, double x) const {
    // Written as a negated range test so that NaN, which fails both comparisons, also gives -1.
    if (!(x >= bounds_.lower()[axis] && x <= bounds_.upper()[axis])) return -1;
    const double c = std::floor((x - origin_[axis]) / cell_[axis]);
    // With origin 0, cell 2.5 and 4 zones, x = 2.5 falls in zone 1, and x = 10 gives 4 and is
    // brought back to 3. The lower limit catches a quotient that rounding pushes below 0.
    return std::clamp(int32_t(std::max(c, 0.0)), 0, counts_[axis] - 1);
}

int32_t GridSB::findZoneIndex(const DVect3& p) const {
    // A full clear keeps the counts and cell size, so the empty zone list is what tells that there
    // is no grid.
    if (zones_.empty()) return -1;
    const int32_t i = axisCell(0, p.x());
    const int32_t j = axisCell(1, p.y());
    const int32_t k = axisCell(2, p.z());
    if (i < 0 || j < 0 || k < 0) return -1;
    return i + counts_[0] * (j + counts_[1] * k);
}

GridSB::ZoneSet GridSB::zonesInBox(const DCube& b) const {
    ZoneSet set;
    if (zones_.empty() || b.isEmpty() || !b.intersects(bounds_)) return set;
    int32_t lo[3];
    int32_t hi[3];
    for (int a = 0; a < 3; ++a) {
        // Cutting the box to the grid first lets an end outside it land in the edge zone instead
        // of giving -1. The box value must stay the first argument: std::max and std::min then
        // hand a NaN through to axisCell, whereas swapped they would replace it by the grid's
        // bound.
        lo[a] = axisCell(a, std::max(b.lower()[a], bounds_.lower()[a]));
        hi[a] = axisCell(a, std::min(b.upper()[a], bounds_.upper()[a]));
        if (lo[a] < 0 || hi[a] < 0) return set; // NaN bounds
    }
    for (int32_t k = lo[2]; k <= hi[2]; ++k)
        for (int32_t j = lo[1]; j <= hi[1]; ++j)
            for (int32_t i = lo[0]; i <= hi[0]; ++i)
                set.insert(zones_[size_t(i + counts_[0] * (j + counts_[1] * k))]);
    return set;
}

GridSB::ZoneSet GridSB::zonesCrossedByDisk(const DVect3& centre, const DVect3& axis, double radius) const {
    ZoneSet set;
    if (zones_.empty()) return set;
    // Samples outside the grid are passed over, and the set merges repeated hits on one zone.
    auto insertAt = [&](const DVect3& p) {
        const int32_t index = findZoneIndex(p);
        if (index >= 0) set.insert(zones_[size_t(index)]);
    };
    // Taken before the radius is tested, so a disk of zero radius still yields the zone at its
    // centre.
    insertAt(centre);
    const double s = std::min({cell_.x(), cell_.y(), cell_.z()});
    if (!(radius > 0.0) || !(s > 0.0)) return set;
    // Beyond the farthest grid corner no sample finds a zone.
    double reach = 0.0;
    // The farthest corner bounds the distance from the centre to any point of the grid, whether
    // the centre lies inside or outside.
    for (int c = 0; c < 8; ++c) {
        const DVect3 corner(c & 1 ? bounds_.upper().x() : bounds_.lower().x(),
                            c & 2 ? bounds_.upper().y() : bounds_.lower().y(),
                            c & 4 ? bounds_.upper().z() : bounds_.lower().z());
        reach = std::max(reach, (corner - centre).mag());
    }
    if (!std::isfinite(reach)) return set;
    // Keeps the number of samples tied to the grid and not to the radius: with a radius of
    // 1000000, a reach of 50 and a step of 1, each ray stops after 50 samples.
    const double stop = std::min(radius, reach + s);
    const DVect3 n = axis.unit();
    // (-ny, nx, 0) is perpendicular to n but vanishes when n runs along z, where the x axis serves
    // as the first ray instead.
    const DVect3 u0 = (n.x() == 0.0 && n.y() == 0.0) ? DVect3(1.0, 0.0, 0.0) : DVect3(-n.y(), n.x(), 0.0).unit();
    DVect3 u = u0;
    for (int ray = 0; ray < 8; ++ray) {
        for (double t = s; t < stop; t += s)
            insertAt(centre + u * t);
        // The loop stops short of the rim, so a radius of 3.5 with step 1 samples 1, 2 and 3 there
        // and 3.5 here. A radius that was cut has its rim outside the grid and needs no sample.
        if (radius <= stop) insertAt(centre + u * radius);
        u = turn45(u, n);
    }
    return set;
}

ZoneSB* GridSB::activateZoneAt(bool active, const DVect3& p) {
    // By the half-open lookup rule, a point on the face between two zones switches the upper one.
    const int32_t index = findZoneIndex(p);
    if (index < 0)
        throw Exception(QStringLiteral("Unable to locate zone at %1,%2,%3").arg(p.x()).arg(p.y()).arg(p.z()));
    ZoneSB* zone = zones_[size_t(index)];
    std::vector<SpringSB*> newSprings;
    zone->setActive(active, &newSprings);
    return zone;
}

double GridSB::longestContact() const {
    double longest = 0.0;
    // Nodes without a list, null entries and contacts pointing beyond the nodes are passed over.
    // The used flag is not looked at, so contacts that already have a spring count as well as
    // those still free.
    const size_t n = std::min(nodes_.size(), connectivity_.size());
    for (size_t a = 0; a < n; ++a) {
        if (!nodes_[a]) continue;
        for (const ConnectivityPoint& point : connectivity_[a].points)
            if (point.other < nodes_.size() && nodes_[size_t(point.other)])
                longest = std::max(longest, (nodes_[size_t(point.other)]->pos() - nodes_[a]->pos()).mag());
    }
    return longest;
}

double restoredSubLatticeSpringReach(const Global& global) {
    const Lattice* main = global.L();
    // Without a main lattice or model data, or with the sub-lattice switched off, the bound is 0
    // and the result is the longest main-lattice spring.
    const ModelData* model = main ? main->runSettings().modelData : nullptr;
    const double bound = model && model->subgridActive
                             ? subLatticeSpringBound(global.longestSpringLength(), GridSB::subLatticeResolution(*model),
                                                     global.resolution())
                             : 0.0;
    // The larger value wins, so the reach does not fall below the main lattice's own longest
    // spring when the sub-lattice is finer.
    return std::max(global.longestSpringLength(), bound);
}

double restoredSubLatticeMargin(const Global& global) {
    // Uses the reach from the function above, so margin and reach rest on the same bound and have
    // to change together.
    return subLatticeMainMargin(global.longestSpringLength(), restoredSubLatticeSpringReach(global),
                                global.resolution());
}

} // namespace morvellattice
