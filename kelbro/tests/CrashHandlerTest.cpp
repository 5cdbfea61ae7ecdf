// The crash handler: crashes of every kind in a child program, reported in
// the error log and the dump, then logged and ended (automated test runs)
// or handed to the support tool; and the pieces it is made of.

#include "CrashHandler.h"
#include "SystemExceptionData.h"
#include "TestSupport.h"
#include "native/ProcessServices.h"

#include "plenth/System.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using kelbrotest::runChild;

namespace {

// Compared word for word with the test log and with stderr, so a change to the handler's text must
// be made here too.
const QString kMessage =
    QStringLiteral("System Exception!\nForcing shutdown.\nReport files errorlog.txt and errorlog.dmp "
                   "may have been created in the current directory.");
// The same 28 characters that logError writes before and after its message.
const QString kSeparator = QStringLiteral("\r\n------------------------\r\n");

// A file that cannot be opened reads as empty text, which then fails the comparison in the calling
// test.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QString osName() {
    std::array<char, 1024> name;
    morvel::system::getOSName(name);
    return QString::fromLocal8Bit(name.data());
}

// Waits up to two minutes for a file that another process writes.
QString awaitText(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    // The wait polls every 20 ms; when the time runs out, the missing file reads as empty text.
    // The scripts in these tests write under another name and rename at the end, so a file that
    // exists is complete.
    while (!QFile::exists(path) && clock.elapsed() < 120000)
        QThread::msleep(20);
    QThread::msleep(50);
    return readText(path);
}

// The four lines of errorlog.txt for the child program started at the time.
void expectTextReport(const QString& path, const QString& program, const QDateTime& started) {
    // Each of the four lines ends in a newline, so the split gives a fifth, empty part.
    const QStringList lines = readText(path).split(QLatin1Char('\n'));
    // A failed ASSERT leaves this helper alone; the calling test goes on.
    ASSERT_EQ(5, lines.size()) << readText(path).toStdString();
    EXPECT_EQ("\"ABC 7.02.163\"", lines[0]);
    // Year, month, day, hour, minute and second, in UTC and joined by colons.
    const QStringList t = lines[1].split(QLatin1Char(':'));
    ASSERT_EQ(6, t.size()) << lines[1].toStdString();
    const QDateTime when(QDate(t[0].toInt(), t[1].toInt(), t[2].toInt()),
                         QTime(t[3].toInt(), t[4].toInt(), t[5].toInt()), Qt::UTC);
    // The report holds whole seconds: a start at 9:07:03.900 may be reported as 9:07:03, which is
    // earlier. The second of slack allows for that.
    EXPECT_LE(started.addSecs(-1), when);
    EXPECT_GE(QDateTime::currentDateTimeUtc().addSecs(1), when);
    EXPECT_EQ(QFileInfo(program).canonicalFilePath(), lines[2]);
    EXPECT_EQ(osName(), lines[3]);
    EXPECT_EQ("", lines[4]);
}

} // namespace

TEST(SystemExceptionData, codeNameIsTheUpperCaseNameAndTheVersionInQuotes) {
    // The object is global and other code reads it, so the test puts it back after the cases.
    // EXPECT does not leave the test early, so the restoring line is reached.
    const kelbro::SystemExceptionData saved = kelbro::systemExceptionData;
    // The version is split into hundreds and a two-digit rest: 702 gives 7.02 and 9 gives 0.09. A
    // build of -1 prints as an unsigned number. The text is cut at 31 characters: "HYDRAULIC
    // FRACTURING" just fits with both quotes, one letter more loses the closing quote, and two
    // more also lose the last digit.
    const struct {
        const char* name;
        unsigned version;
        int build;
        const char* expected;
    } cases[] = {
        {"abc", 702, 163, "\"ABC 7.02.163\""},
        {"abc", 700, 5, "\"ABC 7.00.5\""},
        {"Dravo", 1234, 0, "\"DRAVO 12.34.0\""},
        {"x", 9, -1, "\"X 0.09.4294967295\""},
        {"hydraulic fracturing", 702, 163, "\"HYDRAULIC FRACTURING 7.02.163\""},
        {"hydraulic fracturings", 702, 163, "\"HYDRAULIC FRACTURINGS 7.02.163"},
        {"hydraulic fracturing x", 702, 163, "\"HYDRAULIC FRACTURING X 7.02.16"},
    };
    for (const auto& c : cases) {
        kelbro::systemExceptionData.version = c.version;
        kelbro::systemExceptionData.build = c.build;
        kelbro::systemExceptionData.setCodeName(c.name);
        EXPECT_STREQ(c.expected, kelbro::systemExceptionData.codeName) << c.name;
    }
    kelbro::systemExceptionData = saved;
    // Fresh objects show the defaults, apart from whatever the global one holds.
    EXPECT_EQ(163, kelbro::SystemExceptionData().build);
    EXPECT_STREQ("", kelbro::SystemExceptionData().codeName);
    // The restored global must still carry its own paths: the log in the current folder, the tool
    // under the folder of the running program.
    EXPECT_EQ(QDir::currentPath() + "/autotestlog.txt", kelbro::systemExceptionData.autoTestLogPath);
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + "/Tools/Hoskary",
              kelbro::systemExceptionData.supportToolPath);
}

TEST(ProcessServices, utcTimeGivesTheCivilDateOfTheSeconds) {
    using Time = std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned, unsigned>;
    // The pair around 951868800 crosses the end of 29 February 2000. The two times in 2100 are one
    // day apart yet run from 28 February to 1 March, since that year has no leap day. The -1
    // covers times before 1970.
    const struct {
        std::int64_t seconds;
        Time expected;
    } cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},         {1772701623, {2026, 3, 5, 9, 7, 3}}, {951868799, {2000, 2, 29, 23, 59, 59}},
        {951868800, {2000, 3, 1, 0, 0, 0}}, {4107542400, {2100, 3, 1, 0, 0, 0}}, {4107456000, {2100, 2, 28, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, kelbro::native::utcTime(c.seconds)) << c.seconds;
    const auto [year, month, day, hour, minute, second] = kelbro::native::getTime();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The two clocks are read one after the other and getTime drops the fraction, so the seconds
    // may differ a little.
    EXPECT_LE(
        qAbs(QDateTime(QDate(int(year), int(month), int(day)), QTime(int(hour), int(minute), int(second)), Qt::UTC)
                 .secsTo(now)),
        2);
}

TEST(ProcessServices, launchProcessRunsTheProgramWithTheWordsOfTheArguments) {
    QTemporaryDir folder;
    // Blanks in the folder and file name show that the program's path, unlike the arguments, is
    // not split.
    const QString script = folder.filePath(QStringLiteral("tool dir/print args"));
    QDir(folder.path()).mkpath(QStringLiteral("tool dir"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // It writes its arguments and whether it holds descriptor 200.
    file.write("#!/bin/sh\nout=\"$(dirname \"$0\")/args.txt\"\nprintf '%s|' \"$@\" > \"$out.part\"\n"
               "if [ -e /proc/$$/fd/200 ]; then echo inherited; else echo own; fi >> \"$out.part\"\n"
               "mv \"$out.part\" \"$out\"\n");
    // Closing flushes the script and gives up the write access; Linux refuses to execute a file
    // that is open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString args = folder.filePath(QStringLiteral("tool dir/args.txt"));
    // A descriptor without close-on-exec, which the program must not get.
    const int open = ::open("/dev/null", O_RDONLY);
    // dup2 leaves close-on-exec off on the copy, so descriptor 200 would reach the program if
    // launchProcess did not stop it.
    ASSERT_EQ(200, ::dup2(open, 200));
    ::close(open);

    // With no arguments the shell's printf still applies its format once, which gives the lone "|"
    // of the last case.
    const struct {
        const char* arguments;
        const char* received;
    } cases[] = {{"CRASH", "CRASH|own\n"}, {"two  words ", "two|words|own\n"}, {"", "|own\n"}};
    for (const auto& c : cases) {
        // The result of the case before must go, or awaitText would return it at once.
        QFile::remove(args);
        char text[64];
        // launchProcess takes a char pointer that is not const, so the literal is copied to an
        // array.
        std::strcpy(text, c.arguments);
        ASSERT_TRUE(kelbro::native::launchProcess(script.toLocal8Bit().constData(), text)) << c.arguments;
        EXPECT_EQ(c.received, awaitText(args)) << c.arguments;
    }
    char text[] = "CRASH";
    EXPECT_FALSE(
        kelbro::native::launchProcess(folder.filePath(QStringLiteral("missing")).toLocal8Bit().constData(), text));
    // Without an execute bit the exec fails even for root, and the errno comes back through the
    // pipe as false.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(kelbro::native::launchProcess(script.toLocal8Bit().constData(), text)) << "not executable";
    ::close(200);
}

TEST(CrashHandler, everyKindOfCrashIsReportedThenLoggedAndEndedInTestRuns) {
    // Each text is the start of the dump after "signal ". It stops where the value varies from run
    // to run, such as the sender's process id, or the code and address of a stack overflow.
    const struct {
        const char *kind, *signal;
    } cases[] = {
        // A fault gives its address, a signal that abort sends its sender.
        {"null", "11 (SIGSEGV) code 1 address 0x0000000000000000\n"},
        {"abort", "6 (SIGABRT) code -6 sender "},
        {"purevirtual", "6 (SIGABRT) code -6 sender "},
        {"raise", "6 (SIGABRT) code -6 sender "},
        {"overflow", "11 (SIGSEGV) code "},
        {"thread", "11 (SIGSEGV) code 1 address 0x0000000000000000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir folder;
        // The report goes to the folder current at the crash, the test log
        // to the one current when the library was loaded.
        QDir(folder.path()).mkpath(QStringLiteral("later"));
        const QDateTime started = QDateTime::currentDateTimeUtc();
        // The "1" asks for a test run, "0" in the next test for an ordinary one; "later" is the
        // folder the child moves to before it crashes.
        const auto result =
            runChild({QStringLiteral("crash"), c.kind, QStringLiteral("1"), QStringLiteral("later")}, folder.path());
        // The process ends through the _exit in logError and not by the signal; its -1 arrives as
        // 255, the low eight bits.
        EXPECT_FALSE(result.crashed) << result.err.toStdString();
        EXPECT_EQ(255, result.exitCode) << result.err.toStdString();
        // The whole file is compared, so a second entry would fail the test as well.
        EXPECT_EQ(kSeparator + kMessage + kSeparator, readText(folder.filePath(QStringLiteral("autotestlog.txt"))));
        expectTextReport(folder.filePath(QStringLiteral("later/errorlog.txt")), QStringLiteral(KELBRO_TEST_CHILD),
                         started);
        const QString dump = readText(folder.filePath(QStringLiteral("later/errorlog.dmp")));
        EXPECT_TRUE(dump.startsWith(QStringLiteral("signal ") + c.signal)) << dump.left(200).toStdString();
        // makeDumpFile writes this heading before it looks at what it could read, so it stands
        // even where the stack is unreadable.
        EXPECT_TRUE(dump.contains(QStringLiteral("\nstack from 0x"))) << dump.left(2000).toStdString();
        EXPECT_TRUE(dump.contains(QStringLiteral("\nmaps\n")));
        EXPECT_TRUE(dump.contains(QFileInfo(QStringLiteral(KELBRO_TEST_CHILD)).canonicalFilePath()))
            << "the map names the program";
        // The C++ runtime prints this text itself, which shows that a real pure virtual call took
        // place.
        if (std::strcmp(c.kind, "purevirtual") == 0) {
            EXPECT_TRUE(result.err.contains("pure virtual method called"));
        }
    }
}

TEST(CrashHandler, outsideTestRunsTheSupportToolIsStartedOrTheMessageShown) {
    QTemporaryDir folder;
    // A copy of the program with the support tool beside it, in Tools/.
    const QString program = folder.filePath(QStringLiteral("app/child"));
    QDir(folder.path()).mkpath(QStringLiteral("app/Tools"));
    // The tool is looked for beside the running program, so a copy in a folder of its own can have
    // one without touching the build's folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELBRO_TEST_CHILD), program));
    QFile tool(folder.filePath(QStringLiteral("app/Tools/Hoskary")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    // The tool writes to its current folder, which it inherits from the child, and renames the
    // file when it is done.
    tool.write("#!/bin/sh\nprintf '%s|' \"$@\" > hoskary.part && mv hoskary.part hoskary.txt\n");
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QDateTime started = QDateTime::currentDateTimeUtc();
    const auto helped = runChild({QStringLiteral("crash"), QStringLiteral("null"), QStringLiteral("0")}, folder.path(),
                                 QProcessEnvironment::systemEnvironment(), program);
    // With the tool started the handler does not exit the process, so the signal still ends it.
    EXPECT_TRUE(helped.crashed) << "the process ends by its signal";
    // The tool is detached and may finish after the child has ended, hence the wait.
    EXPECT_EQ("CRASH|", awaitText(folder.filePath(QStringLiteral("hoskary.txt"))));
    EXPECT_TRUE(helped.err.contains("CRASH\n" + folder.filePath(QStringLiteral("app/Tools/Hoskary")) + "\nCRASH\n"))
        << helped.err.toStdString();
    // The message is the fallback for a tool that cannot be started, and must not appear beside
    // it.
    EXPECT_FALSE(helped.err.contains(kMessage));
    expectTextReport(folder.filePath(QStringLiteral("errorlog.txt")), program, started);

    // The test program has no support tool beside it.
    QTemporaryDir bare;
    // Runs the program from its own place, so the launch fails and the message goes to stderr.
    const auto alone = runChild({QStringLiteral("crash"), QStringLiteral("null"), QStringLiteral("0")}, bare.path());
    EXPECT_TRUE(alone.crashed);
    EXPECT_TRUE(alone.err.contains("System Exception\n" + kMessage + "\n")) << alone.err.toStdString();
    EXPECT_TRUE(QFile::exists(bare.filePath(QStringLiteral("errorlog.txt"))));
}

TEST(CrashHandler, reportFilesThatCannotBeWrittenAreSkipped) {
    QTemporaryDir folder;
    // A folder under each report's name makes opening it for writing fail, for root too, which
    // missing write permission would not.
    for (const char* name : {"errorlog.txt", "errorlog.dmp", "autotestlog.txt"})
        QDir(folder.path()).mkdir(name);
    const auto result = runChild({QStringLiteral("crash"), QStringLiteral("null"), QStringLiteral("1")}, folder.path());
    // logError cannot open its file here, so it prints the message and returns instead of ending
    // the process.
    EXPECT_TRUE(result.crashed) << "without its test log the handler returns and the signal ends the process";
    EXPECT_TRUE(result.err.contains("System Exception\n" + kMessage + "\n")) << result.err.toStdString();
}

TEST(CrashHandler, onlyTheFirstCallReports) {
    QTemporaryDir folder;
    const auto result = runChild({QStringLiteral("twice")}, folder.path());
    // The child must come to a normal end, as its printed values are the result to check.
    ASSERT_EQ(0, result.exitCode) << result.err.toStdString();
    const auto v = result.values();
    EXPECT_EQ("1", v.value("first"));
    EXPECT_EQ("1", v.value("report"));
    EXPECT_EQ("1", v.value("second"));
    EXPECT_EQ("0", v.value("again"));
    // Counting the message, not just finding it, is what shows that the later call stayed silent.
    EXPECT_EQ(1, result.err.count(kMessage)) << "the support tool is missing, once";
}
