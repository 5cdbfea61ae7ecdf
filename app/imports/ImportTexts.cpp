/*
 * Keeps one last-used folder in the application's settings for the file prompts and wraps the
 * warning box; picking /data/a/zones.csv stores /data/a.
 */
#include "ImportTexts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace {
const QString settingsGroup = QStringLiteral("HfGui");
const QString settingsKey = QStringLiteral("path");
} // namespace

QString openImportFile(QWidget* parent, QString* lastFolder, const QString& filter) {
    QSettings settings;
    settings.beginGroup(settingsGroup);
    const QString stored = settings.value(settingsKey).toString();
    settings.endGroup();
    // The pointer may be null; the settings, not *lastFolder, decide where the prompt starts.
    if (lastFolder) *lastFolder = stored;
    const QString name = QFileDialog::getOpenFileName(parent, QStringLiteral("Open File"), stored, filter);
    // Cancelling returns before the second write, so the stored folder survives.
    if (name.isEmpty()) return name;
    const QString folder = QFileInfo(name).absolutePath();
    if (lastFolder) *lastFolder = folder;
    settings.beginGroup(settingsGroup);
    settings.setValue(settingsKey, folder);
    settings.endGroup();
    return name;
}

void warn(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}
