#pragma once
// Process services that the GUI-module library offers under the name of the
// platform it was first written for; here each is its Linux counterpart.

#include <QString>
#include <QStringList>

#include <exception>

class QWidget;

namespace morvel3d {
namespace win32 {

// Names the calling thread (the first 15 characters reach the system, as
// ps and debuggers show them).
void setThreadName(const QString& name);
// Raised in place of a call of a pure virtual function.
[[noreturn]] void raisePureVirtualException();
// Opens a help file with the desktop's handler; false when none opens it.
bool displayHelpFile(const QString& path, QWidget* parent, const QString& windowName);
// Makes the desktop open files with the extensions in this program: a
// shared-mime-info package and a desktop entry in the user's XDG data
// folder (written through QSaveFile). False when a file could not be
// written.
bool registerWithDesktop(const QStringList& extensions, const QStringList& descriptions);
// Appends what an exception said, where (source, such as "Engine") and the
// program's version to the log at logPath (UTF-8 path).
void recordExceptionInformation(const std::exception& e, const QString& source, int major, int minor, bool fatal,
                                const QByteArray& logPath);

} // namespace win32
} // namespace morvel3d
