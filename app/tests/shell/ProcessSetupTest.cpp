// dravo's process set-up before the application object: kelbro's start-up
// settings under the program's settings name and its crash handler with
// dravo's code name. No application object exists in this program.

#include "shell/ProcessSetup.h"

#include "SystemExceptionData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

QStringList logged;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; }

QByteArray fileText(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ProcessSetup, appliesTheUsersStartupSettingsAndInstallsTheCrashHandler) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    EXPECT_EQ(QStringLiteral("Dravo 4.0.36"), ProcessSetup::settingsName());
    // the software renderer, chosen in the program's own settings
    QSettings(QStringLiteral("Morvel"), ProcessSetup::settingsName()).setValue(QStringLiteral("GUI/opengl"), 3);
    qunsetenv("LIBGL_ALWAYS_SOFTWARE");
    const QtMessageHandler before = qInstallMessageHandler(recordMessage);

    EXPECT_TRUE(ProcessSetup::beforeApplication());

    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL));
    EXPECT_EQ(QByteArray("1"), qgetenv("LIBGL_ALWAYS_SOFTWARE"));
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DisableHighDpiScaling));
    // the message filter sits over the handler found: the PNG reader's
    // harmless warning is dropped, every other message passed on
    qWarning("libpng warning: iCCP: known incorrect sRGB profile");
    qWarning("a warning of the program");
    EXPECT_EQ(QStringList{QStringLiteral("a warning of the program")}, logged);
    qInstallMessageHandler(before);

    const kelbro::SystemExceptionData& record = kelbro::systemExceptionData;
    EXPECT_STREQ("\"DRAVO 4.00.36\"", record.codeName);
    EXPECT_EQ(400u, record.version);
    EXPECT_EQ(36, record.build);
    EXPECT_FALSE(record.autoTest);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS}) {
        struct sigaction action = {};
        ASSERT_EQ(0, ::sigaction(signal, nullptr, &action));
        EXPECT_TRUE(action.sa_flags & SA_SIGINFO) << signal;
        EXPECT_TRUE(action.sa_flags & SA_ONSTACK) << signal;
    }
}

// A crash after the set-up leaves the report under dravo's code name in the
// current folder (the test log's form of the report ends the process with
// exit code -1).
TEST(ProcessSetupDeathTest, aCrashWritesTheReportUnderDravosCodeName) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray path = QFile::encodeName(folder.path());
    EXPECT_EXIT(
        {
            if (::chdir(path.constData()) != 0) ::_exit(3);
            ProcessSetup::beforeApplication();
            kelbro::SystemExceptionData& record = kelbro::systemExceptionData;
            record.autoTest = true;
            std::snprintf(record.autoTestLogPath, sizeof(record.autoTestLogPath), "%s/autotestlog.txt",
                          path.constData());
            std::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(255), "");
    const QList<QByteArray> report = fileText(QDir(folder.path()).filePath(QStringLiteral("errorlog.txt"))).split('\n');
    ASSERT_GE(report.size(), 4);
    EXPECT_EQ(QByteArray("\"DRAVO 4.00.36\""), report[0]);
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("errorlog.dmp"))));
    EXPECT_TRUE(
        fileText(QDir(folder.path()).filePath(QStringLiteral("autotestlog.txt"))).contains("System Exception!"));
}
