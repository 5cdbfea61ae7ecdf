// dravo on the X server of xvfb-run: the program starts on a fresh user
// configuration that places its main window at the top left, unmaximised
// (there is no window manager), and asks for no start-up project; once its
// staged start-up has ended (the splash screen gone, the screen still) the
// window's area of the screen is compared with its reference image.

#include "support/ImageCompare.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QRect windowArea(0, 0, 1024, 700);

// Per-channel tolerance 8 of 255; 0.5 % of the pixels may differ (the text
// of menus and status bar is antialiased by the fonts of the machine).
constexpr int tolerance = 8;
constexpr double share = 0.005;

QImage grabArea(const QRect& area) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool blank(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first) return false;
    return true;
}

// The area once it has shown something and stayed the same for a second
// while the program runs; a null image when the program ends or nothing
// settles within the time limit.
QImage settledArea(const QRect& area, QProcess& program, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    QImage last;
    int still = 0;
    while (clock.elapsed() < limitMs && program.state() == QProcess::Running) {
        QTest::qWait(200);
        const QImage now = grabArea(area);
        if (blank(now)) {
            still = 0;
        } else if (now == last) {
            if (++still == 5) return now;
        } else {
            still = 0;
        }
        last = now;
    }
    return QImage();
}

TEST(DravoScreenshot, theMainWindowAfterItsStagedStartUp) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    {
        // the user settings of "Dravo 4.0.36" under the organisation Morvel
        QSettings settings(config.filePath(QStringLiteral("Morvel/Dravo 4.0.36.conf")), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Main Window"));
        settings.setValue(QStringLiteral("size"), windowArea.size());
        settings.setValue(QStringLiteral("position"), windowArea.topLeft());
        settings.setValue(QStringLiteral("maximized"), false);
        settings.endGroup();
        settings.beginGroup(QStringLiteral("startup"));
        settings.setValue(QStringLiteral("project"), 4); // no project, no dialog
        settings.endGroup();
        settings.sync();
        ASSERT_EQ(QSettings::NoError, settings.status());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    QProcess dravo;
    dravo.setProcessEnvironment(environment);
    dravo.setWorkingDirectory(config.path());
    dravo.setProcessChannelMode(QProcess::ForwardedChannels);
    dravo.start(QStringLiteral(DRAVO_PROGRAM), QStringList());
    ASSERT_TRUE(dravo.waitForStarted(120000));

    const QImage shot = settledArea(windowArea, dravo, 300000);
    const bool ran = dravo.state() == QProcess::Running;
    dravo.terminate();
    if (!dravo.waitForFinished(5000)) {
        dravo.kill();
        dravo.waitForFinished(5000);
    }
    ASSERT_TRUE(ran) << "dravo ended during its start-up";
    ASSERT_FALSE(shot.isNull()) << "the screen did not settle";
    EXPECT_TRUE(imagecompare::matchesReference(shot, QStringLiteral(DRAVO_APP_REFERENCE_DIR "/dravo-main-window.png"),
                                               tolerance, share));
}

} // namespace
