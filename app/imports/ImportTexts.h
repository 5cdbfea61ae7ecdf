#pragma once
// What the import dialogs share: the joint-condition combo (from the record
// dialogs), the last-folder prompt ("HfGui"/"path") and the warning box of
// their reports.

#include "dialogs/JointConditions.h"

#include <QString>

class QWidget;

// Asks for a file to open, starting in the stored last folder (loaded into
// *lastFolder first); a chosen file's folder is stored back. Empty when
// cancelled.
QString openImportFile(QWidget* parent, QString* lastFolder, const QString& filter);

// A warning box with the single button Ok.
void warn(QWidget* parent, const QString& title, const QString& text);
