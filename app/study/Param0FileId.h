#pragma once
// The file id typed in a merge-file set's dialog names its merge file in the
// study's folder (prefix + id + ".xml"), so it must be a plain file name; an
// empty id is stored as typed (the study reports it when it writes).

class QLineEdit;
class QString;
class QWidget;

// False, after a warning on dialog with the reason and the focus on edit,
// when the id in edit is neither empty nor a plain file name.
bool fileIdAccepted(QWidget* dialog, QLineEdit* edit, const QString& prefix);
