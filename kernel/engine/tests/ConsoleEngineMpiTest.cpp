// The console engine started by mpirun: -doms must make one process box per
// process, a split run starts from a saved state and says how to make one,
// only rank 0 speaks, and a failure ends every rank with a non-zero code.

#include "../../../common/tests/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using programtest::ProgramResult;
using programtest::runProgram;

namespace {

const QString engine = QStringLiteral(DRAVO_ENGINE_PATH);
const QString mpirun = QStringLiteral(DRAVO_MPIEXEC);
const QString sample = QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml");

// mpirun -np processes dravo_cons_4.0 arguments, its session directory under
// session (runs side by side do not share one).
ProgramResult runSplit(int processes, const QStringList& arguments, const QString& session) {
    QStringList all{QStringLiteral("--oversubscribe"), QStringLiteral("-np"), QString::number(processes), engine};
    all << arguments;
    return runProgram(mpirun, all, programtest::mpirunEnvironment(session));
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

QString copySample(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("sample.xml"));
    EXPECT_TRUE(QFile::copy(sample, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

} // namespace

TEST(ConsoleEngineMpi, refusesWhatASplitRunCannotStartFrom) {
    QTemporaryDir dir;
    const QString project = copySample(dir);
    const QString session = dir.filePath(QStringLiteral("mpi-session"));
    QDir().mkpath(session);
    const struct {
        const char* what;
        int processes;
        QStringList arguments;
        int exitCode; // -1: any non-zero
        const char* message;
    } cases[] = {
        {"fewer boxes than processes",
         2,
         {"-in", project, "-doms", "1", "1", "1"},
         2,
         "-doms 1 1 1 makes 1 process boxes and the run has 2 processes: start it with mpirun -np 1"},
        {"more boxes than processes",
         2,
         {"-in", project, "-doms", "2", "2", "1"},
         2,
         "-doms 2 2 1 makes 4 process boxes and the run has 2 processes"},
        {"a split run without a state file",
         2,
         {"-in", project, "-doms", "2", "1", "1"},
         -1,
         "starts from the saved state"},
        {"a refused argument", 2, {"-in", project, "-doms", "2", "1"}, 2, "-doms needs three numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult r = runSplit(c.processes, c.arguments, session);
        ASSERT_TRUE(r.started);
        if (c.exitCode < 0)
            EXPECT_NE(0, r.exitCode);
        else
            EXPECT_EQ(c.exitCode, r.exitCode);
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
        // Rank 0 alone speaks: the message once, and no rank ran a step.
        EXPECT_EQ(1u, occurrences(r.err, c.message)) << r.err;
        EXPECT_EQ(std::string::npos, r.out.find("Running")) << r.out;
    }
    // The missing state: the message tells how to make one.
    const ProgramResult r = runSplit(2, {"-in", project, "-doms", "2", "1", "1"}, session);
    EXPECT_NE(std::string::npos, r.err.find("which does not exist. Make it with a one-process run of the project "
                                            "(dravo_cons_4.0 -in sample.xml)"))
        << r.err;
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("sample.sav"))));
}

// A state file that cannot be read fails on every rank: all of them end,
// non-zero, with the reason, and nothing is written.
TEST(ConsoleEngineMpi, aFailureOnTheRanksEndsThemAll) {
    QTemporaryDir dir;
    const QString project = copySample(dir);
    const QString session = dir.filePath(QStringLiteral("mpi-session"));
    QDir().mkpath(session);
    const QString state = dir.filePath(QStringLiteral("sample.sav"));
    {
        QFile f(state);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a state file");
    }
    const ProgramResult r = runSplit(2, {"-in", project, "-doms", "2", "1", "1"}, session);
    ASSERT_TRUE(r.started);
    EXPECT_NE(0, r.exitCode) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.err.find("dravo_cons_4.0: ")) << r.err;
    EXPECT_EQ(std::string::npos, r.out.find("Running")) << r.out;
    QFile f(state);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("not a state file"), f.readAll());
}
