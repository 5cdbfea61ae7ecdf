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
// Filled and cleared on the model thread. findSpringsNear(),
// extendCellRange() and collectOccupiedCells() only read and may run on
// several worker threads at once while nobody changes the space.

#include "generation/CellGrid.h"

#include "gorsk/Vector.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace morvellattice {

class NodeArray;
class NodeBucket;
class Spring;
class SpringList;

class SpringBucket {
public:
    using SpringSet = std::unordered_set<Spring*>;

    SpringBucket() = default;
    SpringBucket(const SpringBucket&) = delete;
    SpringBucket& operator=(const SpringBucket&) = delete;

    // Takes over the grid of nodeCells and margin, then enters every spring
    // at the cell of its midpoint (null entries are skipped). Cell sets that
    // already match the grid in number keep their springs, so a rebuild
    // clears first. With checkEvents the facade's event check
    // (LatticeInterface::pollGuiEvents) runs before the first
    // spring and every 10000th after it, and a cancel throws Exception
    // "Cancel by user" (springs entered so far stay); without it pending
    // interface events are processed before each spring.
    void fill(const SpringList& springs, const NodeBucket& nodeCells, const NodeArray& nodes, double margin,
              bool checkEvents);
    void fill(const std::vector<Spring*>& springs, const NodeBucket& nodeCells, const NodeArray& nodes, double margin,
              bool checkEvents);
    // Enters one spring at the cell of its midpoint; nothing while there
    // are no cells.
    void insert(Spring* spring, const NodeArray& nodes);
    // Drops every cell set; the geometry stays.
    void clear();

    // Adds to out every spring of the cells overlapping the cube of
    // half-width radius + margin around point whose current midpoint lies
    // strictly within radius (m) of point.
    void findSpringsNear(const NodeArray& nodes, const DVect3& point, const double& radius, SpringSet& out) const;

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
    int32_t cellCount() const { return int32_t(cells_.size()); }
    // The springs of cell number; requires 0 <= number < cellCount().
    const SpringSet& cell(int32_t number) const { return cells_[size_t(number)]; }

private:
    template <typename Springs>
    void fillFrom(const Springs& springs, const NodeBucket& nodeCells, const NodeArray& nodes, double margin,
                  bool checkEvents);

    CellGrid grid_;
    double margin_ = 0.0;
    std::vector<SpringSet> cells_;
};

} // namespace morvellattice
