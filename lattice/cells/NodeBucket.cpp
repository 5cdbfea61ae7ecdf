/*
 * Files node indices into the cells of a grid and reads back those in the cells a search cube
 * overlaps. The grid is sized first, by setup() or by a restore in archive(), and nodes are then
 * entered one at a time or all at once in fillWith(); entering them before that has no effect.
 * Both ways draw chain links from the same pool of blocks, where linksUsed_ marks the next free
 * link. Resetting that mark hands old links out again, so it goes together with fresh or emptied
 * cells whose chains no longer reach them.
 */
#include "cells/NodeBucket.h"

#include "core/Archive.h"
#include "core/BlockPass.h"
#include "core/NodeArray.h"

#include "gorsk/Exception.h"
#include "gorsk/Format.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <new>

namespace morvellattice {

namespace {
const char* const kCorruption =
    "A model corruption has occurred \n Reset model, this may be the result of \n a lattice "
    "too coarse. Try \n decreasing the lattice resolution ";

[[noreturn]] void bufferFull() { throw Exception(kCorruption); }

// A count of zero gives null, which the other methods take as a space without cells. A failed
// allocation becomes an Exception that names the count.
std::unique_ptr<NodeBucket::NodeCell[]> makeCells(int32_t count) {
    if (count <= 0) return nullptr;
    try {
        return std::make_unique<NodeBucket::NodeCell[]>(size_t(count));
    } catch (const std::bad_alloc&) {
        throw Exception("Unable to allocate the %1 cells of the node cell space", count);
    }
}
} // namespace

// Cells and link blocks go together, because the cells' next pointers lead into the blocks. The
// shrink also gives back the vector's own storage.
void NodeBucket::clear() {
    cells_.reset();
    linkBlocks_.clear();
    linkBlocks_.shrink_to_fit();
    linksUsed_ = 0;
}

// Both steps that can throw, sizing and allocation, work on locals, so a failure leaves the old
// grid and its contents in place.
void NodeBucket::setup(const double& nodeVolume, const DVect3& min, const DVect3& max) {
    int32_t total = 0;
    const CellGrid grid = sizedGrid(nodeVolume, min, max, total);
    std::unique_ptr<NodeCell[]> cells = makeCells(total);
    grid_ = grid;
    cellTotal_ = total;
    cells_ = std::move(cells);
    // The old chains went with the old cells, so every link is free again.
    linksUsed_ = 0;
}

// Links are numbered through the blocks: with 4096 per block, link 5000 is entry 904 of block 1. A
// block is added just when the number reaches the end of the last one. Growing the vector moves
// only the pointers to the blocks, so links already chained stay where they are. A reused link
// still holds its old values, so the caller must set both index and next.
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
    // Written as a negation so that a NaN minSize turns the test on; no chain entry then passes
    // it.
    const bool testSize = !(minSize <= 0.0);
    const int32_t nx = grid_.nx;
    const int32_t nxy = grid_.nx * grid_.ny;
    int count = 0;
    for (int32_t kx = lo[0]; kx <= hi[0]; ++kx) {
        for (int32_t ky = lo[1]; ky <= hi[1]; ++ky) {
            for (int32_t kz = lo[2]; kz <= hi[2]; ++kz) {
                // Same number as CellGrid::cellNumber: with nx = 4 and ny = 3, cell (1, 2, 1) is 1
                // + 8 + 12 = 21.
                const NodeCell& cell = cells[kx + nx * ky + nxy * kz];
                if (cell.index >= 0) {
                    if (count >= capacity) bufferFull();
                    out[count++] = cell.index;
                }
                for (const NodeCell* link = cell.next; link; link = link->next) {
                    if (count >= capacity) bufferFull();
                    const int32_t i = link->index;
                    // Must come before nodeData is read, which has no entry at or beyond the node
                    // count.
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

void NodeBucket::fillWith(const NodeArray& nodes) {
    emptyCells();
    if (!cells_) return;
    const size_t n = nodes.size();
    Node* const* const nodeData = nodes.data();
    const size_t block = blockFor(n);
    const size_t blocks = (n + block - 1) / block;
    // The cell of every node (-1 for a null entry) and each cell's first
    // node, the one that takes its inline place.
    std::vector<int32_t> cellOf(n);
    std::vector<int32_t> head(size_t(cellTotal_), INT32_MAX);
    runBlocks(n, block, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const Node* node = nodeData[i];
            const int32_t c = node ? int32_t(grid_.cellOf(node->pos())) : -1;
            cellOf[i] = c;
            if (c < 0) continue;
            // Lowers head to the smallest node index of the cell, whichever thread comes first. If
            // 7 is stored before 3 arrives, 3 replaces it; if 3 is there, 7 fails the test. A
            // failed exchange reloads seen, so the loop ends once a smaller index is in place.
            int32_t seen = __atomic_load_n(&head[size_t(c)], __ATOMIC_RELAXED);
            while (int32_t(i) < seen && !__atomic_compare_exchange_n(&head[size_t(c)], &seen, int32_t(i), true,
                                                                     __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
            }
        }
        return n;
    });
    // The links of the other nodes, numbered in node order from the next
    // free one.
    std::vector<int64_t> firstLink(blocks + 1, 0);
    runBlocks(n, block, [&](size_t from, size_t to) {
        int64_t k = 0;
        for (size_t i = from; i < to; ++i)
            k += cellOf[i] >= 0 && head[size_t(cellOf[i])] != int32_t(i) ? 1 : 0;
        // Stored one place further on, so the running sum below turns counts into starts: counts
        // 2, 0, 3 give 0, 2, 2, 5.
        firstLink[from / block + 1] = k;
        return n;
    });
    firstLink[0] = linksUsed_;
    for (size_t b = 0; b < blocks; ++b)
        firstLink[b + 1] += firstLink[b];
    const int64_t linksAfter = firstLink[blocks];
    // All blocks are made here, before the cells are filled, so the workers below never grow the
    // vector.
    while (int64_t(linkBlocks_.size()) * linkBlockSize < linksAfter)
        linkBlocks_.push_back(std::make_unique<NodeCell[]>(size_t(linkBlockSize)));
    std::vector<int64_t> linkOf(n, -1);
    runBlocks(n, block, [&](size_t from, size_t to) {
        int64_t k = firstLink[from / block];
        for (size_t i = from; i < to; ++i)
            if (cellOf[i] >= 0 && head[size_t(cellOf[i])] != int32_t(i)) linkOf[i] = k++;
        return n;
    });
    // Each range of cells walks the nodes in order and enters its own, as
    // addNode would.
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    // Cells are split by proportion: 10 cells in 4 ranges give 0-2, 2-5, 5-7 and 7-10, upper ends
    // excluded. Each cell belongs to one range and each link to one node, so the workers write
    // without locks.
    const size_t ranges = pool ? 2 * (size_t(pool->getNumberOfThreads()) + 1) : 1;
    const size_t cellCount = size_t(cellTotal_);
    runBlocks(ranges, 1, [&](size_t from, size_t to) {
        for (size_t r = from; r < to; ++r) {
            const int32_t lo = int32_t(cellCount * r / ranges), hi = int32_t(cellCount * (r + 1) / ranges);
            for (size_t i = 0; i < n; ++i) {
                const int32_t c = cellOf[i];
                // Also drops null entries, whose -1 lies below every lo.
                if (c < lo || c >= hi) continue;
                NodeCell& cell = cells_[size_t(c)];
                // No link number means this node is the cell's head and takes the inline place.
                if (linkOf[i] < 0) {
                    cell.index = int32_t(i);
                    continue;
                }
                NodeCell* link = &linkBlocks_[size_t(linkOf[i] / linkBlockSize)][size_t(linkOf[i] % linkBlockSize)];
                link->index = int32_t(i);
                link->next = cell.next;
                cell.next = link;
            }
        }
        return ranges;
    });
    linksUsed_ = linksAfter;
}

void NodeBucket::archive(Archive& ar, int64_t nodeCount) {
    // Works on copies: a save writes them, while a restore overwrites them and leaves the space
    // alone until they have passed the checks.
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
        // The node count is held between 1 and the 32-bit maximum, so the product cannot overflow:
        // 100 nodes allow 6400 cells, none allow 64.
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
    // Allocated before clear(), so running out of memory leaves the old space intact.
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
            // The inline node counts as one and each chain link adds one; cells holding 3 and 0
            // nodes report count 3, max 3, min 0.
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
