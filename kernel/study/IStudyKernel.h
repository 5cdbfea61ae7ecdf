#pragma once
// What the parametric study's file work reaches of the kernel (Kernel
// implements it and is the instance while it exists): project files
// written and read back, the simulation-sequence expansion, the merge
// files written and read, and the kernel output.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class QFile;
class QIODevice;

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class BatchSimulation;
class ModelData;
class Param0SimSequence;
class Param0StageDesign;
class ParametricStudyData;
struct SimSequence;

class IStudyKernel {
public:
    // The kernel, null before and after it.
    static IStudyKernel* instance() { return instance_; }

    // The project file written from the project template and read back;
    // see Kernel::saveXmlFile and Kernel::loadXmlFile.
    virtual bool saveXmlFile(QFile& file, ModelData* model, BatchSimulation* batch, ParametricStudyData* study,
                             QString& error) = 0;
    virtual QStringList loadXmlFile(const QString& path, ModelData* model, BatchSimulation* batch,
                                    ParametricStudyData* study) = 0;
    // The batch steps of the sequences; see Kernel::buildSimulationSequence.
    virtual bool buildSimulationSequence(ModelData* model, BatchSimulation& batch, QSet<QString>& wells,
                                         bool fieldUnits, QStringList& log, QStringList& messages,
                                         const QVector<SimSequence>& sequences) = 0;
    // Merge files read; the parse error or the reader's text is the one
    // entry on failure.
    virtual QStringList loadXmlSimSequenceFile(QIODevice& source, Param0SimSequence& target) = 0;
    virtual QStringList loadXmlStageDesignFile(QIODevice& source, Param0StageDesign& target) = 0;
    // Merge files written for model at path (see HfData2File); false with
    // the reason in error.
    virtual bool writeStageDesignMergeFile(ModelData* model, const QString& path, const Param0StageDesign& set,
                                           QString& error) = 0;
    virtual bool writeSimSequenceMergeFile(ModelData* model, const QString& path, const Param0SimSequence& set,
                                           QString& error) = 0;
    // folder + "/" + prefix + fileId + ".xml"; empty with *error set when
    // fileId is not a plain file name or the path would leave the folder.
    virtual QString mergeFilePath(const QString& folder, const QString& prefix, const QString& fileId,
                                  QString* error) const = 0;
    // The kernel output, null when none is installed.
    virtual morvel::IKernelOutput* output() const = 0;

protected:
    IStudyKernel() = default;
    IStudyKernel(const IStudyKernel&) = default;
    IStudyKernel& operator=(const IStudyKernel&) = default;
    ~IStudyKernel() = default;
    // Set by the Kernel's constructor, cleared by its destructor.
    static void setInstance(IStudyKernel* kernel) { instance_ = kernel; }

private:
    static IStudyKernel* instance_;
};

} // namespace morvellattice
