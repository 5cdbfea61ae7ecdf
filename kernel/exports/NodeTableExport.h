#pragma once
// The node table: one CSV row per lattice node (position id, location,
// displacement, velocity). A split run gathers the nodes each rank owns
// to rank 0, which writes them by position id and global id. Failures of
// the export check and of the write are warned under "Export nodes".

#include "exports/ExportSession.h"

namespace morvellattice {

class NodeTableExport {
public:
    explicit NodeTableExport(IExportKernel& kernel) : session_(kernel) {}
    // Writes the table to fileName (UTF-8).
    void write(const char* fileName) const;

private:
    ExportSession session_;
};

} // namespace morvellattice
