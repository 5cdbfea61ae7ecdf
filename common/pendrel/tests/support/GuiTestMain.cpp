// The main of the framework's GUI tests: user settings in a temporary
// XDG_CONFIG_HOME, the test fonts (TestFonts.h), a recording message handler
// under the framework's, one framework application named Dravo (version 9,
// minor 0, build 36, product 4.0) with the framework's objects, then the tests, each of which must leave
// the process-wide state it may change as it found it; a modal dialog left
// unanswered fails its test and is closed.

#include "GuiProgram.h"
#include "MorvelMainWindow.h"
#include "TestApplication.h"
#include "TestFonts.h"
#include "UnansweredModal.h"

#include "brandol/GuiSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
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

// Fails a test that leaves the current directory, the program-access
// object, the session log or a modal dialog behind: a later test would run
// in its folder, with its program or under its dialog, and pass or fail by
// the order the tests run in.
class LeftBehind : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        directory_ = QDir::currentPath();
        program_ = morvel3d::GuiProgram::global_;
        log_ = logState();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        EXPECT_EQ(directory_, QDir::currentPath()) << "the current directory was left changed";
        EXPECT_EQ(program_, morvel3d::GuiProgram::global_) << "GuiProgram::global_ was left changed";
        EXPECT_EQ(log_, logState()) << "the session log was left changed";
        EXPECT_EQ(nullptr, QApplication::activeModalWidget()) << "a modal dialog was left open";
    }
    static QString logState() {
        const morvel3d::GuiSettings* s = morvel3d::GuiSettings::global_;
        return s ? QStringLiteral("%1 %2 %3").arg(s->getLog()).arg(s->getLogFile()).arg(int(s->getLogMode()))
                 : QString();
    }
    QString directory_, log_;
    morvel3d::GuiProgram* program_ = nullptr;
};

} // namespace

QStringList& recordedMessages() { return recorded; }

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qInstallMessageHandler(recordingHandler);
    morvel3d::MorvelApplication::preInitialize(QStringLiteral("Dravo"));
    testfonts::useTestFonts();
    TestApplication app(argc, argv);
    if (const QString missing = testfonts::selectTestFont(); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 1;
    }
    app.setup(QStringLiteral("Dravo"), 9, 0, 36);
    app.setProductVersion(4, 0);
    app.createFrameworkObjects();
    // the windows the tests make take no start-up steps (the step counter is
    // process-wide) unless a test starts the count again, and a start-up
    // that runs ends without the start-up dialog unless a test asks for it
    morvel3d::MorvelMainWindow::startupStepCounter = 1000;
    app.setStartupProjectChoice(4);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LeftBehind);
    UnansweredModal unanswered;
    return RUN_ALL_TESTS();
}
