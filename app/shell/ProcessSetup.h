#pragma once
// What dravo sets up in its process before the application object exists,
// through the GUI base library kelbro: its start-up routine (the
// large-resolution flag, Qt's own high-DPI scaling off, kelbro's message
// filter under the handlers installed later, the user's OpenGL mode from
// "GUI"/"opengl" of the program's settings) and its crash handler, which
// reports a crash in "errorlog.txt" and "errorlog.dmp" of the current
// folder under the code name "DRAVO 4.00.36".

#include <QString>

class ProcessSetup {
public:
    // The program's settings name, as the application object names the Qt
    // application: "Dravo 4.0.36" (organisation "Morvel").
    static QString settingsName();

    // Once, before the application object and before the framework installs
    // its message handler. False when a crash signal's handler could not be
    // set (the program goes on without it).
    static bool beforeApplication();
};
