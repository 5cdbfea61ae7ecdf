// The console engine run as a child process: its command line (usage, exit
// code 2 for a refused argument, nothing run), failures while running (exit
// code 1 with the message), and the small sample dataset run end to end: the
// fluid balance, fractures at the clusters, the same histories at 1 and 8
// threads, the job-script command line, a second run continuing from the
// saved state to where one uninterrupted run ends, byte for byte, and the
// dataset and earlier results left as they were by a failed or
// interrupted run.

#include "../../../common/tests/RunProgram.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <utility>
#include <vector>

using programtest::ProgramResult;
using programtest::runProgram;

namespace {

const QString engine = QStringLiteral(DRAVO_ENGINE_PATH);
const QString sample = QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml");

ProgramResult runEngine(const QStringList& arguments) { return runProgram(engine, arguments); }

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A copy of the small sample in dir, named name.
QString copySample(const QTemporaryDir& dir, const QString& name = QStringLiteral("sample.xml")) {
    const QString path = dir.filePath(name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(sample, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

// The number after the last label in the output (the run summary comes
// last); NaN when absent.
double summaryValue(const std::string& out, const char* label) {
    const QRegularExpression re(QStringLiteral("%1 ([-+0-9.eE]+)").arg(QRegularExpression::escape(label)));
    double value = std::nan("");
    for (QRegularExpressionMatchIterator i = re.globalMatch(QString::fromStdString(out)); i.hasNext();)
        value = i.next().captured(1).toDouble();
    return value;
}

// The project text without its batch steps.
QByteArray withoutBatchSteps(const QByteArray& text) {
    QByteArray t = text;
    for (;;) {
        const int start = t.indexOf("<group name=\"batch 1\">");
        if (start < 0) return t;
        const int lineStart = t.lastIndexOf('\n', start) + 1;
        const QByteArray close = "\n" + t.mid(lineStart, start - lineStart) + "</group>";
        const int end = t.indexOf(close, start);
        if (end < 0) return t;
        t.remove(lineStart, end + close.size() - lineStart);
    }
}

} // namespace

TEST(ConsoleEngineCommandLine, helpPrintsTheUsage) {
    const ProgramResult r = runEngine({"-h"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(0, r.exitCode);
    EXPECT_NE(std::string::npos, r.out.find("usage: dravo_cons_4.0 -in FILE.xml")) << r.out;
}

TEST(ConsoleEngineCommandLine, refusesBadArgumentsWithTheUsageAndCode2) {
    QTemporaryDir dir;
    const QString project = copySample(dir);
    writeFile(dir.filePath("notes.txt"), "text");
    QDir(dir.path()).mkdir("folder.xml");
    const QString missing = dir.filePath("missing.xml");
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{}, "no project file given"},
        {{"-in"}, "-in needs a value"},
        {{"-in", ""}, "-in names no file"},
        {{"-in", missing}, "does not exist"},
        {{"-in", dir.filePath("folder.xml")}, "is a directory"},
        {{"-in", dir.filePath("notes.txt")}, "must be named *.xml"},
        {{"-in", project, "-x"}, "unknown argument '-x'"},
        {{"-in", project, project}, "unknown argument"},
        {{"-in", project, "-in", project}, "-in is given more than once"},
        {{"-in", project, "-procs"}, "-procs needs a value"},
        {{"-in", project, "-procs", "0"}, "-procs '0' is not a whole number from 1 to 1024"},
        {{"-in", project, "-procs", "-2"}, "-procs '-2'"},
        {{"-in", project, "-procs", "1025"}, "-procs '1025'"},
        {{"-in", project, "-procs", "99999999999999999999"}, "-procs '99999999999999999999'"},
        {{"-in", project, "-procs", "2x"}, "-procs '2x'"},
        {{"-in", project, "-procs", ""}, "-procs ''"},
        {{"-in", project, "-doms", "1", "1"}, "-doms needs three numbers"},
        {{"-in", project, "-doms", "0", "1", "1"}, "-doms '0'"},
        {{"-in", project, "-doms", "1", "1", "5000"}, "-doms '5000'"},
        {{"-in", project, "-doms", "2", "1", "1"}, "domain decomposition is not available"},
        {{"-in", project, "-doms", "20", "2", "2"}, "split over 80 process boxes"},
        {{"-in", project, "-acc"}, "-acc needs a value"},
        {{"-in", project, "-acc", "x"}, "-acc 'x' is not one of n, d, i"},
        {{"-in", project, "-acc", "N"}, "-acc 'N'"},
    };
    for (const auto& c : cases) {
        const std::string what = c.arguments.join('|').toStdString();
        const ProgramResult r = runEngine(c.arguments);
        ASSERT_TRUE(r.started);
        EXPECT_FALSE(r.crashed) << what;
        EXPECT_EQ(2, r.exitCode) << what;
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << what << "\n" << r.err;
        EXPECT_NE(std::string::npos, r.err.find("usage: dravo_cons_4.0")) << what;
        EXPECT_EQ(std::string::npos, r.out.find("Running")) << what;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("sample.sav")));
}

// Failures once the arguments are accepted end with code 1 and the reason,
// and write nothing beside the dataset.
TEST(ConsoleEngineRun, failuresEndWithTheirMessageAndCode1) {
    QTemporaryDir dir;
    const QByteArray good = contents(sample);
    ASSERT_FALSE(good.isEmpty());
    const struct {
        const char* name;
        QByteArray text;
        const char* message;
    } cases[] = {
        {"cut.xml", good.left(good.size() / 2), "unable to read"},
        {"empty.xml", QByteArray(), "unable to read"},
        {"other.xml", "<?xml version=\"1.0\"?><other/>", "unable to read"},
        {"steps.xml", withoutBatchSteps(good), "has no batch steps"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.name);
        writeFile(path, c.text);
        const ProgramResult r = runEngine({"-in", path});
        ASSERT_TRUE(r.started);
        EXPECT_FALSE(r.crashed) << c.name;
        EXPECT_EQ(1, r.exitCode) << c.name << "\n" << r.out;
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << c.name << "\n" << r.err;
        EXPECT_EQ(c.text, contents(path)) << c.name;
    }
    EXPECT_EQ(QStringList(QStringList{"cut.xml", "empty.xml", "other.xml", "steps.xml"}),
              QDir(dir.path()).entryList(QDir::Files, QDir::Name));
}

// The system refuses the third pool thread: the engine prints the pool's
// message and ends with 1.
TEST(ConsoleEngineRun, workerThreadThatCannotStartEndsWithItsMessage) {
    QTemporaryDir dir;
    const QString project = copySample(dir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString preload = environment.value("LD_PRELOAD");
    environment.insert("LD_PRELOAD",
                       QStringLiteral(REFUSE_THREAD_START_PATH) + (preload.isEmpty() ? "" : ":" + preload));
    environment.insert("DRAVO_REFUSE_THREAD", "3");
    // A sanitizer runtime need not come first for this check.
    environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    const ProgramResult r = runProgram(engine, {"-in", project, "-procs", "4"}, environment);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.crashed) << r.err;
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("dravo_cons_4.0: Unable to start worker thread 3 of ")) << r.err;
    EXPECT_FALSE(QFile::exists(dir.filePath("sample.sav")));
}

namespace {

struct SampleRun {
    QTemporaryDir dir;
    QString project;
    ProgramResult result;

    QString path(const char* suffix) const { return project.left(project.size() - 4) + QLatin1String(suffix); }
};

void runSample(SampleRun& run, const QStringList& options) {
    run.project = copySample(run.dir);
    run.result = runEngine(QStringList{"-in", run.project} + options);
}

} // namespace

// One stage of three clusters pumped with water: the run ends with its
// summary and the paths of its results; the wells deliver what the schedule
// pumps; springs break at the clusters; the histories are the same bits at
// 1 and 8 threads.
TEST(ConsoleEngineSample, runsEndToEndTheSameAtOneAndEightThreads) {
    SampleRun runs[2];
    runSample(runs[0], {"-procs", "1", "-acc", "d"});
    runSample(runs[1], {"-procs", "8", "-acc", "d"});
    for (const SampleRun& run : runs) {
        const ProgramResult& r = run.result;
        ASSERT_TRUE(r.started);
        ASSERT_EQ(0, r.exitCode) << r.out << r.err;
        EXPECT_NE(std::string::npos, r.out.find("Run of sample.xml finished")) << r.out;
        // Nothing follows the list of results, not even the model's teardown.
        const size_t results = r.out.rfind("Results:\n");
        ASSERT_NE(std::string::npos, results) << r.out;
        for (size_t line = r.out.find('\n', results) + 1; line < r.out.size(); line = r.out.find('\n', line) + 1)
            EXPECT_EQ("  /", r.out.substr(line, 3)) << r.out.substr(results);
        EXPECT_EQ(std::string::npos, r.err.find("Destructing")) << r.err;
        // The stage pumps 6e-3 m3/s for 0.03 s; the wells deliver from the
        // first fluid steps on.
        const double injected = summaryValue(r.out, "injected");
        EXPECT_NEAR(1.8e-4, injected, 2e-3 * 1.8e-4) << r.out;
        EXPECT_GT(summaryValue(r.out, "stored"), 0.0) << r.out;
        EXPECT_GE(summaryValue(r.out, "leaked off"), 0.0) << r.out;
        // New cracks fill with pore fluid; what the wells deliver and the
        // cracks draw is what the joints store and leak off, to round-off.
        EXPECT_GT(summaryValue(r.out, "new cracks:"), 0.0) << r.out;
        EXPECT_LE(std::fabs(summaryValue(r.out, "unaccounted")), 1e-9 * injected) << r.out;
        EXPECT_GE(summaryValue(r.out, "springs,"), 1.0) << r.out;
        EXPECT_EQ(contents(sample), contents(run.project));
        for (const char* suffix : {".sav", "_history.csv", "_mc.csv"}) {
            EXPECT_NE(std::string::npos, r.out.find(run.path(suffix).toStdString())) << suffix << "\n" << r.out;
            EXPECT_TRUE(QFile::exists(run.path(suffix))) << suffix;
        }
        // Broken springs at the clusters: microcrack rows that name a cluster.
        EXPECT_TRUE(contents(run.path("_mc.csv")).contains(", Well 1-Stage 1-1-")) << run.path("_mc.csv").toStdString();
    }
    const QByteArray history = contents(runs[0].path("_history.csv"));
    EXPECT_GT(history.count('\n'), 2);
    EXPECT_EQ(history, contents(runs[1].path("_history.csv")));
}

// The line a cluster job script runs (numbered run files, 2 threads,
// non-deterministic sums), in the directory of the run files.
TEST(ConsoleEngineSample, jobScriptLineRunsTheSample) {
    QTemporaryDir dir;
    copySample(dir, QStringLiteral("study_3.xml"));
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QDir bin(QDir(dir.path()).filePath("bin"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("bin"));
    ASSERT_TRUE(QFile::link(engine, bin.filePath("dravo_cons_4.0")));
    environment.insert("PATH", bin.path() + ":" + environment.value("PATH"));
    environment.insert("SGE_TASK_ID", "3");
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(dir.path());
    shell.start("/bin/sh", {"-c", "dravo_cons_4.0 -in study_${SGE_TASK_ID}.xml -procs 2 -acc n "});
    ASSERT_TRUE(shell.waitForFinished(-1));
    const QByteArray out = shell.readAllStandardOutput();
    EXPECT_EQ(QProcess::NormalExit, shell.exitStatus());
    EXPECT_EQ(0, shell.exitCode()) << out.toStdString() << shell.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("Run of study_3.xml finished")) << out.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("study_3.sav")));
    EXPECT_TRUE(QFile::exists(dir.filePath("study_3_history.csv")));
    EXPECT_EQ(contents(sample), contents(dir.filePath("study_3.xml")));
}

// The sample with a pumping time of seconds instead of its own.
QByteArray sampleWithTime(const char* seconds) {
    const QRegularExpression time(
        QStringLiteral("(?<=<item name=\"simulation time\" type=\"double\">)[^<]*(?=</item>)"));
    return QString::fromUtf8(contents(sample)).replace(time, QLatin1String(seconds)).toUtf8();
}

// The sample with post-processing items of its batch step set to values.
QByteArray sampleWithBatchItems(const QByteArray& text, const std::vector<std::pair<QString, QString>>& items) {
    QString t = QString::fromUtf8(text);
    const int batch = t.indexOf(QStringLiteral("<group name=\"batch 1\">"));
    for (const auto& item : items) {
        const QRegularExpression re(QStringLiteral("(<item name=\"%1\" type=\"[a-z]+\")(?:/>|>[^<]*</item>)")
                                        .arg(QRegularExpression::escape(item.first)));
        const QRegularExpressionMatch m = re.match(t, batch);
        if (!m.hasMatch()) return QByteArray();
        t.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + ">" + item.second + "</item>");
    }
    return t.toUtf8();
}

// Without mechanics and aperture change the network only moves fluid: no
// crack opens and what the wells deliver is what the joints store, to
// round-off (about 1e-14 of it; checked to 1e-9).
TEST(ConsoleEngineSample, fluidBalancesToRoundOffWithTheJointsHeld) {
    QTemporaryDir dir;
    const QString project = dir.filePath("held.xml");
    const QByteArray text =
        sampleWithBatchItems(QString::fromUtf8(contents(sample))
                                 .replace(QStringLiteral("<item name=\"allow aperture change\" type=\"bool\">yes"),
                                          QStringLiteral("<item name=\"allow aperture change\" type=\"bool\">no"))
                                 .toUtf8(),
                             {{"mechanical flag", "no"}});
    ASSERT_FALSE(text.isEmpty());
    writeFile(project, text);
    const ProgramResult r = runEngine({"-in", project});
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    const double injected = summaryValue(r.out, "injected");
    EXPECT_NEAR(1.8e-4, injected, 5e-3 * 1.8e-4) << r.out; // delivery starts with the first fluid step
    EXPECT_EQ(0.0, summaryValue(r.out, "springs,")) << r.out;
    EXPECT_LE(std::fabs(summaryValue(r.out, "unaccounted")), 1e-9 * injected) << r.out;
}

// The joint normal displacement, matrix and microcrack grid tables a step
// asks for are written beside the dataset, the grid generated first.
TEST(ConsoleEngineSample, writesTheTablesTheStepAsksFor) {
    QTemporaryDir dir;
    const QString project = dir.filePath("tables.xml");
    const QByteArray text =
        sampleWithBatchItems(sampleWithTime("0.001"), {{"output joint normal displacement", "yes"},
                                                       {"output matrix", "yes"},
                                                       {"output microcracks using grid file", "yes"},
                                                       {"output microcracks using generated grid", "yes"},
                                                       {"output microcracks grid file edge", "0.5"},
                                                       {"output microcracks grid file lower extent", "-2.0,-1.0,-2.0"},
                                                       {"output microcracks grid file upper extent", "0.0,1.0,0.0"}});
    ASSERT_FALSE(text.isEmpty());
    writeFile(project, text);
    const ProgramResult r = runEngine({"-in", project});
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    EXPECT_EQ(std::string::npos, r.out.find("Not written")) << r.out;
    for (const char* name :
         {"tables_JointNormDisp.csv", "tables_matrix.csv", "tables_temp-grid.cor", "tables_mc-grid.csv"}) {
        EXPECT_NE(std::string::npos, r.out.find(dir.filePath(name).toStdString())) << name << "\n" << r.out;
        EXPECT_GT(contents(dir.filePath(name)).count('\n'), 1) << name;
    }
}

// A second run over the same project file continues from the state the
// first saved; once the project file changes, its state no longer applies.
TEST(ConsoleEngineSample, secondRunContinuesFromTheSavedState) {
    QTemporaryDir dir;
    const QString project = dir.filePath("short.xml");
    writeFile(project, sampleWithTime("0.001"));
    const ProgramResult first = runEngine({"-in", project});
    ASSERT_EQ(0, first.exitCode) << first.out << first.err;
    EXPECT_NEAR(0.001, summaryValue(first.out, "simulated time"), 1e-4);
    const ProgramResult second = runEngine({"-in", project});
    ASSERT_EQ(0, second.exitCode) << second.out << second.err;
    EXPECT_NE(std::string::npos, second.out.find("Continuing from the saved state at t = 0.001")) << second.out;
    EXPECT_NEAR(0.002, summaryValue(second.out, "simulated time"), 1e-4);

    writeFile(project, sampleWithTime("0.0010"));
    const ProgramResult edited = runEngine({"-in", project});
    ASSERT_EQ(0, edited.exitCode) << edited.out << edited.err;
    EXPECT_NE(std::string::npos, edited.out.find("the run starts from the beginning")) << edited.out;
    EXPECT_NEAR(0.001, summaryValue(edited.out, "simulated time"), 1e-4);
}

namespace {

// The run's summary without its wall time and the project's name.
std::string summaryFigures(const std::string& out) {
    const size_t from = out.rfind("Run of ");
    const size_t to = out.rfind("Results:");
    if (from == std::string::npos || to == std::string::npos || to < from) return std::string();
    std::string figures;
    for (const QString& line : QString::fromStdString(out.substr(from, to - from)).split('\n')) {
        if (line.contains(QLatin1String("wall time"))) continue;
        const int finished = line.indexOf(QLatin1String("finished:"));
        figures += (finished >= 0 ? line.mid(finished) : line).toStdString() + "\n";
    }
    return figures;
}

} // namespace

// A run continued from its state file is the run it continues: two runs of
// 0.015 s over one project file (the second continuing from the state the
// first saved) end, byte for byte, where one run of 0.03 s on one thread
// ends: the history of every step (the first run's last step is not
// repeated), every microcrack with its cluster, the cluster tables, the
// state after the project's digest and the summary's figures, the fluid
// balance included. With -acc d, once on one thread and then on four, once
// the other way round. Cracks open and join clusters on both sides of the
// restart.
TEST(ConsoleEngineSample, continuedRunEndsByteForByteAsTheUninterruptedRun) {
    QTemporaryDir dir;
    const QString whole = dir.filePath("whole.xml");
    // Every step sampled: each step's histories are compared, wherever the
    // first run ends.
    const auto project = [](const char* seconds) {
        return sampleWithBatchItems(sampleWithTime(seconds),
                                    {{"history sampling interval active", "yes"}, {"history sampling interval", "1"}});
    };
    writeFile(whole, project("0.03"));
    const ProgramResult one = runEngine({"-in", whole, "-procs", "1", "-acc", "d"});
    ASSERT_EQ(0, one.exitCode) << one.out << one.err;
    EXPECT_NE(std::string::npos, summaryFigures(one.out).find("2000 mechanical steps")) << one.out;
    const QByteArray state = contents(dir.filePath("whole.sav"));
    ASSERT_GT(state.size(), 20);

    const struct {
        const char* name;
        const char* firstThreads;
        const char* secondThreads;
    } cases[] = {{"one", "1", "4"}, {"other", "4", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.firstThreads) + " then " + c.secondThreads + " threads");
        const QString halves = dir.filePath(QStringLiteral("%1.xml").arg(c.name));
        writeFile(halves, project("0.015"));
        const ProgramResult first = runEngine({"-in", halves, "-procs", c.firstThreads, "-acc", "d"});
        ASSERT_EQ(0, first.exitCode) << first.out << first.err;
        const double cracksAtRestart = summaryValue(first.out, "springs,");
        EXPECT_GE(cracksAtRestart, 1.0) << first.out;
        EXPECT_GT(summaryValue(one.out, "springs,"), cracksAtRestart) << one.out;
        const ProgramResult second = runEngine({"-in", halves, "-procs", c.secondThreads, "-acc", "d"});
        ASSERT_EQ(0, second.exitCode) << second.out << second.err;
        ASSERT_NE(std::string::npos, second.out.find("Continuing from the saved state at t = 0.015")) << second.out;

        EXPECT_EQ(summaryFigures(one.out), summaryFigures(second.out));
        // The tables and the rows they hold at least: a row a step, one a
        // broken spring.
        const struct {
            const char* suffix;
            int rows;
        } tables[] = {{"_history.csv", 2000}, {"_cfrac.csv", 2000}, {"_pres.csv", 2000}, {"_mc.csv", 9}};
        for (const auto& t : tables) {
            const QByteArray expected = contents(dir.filePath(QStringLiteral("whole%1").arg(t.suffix)));
            EXPECT_GE(expected.count('\n'), t.rows) << t.suffix;
            EXPECT_TRUE(expected == contents(dir.filePath(QStringLiteral("%1%2").arg(c.name, t.suffix)))) << t.suffix;
        }
        EXPECT_TRUE(state.mid(20) == contents(dir.filePath(QStringLiteral("%1.sav").arg(c.name))).mid(20));
    }
}

// A step that resets the lattice before it runs: the reset goes through the
// kernel, then the step runs.
TEST(ConsoleEngineSample, resetStepRuns) {
    QTemporaryDir dir;
    const QString project = dir.filePath("reset.xml");
    const QByteArray text =
        QString::fromUtf8(sampleWithTime("0.001"))
            .replace(QRegularExpression(QStringLiteral("(?<=<item name=\"reset node displacement\" type=\"bool\">)no")),
                     QStringLiteral("yes"))
            .toUtf8();
    ASSERT_NE(text, sampleWithTime("0.001"));
    writeFile(project, text);
    const ProgramResult r = runEngine({"-in", project});
    EXPECT_EQ(0, r.exitCode) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find("Reset node displacemnet was performed on 1260 nodes")) << r.out;
    EXPECT_NEAR(0.001, summaryValue(r.out, "simulated time"), 1e-4);
}

// A dataset with a simulation sequence and no batch steps (written by
// samplegen's "sequence" variant): the sequence becomes its step and the
// well's schedule, 6e-3 m3/s for 0.01 s.
TEST(ConsoleEngineSample, simulationSequenceRunsAsItsSteps) {
    QTemporaryDir dir;
    const QString project = dir.filePath("sequence.xml");
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVO_ENGINE_FIXTURES "/sequence.xml"), project));
    const ProgramResult r = runEngine({"-in", project});
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find("1 batch steps made from 1 simulation sequences")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Running step 1 'SIM-pump' of 1: 0.01 s")) << r.out;
    EXPECT_NEAR(0.01, summaryValue(r.out, "simulated time"), 1e-4);
    EXPECT_NEAR(6e-5, summaryValue(r.out, "injected"), 0.01 * 6e-5) << r.out;
}

// A run stopped by SIGINT, and one that fails, leave the state and results
// of the earlier run as they were.
TEST(ConsoleEngineSample, interruptedOrFailedRunLeavesTheEarlierResults) {
    SampleRun run;
    runSample(run, {});
    ASSERT_EQ(0, run.result.exitCode) << run.result.out << run.result.err;
    const char* files[] = {".sav", "_history.csv", "_mc.csv"};
    QByteArray before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = contents(run.path(files[i]));

    // A step of a simulated day: the run goes on until it is stopped.
    const QByteArray longer = sampleWithTime("86400");
    ASSERT_NE(longer, contents(sample));
    writeFile(run.project, longer);
    QProcess process;
    process.start(engine, {"-in", run.project});
    ASSERT_TRUE(process.waitForStarted(-1));
    QByteArray out;
    while (!out.contains("Running step") && process.state() == QProcess::Running && process.waitForReadyRead(60000))
        out += process.readAllStandardOutput();
    ASSERT_TRUE(out.contains("Running step")) << out.toStdString();
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(130, process.exitCode()) << process.readAllStandardError().toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(before[i], contents(run.path(files[i]))) << files[i];

    // A model that does not pass its checks fails before anything is written.
    const QByteArray invalid = QString::fromUtf8(contents(sample))
                                   .replace(QStringLiteral("<item name=\"model resolution (cm)\" type=\"double\">"),
                                            QStringLiteral("<item name=\"model resolution (cm)\" type=\"double\">-"))
                                   .toUtf8();
    ASSERT_NE(invalid, contents(sample));
    writeFile(run.project, invalid);
    const ProgramResult r = runEngine({"-in", run.project});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("Invalid model resolution")) << r.err;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(before[i], contents(run.path(files[i]))) << files[i];
}
