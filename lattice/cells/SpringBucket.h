#pragma once
// Cell space of springs: the grid of a NodeBucket, each cell holding the
// springs whose midpoint (between its end nodes) lay in it when the spring
// was entered. Serves the acoustic-emission event combination, the local
// spring tensor and the crossing-spring search of the spring models.
//
// margin (m) is the half-width by which cell ranges are widened around a
// point; it covers the distance a midpoint may move after filling.
// End-node indices outside the node array (or a null node) raise
// std::out_of_range. Springs are not owned.
//
// Storage: the springs of all cells in one array, cell by cell (a counting
// sort by cell at fill()), with an offset per cell; springs entered later by
// insert() go to a small list of their cell. A cell lists its filled springs
// in the order of the filled list, then the inserted ones in their order.
//
// Filled and cleared on the model thread. findSpringsNear(),
// extendCellRange() and collectOccupiedCells() only read and may run on
// several worker threads at once while nobody changes the space.

#include "cells/CellGrid.h"
#include "core/ReleasePages.h"

#include "gorsk/Vector.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <unordered_set>
#include <vector>

namespace morvel {
class ThreadPool;
}

namespace morvellattice {

class NodeArray;
class NodeBucket;
class RunControl;
class Spring;
class SpringList;

class SpringBucket {
public:
    using SpringSet = std::unordered_set<Spring*>;

    // The springs of one cell: two contiguous runs (filled, then inserted).
    class CellView {
    public:
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Spring*;
            using difference_type = std::ptrdiff_t;
            using pointer = Spring* const*;
            using reference = Spring* const&;

            const_iterator(Spring* const* p, Spring* const* end, Spring* const* next, Spring* const* nextEnd)
                : p_(p), end_(end), next_(next), nextEnd_(nextEnd) {
                if (p_ == end_) advanceRun();
            }
            reference operator*() const { return *p_; }
            const_iterator& operator++() {
                if (++p_ == end_) advanceRun();
                return *this;
            }
            const_iterator operator++(int) {
                const_iterator old = *this;
                ++*this;
                return old;
            }
            bool operator==(const const_iterator& o) const { return p_ == o.p_; }
            bool operator!=(const const_iterator& o) const { return p_ != o.p_; }

        private:
            void advanceRun() {
                p_ = next_;
                end_ = nextEnd_;
                next_ = nextEnd_;
            }
            Spring* const* p_;
            Spring* const* end_;
            Spring* const* next_;
            Spring* const* nextEnd_;
        };

        CellView(Spring* const* first, Spring* const* firstEnd, Spring* const* second, Spring* const* secondEnd)
            : first_(first), firstEnd_(firstEnd), second_(second == secondEnd ? firstEnd : second),
              secondEnd_(second == secondEnd ? firstEnd : secondEnd) {}
        const_iterator begin() const { return {first_, firstEnd_, second_, secondEnd_}; }
        const_iterator end() const { return {secondEnd_, secondEnd_, secondEnd_, secondEnd_}; }
        size_t size() const { return size_t(firstEnd_ - first_) + size_t(secondEnd_ - second_); }
        bool empty() const { return first_ == firstEnd_ && second_ == secondEnd_; }
        // 1 if spring is listed, else 0.
        size_t count(const Spring* spring) const;

    private:
        Spring* const* first_;
        Spring* const* firstEnd_;
        Spring* const* second_;
        Spring* const* secondEnd_;
    };

    SpringBucket() = default;
    SpringBucket(const SpringBucket&) = delete;
    SpringBucket& operator=(const SpringBucket&) = delete;

    // Takes over the grid of nodeCells and margin, then enters every spring
    // at the cell of its midpoint (null entries are skipped). Cell sets that
    // already match the grid in number keep their springs, so a rebuild
    // clears first; a spring already listed is not entered again (within
    // one fill onto empty cells the listed springs are taken as distinct).
    // An exception (cancel, end node out of range) leaves the springs
    // entered before it. With checkEvents run's event check
    // (RunControl::pollEvents) runs before the first
    // spring and every 10000th after it, and a cancel throws Exception
    // "Cancel by user" (springs entered so far stay); without it pending
    // interface events are processed before each spring. Onto empty cells,
    // with a pool, a long list is entered there (the event checks all made
    // first); the cells list the same springs in the same order as on one
    // thread.
    void fill(const SpringList& springs, const NodeBucket& nodeCells, const NodeArray& nodes, double margin,
              bool checkEvents, RunControl& run);
    void fill(const std::vector<Spring*>& springs, const NodeBucket& nodeCells, const NodeArray& nodes, double margin,
              bool checkEvents, RunControl& run);
    // Enters one spring at the cell of its midpoint, after the springs
    // there; nothing while there are no cells or when it is listed already.
    void insert(Spring* spring, const NodeArray& nodes);
    // Drops every cell set; the geometry stays.
    void clear();

    // Adds to out every spring of the cells overlapping the cube of
    // half-width radius + margin around point whose current midpoint lies
    // strictly within radius (m) of point. A cell is judged whole by its box
    // widened by margin (open outwards on the grid's boundary layer): one
    // wholly beyond radius is not read, one wholly within gives all its
    // springs; so a midpoint that moved more than margin along an axis may
    // be judged by its cell.
    void findSpringsNear(const NodeArray& nodes, const DVect3& point, const double& radius, SpringSet& out) const;
    // The same springs in out (cleared first), each once, cell by cell (x
    // outermost, z innermost) in the cells' order. When the cells read hold
    // many springs they are tested on the worker pool, column by column (so
    // not from inside a pool region); the list is the same. An end node out
    // of range in a cell read raises std::out_of_range, naming the first bad
    // spring's node on one thread, any bad one's on the pool. With visit,
    // the springs of out are also handed to visit(springs, count, data),
    // each once: on the pool in pieces as the blocks are tested (several
    // blocks at once), and out is then left unspecified, else the whole
    // list at the end.
    using NearVisit = void (*)(Spring* const* springs, size_t count, void* data);
    void listSpringsNear(const NodeArray& nodes, const DVect3& point, double radius, std::vector<Spring*>& out,
                         NearVisit visit = nullptr, void* data = nullptr) const;

    // Widens [rangeMin, rangeMax] (cell indices per axis) to cover the cells
    // of the cube of half-width margin around point: the new minimum is the
    // smaller of the old one and lo clamped to [0, n - 1], the new maximum
    // the larger of the old one and hi clamped to [0, n - 1]. A range starts
    // unset as INT_MAX minima and INT_MIN maxima. No change without cells.
    void extendCellRange(const DVect3& point, int rangeMin[3], int rangeMax[3]) const;
    // Adds the number of every non-empty cell of the range (x outermost).
    // Nothing for an unset range (any minimum INT_MIN, any maximum INT_MAX,
    // or the x maximum below the x minimum); other ranges are cut to the grid.
    void collectOccupiedCells(const int rangeMin[3], const int rangeMax[3], std::unordered_set<int>& out) const;

    double cellSize() const { return grid_.cellSize; }
    const DVect3& origin() const { return grid_.origin; }
    int32_t nx() const { return grid_.nx; }
    int32_t ny() const { return grid_.ny; }
    int32_t nz() const { return grid_.nz; }
    double margin() const { return margin_; }
    const CellGrid& grid() const { return grid_; }
    int32_t cellCount() const { return start_.empty() ? 0 : int32_t(start_.size() - 1); }
    // The springs of cell number; requires 0 <= number < cellCount(). Valid
    // until the space changes.
    CellView cell(int32_t number) const {
        const size_t c = size_t(number);
        Spring* const* flat = springs_.data();
        if (added_.empty()) return {flat + start_[c], flat + start_[c + 1], nullptr, nullptr};
        const std::vector<Spring*>& more = added_[c];
        return {flat + start_[c], flat + start_[c + 1], more.data(), more.data() + more.size()};
    }

private:
    // listSpringsNear's search, on pool when it has threads (null: the
    // calling thread alone).
    void listNear(const NodeArray& nodes, const DVect3& point, double radius, std::vector<Spring*>& out,
                  morvel::ThreadPool* pool, NearVisit visit = nullptr, void* data = nullptr) const;
    template <typename Springs>
    void fillFrom(const Springs& springs, const NodeBucket& nodeCells, const NodeArray& nodes, double margin,
                  bool checkEvents, RunControl& run);
    // A fill onto empty cells whose springs' cells are all known (cells[i]
    // for entry i of listed), on the worker pool.
    template <typename Entry>
    void fillKnownCells(Entry* const* springs, const int32_t* cells, size_t listed, size_t total, RunControl& run);

    CellGrid grid_;
    double margin_ = 0.0;
    std::vector<uint32_t> start_;             // cellCount() + 1 offsets into springs_; empty without cells
    UntouchedVector<Spring*> springs_;        // filled springs, cell by cell
    std::vector<std::vector<Spring*>> added_; // per cell, springs inserted after the fill; empty until then
};

} // namespace morvellattice
