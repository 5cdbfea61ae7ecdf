/*
 * Lets the user pick a project file and returns what readDatasetFile makes of it; a cancelled
 * picker leaves other and chosen untouched.
 */
#include "DatasetImport.h"

#include "model/ModelData.h"

#include <QFileDialog>
#include <QSettings>

bool readOtherDataset(QWidget* parent, morvellattice::ModelData& other, QString* chosen) {
    QString folder;
    {
        QSettings settings;
        settings.beginGroup(QStringLiteral("HfGui"));
        folder = settings.value(QStringLiteral("path")).toString();
        settings.endGroup();
    }
    const QString fileName =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Open File"), folder, QStringLiteral("Dravo v4.0 (*.xml)"));
    if (fileName.isEmpty()) return false;
    // Set before the reading, so the caller has the path even when the file is refused.
    if (chosen) *chosen = fileName;
    return readDatasetFile(fileName, other);
}
