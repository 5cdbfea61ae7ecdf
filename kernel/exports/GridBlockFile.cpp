/*
 * Scans a text for block header lines, skips other lines between blocks and reads the four lines
 * after each header as eight corner points. LineReader supplies split lines of bounded length and
 * the line number for messages. An empty string means success, any other an error; the blocks are
 * swapped into the caller's list only at the end, so a failed read leaves that list as it was.
 */
#include "exports/GridBlockFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace morvellattice {

namespace {

// Corner of each of the eight points of a block, in file order.
constexpr int cornerOfPoint[8] = {7, 5, 4, 6, 3, 1, 0, 2};

// The lines of a device, counted from 1, each split into its fields.
class LineReader {
public:
    LineReader(QIODevice& device, const QString& fileName) : device_(device), fileName_(fileName) {}

    // False at the end; error set when the line is too long.
    bool next(QStringList& fields, QString& error) {
        // False means either the end or a line that is too long, told apart by error alone, so
        // callers have to look at it.
        fields.clear();
        if (device_.atEnd()) return false;
        const QByteArray line = device_.readLine(GridBlockFile::maxLineLength + 2);
        ++number_;
        // With a limit of 10, ten characters and a newline (11 bytes) pass, while eleven
        // characters fail with or without a newline.
        if (line.size() > GridBlockFile::maxLineLength + 1 ||
            (line.size() == GridBlockFile::maxLineLength + 1 && !line.endsWith('\n'))) {
            error = QStringLiteral("Error reading file %1, line %2. The line is longer than %3 characters.")
                        .arg(fileName_)
                        .arg(number_)
                        .arg(GridBlockFile::maxLineLength);
            return false;
        }
        // Empty parts are dropped, so "1,,2" gives two fields, not three.
        static const QRegularExpression separators(QStringLiteral("(\\s+)|(,)|(;)"));
        fields = QString::fromLatin1(line).trimmed().split(separators, Qt::SkipEmptyParts);
        return true;
    }
    int64_t number() const { return number_; }

private:
    QIODevice& device_;
    const QString& fileName_;
    int64_t number_ = 0;
};

// Exactly 12 fields are needed because the indices are taken from 5, 8 and 11, as in "# GRID
// BLOCK: I = 3 J = 4 K = 5".
bool isHeader(const QStringList& f) {
    return f.size() == 12 && f[1] == QLatin1String("GRID") && f[2] == QLatin1String("BLOCK:");
}

} // namespace

QString GridBlockFile::read(const QString& path, std::vector<Block>& blocks) {
    if (!QFileInfo::exists(path))
        return QStringLiteral("Unable to read 'export grid file %1'. File does not exist.").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("Unable to open file %1.").arg(path);
    return read(file, path, blocks);
}

QString GridBlockFile::read(QIODevice& device, const QString& fileName, std::vector<Block>& blocks) {
    // peek() does not move the position, so the first line is still read whole.
    if (device.peek(4).size() < 4) return QStringLiteral("Unable to read from file %1.").arg(fileName);
    std::vector<Block> read;
    LineReader lines(device, fileName);
    QStringList fields;
    QString error;
    const auto lineError = [&](const QString& what) {
        return QStringLiteral("Error reading file %1, line %2. %3").arg(fileName).arg(lines.number()).arg(what);
    };
    while (lines.next(fields, error)) {
        if (!isHeader(fields)) continue;
        // Tested before the block is added, so exactly maxBlocks blocks are accepted.
        if (int64_t(read.size()) >= maxBlocks)
            return lineError(QStringLiteral("More than %1 grid blocks.").arg(maxBlocks));
        Block b;
        bool ok[3] = {false, false, false};
        b.i = fields[5].toInt(&ok[0]);
        b.j = fields[8].toInt(&ok[1]);
        b.k = fields[11].toInt(&ok[2]);
        if (!ok[0] || !ok[1] || !ok[2]) return lineError(QStringLiteral("The block indices must be whole numbers."));
        for (int l = 0; l < 4; ++l) {
            const bool got = lines.next(fields, error);
            if (!error.isEmpty()) return error;
            // a line missing at the end counts as one without fields
            if (fields.size() != 6)
                return QStringLiteral("Error reading file %1, line %2. Expecting 6 values to populate 2 vertices.")
                    .arg(fileName)
                    .arg(got ? lines.number() : lines.number() + 1);
            for (int p = 0; p < 2; ++p) {
                double xyz[3];
                for (int c = 0; c < 3; ++c) {
                    bool isNumber = false;
                    xyz[c] = fields[3 * p + c].toDouble(&isNumber);
                    if (!isNumber || !std::isfinite(xyz[c]))
                        return lineError(QStringLiteral("'%1' is not a finite number.").arg(fields[3 * p + c]));
                }
                // Line l = 1, point p = 0 is file point 2 and goes to corner 4.
                b.corners[cornerOfPoint[2 * l + p]] = DVect3(xyz[0], xyz[1], xyz[2]);
            }
        }
        read.push_back(b);
    }
    // Without this check a line that is too long between blocks would pass for the end of the
    // file.
    if (!error.isEmpty()) return error;
    if (read.empty())
        return QStringLiteral("Reached end of file. Unable to find pattern 'GRID BLOCK on file %1.\n%2 lines read")
            .arg(fileName)
            .arg(lines.number());
    blocks.swap(read);
    return QString();
}

} // namespace morvellattice
