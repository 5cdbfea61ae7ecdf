// Display scaling: the factor rule, the neutral answers without a window,
// and the scaled sizes and the large-display detection on X screens of
// known size and dpi (Xvfb, in a child program).

#include "DpiScaling.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using kelbrotest::runChild;
using kelbrotest::XServer;

TEST(DpiScaling, factorStepsByHalvesFromOneAtEveryFiftyDpi) {
    const struct {
        double dpi, factor;
    } cases[] = {{0, 1.0},   {96, 1.0},  {149.9, 1.0},  {150, 1.5}, {199.9, 1.5},
                 {200, 2.0}, {250, 2.5}, {299.99, 2.5}, {300, 3.0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.factor, kelbro::dpiFactor(c.dpi)) << c.dpi;
}

TEST(DpiScaling, noWidgetAndNoActiveWindowGiveOneAndAMissingPictureStaysNull) {
    // An active window could supply a dpi of its own, so the neutral answers are checked only once
    // it is certain that there is none.
    ASSERT_EQ(nullptr, QApplication::activeWindow());
    EXPECT_EQ(1.0, kelbro::physicalDPI(nullptr));
    EXPECT_EQ(1.0, kelbro::dpiScaling(nullptr));
    EXPECT_EQ(16, kelbro::dpiScale(16, nullptr));
    EXPECT_TRUE(kelbro::loadAndScalePixmap(QStringLiteral("/nonexistent/picture.png"), nullptr).isNull());
}

namespace {

// Starts from the whole system environment because the child gets this set in place of the
// inherited one. The xcb platform is forced so that the child measures the X screen even when the
// caller's environment selects another platform.
QProcessEnvironment onDisplay(const QString& display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

} // namespace

TEST(DpiScaling, sizesFollowTheScreenDpi) {
    // Xvfb rounds the screen's millimetres, so the screens measure 96.1,
    // 150.1 and 200.4 dpi.
    const struct {
        // Scaled values are cut toward zero, not rounded: at factor 1.5, 3 becomes 4 (from 4.5),
        // -3 becomes -4, and the hot spot 5,7 becomes 7,10. The factor 1 row shows the unscaled
        // values.
        int width, height, dpi;
        const char *factor, *scale16, *scale3, *point, *pixmap, *cursor, *disclosure;
    } cases[] = {
        {1600, 1200, 96, "1", "16", "3", "3,-3", "16x8", "32x32 5,7", "16x16 0,0"},
        {1500, 1200, 150, "1.5", "24", "4", "4,-4", "24x12", "48x48 7,10", "24x24 0,0"},
        {1600, 1200, 200, "2", "32", "6", "6,-6", "32x16", "64x64 10,14", "32x32 0,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        // The server lives until the end of this turn of the loop, so its screen is there for as
        // long as the child runs.
        XServer server(c.width, c.height, c.dpi);
        ASSERT_FALSE(server.display().isEmpty()) << "Xvfb (scripts/install-deps.sh installs it) did not start";
        QTemporaryDir folder;
        // A Qt application is tied to its platform and display when it starts, so each screen
        // needs a process of its own.
        const auto result = runChild({QStringLiteral("dpi")}, folder.path(), onDisplay(server.display()));
        // A child that failed may have printed only some of its values; stopping here shows its
        // error output in place of a row of mismatches.
        ASSERT_EQ(0, result.exitCode) << result.err.toStdString();
        const auto v = result.values();
        EXPECT_EQ(c.factor, v.value(QStringLiteral("factor")));
        EXPECT_EQ(c.scale16, v.value(QStringLiteral("scale16")));
        EXPECT_EQ(c.scale3, v.value(QStringLiteral("scale3")));
        EXPECT_EQ(c.point, v.value(QStringLiteral("point")));
        EXPECT_EQ(c.pixmap, v.value(QStringLiteral("pixmap")));
        EXPECT_EQ(c.cursor, v.value(QStringLiteral("cursor")));
        EXPECT_EQ(c.disclosure, v.value(QStringLiteral("disclosure")));
    }
}

// The limit is strict and applies to either side: 2000 x 1125 is not large, 2001 x 1000 is, and
// 1200 x 2048 is large by its height alone.
TEST(DpiScaling, aDisplayIsLargeWhenItsLargerSidePassesTwoThousandPixels) {
    const struct {
        int width, height;
        const char* large;
    } cases[] = {{2000, 1125, "0"}, {2560, 1440, "1"}, {1200, 2048, "1"}, {2001, 1000, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.width).arg(c.height).toStdString());
        XServer server(c.width, c.height, 96);
        ASSERT_FALSE(server.display().isEmpty()) << "Xvfb (scripts/install-deps.sh installs it) did not start";
        QTemporaryDir folder;
        const auto result = runChild({QStringLiteral("resolution")}, folder.path(), onDisplay(server.display()));
        const auto v = result.values();
        EXPECT_EQ(c.large, v.value(QStringLiteral("large"))) << result.err.toStdString();
        EXPECT_EQ(QStringLiteral("%1x%2").arg(c.width).arg(c.height), v.value(QStringLiteral("screen")))
            << "the display " << server.display().toStdString() << " is another server's: " << result.err.toStdString();
    }
    // DISPLAY is removed altogether, so no X server can be asked, and the answer must still be a
    // plain 0.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    noDisplay.remove(QStringLiteral("DISPLAY"));
    QTemporaryDir folder;
    EXPECT_EQ("0", runChild({QStringLiteral("resolution")}, folder.path(), noDisplay).values().value("large"));
}
