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
    if (i < 0 || uint64_t(i) >= count || !nodes[i]) endOutOfRange(i, count);
    return nodes[i]->pos();
}

// floor(t) clamped to [0, n - 1]; NaN gives 0.
inline int32_t clampedIndex(double t, int32_t n) {
    const double f = std::floor(t);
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

template <typename Springs>
void SpringBucket::fillFrom(const Springs& springs, const NodeBucket& nodeCells, const NodeArray& nodes, double margin,
                            bool checkEvents) {
    grid_ = nodeCells.grid();
    margin_ = margin;
    const size_t total = size_t(std::max<int32_t>(0, nodeCells.cellTotal()));
    if (cells_.size() != total) cells_.clear();
    if (cells_.empty()) cells_.resize(total);

    size_t n = 0;
    for (auto* spring : springs) {
        if (checkEvents) {
            if (n % 10000 == 0 && !LatticeInterface::pollGuiEvents()) throw Exception("Cancel by user");
        } else {
            QCoreApplication::processEvents();
        }
        ++n;
        if (spring) insert(spring, nodes);
    }
}

void SpringBucket::insert(Spring* spring, const NodeArray& nodes) {
    if (cells_.empty() || !spring) return;
    Node* const* nodeData = nodes.data();
    const DVect3& a = endPosition(nodeData, nodes.size(), spring->end1());
    const DVect3& b = endPosition(nodeData, nodes.size(), spring->end2());
    cells_[size_t(grid_.cellOf((a + b) * 0.5))].insert(spring);
}

void SpringBucket::clear() { std::vector<SpringSet>().swap(cells_); }

void SpringBucket::findSpringsNear(const NodeArray& nodes, const DVect3& point, const double& radius,
                                   SpringSet& out) const {
    if (cells_.empty() || !(radius > 0.0)) return;
    int32_t lo[3];
    int32_t hi[3];
    if (!grid_.range(point, radius + margin_, lo, hi)) return;

    Node* const* const nodeData = nodes.data();
    const size_t nodeCount = nodes.size();
    const double radius2 = radius * radius;
    const int32_t nx = grid_.nx;
    const int32_t nxy = grid_.nx * grid_.ny;
    for (int32_t kx = lo[0]; kx <= hi[0]; ++kx) {
        for (int32_t ky = lo[1]; ky <= hi[1]; ++ky) {
            for (int32_t kz = lo[2]; kz <= hi[2]; ++kz) {
                for (Spring* s : cells_[size_t(kx + nx * ky + nxy * kz)]) {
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
        const int32_t lo = clampedIndex((t - margin_) / grid_.cellSize, n);
        const int32_t hi = clampedIndex((t + margin_) / grid_.cellSize, n);
        rangeMin[a] = std::min(rangeMin[a], lo);
        rangeMax[a] = std::max(rangeMax[a], hi);
    }
}

void SpringBucket::collectOccupiedCells(const int rangeMin[3], const int rangeMax[3],
                                        std::unordered_set<int>& out) const {
    if (cells_.empty()) return;
    for (int a = 0; a < 3; ++a)
        if (rangeMin[a] == INT_MIN || rangeMax[a] == INT_MAX) return;
    if (rangeMax[0] < rangeMin[0]) return;
    int32_t lo[3];
    int32_t hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::max(rangeMin[a], 0);
        hi[a] = std::min(rangeMax[a], grid_.count(a) - 1);
        if (hi[a] < lo[a]) return;
    }
    for (int32_t kx = lo[0]; kx <= hi[0]; ++kx)
        for (int32_t ky = lo[1]; ky <= hi[1]; ++ky)
            for (int32_t kz = lo[2]; kz <= hi[2]; ++kz) {
                const int32_t number = grid_.cellNumber(kx, ky, kz);
                if (!cells_[size_t(number)].empty()) out.insert(number);
            }
}

} // namespace morvellattice
