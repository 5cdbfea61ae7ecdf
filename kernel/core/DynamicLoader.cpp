/*
 * Turns plug-in names into file names and back, and opens a shared object to obtain the object its
 * entry creates. createInstance goes in a fixed order: absolute path, file and folder through
 * untrustedReason, dlopen, then the entry's magic, kind and version, and create last. The file
 * checks have to come before dlopen, which already runs the library's initialisers. A refusal
 * throws Exception, while an entry that creates nothing gives null.
 */
#include "core/DynamicLoader.h"

#include "gorsk/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dynamic {

namespace {

QString suffix(const QString& kind, int version) { return QStringLiteral(".") + kind + QString::number(version); }

} // namespace

QString getPattern(const QString& kind, int version) { return QStringLiteral("%1") + suffix(kind, version); }

QString checkPattern(const QString& fileName, const QString& kind, int version) {
    const QString end = suffix(kind, version);
    // The suffix alone has no name in front and is refused, as is a path: for kind smodel and
    // version 3, 'a.smodel3' gives 'a' and '.smodel3' an empty text.
    if (!fileName.endsWith(end) || fileName.size() == end.size() || fileName.contains(QLatin1Char('/')))
        return QString();
    return fileName.left(fileName.size() - end.size());
}

QString expandPattern(const QString& name, const QString& kind, int version) { return name + suffix(kind, version); }

QString untrustedReason(const QFileInfo& path, bool folder) {
    const QString name = path.absoluteFilePath();
    struct stat st;
    // lstat looks at the link itself; stat would follow it and the link test below could not fire.
    if (::lstat(QFile::encodeName(name).constData(), &st) != 0) return QStringLiteral("'%1' does not exist").arg(name);
    if (S_ISLNK(st.st_mode)) return QStringLiteral("'%1' is a symbolic link").arg(name);
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return QStringLiteral("'%1' is not a %2")
            .arg(name, folder ? QStringLiteral("folder") : QStringLiteral("regular file"));
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return QStringLiteral("'%1' is owned by another user").arg(name);
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return QStringLiteral("'%1' is writable by group or others").arg(name);
    // a symbolic link further up would make the path name another file
    if (QDir::cleanPath(name) != path.canonicalFilePath())
        return QStringLiteral("'%1' is reached through a symbolic link").arg(name);
    return QString();
}

void* createInstance(const QFileInfo& file, const QString& kind, int version, int build, const QString& text) {
    const QString path = file.filePath();
    if (!file.isAbsolute()) throw Exception("Plug-in '%1' refused: not an absolute path", path.toStdString());
    QString reason = untrustedReason(file, false);
    // The folder has to pass too, since write access to it is enough to replace the file.
    if (reason.isEmpty()) reason = untrustedReason(QFileInfo(file.absolutePath()), true);
    if (!reason.isEmpty()) throw Exception("Plug-in refused: %1", reason.toStdString());

    const QString canonical = file.canonicalFilePath();
    // RTLD_NOW makes an unresolved symbol fail here and not in a later call; RTLD_LOCAL keeps the
    // library's symbols from those loaded after it.
    void* handle = ::dlopen(QFile::encodeName(canonical).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        throw Exception("Plug-in '%1' does not load: %2", canonical.toStdString(), why ? why : "unknown reason");
    }
    const auto* entry = static_cast<const PluginEntry*>(::dlsym(handle, entrySymbol));
    const QByteArray kindText = kind.toUtf8();
    // The order counts: kind is read only once the magic has matched.
    if (!entry || entry->magic != entryMagic || !entry->kind || std::strcmp(entry->kind, kindText.constData()) != 0 ||
        entry->version != version || !entry->create) {
        ::dlclose(handle);
        throw Exception("Plug-in '%1' refused: no entry '%2' for kind '%3' version %4", canonical.toStdString(),
                        entrySymbol, kindText.constData(), version);
    }
    const QByteArray textUtf8 = text.toUtf8();
    // textUtf8 dies with this call, so an entry that keeps the text has to copy it.
    void* object = entry->create(build, textUtf8.constData());
    if (!object) {
        ::dlclose(handle);
        return nullptr;
    }
    // the object lives as long as the program: the library stays loaded
    qInfo("Loaded %s plug-in '%s'", kindText.constData(), QFile::encodeName(canonical).constData());
    return object;
}

} // namespace dynamic
