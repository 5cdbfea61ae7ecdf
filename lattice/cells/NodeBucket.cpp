#include "cells/NodeBucket.h"

#include "core/Archive.h"
#include "core/NodeArray.h"

#include "gorsk/Exception.h"
#include "gorsk/Format.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace morvellattice {

namespace {
const char* const kCorruption =
    "A model corruption has occurred \n Reset model, this may be the result of \n a lattice "
    "too coarse. Try \n decreasing the lattice resolution ";

[[noreturn]] void bufferFull() { throw Exception(kCorruption); }

std::unique_ptr<NodeBucket::NodeCell[]> makeCells(int32_t count) {
    if (count <= 0) return nullptr;
    try {
        return std::make_unique<NodeBucket::NodeCell[]>(size_t(count));
    } catch (const std::bad_alloc&) {
        throw Exception("Unable to allocate the %1 cells of the node cell space", count);
    }
}
} // namespace

void NodeBucket::clear() {
    cells_.reset();
    linkBlocks_.clear();
    linkBlocks_.shrink_to_fit();
    linksUsed_ = 0;
}

void NodeBucket::setup(const double& nodeVolume, const DVect3& min, const DVect3& max) {
    int32_t total = 0;
    const CellGrid grid = sizedGrid(nodeVolume, min, max, total);
    std::unique_ptr<NodeCell[]> cells = makeCells(total);
    grid_ = grid;
    cellTotal_ = total;
    cells_ = std::move(cells);
    linksUsed_ = 0;
}

NodeBucket::NodeCell* NodeBucket::takeLink() {
    const size_t block = size_t(linksUsed_ / linkBlockSize);
    if (block == linkBlocks_.size()) linkBlocks_.push_back(std::make_unique<NodeCell[]>(size_t(linkBlockSize)));
    NodeCell* link = &linkBlocks_[block][size_t(linksUsed_ % linkBlockSize)];
    ++linksUsed_;
    return link;
}

void NodeBucket::addNode(int index, const DVect3& position) {
    if (!cells_ || index < 0) return;
    NodeCell& cell = cells_[size_t(grid_.cellOf(position))];
    if (cell.index < 0) {
        cell.index = index;
        return;
    }
    // Newest chain entry first.
    NodeCell* link = takeLink();
    link->index = index;
    link->next = cell.next;
    cell.next = link;
}

int NodeBucket::findNodesInRange(const NodeArray& nodes, const double& minSize, const DVect3& center, double halfWidth,
                                 int* out, int capacity) const {
    if (!cells_) return 0;
    return search(nodes, minSize, center, halfWidth, out, capacity);
}

int NodeBucket::search(const NodeArray& nodes, double minSize, const DVect3& center, double halfWidth, int* out,
                       int capacity) const {
    int32_t lo[3];
    int32_t hi[3];
    if (!grid_.range(center, halfWidth, lo, hi)) return 0;

    const NodeCell* const cells = cells_.get();
    Node* const* const nodeData = nodes.data();
    const int64_t nodeCount = int64_t(nodes.size());
    const bool testSize = !(minSize <= 0.0);
    const int32_t nx = grid_.nx;
    const int32_t nxy = grid_.nx * grid_.ny;
    int count = 0;
    for (int32_t kx = lo[0]; kx <= hi[0]; ++kx) {
        for (int32_t ky = lo[1]; ky <= hi[1]; ++ky) {
            for (int32_t kz = lo[2]; kz <= hi[2]; ++kz) {
                const NodeCell& cell = cells[kx + nx * ky + nxy * kz];
                if (cell.index >= 0) {
                    if (count >= capacity) bufferFull();
                    out[count++] = cell.index;
                }
                for (const NodeCell* link = cell.next; link; link = link->next) {
                    if (count >= capacity) bufferFull();
                    const int32_t i = link->index;
                    if (i >= nodeCount) continue;
                    if (testSize) {
                        const Node* node = nodeData[i];
                        if (!node || !(node->sizeFactor() >= minSize)) continue;
                    }
                    out[count++] = i;
                }
            }
        }
    }
    return count;
}

void NodeBucket::emptyCells() {
    if (cells_) std::fill_n(cells_.get(), size_t(cellTotal_), NodeCell());
    linksUsed_ = 0;
}

void NodeBucket::archive(Archive& ar, int64_t nodeCount) {
    double cellSize = grid_.cellSize;
    DVect3 origin = grid_.origin;
    int32_t n[3] = {grid_.nx, grid_.ny, grid_.nz};
    uint32_t total = uint32_t(cellTotal_);
    ar.archiveDouble(cellSize);
    ar.archiveDouble(origin.x());
    ar.archiveDouble(origin.y());
    ar.archiveDouble(origin.z());
    ar.archiveInt32(n[0]);
    ar.archiveInt32(n[1]);
    ar.archiveInt32(n[2]);
    ar.archiveUInt32(total);
    if (ar.isStore()) return;

    // A space saved before its first setup has no cells; anything else must
    // be a consistent, finite grid.
    const bool empty = n[0] == 0 && n[1] == 0 && n[2] == 0 && total == 0;
    if (!empty) {
        const int64_t product = int64_t(n[0]) * int64_t(n[1]) * int64_t(n[2]);
        const int64_t budget =
            maxCellsPerNode * std::max<int64_t>(1, std::min<int64_t>(nodeCount, std::numeric_limits<int32_t>::max()));
        const bool sound = n[0] > 0 && n[1] > 0 && n[2] > 0 && product == int64_t(total) &&
                           product <= int64_t(std::numeric_limits<int32_t>::max()) && product <= budget &&
                           cellSize > 0.0 && std::isfinite(cellSize) && std::isfinite(origin.x()) &&
                           std::isfinite(origin.y()) && std::isfinite(origin.z());
        if (!sound)
            throw Exception("Unable to restore model state: the node cell space is damaged (%1 x %2 x %3 cells, total "
                            "%4, cell size %5, for %6 nodes)",
                            n[0], n[1], n[2], total, cellSize, nodeCount);
    }
    std::unique_ptr<NodeCell[]> cells = makeCells(int32_t(total));
    clear();
    grid_.cellSize = cellSize;
    grid_.origin = origin;
    grid_.nx = n[0];
    grid_.ny = n[1];
    grid_.nz = n[2];
    cellTotal_ = int32_t(total);
    cells_ = std::move(cells);
}

void NodeBucket::printStatistics() const {
    int64_t total = 0;
    int64_t largest = 0;
    int64_t smallest = 1000000;
    if (cells_) {
        for (int32_t c = 0; c < cellTotal_; ++c) {
            int64_t entries = cells_[size_t(c)].index >= 0 ? 1 : 0;
            for (const NodeCell* link = cells_[size_t(c)].next; link; link = link->next)
                ++entries;
            total += entries;
            largest = std::max(largest, entries);
            smallest = std::min(smallest, entries);
        }
    }
    const std::string line = formatPercent(" total contents count = %1 max = %2 min = %3", total, largest, smallest);
    qDebug("%s", line.c_str());
}

} // namespace morvellattice
