#pragma once
// The grid-file writer: a corner-point block file over a box of the model,
// square cells of one edge in plan, layered by that edge in depth or along
// the model's seams, optionally in global coordinates; lengths in the units
// of the model description. Rank 0 writes; every rank of a split run gets
// rank 0's closing text.

#include "exports/ExportSession.h"
#include "exports/ExportSettings.h"

#include "gorsk/Vector.h"

namespace morvellattice {

class GridFileWriter {
public:
    explicit GridFileWriter(IExportKernel& kernel) : session_(kernel) {}
    // Writes the file over extent (widened to whole edges in x and y, seen
    // by the caller). Returns the closing text: "\nFinished creating grid
    // file" on success.
    QString write(const QString& fileName, DCube& extent, const GridFileSettings& settings, bool* cancel) const;
    // Progress callback of the block writer: events, the cancel flag of the
    // running write copied into cancel, progress status of the kernel.
    static void progress(bool* cancel, int progress);

private:
    ExportSession session_;
};

} // namespace morvellattice
