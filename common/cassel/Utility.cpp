#include "cassel/Utility.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace utility {

QString addExtension(const QString& fileName, const QString& filter) {
    QStringList extensions;
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;()*]+)"));
    for (auto it = pattern.globalMatch(filter); it.hasNext();)
        extensions << it.next().captured(1);
    if (extensions.isEmpty() || fileName.isEmpty()) return fileName;
    const QString name = QFileInfo(fileName).fileName();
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

} // namespace utility
