#pragma once
// One entry of the file-state map the main window and the GUI modules
// report (the model-state page lists them).

#include <QMap>
#include <QString>
#include <QVariant>

namespace morvel3d {

struct FileStateEntry {
    // The codes the main window uses; modules may use others.
    enum State { Named = 1, Unnamed = 2 };
    QString filePath;
    QString moduleName;
    qint32 state = 0;
    QVariant data;
};

using FileStateMap = QMap<QString, FileStateEntry>;

} // namespace morvel3d
