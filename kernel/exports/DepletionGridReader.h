#pragma once
// The depletion grid and pressure files of the batch reset step:
// hexahedral zones read from "C GRID BLOCK" records (with an optional
// "ROOT" dimension line), and one pressure drop per zone read from an
// "ARRAY" file. Progress and refusals go to the kernel's status.

#include "exports/ExportSession.h"

#include "gorsk/Vector.h"

#include <QFile>
#include <QPair>
#include <QVector>

namespace morvellattice {

class Hexahedron;

class DepletionGridReader {
public:
    explicit DepletionGridReader(IExportKernel& kernel) : session_(kernel) {}
    // Looks for a "ROOT" dimension line before the first block: true with
    // NX, NY, NZ read and the file after that line; false (file at its
    // start) at a block; false with error at the end or on cancel.
    bool header(QString& error, QFile& file, int* nx, int* ny, int* nz, bool* cancel) const;
    // Appends one (zone, 0.0) per block, corners in metres relative to
    // origin and turned by angle (degrees); raises the largest zone sizes,
    // widens extent, sets the first corner (m, unshifted). Outcome in error.
    bool grid(QString& error, QFile& file, const Vector3<double>& origin, double angle, bool fieldUnits,
              QVector<QPair<Hexahedron, double>>& zones, int* nx, int* ny, int* nz, double* sizeX, double* sizeY,
              double* sizeZ, DCube& extent, double* firstX, double* firstY, double* firstZ) const;
    // Sets the value of zone n to the n-th number of the file times factor.
    bool pressures(QString& error, QFile& file, double factor, QVector<QPair<Hexahedron, double>>& zones) const;

private:
    ExportSession session_;
};

} // namespace morvellattice
