// The kernel's exports that are objects of kernel/exports: each member hands
// the call to its export.

#include "core/Kernel.h"

#include "model/History.h"

#include "exports/AcousticEmissionExport.h"
#include "exports/ExportGridReader.h"
#include "exports/FluidElementTableExport.h"
#include "exports/FracmanExport.h"
#include "exports/GridFileWriter.h"
#include "exports/HistoryExport.h"
#include "exports/JointDisplacementExport.h"
#include "exports/LayerLabels.h"
#include "exports/MatrixFlowExport.h"
#include "exports/MicrocrackGridTableExport.h"
#include "exports/MicrocrackTableExport.h"
#include "exports/NodeTableExport.h"
#include "exports/PeakValueFiles.h"
#include "exports/PipeTableExport.h"
#include "exports/PostProcessRun.h"
#include "exports/SubLatticeExport.h"

namespace morvellattice {

// Lets an export object that holds the kernel raise its status signal. Directly connected slots
// run inside this call, so the export waits for them.
void Kernel::exportStatus(const QString& text, int value) { emit updateStatus(text, value); }

void Kernel::exportProgressReset(int total) { emit resetProgressBar(total); }

// The labels are built on the current modelData_ at each call, so they follow a description that
// was replaced in the meantime, as loading a temporary dataset may do.
QString Kernel::getLayer(const INode* node, bool quoted) const { return LayerLabels(modelData_).of(node, quoted); }

QString Kernel::getLayer(const Vector3<double>& point, bool quoted) const {
    return LayerLabels(modelData_).of(point, quoted);
}

// cancel is passed on as a pointer, so the export is given the caller's own flag and not a copy of
// its value. The other exports with a cancel argument do the same.
void Kernel::exportHistory(const char* title, const char* fileName, const double& startTime, bool globalCoordinates,
                           bool* cancel) {
    HistoryExport(*this).writeTable(title, fileName, startTime, globalCoordinates, cancel);
}

// The three cluster histories share writeKind and differ in title and kind. These are separate
// arguments, so a change to one needs a look at the other.
void Kernel::exportClusterFractureAreaHistory(const QString& fileName) {
    HistoryExport(*this).writeKind(fileName, QStringLiteral("Cluster Fracture Area History"), History::FractureArea);
}

void Kernel::exportClusterPressureHistory(const QString& fileName) {
    HistoryExport(*this).writeKind(fileName, QStringLiteral("Cluster Pressure History"), History::ClusterPressure);
}

// Title and kind speak of flow rate where the member speaks of injection rate; both mean the same
// table.
void Kernel::exportClusterInjectionRateHistory(const QString& fileName) {
    HistoryExport(*this).writeKind(fileName, QStringLiteral("Cluster Flow Rate History"), History::ClusterFlowRate);
}

void Kernel::exportDispHistory(const char* title, const char* fileName) {
    HistoryExport(*this).writeDisplacements(title, fileName);
}

// Works from the path and the two flags without being handed the kernel, which lets this member be
// const.
QStringList Kernel::createParamResults(const QString& path, bool includePeakPressure, bool includeFractureArea) const {
    return PeakValueFiles::paramResults(path, includePeakPressure, includeFractureArea);
}

bool Kernel::postProcessExecute(const PostProcess& post, const QString& folder, const QString& name,
                                PostProcessBatch* batch) {
    return PostProcessRun(*this).execute(post, folder, name, batch);
}

// cells is the output. exportMatrixCSVGrid and exportMicrocrackGridTable take cells of the same
// type as input, so this call comes before them when the grid is read from a file.
bool Kernel::getExportGridCentroids(const Vector3<double>& origin, double angle, const QString& fileName,
                                    bool fieldUnits, ExportGridCells& cells, bool* cancel) {
    return ExportGridReader(*this).centroids(origin, angle, fileName, fieldUnits, cells, cancel);
}

// A static check that needs no reader object. error is passed by reference to carry a text back,
// and file goes on as the caller gave it.
bool Kernel::checkFile(const QString& fileName, QString& error, QFile* file) const {
    return ExportGridReader::checkFile(fileName, error, file);
}

// extent is a reference that is not const, so the writer is able to change the caller's object; do
// not count on it being the same afterwards.
QString Kernel::createGridFile(const QString& fileName, DCube& extent, const GridFileSettings& settings, bool* cancel) {
    return GridFileWriter(*this).write(fileName, extent, settings, cancel);
}

void Kernel::exportNodes(const char* fileName) { NodeTableExport(*this).write(fileName); }

// first and end have the same type, so keep their order: the compiler would not notice a swap.
void Kernel::exportSBSprings(const char* fileName, unsigned first, unsigned end) {
    SubLatticeExport(*this).writeSprings(fileName, first, end);
}

void Kernel::exportSBNodes(const char* fileName) { SubLatticeExport(*this).writeNodes(fileName); }

void Kernel::exportPipes(const char* fileName) { PipeTableExport(*this).write(fileName); }

void Kernel::exportJointDisplacement(const char* fileName) { JointDisplacementExport(*this).write(fileName); }

void Kernel::exportMatrixCSVSprings(const QString& fileName, bool* cancel) {
    MatrixFlowExport(*this).writeSprings(fileName, cancel);
}

// The cells must already be filled. They are passed as const, so one set can serve several
// exports.
void Kernel::exportMatrixCSVGrid(const QString& fileName, const ExportGridCells& cells, bool* cancel) {
    MatrixFlowExport(*this).writeGrid(fileName, cells, cancel);
}

// Events and clusters come from the same export class; exportClusters uses it without the
// coordinate choice or a cancel flag.
void Kernel::exportAcousticEmissions(const char* fileName, bool globalCoordinates, bool* cancel) {
    AcousticEmissionExport(*this).writeEvents(fileName, globalCoordinates, cancel);
}

// Here the settings go to the constructor and write() gets just the file name and the flag. The
// fluid element and microcrack grid tables are built in the same way.
void Kernel::exportMicrocrackTable(const QString& fileName, const MicrocrackTableSettings& settings, bool* cancel) {
    MicrocrackTableExport(*this, settings).write(fileName, cancel);
}

// Unlike the table exports, this one takes its settings in the call, because the same class also
// writes the joint sets, which have no such settings.
void Kernel::exportMicrocrackFracmanFile(const QString& fileName, const FracmanMicrocrackSettings& settings,
                                         bool* cancel) {
    FracmanExport(*this).writeMicrocracks(fileName, settings, cancel);
}

void Kernel::exportFluidElementsToFracman(const QString& fileName, bool useGlobalCoordinates, bool* cancel) {
    FracmanExport(*this).writeJointSets(fileName, useGlobalCoordinates, cancel);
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
