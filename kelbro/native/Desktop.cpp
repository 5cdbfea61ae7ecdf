/*
 * Makes the program known to a freedesktop.org desktop by building an entry text and writing it,
 * with the icon pictures, below the user's data folder. registerDesktopEntry derives the file name
 * from the program's name, asks desktopEntryText for the contents and sends each file through
 * writeWhole, which creates missing folders.
 */
#include "native/Desktop.h"

#include "native/Escapes.h"
#include "native/ProcessServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <array>

namespace kelbro::native {

namespace {

// The escapes of a desktop entry's string values.
QString escapeString(const QString& text) { return backslashEscaped(text, QStringLiteral("\\\n\t\r")); }

bool writeWhole(const QString& path, const QByteArray& contents) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    // A failed or short write stops before commit(), so the target is left as it was and no
    // partial file appears.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
}

} // namespace

QString getDocumentsPath() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString desktopEntryText(const QString& name, const QString& programPath) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // The path is escaped a second time, after its quoting, because a reader undoes the layers in
    // reverse. For /opt/a$b the loop gives "/opt/a\$b" and this step "/opt/a\\$b".
    return QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.5\nName=") + escapeString(name) +
           QStringLiteral("\nExec=") + escapeString(quoted) +
           QStringLiteral("\nIcon=morvel\nTerminal=false\nCategories=Science;Engineering;\n");
}

bool registerDesktopEntry(const QString& name) {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || name.isEmpty()) return false;
    QString id;
    // "Lab Tool 2" becomes "lab-tool-2"; letters outside ASCII turn into "-" as well.
    for (const QChar c : name.toLower())
        id += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('_')
                  ? c
                  : QLatin1Char('-');
    std::array<char, 1024> program;
    getExecutableFilePath(&program);
    bool ok = writeWhole(dataHome + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"),
                         desktopEntryText(name, QString::fromLocal8Bit(program.data())).toUtf8());
    for (const int size : {16, 32, 256}) {
        QFile picture(QStringLiteral(":/kelbro/Icons/morvel_%1.png").arg(size));
        // The earlier result stands last in the chain, so one failed file does not keep the
        // remaining pictures from being written, yet still makes the final answer false.
        ok = picture.open(QIODevice::ReadOnly) &&
             writeWhole(dataHome + QStringLiteral("/icons/hicolor/%1x%1/apps/morvel.png").arg(size),
                        picture.readAll()) &&
             ok;
    }
    return ok;
}

} // namespace kelbro::native
