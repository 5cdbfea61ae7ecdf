// A text file of a run checked against a reference: the first line against
// a pattern line that may hold {} codes, every further line as
// comma-separated numbers within an absolute tolerance. The first
// difference is thrown as Exception.

#include "cycle/LatticeInterface.h"

#include "gorsk/Exception.h"
#include "gorsk/Format.h"
#include "morvel/IODeviceError.h"

#include <QFile>
#include <QStringList>

#include <cmath>

namespace morvellattice {

namespace {

using CheckedFile = morvel::IODeviceError<QFile>;

// A line feed, four blanks and the line between double quotes.
QString quoted(const QString& line) { return QStringLiteral("\n    \"") + line + QLatin1Char('"'); }

// The next line without its line feed (text mode turns CR LF into LF).
QString nextLine(CheckedFile& file) {
    QByteArray line = file.readLine();
    if (line.endsWith('\n')) line.chop(1);
    return QString::fromUtf8(line);
}

struct Files {
    const QString& test;
    const QString& reference;
};

[[noreturn]] void throwMismatch(const Files& f, int lineNo, int column, const QString& t, const QString& p) {
    throw Exception("Failed comparison of file %1 to %2 in line %3 column %4 (%5).%6%7", f.test, f.reference, lineNo,
                    column, QString(t[column]), quoted(t), quoted(p));
}

// Line 1: t of the file under test against the pattern p. Codes of p:
// {} or {*} a run of non-blanks, {*c} everything up to the next c, {L} the
// rest of the line, {k} exactly k characters, any other code one character.
void comparePattern(const Files& f, int lineNo, const QString& t, const QString& p) {
    const int tLength = t.size(), pLength = p.size();
    int i = 0;  // position in t
    int w = -1; // position in p matched so far
    while (i < tLength) {
        int j = w + 1;
        if (j >= pLength) throwMismatch(f, lineNo, i, t, p);
        if (p[j] != QLatin1Char('{')) {
            if (p[j] != t[i]) throwMismatch(f, lineNo, i, t, p);
            ++i;
            w = j;
            continue;
        }
        int close = j + 1;
        while (close < pLength && p[close] != QLatin1Char('}'))
            ++close;
        if (close >= pLength)
            throw Exception("Error processing {} code in line %1 column %2 of file %3.\n   \"%4\"", lineNo, close,
                            f.reference, p);
        QString code = p.mid(j + 1, close - j - 1);
        if (code.isEmpty()) code = QStringLiteral("*");
        j = close;
        const QChar kind = code[0];
        if (kind == QLatin1Char('*') && code.size() == 1) {
            while (i + 1 < tLength && t[i + 1] != QLatin1Char(' '))
                ++i;
        } else if (kind == QLatin1Char('*')) {
            const QChar stop = code[1];
            while (i + 1 < tLength && t[i + 1] != stop)
                ++i;
            if (i + 1 >= tLength)
                throw Exception(
                    "Error comparing files %1 and %2: End of line before matching '%3' found in line %4%5%6", f.test,
                    f.reference, QString(stop), lineNo, quoted(t), quoted(p));
        } else if (kind == QLatin1Char('L')) {
            return;
        } else if (kind.isDigit()) {
            int count = 0;
            if (!isInt(code, &count))
                throw Exception("Error processing {} code in line %1 of file %2.%3", lineNo, f.reference, quoted(p));
            if (count < 1)
                throw Exception("Illegal integer in {} code in line %1 of file %2.%3", lineNo, f.reference, quoted(p));
            // 64 bits: a count near the int range must not wrap past the line.
            const qint64 last = qint64(i) + count - 1;
            if (last >= tLength)
                throw Exception("Error comparing files %1 and %2: End of line before %3 characters in line %4%5%6.",
                                f.test, f.reference, count, lineNo, quoted(t), quoted(p));
            i = int(last);
        }
        ++i;
        w = j;
    }
}

// Lines 2 on: the same number of fields, each pair within the tolerance; a
// field that is no number counts as 0.
void compareNumbers(const Files& f, int lineNo, const QString& t, const QString& p, double tolerance) {
    const QStringList tFields = t.split(QLatin1Char(','));
    const QStringList pFields = p.split(QLatin1Char(','));
    if (tFields.size() != pFields.size())
        throw Exception("Error processing {} code in line %1. CSV files %2 and %3 do not have the same number of "
                        "columns\n",
                        lineNo, f.test, f.reference);
    for (int k = 0; k < tFields.size(); ++k) {
        const double v1 = tFields[k].toDouble();
        const double v2 = pFields[k].toDouble();
        const double difference = std::fabs(v1 - v2);
        // Equal values agree (also equal infinities); a NaN difference never does.
        if (v1 == v2 || difference <= tolerance) continue;
        throw Exception("Error comparing files %1 and %2: Values for column '%3' found in line %4\n  Value 1 '%5'  "
                        "Error '%6'\n  Value 2 '%7'  Tol   '%8'\n",
                        f.test, f.reference, k + 1, lineNo, v1, difference, v2, tolerance);
    }
}

} // namespace

void LatticeInterface::compareTextFile(const QString& file1, const QString& file2, const double& tolerance) {
    CheckedFile test(file1);
    CheckedFile reference(file2);
    test.open(QIODevice::ReadOnly | QIODevice::Text);
    reference.open(QIODevice::ReadOnly | QIODevice::Text);
    const Files files{file1, file2};
    for (int lineNo = 1; !reference.atEnd(); ++lineNo) {
        const QString p = nextLine(reference);
        if (test.atEnd()) throw Exception("Premature end of file %1 when comparing to %2.", file1, file2);
        const QString t = nextLine(test);
        if (lineNo == 1)
            comparePattern(files, lineNo, t, p);
        else
            compareNumbers(files, lineNo, t, p, tolerance);
    }
}

} // namespace morvellattice
