// The kernel's exports that are objects of kernel/exports: each member hands
// the call to its export.

#include "core/Kernel.h"

#include "model/History.h"

#include "exports/AcousticEmissionExport.h"
#include "exports/DepletionGridReader.h"
#include "exports/ExportGridReader.h"
#include "exports/ExportSession.h"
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

namespace morvellattice {

bool Kernel::exportCheck(const QString& title, QFileDevice* file, QString& message) {
    return ExportSession(*this).check(title, file, message);
}

QString Kernel::getLayer(const INode* node, bool quoted) const { return LayerLabels(modelData_).of(node, quoted); }

QString Kernel::getLayer(const Vector3<double>& point, bool quoted) const {
    return LayerLabels(modelData_).of(point, quoted);
}

void Kernel::exportHistory(const char* title, const char* fileName, const double& startTime, bool globalCoordinates,
                           bool* cancel) {
    exportHistoryWorker(title, fileName, startTime, globalCoordinates, cancel);
}

void Kernel::exportHistoryType(const QString& fileName, const QString& kindName, int kind) {
    exportHistoryTypeWorker(fileName, kindName, kind);
}

void Kernel::exportClusterFractureAreaHistory(const QString& fileName) {
    exportHistoryTypeWorker(fileName, QStringLiteral("Cluster Fracture Area History"), History::FractureArea);
}

void Kernel::exportClusterPressureHistory(const QString& fileName) {
    exportHistoryTypeWorker(fileName, QStringLiteral("Cluster Pressure History"), History::ClusterPressure);
}

void Kernel::exportClusterPressureDropHistory(const QString& fileName) {
    exportHistoryTypeWorker(fileName, QStringLiteral("Cluster Pressure Drop History"), History::ClusterPressureDrop);
}

void Kernel::exportClusterInjectionRateHistory(const QString& fileName) {
    exportHistoryTypeWorker(fileName, QStringLiteral("Cluster Flow Rate History"), History::ClusterFlowRate);
}

void Kernel::exportHistoryWorker(const char* title, const char* fileName, const double& startTime,
                                 bool globalCoordinates, bool* cancel) {
    HistoryExport(*this).writeTable(title, fileName, startTime, globalCoordinates, cancel);
}

void Kernel::exportHistoryTypeWorker(const QString& fileName, const QString& kindName, int kind) {
    HistoryExport(*this).writeKind(fileName, kindName, kind);
}

void Kernel::exportDispHistory(const char* title, const char* fileName) {
    HistoryExport(*this).writeDisplacements(title, fileName);
}

void Kernel::createMaxValueFile(const int& kind, const QString& label, const QString& fileName) {
    PeakValueFiles(*this).write(kind, label, fileName);
}

QStringList Kernel::createParamResults(const QString& path, bool includePeakPressure, bool includeFractureArea) const {
    return PeakValueFiles::paramResults(path, includePeakPressure, includeFractureArea);
}

bool Kernel::postProcessExecute(const PostProcess& post, const QString& folder, const QString& name,
                                PostProcessBatch* batch) {
    return PostProcessRun(*this).execute(post, folder, name, batch);
}

bool Kernel::getExportGridCentroids(const Vector3<double>& origin, double angle, const QString& fileName,
                                    bool fieldUnits, ExportGridCells& cells, bool* cancel) {
    return ExportGridReader(*this).centroids(origin, angle, fileName, fieldUnits, cells, cancel);
}

bool Kernel::checkFile(const QString& fileName, QString& error, QFile* file) const {
    return ExportGridReader::checkFile(fileName, error, file);
}

int Kernel::countLine(QFile& file, bool* cancel) const { return ExportGridReader::countLine(file, cancel); }

bool Kernel::readDepleationGridFileHeader(QString& error, QFile& file, int* nx, int* ny, int* nz, bool* cancel) {
    return DepletionGridReader(*this).header(error, file, nx, ny, nz, cancel);
}

bool Kernel::readDepletionGridFile(QString& error, QFile& file, const Vector3<double>& origin, double angle,
                                   bool fieldUnits, QVector<QPair<Hexahedron, double>>& zones, int* nx, int* ny,
                                   int* nz, double* sizeX, double* sizeY, double* sizeZ, DCube& extent, double* firstX,
                                   double* firstY, double* firstZ) {
    return DepletionGridReader(*this).grid(error, file, origin, angle, fieldUnits, zones, nx, ny, nz, sizeX, sizeY,
                                           sizeZ, extent, firstX, firstY, firstZ);
}

bool Kernel::readDepletionPressureFile(QString& error, QFile& file, double factor,
                                       QVector<QPair<Hexahedron, double>>& zones) {
    return DepletionGridReader(*this).pressures(error, file, factor, zones);
}

void Kernel::checkExportGridStatus(bool* cancel, int progress) { GridFileWriter::progress(cancel, progress); }

QString Kernel::createGridFile(const QString& fileName, bool globalCoordinates, DCube& extent, double edge,
                               bool divideBySeam, bool* cancel) {
    return GridFileWriter(*this).write(fileName, globalCoordinates, extent, edge, divideBySeam, cancel);
}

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

void Kernel::exportMicrocrackTable(const QString& fileName, const MicrocrackTableSettings& settings, bool* cancel) {
    MicrocrackTableExport(*this, settings).write(fileName, cancel);
}

int Kernel::exportMicrocracksCSVSpringsMain(QTextStream& out, const ILattice* lattice, const Vector3<double>& reference,
                                            const double& rotation, bool connectedOnly, bool proppedOnly,
                                            const double& apertureCap, bool useThreshold, const double& threshold,
                                            bool quoteTexts, bool* cancel) {
    return MicrocrackTableExport(
               *this, {reference, rotation, connectedOnly, proppedOnly, apertureCap, false, threshold, quoteTexts})
        .rows(out, nullptr, lattice, nullptr, useThreshold, cancel);
}

int Kernel::exportMicrocracksCSVSpringsSB(QTextStream& out, const ILattice* lattice, const IGrid* grid,
                                          const Vector3<double>& reference, const double& rotation, bool connectedOnly,
                                          bool proppedOnly, const double& apertureCap, bool useThreshold,
                                          const double& threshold, bool quoteTexts, bool* cancel) {
    return MicrocrackTableExport(
               *this, {reference, rotation, connectedOnly, proppedOnly, apertureCap, true, threshold, quoteTexts})
        .rows(out, nullptr, lattice, grid, useThreshold, cancel);
}

void Kernel::exportMicrocrackFracmanFile(const QString& fileName, const FracmanMicrocrackSettings& settings,
                                         bool* cancel) {
    FracmanExport(*this).writeMicrocracks(fileName, settings, cancel);
}

bool Kernel::exportMicrocracksToFracmanFromMain(QByteArray& rows, const ILattice* lattice, bool connectedOnly,
                                                bool proppedOnly, const double& apertureCap, bool useThreshold,
                                                const double& threshold, bool includeNaturalFractures, bool* cancel) {
    int64_t count = 0;
    return FracmanExport(*this).fractures(
        rows, count, lattice, nullptr,
        {connectedOnly, proppedOnly, apertureCap, false, threshold, includeNaturalFractures}, useThreshold, cancel);
}

bool Kernel::exportMicrocracksToFracmanFromSB(QByteArray& rows, const ILattice* lattice, const IGrid* grid,
                                              bool connectedOnly, bool proppedOnly, const double& apertureCap,
                                              bool useThreshold, const double& threshold, bool includeNaturalFractures,
                                              bool* cancel) {
    int64_t count = 0;
    return FracmanExport(*this).fractures(
        rows, count, lattice, grid, {connectedOnly, proppedOnly, apertureCap, true, threshold, includeNaturalFractures},
        useThreshold, cancel);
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
