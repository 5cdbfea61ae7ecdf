#pragma once
// The result tables a batch step's post-processing asks for, registered by
// kind: each with its file suffix, its name in the reports, the history
// kind it needs the project to define (or -1) and the export that writes
// it from the step's post-processing, whose settings records are formed
// here. The console engine's result step writes its tables through this
// registry; the batch post-processing forms its settings records here.
//
//   const ResultExport& e = resultExport(ResultKind::Matrix);
//   e.write(kernel, base + QLatin1String(e.suffix), {step.postProcess}, &cancel);

#include "exports/ExportGridCells.h"
#include "exports/ExportSettings.h"
#include "exports/IExportKernel.h"

#include <cstdint>

namespace morvellattice {

struct PostProcess;

enum class ResultKind : uint8_t {
    History,
    Microcracks,
    ClusterFractureArea,
    ClusterPressure,
    ClusterFlowRate,
    FluidElements,
    MicrocrackGrid,
    JointNormalDisplacement,
    Matrix,
    Microseismicity,
};

// What a table is written from: the step's post-processing and, for the
// microcrack grid table, the cells of its grid (null for the others).
struct ResultRequest {
    const PostProcess& post;
    const ExportGridCells* cells = nullptr;
};

// One registered table: what names it, and the export that writes it.
class ResultExport {
public:
    ResultExport(ResultKind kind, const char* suffix, const char* what, int historyKind)
        : kind(kind), suffix(suffix), what(what), historyKind(historyKind) {}
    virtual ~ResultExport() = default;

    // Writes the table to file; the outcome is the kernel's exportFailure().
    virtual void write(IExportKernel& kernel, const QString& file, const ResultRequest& request,
                       bool* cancel) const = 0;

    const ResultKind kind;
    const char* const suffix; // of the project's base name: "_mc.csv"
    const char* const what;   // "microcrack": "the microcrack table"
    const int historyKind;    // the History kind the table is made of, or -1

protected:
    ResultExport(const ResultExport&) = default;
    ResultExport& operator=(const ResultExport&) = delete;
};

// The registered export of kind.
const ResultExport& resultExport(ResultKind kind);

// The settings of a step's tables. The conductivity aperture is the step's
// when it asks for one, else each crack's own.
MicrocrackTableSettings microcrackTableSettings(const PostProcess& post);
FluidElementTableSettings fluidElementTableSettings(const PostProcess& post);
MicrocrackGridSettings microcrackGridSettings(const PostProcess& post);
// The grid file a step generates for its microcrack grid table.
GridFileSettings gridFileSettings(const PostProcess& post);

} // namespace morvellattice
