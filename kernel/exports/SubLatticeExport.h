#pragma once
// The sub-lattice tables: its springs over a range of zones and its nodes
// over all active zones, one CSV row per distinct id in ascending id order.
// A split run gathers what each rank owns to rank 0, which writes the file.
// Failures of the export check and of the write are warned under "Export
// sub-lattice springs" / "Export sub-lattice nodes".

#include "exports/ExportSession.h"

namespace morvellattice {

class SubLatticeExport {
public:
    explicit SubLatticeExport(IExportKernel& kernel) : session_(kernel) {}
    // Springs of the active zones first .. end - 1 (clamped to the grid;
    // a first index beyond it starts at zone 0), fileName UTF-8.
    void writeSprings(const char* fileName, unsigned first, unsigned end) const;
    // Nodes of every active zone, fileName UTF-8.
    void writeNodes(const char* fileName) const;

private:
    ExportSession session_;
};

} // namespace morvellattice
