#pragma once
// What the exports of this folder reach of the kernel (Kernel implements
// it): the model and its description, the facade, the kernel output, the
// outcome kept for exportFailure and the status and warning output. An
// export takes one through its ExportSession.

#include <QString>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class IGlobal;
class IGrid;
class LatticeInterface;
class ModelData;

class IExportKernel {
public:
    virtual ~IExportKernel() = default;

    // The model, null before one exists.
    virtual const IGlobal* getGlobal() const = 0;
    // The sub-lattice's grid, null without one.
    virtual const IGrid* getSubLatticeGrid() const = 0;
    // The model description, null when none is set.
    virtual const ModelData* modelData() const = 0;
    // The facade, null before the kernel holds one.
    virtual LatticeInterface* latticeInterface() const = 0;
    // The kernel output, null when none is installed.
    virtual morvel::IKernelOutput* output() const = 0;
    virtual double simulationTime() const = 0;
    // False on ranks other than 0 of a split run.
    virtual bool writesFiles() const = 0;
    virtual void warning(const QString& text, unsigned code = 0, int line = 0, const QString& detail = QString()) = 0;

    // The outcome of the last export: empty when its file was written,
    // else why not. A call begins with its file not written, a failure
    // keeps its reason, a written file clears it.
    virtual const QString& exportFailure() const = 0;
    virtual void exportBegun(const QString& file) = 0;
    virtual void exportFailed(const QString& reason) = 0;
    virtual void exportWritten() = 0;

    // The status line (text and progress value) and the progress bar's
    // reset to total.
    virtual void exportStatus(const QString& text, int value) = 0;
    virtual void exportProgressReset(int total) = 0;

protected:
    IExportKernel() = default;
    IExportKernel(const IExportKernel&) = default;
    IExportKernel& operator=(const IExportKernel&) = default;
};

} // namespace morvellattice
