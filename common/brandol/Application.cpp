/*
 * Keeps a static pointer to the application, through which the dialog title is reached without an
 * instance, and copies folder trees. copyDirectories hands each source to copyDirectoryContents,
 * which recurses into subfolders and passes files to copyFile. A missing source or failed entry
 * turns the result false while the remaining ones are still tried, so false can mean a partly
 * copied tree. Hidden entries are included, symbolic links inside a folder left out.
 */
#include "brandol/Application.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace morvel3d {

Application* Application::global_ = nullptr;

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { global_ = this; }

Application::~Application() {
    // Another instance constructed later has taken over the pointer, so only the one it still
    // names may clear it.
    if (global_ == this) global_ = nullptr;
}

void Application::setCenterWidget(QWidget* widget) { centerWidget_ = widget; }

bool Application::copyDirectories(const QStringList& sources, const QDir& target, const QString&) {
    if (!target.exists() && !QDir().mkpath(target.absolutePath())) return false;
    bool ok = true;
    for (const QString& s : sources) {
        const QDir source(s);
        if (!source.exists()) {
            ok = false;
            continue;
        }
        // The last path component becomes the subfolder: /data/icons copied into /out lands in
        // /out/icons.
        const QString name = QFileInfo(source.absolutePath()).fileName();
        // The copy stands left of && so that it still runs once ok is false.
        ok = copyDirectoryContents(source, QDir(target.absoluteFilePath(name))) && ok;
    }
    return ok;
}

qint64 Application::sizeOfDirectory(const QDir& folder) {
    qint64 size = 0;
    QDirIterator it(folder.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        size += it.fileInfo().size();
    }
    return size;
}

bool Application::copyDirectoryContents(const QDir& source, const QDir& target) {
    if (!target.exists() && !QDir().mkpath(target.absolutePath())) return false;
    bool ok = true;
    const QFileInfoList entries =
        source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& e : entries) {
        if (e.isDir())
            ok = copyDirectoryContents(QDir(e.absoluteFilePath()), QDir(target.absoluteFilePath(e.fileName()))) && ok;
        else
            ok = copyFile(e.absoluteFilePath(), target.absoluteFilePath(e.fileName())) && ok;
    }
    return ok;
}

bool Application::copyFile(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk before the end of the file means a read error.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

QString Application::getDialogTitle() { return global_ ? global_->dialogTitle() : QString(); }

} // namespace morvel3d
