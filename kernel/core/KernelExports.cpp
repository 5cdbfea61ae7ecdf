// The kernel's exports that are objects of kernel/exports: each member hands
// the call to its export.

#include "core/Kernel.h"

#include "exports/AcousticEmissionExport.h"
#include "exports/FluidElementTableExport.h"
#include "exports/JointDisplacementExport.h"
#include "exports/MatrixFlowExport.h"
#include "exports/MicrocrackGridTableExport.h"
#include "exports/NodeTableExport.h"
#include "exports/PipeTableExport.h"

namespace morvellattice {

void Kernel::exportNodes(const char* fileName) { NodeTableExport(*this).write(fileName); }

void Kernel::exportPipes(const char* fileName) { PipeTableExport(*this).write(fileName); }

void Kernel::exportJointDisplacement(const char* fileName) { JointDisplacementExport(*this).write(fileName); }

void Kernel::exportMatrixCSVSprings(const QString& fileName, bool* cancel) {
    MatrixFlowExport(*this).writeSprings(fileName, cancel);
}

void Kernel::exportMatrixCSVGrid(const QString& fileName, const ExportGridCells& cells, bool* cancel) {
    MatrixFlowExport(*this).writeGrid(fileName, cells, cancel);
}

void Kernel::exportAcousticEmissions(const char* fileName, bool globalCoordinates, bool* cancel) {
    AcousticEmissionExport(*this).writeEvents(fileName, globalCoordinates, cancel);
}

void Kernel::exportFluidElementTable(const QString& fileName, const FluidElementTableSettings& settings, bool* cancel) {
    FluidElementTableExport(*this, settings).write(fileName, cancel);
}

void Kernel::exportMicrocrackGridTable(const QString& fileName, const ExportGridCells& cells,
                                       const MicrocrackGridSettings& settings, bool* cancel) {
    MicrocrackGridTableExport(*this, settings).write(fileName, cells, cancel);
}

void Kernel::exportClusters(const char* fileName) { AcousticEmissionExport(*this).writeClusters(fileName); }

} // namespace morvellattice
