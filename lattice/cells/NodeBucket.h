#pragma once
// Cell space of node indices: each cell lists the nodes whose position lies
// in it (cell of a point and search cubes: CellGrid.h). Serves spring
// creation, trimming, variable-resolution regions, the model's neighbour
// lists and the sub-lattice.
//
// A cell keeps its first node inline; every further node gets a chain link
// behind it, the most recent first, so a cell filled with a, b, c lists
// a, c, b. Chain links live in blocks that emptyCells() keeps for the
// next filling, so emptying and refilling after a node removal allocates
// nothing new.
//
// Built and filled on the model thread; findNodesInRange() only reads and
// may run on several threads at once while nobody changes the space.

#include "cells/Bucket.h"

#include "gorsk/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace morvellattice {

class Archive;
class NodeArray;

class NodeBucket : public Bucket {
public:
    // One entry: the inline head of a cell, or a chain link behind it.
    struct NodeCell {
        NodeCell* next = nullptr; // next chain link; null at the end
        int32_t index = -1;       // node index; -1 when empty
    };

    NodeBucket() = default;
    ~NodeBucket() override = default;

    // Releases the cells and every chain link; the geometry stays.
    void clear() override;
    // Sizes the grid (Bucket::setup) and replaces the cells by cellTotal()
    // empty ones; chain links made before are kept for reuse.
    void setup(const double& nodeVolume, const DVect3& min, const DVect3& max) override;

    // Puts index into the cell of position (nearest boundary cell when the
    // position is outside the box). Does nothing before setup() and for a
    // negative index (-1 marks an empty cell).
    void addNode(int index, const DVect3& position);

    // Writes into out the node indices of every cell overlapping the cube of
    // half-width halfWidth (m) around center, cells with x outermost, then y,
    // then z; returns how many. A cell's inline node is taken as it is; a
    // chain entry only when its index is below the node count and, for
    // minSize > 0, the node's sizeFactor is at least minSize (minSize <= 0
    // admits every node without reading it; size factors are positive).
    // Meeting an entry, taken or not, with capacity indices already written
    // throws Exception ("A model corruption has occurred ...").
    // This form checks against the nodes of the model's main lattice
    // (Exception when there is no model or no lattice).
    int findNodesInRange(const double& minSize, const DVect3& center, double halfWidth, int* out, int capacity) const;
    // The same against a given node array.
    int findNodesInRange(const NodeArray& nodes, const double& minSize, const DVect3& center, double halfWidth,
                         int* out, int capacity) const;

    // Marks every cell empty, keeping the cells and the chain links.
    void emptyCells();
    // Empties the cells and adds every node of nodes in index order (null
    // entries skipped), on the worker pool: the cells, their chains and the
    // links taken are those of addNode called node after node.
    void fillWith(const NodeArray& nodes);

    // Geometry only: cellSize, origin x, y, z (double), nx, ny, nz (int32),
    // cellTotal (uint32). A restore checks the geometry (Exception for a
    // damaged one, the space unchanged) and makes cellTotal empty cells;
    // the nodeCount nodes it is restored for are added again by the caller.
    // More than maxCellsPerNode cells per node (at least one node counted)
    // is a damaged geometry. A save ignores nodeCount.
    void archive(Archive& ar, int64_t nodeCount);

    // Debug log: " total contents count = <sum> max = <largest> min = <smallest>"
    // over the entries of each cell (max starts at 0, min at 1000000).
    void printStatistics() const;

    bool hasCells() const { return cells_ != nullptr; }
    // Chain links made so far, in use or free.
    int64_t linkCount() const { return int64_t(linkBlocks_.size()) * linkBlockSize; }

private:
    static constexpr int64_t linkBlockSize = 4096;

    NodeCell* takeLink();
    int search(const NodeArray& nodes, double minSize, const DVect3& center, double halfWidth, int* out,
               int capacity) const;

    std::unique_ptr<NodeCell[]> cells_; // cellTotal_ cells; null before setup
    std::vector<std::unique_ptr<NodeCell[]>> linkBlocks_;
    int64_t linksUsed_ = 0; // links handed out from linkBlocks_, in order
};

} // namespace morvellattice
