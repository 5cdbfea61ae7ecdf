#pragma once
// What a batch reset reaches of the kernel: the model and its description
// (writable, the reset changes both), the lattice facade, the kernel's
// messages and wait notice, the split run's conversions, adaptive
// resolution and the depletion file readers, all through the IBatchKernel
// it is handed (the Kernel). LatticeResetRun is handed one by
// Kernel::resetLattice.

#include "batch/IBatchKernel.h"

#include "cycle/LatticeInterface.h"

#include "exports/DepletionGridReader.h"

#include "morvel/IKernelOutput.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace morvellattice {

class ResetSession {
public:
    explicit ResetSession(IBatchKernel& kernel) : kernel_(kernel) {}

    IBatchKernel& kernel() const { return kernel_; }
    // The model description, null when none is set.
    ModelData* data() const { return kernel_.writableModelData(); }
    LatticeInterface* facade() const { return kernel_.latticeInterface(); }
    // The facade's model, null before one exists.
    IGlobal* model() const { return const_cast<IGlobal*>(kernel_.latticeInterface()->getGlobal()); }
    bool safeState() const { return kernel_.isSafeState(); }
    // While logging (a batch step), the summary is kept in the log only.
    bool logging() const { return kernel_.isLogActive(); }

    // The output's wait notice; an empty text turns it off.
    void waitNotice(const QString& text) const {
        if (morvel::IKernelOutput* out = kernel_.output()) out->waitNotice(text);
    }
    void information(const QString& text) const {
        if (morvel::IKernelOutput* out = kernel_.output()) out->information(text);
    }
    void log(const QString& text) const { kernel_.log(text); }
    void warning(const QString& text) const { kernel_.warning(text); }
    void error(const QString& text) const { kernel_.error(text); }

    // The split run's conversions through the temporary dataset and adaptive
    // resolution.
    bool prepareMpiTempFile(const QString& folder) const { return kernel_.prepareMpiTempFile(folder); }
    bool mpi2Single(int rank, BatchSimulation& batch, ParametricStudyData& study) const {
        return kernel_.mpi2Single(rank, batch, study);
    }
    bool single2Mpi(int rank, BatchSimulation& batch, ParametricStudyData& study) const {
        return kernel_.single2Mpi(rank, batch, study);
    }
    bool checkApplyAdaptiveResolution(const ResetLattice& reset) const {
        return kernel_.checkApplyAdaptiveResolution(reset);
    }
    bool applyAdaptiveResolution(const ResetLattice& reset) const { return kernel_.applyAdaptiveResolution(reset); }

    // The depletion grid and pressure files (exports/DepletionGridReader.h).
    bool readDepletionGridFile(QString& error, QFile& file, const Vector3<double>& origin, double angle,
                               bool fieldUnits, QVector<QPair<Hexahedron, double>>& zones, int* nx, int* ny, int* nz,
                               double* sizeX, double* sizeY, double* sizeZ, DCube& extent, double* firstX,
                               double* firstY, double* firstZ) const {
        return DepletionGridReader(kernel_).grid(error, file, origin, angle, fieldUnits, zones, nx, ny, nz, sizeX,
                                                 sizeY, sizeZ, extent, firstX, firstY, firstZ);
    }
    bool readDepletionPressureFile(QString& error, QFile& file, double factor,
                                   QVector<QPair<Hexahedron, double>>& zones) const {
        return DepletionGridReader(kernel_).pressures(error, file, factor, zones);
    }

private:
    IBatchKernel& kernel_;
};

} // namespace morvellattice
