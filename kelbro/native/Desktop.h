#pragma once
// The program among the desktop's applications and the user's folders, by
// the freedesktop.org specifications.

#include <QString>

namespace kelbro::native {

// The user's documents folder: XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs, else $HOME/Documents.
QString getDocumentsPath();

// A desktop entry (Desktop Entry Specification 1.5) that starts the program
// with no arguments, under the name and with the application icon "morvel":
//   [Desktop Entry]  Type=Application  Version=1.5  Name=<name>
//   Exec="<program>"  Icon=morvel  Terminal=false  Categories=Science;Engineering;
// In Exec the program's path is quoted with ", `, $ and \ escaped by a
// backslash, then every backslash doubled (the string rule), and % written
// %%: a\b becomes "a\\\\b", $ becomes \\$.
QString desktopEntryText(const QString& name, const QString& programPath);

// Registers the running program with the desktop: writes the entry as
// $XDG_DATA_HOME/applications/<id>.desktop, id the name in lower case with
// every character but letters, digits, "-" and "_" turned into "-", and
// the application icon's pictures of 16, 32 and 256 pixels as
// $XDG_DATA_HOME/icons/hicolor/<n>x<n>/apps/morvel.png. Each file is
// replaced whole. False when a file could not be written.
bool registerDesktopEntry(const QString& name);

} // namespace kelbro::native
