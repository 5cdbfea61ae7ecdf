#include "ImportLines.h"

#include <QIODevice>

namespace imports {

const QRegularExpression& blankCommaSemicolon() {
    static const QRegularExpression pattern(QStringLiteral("(\\s+)|(,)|(;)"));
    return pattern;
}

QStringList readFields(QIODevice& device, const QRegularExpression& separator, int* count) {
    if (count) ++*count;
    const QString line = QString::fromUtf8(device.readLine()).trimmed();
    return line.split(separator, Qt::SkipEmptyParts);
}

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
