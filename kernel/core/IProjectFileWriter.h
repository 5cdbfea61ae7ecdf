#pragma once
// Writes a dataset's project file: the model description, its batch steps
// and its parametric study, into the given file. The kernel's saveXmlFile
// writes through the one installed with Kernel::setProjectFileWriter.

#include <QString>

class QFile;

namespace morvellattice {

class BatchSimulation;
class ModelData;
class ParametricStudyData;

class IProjectFileWriter {
public:
    virtual ~IProjectFileWriter() = default;
    // False on any failure, with the reason in errorString().
    virtual bool write(QFile& file, ModelData* model, BatchSimulation* batch, ParametricStudyData* study) = 0;
    // The reason of the last failure.
    virtual QString errorString() const = 0;
};

} // namespace morvellattice
