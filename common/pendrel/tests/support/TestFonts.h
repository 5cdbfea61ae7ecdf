#pragma once
// The fonts of the GUI tests, so that no image depends on the host's
// fonts: useTestFonts (before the application object) points fontconfig at
// a configuration that holds only the DejaVu families of fonts-dejavu-core
// (scripts/install-deps.sh installs it) and maps the families the program
// names (Arial, Times New Roman, Courier, ...) to them; the program a test
// starts inherits it. selectTestFont (after it) loads DejaVu Sans from its
// file, makes it the application's font and the substitute of those
// families. It fails, naming the file, when the font is missing.

#include <QString>

namespace testfonts {

void useTestFonts();
// Empty on success, else what is missing.
QString selectTestFont();

} // namespace testfonts
