// A two-step batch run by the console engine split over processes writes
// the post-processing files a one-process run writes. The two-step fixture
// (samplegen's "batch" variant of the small sample), its steps shortened to
// 5 ms and asking for the matrix table as well, is run once by one process
// and saved; its state is then run on by
// mpirun on one process (-doms 1 1 1) and on two process boxes across the
// well (-doms 2 1 1). Both runs reset the lattice before each step,
// post-process each step under post_process and save their state; they
// write the same files, named alike, with the same content, byte for byte:
// the tables a split run gathers from the processes (microcracks, joint
// normal displacement, matrix, microseismicity) list their rows in the
// order one process holds the springs, joints and events; so do the saved
// states (the joints the second step made after those of the first). The
// summaries count the same
// nodes, springs, broken springs and events, and the events table lists as
// many events as the summary counts.

#include "../../../common/tests/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using programtest::ProgramResult;
using programtest::runProgram;

namespace {

const QString engine = QStringLiteral(DRAVO_ENGINE_PATH);
const QString mpirun = QStringLiteral(DRAVO_MPIEXEC);
const QString fixture = QStringLiteral(DRAVO_ENGINE_FIXTURES "/two-steps.xml");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first line of the run's summary that holds what, empty when none does.
std::string summaryLine(const std::string& out, const std::string& what) {
    const size_t summary = out.find("Run of ");
    const size_t at = summary == std::string::npos ? std::string::npos : out.find(what, summary);
    if (at == std::string::npos) return std::string();
    const size_t begin = out.rfind('\n', at) + 1;
    return out.substr(begin, out.find('\n', at) - begin);
}

class SplitBatch : public ::testing::Test {
protected:
    struct Run {
        ProgramResult result;
        QString folder;
    };

    // The shortened fixture run by one process in mode acc, its state saved;
    // then run on by mpirun on `processes` process boxes along x.
    static void runAll(const QString& acc, Run& start, Run& one, Run& two) {
        const QString root = dir_->filePath(acc);
        QByteArray xml = readAll(fixture);
        const QByteArray step = "<item name=\"simulation time\" type=\"double\">1.500000000e-02</item>";
        ASSERT_EQ(2, xml.count(step));
        xml.replace(step, "<item name=\"simulation time\" type=\"double\">5.000000000e-03</item>");
        // and the matrix table asked for too
        const QByteArray matrix = "<item name=\"output matrix\" type=\"bool\">no</item>";
        ASSERT_LE(2, xml.count(matrix)); // the steps and the template items
        xml.replace(matrix, "<item name=\"output matrix\" type=\"bool\">yes</item>");
        start.folder = root + "/start";
        QDir().mkpath(start.folder);
        QFile out(start.folder + "/two-steps.xml");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml);
        out.close();
        start.result = runProgram(engine, {"-in", start.folder + "/two-steps.xml", "-procs", "1", "-acc", acc});
        ASSERT_EQ(0, start.result.exitCode) << start.result.out << start.result.err;
        for (Run* r : {&one, &two}) {
            const int processes = r == &one ? 1 : 2;
            r->folder = root + QStringLiteral("/np%1").arg(processes);
            QDir().mkpath(r->folder);
            for (const char* file : {"/two-steps.xml", "/two-steps.sav"})
                ASSERT_TRUE(QFile::copy(start.folder + file, r->folder + file));
            r->result = runProgram(mpirun,
                                   {"--oversubscribe", "-np", QString::number(processes), engine, "-in",
                                    r->folder + "/two-steps.xml", "-doms", QString::number(processes), "1", "1",
                                    "-procs", "1", "-acc", acc},
                                   programtest::mpirunEnvironment(dir_->filePath("mpi-session")));
            ASSERT_EQ(0, r->result.exitCode) << r->result.out << r->result.err;
            ASSERT_NE(std::string::npos, r->result.out.find("Continuing from the saved state")) << r->result.out;
        }
    }

    // Both runs wrote the same post_process files, named by the steps' end
    // times, alike in content as the header comment says.
    static void expectSameFiles(const Run& one, const Run& two) {
        EXPECT_TRUE(readAll(one.folder + "/two-steps.sav") == readAll(two.folder + "/two-steps.sav"))
            << "the saved states differ";
        const QDir post1(one.folder + "/post_process"), post2(two.folder + "/post_process");
        const QStringList files = post1.entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(files.join(' ').toStdString(), post2.entryList(QDir::Files, QDir::Name).join(' ').toStdString());
        std::set<QString> times;
        const QRegularExpression timed(QStringLiteral("^two-steps_([0-9.e+-]+)_[A-Za-z-]+\\.csv$"));
        for (const QString& f : files) {
            const QRegularExpressionMatch m = timed.match(f);
            if (m.hasMatch()) times.insert(m.captured(1));
        }
        ASSERT_EQ(2u, times.size()) << files.join(' ').toStdString();
        QStringList expected;
        for (const QString& t : times)
            for (const char* suffix : {"_mc.csv", "_cfrac.csv", "_pres.csv", "_inj.csv", "_mseis.csv",
                                       "_JointNormDisp.csv", "_matrix.csv", "_history.csv"})
                expected << QStringLiteral("two-steps_%1%2").arg(t, QLatin1String(suffix));
        for (const char* stamp : {"", "_step2"})
            for (const char* suffix : {"_peakPress.csv", "_fracArea.csv", "_peakInjRate.csv"})
                expected << QStringLiteral("two-steps%1%2").arg(QLatin1String(stamp), QLatin1String(suffix));
        expected.sort();
        EXPECT_EQ(expected.join(' ').toStdString(), files.join(' ').toStdString());
        for (const QString& f : files) {
            SCOPED_TRACE(f.toStdString());
            const QByteArray a = readAll(post1.filePath(f)), b = readAll(post2.filePath(f));
            ASSERT_FALSE(a.isEmpty());
            EXPECT_TRUE(a == b) << "first difference at byte "
                                << std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
            // the gathered tables hold rows from both processes
            for (const char* gathered : {"_mc.csv", "_JointNormDisp.csv", "_mseis.csv", "_matrix.csv"})
                if (f.endsWith(QLatin1String(gathered))) {
                    EXPECT_GT(a.count('\n'), 2);
                }
        }
    }

    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        QDir().mkpath(dir_->filePath("mpi-session"));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static QTemporaryDir* dir_;
};

QTemporaryDir* SplitBatch::dir_ = nullptr;

// With compensated node sums (-acc d) the two runs write the same files too.
TEST_F(SplitBatch, withCompensatedSumsTheSameFiles) {
    Run start, one, two;
    runAll(QStringLiteral("d"), start, one, two);
    if (HasFatalFailure()) return;
    expectSameFiles(one, two);
}

TEST_F(SplitBatch, twoStepsOnTwoProcessBoxesWriteTheFilesOfOneProcess) {
    Run start, one, two;
    runAll(QStringLiteral("i"), start, one, two);
    if (HasFatalFailure()) return;
    expectSameFiles(one, two);

    // The summaries count the whole model, not the first process's part.
    const std::string nodes1 = summaryLine(one.result.out, " nodes, ");
    ASSERT_FALSE(nodes1.empty()) << one.result.out;
    EXPECT_EQ(nodes1, summaryLine(two.result.out, " nodes, ")) << two.result.out;
    const std::string events1 = summaryLine(one.result.out, "microseismic events");
    EXPECT_EQ(events1, summaryLine(two.result.out, "microseismic events")) << two.result.out;
    // The continued steps break springs of their own, which become events.
    const QRegularExpression counts(QStringLiteral("(\\d+) broken springs"));
    const int brokenAtStart =
        counts.match(QString::fromStdString(summaryLine(start.result.out, " nodes, "))).captured(1).toInt();
    const int broken = counts.match(QString::fromStdString(nodes1)).captured(1).toInt();
    EXPECT_LT(brokenAtStart, broken) << nodes1;
    const QRegularExpression events(QStringLiteral("microseismic events: (\\d+) \\((\\d+) from broken springs"));
    const QRegularExpressionMatch e = events.match(QString::fromStdString(events1));
    ASSERT_TRUE(e.hasMatch()) << events1;
    EXPECT_GT(e.captured(2).toInt(), 0);
    // The last step's events table of the split run: one row per event.
    const QStringList tables = QDir(two.folder + "/post_process").entryList({"*_mseis.csv"}, QDir::Files, QDir::Name);
    ASSERT_EQ(2, tables.size());
    QString last = tables.first();
    for (const QString& t : tables)
        if (QFileInfo(t).completeBaseName().section('_', 1, 1).toDouble() >
            QFileInfo(last).completeBaseName().section('_', 1, 1).toDouble())
            last = t;
    const QList<QByteArray> lines = readAll(two.folder + "/post_process/" + last).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(e.captured(1).toInt(), lines.size() - 3); // header, closing empty line, final line end
}

} // namespace
