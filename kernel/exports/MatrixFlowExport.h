#pragma once
// The matrix flow tables: one CSV row per intact spring at its midpoint
// (end nodes, matrix pressure, temperature, matrix flow rate), and one row
// per export-grid cell (centroid in model units, i j k) whose centroid lies
// in a zone, with the zone's matrix flow vector. A split run gathers the
// springs each rank owns (by midpoint) to rank 0; the grid table sums every
// rank's zone flows there. The outcome is kept for Kernel::exportFailure;
// a failed write is reported, never "Finished".

#include "exports/ExportGridCells.h"
#include "exports/ExportSession.h"

namespace morvellattice {

class MatrixFlowExport {
public:
    explicit MatrixFlowExport(IExportKernel& kernel) : session_(kernel) {}
    // The table over the intact springs; cancel may be set while events are
    // processed.
    void writeSprings(const QString& fileName, bool* cancel) const;
    // The table over the cells of an export grid.
    void writeGrid(const QString& fileName, const ExportGridCells& cells, bool* cancel) const;

private:
    ExportSession session_;
};

} // namespace morvellattice
