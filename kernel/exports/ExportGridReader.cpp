// The export grid reader: "C GRID BLOCK" records of a corner-point block
// file read into cell centroids with their (I, J, K) indices, and the file
// checks and line count every grid-file reader of the kernel shares.

#include "exports/ExportGridReader.h"

#include "exports/GridTokens.h"
#include "exports/RankGather.h"
#include "exports/ReadBudget.h"

#include "geometry/Hexahedron.h"
#include "geometry/Util.h"
#include "model/UnitFactors.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace morvellattice {

namespace {

// A cell read: its centroid and indices, twice (the array grows by doubling).
constexpr uint64_t bytesPerCell = 2 * sizeof(QPair<DVect3, IVect3>);

// Export-grid cells as bytes (centroid, then indices, per cell) and back.
QByteArray cellBytes(const ExportGridCells& cells) {
    QByteArray bytes;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double c[3] = {cells[i].first.x(), cells[i].first.y(), cells[i].first.z()};
        const int32_t ijk[3] = {cells[i].second.x(), cells[i].second.y(), cells[i].second.z()};
        // Each cell takes 36 bytes, three 8-byte doubles and then three 4-byte integers, in the
        // machine's own byte order and with no padding. cellsFrom reads this same layout, so a
        // change to one needs the same change in the other.
        bytes.append(reinterpret_cast<const char*>(c), sizeof c);
        bytes.append(reinterpret_cast<const char*>(ijk), sizeof ijk);
    }
    return bytes;
}

ExportGridCells cellsFrom(const QByteArray& bytes) {
    ExportGridCells cells;
    constexpr int cell = 3 * sizeof(double) + 3 * sizeof(int32_t);
    // Whole cells only are decoded: 72 bytes give cells at offsets 0 and 36, an empty array gives
    // none, and a tail shorter than 36 bytes is dropped.
    for (int at = 0; at + cell <= bytes.size(); at += cell) {
        double c[3];
        int32_t ijk[3];
        // Copied rather than read through a cast pointer, since the second cell starts at byte 36,
        // which is not a multiple of 8 as a double may need.
        std::memcpy(c, bytes.constData() + at, sizeof c);
        std::memcpy(ijk, bytes.constData() + at + sizeof c, sizeof ijk);
        cells.push_back(qMakePair(DVect3(c[0], c[1], c[2]), IVect3(ijk[0], ijk[1], ijk[2])));
    }
    return cells;
}

} // namespace

bool ExportGridReader::checkFile(const QString& fileName, QString& error, QFile* file) {
    if (!QFileInfo(fileName).exists()) {
        error = QStringLiteral("\tUnable to read file '%1'. File does not exist.").arg(fileName);
        return false;
    }
    file->setFileName(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        error = QStringLiteral("\tUnable to open file '%1'.").arg(fileName);
        return false;
    }
    // peek leaves the position where it is, so a caller still reads from the first byte after this
    // test.
    if (file->peek(4).size() < 4) {
        error = QStringLiteral("\tUnable to read from file '%1'.").arg(file->fileName());
        return false;
    }
    return true;
}

int ExportGridReader::countLine(QFile& file, bool* cancel) {
    QDataStream stream(&file);
    int count = 0;
    for (;; ++count) {
        if (stream.atEnd()) break;
        // The flag is looked at before the first line and then every 10000 lines, after pending
        // events have run so that they can set it. A cancelled count looks like a complete one, so
        // the caller has to test the flag itself, as centroids does.
        if (count % 10000 == 0) {
            QCoreApplication::processEvents();
            if (cancel && *cancel) break;
        }
        gridfile::readLine(stream, 0);
    }
    return count;
}

bool ExportGridReader::centroids(const Vector3<double>& origin, double angle, const QString& fileName, bool fieldUnits,
                                 ExportGridCells& cells, bool* cancel) const {
    session_.status(QStringLiteral("Processing 'export grid file %1'.").arg(fileName), 0);
    session_.begun(fileName);
    // Shows the reason and keeps it as the outcome in one step; the false it returns lets each
    // failing branch leave with a single return.
    auto refuse = [this](const QString& text, int progress) {
        session_.status(text, progress);
        session_.failed(text);
        return false;
    };
    const double radians = angle * units::degreesToRadians;
    const double s = std::sin(radians), c = std::cos(radians);
    // a clockwise (negative) rotation is turned as well as an anticlockwise one
    const bool turn = std::fabs(radians) > 1e-14;
    const double unit = units::factorFor(fieldUnits, units::metresPerFoot);

    QFile file;
    QString error;
    if (!checkFile(fileName, error, &file)) return refuse(error, 0);
    session_.status(QStringLiteral("\tPlease wait, checking number of lines on grid file %1...").arg(fileName), 0);
    const int lineCount = countLine(file, cancel);
    if (cancel && *cancel) return refuse(ExportSession::canceledText(), 0);
    session_.resetProgress(lineCount);
    if (lineCount != 0) {
        session_.status(QStringLiteral("\tStart reading grid file %1. File has %L2 lines").arg(fileName).arg(lineCount),
                        0);
        QCoreApplication::processEvents();
    }

    const unsigned step = lineCount < 5000 ? 1000u : 5000u;
    // countLine has moved the file to its end, so without this rewind the second pass would find
    // no block.
    file.seek(0);
    QDataStream stream(&file);
    unsigned lines = 0;
    QStringList tokens;
    gridfile::readGridTokens(tokens, stream, lines, false);
    DCube fileBounds;
    bool found = false;
    ReadBudget budget(fileName, bytesPerCell, QStringLiteral("grid blocks"));
    for (;;) {
        if (lines % step == 0 && !session_.progressPoint(static_cast<int>(lines), cancel)) {
            session_.failed(ExportSession::canceledText()); // shown by the progress point
            return false;
        }
        // The end is tested before the tokens in hand are examined. A block header left there
        // would have no vertex lines after it, so no complete block is lost.
        if (stream.atEnd()) {
            if (!found)
                return refuse(QStringLiteral("\tReached end of file. Unable to find pattern 'GRID BLOCK' on file "
                                             "%1.\n\t%2 lines read")
                                  .arg(fileName)
                                  .arg(lines),
                              100);
            // The bounds were gathered from the blocks as the file gives them, so the reported
            // range is in metres but without the origin shift and the turn that the cells have
            // had.
            const DVect3 low = fileBounds.lower() * unit;
            const DVect3 high = fileBounds.upper() * unit;
            session_.status(QStringLiteral("Finished parsing grid file %1. Read %L2 lines. Created %3 zones\nFrom "
                                           "%4,%5,%6 to %7,%8,%9")
                                .arg(fileName)
                                .arg(lines)
                                .arg(static_cast<qulonglong>(cells.size()))
                                .arg(low.x(), 0, 'f', 3)
                                .arg(low.y(), 0, 'f', 3)
                                .arg(low.z(), 0, 'f', 3)
                                .arg(high.x(), 0, 'f', 3)
                                .arg(high.y(), 0, 'f', 3)
                                .arg(high.z(), 0, 'f', 3),
                            100);
            session_.written();
            return true;
        }
        if (gridfile::isBlockHeader(tokens)) {
            // Asked before the block is read, for the count the array would then have. Cells the
            // caller already had in the array count too, and those appended before a refusal stay
            // in it.
            if (!budget.admits(uint64_t(cells.size()) + 1)) return refuse(QStringLiteral("\t") + budget.refusal(), 100);
            // I, J and K are the tokens at positions 5, 8 and 11 counted from zero, so this needs
            // isBlockHeader to accept only lines of at least twelve tokens.
            const IVect3 ijk(gridfile::toInt(tokens[5]), gridfile::toInt(tokens[8]), gridfile::toInt(tokens[11]));
            Hexahedron block;
            for (int l = 0; l < 4; ++l) {
                gridfile::readGridTokens(tokens, stream, lines, false);
                // Four lines of two vertices make the eight corners. One line with more or fewer
                // than six values refuses the whole file, because the corners after it could no
                // longer be matched to their block.
                if (tokens.size() != 6)
                    return refuse(
                        QStringLiteral("\tError reading file %1, line %2. Expecting 6 values to populate 2 vertices.")
                            .arg(fileName)
                            .arg(lines),
                        100);
                for (int v = 0; v < 6; v += 3)
                    block.addVertex(DVect3(gridfile::toDouble(tokens[v]), gridfile::toDouble(tokens[v + 1]),
                                           gridfile::toDouble(tokens[v + 2])));
            }
            // The order matters: the origin is in file units, so it is subtracted before scaling,
            // and the turn is about that origin. For a file in feet, a centroid at x = 1100 with
            // the origin at x = 1000 and no turn becomes 100 ft, stored as 30.48 m.
            DVect3 centre = block.centroid() - origin;
            if (turn) Util::rotateZ(s, c, centre, false);
            cells.push_back(qMakePair(centre * unit, ijk));
            fileBounds.expand(block.bounds);
            found = true;
        }
        gridfile::readGridTokens(tokens, stream, lines, false);
    }
}

QString ExportGridReader::centroidsFromRankZero(const QString& fileName, ExportGridCells& cells, bool* cancel) const {
    const RankGather ranks(session_.domain());
    QString unread;
    // An unread file must leave a non-empty text here, since emptiness is what signals success
    // below; hence the fallback when no reason was kept.
    if (ranks.writer() && !centroids(DVect3(0.0), 0.0, fileName, false, cells, cancel))
        unread = session_.kernel().exportFailure().isEmpty() ? QStringLiteral("it cannot be read")
                                                             : session_.kernel().exportFailure();
    if (!ranks.split()) return unread;
    // anyRank stands first so that every rank makes the collective call. With the operands
    // swapped, a failed rank 0 would skip it and the others would wait.
    if (ranks.anyRank(!unread.isEmpty()) && unread.isEmpty())
        unread = QStringLiteral("it was not read on the first process");
    // By now unread is empty on all ranks or on none, so they enter the broadcast together. It
    // replaces the contents of cells, on rank 0 as well, whereas a single process keeps what
    // centroids appended.
    if (unread.isEmpty()) cells = cellsFrom(ranks.fromRankZero(cellBytes(cells)));
    return unread;
}

} // namespace morvellattice
