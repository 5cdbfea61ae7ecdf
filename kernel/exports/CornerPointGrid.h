#pragma once
// A block-structured grid of hexahedral zones over a box, regular in plan
// and layered in depth along boundary surfaces, written as a corner-point
// block file ("C GRID BLOCK" records) or as a Tarqa3D zone file.
//
// Point (i, j, l), 0 <= i < nx, 0 <= j < ny, 0 <= l < nz, is element
// i + nx (j + ny l): i runs east, j south from the box's upper y, l down
// from the top level. Zone (i, j, k), 1 <= i < nx, 1 <= j < ny, 1 <= k < nz,
// spans points i-1..i, j-1..j and levels k-1..k.

#include "exports/BoundarySurface.h"

#include "gorsk/Vector.h"

#include <QString>
#include <vector>

class QIODevice;
class QTextStream;

namespace morvellattice {

// Progress callback of the writers: the writer's cancel flag (the callback
// may set it) and the zones written so far.
using GridProgressCallback = void (*)(bool* cancel, int progress);

class CornerPointGrid {
public:
    // Builds the grid over the box [lower, upper] with square cells of edge
    // in plan; the first surface that answers at the box centre (highest
    // first) stands for the top, each further one bounds a layer, the box's
    // lower z the last. Empty on success; a refusal text for an edge that is
    // not positive or a box without extent in x or y (nothing is built).
    QString build(const BoundarySurfaces& surfaces, const DVect3& lower, const DVect3& upper, double edge);

    int pointCount() const { return nx * ny * nz; }
    // i + nx (j + ny l); 0 (reported on the debug stream) beyond the array.
    int pointIndex(int i, int j, int l) const;

    // Five lines per zone (k outermost, i innermost), each line flushed; the
    // callback is asked once per row of zones and may cancel ("Canceled by
    // user", rows written so far stay). Empty on success, else the failure
    // text. Stream status is checked after every row: a failed write gives
    // "Failed to write the grid file". The device is not closed.
    QString writeBlockFile(QIODevice& device, GridProgressCallback callback);
    // One zone: header and its eight corners, two to a line.
    void writeBlock(QTextStream& out, const int corners[8], int i, int j, int k) const;
    // The zone file ("* GRIDPOINTS", "* ZONES", "* GROUPS") to path, written
    // through a temporary file that replaces path only when complete.
    QString writeZoneFile(const QString& path) const;

    std::vector<DVect3> points;
    int nx = 0, ny = 0, nz = 0;
    std::vector<int> zonesPerLayer; // top layer first; sum nz - 1
};

} // namespace morvellattice
