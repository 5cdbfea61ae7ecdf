// The main of the framework's GUI tests: user settings in a temporary
// XDG_CONFIG_HOME, a recording message handler under the framework's, one
// framework application named Dravo (version 9, minor 0, build 36, product
// 4.0) with the framework's objects, then the tests.

#include "MorvelMainWindow.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>

namespace {

QStringList recorded;

void recordingHandler(QtMsgType, const QMessageLogContext&, const QString& message) {
    recorded << message;
    // a handler that warns while it handles a message: the framework's
    // handler is entered again on this thread
    if (message == QLatin1String("nest")) qWarning("inner");
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

QStringList& recordedMessages() { return recorded; }

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qInstallMessageHandler(recordingHandler);
    morvel3d::MorvelApplication::preInitialize(QStringLiteral("Dravo"));
    TestApplication app(argc, argv);
    app.setup(QStringLiteral("Dravo"), 9, 0, 36);
    app.setProductVersion(4, 0);
    app.createFrameworkObjects();
    // the windows the tests make take no start-up steps (the step counter is
    // process-wide) unless a test starts the count again, and a start-up
    // that runs ends without the start-up dialog unless a test asks for it
    morvel3d::MorvelMainWindow::startupStepCounter = 1000;
    app.setStartupProjectChoice(4);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
