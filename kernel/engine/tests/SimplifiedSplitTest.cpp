// The simplified regime (fluid flow type 1, the joints' apertures following
// their opening) run on by mpirun from a state one process saved: on 1 1 1
// and 2 1 1 process boxes, with integer and compensated sums, the same
// steps, history table, broken springs, counts and saved state as the
// one-process run, and the same fluid lines (injected, stored, unbalanced
// stage volume, unaccounted) to round-off.

#include "../../../common/tests/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using programtest::ProgramResult;

namespace {

const QString engine = QStringLiteral(DRAVO_ENGINE_PATH);
const QString mpirun = QStringLiteral(DRAVO_MPIEXEC);
const QString sample = QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml");

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
}

// An item of the sample's first batch step set to value.
bool setBatchItem(QString& text, const QString& name, const QString& value) {
    const int batch = text.indexOf(QStringLiteral("<group name=\"batch 1\">"));
    const QRegularExpression re(QStringLiteral("(<item name=\"%1\" type=\"[a-z]+\")(?:/>|>[^<]*</item>)")
                                    .arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch m = re.match(text, batch);
    if (batch < 0 || !m.hasMatch()) return false;
    text.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + ">" + value + "</item>");
    return true;
}

// The sample under the simplified regime, pumping for `seconds`, with the
// regime's own step: fluid time-step factor 1 (the sample's implicit factor
// would multiply it a hundredfold). With carter the cracks' faces leak the
// water off by Carter's law, at the given coefficient (m/s^0.5).
QByteArray simplifiedSample(const char* seconds, const char* carter = nullptr) {
    QString text = QString::fromUtf8(readFile(sample));
    text.replace(
        QRegularExpression(QStringLiteral("(?<=<item name=\"simulation time\" type=\"double\">)[^<]*(?=</item>)")),
        QLatin1String(seconds));
    text.replace(QRegularExpression(QStringLiteral(
                     "(?<=<item name=\"fluid time step factor\" type=\"double\")( hint=\"[^\"]*\")?>[^<]*")),
                 QStringLiteral("\\1>1.0"));
    if (!text.contains(QLatin1String("hint=\"fluid time step factor\">1.0<"))) return QByteArray();
    if (!setBatchItem(text, "fluid flow type 2.0", "1") || !setBatchItem(text, "allow aperture change", "yes"))
        return QByteArray();
    if (carter) {
        const QString option = QStringLiteral("<item name=\"carter leak-off option\" type=\"bool\">");
        const QString coefficient = QStringLiteral("<item name=\"carter leak-off coefficient\">");
        const int water = text.indexOf(QLatin1String("<group name=\"Water\">"));
        const int at = text.indexOf(coefficient, water);
        if (text.count(option + "no<") != 1 || water < 0 || at < 0 ||
            at > text.indexOf(QLatin1String("</group>"), water))
            return QByteArray();
        text.replace(option + "no<", option + "yes<");
        const int end = text.indexOf('<', at + coefficient.size());
        text.replace(at + coefficient.size(), end - at - coefficient.size(), QLatin1String(carter));
    }
    return text.toUtf8();
}

// The lines of out that hold key, in order.
std::string linesWith(const std::string& out, const char* key) {
    std::string lines;
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
        const size_t begin = out.rfind('\n', at) + 1;
        lines += out.substr(begin, out.find('\n', at) - begin) + "\n";
    }
    return lines;
}

// The numbers of the closing summary's fluid lines: injected, stored,
// leaked off, delivered; unbalanced stage volume; unaccounted (m3).
std::vector<double> summaryFluid(const std::string& out) {
    std::vector<double> values;
    for (const char* key : {"  fluid: ", "  unbalanced stage volume: ", "  fluid balance: unaccounted "}) {
        const size_t at = out.find(key);
        if (at == std::string::npos) continue;
        const QString line = QString::fromStdString(out.substr(at, out.find('\n', at) - at));
        for (const QString& word : line.split(QRegularExpression(QStringLiteral("[ (,]")), Qt::SkipEmptyParts)) {
            bool number = false;
            const double v = word.toDouble(&number);
            if (number) values.push_back(v);
        }
    }
    return values;
}

QByteArray postProcessed(const QString& folder, const QString& suffix) {
    const QStringList files = QDir(folder + "/post_process").entryList({"*" + suffix}, QDir::Files, QDir::Name);
    return files.size() == 1 ? readFile(folder + "/post_process/" + files.first()) : QByteArray();
}

struct Outcome {
    std::string steps; // the closing line's steps and time
    std::string counts;
    std::vector<double> fluid;
    QByteArray history;
    QByteArray microcracks;
    QByteArray state;
};

struct Split {
    int processes;
    int nx;
    const char* accumulation;
};

// The saved start run on by mpirun on the split's boxes, in a folder of its own.
Outcome runOn(const QString& start, const QString& root, const Split& s) {
    const QString folder = root + QStringLiteral("/np%1_%2_%3").arg(s.processes).arg(s.nx).arg(s.accumulation);
    QDir().mkpath(folder);
    Outcome o;
    for (const char* file : {"/sample.xml", "/sample.sav"})
        EXPECT_TRUE(QFile::copy(start + file, folder + file));
    QTemporaryDir session;
    const ProgramResult r = programtest::runProgram(mpirun,
                                                    {"--oversubscribe", "-np", QString::number(s.processes), engine,
                                                     "-in", folder + "/sample.xml", "-doms", QString::number(s.nx), "1",
                                                     "1", "-procs", "1", "-acc", s.accumulation},
                                                    programtest::mpirunEnvironment(session.path()));
    EXPECT_EQ(0, r.exitCode) << r.out << r.err;
    o.steps = linesWith(r.out, "mechanical steps in the last");
    o.counts = linesWith(r.out, " broken springs\n") + linesWith(r.out, "microseismic events: ");
    o.fluid = summaryFluid(r.out);
    o.history = postProcessed(folder, "_history.csv");
    o.microcracks = postProcessed(folder, "_mc.csv");
    o.state = readFile(folder + "/sample.sav");
    return o;
}

// The start saved by one process in the accumulation mode the runs go on
// in, run on on 1 1 1 and on 2 1 1 boxes; with carter the joints leak off.
void expectRunsAsOnOneProcess(const char* accumulation, const char* carter = nullptr) {
    QTemporaryDir dir;
    const QByteArray text = simplifiedSample("2e-3", carter);
    ASSERT_FALSE(text.isEmpty());
    const QString start = dir.filePath(QStringLiteral("start_%1").arg(accumulation));
    QDir().mkpath(start);
    ASSERT_TRUE(writeFile(start + "/sample.xml", text));
    const ProgramResult r =
        programtest::runProgram(engine, {"-in", start + "/sample.xml", "-procs", "1", "-acc", accumulation});
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    ASSERT_TRUE(QFile::exists(start + "/sample.sav"));
    const Outcome one = runOn(start, dir.path(), {1, 1, accumulation});
    ASSERT_FALSE(one.steps.empty());
    ASSERT_FALSE(one.history.isEmpty());
    // injected, stored, leaked off, delivered, unbalanced, unaccounted; the stages pump
    ASSERT_EQ(6u, one.fluid.size());
    ASSERT_GT(one.fluid[0], 0.0);
    if (carter) {
        // Some of the water leaks off, and the leak-off is in the balance.
        EXPECT_GT(one.fluid[2], 1e-3 * one.fluid[0]);
        EXPECT_LT(one.fluid[2], one.fluid[0]);
    } else {
        EXPECT_EQ(0.0, one.fluid[2]);
    }
    const Outcome two = runOn(start, dir.path(), {2, 2, accumulation});
    EXPECT_EQ(one.steps, two.steps);
    EXPECT_EQ(one.counts, two.counts);
    EXPECT_EQ(one.history, two.history);
    // in the one-process order of the springs
    EXPECT_TRUE(one.microcracks == two.microcracks);
    // the copies of a joint across the cut carry its spring's matrix
    // pressure as the owner holds it, which lags the joint's pressure
    // until the spring's law next applies it
    ASSERT_FALSE(one.state.isEmpty());
    EXPECT_TRUE(one.state == two.state);
    ASSERT_EQ(one.fluid.size(), two.fluid.size());
    double scale = 0.0;
    for (double v : one.fluid)
        scale = std::max(scale, std::fabs(v));
    for (size_t i = 0; i < one.fluid.size(); ++i)
        EXPECT_NEAR(one.fluid[i], two.fluid[i], 1e-12 * scale) << "value " << i;
}

TEST(SimplifiedSplit, runsWithCompensatedSumsOnProcessBoxesAsOnOneProcess) { expectRunsAsOnOneProcess("d"); }

// With integer sums the node forces are rounded to the fixed point's unit
// term by term, so the fractures' volumes change in every step: the cluster
// sums over the joints and the springs of a cluster that spans both boxes
// must come out as one process adds them.
TEST(SimplifiedSplit, runsWithIntegerSumsOnProcessBoxesAsOnOneProcess) { expectRunsAsOnOneProcess("i"); }

// Carter leak-off from the joints outside the clusters, summed per cluster
// and taken from the stage's unbalanced volume: the joints' leak-off clocks
// start where each joint first reaches its leak-off pressure, in whichever
// box it lies.
TEST(SimplifiedSplit, leaksOffByCarterOnProcessBoxesAsOnOneProcess) { expectRunsAsOnOneProcess("d", "1e-4"); }

// On one process: the simplified run of 6 ms and a run of 3 ms run over
// the same file twice (the second goes on from the first's state) end
// alike with -acc d: the same closing line, broken springs and summary (it
// balances from the first start), and the same result tables byte for byte.
// Before, the continued run kept the first run's closing history record
// (off the sampling interval) and the cluster flow rates of its next record
// spanned from there; and once the stages' stored and leaked-off volumes
// were not kept in the state, so that the second run booked the 5.4e-5 m3
// the fractures took up before the restart as unaccounted.
TEST(SimplifiedSplit, aContinuedRunEndsAsTheUninterruptedOne) {
    QTemporaryDir dir;
    const QString whole = dir.filePath("whole"), half = dir.filePath("half");
    QDir().mkpath(whole);
    QDir().mkpath(half);
    const QByteArray wholeText = simplifiedSample("6e-3"), halfText = simplifiedSample("3e-3");
    ASSERT_FALSE(wholeText.isEmpty());
    ASSERT_TRUE(writeFile(whole + "/sample.xml", wholeText));
    ASSERT_TRUE(writeFile(half + "/sample.xml", halfText));
    const QStringList options = {"-procs", "1", "-acc", "d"};
    const ProgramResult a = programtest::runProgram(engine, QStringList{"-in", whole + "/sample.xml"} + options);
    ASSERT_EQ(0, a.exitCode) << a.out << a.err;
    ProgramResult b;
    for (int run = 0; run < 2; ++run) {
        b = programtest::runProgram(engine, QStringList{"-in", half + "/sample.xml"} + options);
        ASSERT_EQ(0, b.exitCode) << b.out << b.err;
    }
    EXPECT_EQ(linesWith(a.out, "mechanical steps in the last"), linesWith(b.out, "mechanical steps in the last"));
    EXPECT_EQ(linesWith(a.out, " broken springs\n"), linesWith(b.out, " broken springs\n"));
    const std::vector<double> fa = summaryFluid(a.out), fb = summaryFluid(b.out);
    ASSERT_EQ(6u, fa.size());
    EXPECT_EQ(fa, fb);
    EXPECT_NEAR(0.0, fa[5], 1e-12 * fa[0]) << "unaccounted";
    ASSERT_GT(readFile(whole + "/sample_history.csv").split('\n').size(), 10);
    for (const char* table : {"/sample_history.csv", "/sample_mc.csv", "/sample_cfrac.csv", "/sample_pres.csv"})
        EXPECT_EQ(readFile(whole + table), readFile(half + table)) << table;
}

} // namespace
