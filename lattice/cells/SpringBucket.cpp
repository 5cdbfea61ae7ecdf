#include "cells/SpringBucket.h"

#include "cells/NodeBucket.h"
#include "core/BlockPass.h"
#include "core/NodeArray.h"
#include "core/ReleasePages.h"
#include "core/RunControl.h"
#include "core/Spring.h"
#include "core/SpringList.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvellattice {

namespace {

// Lists shorter than this find their cells on the calling thread.
constexpr size_t parallelCellsFrom = 16384;
// Springs between two checks for a cancel.
constexpr size_t eventCheckInterval = 10000;

[[noreturn]] void endOutOfRange(int64_t index, size_t count) {
    throw std::out_of_range("Spring end node " + std::to_string(index) + " is outside the " + std::to_string(count) +
                            " nodes of the lattice");
}

// Position of end node i of a spring.
inline const DVect3& endPosition(Node* const* nodes, size_t count, int64_t i) {
    if (i < 0 || uint64_t(i) >= count || !nodes[i]) endOutOfRange(i, count);
    return nodes[i]->pos();
}

// Whether endPosition finds both ends of spring.
inline bool endsInRange(Node* const* nodes, size_t count, const Spring& spring) {
    const int64_t a = spring.end1(), b = spring.end2();
    return a >= 0 && uint64_t(a) < count && nodes[a] && b >= 0 && uint64_t(b) < count && nodes[b];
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
                        bool checkEvents, RunControl& run) {
    fillFrom(springs, nodeCells, nodes, margin, checkEvents, run);
}

void SpringBucket::fill(const std::vector<Spring*>& springs, const NodeBucket& nodeCells, const NodeArray& nodes,
                        double margin, bool checkEvents, RunControl& run) {
    fillFrom(springs, nodeCells, nodes, margin, checkEvents, run);
}

size_t SpringBucket::CellView::count(const Spring* spring) const {
    for (Spring* s : *this)
        if (s == spring) return 1;
    return 0;
}

template <typename Springs>
void SpringBucket::fillFrom(const Springs& springs, const NodeBucket& nodeCells, const NodeArray& nodes, double margin,
                            bool checkEvents, RunControl& run) {
    grid_ = nodeCells.grid();
    margin_ = margin;
    const size_t total = size_t(std::max<int32_t>(0, nodeCells.cellTotal()));
    if (size_t(cellCount()) != total) clear();
    const bool keep = !springs_.empty() || !added_.empty();
    Node* const* const nodeData = nodes.data();
    const size_t nodeCount = nodes.size();
    auto cellOf = [&](const Spring* spring) {
        return grid_.cellOf(
            (endPosition(nodeData, nodeCount, spring->end1()) + endPosition(nodeData, nodeCount, spring->end2())) *
            0.5);
    };

    // A fresh fill on a pool finds the springs' cells there first; the fill
    // below then reads them where it would compute them, up to the first
    // spring whose ends are refused, which it meets as before.
    const size_t listed0 = size_t(springs.size());
    // Every entry is written by the pass below (0 for a null one), none
    // by a serial fill first.
    UntouchedVector<int32_t> knownCells;
    size_t known = 0;
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    if (!keep && total > 0 && pool && pool->getNumberOfThreads() > 0 && listed0 >= parallelCellsFrom) {
        // cells[i] for every spring before the first whose ends endPosition
        // refuses; a null entry gets no cell. Reads only.
        knownCells.resize(listed0);
        const auto first = springs.begin();
        known = runBlocks(listed0, blockFor(listed0), [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                const Spring* spring = first[i];
                if (!spring) {
                    knownCells[i] = 0;
                    continue;
                }
                if (!endsInRange(nodeData, nodeCount, *spring)) return i;
                knownCells[i] = grid_.cellOf((nodeData[spring->end1()]->pos() + nodeData[spring->end2()]->pos()) * 0.5);
            }
            return listed0;
        });
    }
    auto cellAt = [&](size_t i, const Spring* spring) { return i < known ? knownCells[i] : cellOf(spring); };
    if (known == listed0 && known > 0 && checkEvents) {
        fillKnownCells(springs.data(), knownCells.data(), knownCells.size(), total, run);
        return;
    }

    // Over matching cells: the springs listed already, so that none is
    // entered twice, and which entries of the list are new.
    std::unordered_set<const Spring*> listed;
    std::vector<uint8_t> fresh;
    if (keep) {
        for (int32_t c = 0; c < cellCount(); ++c)
            for (Spring* s : cell(c))
                listed.insert(s);
    }

    // Counting sort by cell, without a per-spring buffer: start[c + 1]
    // counts cell c. An exception still enters the springs before it.
    std::vector<uint32_t> start(total > 0 ? total + 1 : 0, 0);
    size_t done = 0; // entries of the list looked at
    size_t entered = 0;
    std::exception_ptr failure;
    try {
        for (auto* spring : springs) {
            if (checkEvents) {
                if (done % eventCheckInterval == 0 && !run.pollEvents()) throw Exception("Cancel by user");
            } else {
                QCoreApplication::processEvents();
            }
            bool enter = spring && total > 0;
            if (enter) {
                const int32_t c = cellAt(done, spring);
                if (keep) enter = listed.insert(spring).second;
                if (enter) {
                    ++start[size_t(c) + 1];
                    ++entered;
                }
            }
            if (keep) fresh.push_back(enter ? 1 : 0);
            ++done;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (total == 0) {
        if (failure) std::rethrow_exception(failure);
        return;
    }

    // Listed springs first in each cell, then the new ones in list order.
    // Placed backwards from the cell ends, which leaves start[c + 1] at the
    // first place of cell c.
    for (int32_t c = 0; keep && c < cellCount(); ++c) {
        const size_t n = cell(c).size();
        start[size_t(c) + 1] += uint32_t(n);
        entered += n;
    }
    if (entered > UINT32_MAX) throw Exception("Too many springs (%1) for the spring cells", uint64_t(entered));
    for (size_t c = 0; c < total; ++c)
        start[c + 1] += start[c];
    UntouchedVector<Spring*> flat(entered); // every place written below
    const auto first = springs.begin();
    for (size_t i = done; i-- > 0;) {
        Spring* spring = first[i];
        if (keep ? fresh[i] != 0 : spring != nullptr) flat[--start[size_t(cellAt(i, spring)) + 1]] = spring;
    }
    for (int32_t c = keep ? cellCount() : 0; c-- > 0;) {
        const CellView v = cell(c);
        const std::vector<Spring*> old(v.begin(), v.end());
        for (size_t k = old.size(); k-- > 0;)
            flat[--start[size_t(c) + 1]] = old[k];
    }
    for (size_t c = 0; c < total; ++c)
        start[c] = start[c + 1];
    start[total] = uint32_t(entered);

    std::vector<std::vector<Spring*>>().swap(added_);
    start_.swap(start);
    springs_.swap(flat);
    if (failure) std::rethrow_exception(failure);
}

template <typename Entry>
void SpringBucket::fillKnownCells(Entry* const* springs, const int32_t* cells, size_t listedCount, size_t total,
                                  RunControl& run) {
    // The serial fill's event checks, all before the work: a cancel at the
    // check of spring k enters the springs before k, as there.
    const size_t listed = run.pollEvery(listedCount, eventCheckInterval);
    const bool cancelled = listed < listedCount;

    // Counts per cell (integer adds in any order), then the offsets.
    std::vector<uint32_t> start(total + 1, 0);
    std::vector<uint32_t> enteredPerBlock;
    const size_t block = blockFor(listed);
    enteredPerBlock.assign(listed / block + 1, 0);
    runBlocks(listed, block, [&](size_t from, size_t to) {
        uint32_t entered = 0;
        for (size_t i = from; i < to; ++i)
            if (springs[i]) {
                __atomic_fetch_add(&start[size_t(cells[i]) + 1], 1u, __ATOMIC_RELAXED);
                ++entered;
            }
        enteredPerBlock[from / block] = entered;
        return listed;
    });
    size_t entered = 0;
    for (const uint32_t n : enteredPerBlock)
        entered += n;
    if (entered > UINT32_MAX) throw Exception("Too many springs (%1) for the spring cells", uint64_t(entered));
    for (size_t c = 0; c < total; ++c)
        start[c + 1] += start[c];

    // Each range of cells holds about the same number of springs. The
    // blocks of the list first hand their springs to the ranges, in list
    // order (a stable counting sort by range: counts per block and range,
    // then each block writes at its offsets); each range then places its
    // springs in its cells in that order: the cells come out as the serial
    // fill makes them.
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const size_t ranges = std::min<size_t>(2 * (pool ? size_t(pool->getNumberOfThreads()) + 1 : 1), 65535);
    std::vector<size_t> firstCell(ranges + 1, total);
    firstCell[0] = 0;
    for (size_t p = 1; p < ranges; ++p)
        firstCell[p] = std::max(
            firstCell[p - 1],
            size_t(std::lower_bound(start.begin(), start.begin() + ptrdiff_t(total), uint32_t(entered * p / ranges)) -
                   start.begin()));
    UntouchedVector<uint16_t> rangeOf(total); // every cell in one range below
    for (size_t p = 0; p < ranges; ++p)
        std::fill(rangeOf.begin() + ptrdiff_t(firstCell[p]), rangeOf.begin() + ptrdiff_t(firstCell[p + 1]),
                  uint16_t(p));
    const size_t blocks = enteredPerBlock.size();
    // handed[b * ranges + p]: springs of block b for range p; then, in
    // range-major order, the first place of each.
    std::vector<size_t> handed(blocks * ranges, 0);
    runBlocks(listed, block, [&](size_t from, size_t to) {
        size_t* count = &handed[(from / block) * ranges];
        for (size_t i = from; i < to; ++i)
            if (springs[i]) ++count[rangeOf[size_t(cells[i])]];
        return listed;
    });
    std::vector<size_t> rangeStart(ranges + 1, 0);
    size_t place = 0;
    for (size_t p = 0; p < ranges; ++p) {
        rangeStart[p] = place;
        for (size_t b = 0; b < blocks; ++b) {
            const size_t n = handed[b * ranges + p];
            handed[b * ranges + p] = place;
            place += n;
        }
    }
    rangeStart[ranges] = place;
    UntouchedVector<uint32_t> order(entered); // every place written by the pass
    runBlocks(listed, block, [&](size_t from, size_t to) {
        size_t* next = &handed[(from / block) * ranges];
        for (size_t i = from; i < to; ++i)
            if (springs[i]) order[next[rangeOf[size_t(cells[i])]]++] = uint32_t(i);
        return listed;
    });
    UntouchedVector<Spring*> flat(entered); // every place written by the pass
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    runBlocks(ranges, 1, [&](size_t from, size_t to) {
        for (size_t p = from; p < to; ++p)
            for (size_t k = rangeStart[p]; k < rangeStart[p + 1]; ++k) {
                const uint32_t i = order[k];
                flat[next[size_t(cells[i])]++] = springs[i];
            }
        return ranges;
    });

    std::vector<std::vector<Spring*>>().swap(added_);
    start_.swap(start);
    springs_.swap(flat);
    if (cancelled) throw Exception("Cancel by user");
}

void SpringBucket::insert(Spring* spring, const NodeArray& nodes) {
    if (start_.empty() || !spring) return;
    Node* const* nodeData = nodes.data();
    const DVect3& a = endPosition(nodeData, nodes.size(), spring->end1());
    const DVect3& b = endPosition(nodeData, nodes.size(), spring->end2());
    const int32_t c = grid_.cellOf((a + b) * 0.5);
    if (cell(c).count(spring)) return;
    if (added_.empty()) added_.resize(size_t(cellCount()));
    added_[size_t(c)].push_back(spring);
}

void SpringBucket::clear() {
    std::vector<uint32_t>().swap(start_);
    UntouchedVector<Spring*>().swap(springs_);
    std::vector<std::vector<Spring*>>().swap(added_);
}

namespace {
// Springs in the cells of a near-spring search from which its columns are
// tested on the pool.
constexpr size_t parallelNearFrom = 2048;

// How a near-spring search treats one cell, from the cell's box widened by
// the margin on every side (open towards the outside on a boundary layer,
// which also holds the midpoints beyond the grid).
enum class CellReach : uint8_t { outside, inside, partly };

// The springs a block of a visited search finds, handed to the visit a
// buffer at a time: the block allocates nothing, and nothing is left to
// free on the calling thread after the region.
class VisitBuffer {
public:
    VisitBuffer(SpringBucket::NearVisit visit, void* data) : visit_(visit), data_(data) {}
    void push_back(Spring* spring) {
        if (count_ == capacity) flush();
        springs_[count_++] = spring;
    }
    void flush() {
        if (count_ > 0) visit_(springs_, count_, data_);
        count_ = 0;
    }

private:
    static constexpr size_t capacity = 256;
    SpringBucket::NearVisit visit_;
    void* data_;
    size_t count_ = 0;
    Spring* springs_[capacity];
};
} // namespace

void SpringBucket::findSpringsNear(const NodeArray& nodes, const DVect3& point, const double& radius,
                                   SpringSet& out) const {
    // Workers may search at once: on the calling thread alone.
    std::vector<Spring*> found;
    listNear(nodes, point, radius, found, nullptr);
    out.insert(found.begin(), found.end());
}

void SpringBucket::listSpringsNear(const NodeArray& nodes, const DVect3& point, double radius,
                                   std::vector<Spring*>& out, NearVisit visit, void* data) const {
    listNear(nodes, point, radius, out, morvel::ThreadPool::global_, visit, data);
}

void SpringBucket::listNear(const NodeArray& nodes, const DVect3& point, double radius, std::vector<Spring*>& out,
                            morvel::ThreadPool* pool, NearVisit visit, void* data) const {
    out.clear();
    if (start_.empty() || !(radius > 0.0)) return;
    int32_t lo[3];
    int32_t hi[3];
    if (!grid_.range(point, radius + margin_, lo, hi)) return;

    Node* const* const nodeData = nodes.data();
    const size_t nodeCount = nodes.size();
    const double radius2 = radius * radius;
    const int32_t nx = grid_.nx;
    const int32_t nxy = grid_.nx * grid_.ny;
    const int32_t wx = hi[0] - lo[0] + 1;
    const int32_t wy = hi[1] - lo[1] + 1;
    const size_t columns = size_t(wx) * size_t(wy);
    // Column c: the cells (lo_x + c / wy, lo_y + c % wy, lo_z .. hi_z); a
    // cell by its offsets (ix, iy) in the box and its z index.
    auto cellIndex = [&](int32_t ix, int32_t iy, int32_t kz) { return lo[0] + ix + nx * (lo[1] + iy) + nxy * kz; };

    // A midpoint moves by at most the margin along each axis after filling,
    // so it stays in its cell's box widened by the margin: a cell whose
    // widened box lies wholly beyond the radius holds no spring near the
    // point, one whose widened box lies wholly within it holds only such
    // springs. The per-axis distances to the near and far faces are squared
    // per cell index, so each cell costs three adds. The far bound is kept
    // a little above its exact value and the near one below, so the two
    // tests never decide a cell the spring-by-spring test could disagree on.
    // The six rows in one buffer, on the stack for a small range.
    constexpr size_t inlineFaces = 96;
    double faceStack[inlineFaces];
    std::vector<double> faceHeap;
    const size_t faces = 2 * size_t(hi[0] - lo[0] + hi[1] - lo[1] + hi[2] - lo[2] + 3);
    double* face = faceStack;
    if (faces > inlineFaces) {
        faceHeap.resize(faces);
        face = faceHeap.data();
    }
    const double* nearFace2[3];
    const double* farFace2[3];
    for (int a = 0; a < 3; ++a) {
        const int32_t n = grid_.count(a);
        const double inf = std::numeric_limits<double>::infinity();
        double* const nearRow = face;
        double* const farRow = face + (hi[a] - lo[a] + 1);
        face = farRow + (hi[a] - lo[a] + 1);
        nearFace2[a] = nearRow;
        farFace2[a] = farRow;
        for (int32_t k = lo[a]; k <= hi[a]; ++k) {
            const double low = k == 0 ? -inf : grid_.origin[a] + double(k) * grid_.cellSize - margin_;
            const double high = k == n - 1 ? inf : grid_.origin[a] + double(k + 1) * grid_.cellSize + margin_;
            const double p = point[a];
            const double d = p < low ? low - p : (p > high ? p - high : 0.0);
            const double f = std::max(std::abs(p - low), std::abs(high - p));
            nearRow[k - lo[a]] = d * d * (1.0 - 1e-9);
            farRow[k - lo[a]] = f * f * (1.0 + 1e-9);
        }
    }
    auto reach = [&](int32_t ix, int32_t iy, int32_t kz) {
        const int32_t iz = kz - lo[2];
        if (nearFace2[0][ix] + nearFace2[1][iy] + nearFace2[2][iz] >= radius2) return CellReach::outside;
        if (farFace2[0][ix] + farFace2[1][iy] + farFace2[2][iz] < radius2) return CellReach::inside;
        return CellReach::partly;
    };
    // The springs of a cell in its order: the filled run, then the ones
    // inserted since. Reading a spring's ends misses the cache on the spring
    // object most of the time, so the objects a few entries ahead are
    // fetched early (both lines its first 64 bytes may span).
    constexpr size_t ahead = 8;
    auto eachOfCell = [&](int32_t number, auto&& take) {
        const size_t c = size_t(number);
        auto run = [&](Spring* const* p, Spring* const* end) {
            for (; p != end; ++p) {
                if (end - p > ptrdiff_t(ahead)) {
                    const char* next = reinterpret_cast<const char*>(p[ahead]);
                    __builtin_prefetch(next);
                    __builtin_prefetch(next + 63);
                }
                take(*p);
            }
        };
        Spring* const* flat = springs_.data();
        run(flat + start_[c], flat + start_[c + 1]);
        if (!added_.empty()) run(added_[c].data(), added_[c].data() + added_[c].size());
    };
    // found: a std::vector or a VisitBuffer.
    auto scan = [&](size_t c, auto& found) {
        const int32_t ix = int32_t(c / size_t(wy)), iy = int32_t(c % size_t(wy));
        for (int32_t kz = lo[2]; kz <= hi[2]; ++kz) {
            const CellReach r = reach(ix, iy, kz);
            if (r == CellReach::outside) continue;
            if (r == CellReach::inside) {
                eachOfCell(cellIndex(ix, iy, kz), [&](Spring* s) {
                    if (!endsInRange(nodeData, nodeCount, *s)) {
                        endPosition(nodeData, nodeCount, s->end1());
                        endPosition(nodeData, nodeCount, s->end2());
                    }
                    found.push_back(s);
                });
                continue;
            }
            eachOfCell(cellIndex(ix, iy, kz), [&](Spring* s) {
                // |(x_a + x_b) / 2 - point|^2 < radius^2
                const DVect3 mid =
                    (endPosition(nodeData, nodeCount, s->end1()) + endPosition(nodeData, nodeCount, s->end2())) * 0.5;
                if ((mid - point).mag2() < radius2) found.push_back(s);
            });
        }
    };

    // The springs of the cells read, counted row by row along x, where the
    // cells' offsets lie side by side; the first rows' offsets are fetched
    // together before.
    size_t listed = 0;
    const bool mayShare = pool && pool->getNumberOfThreads() > 0 && columns > 1;
    if (mayShare)
        for (int32_t kz = lo[2], rows = 0; kz <= hi[2] && rows < 64; ++kz)
            for (int32_t iy = 0; iy < wy && rows < 64; ++iy, ++rows) {
                const uint32_t* row = start_.data() + cellIndex(0, iy, kz);
                __builtin_prefetch(row);
                __builtin_prefetch(row + wx);
            }
    if (mayShare)
        for (int32_t kz = lo[2]; kz <= hi[2] && listed < parallelNearFrom; ++kz)
            for (int32_t iy = 0; iy < wy && listed < parallelNearFrom; ++iy)
                for (int32_t ix = 0; ix < wx; ++ix)
                    if (reach(ix, iy, kz) != CellReach::outside) listed += cell(cellIndex(ix, iy, kz)).size();
    if (listed < parallelNearFrom) {
        for (size_t c = 0; c < columns; ++c)
            scan(c, out);
        if (visit && !out.empty()) visit(out.data(), out.size(), data);
        return;
    }
    // Some 16 blocks of columns per thread, each listing its own; joined in
    // block order. A visit takes each block's springs as they are found.
    const size_t block = std::max<size_t>(1, columns / (16 * (size_t(pool->getNumberOfThreads()) + 1)));
    if (visit) {
        runBlocks(columns, block, [&](size_t from, size_t to) {
            VisitBuffer found(visit, data);
            for (size_t c = from; c < to; ++c)
                scan(c, found);
            found.flush();
            return columns;
        });
        return;
    }
    std::vector<std::vector<Spring*>> parts((columns + block - 1) / block);
    runBlocks(columns, block, [&](size_t from, size_t to) {
        std::vector<Spring*>& found = parts[from / block];
        for (size_t c = from; c < to; ++c)
            scan(c, found);
        return columns;
    });
    for (const std::vector<Spring*>& part : parts)
        out.insert(out.end(), part.begin(), part.end());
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
    if (start_.empty()) return;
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
                if (!cell(number).empty()) out.insert(number);
            }
}

} // namespace morvellattice
