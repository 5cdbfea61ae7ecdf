/*
 * Stateless helpers that report bad input through their result, an unchanged value or an empty
 * list, and not by an exception.
 */
#include "cassel/Utility.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

namespace utility {

QString addExtension(const QString& fileName, const QString& filter) {
    QStringList extensions;
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;()*]+)"));
    for (auto it = pattern.globalMatch(filter); it.hasNext();)
        extensions << it.next().captured(1);
    if (extensions.isEmpty() || fileName.isEmpty()) return fileName;
    const QString name = QFileInfo(fileName).fileName();
    // With the filter "Data (*.dat *.txt)", "run.TXT" stays as it is and "run" becomes "run.dat".
    for (const QString& e : extensions)
        if (name.endsWith(QLatin1Char('.') + e, Qt::CaseInsensitive)) return fileName;
    return fileName + QLatin1Char('.') + extensions.front();
}

QStringList getFileContents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream text(&file);
    text.setCodec("UTF-8");
    QStringList lines;
    while (!text.atEnd())
        lines << text.readLine();
    return lines;
}

DVect3 rotateAbout(const DVect3& axis, const DVect3& v, double angle) {
    const double length = axis.mag();
    // Written as a negated comparison so that a NaN length is caught too.
    if (!(length > 0.0) || !std::isfinite(length)) return v;
    const DVect3 k = axis / length;
    const double c = std::cos(angle), s = std::sin(angle);
    // Axis (0,0,2), v (1,0,0) and a quarter turn give k (0,0,1), c 0 and s 1, so the result is
    // (0,1,0) up to rounding.
    return v * c + k.cross(v) * s + k * (k.dot(v) * (1.0 - c));
}

} // namespace utility
