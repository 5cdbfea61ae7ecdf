#pragma once
// The export grid reader: the cells of a "C GRID BLOCK" file as block
// centroids with their (I, J, K) indices, and the file check and line
// count every grid-file reader shares. The grid holds only what the file's
// blocks make (never a count or an extent it states); a file whose blocks
// would take more than half the machine's memory is refused (ReadBudget).

#include "exports/ExportGridCells.h"
#include "exports/ExportSession.h"

#include <QFile>

namespace morvellattice {

class ExportGridReader {
public:
    explicit ExportGridReader(IExportKernel& kernel) : session_(kernel) {}
    // Appends one cell per block of fileName: the centroid relative to
    // origin (file units), turned by angle (degrees) about the vertical,
    // times 0.3048 when the file is in feet. True when a block was read and
    // the end reached; false (reported, the reason kept for
    // Kernel::exportFailure) on a failure or cancel.
    bool centroids(const Vector3<double>& origin, double angle, const QString& fileName, bool fieldUnits,
                   ExportGridCells& cells, bool* cancel) const;
    // The cells of fileName (no origin, no turn, metres) read by rank 0 and,
    // in a split run, broadcast to every rank (collective there). Empty, or
    // why they were not read, on every rank.
    QString centroidsFromRankZero(const QString& fileName, ExportGridCells& cells, bool* cancel) const;
    // Opens file (named fileName) read-only and leaves it open; true when it
    // exists, opens and holds at least 4 bytes, else false with error set.
    static bool checkFile(const QString& fileName, QString& error, QFile* file);
    // Lines from the file's position to its end (the count reached on cancel).
    static int countLine(QFile& file, bool* cancel);

private:
    ExportSession session_;
};

} // namespace morvellattice
