/*
 * Stateless services around the running process: naming threads, opening help, registering file
 * types with the desktop and logging exceptions. Registration builds two texts in memory, one
 * describing the MIME types and one the program that opens them, and hands each to a helper that
 * replaces the target file as a whole. Failures there come back as false, while a log that cannot
 * be opened is passed over in silence.
 */
#include "brandol/Win32.h"

#include "gorsk/Exception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <QUrl>

#include <pthread.h>

namespace morvel3d {
namespace win32 {

void setThreadName(const QString& name) {
    // Qt hands an object name to the system only when a QThread starts, so a thread already
    // running needs the pthread call as well.
    if (QThread* t = QThread::currentThread()) t->setObjectName(name);
    ::pthread_setname_np(::pthread_self(), name.left(15).toLocal8Bit().constData());
}

void raisePureVirtualException() { throw Exception("Pure virtual function call."); }

bool displayHelpFile(const QString& path, QWidget*, const QString&) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

namespace {

bool writeText(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    const QByteArray bytes = text.toUtf8();
    // A short write drops the temporary file, so a file already at path keeps its old contents;
    // only commit puts the new text in its place.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool registerWithDesktop(const QStringList& extensions, const QStringList& descriptions) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || extensions.isEmpty()) return false;
    // The lower-case program name goes into the types and both file names, so registering again
    // replaces the earlier files. Program "Foo" with extension "dat" gives the type
    // application/x-foo-dat.
    const QString program = QCoreApplication::applicationName().toLower();
    QString mime = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    QStringList types;
    for (int i = 0; i < extensions.size(); ++i) {
        const QString type = QStringLiteral("application/x-%1-%2").arg(program, extensions[i].toLower());
        types << type;
        mime += QStringLiteral("  <mime-type type=\"%1\">\n    <comment>%2</comment>\n    <glob pattern=\"*.%3\"/>\n"
                               "  </mime-type>\n")
                    .arg(type, descriptions.value(i, extensions[i] + QStringLiteral(" file")), extensions[i]);
    }
    mime += QStringLiteral("</mime-info>\n");
    // Only numbered markers are filled in, so %f stays in the entry for the desktop to replace
    // with the opened file. The quotes keep a program path with spaces in one piece.
    const QString desktop = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\" %f\n"
                                           "MimeType=%3;\nTerminal=false\n")
                                .arg(QCoreApplication::applicationName(), QCoreApplication::applicationFilePath(),
                                     types.join(QLatin1Char(';')));
    return writeText(data + QStringLiteral("/mime/packages/%1.xml").arg(program), mime) &&
           writeText(data + QStringLiteral("/applications/%1.desktop").arg(program), desktop);
}

void recordExceptionInformation(const std::exception& e, const QString& source, int major, int minor, bool fatal,
                                const QByteArray& logPath) {
    QFile log(QString::fromUtf8(logPath));
    // a log only grows: the line is appended to what earlier runs wrote
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    // Declared after log, the text stream is destroyed first and flushes its buffer while the file
    // is still open.
    QTextStream text(&log);
    text.setCodec("UTF-8");
    text << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << source << ' ' << major << '.' << minor
         << (fatal ? " fatal: " : ": ") << QString::fromUtf8(e.what()) << '\n';
}

} // namespace win32
} // namespace morvel3d
