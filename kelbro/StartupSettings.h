#pragma once
// What a program calls before it creates its Qt application object, and the
// per-user OpenGL mode behind it. The mode is the integer "opengl" in group
// "GUI" of the settings of organisation "Morvel" and the application's name
// ("Framework" until a program names itself), 0 when absent; it takes effect
// at the program's next start.

#include <QString>

namespace kelbro {

enum OpenGLMode : int {
    OpenGLAutomatic = 0, // Qt's choice; OpenGL ES in a remote session without the graphics hardware
    OpenGLDesktop = 1,   // the desktop driver; Qt's choice in such a remote session
    OpenGLES = 2,
    OpenGLSoftware = 3, // also LIBGL_ALWAYS_SOFTWARE=1, which makes Mesa render in software
};

// Once, before the application object exists: the large-resolution flag
// from native::detectLargeResolution, Qt's own high-DPI scaling off
// (Qt::AA_DisableHighDpiScaling; sizes follow DpiScaling.h where asked),
// the message filter (MessageFilter.h), the test-mode flag, and the stored
// OpenGL mode applied. A pure virtual call needs nothing installed: the C++
// run-time ends it in abort(), whose SIGABRT reaches the crash handler
// (CrashHandler.h).
void preApplicationInitialize(const QString& applicationName, bool testMode);

// Reads the stored mode under the application's name (a non-empty name
// becomes the remembered one; an empty one reads under the last name given)
// and, when apply is set, sets the Qt attribute for it:
//   0: Qt::AA_UseOpenGLES in a remote session without the graphics hardware
//   1: Qt::AA_UseDesktopOpenGL, except in such a session
//   2: Qt::AA_UseOpenGLES;  3: Qt::AA_UseSoftwareOpenGL;  others: nothing.
// Returns the stored integer as it is, 7 as 7.
OpenGLMode loadOpenGLMode(const QString& applicationName, bool apply);

// Stores a mode that differs from the stored one and tells the user, in an
// information box titled with the application's name, that "The OpenGL
// model will not change until the program is restarted."; the same mode
// writes nothing and shows nothing. An empty name stands for the
// remembered one, for comparing and for writing. GUI thread.
void storeOpenGLMode(OpenGLMode mode, const QString& applicationName);

bool isTestMode();
void setTestMode(bool testMode);

} // namespace kelbro
