/*
 * Cuts the lines of a device into fields and turns fields into numbers, with text that is no
 * number read as 0.
 */
#include "ImportLines.h"

#include <QIODevice>

namespace imports {

const QRegularExpression& blankCommaSemicolon() {
    static const QRegularExpression pattern(QStringLiteral("(\\s+)|(,)|(;)"));
    return pattern;
}

QStringList readFields(QIODevice& device, const QRegularExpression& separator, int* count) {
    if (count) ++*count;
    // readLine(n) gives at most n - 1 bytes: one more than the cap shows a longer line.
    const QByteArray bytes = device.readLine(maxLineBytes + 2);
    // A limit of 1048576 lets the read take 1048577 bytes, so a line of exactly the limit passes
    // and one byte more throws.
    if (bytes.size() > maxLineBytes) throw LineTooLong(count ? *count : 0);
    const QString line = QString::fromUtf8(bytes).trimmed();
    return line.split(separator, Qt::SkipEmptyParts);
}

QString tooLongMessage(const LineTooLong& error, const QString& fileName) {
    return QStringLiteral("Line %1 of file %2 is too long.").arg(error.line).arg(fileName);
}

// "12" gives 12, but "12.5" is no integer and gives 0.
int toInt(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

double toDouble(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace imports
