// The main of the display tests: an OpenGL compatibility-profile context by
// default, then a plain Qt application (no framework objects); a modal
// dialog left unanswered fails its test and is closed.

#include "UnansweredModal.h"

#include "brandol/Display.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSurfaceFormat>

int main(int argc, char** argv) {
    QSurfaceFormat::setDefaultFormat(morvel3d::Display::defaultFormat());
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    UnansweredModal unanswered;
    return RUN_ALL_TESTS();
}
