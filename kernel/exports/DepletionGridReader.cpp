// The depletion grid and pressure files of the batch reset step: hexahedral
// zones read from "C GRID BLOCK" records (with an optional "ROOT" dimension
// line), and one pressure drop per zone read from an "ARRAY" file.

#include "exports/DepletionGridReader.h"

#include "exports/GridTokens.h"
#include "exports/ReadBudget.h"

#include "geometry/Hexahedron.h"
#include "geometry/Util.h"
#include "model/UnitFactors.h"

#include <QDataStream>
#include <QFile>

#include <cmath>

namespace morvellattice {

namespace {

// A zone read: its record twice (the vector grows by doubling), its eight
// corners, and its share of the cell space the depletion builds over the
// zones: at most eight cells, each a set of zone numbers.
constexpr uint64_t bytesPerZone = 2 * sizeof(QPair<Hexahedron, double>) + 8 * sizeof(DVect3) + 8 * 64 + 8 * 32;

// The three dimensions are then read from tokens 2, 3 and 4, which the size test guarantees to
// exist.
bool isDimensionLine(const QStringList& tokens) { return tokens.size() == 5 && tokens[1] == QLatin1String("ROOT"); }

// Headers and comments of a pressure file: "ARRAY" in any case, a first
// token beginning with a capital P, a lone "C", or no token at all.
bool isSkippedPressureLine(const QStringList& tokens) {
    // Must come first, as front() needs a list that is not empty.
    if (tokens.isEmpty()) return true;
    const QString& first = tokens.front();
    return first.contains(QLatin1String("ARRAY"), Qt::CaseInsensitive) || first.startsWith(QLatin1Char('P')) ||
           first == QLatin1String("C");
}

} // namespace

// Looks for the grid dimensions ahead of the first zone. True means they were found and the file
// stands after their line. False has two meanings: with error set, the search was cancelled or ran
// to the end of the file; with error left alone, a block header came first and the file is back at
// its start, ready for the zones to be read without dimensions.
bool DepletionGridReader::header(QString& error, QFile& file, int* nx, int* ny, int* nz, bool* cancel) const {
    file.seek(0);
    *nx = *ny = *nz = 0;
    QDataStream stream(&file);
    unsigned lines = 0;
    QStringList tokens;
    gridfile::readGridTokens(tokens, stream, lines, false);
    for (;;) {
        if (lines % 10000 == 0 && !session_.progressPoint(static_cast<int>(lines), cancel)) {
            error = ExportSession::canceledText();
            return false;
        }
        if (stream.atEnd()) {
            error = QStringLiteral("\tReached end of file %1. Unable to find patterns 'ROOT', 'GRID' and 'BLOCK' on "
                                   "file. This file is not in the proper format\n\t%2 lines read")
                        .arg(file.fileName())
                        .arg(lines);
            session_.status(error, 100);
            return false;
        }
        if (gridfile::isBlockHeader(tokens)) {
            // The header just read belongs to the first zone, so the file is rewound for grid() to
            // meet it again.
            file.seek(0);
            return false;
        }
        if (isDimensionLine(tokens)) {
            *nx = gridfile::toInt(tokens[2]);
            *ny = gridfile::toInt(tokens[3]);
            *nz = gridfile::toInt(tokens[4]);
            return true;
        }
        gridfile::readGridTokens(tokens, stream, lines, false);
    }
}

// Reads the zones in file order, bringing each corner into the model frame: scaled to metres when
// fieldUnits is set, moved by the origin, then turned about z. The zone list, the extent and the
// three sizes are added to and not reset here, so the caller must pass them in with suitable
// starting values. The text in error is also filled on success, with a summary, so only the return
// value tells success from failure.
bool DepletionGridReader::grid(QString& error, QFile& file, const Vector3<double>& origin, double angle,
                               bool fieldUnits, QVector<QPair<Hexahedron, double>>& zones, int* nx, int* ny, int* nz,
                               double* sizeX, double* sizeY, double* sizeZ, DCube& extent, double* firstX,
                               double* firstY, double* firstZ) const {
    const double unit = units::factorFor(fieldUnits, units::metresPerFoot);
    // The origin is scaled like the corners, so it must be given in the units of the file.
    const DVect3 shift = origin * unit;
    const double radians = angle * units::degreesToRadians;
    const double s = std::sin(radians), c = std::cos(radians);
    // a clockwise (negative) rotation is turned as well as an anticlockwise one
    const bool turn = std::fabs(angle) > 1e-14;

    bool neverCancel = false;
    const bool dimensions = header(error, file, nx, ny, nz, &neverCancel);
    // QDataStream keeps no read-ahead of its own, so this second stream goes on exactly where
    // header() left the file.
    QDataStream stream(&file);
    // Counting starts again here, so line numbers in the messages below do not include the lines
    // header() consumed.
    unsigned lines = 0;
    int64_t count = 0;
    bool found = false;
    ReadBudget budget(file.fileName(), bytesPerZone, QStringLiteral("zones"));
    bool firstCorner = true;
    QStringList tokens;
    gridfile::readGridTokens(tokens, stream, lines, false);
    for (;;) {
        if (lines % 10000 == 0) session_.progressPoint(static_cast<int>(lines), nullptr);
        if (stream.atEnd()) break;
        if (gridfile::isBlockHeader(tokens)) {
            // With commas not counted as tokens, "C GRID BLOCK: I = 4 , J = 2 , K = 7" has its
            // numbers at positions 5, 8 and 11.
            const int i = gridfile::toInt(tokens[5]), j = gridfile::toInt(tokens[8]), k = gridfile::toInt(tokens[11]);
            // Without a dimension line the indices of the latest zone stand as the dimensions. The
            // count check at the end therefore needs the last zone to carry the highest indices: a
            // last block of 10, 5, 3 calls for 150 zones.
            if (!dimensions) {
                *nx = i;
                *ny = j;
                *nz = k;
            } else if (*nx < i || *ny < j || *nz < k) {
                error = QStringLiteral("\tError on file %1. Zone ijk coordinates are greater than grid dimensions\n:"
                                       "\tGrid dimensions NX= %2 NY= %3  NX= %4\n\tZone ijk coordinates i=%5 j=%6  "
                                       "i=%7\n\t%8 lines read")
                            .arg(file.fileName())
                            .arg(*nx)
                            .arg(*ny)
                            .arg(*nz)
                            .arg(i)
                            .arg(j)
                            .arg(k)
                            .arg(lines);
                session_.status(error, 100);
                return false;
            }
            // Asked before the zone is read and appended, so a grid over the budget is refused
            // before the list grows further. The size includes zones already in the list on entry.
            if (!budget.admits(uint64_t(zones.size()) + 1)) {
                error = QStringLiteral("\t") + budget.refusal();
                session_.status(error, 100);
                return false;
            }
            Hexahedron zone;
            // Four lines with two corners each make up the eight corners.
            for (int l = 0; l < 4; ++l) {
                gridfile::readGridTokens(tokens, stream, lines, false);
                if (tokens.size() != 6) {
                    error = QStringLiteral("\tError reading file %1, line %2. Expecting 6 values to populate 2 "
                                           "vertices.")
                                .arg(file.fileName())
                                .arg(lines);
                    session_.status(error, 100);
                    return false;
                }
                for (int v = 0; v < 6; v += 3) {
                    DVect3 p(gridfile::toDouble(tokens[v]), gridfile::toDouble(tokens[v + 1]),
                             gridfile::toDouble(tokens[v + 2]));
                    p *= unit;
                    // Taken after the unit scaling but before the shift and the turn, so the
                    // caller gets the first corner in the coordinates of the file, in metres.
                    if (firstCorner) {
                        *firstX = p.x();
                        *firstY = p.y();
                        *firstZ = p.z();
                        firstCorner = false;
                    }
                    // The shift comes before the turn, which makes the origin the centre of
                    // rotation.
                    p -= shift;
                    if (turn) Util::rotateZ(s, c, p, false);
                    zone.addVertex(p);
                    extent.expand(p);
                }
            }
            // Measured on the corners after the turn, so the sizes are along the model axes. Each
            // one is the largest over the zones, and the three may come from different zones.
            const DVect3 size = zone.bounds.size();
            *sizeX = std::max(*sizeX, size.x());
            *sizeY = std::max(*sizeY, size.y());
            *sizeZ = std::max(*sizeZ, size.z());
            // The pressure drop starts at 0 and is filled in by pressures(), which relies on this
            // order.
            zones.append(qMakePair(zone, 0.0));
            ++count;
            found = true;
        }
        gridfile::readGridTokens(tokens, stream, lines, false);
    }
    if (!found) {
        error =
            QStringLiteral("\tReached end of file. Unable to find pattern 'GRID BLOCK' on file %1.\n\t%2 lines read")
                .arg(file.fileName())
                .arg(lines);
        session_.status(error, 100);
        return false;
    }
    // The product is taken in 64 bits: 2000 x 2000 x 1000 is 4e9, more than an int holds. Zones
    // are compared by number only, so a repeated index is not noticed here.
    if (int64_t(*nx) * int64_t(*ny) * int64_t(*nz) != count) {
        error =
            QStringLiteral("\tError reading file %1. Finished reading %L2 lines. The number of zones read (%L3) does "
                           "not match the number of zones read on the file header: NX=%4 NY=%5 NZ=%6 ")
                .arg(file.fileName())
                .arg(lines)
                .arg(static_cast<qlonglong>(count))
                .arg(*nx)
                .arg(*ny)
                .arg(*nz);
        session_.status(error, 100);
        return false;
    }
    error = QStringLiteral("\tFinished parsing grid file %1. Read %L2 lines. Created %L3 zones\n\tGrid extent from "
                           "%4,%5,%6 to %7,%8,%9")
                .arg(file.fileName())
                .arg(lines)
                .arg(static_cast<qlonglong>(count))
                .arg(extent.lower().x(), 0, 'f', 3)
                .arg(extent.lower().y(), 0, 'f', 3)
                .arg(extent.lower().z(), 0, 'f', 3)
                .arg(extent.upper().x(), 0, 'f', 3)
                .arg(extent.upper().y(), 0, 'f', 3)
                .arg(extent.upper().z(), 0, 'f', 3);
    session_.status(error, 100);
    return true;
}

// Gives the n-th value of the file to the n-th zone, however the values are split into lines, so
// the file must list them in the zone order of the grid file. Reading starts at the current file
// position. Each value is multiplied by factor. As in grid(), error also carries the summary of a
// successful read.
bool DepletionGridReader::pressures(QString& error, QFile& file, double factor,
                                    QVector<QPair<Hexahedron, double>>& zones) const {
    QDataStream stream(&file);
    unsigned lines = 0;
    QStringList tokens;
    gridfile::readGridTokens(tokens, stream, lines, false);
    int64_t values = 0;
    bool noData = true;
    const int64_t zoneCount = zones.size();
    for (;;) {
        if (lines % 10000 == 0) session_.progressPoint(static_cast<int>(lines), nullptr);
        // Both conditions are needed: at the end of the file the last line may still wait in
        // tokens, and an empty line further up is only skipped.
        if (stream.atEnd() && tokens.isEmpty()) {
            if (noData) {
                error = QStringLiteral("\tReached end of file. Unable to find data on file %1.\n\t%2 lines read")
                            .arg(file.fileName())
                            .arg(lines);
                session_.status(error, 100);
                return false;
            }
            break;
        }
        if (isSkippedPressureLine(tokens)) {
            gridfile::readGridTokens(tokens, stream, lines, false);
            continue;
        }
        bool pastZones = false;
        // With 5 zones and two lines of 3 values, the second line has targets 3, 4 and 5; the
        // first two are stored and the third sets pastZones.
        for (int t = 0; t < tokens.size(); ++t) {
            const int64_t target = values + t;
            if (target < zoneCount)
                zones[int(target)].second = gridfile::toDouble(tokens[t]) * factor;
            else
                pastZones = true;
        }
        // Surplus values of the line are counted too, so the total reported may exceed the number
        // of zones, 6 against 5 in that case.
        values += tokens.size();
        noData = false;
        if (pastZones) {
            // Nothing is left to discard when the surplus stands on the last line, so the ordinary
            // summary below is used.
            if (stream.atEnd()) break;
            // The rest is read only to count its lines for the message; a separate counter keeps
            // them apart from those already used.
            unsigned remaining = 0;
            QStringList rest;
            while (!stream.atEnd())
                gridfile::readGridTokens(rest, stream, remaining, false);
            lines += remaining;
            error = QStringLiteral("\tATTENTION: Read %L1 lines from file %2.\n\tNumber of zones read (%L3) on grid "
                                   "file.\n\tNumber of pressure drop values read on this file: %L4.\n\tDiscarding the "
                                   "remainder %L5 lines of the file.")
                        .arg(lines)
                        .arg(file.fileName())
                        .arg(static_cast<qlonglong>(zoneCount))
                        .arg(static_cast<qlonglong>(values))
                        .arg(remaining);
            session_.status(error, 100);
            // Still a success, because each zone has its value by now.
            return true;
        }
        gridfile::readGridTokens(tokens, stream, lines, false);
    }
    // Too few values bring a notice but not a failure: the zones beyond the last value keep the
    // pressure drop they came in with, which is 0 after grid().
    if (values < zoneCount)
        error = QStringLiteral("\tATTENTION: Read %L1 lines from file %2. The number of zones read (%L3) on grid file "
                               "does not match the number of pressure drop values read on this file: %L4")
                    .arg(lines)
                    .arg(file.fileName())
                    .arg(static_cast<qlonglong>(zoneCount))
                    .arg(static_cast<qlonglong>(values));
    else
        error = QStringLiteral("\tFinished parsing grid file %1. Read %L2 lines. Read %L3 values.\n")
                    .arg(file.fileName())
                    .arg(lines)
                    .arg(static_cast<qlonglong>(values));
    session_.status(error, 100);
    return true;
}

} // namespace morvellattice
