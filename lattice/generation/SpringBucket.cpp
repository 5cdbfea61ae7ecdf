/*
 * Sorts springs into the cells of a node cell grid by the midpoint of their end nodes and answers
 * neighbourhood queries on them. A fill packs every cell's springs into one flat array, with
 * start_ holding where each cell begins; springs inserted later wait in per-cell lists that the
 * next fill merges in. An empty start_ means there are no cells, and most calls then return at
 * once. Queries recompute midpoints from the current node positions, so the margin must cover what
 * nodes have moved since their springs were entered.
 */
#include "generation/SpringBucket.h"

#include "assembly/ModelBuildStages.h"
#include "core/NodeArray.h"
#include "core/Spring.h"
#include "core/SpringList.h"
#include "cycle/LatticeInterface.h"
#include "generation/NodeBucket.h"

#include "gorsk/Exception.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

namespace morvellattice {

namespace {

[[noreturn]] void endOutOfRange(int64_t index, size_t count) {
    throw std::out_of_range("Spring end node " + std::to_string(index) + " is outside the " + std::to_string(count) +
                            " nodes of the lattice");
}

// Position of end node i of a spring.
inline const DVect3& endPosition(Node* const* nodes, size_t count, int64_t i) {
    // The range is tested before nodes[i] is read; a null node raises the same exception as a bad
    // index.
    if (i < 0 || uint64_t(i) >= count || !nodes[i]) endOutOfRange(i, count);
    return nodes[i]->pos();
}

// floor(t) clamped to [0, n - 1]; NaN gives 0.
inline int32_t clampedIndex(double t, int32_t n) {
    const double f = std::floor(t);
    // Written as a negation so that NaN also ends here. Both bounds are compared as doubles
    // because converting an out-of-range double to int32_t is undefined. With n = 10, t = -0.3
    // gives 0, 4.7 gives 4 and 25 gives 9.
    if (!(f > 0.0)) return 0;
    if (f >= double(n - 1)) return n - 1;
    return int32_t(f);
}
} // namespace

void SpringBucket::fill(const SpringList& springs, const NodeBucket& nodeCells, const NodeArray& nodes, double margin,
                        bool checkEvents) {
    fillFrom(springs, nodeCells, nodes, margin, checkEvents);
}

void SpringBucket::fill(const std::vector<Spring*>& springs, const NodeBucket& nodeCells, const NodeArray& nodes,
                        double margin, bool checkEvents) {
    fillFrom(springs, nodeCells, nodes, margin, checkEvents);
}

// Linear scan of one cell, answering 0 or 1 as a set would.
size_t SpringBucket::CellView::count(const Spring* spring) const {
    for (Spring* s : *this)
        if (s == spring) return 1;
    return 0;
}

template <typename Springs>
void SpringBucket::fillFrom(const Springs& springs, const NodeBucket& nodeCells, const NodeArray& nodes, double margin,
                            bool checkEvents) {
    grid_ = nodeCells.grid();
    margin_ = margin;
    const size_t total = size_t(std::max<int32_t>(0, nodeCells.cellTotal()));
    // Cell numbers of another cell count mean nothing on the new grid. With an equal count the
    // listed springs keep their old cells, and their midpoints are not computed again.
    if (size_t(cellCount()) != total) clear();
    const bool keep = !springs_.empty() || !added_.empty();

    // The springs already listed, so that none is entered twice.
    std::unordered_set<const Spring*> listed;
    if (keep) {
        for (int32_t c = 0; c < cellCount(); ++c)
            for (Spring* s : cell(c))
                listed.insert(s);
    }

    // Cell of each entry in list order (-1: not entered). An exception
    // still enters the springs before it.
    std::vector<int32_t> cellOf;
    // Held back until the springs before the failure are sorted in, then raised again at the end.
    std::exception_ptr failure;
    try {
        Node* const* nodeData = nodes.data();
        size_t n = 0;
        for (auto* spring : springs) {
            if (checkEvents) {
                if (n % 10000 == 0 && !LatticeInterface::pollGuiEvents()) throw Exception("Cancel by user");
            } else {
                QCoreApplication::processEvents();
            }
            ++n;
            int32_t c = -1;
            if (spring && total > 0) {
                const DVect3& a = endPosition(nodeData, nodes.size(), spring->end1());
                const DVect3& b = endPosition(nodeData, nodes.size(), spring->end2());
                c = grid_.cellOf((a + b) * 0.5);
                // Without kept springs this test is skipped, so a first fill relies on the input
                // naming each spring once.
                if (keep && !listed.insert(spring).second) c = -1;
            }
            // Skipped springs are recorded too, which keeps cellOf aligned with the input for the
            // second walk.
            cellOf.push_back(c);
        }
    } catch (...) {
        failure = std::current_exception();
    }

    if (total > 0) {
        // Counting sort by cell: what was listed first, then the new springs.
        std::vector<uint64_t> start(total + 1, 0);
        // Counts go one slot up so that the running sum turns them into start positions: cells of
        // 2, 0 and 3 springs give 0, 2, 2, 5, and cell 2 fills entries 2 to 4.
        for (int32_t c = 0; c < cellCount(); ++c)
            start[size_t(c) + 1] += cell(c).size();
        for (const int32_t c : cellOf)
            if (c >= 0) ++start[size_t(c) + 1];
        for (size_t c = 0; c < total; ++c)
            start[c + 1] += start[c];
        // Offsets are stored in 32 bits. This throws before the stored lists are replaced.
        if (start[total] > UINT32_MAX) throw Exception("Too many springs (%1) for the spring cells", start[total]);

        std::vector<Spring*> flat(size_t(start[total]));
        // A moving write position per cell; start itself must stay unchanged because it becomes
        // start_.
        std::vector<uint32_t> offsets(start.begin(), start.end());
        for (int32_t c = 0; c < cellCount(); ++c)
            for (Spring* s : cell(c))
                flat[size_t(offsets[size_t(c)]++)] = s;
        size_t i = 0;
        for (auto* spring : springs) {
            // After a failure cellOf is shorter than the input, and the rest stays out.
            if (i == cellOf.size()) break;
            const int32_t c = cellOf[i++];
            if (c >= 0) flat[size_t(offsets[size_t(c)]++)] = spring;
        }
        // The old storage is replaced only now, since cell() was still reading it above.
        std::vector<std::vector<Spring*>>().swap(added_);
        std::vector<uint32_t>(start.begin(), start.end()).swap(start_);
        springs_.swap(flat);
    }
    if (failure) std::rethrow_exception(failure);
}

void SpringBucket::insert(Spring* spring, const NodeArray& nodes) {
    if (start_.empty() || !spring) return;
    Node* const* nodeData = nodes.data();
    const DVect3& a = endPosition(nodeData, nodes.size(), spring->end1());
    const DVect3& b = endPosition(nodeData, nodes.size(), spring->end2());
    const int32_t c = grid_.cellOf((a + b) * 0.5);
    if (cell(c).count(spring)) return;
    // The per-cell lists are made by the first insert after a fill or clear.
    if (added_.empty()) added_.resize(size_t(cellCount()));
    added_[size_t(c)].push_back(spring);
}

// Swapping with temporaries releases the memory, which a vector's clear() would not do. The grid
// and margin stay, so extendCellRange() still works.
void SpringBucket::clear() {
    std::vector<uint32_t>().swap(start_);
    std::vector<Spring*>().swap(springs_);
    std::vector<std::vector<Spring*>>().swap(added_);
}

void SpringBucket::findSpringsNear(const NodeArray& nodes, const DVect3& point, const double& radius,
                                   SpringSet& out) const {
    if (start_.empty() || !(radius > 0.0)) return;
    int32_t lo[3];
    int32_t hi[3];
    // Cells are chosen by where springs were entered, hence the margin. With radius 2 and margin
    // 0.5, a spring entered 2.4 away whose midpoint is now 1.9 away is still found.
    if (!grid_.range(point, radius + margin_, lo, hi)) return;

    Node* const* const nodeData = nodes.data();
    const size_t nodeCount = nodes.size();
    const double radius2 = radius * radius;
    const int32_t nx = grid_.nx;
    const int32_t nxy = grid_.nx * grid_.ny;
    for (int32_t kx = lo[0]; kx <= hi[0]; ++kx) {
        for (int32_t ky = lo[1]; ky <= hi[1]; ++ky) {
            for (int32_t kz = lo[2]; kz <= hi[2]; ++kz) {
                // x runs fastest in the cell number: with nx = 10 and ny = 5, cell (3, 2, 1) is 3
                // + 20 + 50 = 73.
                for (Spring* s : cell(kx + nx * ky + nxy * kz)) {
                    // |(x_a + x_b) / 2 - point|^2 < radius^2
                    const DVect3 mid =
                        (endPosition(nodeData, nodeCount, s->end1()) + endPosition(nodeData, nodeCount, s->end2())) *
                        0.5;
                    if ((mid - point).mag2() < radius2) out.insert(s);
                }
            }
        }
    }
}

void SpringBucket::extendCellRange(const DVect3& point, int rangeMin[3], int rangeMax[3]) const {
    if (!grid_.hasCells()) return;
    for (int a = 0; a < 3; ++a) {
        const int32_t n = grid_.count(a);
        const double t = point[a] - grid_.origin[a];
        // With origin 0, cell size 2 and margin 1, a point at 5 covers cells 2 to 3. A point
        // beyond the grid widens the range to the border cell.
        const int32_t lo = clampedIndex((t - margin_) / grid_.cellSize, n);
        const int32_t hi = clampedIndex((t + margin_) / grid_.cellSize, n);
        rangeMin[a] = std::min(rangeMin[a], lo);
        rangeMax[a] = std::max(rangeMax[a], hi);
    }
}

void SpringBucket::collectOccupiedCells(const int rangeMin[3], const int rangeMax[3],
                                        std::unordered_set<int>& out) const {
    if (start_.empty()) return;
    for (int a = 0; a < 3; ++a)
        if (rangeMin[a] == INT_MIN || rangeMax[a] == INT_MAX) return;
    // Testing x is enough for a range never widened, because extendCellRange() sets all three axes
    // together.
    if (rangeMax[0] < rangeMin[0]) return;
    int32_t lo[3];
    int32_t hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::max(rangeMin[a], 0);
        hi[a] = std::min(rangeMax[a], grid_.count(a) - 1);
        // The range lies wholly outside the grid on this axis.
        if (hi[a] < lo[a]) return;
    }
    for (int32_t kx = lo[0]; kx <= hi[0]; ++kx)
        for (int32_t ky = lo[1]; ky <= hi[1]; ++ky)
            for (int32_t kz = lo[2]; kz <= hi[2]; ++kz) {
                const int32_t number = grid_.cellNumber(kx, ky, kz);
                if (!cell(number).empty()) out.insert(number);
            }
}

} // namespace morvellattice
