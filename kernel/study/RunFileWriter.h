#pragma once
// The run files of a parametric study: for n = 1..noRealizations the
// project is written to a temporary file, read back into a fresh model,
// varied by the study (ParametricStudyData::applyChanges, the output
// options going into the last batch step) and written to
// ParametricStudyRun::getFileName(n). The process-wide generator is seeded
// once with the model's seed value first, so a seed gives the same files
// byte for byte. Needs the kernel (IStudyKernel::instance()) for reading and writing.

#include <QStringList>

namespace morvellattice {

class BatchSimulation;
class ModelData;
class ParametricStudyData;

class RunFileWriter {
public:
    // True when every run file was written, one message each. On the first
    // failure (no working folder, a project that does not write or read
    // back, a variation that fails) false with the reason last in messages:
    // the failing run's file is not written, earlier ones stay. model and
    // batch are not changed.
    static bool write(ModelData* model, BatchSimulation* batch, ParametricStudyData* study, QStringList& messages);
};

} // namespace morvellattice
