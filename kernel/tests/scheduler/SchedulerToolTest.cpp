// Scheduler tools run as child processes, against stand-in tools on the
// search path: what counts as a failure, the working directory, the
// argument list, and the study's commands that must refuse before any tool
// runs.

#include "scheduler/SchedulerTool.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include "gorsk/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace morvellattice;

namespace {

// Stand-in tools in a folder put first on PATH for the life of the object.
struct FakeTools {
    QTemporaryDir bin, work;
    QByteArray oldPath = qgetenv("PATH");

    FakeTools() { qputenv("PATH", bin.path().toUtf8() + ":" + oldPath); }
    ~FakeTools() { qputenv("PATH", oldPath); }

    void tool(const QString& name, const QByteArray& body) {
        QFile f(bin.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The lines the stand-ins appended to calls.log.
    QStringList calls() const {
        QFile f(bin.filePath(QStringLiteral("calls.log")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QByteArray log(const char* name) const {
        return "echo \"" + QByteArray(name) + " $*\" >> " + bin.path().toUtf8() + "/calls.log";
    }
};

QString failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

} // namespace

TEST(SchedulerTool, failuresCarryTheToolsOwnWords) {
    FakeTools t;
    t.tool("ok", "printf 'one\\ntwo\\n'");
    t.tool("refuses", "echo 'sbatch: error: invalid partition specified: nope' >&2\nexit 1");
    t.tool("complains", "echo warned >&2\necho done");
    t.tool("quiet-fail", "echo 'said on stdout'\nexit 3");
    t.tool("slow", "sleep 5");
    t.tool("crashes", "kill -9 $$");
    t.tool("floods", "head -c 5000000 /dev/zero");
    t.tool("args", "for a in \"$@\"; do echo \"[$a]\"; done\npwd");
    const QString w = t.work.path();
    EXPECT_EQ(QStringLiteral("one\ntwo\n"), SchedulerTool::run("ok", {}, w));
    struct Case {
        const char* tool;
        int timeoutMs;
        QString expected;
    };
    const Case cases[] = {
        {"missing-tool", 30000, "missing-tool: missing-tool is not on the search path"},
        {"refuses", 30000, "refuses: exit code 1: sbatch: error: invalid partition specified: nope"},
        {"complains", 30000, "complains: warned"},
        {"quiet-fail", 30000, "quiet-fail: exit code 3: said on stdout"},
        {"slow", 300, "slow: the tool did not finish within 0.3 s"},
        {"crashes", 30000, "crashes: the tool crashed"},
        {"floods", 30000, "floods: the reply is longer than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        EXPECT_EQ(c.expected, failure([&] { SchedulerTool::run(QString::fromLatin1(c.tool), {}, w, c.timeoutMs); }));
    }
    // Arguments pass as they are, one each; the tool runs in the working
    // directory given, this process stays where it was.
    const QString here = QDir::currentPath();
    EXPECT_EQ(QStringLiteral("[a b]\n[$HOME]\n[*]\n%1\n").arg(QDir(w).canonicalPath()),
              SchedulerTool::run("args", {"a b", "$HOME", "*"}, w));
    EXPECT_EQ(here, QDir::currentPath());
}

TEST(SchedulerTool, studyCommandsRefuseBeforeAnyToolRuns) {
    FakeTools t;
    for (const char* name : {"sbatch", "qsub", "scancel", "qdel"})
        t.tool(name, t.log(name) + "\necho 'Submitted batch job 9'");
    t.tool("squeue", t.log("squeue") + "\nprintf 'NAME\\nstudy\\n'");
    BatchSimulation batch;
    batch.savedFilesBaseName = QStringLiteral("study");
    ParametricStudyData study(&batch);
    ParametricStudyRun& run = study.ppRun();
    run.workingDir = t.work.path();
    QString error, script;
    ASSERT_TRUE(run.generateSlurmscriptJob(error, script)) << error.toStdString();

    // A job of the name is known: nothing is submitted.
    EXPECT_EQ(QStringLiteral("job with name study already running"), failure([&] { run.startJob(nullptr); }));
    EXPECT_EQ((QStringList{"squeue --me -o %j"}), t.calls());

    // The header word of the listing counts like any other name.
    run.jobName = QStringLiteral("NAME");
    EXPECT_TRUE(run.jobIsRunning());
    run.jobName = QStringLiteral("other");
    EXPECT_FALSE(run.jobIsRunning());
    EXPECT_EQ(QStringLiteral("The job script '%1/other' does not exist: generate it first").arg(t.work.path()),
              failure([&] { run.startJob(nullptr); }));

    // Job ids other than N, N_M and N.M reach no tool.
    const int before = t.calls().size();
    for (const char* job : {"12 13", "-u root", "12;rm", ""})
        EXPECT_TRUE(failure([&] { run.killJob(QString::fromLatin1(job), nullptr); }).startsWith("Invalid job id"))
            << job;
    EXPECT_EQ(before, t.calls().size());
    QString reply;
    run.killJob(QStringLiteral("12_3"), &reply);
    EXPECT_EQ(QStringLiteral("scancel 12_3"), t.calls().last());
    run.useSlurmScript = false;
    run.killJob(QStringLiteral("12.3"), &reply);
    EXPECT_EQ(QStringLiteral("qdel -f 12.3"), t.calls().last());
    EXPECT_EQ(QStringLiteral("Submitted batch job 9"), reply);

    // Without a queue SGE offers no environments and runs nothing.
    QStringList names{"stale"};
    run.clusterQueue = QStringLiteral("  ");
    run.availablePE(names);
    EXPECT_EQ(QStringList(), names);
    EXPECT_EQ(before + 2, t.calls().size());
}
