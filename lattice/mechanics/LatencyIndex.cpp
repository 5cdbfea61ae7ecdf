#include "mechanics/LatencyIndex.h"

#include <cmath>
#include <limits>

namespace morvellattice {

namespace {

// Cell coordinates are held to a range whose neighbours do not overflow.
constexpr double cellRange = 1e15;

int64_t cellCoordinate(double v) {
    const double f = std::floor(v);
    if (!(f > -cellRange)) return int64_t(-cellRange);
    if (!(f < cellRange)) return int64_t(cellRange);
    return int64_t(f);
}

} // namespace

LatencyIndex::LatencyIndex(double cell) : inverseCell_(cell > 0.0 && std::isfinite(cell) ? 1.0 / cell : 1.0) {}

LatencyIndex::Cell LatencyIndex::cellOf(const DVect3& p) const {
    return Cell{cellCoordinate(p.x() * inverseCell_), cellCoordinate(p.y() * inverseCell_),
                cellCoordinate(p.z() * inverseCell_)};
}

void LatencyIndex::add(const DVect3& p, const SpringML* spring) {
    cells_[cellOf(p)].push_back(uint32_t(entries_.size()));
    entries_.push_back(Entry{p, spring});
}

bool LatencyIndex::anyWithin(const DVect3& c, double t, const SpringML* spring) const {
    if (entries_.empty() || !(t > 0.0)) return false;
    const double r = std::sqrt(t);
    const Cell lo = cellOf(DVect3(c.x() - r, c.y() - r, c.z() - r));
    const Cell hi = cellOf(DVect3(c.x() + r, c.y() + r, c.z() + r));
    const double span = double(hi.x - lo.x + 3) * double(hi.y - lo.y + 3) * double(hi.z - lo.z + 3);
    if (!(span <= double(entries_.size()))) {
        for (const Entry& e : entries_)
            if (holdsBack(e, c, t, spring)) return true;
        return false;
    }
    for (int64_t x = lo.x - 1; x <= hi.x + 1; ++x)
        for (int64_t y = lo.y - 1; y <= hi.y + 1; ++y)
            for (int64_t z = lo.z - 1; z <= hi.z + 1; ++z) {
                const auto it = cells_.find(Cell{x, y, z});
                if (it == cells_.end()) continue;
                for (const uint32_t i : it->second)
                    if (holdsBack(entries_[i], c, t, spring)) return true;
            }
    return false;
}

} // namespace morvellattice
