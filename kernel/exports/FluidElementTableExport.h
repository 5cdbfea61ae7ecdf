#pragma once
// The fluid-element table: one CSV row per open fluid element that cracked
// within [initialTime, finalTime] of its settings (minutes in field units,
// seconds in SI) and, with connectedOnly, belongs to a cluster: the
// element's spring, layer and crack kind and its hydraulic state. A split
// run gathers the rows to rank 0 in global-id order. Reports through the
// kernel's status; Exception for an open element without a spring. The
// outcome is kept for Kernel::exportFailure.

#include "exports/ExportSession.h"
#include "exports/ExportSettings.h"

namespace morvellattice {

class FluidElementTableExport {
public:
    FluidElementTableExport(IExportKernel& kernel, const FluidElementTableSettings& settings)
        : session_(kernel), settings_(settings) {}
    void write(const QString& fileName, bool* cancel) const;

private:
    ExportSession session_;
    FluidElementTableSettings settings_;
};

} // namespace morvellattice
