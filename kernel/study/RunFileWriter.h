#pragma once
// The run files of a parametric study: for n = 1..noRealizations the
// project is written to a temporary file, read back into a fresh model,
// varied by the study (ParametricStudyData::applyChanges, the output
// options going into the last batch step) and written to
// ParametricStudyRun::getFileName(n). The process-wide generator is seeded
// once with the model's seed value first, so a seed gives the same files
// byte for byte. Needs the kernel (IStudyKernel::instance()) for reading and writing.

#include <QStringList>

#include <functional>

namespace morvellattice {

class BatchSimulation;
class ModelData;
class ParametricStudyData;
class ParametricStudyRun;

class RunFileWriter {
public:
    // True when every run file was written, one message each. Every run
    // file's name is checked before any is written: a name that is not a
    // plain file name in the working directory (one of \ / : * ? " < > | or
    // a control character in the base name or the connector) writes nothing.
    // On the first failure (no working folder, a bad name, a project that
    // does not write or read back, a variation that fails) false with the
    // reason last in messages ("Failed writing file %1. Error:%2", "Failed
    // applying changes to file %1. Error: %2"): the failing run's file is
    // not written (a file of that name from before is removed, so that no
    // stale run stays among the new ones), earlier ones stay for the caller
    // to keep or remove. starting (may be empty) is called with n before run
    // n is written. model and batch are not changed.
    static bool write(ModelData* model, BatchSimulation* batch, ParametricStudyData* study, QStringList& messages,
                      const std::function<void(int)>& starting = {});
    // The name of run n when it is a plain file name in the working
    // directory, else why not.
    static QString nameRefusal(const ParametricStudyRun& run, int n);
};

} // namespace morvellattice
