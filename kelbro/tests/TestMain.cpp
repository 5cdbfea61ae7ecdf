// The tests' main: the user's settings and data folders in a folder of
// their own, then (for the GUI tests) the application object.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>

#ifdef KELBRO_TEST_APPLICATION
#include <QApplication>
#endif

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
#ifdef KELBRO_TEST_APPLICATION
    QApplication application(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
