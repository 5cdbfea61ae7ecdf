/*
 * Parses a sectioned text file in one forward pass, from the device's current position. readFile
 * hands the device to a Reader, whose read loop takes a line at a time from next, cuts it into
 * fields with split and acts on the section it stands in. A fracture header passes control to
 * fracture, which pulls the following lines through the same next, so both share the current line,
 * its number and the pending error. An empty string means success throughout; the first fault ends
 * the pass. PROPERTIES must precede FRACTURE, because the names gathered so far fix how many
 * values a header needs.
 */
#include "trabe/DFNFileFracman.h"

#include <QIODevice>

#include <cmath>
#include <limits>

namespace dfn {

namespace {

constexpr qint64 maxLineBytes = qint64(1) << 20;
constexpr int maxVertices = 100000;

// Blank- or tab-separated fields; a field in double quotes keeps its blanks
// and loses the quotes. false for an unterminated quote.
bool split(const QString& line, QStringList& fields) {
    // A quote opens a field only at the field's start: a"b c" gives a"b and c". After a closing
    // quote a new field starts even without a blank, and "" gives an empty field.
    fields.clear();
    int i = 0;
    const int n = line.size();
    while (i < n) {
        while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
            ++i;
        // Trailing blanks lead here with i at n, where line[i] would be out of range.
        if (i == n) break;
        if (line[i] == QLatin1Char('"')) {
            const int end = line.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0) return false;
            fields.append(line.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        const int start = i;
        while (i < n && line[i] != QLatin1Char(' ') && line[i] != QLatin1Char('\t'))
            ++i;
        fields.append(line.mid(start, i - start));
    }
    return true;
}

bool integer(const QString& text, int64_t& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

bool number(const QString& text, double& value) {
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

class Reader {
public:
    Reader(QIODevice* file, const DVect3& origin, double limit) : file_(file), origin_(origin), limit_(limit) {}

    QString read(QStringList& names, QVector<DFNFile::Fracture>& fractures) {
        QString section;
        // -1 stands for no count given, which turns off the comparison at the end.
        int64_t declared = -1;
        QStringList f;
        while (next()) {
            if (line_.isEmpty()) continue;
            if (!split(line_, f)) return fault(QStringLiteral("a quoted field has no closing quote"));
            // f[0] exists: the line is trimmed and not empty, so split found at least one field.
            const QString head = f[0].toUpper();
            if (section.isEmpty()) {
                if (head != QLatin1String("BEGIN") || f.size() != 2)
                    return fault(QStringLiteral("text outside a section: '%1'").arg(line_.left(80)));
                section = f[1].toUpper();
                continue;
            }
            if (head == QLatin1String("END")) {
                // Both texts go into one arg call, so a %2 within the quoted file line is not
                // taken for a place marker.
                if (f.size() != 2 || f[1].toUpper() != section)
                    return fault(QStringLiteral("'%1' inside section %2").arg(line_.left(80), section));
                section.clear();
                continue;
            }
            if (section == QLatin1String("FORMAT")) {
                if (f.size() == 3 && f[1] == QLatin1String("=") && head == QLatin1String("NO_FRACTURES") &&
                    (!integer(f[2], declared) || declared < 0))
                    return fault(QStringLiteral("No_Fractures is not a count: '%1'").arg(f[2]));
            } else if (section == QLatin1String("PROPERTIES")) {
                // PropN = (Type) "Name"
                if (f.size() < 3 || f[1] != QLatin1String("="))
                    return fault(QStringLiteral("a property line is not 'PropN = (Type) \"Name\"'"));
                // Prop1 = (Real) "Mean Size" splits into four fields and gives Mean Size. An
                // unquoted name of several words is joined again with single blanks; with three
                // fields the third is the name.
                names.append(f.size() >= 4 ? f.mid(3).join(QLatin1Char(' ')) : f[2]);
            } else if (section == QLatin1String("FRACTURE")) {
                const QString e = fracture(f, names.size(), fractures);
                if (!e.isEmpty()) return e;
            } else if (section == QLatin1String("TESSFRACTURE")) {
                return fault(QStringLiteral("tessellated fractures are not read"));
            }
        }
        // next also answers false for an overlong line, so its error must be returned before the
        // missing END is considered.
        if (!error_.isEmpty()) return error_;
        if (!section.isEmpty()) return fault(QStringLiteral("section %1 has no END").arg(section));
        if (declared >= 0 && declared != fractures.size())
            return QStringLiteral("No_Fractures is %1, the file holds %2").arg(declared).arg(fractures.size());
        return QString();
    }

private:
    // The next line without its line end and surrounding blanks; false at
    // the end of the file or on a line too long (error_ set).
    bool next() {
        if (reread_) {
            reread_ = false;
            ++lineNumber_;
            return true;
        }
        if (file_->atEnd()) return false;
        // Asking for more than the limit lets an overlong line come back larger than maxLineBytes,
        // while no more than that is held in memory.
        const QByteArray bytes = file_->readLine(maxLineBytes + 2);
        ++lineNumber_;
        if (bytes.size() > maxLineBytes) {
            error_ = fault(QStringLiteral("the line is longer than %1 bytes").arg(maxLineBytes));
            return false;
        }
        line_ = QString::fromUtf8(bytes).trimmed();
        return true;
    }

    QString fault(const QString& what) const { return QStringLiteral("line %1: %2").arg(lineNumber_).arg(what); }

    // One fracture record from its header fields; reads its vertex lines
    // and the normal line. A line after the polygon that is no normal is
    // read again by the next call of next().
    QString fracture(const QStringList& f, int properties, QVector<DFNFile::Fracture>& fractures) {
        int64_t id = 0, count = 0, set = 0;
        // With two properties a header has 3 + 2 = 5 fields. The size test comes first, as it
        // guards f[0] to f[2]; the set number must be an integer but is not stored.
        if (f.size() != 3 + properties || !integer(f[0], id) || !integer(f[1], count) || !integer(f[2], set))
            return fault(QStringLiteral("a fracture line is not 'number vertices set' and %1 values").arg(properties));
        if (count < 3 || count > maxVertices)
            return fault(QStringLiteral("a fracture has %1 vertices (3 to %2 are read)").arg(count).arg(maxVertices));
        DFNFile::Fracture record;
        record.number = id;
        for (int k = 3; k < f.size(); ++k) {
            double v = 0.0;
            // Text such as nan fails number and is kept as text.
            record.values.append(number(f[k], v) ? QVariant(v) : QVariant(f[k]));
        }
        QStringList p;
        for (int64_t k = 0; k < count; ++k) {
            if (!next()) return error_.isEmpty() ? fault(QStringLiteral("the file ends inside a fracture")) : error_;
            int64_t index = 0;
            DVect3 x;
            if (!split(line_, p) || p.size() != 4 || !integer(p[0], index) || index != k + 1 || !number(p[1], x[0]) ||
                !number(p[2], x[1]) || !number(p[3], x[2]))
                return fault(QStringLiteral("vertex %1 of fracture %2 is not '%1 x y z'").arg(k + 1).arg(id));
            // The limit applies after the shift: with origin 1000 and limit 500, 1400 is stored as
            // 400 and 1600 is a fault. The negated comparison also rejects NaN, which a plain >
            // would let through.
            for (int c = 0; c < 3; ++c) {
                x[c] -= origin_[c];
                if (!(std::fabs(x[c]) <= limit_))
                    return fault(QStringLiteral("a coordinate of fracture %1 lies beyond %2").arg(id).arg(limit_));
            }
            record.vertices.append(x);
        }
        fractures.append(record);
        // At the end of the file error_ is empty, so the fracture stands and read then reports the
        // section without END.
        if (!next()) return error_;
        if (split(line_, p) && p.size() == 4 && p[0] == QLatin1String("0")) return QString();
        reread_ = true;
        --lineNumber_;
        return QString();
    }

    QIODevice* file_;
    DVect3 origin_;
    double limit_;
    QString line_;
    bool reread_ = false;
    int64_t lineNumber_ = 0;
    QString error_;
};

} // namespace

QString DFNFileFracman::readFile(const DVect3& origin, const double& limit) {
    names_.clear();
    fractures_.clear();
    if (!file_ || !file_->isReadable()) return QStringLiteral("the file is not open for reading");
    // Filled apart from the members, which were cleared above, so a failed read leaves neither
    // part of this file nor an earlier result.
    QStringList names;
    QVector<Fracture> fractures;
    const QString error = Reader(file_, origin, limit).read(names, fractures);
    if (!error.isEmpty()) return error;
    names_ = names;
    fractures_ = fractures;
    return QString();
}

} // namespace dfn
