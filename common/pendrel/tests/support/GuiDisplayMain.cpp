// The main of the display tests: an OpenGL compatibility-profile context by
// default, the test fonts (TestFonts.h), then a plain Qt application (no
// framework objects); a modal dialog left unanswered fails its test and is
// closed.

#include "TestFonts.h"
#include "UnansweredModal.h"

#include "brandol/Display.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <QSurfaceFormat>
#include <cstdio>

int main(int argc, char** argv) {
    QSurfaceFormat::setDefaultFormat(morvel3d::Display::defaultFormat());
    testfonts::useTestFonts();
    QApplication app(argc, argv);
    if (const QString missing = testfonts::selectTestFont(); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    UnansweredModal unanswered;
    return RUN_ALL_TESTS();
}
