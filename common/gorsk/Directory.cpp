/*
 * Decides whether a folder must not be written to, first by its position relative to the program's
 * own folder, then by asking the system for permissions. Symbolic links are resolved on both sides
 * before comparing.
 */
#include "gorsk/Directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

bool isDirectoryProtected(const QString& folder, const QString&) {
    const QFileInfo info(folder);
    const QString path = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    if (QCoreApplication::instance()) {
        const QString program = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
        // The added slash keeps a sibling apart: with program /opt/app, /opt/app/data matches but
        // /opt/app2 does not.
        if (!program.isEmpty() && (path == program || path.startsWith(program + QLatin1Char('/')))) return true;
    }
    if (!info.exists()) return false;
    // Creating a file needs write and search permission on the folder.
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) != 0;
}
