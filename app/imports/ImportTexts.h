#pragma once
// What the import dialogs share: the joint-condition combo, the last-folder
// prompt ("HfGui"/"path") and the warning box of their reports.

#include <QString>

class QComboBox;
class QWidget;

namespace morvellattice {
class ModelData;
}

// "User Defined": the joint condition whose strengths the user types.
QString userDefinedText();

// The model's joint conditions in order, then "User Defined"; the first is
// current.
void fillJointConditions(QComboBox& combo, const morvellattice::ModelData* model);

// Asks for a file to open, starting in the stored last folder (loaded into
// *lastFolder first); a chosen file's folder is stored back. Empty when
// cancelled.
QString openImportFile(QWidget* parent, QString* lastFolder, const QString& filter);

// A warning box with the single button Ok.
void warn(QWidget* parent, const QString& title, const QString& text);
