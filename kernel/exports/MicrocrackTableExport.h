#pragma once
// The microcrack table: one CSV line per broken spring of the main lattice
// or of the sub-lattice, filtered by fluid connection, conductivity and
// (sub-lattice only) connectivity threshold, with location relative to the
// settings' reference point and turned by their rotation (degrees) about
// the vertical, layer, orientation and fluid state. A split run: every rank
// formats the lines of the springs it owns (by midpoint) and rank 0 writes
// them all, in the one-process order of the springs (main lattice; see
// SpringWalk.h) or by zone, rank and place in the zone's list
// (sub-lattice). Reports through the kernel's status;
// the outcome is kept for Kernel::exportFailure.

#include "exports/ExportSession.h"
#include "exports/ExportSettings.h"

#include <QByteArray>
#include <QTextStream>

namespace morvellattice {

class ILattice;
class IGrid;
class ISpring;

class MicrocrackTableExport {
public:
    MicrocrackTableExport(IExportKernel& kernel, const MicrocrackTableSettings& settings)
        : session_(kernel), settings_(settings) {}
    void write(const QString& fileName, bool* cancel) const;
    // The lines of the walk (sub-lattice when grid is given, else the main
    // lattice; the threshold applies when asked): their count, or -1 when
    // the walk was cancelled or stopped (a broken spring of the main lattice
    // without a fluid element, a model no longer ready). With keyed given
    // (a split run) each line is appended there by RankGather::appendRow
    // under its walk key, without its line break, instead of written to out.
    int rows(QTextStream& out, QByteArray* keyed, const ILattice* lattice, const IGrid* grid, bool useThreshold,
             bool* cancel) const;

private:
    void line(QTextStream& out, const ILattice* lattice, const ISpring* spring, const double& density,
              const double& apertureCap, const QString& layer, const Vector3<double>& location, const double& dip,
              const double& dipDirection, const QString& key) const;

    ExportSession session_;
    MicrocrackTableSettings settings_;
};

} // namespace morvellattice
