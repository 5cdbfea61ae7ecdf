#pragma once
// The open-file prompt that starts in the last folder of the user settings
// (group "HfGui", key "path") and, when a file is picked, stores that file's
// folder there; a cancelled prompt stores nothing.

#include <QString>

class QWidget;

namespace LastFolderPrompt {

// The file picked, empty when cancelled; the prompt is titled "Open File".
QString openFile(QWidget* parent, const QString& filter);

} // namespace LastFolderPrompt
