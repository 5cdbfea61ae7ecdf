/*
 * Files each break under the grid cell of its midpoint and answers radius queries from the cells
 * nearby. All entries lie in one array in order of adding, and a slot holds the index of its
 * cell's latest entry, from which next leads back to the earlier ones. The hash table can
 * therefore grow by moving slots alone, while the entries and their links stay where they are.
 */
#include "mechanics/LatencyIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvellattice {

namespace {

// Cell coordinates are held to a range whose neighbours do not overflow.
constexpr double cellRange = 1e15;

int64_t cellCoordinate(double v) {
    const double f = std::floor(v);
    // Written as negated comparisons so that a NaN fails the first test and lands at -1e15;
    // casting it to int64_t would be undefined.
    if (!(f > -cellRange)) return int64_t(-cellRange);
    if (!(f < cellRange)) return int64_t(cellRange);
    return int64_t(f);
}

} // namespace

LatencyIndex::LatencyIndex(double cell) { reset(cell); }

void LatencyIndex::reset(double cell) {
    inverseCell_ = cell > 0.0 && std::isfinite(cell) ? 1.0 / cell : 1.0;
    entries_.clear();
    for (const size_t i : used_)
        slots_[i].last = -1;
    used_.clear();
}

LatencyIndex::Cell LatencyIndex::cellOf(const DVect3& p) const {
    return Cell{cellCoordinate(p.x() * inverseCell_), cellCoordinate(p.y() * inverseCell_),
                cellCoordinate(p.z() * inverseCell_)};
}

size_t LatencyIndex::slotOf(const Cell& c) const {
    const size_t mask = slots_.size() - 1;
    size_t i = size_t(hashOf(c) >> 16) & mask;
    while (slots_[i].last >= 0 && !(slots_[i].cell == c))
        i = (i + 1) & mask;
    return i;
}

void LatencyIndex::grow() {
    std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()), Slot{Cell{0, 0, 0}, -1});
    old.swap(slots_);
    // used_ still holds old positions here, so each is read from old before it is overwritten with
    // the new one.
    for (size_t& u : used_) {
        const size_t i = slotOf(old[u].cell);
        slots_[i] = old[u];
        u = i;
    }
}

void LatencyIndex::add(const DVect3& p, const SpringML* spring) {
    // Growing comes before slotOf, which needs a non-empty table and a free slot to end its
    // probing. With 64 slots the 33rd cell gives 66 > 64 and doubles the table.
    if (2 * (used_.size() + 1) > slots_.size()) grow();
    const Cell c = cellOf(p);
    const size_t i = slotOf(c);
    Slot& slot = slots_[i];
    if (slot.last < 0) {
        slot.cell = c;
        used_.push_back(i);
    }
    entries_.push_back(Entry{p, spring, slot.last});
    slot.last = int32_t(entries_.size() - 1);
}

bool LatencyIndex::anyWithin(const DVect3& c, double t, const SpringML* spring) const {
    if (entries_.empty() || !(t > 0.0)) return false;
    const double r = std::sqrt(t);
    const Cell lo = cellOf(DVect3(c.x() - r, c.y() - r, c.z() - r));
    const Cell hi = cellOf(DVect3(c.x() + r, c.y() + r, c.z() + r));
    // Counted in double because the product of three clamped ranges can exceed int64_t. For lo 2
    // and hi 4 an axis has 4 - 2 + 3 = 5 cells, 1 to 5.
    const double span = double(hi.x - lo.x + 3) * double(hi.y - lo.y + 3) * double(hi.z - lo.z + 3);
    if (!(span <= double(entries_.size()))) {
        for (const Entry& e : entries_)
            if (holdsBack(e, c, t, spring)) return true;
        return false;
    }
    for (int64_t x = lo.x - 1; x <= hi.x + 1; ++x)
        for (int64_t y = lo.y - 1; y <= hi.y + 1; ++y)
            for (int64_t z = lo.z - 1; z <= hi.z + 1; ++z) {
                for (int32_t i = slots_[slotOf(Cell{x, y, z})].last; i >= 0; i = entries_[size_t(i)].next)
                    if (holdsBack(entries_[size_t(i)], c, t, spring)) return true;
            }
    return false;
}

} // namespace morvellattice
