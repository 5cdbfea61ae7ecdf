#pragma once
// The history tables: the full table from a start time on (one column per
// history definition, model or global coordinates in the labels), the
// cluster table of one kind (pressure, pressure drop, fracture area, flow
// rate) and the displacement table (one column per x, y, z displacement
// history); field units when the model uses them. Only rank 0 writes;
// every rank takes the same early returns and meets the others in the
// closing barrier. Records whose width is not the model's number of
// definitions + 1 are refused. The outcome of the table and the cluster
// tables is kept for Kernel::exportFailure.

#include "exports/ExportSession.h"

namespace morvellattice {

class HistoryExport {
public:
    explicit HistoryExport(IExportKernel& kernel) : session_(kernel) {}
    // Reports through the status and warnings titled title; cancel belongs
    // to the caller, is read and may be set.
    void writeTable(const char* title, const char* fileName, const double& startTime, bool globalCoordinates,
                    bool* cancel) const;
    // kind is a cluster History kind; kindName names it in the messages.
    void writeKind(const QString& fileName, const QString& kindName, int kind) const;
    void writeDisplacements(const char* title, const char* fileName) const;

private:
    ExportSession session_;
};

} // namespace morvellattice
