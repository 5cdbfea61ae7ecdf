#pragma once
// The post-processing of a batch step: the files its PostProcess asks for,
// written into the folder "post_process" of the batch folder (made when
// missing), named from the step's name and the simulation time, then the
// peak-value files of the cluster pressures, fracture areas and flow rates
// the model samples; PostProcessBatch.h gives the names. In a split run
// rank 0 writes every file (it reads the export grid and shares its cells).
// A file that cannot be written leaves its earlier one and is the step's
// failure; the other files are still written.

#include "exports/ExportSession.h"

namespace morvellattice {

class PostProcessBatch;
struct PostProcess;

class PostProcessRun {
public:
    explicit PostProcessRun(IExportKernel& kernel) : session_(kernel) {}
    // batch (may be null) holds the names earlier steps took and receives
    // what this step wrote and why a file was not; true when every file
    // was written. A name from the project that is not a plain file name
    // refuses the whole step.
    bool execute(const PostProcess& post, const QString& folder, const QString& name, PostProcessBatch* batch) const;

private:
    ExportSession session_;
};

} // namespace morvellattice
