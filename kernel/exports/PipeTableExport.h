#pragma once
// The pipe table: in one process running sums over the open pipes of the
// fluid network; in a split run one row per open pipe (cluster, midpoint,
// flow rate, aperture) gathered to rank 0 by element ids. Failures are
// warned under "Export pipes"; a failed write is never "Finished".

#include "exports/ExportSession.h"

namespace morvellattice {

class PipeTableExport {
public:
    explicit PipeTableExport(IExportKernel& kernel) : session_(kernel) {}
    // Writes the table to fileName (UTF-8).
    void write(const char* fileName) const;

private:
    ExportSession session_;
};

} // namespace morvellattice
