#pragma once
// Base of the cell spaces that are sized from a box and a node volume
// (NodeBucket and the zone spaces): the grid geometry and its sizing.
//
// Sizing of setup(nodeVolume, min, max), lengths in m, volume in m3:
//   e = (max - min) x 1.05 per axis; an extent that is not positive takes
//   the largest of the three; V = ex ey ez; N = trunc(V / (10 nodeVolume)),
//   at least 1 (about ten node volumes per cell); h0 = (V / N)^(1/3);
//   n_a = floor(e_a / h0), at least 1; cellSize = h0 x max_a(e_a / (h0 n_a))
//   so the cells cover every extent; origin_a = min_a - (cellSize n_a - e_a) / 2.
//   An axis shorter than h0 gets one cell and h0 is taken again over the
//   other axes ((e_i e_j / N)^(1/2), or e_i / N), so a thin box never gets
//   more than N cells, about a tenth of the nodes it can hold.
// A box with no positive extent gets one cell of edge (10 nodeVolume)^(1/3)
// centred on the box. A node volume that is not positive, a corner or an
// extent that is not finite, a volume that underflows a double (a
// degenerate box), or more cells than a 32-bit count holds raise Exception
// and leave the space as it was.
//
// Built and changed on the model thread; searches only read the space and
// may run on several threads at once while nobody changes it.

#include "cells/CellGrid.h"

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

class Bucket {
public:
    Bucket() = default;
    Bucket(const Bucket&) = delete;
    Bucket& operator=(const Bucket&) = delete;
    virtual ~Bucket() = default;

    // Most cells a space is given per node it holds: setup() makes about
    // one per ten node volumes, and the node volumes it is given are never
    // finer than 0.15 resolutions.
    static constexpr int64_t maxCellsPerNode = 64;

    // Drops the contents and the cells; the geometry stays.
    virtual void clear() = 0;
    // Sizes the grid for the box [min, max]; the derived spaces then make
    // cellTotal() empty cells.
    virtual void setup(const double& nodeVolume, const DVect3& min, const DVect3& max);

    double cellSize() const { return grid_.cellSize; }
    const DVect3& origin() const { return grid_.origin; }
    int32_t nx() const { return grid_.nx; }
    int32_t ny() const { return grid_.ny; }
    int32_t nz() const { return grid_.nz; }
    int32_t cellTotal() const { return cellTotal_; }
    const CellGrid& grid() const { return grid_; }

protected:
    // The grid setup() makes for the box, and its cell count; throws as
    // setup() does without touching the space.
    static CellGrid sizedGrid(const double& nodeVolume, const DVect3& min, const DVect3& max, int32_t& cellTotal);

    CellGrid grid_;
    int32_t cellTotal_ = 0;
};

} // namespace morvellattice
