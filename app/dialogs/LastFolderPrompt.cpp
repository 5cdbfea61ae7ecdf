/*
 * Wraps a modal file prompt between a read and a write of the same settings key.
 */
#include "LastFolderPrompt.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace LastFolderPrompt {

QString openFile(QWidget* parent, const QString& filter) {
    QSettings settings;
    settings.beginGroup(QStringLiteral("HfGui"));
    const QString start = settings.value(QStringLiteral("path")).toString();
    const QString file = QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("LastFolderPrompt", "Open File"), start, filter);
    // absolutePath drops the file name: picking /data/run/a.csv stores /data/run as the next
    // start.
    if (!file.isEmpty()) settings.setValue(QStringLiteral("path"), QFileInfo(file).absolutePath());
    return file;
}

} // namespace LastFolderPrompt
