#pragma once
// What a batch run and a batch reset reach of the kernel (Kernel
// implements it), beyond what the exports reach: building and running the
// model, its description (writable, a reset changes it), the log of a
// batch step and the messages, the split run's conversions, adaptive
// resolution, and the project and fluid-node files a reset reads.

#include "exports/IExportKernel.h"

#include "gorsk/Vector.h"

#include <QByteArray>
#include <QStringList>

#include <fstream>
#include <vector>

class QFile;
struct SimulationOptions;

namespace morvellattice {

class BatchSimulation;
class ParametricStudyData;
struct ImportedFJoint;
struct ResetLattice;
struct ResolutionSpecification;

class IBatchKernel : public IExportKernel {
public:
    // Builds the model from its description (with a model held: applies the
    // description to it again); then run cycles for options.duration. Empty
    // on success, else the failure text.
    virtual QString init(ModelData* model, bool calibrationMode,
                         const std::vector<ResolutionSpecification>& resolutions) = 0;
    virtual QString run(ModelData* model, const SimulationOptions& options,
                        const std::vector<ResolutionSpecification>& resolutions) = 0;
    virtual void setModelData(ModelData* model) = 0;
    // The model description the kernel holds, null when none is set.
    virtual ModelData* writableModelData() const = 0;
    // False after an interrupted state change, until the model is reset.
    virtual bool isSafeState() const = 0;

    // The log of a batch step: lines are collected while it is active.
    virtual void log(const QString& text) = 0;
    virtual QStringList& log() = 0;
    virtual void logActive(bool on) = 0;
    virtual bool isLogActive() const = 0;
    virtual void resetLog() = 0;
    virtual void information(const QString& text) = 0;
    virtual void error(const QString& text, int line = 0, const QString& detail = QString(), bool fatal = false) = 0;

    // The split run's conversions through the temporary dataset and
    // adaptive resolution; each is collective over the processes.
    virtual bool prepareMpiTempFile(const QString& folder) = 0;
    virtual bool mpi2Single(int rank, BatchSimulation& batch, ParametricStudyData& study) = 0;
    virtual bool single2Mpi(int rank, BatchSimulation& batch, ParametricStudyData& study) = 0;
    virtual bool checkApplyAdaptiveResolution(const ResetLattice& reset) = 0;
    virtual bool applyAdaptiveResolution(const ResetLattice& reset) = 0;

    // The files a reset reads: the project file, an input file checked and
    // opened, and the fluid-node records mapped onto the fluid nodes.
    virtual QStringList loadXmlFile(const QString& path, ModelData* model, BatchSimulation* batch,
                                    ParametricStudyData* study) = 0;
    virtual bool checkFile(const QString& fileName, QString& error, QFile* file) const = 0;
    virtual bool readFluidNodeDataCSV(const QString& fileName, bool connectedOnly, const Cube<double>& extent,
                                      const Vector3<double>& translation, const double& rotation, bool fieldUnits,
                                      std::vector<ImportedFJoint>& records, QString& message) = 0;
    virtual QString importFluidNodeAperture(const std::vector<ImportedFJoint>& records, bool tagActive, const int& tag,
                                            bool valueActive, const double& value) = 0;
    virtual QString importFluidNodePropConc(const std::vector<ImportedFJoint>& records, bool tagActive, const int& tag,
                                            bool valueActive, const double& value) = 0;

    // The state file beside a project file and the project file's digest,
    // as the kernel names and digests them.
    virtual QString companionFile(const QString& projectFile, const QString& suffix) const = 0;
    virtual QByteArray projectFileHash(const QString& path) const = 0;
    // Stores or restores the lattice state over stream (after the digest).
    virtual unsigned archive(ModelData* model, std::fstream& stream, bool store, bool resultsFile) = 0;
    virtual unsigned long stepCount() const = 0;
    // The plot items' time refreshed after the lattice was rebuilt.
    virtual void regeneratePlotItemsTime() = 0;

    // What a reset changed, shown to the interface: each emits the kernel's
    // signal of the same name (notifyUpdatePlot emits updatePlot).
    virtual void notifyUpdatePlot(int stepCount) = 0;
    virtual void notifyUpdateActivateSink(bool active) = 0;
    virtual void notifyUpdateFluidTimeStepFactor(const double& value) = 0;
    virtual void notifyUpdateActivateMicroseismicity(bool active) = 0;
    virtual void notifyUpdateEventMinMag(const double& value) = 0;
    virtual void notifyUpdateThermalTimeStepFactor(const int& value) = 0;
    virtual void notifyUpdateFluidMaxTimeStep(const double& value) = 0;
    virtual void notifyUpdateAdvectionTimeStepFactor(const double& value) = 0;
    virtual void notifyUpdateImplicitConvergenceFactor(const double& value) = 0;
    virtual void notifyUpdateSimpPressureDropRelaxFact(const double& value) = 0;
    virtual void notifyUpdateSimplifiedRelaxationFactor(const double& value) = 0;
    virtual void notifyUpdateSimplifiedMaxNoMechSteps(const double& value) = 0;
    virtual void notifyUpdateHistorySamplingInterval(const int& value) = 0;

protected:
    IBatchKernel() = default;
    IBatchKernel(const IBatchKernel&) = default;
    IBatchKernel& operator=(const IBatchKernel&) = default;
};

} // namespace morvellattice
