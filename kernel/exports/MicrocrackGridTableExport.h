#pragma once
// The microcrack table per export-grid cell: one CSV row per cell with the
// fracture data of the zone holding its centroid (model units); the i, j,
// k layout of the settings writes the indices and the full table. A split
// run gathers every rank's crack shares to rank 0 by zone. The outcome is
// kept for Kernel::exportFailure.

#include "exports/ExportGridCells.h"
#include "exports/ExportSession.h"
#include "exports/ExportSettings.h"

namespace morvellattice {

class MicrocrackGridTableExport {
public:
    MicrocrackGridTableExport(IExportKernel& kernel, const MicrocrackGridSettings& settings)
        : session_(kernel), settings_(settings) {}
    void write(const QString& fileName, const ExportGridCells& cells, bool* cancel) const;

private:
    ExportSession session_;
    MicrocrackGridSettings settings_;
};

} // namespace morvellattice
