#pragma once
// FracMan ASCII fracture files: the microcracks (broken springs; with
// includeNaturalFractures also springs carrying a fluid element) of the
// main lattice or of the sub-lattice, each a square across its spring, in
// global coordinates; and the statistical, FracMan and rectangular joint
// sets of the model description. Lengths in metres in both unit systems,
// the aperture in inches in field units. A split run gathers the fractures
// each rank owns (by spring midpoint) to rank 0, which numbers them in
// global spring order. A failed write leaves the earlier file.

#include "exports/ExportSession.h"
#include "exports/ExportSettings.h"

#include <QByteArray>

namespace morvellattice {

class ILattice;
class IGrid;

class FracmanExport {
public:
    explicit FracmanExport(IExportKernel& kernel) : session_(kernel) {}
    void writeMicrocracks(const QString& fileName, const FracmanMicrocrackSettings& settings, bool* cancel) const;
    void writeJointSets(const QString& fileName, bool useGlobalCoordinates, bool* cancel) const;
    // The fracture bodies (number left out) of the selected springs of the
    // walk (sub-lattice when grid is given), keyed as SpringWalk.h keys
    // them (the one-process order of the springs, or zone and list place),
    // and their count added to count; false when cancelled.
    bool fractures(QByteArray& rows, int64_t& count, const ILattice* lattice, const IGrid* grid,
                   const FracmanMicrocrackSettings& settings, bool useThreshold, bool* cancel) const;

private:
    ExportSession session_;
};

} // namespace morvellattice
