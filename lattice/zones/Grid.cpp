#include "zones/Grid.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/BlockPass.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "zones/ZoneExport.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace morvellattice {

namespace {

constexpr double jointCrossingThreshold = 1e-30;

// Zones along an axis of the given extent: floor(extent / spacing), or 1
// when that is below 2 (spacing 0 or below included).
double axisZoneCount(double extent, double spacing) {
    if (!(spacing > 0.0)) return 1.0;
    const double count = std::floor(extent / spacing);
    return count >= 2.0 ? count : 1.0;
}

const INode& endNode(const ILattice& lattice, const ISpring& spring, int64_t end) {
    const int64_t count = lattice.nodeCount();
    if (end < 0 || end >= count)
        throw Exception("Spring %1 refers to node %2 of a lattice of %3 nodes", spring.id(), end, count);
    const INode* node = lattice.node(end);
    if (!node) throw Exception("Spring %1 refers to the missing node %2", spring.id(), end);
    return *node;
}

// The same for a spring of a lattice's own list, straight from its nodes.
const Node& endNode(const NodeArray& nodes, const SpringML& spring, int64_t end) {
    const int64_t count = int64_t(nodes.size());
    if (end < 0 || end >= count)
        throw Exception("Spring %1 refers to node %2 of a lattice of %3 nodes", spring.id_, end, count);
    const Node* node = nodes[size_t(end)];
    if (!node) throw Exception("Spring %1 refers to the missing node %2", spring.id_, end);
    return *node;
}

// The zones a spring is listed in: z1 == z2 for a spring within one zone
// (end code 0, owner), else z1 with end code 1 and z2 with end code 2, the
// zone holding the midpoint owning it. z1 < 0: no spring, nothing listed.
// Trivial, so that a buffer of them is left untouched until placed.
struct Placement {
    int32_t z1, z2;
    bool firstOwns;
};

// A spring between p1 and p2, cut by a joint at cutAt() when cut.
template <typename CutAt>
Placement placeBetween(const Grid& grid, const DVect3& p1, const DVect3& p2, bool cut, CutAt cutAt) {
    int32_t z1 = grid.locateZone(p1);
    int32_t z2 = grid.locateZone(p2);
    // A spring cut by a joint belongs to the zone where it meets the joint.
    if (cut) z1 = z2 = grid.locateZone(cutAt());
    if (z1 < 0) throw Exception("Spring location 1 is outside the zone grid!");
    if (z2 < 0) throw Exception("Spring location 2 is outside the zone grid!");
    if (z1 == z2) return {z1, z2, true};
    const int32_t middle = grid.locateZone((p1 + p2) * 0.5);
    if (middle < 0) throw Exception("Spring location is outside the zone grid!");
    return {z1, z2, middle == z1};
}

// A spring of a lattice's own list (none: nothing listed), read without
// virtual calls.
Placement placeOf(const Grid& grid, const NodeArray& nodes, const SpringML* s) {
    if (!s) return {-1, -1, true};
    const DVect3 p1 = endNode(nodes, *s, s->end1()).pos();
    const DVect3 p2 = endNode(nodes, *s, s->end2()).pos();
    const bool cut = s->getJointProp() && std::fabs(s->SpringData::jointCrossing()) > jointCrossingThreshold;
    return placeBetween(grid, p1, p2, cut, [&] { return s->SpringData::pointAlong(p1, p2); });
}

void list(const std::vector<ZoneExport*>& zones, const Placement& p, const ISpring* spring) {
    if (p.z1 < 0) return;
    if (p.z1 == p.z2) {
        zones[size_t(p.z1)]->addSpring(spring, 0, true);
        return;
    }
    zones[size_t(p.z1)]->addSpring(spring, 1, p.firstOwns);
    zones[size_t(p.z2)]->addSpring(spring, 2, !p.firstOwns);
}

// Springs placed per window of the build: bounds the placements' buffer
// (12 MB, 12 bytes a spring).
constexpr size_t windowSprings = size_t(1) << 20;

// Per-block entry counts of every zone a one-window build may keep (4 MB).
constexpr size_t blockZoneCounts = size_t(1) << 19;

} // namespace

IZone* Grid::zone(int32_t index) const { return zoneExport(index); }

ZoneExport* Grid::zoneExport(int32_t index) const {
    if (index < 0 || size_t(index) >= zones_.size())
        throw Exception("Zone index %1 is outside the zone grid of %2 zones", index, int64_t(zones_.size()));
    return zones_[size_t(index)];
}

int32_t Grid::locateZone(const DVect3& point) const {
    if (zones_.empty()) return -1;
    int32_t index[3];
    for (int a = 0; a < 3; ++a) {
        // Outside below the minimum, beyond the maximum, or NaN.
        const double offset = point[a] - origin_[a];
        if (!(offset >= 0.0) || !(point[a] <= upper_[a])) return -1;
        const int32_t n = zoneCounts_[a];
        const double cell = zoneSize_[a] > 0.0 ? std::floor(offset / zoneSize_[a]) : 0.0;
        index[a] = cell < double(n) ? int32_t(cell) : n - 1; // the maximum face belongs to the last zone
    }
    const int64_t combined =
        int64_t(index[0]) + int64_t(zoneCounts_[0]) * (int64_t(index[1]) + int64_t(zoneCounts_[1]) * index[2]);
    return combined < int64_t(zones_.size()) ? int32_t(combined) : -1;
}

QString Grid::checkConnectivity(const IZone*, const IZone*) const {
    return QStringLiteral("Operation not supported in this type of grid");
}

void Grid::resetZoneData() {
    for (ZoneExport* z : zones_)
        z->clearData();
}

void Grid::clear() {
    for (ZoneExport* z : zones_) {
        z->clearData();
        delete z;
    }
    zones_.clear();
    zoneSize_ = DVect3();
    origin_ = DVect3();
    upper_ = DVect3();
    zoneCounts_[0] = zoneCounts_[1] = zoneCounts_[2] = 0;
}

void Grid::build(Global& global, const ModelData& model, double spacing, bool mapSprings, bool mapNodes) {
    clear();
    const ModelInSI::Frame box = ModelInSI::Frame::of(model);
    const DVect3 extent(box.length, box.width, box.height);
    for (int a = 0; a < 3; ++a)
        if (!(extent[a] >= 0.0) || !std::isfinite(extent[a]))
            throw Exception("The zone grid needs a model box of finite, non-negative size (L %1, W %2, H %3)",
                            extent.x(), extent.y(), extent.z());

    double counts[3];
    for (int a = 0; a < 3; ++a)
        counts[a] = axisZoneCount(extent[a], spacing);
    const double total = counts[0] * counts[1] * counts[2];
    if (total > double(std::numeric_limits<int32_t>::max()))
        throw Exception("A zone grid of %1 x %2 x %3 zones is too large; raise the grid edge", counts[0], counts[1],
                        counts[2]);

    origin_ = DVect3(-extent.x(), -0.5 * extent.y(), -extent.z());
    upper_ = DVect3(0.0, 0.5 * extent.y(), 0.0);
    for (int a = 0; a < 3; ++a) {
        zoneCounts_[a] = int32_t(counts[a]);
        zoneSize_[a] = extent[a] / counts[a];
    }

    zones_.reserve(size_t(total));
    const int32_t nx = zoneCounts_[0], ny = zoneCounts_[1], nz = zoneCounts_[2];
    for (int32_t k = 0; k < nz; ++k)
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t i = 0; i < nx; ++i) {
                const DVect3 lower = origin_ + DVect3(i * zoneSize_.x(), j * zoneSize_.y(), k * zoneSize_.z());
                zones_.push_back(new ZoneExport(DCube(lower, lower + zoneSize_)));
            }

    Lattice* lattice = global.L();
    if (mapSprings && lattice) sortSprings(lattice->springs(), lattice->nodeArray());
    if (mapNodes) this->mapNodes(global);
}

void Grid::sortSprings(const SpringList& springs, const NodeArray& nodes) {
    const size_t count = springs.size();
    const size_t block = blockFor(count);
    const size_t blocks = (count + block - 1) / block;
    if (count <= windowSprings && zones_.size() * blocks <= blockZoneCounts)
        listByBlocks(springs, nodes, block);
    else
        listByZoneRanges(springs, nodes);
}

void Grid::listByBlocks(const SpringList& springs, const NodeArray& nodes, size_t block) {
    // The springs are placed once, block by block on the worker pool, each
    // block counting its entries per zone; a block's entries of a zone go
    // after those of the blocks before it, so a second pass lists them on
    // the pool at those places, every zone's lists as the serial walk makes
    // them. A failure is raised for the lowest spring that fails, after the
    // springs before it are listed.
    const size_t count = springs.size();
    const size_t zoneCount = zones_.size();
    const size_t blocks = (count + block - 1) / block;
    std::unique_ptr<Placement[]> placed(new Placement[count]);
    std::vector<size_t> at(blocks * zoneCount, 0);
    const size_t bad = runBlocks(count, block, [&](size_t from, size_t to) {
        size_t* const entries = at.data() + from / block * zoneCount;
        size_t i = from;
        try {
            for (; i < to; ++i) {
                const Placement p = placeOf(*this, nodes, springs[i]);
                placed[i] = p;
                if (p.z1 < 0) continue;
                ++entries[size_t(p.z1)];
                if (p.z2 != p.z1) ++entries[size_t(p.z2)];
            }
        } catch (...) {
            return i;
        }
        return count;
    });
    // The blocks up to the failing one; its counts stop at the failure.
    const size_t listedBlocks = bad < count ? bad / block + 1 : blocks;
    for (size_t z = 0; z < zoneCount; ++z) {
        size_t total = 0;
        for (size_t b = 0; b < listedBlocks; ++b)
            total += at[b * zoneCount + z];
        size_t next = zones_[z]->appendSpringRoom(total);
        for (size_t b = 0; b < listedBlocks; ++b) {
            const size_t n = at[b * zoneCount + z];
            at[b * zoneCount + z] = next;
            next += n;
        }
    }
    runBlocks(listedBlocks, 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b) {
            size_t* const next = at.data() + b * zoneCount;
            const size_t end = std::min(bad, (b + 1) * block);
            for (size_t i = b * block; i < end; ++i) {
                const Placement& p = placed[i];
                if (p.z1 < 0) continue;
                const ISpring* spring = springs[i];
                if (p.z1 == p.z2) {
                    zones_[size_t(p.z1)]->setSpring(next[p.z1]++, spring, 0, true);
                    continue;
                }
                zones_[size_t(p.z1)]->setSpring(next[p.z1]++, spring, 1, p.firstOwns);
                zones_[size_t(p.z2)]->setSpring(next[p.z2]++, spring, 2, !p.firstOwns);
            }
        }
        return listedBlocks;
    });
    if (bad < count) placeOf(*this, nodes, springs[bad]); // raises the first failure again
}

void Grid::listByZoneRanges(const SpringList& springs, const NodeArray& nodes) {
    // The springs are placed block by block on the worker pool into a
    // window, then listed on the calling thread in spring order, so every
    // zone's lists are the serial ones at any thread count. A failure is
    // raised for the lowest spring that fails, after the springs before it
    // are listed, as a serial pass would meet it. A first round places the
    // springs only to count each zone's entries, so that the lists are
    // taken at their size once, without growth slack.
    const size_t count = springs.size();
    std::vector<Placement> placed(std::min(count, windowSprings));
    const auto placeWindow = [&](size_t first, size_t n) {
        return runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
            size_t i = from;
            try {
                for (; i < to; ++i)
                    placed[i] = placeOf(*this, nodes, springs[first + i]);
            } catch (...) {
                return i;
            }
            return n;
        });
    };
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const size_t ranges =
        zones_.empty() ? 1 : std::min(zones_.size(), pool ? size_t(pool->getNumberOfThreads()) + 1 : 1);
    // The counts by ranges of zones of equal width, each participant
    // walking the whole window for the zones of its range.
    std::vector<uint32_t> entries(zones_.size(), 0);
    const size_t zoneCount = zones_.size();
    for (size_t first = 0; first < count; first += windowSprings) {
        const size_t n = std::min(count - first, windowSprings);
        const size_t bad = placeWindow(first, n);
        const size_t counted = std::min(bad, n);
        runBlocks(ranges, 1, [&](size_t from, size_t to) {
            for (size_t r = from; r < to; ++r) {
                const int32_t lo = int32_t(zoneCount * r / ranges), hi = int32_t(zoneCount * (r + 1) / ranges);
                for (size_t i = 0; i < counted; ++i) {
                    const Placement& p = placed[i];
                    if (p.z1 < 0) continue;
                    if (p.z1 >= lo && p.z1 < hi) ++entries[size_t(p.z1)];
                    if (p.z2 != p.z1 && p.z2 >= lo && p.z2 < hi) ++entries[size_t(p.z2)];
                }
            }
            return ranges;
        });
        if (bad < n) break; // the listing round raises it
    }
    for (size_t z = 0; z < zones_.size(); ++z)
        zones_[z]->reserveSprings(entries[z]);
    // The listing by ranges of zones of about equal entries, a range on a
    // participant walking the window in spring order: each zone's lists as
    // the serial walk makes them, in the room reserved above.
    std::vector<int32_t> firstZone(ranges + 1, int32_t(zones_.size()));
    {
        uint64_t all = 0;
        for (const uint32_t e : entries)
            all += e;
        uint64_t sum = 0;
        size_t r = 1;
        firstZone[0] = 0;
        for (size_t z = 0; z < zones_.size() && r < ranges; ++z) {
            sum += entries[z];
            while (r < ranges && sum * ranges >= all * r)
                firstZone[r++] = int32_t(z + 1);
        }
    }
    for (size_t first = 0; first < count; first += windowSprings) {
        const size_t n = std::min(count - first, windowSprings);
        const size_t bad = placeWindow(first, n);
        const size_t listed = std::min(bad, n);
        runBlocks(ranges, 1, [&](size_t from, size_t to) {
            for (size_t r = from; r < to; ++r) {
                const int32_t lo = firstZone[r], hi = firstZone[r + 1];
                for (size_t i = 0; i < listed; ++i) {
                    const Placement& p = placed[i];
                    const bool in1 = p.z1 >= lo && p.z1 < hi, in2 = p.z2 >= lo && p.z2 < hi;
                    if (p.z1 < 0 || !(in1 || in2)) continue;
                    const ISpring* spring = springs[first + i];
                    if (p.z1 == p.z2) {
                        zones_[size_t(p.z1)]->addSpring(spring, 0, true);
                        continue;
                    }
                    if (in1) zones_[size_t(p.z1)]->addSpring(spring, 1, p.firstOwns);
                    if (in2) zones_[size_t(p.z2)]->addSpring(spring, 2, !p.firstOwns);
                }
            }
            return ranges;
        });
        if (bad < n) placeOf(*this, nodes, springs[first + bad]); // raises the first failure again
    }
}

void Grid::mapSpring(const ILattice& lattice, const ISpring& spring) {
    const DVect3 p1 = endNode(lattice, spring, spring.end1()).position(false);
    const DVect3 p2 = endNode(lattice, spring, spring.end2()).position(false);
    const bool cut = spring.hasJointProp() && std::fabs(spring.jointCrossing()) > jointCrossingThreshold;
    list(zones_, placeBetween(*this, p1, p2, cut, [&] { return spring.pointAlong(p1, p2); }), &spring);
}

void Grid::mapNodes(Global& global) {
    const Lattice* lattice = global.L();
    if (!lattice) return;
    // Counted first, so that each zone's list is taken at its size once.
    std::vector<uint32_t> entries(zones_.size(), 0);
    for (const Node* n : lattice->nodeArray()) {
        if (!n) continue;
        const int32_t z = locateZone(n->position(false));
        if (z < 0) break; // the listing below raises it
        ++entries[size_t(z)];
    }
    for (size_t z = 0; z < zones_.size(); ++z)
        zones_[z]->reserveNodes(entries[z]);
    for (const Node* n : lattice->nodeArray()) {
        if (!n) continue;
        const int32_t z = locateZone(n->position(false));
        if (z < 0) throw Exception("Node location is outside the zone grid!");
        zones_[size_t(z)]->addNode(n);
    }
}

} // namespace morvellattice
