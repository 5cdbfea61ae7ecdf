// The console engine run as a child process: its command line (usage, exit
// code 2 for a refused argument, nothing run), failures while running (exit
// code 1 with the message), and the small sample dataset run end to end: the
// fluid balance, fractures at the clusters, the same histories at 1 and 8
// threads, the job-script command line, a second run continuing from the
// saved state to where one uninterrupted run ends, byte for byte, and the dataset and earlier results left as they were
// by a failed or interrupted run. What a run keeps: a table that cannot be written fails the run but the state is
// saved; a state that cannot be written (a full disk) leaves every earlier file; a run stopped by SIGTERM is continued
// by the next to the end of an uninterrupted one; the state pairs with the project content the run loaded; a second run
// on the same project is refused while the first holds its lock. A batch of two steps writes each step's
// post-processing files under post_process. The sample with a sub-lattice activates zones at its first cracks and
// continues from its state as the uninterrupted run.

#include "../../../common/tests/RunProgram.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using programtest::ProgramResult;
using programtest::runProgram;

namespace {

const QString engine = QStringLiteral(DRAVO_ENGINE_PATH);
const QString sample = QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml");
const QString subLatticeSample = QStringLiteral(DRAVO_SAMPLES "/block-well-small-sublattice.xml");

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
    // Four threads per core of the machine at most, sixteen on any, never more than 1024.
    const int threadLimit = std::clamp(4 * std::max(1, QThread::idealThreadCount()), 16, 1024);
    const QByteArray limitText =
        QStringLiteral("-procs '0' is not a whole number from 1 to %1").arg(threadLimit).toUtf8();
    const char* overLimit = threadLimit < 1024 ? "asks for more threads than this machine runs well" : "-procs '1025'";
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
        {{"-in", project, "-procs", "0"}, limitText.constData()},
        {{"-in", project, "-procs", QString::number(threadLimit + 1)}, overLimit},
        {{"-in", project, "-procs", "-2"}, "-procs '-2'"},
        {{"-in", project, "-procs", "1025"}, "-procs '1025'"},
        {{"-in", project, "-procs", "99999999999999999999"}, "-procs '99999999999999999999'"},
        {{"-in", project, "-procs", "2x"}, "-procs '2x'"},
        {{"-in", project, "-procs", ""}, "-procs ''"},
        {{"-in", project, "-doms", "1", "1"}, "-doms needs three numbers"},
        {{"-in", project, "-doms", "0", "1", "1"}, "-doms '0'"},
        {{"-in", project, "-doms", "1", "1", "5000"}, "-doms '5000'"},
        {{"-in", project, "-doms", "2", "1", "1"},
         "-doms 2 1 1 makes 2 process boxes and the run has 1 process: start "
         "it with mpirun -np 2"},
        {{"-in", project, "-doms", "20", "2", "2"}, "makes 80 process boxes"},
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
        {"length.xml",
         QString::fromUtf8(good)
             .replace(QStringLiteral("<item name=\"length (L)\" hint=\"length of cube [m]\">"),
                      QStringLiteral("<item name=\"length (L)\" hint=\"length of cube [m]\">-"))
             .toUtf8(),
         "The model block's 'length (L)' must be greater than 0 m. Current value is -2"},
        {"fluid.xml",
         QString::fromUtf8(good)
             .replace(QStringLiteral("<item name=\"output fluid elements\" type=\"bool\">no"),
                      QStringLiteral("<item name=\"output fluid elements\" type=\"bool\">yes"))
             .replace(QStringLiteral("<item name=\"output fluid elements file name\" type=\"string\"/>"),
                      QStringLiteral("<item name=\"output fluid elements file name\" type=\"string\">../fe.csv</item>"))
             .toUtf8(),
         "names its fluid-element table '../fe.csv', which is not a plain file name"},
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
    EXPECT_EQ(QStringList(QStringList{"cut.xml", "empty.xml", "fluid.xml", "length.xml", "other.xml", "steps.xml"}),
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

// A full disk at the start: the lock file cannot be written, and the
// message says why (the disk's own reason, not a folder that is not
// writable); nothing is written beside the project.
TEST(ConsoleEngineRun, aFullDiskAtTheStartIsReportedWithTheLocksReason) {
    QTemporaryDir dir;
    const QString project = copySample(dir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString preload = environment.value("LD_PRELOAD");
    environment.insert("LD_PRELOAD", QStringLiteral(FULL_DISK_PATH) + (preload.isEmpty() ? "" : ":" + preload));
    // every file of the project's folder: the lock file and the probe made
    // beside it to find the reason
    environment.insert("DRAVO_FULL_DISK", dir.path() + "/");
    environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    const ProgramResult r = runProgram(engine, {"-in", project}, environment);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.crashed) << r.err;
    EXPECT_EQ(1, r.exitCode) << r.err;
    const std::string expected =
        QStringLiteral("unable to create the lock file '%1' beside the project: No space left on device")
            .arg(dir.filePath("sample.lock"))
            .toStdString();
    EXPECT_NE(std::string::npos, r.err.find(expected)) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("not writable")) << r.err;
    EXPECT_EQ(std::string::npos, r.out.find("Running")) << r.out;
    EXPECT_EQ(QStringList{"sample.xml"}, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden));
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
        // The stage pumps 3e-2 m3/s for 0.03 s; the wells deliver from the
        // first fluid steps on.
        const double injected = summaryValue(r.out, "injected");
        EXPECT_NEAR(9e-4, injected, 2e-3 * 9e-4) << r.out;
        EXPECT_GT(summaryValue(r.out, "stored"), 0.0) << r.out;
        EXPECT_GE(summaryValue(r.out, "leaked off"), 0.0) << r.out;
        // The rock has no porosity: new cracks draw nothing and hold only
        // what flows into them; the rock gives only what fills the notches'
        // joints at rest (those the clusters hold open at 1e-4 m fill the
        // volume the floor adds, 5.5e-5 m3, the others shrink to their
        // faces' opening). What the joints take in from the wells and draw
        // is what they store and leak off, to round-off.
        EXPECT_NEAR(5.5e-5, summaryValue(r.out, "from the matrix:"), 2e-6) << r.out;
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

// The sample's notches break down and their cracks grow: a cluster's
// pressure peaks above the least stress (7 MPa east) before the pumping
// ends and then falls by at least 5 % while springs go on breaking. Every
// broken spring lies within 1.5 lattice spacings (0.3 m) of a notch plane
// (normal to east, through a cluster centre), and within 2 spacings of its
// own cluster's where it belongs to one; of the few the opening notches
// break in the rock between them (0.5 m apart) most belong to none, and one
// that a crack reaches joins that crack's cluster (measured: 0.31 m from its
// own plane, 0.19 m from the next). Most belong to a cluster, and some lie
// beyond the notch's edge (0.3 m from the well).
TEST(ConsoleEngineSample, cracksGrowFromTheClustersWithThePressureFallingAfterBreakdown) {
    SampleRun run;
    runSample(run, {"-procs", "8"});
    ASSERT_EQ(0, run.result.exitCode) << run.result.out << run.result.err;

    // Columns: time, then pressure, fracture area and flow rate of each
    // cluster, the stage's injected volume, the cracks.
    std::vector<std::array<double, 5>> rows; // time, three pressures, cracks
    const QList<QByteArray> lines = contents(run.path("_history.csv")).split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(',');
        if (f.size() < 12) continue;
        rows.push_back({f[0].toDouble(), f[1].toDouble(), f[4].toDouble(), f[7].toDouble(), f[11].toDouble()});
    }
    ASSERT_GT(rows.size(), 10u);
    // The cluster that breaks down: the one whose pressure falls most
    // below its own peak by the end.
    const auto& last = rows.back();
    size_t peak = 0;
    int cluster = 0;
    double fall = 0.0;
    for (int c = 1; c <= 3; ++c) {
        size_t k = 0;
        for (size_t i = 1; i < rows.size(); ++i)
            if (rows[i][size_t(c)] > rows[k][size_t(c)]) k = i;
        const double f = 1.0 - last[size_t(c)] / rows[k][size_t(c)];
        if (cluster == 0 || f > fall) {
            peak = k;
            cluster = c;
            fall = f;
        }
    }
    const auto& top = rows[peak];
    SCOPED_TRACE("peak of cluster " + std::to_string(cluster) + " at t = " + std::to_string(top[0]));
    EXPECT_GT(top[size_t(cluster)], 7e6);
    EXPECT_LT(top[0], 0.95 * last[0]);
    EXPECT_GT(fall, 0.05);
    EXPECT_GT(last[4], top[4]);

    const double clusterEast[3] = {-1.5, -1.0, -0.5}; // m; the well at north 0, up -1
    int beyondTheNotch = 0, cracks = 0, ofACluster = 0;
    const QList<QByteArray> table = contents(run.path("_mc.csv")).split('\n');
    for (int i = 1; i < table.size(); ++i) {
        const QList<QByteArray> f = table[i].split(',');
        if (f.size() < 17) continue;
        ++cracks;
        const QByteArray name = f[16].trimmed();
        SCOPED_TRACE(table[i].toStdString());
        const double east = f[0].toDouble(), north = f[1].toDouble(), up = f[2].toDouble();
        double nearest = std::fabs(east - clusterEast[0]);
        for (double c : clusterEast)
            nearest = std::min(nearest, std::fabs(east - c));
        if (name.startsWith("Well 1-Stage 1-1-")) {
            const int c = name.right(1).toInt();
            ASSERT_TRUE(c >= 1 && c <= 3);
            EXPECT_LT(std::fabs(east - clusterEast[c - 1]), 0.4);
            ++ofACluster;
        } else {
            EXPECT_EQ("None", name);
        }
        EXPECT_LT(nearest, 0.3);
        if (std::max(std::fabs(north), std::fabs(up + 1.0)) > 0.3) ++beyondTheNotch;
    }
    EXPECT_GE(cracks, 5);
    EXPECT_GE(4 * ofACluster, 3 * cracks);
    EXPECT_GE(beyondTheNotch, 1);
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

// The sample (or another dataset) with a pumping time of seconds instead of its own.
QByteArray sampleWithTime(const char* seconds, const QString& dataset = sample) {
    const QRegularExpression time(
        QStringLiteral("(?<=<item name=\"simulation time\" type=\"double\">)[^<]*(?=</item>)"));
    return QString::fromUtf8(contents(dataset)).replace(time, QLatin1String(seconds)).toUtf8();
}

// The Solution page's history sampling interval (20 steps in the sample) is
// the run's while no batch step sets its own: a history row every 20 steps,
// not every 500 (the facade's default).
TEST(ConsoleEngineSample, theSolutionPagesSamplingIntervalIsTheRuns) {
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("sampled.xml"));
    writeFile(project, sampleWithTime("3e-3"));
    const ProgramResult r = runEngine({"-in", project, "-procs", "2"});
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    const double steps = summaryValue(r.out, "batch steps,");
    ASSERT_GT(steps, 100.0) << r.out;
    const int rows = contents(dir.filePath(QStringLiteral("sampled_history.csv"))).count('\n') - 1;
    EXPECT_GE(rows, int(steps) / 20) << r.out;
    EXPECT_LE(rows, int(steps) / 20 + 2) << r.out;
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
    EXPECT_NEAR(9e-4, injected, 5e-3 * 9e-4) << r.out; // delivery starts with the first fluid step
    EXPECT_EQ(0.0, summaryValue(r.out, "springs,")) << r.out;
    EXPECT_LE(std::fabs(summaryValue(r.out, "unaccounted")), 1e-9 * injected) << r.out;
}

// With the fluid flag off nothing flows, and the summary books nothing,
// though the mechanics move the joints' volumes: once the fluid they held
// changed with them and was booked as stored and unaccounted (5.4e-5 m3 in
// the small sample's 0.03 s).
TEST(ConsoleEngineSample, withTheFluidOffTheSummaryBooksNothing) {
    QTemporaryDir dir;
    const QString project = dir.filePath("dry.xml");
    const QByteArray text = sampleWithBatchItems(sampleWithTime("0.01"), {{"fluid flag", "no"}});
    ASSERT_FALSE(text.isEmpty());
    writeFile(project, text);
    const ProgramResult r = runEngine({"-in", project, "-procs", "2", "-acc", "d"});
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    EXPECT_EQ(0.0, summaryValue(r.out, "injected")) << r.out;
    EXPECT_EQ(0.0, summaryValue(r.out, "stored")) << r.out;
    EXPECT_EQ(0.0, summaryValue(r.out, "unaccounted")) << r.out;
}

namespace {

// Midpoints of the broken springs of a microcrack table (m, to 1e-6 m).
// Time and every column whose name holds needle, for each row of a history
// table.
std::vector<std::vector<double>> historyColumns(const QString& path, const char* needle) {
    std::vector<std::vector<double>> rows;
    const QList<QByteArray> lines = contents(path).split('\n');
    if (lines.isEmpty()) return rows;
    std::vector<int> columns = {0};
    const QList<QByteArray> names = lines[0].split(',');
    for (int c = 0; c < names.size(); ++c)
        if (names[c].contains(needle)) columns.push_back(c);
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(',');
        if (fields.size() < names.size()) continue;
        std::vector<double> row;
        for (int c : columns)
            row.push_back(fields[c].toDouble());
        rows.push_back(row);
    }
    return rows;
}

std::set<std::array<long long, 3>> brokenSprings(const QString& path) {
    std::set<std::array<long long, 3>> points;
    const QList<QByteArray> lines = contents(path).split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(',');
        if (fields.size() < 3) continue;
        std::array<long long, 3> p;
        for (int a = 0; a < 3; ++a)
            p[size_t(a)] = std::llround(fields[a].trimmed().toDouble() * 1e6);
        points.insert(p);
    }
    return points;
}

} // namespace

// Nothing pumped, no in-situ stress and a weak rock (0.2 MPa): the joints'
// fluid starts at rest with the rock, so nothing moves and no spring breaks
// in the 2 ms. Before, the notches' joints were squeezed from their
// aperture of 5e-5 m to 1e-6 m and those held open at 1e-4 m expanded
// their fluid to the cavitation pressure (-1 MPa) and pulled their faces
// together: 19 springs broke. The fluid the settling joints exchange with
// the rock is booked as drawn, so the balance still closes.
TEST(ConsoleEngineSample, nothingPumpedInAWeakRockWithoutStressBreaksNoSpring) {
    QTemporaryDir dir;
    const QString project = dir.filePath("rest.xml");
    QString text = QString::fromUtf8(sampleWithTime("2e-3"));
    const QString magnitude = QStringLiteral("<item name=\"magnitude\" hint=\"stress magnitude[mPa]\">%1</item>");
    for (const char* stress : {"1.000000000e+01", "9.000000000e+00", "7.000000000e+00"}) {
        ASSERT_EQ(1, text.count(magnitude.arg(QLatin1String(stress)))) << stress;
        text.replace(magnitude.arg(QLatin1String(stress)), magnitude.arg(QStringLiteral("0")));
    }
    const QString strength = QStringLiteral("<item name=\"tensile strength\">%1</item>");
    const int rock = text.indexOf(strength.arg(QStringLiteral("2.000000000e+06")));
    ASSERT_GE(rock, 0);
    text.replace(rock, strength.arg(QStringLiteral("2.000000000e+06")).size(),
                 strength.arg(QStringLiteral("2.000000000e+05")));
    for (const char* rate : {"initial injection rate", "final injection rate"}) {
        const QString item = QStringLiteral("<item name=\"%1\" type=\"double\">%2</item>").arg(QLatin1String(rate));
        ASSERT_TRUE(text.contains(item.arg(QStringLiteral("3.000000000e-02")))) << rate;
        text.replace(item.arg(QStringLiteral("3.000000000e-02")), item.arg(QStringLiteral("0")));
    }
    writeFile(project, text.toUtf8());
    const ProgramResult r = runEngine({"-in", project, "-procs", "2", "-acc", "d"});
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    EXPECT_EQ(0.0, summaryValue(r.out, "injected")) << r.out;
    EXPECT_EQ(0.0, summaryValue(r.out, "springs,")) << r.out;
    EXPECT_LE(std::fabs(summaryValue(r.out, "unaccounted")), 1e-15) << r.out;
    // No joint of a cluster pulls: the clusters' pressures stay at the rock's, 0.
    const std::vector<std::vector<double>> rows = historyColumns(dir.filePath("rest_history.csv"), "pressure");
    ASSERT_GT(rows.size(), 5u);
    for (const std::vector<double>& row : rows)
        for (size_t c = 1; c < row.size(); ++c)
            EXPECT_EQ(0.0, row[c]) << "at " << row[0] << " s";
}

// The sample's text with every item called name after the text after (or
// only the first occurrences, count of them) set to value; empty when it
// has none there.
QByteArray withItem(const QByteArray& text, const QString& name, const QString& value, int count = -1,
                    const QString& after = QString()) {
    const QRegularExpression re(
        QStringLiteral("(<item name=\"%1\"[^>]*?)(?:/>|>[^<]*</item>)").arg(QRegularExpression::escape(name)));
    QString t = QString::fromUtf8(text);
    QString out;
    int from = 0;
    const int start = after.isEmpty() ? 0 : t.indexOf(after);
    if (start < 0) return QByteArray();
    for (QRegularExpressionMatchIterator i = re.globalMatch(t, start); i.hasNext() && count != 0; --count) {
        const QRegularExpressionMatch m = i.next();
        out += t.mid(from, m.capturedStart() - from) + m.captured(1) + ">" + value + "</item>";
        from = m.capturedEnd();
    }
    if (from == 0) return QByteArray();
    return (out + t.mid(from)).toUtf8();
}

// The sample under the simplified regime with a large step cap (1 ms) and
// the joints' apertures following their opening, where its step grows
// fastest (by 10^4 in the first steps): the step and the mass scale grow
// gradually, so no spring breaks farther than two lattice spacings (0.4 m)
// from the cluster centres but those the in-situ stress breaks on its own
// (the same model run without fluid for as long, in more steps). Every
// pumped volume is in the summary once: what the stage pumped (3e-2 m3/s)
// = stored + unbalanced + leaked off to round-off. The histories are the
// same bits at 1 and 8 threads. The regime's own step, fluid time-step
// factor 1 (the sample's implicit factor would multiply it a hundredfold).
TEST(ConsoleEngineSample, simplifiedRegimeStartsWithoutBreakingAwayFromTheClusters) {
    const QByteArray simplified =
        sampleWithBatchItems(QString::fromUtf8(withItem(sampleWithTime("3e-3"), "fluid time step factor", "1.0"))
                                 .replace(QRegularExpression(QStringLiteral(
                                              "(?<=<item name=\"simplified maximum time step\" type=\"double\")"
                                              "( hint=\"[^\"]*\")?>[^<]*")),
                                          QStringLiteral("\\1>1e-3"))
                                 .toUtf8(),
                             {{"fluid flow type 2.0", "1"}, {"allow aperture change", "yes"}});
    ASSERT_FALSE(simplified.isEmpty());
    ASSERT_TRUE(simplified.contains("type=\"double\" hint=\"maximum fluid time step for simplified toughness "
                                    "dominated regime\">1e-3<"));
    const QByteArray dry = sampleWithBatchItems(sampleWithTime("3e-3"), {{"fluid flag", "no"}});
    ASSERT_FALSE(dry.isEmpty());
    QTemporaryDir dir;
    const QString projects[] = {dir.filePath("one.xml"), dir.filePath("eight.xml"), dir.filePath("dry.xml")};
    writeFile(projects[0], simplified);
    writeFile(projects[1], simplified);
    writeFile(projects[2], dry);
    auto file = [](const QString& project, const char* suffix) {
        return project.left(project.size() - 4) + QLatin1String(suffix);
    };

    const ProgramResult stress = runEngine({"-in", projects[2], "-procs", "8"});
    ASSERT_EQ(0, stress.exitCode) << stress.out << stress.err;
    const std::set<std::array<long long, 3>> stressBreaks = brokenSprings(file(projects[2], "_mc.csv"));
    const double clusters[3][3] = {{-1.5, 0.0, -1.0}, {-1.0, 0.0, -1.0}, {-0.5, 0.0, -1.0}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "1 thread" : "8 threads");
        const ProgramResult r = runEngine({"-in", projects[i], "-procs", i == 0 ? "1" : "8", "-acc", "d"});
        ASSERT_EQ(0, r.exitCode) << r.out << r.err;
        const double injected = summaryValue(r.out, "injected");
        EXPECT_NEAR(3e-2 * summaryValue(r.out, "simulated time"), injected, 1e-5 * injected) << r.out;
        EXPECT_GE(summaryValue(r.out, "stored"), 0.0) << r.out;
        EXPECT_EQ(0.0, summaryValue(r.out, "leaked off")) << r.out;
        EXPECT_LE(std::fabs(summaryValue(r.out, "unaccounted")), 1e-9 * injected) << r.out;
        // The summary's figures carry 9 significant digits.
        const double stored = summaryValue(r.out, "stored");
        const double unbalanced = summaryValue(r.out, "unbalanced stage volume:");
        EXPECT_LE(std::fabs(injected - stored - unbalanced),
                  5e-9 * (injected + std::fabs(stored) + std::fabs(unbalanced)))
            << r.out;
        for (const std::array<long long, 3>& p : brokenSprings(file(projects[i], "_mc.csv"))) {
            double nearest = 1e30;
            for (const auto& c : clusters)
                nearest = std::min(nearest, std::hypot(p[0] * 1e-6 - c[0], p[1] * 1e-6 - c[1], p[2] * 1e-6 - c[2]));
            if (nearest > 0.4) {
                EXPECT_TRUE(stressBreaks.count(p))
                    << "a spring " << nearest << " m from the clusters at (" << p[0] * 1e-6 << ", " << p[1] * 1e-6
                    << ", " << p[2] * 1e-6 << ") breaks";
            }
        }
    }
    EXPECT_EQ(contents(file(projects[0], "_history.csv")), contents(file(projects[1], "_history.csv")));
    // A cluster's flow rate is its volume's gain per second: the notches
    // hold what they held, so no rate falls to minus their volume per step
    // (it read -5 m3/s while the step's volumes were not summed).
    const std::vector<std::vector<double>> rates =
        historyColumns(file(projects[0], "_history.csv"), "flow rate (m3/s)");
    ASSERT_GT(rates.size(), 3u);
    ASSERT_EQ(4u, rates[0].size());
    for (size_t row = 2; row < rates.size(); ++row)
        for (size_t c = 1; c < 4; ++c)
            EXPECT_GT(rates[row][c], -1e-9) << "row " << row << ", cluster " << c;
}

// The simplified regime with Carter leak-off: the notches' joints leak off
// once per step (not once per repeated mechanical pass), the stage books
// take it, and what was injected is stored, leaked off or still unbalanced.
TEST(ConsoleEngineSample, simplifiedRegimeLeaksOffAndBalances) {
    QByteArray text =
        sampleWithBatchItems(QString::fromUtf8(withItem(sampleWithTime("3e-3"), "fluid time step factor", "1.0"))
                                 .replace(QRegularExpression(QStringLiteral(
                                              "(?<=<item name=\"simplified maximum time step\" type=\"double\")"
                                              "( hint=\"[^\"]*\")?>[^<]*")),
                                          QStringLiteral("\\1>1e-3"))
                                 .toUtf8(),
                             {{"fluid flow type 2.0", "1"}, {"allow aperture change", "yes"}});
    text = withItem(withItem(text, "carter leak-off option", "yes", -1), "carter leak-off coefficient", "1.0e-04", 1);
    ASSERT_FALSE(text.isEmpty());
    QTemporaryDir dir;
    const QString projects[] = {dir.filePath("one.xml"), dir.filePath("eight.xml")};
    for (const QString& project : projects)
        writeFile(project, text);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "1 thread" : "8 threads");
        const ProgramResult r = runEngine({"-in", projects[i], "-procs", i == 0 ? "1" : "8", "-acc", "d"});
        ASSERT_EQ(0, r.exitCode) << r.out << r.err;
        const double injected = summaryValue(r.out, "injected");
        const double stored = summaryValue(r.out, "stored");
        const double leaked = summaryValue(r.out, "leaked off");
        const double unbalanced = summaryValue(r.out, "unbalanced stage volume:");
        EXPECT_GT(leaked, 1e-6 * injected) << r.out;
        EXPECT_LT(leaked, injected) << r.out;
        EXPECT_LE(std::fabs(summaryValue(r.out, "unaccounted")), 1e-9 * injected) << r.out;
        EXPECT_LE(std::fabs(injected - stored - leaked - unbalanced),
                  5e-9 * (injected + std::fabs(stored) + leaked + std::fabs(unbalanced)))
            << r.out;
    }
    const auto history = [&](int i) { return contents(projects[i].left(projects[i].size() - 4) + "_history.csv"); };
    EXPECT_EQ(history(0), history(1));
}

struct Setting {
    const char* item;
    const char* value;
    int count;              // first occurrences set, -1 for all
    const char* after = ""; // from this text on
};

// The fluid balance of every mode of the full flow, with springs breaking
// and without: 0.01 s of pumping (667 steps with the explicit fluid step,
// factor 1, the sample's implicit one set back); what the joints take in from
// the wells and draw from the rock matrix is what they store and leak off,
// to 1e-9 of the injected volume. Breaks come from a weak rock (tensile
// strength 0.5 MPa) under least stresses of 3 to 5 MPa; none from a rock of
// 5 GPa under the sample's stresses. A rock of porosity 0 draws nothing; a
// porous one with matrix flow fills new cracks from its pores. One row per
// mode: the rows run side by side, one engine each; the coupled cracks give
// the same histories at 1 and 8 threads.
TEST(ConsoleEngineSample, fluidBalancesToRoundOffInEveryMode) {
    const std::vector<Setting> breaks = {{"tensile strength", "5.0e+05", 1},
                                         {"magnitude", "5.0e+00", 1, "<group name=\"Sigma1\""},
                                         {"magnitude", "4.5e+00", 1, "<group name=\"Sigma2\""},
                                         {"magnitude", "3.0e+00", 1, "<group name=\"Sigma3\""}};
    const std::vector<Setting> strong = {{"tensile strength", "5.0e+09", 1}};
    const std::vector<Setting> fixedApertures = {{"allow aperture change", "no", -1},
                                                 {"fluid time step factor", "1.0", -1}};
    const std::vector<Setting> apertureChange = {{"allow aperture change", "yes", -1},
                                                 {"fluid time step factor", "1.0", -1}};
    const std::vector<Setting> implicitSolve = {{"allow aperture change", "yes", -1},
                                                {"fluid time step factor", "5.0", -1}};
    const std::vector<Setting> oneSweep = {{"allow aperture change", "yes", -1},
                                           {"fluid time step factor", "5.0", -1},
                                           {"Min. number of iterations", "1", -1},
                                           {"Max. number of iterations", "1", -1}};
    const std::vector<Setting> carter = {{"carter leak-off option", "yes", -1},
                                         {"carter leak-off coefficient", "1.0e-04", 1}};
    const std::vector<Setting> porous = {
        {"porosity", "0.1", -1}, {"permeability", "1.0e-16", -1}, {"matrix flow option", "yes", -1}};
    struct Row {
        const char* name;
        std::vector<std::vector<Setting>> settings;
        bool breaks, leaks, draws, settles;
        int threads = 1;
    };
    const std::vector<Row> rows = {
        {"full flow, fixed apertures", {fixedApertures, strong}, false, false, false, false},
        {"full flow, fixed apertures, breaks", {fixedApertures, breaks}, true, false, false, false},
        {"full flow, aperture change", {apertureChange, strong}, false, false, false, true},
        {"full flow, aperture change, breaks", {apertureChange, breaks}, true, false, false, true},
        {"implicit", {implicitSolve, strong}, false, false, false, true},
        {"implicit, breaks", {implicitSolve, breaks}, true, false, false, true},
        {"implicit, one sweep", {oneSweep, strong}, false, false, false, true},
        {"implicit, one sweep, breaks", {oneSweep, breaks}, true, false, false, true},
        {"fixed apertures, breaks, Carter leak-off", {fixedApertures, breaks, carter}, true, true, false, false},
        {"fixed apertures, breaks, porous rock", {fixedApertures, breaks, porous}, true, true, true, false},
        {"full flow, aperture change, breaks, 8 threads", {apertureChange, breaks}, true, false, false, true, 8},
    };
    const size_t oneThread = 3, eightThreads = rows.size() - 1; // the same bits
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> engines;
    for (size_t i = 0; i < rows.size(); ++i) {
        QByteArray text = sampleWithTime("0.01");
        for (const std::vector<Setting>& group : rows[i].settings)
            for (const Setting& setting : group) {
                text = withItem(text, setting.item, setting.value, setting.count, setting.after);
                ASSERT_FALSE(text.isEmpty()) << setting.item;
            }
        const QString project = dir.filePath(QStringLiteral("mode%1.xml").arg(i));
        writeFile(project, text);
        engines.push_back(std::make_unique<QProcess>());
        engines.back()->start(engine, {"-in", project, "-procs", QString::number(rows[i].threads), "-acc", "d"});
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        QProcess& p = *engines[i];
        ASSERT_TRUE(p.waitForFinished(-1));
        const std::string out = p.readAllStandardOutput().toStdString();
        ASSERT_EQ(0, p.exitCode()) << out << p.readAllStandardError().toStdString();
        const double injected = summaryValue(out, "injected");
        EXPECT_NEAR(3e-4, injected, 5e-3 * 3e-4) << out; // 3e-2 m3/s for 0.01 s, from the first fluid step
        EXPECT_NEAR(injected, summaryValue(out, "wells delivered"), 1e-3 * injected) << out;
        EXPECT_LE(std::fabs(summaryValue(out, "unaccounted")), 1e-9 * injected) << out;
        const double broken = summaryValue(out, "springs,");
        if (row.breaks)
            EXPECT_GT(broken, 5.0) << out;
        else
            EXPECT_EQ(0.0, broken) << out;
        const double leaked = summaryValue(out, "leaked off");
        if (row.leaks)
            EXPECT_GT(leaked, 1e-6 * injected) << out;
        else
            EXPECT_EQ(0.0, leaked) << out;
        // With aperture change the notches' joints take the rock's fluid at
        // rest: 5.3e-5 to 5.5e-5 m3 (fixed apertures: nothing).
        const double drawn = summaryValue(out, "from the matrix:");
        if (row.draws)
            EXPECT_GT(drawn, 0.0) << out;
        else if (row.settles)
            EXPECT_NEAR(5.4e-5, drawn, 2e-6) << out;
        else
            EXPECT_EQ(0.0, drawn) << out;
    }
    const auto history = [&](size_t i) { return contents(dir.filePath(QStringLiteral("mode%1_history.csv").arg(i))); };
    EXPECT_GT(history(oneThread).count('\n'), 2);
    EXPECT_EQ(history(oneThread), history(eightThreads));
}

namespace {

// Time and cluster pressures (Pa) of each row of a history table.
std::vector<std::vector<double>> clusterPressures(const QString& path) { return historyColumns(path, "pressure (Pa)"); }

} // namespace

// The implicit solve (the sample's fluid time-step factor of 100: one fluid
// step per mechanical step, some 60 times the explicit one) gives the
// explicit run's (factor 1) cluster pressures while the notches fill and open (3 to 16 ms, before the
// first breakdown at 16.8 ms): within 4 % (the window to 18 ms, which takes in
// cluster 2's breakdown, reads 4.1 %; 2.7 % before 11 ms; 1.8 % while the notches'
// springs pushed and stored on their whole pressure area, opening half as
// much again; 8.5 % when the wells' cluster shares relaxed once per fluid
// step, so a hundred times slower in time under the implicit step).
TEST(ConsoleEngineSample, implicitClusterPressuresFollowTheExplicitOnes) {
    QTemporaryDir dir;
    const QString projects[] = {dir.filePath("explicit.xml"), dir.filePath("implicit.xml")};
    const QByteArray explicitStep = withItem(sampleWithTime("0.02"), "fluid time step factor", "1.0");
    const QByteArray implicit = withItem(sampleWithTime("0.02"), "fluid time step factor", "100.0");
    ASSERT_FALSE(explicitStep.isEmpty());
    ASSERT_FALSE(implicit.isEmpty());
    writeFile(projects[0], explicitStep);
    writeFile(projects[1], implicit);
    std::vector<std::unique_ptr<QProcess>> engines;
    for (const QString& project : projects) {
        engines.push_back(std::make_unique<QProcess>());
        engines.back()->start(engine, {"-in", project, "-procs", "2", "-acc", "d"});
    }
    for (const auto& p : engines) {
        ASSERT_TRUE(p->waitForFinished(-1));
        ASSERT_EQ(0, p->exitCode()) << p->readAllStandardOutput().toStdString();
    }
    const auto history = [&](int i) {
        return clusterPressures(projects[i].left(projects[i].size() - 4) + QStringLiteral("_history.csv"));
    };
    const std::vector<std::vector<double>> ex = history(0), im = history(1);
    ASSERT_GT(ex.size(), 10u);
    ASSERT_GT(im.size(), 10u);
    ASSERT_EQ(4u, ex[0].size()) << "three clusters";
    ASSERT_EQ(ex[0].size(), im[0].size());
    double worst = 0.0;
    size_t k = 0;
    for (const std::vector<double>& e : ex) {
        if (e[0] < 3e-3 || e[0] > 16e-3) continue;
        while (k + 2 < im.size() && im[k + 1][0] < e[0])
            ++k;
        const std::vector<double>& a = im[k];
        const std::vector<double>& b = im[k + 1];
        const double f = std::min(1.0, std::max(0.0, (e[0] - a[0]) / (b[0] - a[0])));
        for (size_t c = 1; c < e.size(); ++c) {
            const double p = a[c] + f * (b[c] - a[c]);
            worst = std::max(worst, std::fabs(p - e[c]) / std::max(std::fabs(e[c]), 1e6));
        }
    }
    EXPECT_LT(worst, 0.04);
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

// Two runs of 0.012 s over one project file (the second continuing from the
// state the first saved) end, byte for byte, where one run of 0.024 s on the
// first run's threads ends: the history of every step (the first run's last
// step is not repeated), every microcrack with its cluster, the cluster
// tables, the state after the project's digest and the summary's figures,
// the fluid balance included. With -acc d; the second run on other threads.
// Cracks open and join clusters on both sides of the restart; the runs end
// before the sample's breakdown at about 25 ms, past which the opened
// cracks take the mechanical step below the fluid step's cap.
namespace {
void expectContinuedRunEndsAsTheWhole(const char* firstThreads, const char* secondThreads) {
    QTemporaryDir dir;
    const QString whole = dir.filePath("whole.xml");
    // Every step sampled: each step's histories are compared, wherever the
    // first run ends.
    const auto project = [](const char* seconds) {
        return sampleWithBatchItems(sampleWithTime(seconds),
                                    {{"history sampling interval active", "yes"}, {"history sampling interval", "1"}});
    };
    writeFile(whole, project("0.024"));
    const ProgramResult one = runEngine({"-in", whole, "-procs", firstThreads, "-acc", "d"});
    ASSERT_EQ(0, one.exitCode) << one.out << one.err;
    // The step is at most the fluid step's cap of 1.5e-5 s: 1600 steps or more.
    const QRegularExpressionMatch steps =
        QRegularExpression(QStringLiteral("(\\d+) mechanical steps")).match(QString::fromStdString(one.out));
    ASSERT_TRUE(steps.hasMatch()) << one.out;
    EXPECT_GE(steps.captured(1).toInt(), 1600) << one.out;
    const QByteArray state = contents(dir.filePath("whole.sav"));
    ASSERT_GT(state.size(), 20);

    const QString halves = dir.filePath(QStringLiteral("halves.xml"));
    writeFile(halves, project("0.012"));
    const ProgramResult first = runEngine({"-in", halves, "-procs", firstThreads, "-acc", "d"});
    ASSERT_EQ(0, first.exitCode) << first.out << first.err;
    const double cracksAtRestart = summaryValue(first.out, "springs,");
    EXPECT_GE(cracksAtRestart, 1.0) << first.out;
    EXPECT_GT(summaryValue(one.out, "springs,"), cracksAtRestart) << one.out;
    const ProgramResult second = runEngine({"-in", halves, "-procs", secondThreads, "-acc", "d"});
    ASSERT_EQ(0, second.exitCode) << second.out << second.err;
    ASSERT_NE(std::string::npos, second.out.find("Continuing from the saved state at t = 0.012")) << second.out;

    EXPECT_EQ(summaryFigures(one.out), summaryFigures(second.out));
    // The tables and the rows they hold at least: a row a step, one a
    // broken spring.
    const struct {
        const char* suffix;
        int rows;
    } tables[] = {{"_history.csv", 1600}, {"_cfrac.csv", 1600}, {"_pres.csv", 1600}, {"_mc.csv", 9}};
    for (const auto& t : tables) {
        const QByteArray expected = contents(dir.filePath(QStringLiteral("whole%1").arg(t.suffix)));
        EXPECT_GE(expected.count('\n'), t.rows) << t.suffix;
        EXPECT_TRUE(expected == contents(dir.filePath(QStringLiteral("halves%1").arg(t.suffix)))) << t.suffix;
    }
    EXPECT_TRUE(state.mid(20) == contents(dir.filePath(QStringLiteral("halves.sav"))).mid(20));
}
} // namespace

TEST(ConsoleEngineSample, continuedRunOnFourThreadsEndsAsTheUninterruptedRunOnOne) {
    expectContinuedRunEndsAsTheWhole("1", "4");
}

TEST(ConsoleEngineSample, continuedRunOnOneThreadEndsAsTheUninterruptedRunOnFour) {
    expectContinuedRunEndsAsTheWhole("4", "1");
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
// well's schedule, 3e-2 m3/s for 0.01 s.
TEST(ConsoleEngineSample, simulationSequenceRunsAsItsSteps) {
    QTemporaryDir dir;
    const QString project = dir.filePath("sequence.xml");
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVO_ENGINE_FIXTURES "/sequence.xml"), project));
    const ProgramResult r = runEngine({"-in", project});
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find("1 batch steps made from 1 simulation sequences")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Running step 1 'SIM-pump' of 1: 0.01 s")) << r.out;
    EXPECT_NEAR(0.01, summaryValue(r.out, "simulated time"), 1e-4);
    EXPECT_NEAR(3e-4, summaryValue(r.out, "injected"), 0.01 * 3e-4) << r.out;
}

namespace {

// The rows of a microseismicity file: its lines between the header and the
// closing empty line.
QList<QByteArray> eventRows(const QString& path) {
    QList<QByteArray> lines = contents(path).split('\n');
    if (lines.size() < 3 || lines.first() != "X, Y, Z, Layer, Time, Type, Moment, Energy, Magnitude, Labels" ||
        !lines.back().isEmpty() || !lines[lines.size() - 2].isEmpty())
        return {"not a closed microseismicity file: " + contents(path).left(200)};
    return lines.mid(1, lines.size() - 3);
}

} // namespace

// The sample pumped in two batch steps (samplegen's "batch" variant): after
// each step its post-processing files appear under post_process, named by
// the project and the step's end time, the peak files of the second step
// with its stamp; the summary lists them all. The events file of the last
// step lists every event of the run with its magnitude, as many of each kind
// as the summary counts.
TEST(ConsoleEngineBatch, eachStepsPostProcessingFilesUnderPostProcess) {
    QTemporaryDir dir;
    const QString project = dir.filePath("two-steps.xml");
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVO_ENGINE_FIXTURES "/two-steps.xml"), project));
    const ProgramResult r = runEngine({"-in", project, "-acc", "d"});
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find("Running step 2 'pump the second half' of 2")) << r.out;

    const QDir post(dir.filePath("post_process"));
    const QRegularExpression timed(QStringLiteral("^two-steps_([0-9.e+-]+)_([A-Za-z-]+\\.csv)$"));
    std::set<double> times;
    for (const QString& f : post.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = timed.match(f);
        if (m.hasMatch() && !m.captured(1).startsWith(QLatin1String("step"))) times.insert(m.captured(1).toDouble());
    }
    ASSERT_EQ(2u, times.size()) << post.entryList(QDir::Files).join(' ').toStdString();
    const double first = *times.begin(), last = *times.rbegin();
    EXPECT_NEAR(0.015, first, 1e-4);
    EXPECT_NEAR(summaryValue(r.out, "simulated time"), last, 1e-9);
    QStringList expected;
    for (double t : {first, last})
        for (const char* suffix :
             {"_mc.csv", "_cfrac.csv", "_pres.csv", "_inj.csv", "_mseis.csv", "_JointNormDisp.csv", "_history.csv"})
            expected << QStringLiteral("two-steps_%1%2").arg(QString::number(t, 'g', 6), QLatin1String(suffix));
    for (const char* stamp : {"", "_step2"})
        for (const char* suffix : {"_peakPress.csv", "_fracArea.csv", "_peakInjRate.csv"})
            expected << QStringLiteral("two-steps%1%2").arg(QLatin1String(stamp), QLatin1String(suffix));
    QStringList found = post.entryList(QDir::Files);
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(expected, found);
    const std::string results = r.out.substr(r.out.rfind("Results:\n"));
    for (const QString& f : expected)
        EXPECT_NE(std::string::npos, results.find(post.filePath(f).toStdString())) << f.toStdString();
    for (const char* peak : {"two-steps_peakPress.csv", "two-steps_step2_peakInjRate.csv"}) {
        const QList<QByteArray> lines = contents(post.filePath(peak)).split('\n');
        ASSERT_EQ(2, lines.size()) << peak;
        EXPECT_EQ(3, lines[0].count("Cluster Well 1-Stage 1-1-")) << lines[0].toStdString();
        EXPECT_EQ(3, lines[1].split(',').size()) << lines[1].toStdString();
    }

    const QRegularExpression counts(QStringLiteral("microseismic events: (\\d+) \\((\\d+) from broken springs and "
                                                   "(\\d+) from slipping joints\\)"));
    const QRegularExpressionMatch c = counts.match(QString::fromStdString(r.out));
    ASSERT_TRUE(c.hasMatch()) << r.out;
    const int tension = c.captured(2).toInt(), slip = c.captured(3).toInt();
    EXPECT_EQ(c.captured(1).toInt(), tension + slip);
    EXPECT_GT(tension + slip, 0) << r.out;
    const QList<QByteArray> rows =
        eventRows(post.filePath(QStringLiteral("two-steps_%1_mseis.csv").arg(QString::number(last, 'g', 6))));
    ASSERT_EQ(tension + slip, rows.size()) << rows.value(0).toStdString();
    // Magnitudes from the moment M0 of a slip, (2/3) log10(M0) - 6 (-10 for
    // none), to the 6 digits written. A tension event has no moment, and a
    // magnitude only from a value V > 0 ((2/3) log10(0.01 V) - 3.2): a
    // tension event of the run holds none, so both fields are empty.
    int broken = 0, slipped = 0;
    for (const QByteArray& row : rows) {
        const QList<QByteArray> fields = row.split(',');
        ASSERT_GE(fields.size(), 9) << row.toStdString();
        const double moment = fields[6].toDouble(), value = fields[7].toDouble(), magnitude = fields[8].toDouble();
        const bool slipRow = fields[5] == "Split Joint";
        if (slipRow) {
            EXPECT_NEAR(moment > 0.0 ? 2.0 / 3.0 * std::log10(moment) - 6.0 : -10.0, magnitude, 1e-4)
                << row.toStdString();
        } else {
            EXPECT_TRUE(fields[6].isEmpty()) << row.toStdString();
            EXPECT_EQ(value > 0.0, !fields[8].trimmed().isEmpty()) << row.toStdString();
            if (value > 0.0) EXPECT_NEAR(2.0 / 3.0 * std::log10(0.01 * value) - 3.2, magnitude, 1e-4);
        }
        broken += fields[5] == "Broken spring";
        slipped += slipRow;
    }
    EXPECT_EQ(tension, broken);
    EXPECT_EQ(slip, slipped);
    EXPECT_LE(
        eventRows(post.filePath(QStringLiteral("two-steps_%1_mseis.csv").arg(QString::number(first, 'g', 6)))).size(),
        rows.size());
    // the last step's table beside the project holds the same events
    EXPECT_EQ(contents(post.filePath(QStringLiteral("two-steps_%1_mseis.csv").arg(QString::number(last, 'g', 6)))),
              contents(dir.filePath("two-steps_mseis.csv")));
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
    while (!out.contains("Running step") && process.state() == QProcess::Running && process.waitForReadyRead(600000))
        out += process.readAllStandardOutput();
    ASSERT_TRUE(out.contains("Running step")) << out.toStdString();
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(600000));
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

namespace {

QByteArray sha1(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1); }

// The engine started on project, with its standard output read as it comes.
struct RunningEngine {
    QProcess process;
    QByteArray out;

    explicit RunningEngine(const QStringList& arguments) {
        process.start(engine, arguments);
        process.waitForStarted(-1);
    }
    // Reads until text has come (true) or the engine ended.
    bool waitFor(const char* text) {
        while (!out.contains(text) && process.state() == QProcess::Running && process.waitForReadyRead(600000))
            out += process.readAllStandardOutput();
        return out.contains(text);
    }
    void signal(int s) { ::kill(pid_t(process.processId()), s); }
    int finish() {
        process.waitForFinished(600000);
        out += process.readAllStandardOutput();
        return process.exitCode();
    }
};

} // namespace

// A table that cannot be written fails the run with its reason (exit code 1),
// but the state and the other tables are saved; an earlier file of the
// failed table does not stay beside the new state. The runs pump for
// 0.02 s, until the first springs at the notches have broken.
TEST(ConsoleEngineResults, aTableThatCannotBeWrittenFailsTheRunButTheStateIsSaved) {
    const QByteArray text = sampleWithTime("0.02");
    const QByteArray fluidElements =
        sampleWithBatchItems(text, {{"output fluid elements", "yes"}, {"output fluid elements file name", "t_fe.csv"}});
    const QByteArray namedGrid = sampleWithBatchItems(
        text, {{"output microcracks using grid file", "yes"}, {"output microcracks grid file name", "empty.cor"}});
    ASSERT_FALSE(fluidElements.isEmpty());
    ASSERT_FALSE(namedGrid.isEmpty());
    const struct Case {
        const char* name;
        QByteArray project;
        const char* folderInPlace; // a folder where the table goes, or null
        const char* failed;        // the table not written (%1 the folder)
        const char* reason;
        int notWritten = 1; // the step's post-processing cannot write its file either
    } cases[] = {
        {"a folder in the history table's place", text, "_history.csv", "the history table '%1/t_history.csv'",
         "a folder stands in its place"},
        {"a folder in the microcrack table's place", text, "_mc.csv", "the microcrack table '%1/t_mc.csv'",
         "a folder stands in its place"},
        {"a folder in the fluid-element table's place", fluidElements, "_fe.csv",
         "the fluid-element table '%1/t_fe.csv'", "a folder stands in its place"},
        {"a grid file that cannot be read", namedGrid, nullptr, "the microcrack grid table '%1/t_mc-grid.csv'",
         "its grid file '%1/empty.cor' was not read", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString project = dir.filePath("t.xml");
        const QString base = dir.filePath("t");
        writeFile(project, c.project);
        // An earlier grid table that the failed one would otherwise leave beside the new state.
        writeFile(base + "_mc-grid.csv", "an earlier table\n");
        if (c.folderInPlace) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("t") + c.folderInPlace));
        }
        // The grid is there but empty (a missing one is refused before the run).
        if (c.project == namedGrid) writeFile(dir.filePath("empty.cor"), "");
        const ProgramResult r = runEngine({"-in", project});
        ASSERT_TRUE(r.started);
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        const std::string failed = QString::fromLatin1(c.failed).arg(dir.path()).toStdString();
        EXPECT_NE(std::string::npos,
                  r.err.find(std::to_string(c.notWritten) + " of the results were not written; the state and the other "
                                                            "results were saved"))
            << r.err;
        EXPECT_NE(std::string::npos, r.err.find(failed + " was not written: ")) << failed << "\n" << r.err;
        EXPECT_NE(std::string::npos, r.err.find(QString::fromLatin1(c.reason).arg(dir.path()).toStdString())) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("Run of t.xml finished")) << r.out;
        // The state pairs with the project; the tables that could be written are.
        EXPECT_EQ(sha1(c.project), contents(base + ".sav").left(20));
        for (const char* suffix : {"_history.csv", "_mc.csv", "_pres.csv"}) {
            if (!c.folderInPlace || QLatin1String(c.folderInPlace) != QLatin1String(suffix)) {
                EXPECT_GT(contents(base + suffix).count('\n'), 1) << suffix;
            }
        }
        if (c.project == namedGrid) {
            EXPECT_FALSE(QFile::exists(base + "_mc-grid.csv"));
        }
        EXPECT_TRUE(QDir(dir.path()).entryList({"*.part*", "*.commit", "*.lock"}, QDir::Files).isEmpty());
    }
}

// A state that cannot be written (the file size capped below the state's,
// as on a full disk): the text keeps the reason and its quotes pair up, and
// every earlier file stays as it was, no temporary left.
TEST(ConsoleEngineResults, aStateThatCannotBeWrittenLeavesEveryEarlierFile) {
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (prlimit.isEmpty()) GTEST_SKIP() << "prlimit (util-linux) is not installed";
    QTemporaryDir dir;
    const QString project = dir.filePath("t.xml");
    writeFile(project, sampleWithTime("0.001"));
    ASSERT_EQ(0, runEngine({"-in", project}).exitCode);
    // The post-processing files are replaced with the state: none of the
    // failed run's (stamped with its later end time) is left.
    auto listed = [&] {
        QStringList all = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        for (const QString& f : QDir(dir.filePath("post_process")).entryList(QDir::Files, QDir::Name))
            all << "post_process/" + f;
        return all;
    };
    const QStringList files = listed();
    ASSERT_TRUE(files.contains("post_process/t_peakPress.csv")) << files.join(' ').toStdString();
    std::vector<QByteArray> before;
    for (const QString& f : files)
        before.push_back(contents(dir.filePath(f)));
    ASSERT_GT(contents(dir.filePath("t.sav")).size(), 2 * 400000);

    // SIGXFSZ ignored: a write past the cap fails with EFBIG.
    const QString command =
        QStringLiteral("trap '' XFSZ; exec '%1' --fsize=400000 '%2' -in '%3'").arg(prlimit, engine, project);
    const ProgramResult r = runProgram(QStringLiteral("/bin/sh"), {"-c", command});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(1, r.exitCode) << r.out << r.err;
    const QString err = QString::fromStdString(r.err);
    const QString line = err.split('\n').filter(QStringLiteral("error: Model will not be saved")).value(0);
    EXPECT_TRUE(line.startsWith(QStringLiteral("error: Model will not be saved. Failure creating file '%1'. Error: '")
                                    .arg(dir.filePath("t.sav"))))
        << r.err;
    EXPECT_TRUE(line.endsWith(QStringLiteral("File too large'"))) << line.toStdString();
    EXPECT_EQ(0, line.count('\'') % 2) << line.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("The earlier state and results were left as they were"))) << r.err;
    EXPECT_EQ(files, listed());
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(before[size_t(i)], contents(dir.filePath(files[i]))) << files[i].toStdString();
}

// While a run holds the project's lock a second is refused and writes
// nothing; the lock of a run that was killed is taken over, and the
// temporaries that runs killed while writing leave are removed.
TEST(ConsoleEngineResults, oneRunAtATimeAndWhatAKilledRunLeavesIsCleared) {
    QTemporaryDir dir;
    const QString project = dir.filePath("t.xml");
    writeFile(project, sampleWithTime("0.001"));
    {
        QLockFile held(dir.filePath("t.lock"));
        ASSERT_TRUE(held.tryLock(0));
        const ProgramResult r = runEngine({"-in", project});
        EXPECT_EQ(1, r.exitCode);
        EXPECT_NE(std::string::npos, r.err.find("is being run by")) << r.err;
        EXPECT_NE(std::string::npos, r.err.find("one run at a time works on a project")) << r.err;
        EXPECT_EQ(QStringList({"t.lock", "t.xml"}), QDir(dir.path()).entryList(QDir::Files, QDir::Name));
    }

    writeFile(project, sampleWithTime("86400"));
    RunningEngine killed({"-in", project});
    ASSERT_TRUE(killed.waitFor("Running step")) << killed.out.toStdString();
    killed.signal(SIGKILL);
    killed.finish();
    ASSERT_TRUE(QFile::exists(dir.filePath("t.lock")));
    ASSERT_TRUE(QDir(dir.path()).mkpath("post_process"));
    for (const char* left : {"t.sav.4242.part", "t_mc.csv.4242.part", "t_history.csv.4242.part.Ab12Cd",
                             "post_process/t_0.001_mc.csv.4242.part", "post_process/t_peakPress.csv.4242.part.Ab12Cd"})
        writeFile(dir.filePath(left), "left by a killed run");
    // another project's post-processing beside it is not this run's
    writeFile(dir.filePath("post_process/other_0.001_mc.csv.4243.part"), "another run's");

    writeFile(project, sampleWithTime("0.001"));
    const ProgramResult r = runEngine({"-in", project});
    EXPECT_EQ(0, r.exitCode) << r.out << r.err;
    EXPECT_NE(std::string::npos,
              r.out.find("Removed '" + dir.filePath("t.sav.4242.part").toStdString() + "', left by a stopped run"))
        << r.out;
    EXPECT_EQ(QStringList({"t.sav", "t.xml", "t_cfrac.csv", "t_history.csv", "t_mc.csv", "t_mseis.csv", "t_pres.csv"}),
              QDir(dir.path()).entryList(QDir::Files, QDir::Name));
    const QStringList post = QDir(dir.filePath("post_process")).entryList(QDir::Files, QDir::Name);
    EXPECT_TRUE(post.filter(QStringLiteral(".part")) == QStringList{"other_0.001_mc.csv.4243.part"})
        << post.join(' ').toStdString();
    EXPECT_TRUE(post.contains("t_peakPress.csv")) << post.join(' ').toStdString(); // the run's own, renamed
}

// A run stopped by SIGTERM (a scheduler's time limit) saves the state and
// results it reached; the next run over the same file continues the step to
// the end an uninterrupted run reaches: the same time, cracks and tables,
// byte for byte (deterministic sums). The small sample over 0.015 s: its
// first springs break at about 9 ms, and the runs end before its breakdown,
// past which the opened cracks' fluid step (a hundred times the explicit
// one, which falls with their aperture cubed) takes the mechanical step
// below its cap of 1.5e-5 s, to a quarter of it by 30 ms.
TEST(ConsoleEngineResults, aRunStoppedBySigtermIsContinuedToTheSameEnd) {
    const QByteArray text = sampleWithTime("0.015");
    QTemporaryDir wholeDir;
    const QString wholeProject = wholeDir.filePath("whole.xml");
    writeFile(wholeProject, text);
    const ProgramResult whole = runEngine({"-in", wholeProject, "-acc", "d"});
    ASSERT_EQ(0, whole.exitCode) << whole.out << whole.err;
    EXPECT_GE(summaryValue(whole.out, "springs,"), 1.0) << whole.out;

    QTemporaryDir dir;
    const QString project = dir.filePath("stopped.xml");
    writeFile(project, text);
    const QString base = dir.filePath("stopped");
    RunningEngine stopped({"-in", project, "-acc", "d"});
    // Stopped at its first status line: the whole run can take less than a
    // fixed wait on a fast machine.
    ASSERT_TRUE(stopped.waitFor(" 1 steps,")) << stopped.out.toStdString();
    stopped.signal(SIGTERM);
    ASSERT_EQ(143, stopped.finish()) << stopped.out.toStdString()
                                     << stopped.process.readAllStandardError().toStdString();
    const std::string first = stopped.out.toStdString();
    EXPECT_NE(std::string::npos, first.find("stopped by SIGTERM in step 1 of 1")) << first;
    EXPECT_NE(std::string::npos, first.find("a run over the same project file continues from there")) << first;
    const double stoppedAt = summaryValue(first, "simulated time");
    EXPECT_LT(stoppedAt, 0.015) << first;
    EXPECT_GT(stoppedAt, 0.0) << first;
    EXPECT_TRUE(QFile::exists(base + ".sav"));

    const ProgramResult continued = runEngine({"-in", project, "-acc", "d"});
    ASSERT_EQ(0, continued.exitCode) << continued.out << continued.err;
    EXPECT_NE(std::string::npos, continued.out.find("where a run stopped by SIGTERM left step 1")) << continued.out;
    EXPECT_NE(std::string::npos, continued.out.find("Continuing step 1")) << continued.out;
    EXPECT_EQ(summaryValue(whole.out, "simulated time"), summaryValue(continued.out, "simulated time"));
    EXPECT_EQ(summaryValue(whole.out, "springs,"), summaryValue(continued.out, "springs,"));
    // Every table as the uninterrupted run wrote it: the histories sampled at
    // the same steps, none at the stop.
    for (const char* table : {"_mc.csv", "_history.csv", "_pres.csv", "_cfrac.csv"})
        EXPECT_EQ(contents(wholeDir.filePath(QStringLiteral("whole") + QLatin1String(table))), contents(base + table))
            << table;

    // The run after continues from the end, every step again.
    const ProgramResult after = runEngine({"-in", project, "-acc", "d"});
    ASSERT_EQ(0, after.exitCode) << after.err;
    EXPECT_NEAR(0.03, summaryValue(after.out, "simulated time"), 1e-4) << after.out;
}

// The same in the simplified regime (fluid time-step factor 1, the joints'
// apertures following their opening), where a step repeats its mechanical
// sub-steps until the stage's volume balances: a stop asked for during a
// step takes effect after it, so the continued run takes the uninterrupted
// run's steps and writes its tables byte for byte. Before, the stop cut the
// step's repetitions short, and the continued run drifted from its first
// step (the stage's active volume 0.2 % low at the next step).
TEST(ConsoleEngineResults, aSimplifiedRunStoppedBySigtermIsContinuedToTheSameEnd) {
    QByteArray text = withItem(sampleWithTime("0.015"), "fluid time step factor", "1.0");
    ASSERT_FALSE(text.isEmpty());
    text = sampleWithBatchItems(text, {{"fluid flow type 2.0", "1"}, {"allow aperture change", "yes"}});
    ASSERT_FALSE(text.isEmpty());
    QTemporaryDir wholeDir;
    const QString wholeProject = wholeDir.filePath("whole.xml");
    writeFile(wholeProject, text);
    const ProgramResult whole = runEngine({"-in", wholeProject, "-procs", "1", "-acc", "d"});
    ASSERT_EQ(0, whole.exitCode) << whole.out << whole.err;

    QTemporaryDir dir;
    const QString project = dir.filePath("stopped.xml");
    writeFile(project, text);
    const QString base = dir.filePath("stopped");
    RunningEngine stopped({"-in", project, "-procs", "1", "-acc", "d"});
    ASSERT_TRUE(stopped.waitFor(" 1 steps,")) << stopped.out.toStdString();
    QThread::msleep(100);
    stopped.signal(SIGTERM);
    ASSERT_EQ(143, stopped.finish()) << stopped.out.toStdString();
    const double stoppedAt = summaryValue(stopped.out.toStdString(), "simulated time");
    EXPECT_LT(stoppedAt, 0.015);
    EXPECT_GT(stoppedAt, 0.0);

    const ProgramResult continued = runEngine({"-in", project, "-procs", "1", "-acc", "d"});
    ASSERT_EQ(0, continued.exitCode) << continued.out << continued.err;
    EXPECT_NE(std::string::npos, continued.out.find("Continuing step 1")) << continued.out;
    EXPECT_EQ(summaryValue(whole.out, "simulated time"), summaryValue(continued.out, "simulated time"));
    EXPECT_EQ(summaryValue(whole.out, "stored"), summaryValue(continued.out, "stored"));
    EXPECT_EQ(summaryValue(whole.out, "unaccounted"), summaryValue(continued.out, "unaccounted"));
    for (const char* table : {"_mc.csv", "_history.csv", "_pres.csv", "_cfrac.csv"})
        EXPECT_EQ(contents(wholeDir.filePath(QStringLiteral("whole") + QLatin1String(table))), contents(base + table))
            << table;
}

// A run named by a relative path whose folder is removed while it runs (a
// cancelled job's folder cleared): the project's place is taken at the
// start, so no file of the run lands elsewhere; read late, the relative
// name would resolve against "/" once the current folder is gone.
TEST(ConsoleEngineResults, aRunWhoseFolderGoesAwayWritesNothingElsewhere) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("gone");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QStringLiteral("vanishing-%1").arg(getpid());
    writeFile(folder + "/" + name + ".xml", sampleWithTime("0.015"));
    QProcess run;
    run.setWorkingDirectory(folder);
    run.start(engine, {"-in", name + ".xml", "-procs", "1"});
    ASSERT_TRUE(run.waitForStarted(-1));
    QByteArray out;
    while (!out.contains(" 1 steps,") && run.state() == QProcess::Running && run.waitForReadyRead(600000))
        out += run.readAllStandardOutput();
    ASSERT_TRUE(out.contains(" 1 steps,")) << out.toStdString();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(run.waitForFinished(600000));
    QStringList strays;
    for (const QString& place : {QStringLiteral("/"), QStringLiteral("/post_process")})
        for (const QString& f : QDir(place).entryList({name + "*"}, QDir::Files)) {
            strays << QDir(place).filePath(f);
            QFile::remove(QDir(place).filePath(f));
        }
    EXPECT_EQ(QStringList(), strays) << out.toStdString();
}

// The project file rewritten while the run goes on: the state pairs with the
// content the run loaded, so a run over the new content starts afresh.
TEST(ConsoleEngineResults, theStatePairsWithTheProjectContentTheRunLoaded) {
    QTemporaryDir dir;
    const QString project = dir.filePath("t.xml");
    const QByteArray loaded = sampleWithTime("0.01");
    writeFile(project, loaded);
    RunningEngine run({"-in", project});
    ASSERT_TRUE(run.waitFor("Running step")) << run.out.toStdString();
    const QByteArray edited = sampleWithTime("0.0100");
    writeFile(project, edited);
    ASSERT_EQ(0, run.finish()) << run.process.readAllStandardError().toStdString();
    EXPECT_TRUE(run.process.readAllStandardError().contains("changed while the run went on"));
    EXPECT_EQ(sha1(loaded), contents(dir.filePath("t.sav")).left(20));

    const ProgramResult next = runEngine({"-in", project});
    ASSERT_EQ(0, next.exitCode) << next.err;
    EXPECT_NE(std::string::npos, next.out.find("the run starts from the beginning")) << next.out;
    EXPECT_EQ(sha1(edited), contents(dir.filePath("t.sav")).left(20));
}

namespace {

struct SubLatticeSummary {
    int active = -1, zones = -1;
    long long springs = -1, broken = -1;
};

// The run summary's sub-lattice line; -1 everywhere when absent.
SubLatticeSummary subLatticeSummary(const std::string& out) {
    SubLatticeSummary s;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("sub-lattice: (\\d+) of (\\d+) zones active, (\\d+) springs in them, (\\d+) "
                                          "broken"))
            .match(QString::fromStdString(out));
    if (!m.hasMatch()) return s;
    s.active = m.captured(1).toInt();
    s.zones = m.captured(2).toInt();
    s.springs = m.captured(3).toLongLong();
    s.broken = m.captured(4).toLongLong();
    return s;
}

} // namespace

// The small sample with a sub-lattice about its middle cluster (one zone,
// a replica of the node brick at 10 cm). The cluster's notch joints, its
// first cracks, activate the zone once the wells fill them, before any
// spring breaks; sub-lattice springs break there later. Two runs of half
// the time over one project (the second restoring the state the first
// saved, the active zone included) end, byte for byte, where one
// uninterrupted run ends: state, histories, microcracks and summary, the
// second half on other threads.
TEST(ConsoleEngineSubLattice, theClustersCracksActivateTheZoneAndTheRunContinuesFromItsState) {
    QTemporaryDir dir;
    const auto project = [](const char* seconds) {
        return sampleWithBatchItems(sampleWithTime(seconds, subLatticeSample),
                                    {{"history sampling interval active", "yes"}, {"history sampling interval", "1"}});
    };
    const QString early = dir.filePath("early.xml");
    writeFile(early, project("0.003"));
    const ProgramResult before = runEngine({"-in", early, "-procs", "2", "-acc", "d"});
    ASSERT_EQ(0, before.exitCode) << before.out << before.err;
    EXPECT_EQ(0.0, summaryValue(before.out, "springs,")) << before.out;
    const SubLatticeSummary filled = subLatticeSummary(before.out);
    ASSERT_GE(filled.zones, 1) << before.out;
    EXPECT_GE(filled.active, 1) << before.out;
    EXPECT_GT(filled.springs, 0) << before.out;
    EXPECT_EQ(0, filled.broken) << before.out;

    const QString whole = dir.filePath("whole.xml");
    writeFile(whole, project("0.024"));
    const ProgramResult one = runEngine({"-in", whole, "-procs", "1", "-acc", "d"});
    ASSERT_EQ(0, one.exitCode) << one.out << one.err;
    const SubLatticeSummary end = subLatticeSummary(one.out);
    EXPECT_EQ(filled.zones, end.zones) << one.out;
    EXPECT_GE(end.active, 1) << one.out;
    EXPECT_GT(end.springs, 0) << one.out;
    EXPECT_GE(end.broken, 1) << one.out;

    const QString halves = dir.filePath("halves.xml");
    writeFile(halves, project("0.012"));
    const ProgramResult first = runEngine({"-in", halves, "-procs", "1", "-acc", "d"});
    ASSERT_EQ(0, first.exitCode) << first.out << first.err;
    EXPECT_GE(summaryValue(first.out, "springs,"), 1.0) << first.out;
    EXPECT_GE(subLatticeSummary(first.out).active, 1) << first.out;
    const ProgramResult second = runEngine({"-in", halves, "-procs", "4", "-acc", "d"});
    ASSERT_EQ(0, second.exitCode) << second.out << second.err;
    ASSERT_NE(std::string::npos, second.out.find("Continuing from the saved state at t = 0.012")) << second.out;

    EXPECT_EQ(summaryFigures(one.out), summaryFigures(second.out));
    for (const char* suffix : {"_history.csv", "_mc.csv", "_cfrac.csv", "_pres.csv"})
        EXPECT_TRUE(contents(dir.filePath(QStringLiteral("whole%1").arg(suffix))) ==
                    contents(dir.filePath(QStringLiteral("halves%1").arg(suffix))))
            << suffix;
    const QByteArray state = contents(dir.filePath("whole.sav"));
    ASSERT_GT(state.size(), 20);
    EXPECT_TRUE(state.mid(20) == contents(dir.filePath("halves.sav")).mid(20));
}
