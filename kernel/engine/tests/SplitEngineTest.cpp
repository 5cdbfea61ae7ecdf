// The console engine on a run split over processes ends as the run on one
// process does: the small sample, shortened to 10 ms, is initialised and
// run by one process, and its saved state is run on by mpirun on 1, 2 and 4
// process boxes cut across the well (-doms 1 1 1, 2 1 1, 4 1 1) and along
// it, through the clusters' notches (2 2 1), at 1 and 4 threads each, with
// integer sums (-acc i), and with compensated sums (-acc d) on 1, 2 1 1,
// 2 2 1 and 1 1 2 boxes. The runs make the same steps to
// the same time and write the same history table and the same broken
// springs, and close with the same counts of nodes, springs, broken springs
// and microseismic events and the same fluid volumes (to round-off: the
// processes' stored volumes are added in another order), the wells' delivery
// in their last status line being that of the summary; where the split run
// saves its state, the saved nodes are the same bit for bit (by global id: a
// saved node's position in the file), its springs are in the one-process
// order with their numbers, and so are its fluid joints, pipes, microseismic
// events and failure latency entries (those the run made among them), the
// fluid balance and the wells' delivery the state keeps are the same bits,
// and the state file is the one-process file byte for byte (the run sums,
// the perforation drops and the histories kept exactly over the processes). Each compensated run's
// state (1, 2 1 1 and 2 2 1 boxes) run on by one process (-acc d) then goes
// on as the one-process run's state does: the same history table, broken
// springs, nodes and order.
// And a rank killed while the run goes on ends the others, non-zero, well
// within a minute. The start and each run are cases of their own (CTest
// entries side by side), each restoring its state; the comparisons read what
// they kept (SharedRuns.h).

#include "SharedRuns.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Kernel.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "events/AEContainer.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

using programtest::ProgramResult;

namespace {

const QString engine = QStringLiteral(DRAVO_ENGINE_PATH);
const QString mpirun = QStringLiteral(DRAVO_MPIEXEC);
const QString sample = QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml");

int64_t bitsOf(double x) {
    int64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// What a saved state holds of the run, restored in this process.
struct SavedRun {
    uint64_t steps = 0;
    int64_t time = 0;
    std::vector<std::array<int64_t, 9>> nodes; // by position in the file
    std::set<std::pair<int32_t, int32_t>> broken;
    // The springs as the file holds them: each one's number and end nodes,
    // in file order, folded into one number (FNV-1a over their bits).
    int64_t springOrder = 0;
    // The same for the fluid joints (number, spring, place), the pipes
    // (number, joints), the microseismic events (time, springs) and the
    // failure latency list (spring, time).
    int64_t networkOrder = 0;
    // The network's books: injected, Carter and matrix leak-off, drawn
    // from the matrix, and what the wells delivered (m3).
    std::vector<double> books;
};

SavedRun restored(const QString& project) {
    using namespace morvellattice;
    SavedRun r;
    Kernel kernel;
    ModelData model;
    BatchSimulation batch;
    const QStringList messages = kernel.loadXmlFile(project, &model, &batch, nullptr);
    EXPECT_TRUE(!messages.isEmpty() && messages.first().isEmpty());
    const QString failure = kernel.restoreState(project, &model);
    EXPECT_EQ(QString(), failure) << failure.toStdString();
    const Global* global = Global::instance();
    if (!failure.isEmpty() || !global || !global->L()) return r;
    r.steps = kernel.stepCount();
    r.time = bitsOf(kernel.simulationTime());
    for (const Node* node : global->L()->nodeArray()) {
        std::array<int64_t, 9> values{};
        size_t k = 0;
        for (const DVect3& v : {node->pos(), node->disp(), node->vel()})
            for (int axis = 0; axis < 3; ++axis)
                values[k++] = bitsOf(v[axis]);
        r.nodes.push_back(values);
    }
    uint64_t order = 1469598103934665603ull;
    for (const SpringML* s : global->L()->springs()) {
        if (s->brokenState() != 0) r.broken.insert({std::min(s->end1(), s->end2()), std::max(s->end1(), s->end2())});
        for (const int64_t v : {int64_t(s->id_), int64_t(s->end1()), int64_t(s->end2())})
            order = (order ^ uint64_t(v)) * 1099511628211ull;
    }
    r.springOrder = int64_t(order);
    order = 1469598103934665603ull;
    const auto fold = [&order](int64_t v) { order = (order ^ uint64_t(v)) * 1099511628211ull; };
    if (const FluidJoint* network = global->fluidNetwork()) {
        for (const FJoint* j : network->joints()) {
            fold(j->seq_);
            fold(j->spring_ ? j->spring_->id_ : -1);
            for (int axis = 0; axis < 3; ++axis)
                fold(bitsOf(j->getLocation()[axis]));
        }
        for (const Pipe* p : network->pipes())
            for (const int64_t v :
                 {p->seq_, p->fjoint1_ ? p->fjoint1_->seq_ : -1, p->fjoint2_ ? p->fjoint2_->seq_ : -1})
                fold(v);
    }
    for (const AETensionEvent* e : global->L()->acousticEmission().tensionEvents_) {
        fold(bitsOf(e->time()));
        for (const SpringML* s : e->springs_)
            fold(s->id_);
    }
    for (const AESlipJoint* e : global->L()->acousticEmission().slipEvents_)
        fold(bitsOf(e->time()));
    for (const Lattice::FailureRecord& f : global->L()->failures().failureLatencyList.records) {
        fold(f.spring ? f.spring->id_ : -1);
        fold(bitsOf(f.time));
    }
    r.networkOrder = int64_t(order);
    if (const FluidJoint* network = global->fluidNetwork()) {
        const FluidBalance& b = network->balance_;
        r.books = {b.injected, b.carterLeakoff, b.matrixLeakoff, b.drawnFromMatrix, network->meter_.delivered};
    }
    kernel.resetModel();
    return r;
}

// A restored run as numbers kept beside it, and back: the restores run in
// the runs' own entries, the comparisons read them.
std::vector<int64_t> flattened(const SavedRun& r) {
    std::vector<int64_t> v{int64_t(r.steps), r.time, int64_t(r.nodes.size())};
    for (const auto& node : r.nodes)
        v.insert(v.end(), node.begin(), node.end());
    v.push_back(int64_t(r.broken.size()));
    for (const auto& spring : r.broken) {
        v.push_back(spring.first);
        v.push_back(spring.second);
    }
    v.push_back(int64_t(r.books.size()));
    for (double b : r.books)
        v.push_back(bitsOf(b));
    v.push_back(r.springOrder);
    v.push_back(r.networkOrder);
    return v;
}

SavedRun unflattened(const std::vector<int64_t>& v) {
    sharedruns::NumberReader in{v};
    SavedRun r;
    r.steps = uint64_t(in.next());
    r.time = in.next();
    for (int64_t n = in.next(); n > 0 && !in.done(); --n) {
        std::array<int64_t, 9> values{};
        for (int64_t& x : values)
            x = in.next();
        r.nodes.push_back(values);
    }
    for (int64_t n = in.next(); n > 0 && !in.done(); --n) {
        const int32_t a = int32_t(in.next());
        r.broken.insert({a, int32_t(in.next())});
    }
    for (int64_t n = in.next(); n > 0 && !in.done(); --n) {
        const int64_t bits = in.next();
        double b = 0.0;
        std::memcpy(&b, &bits, sizeof b);
        r.books.push_back(b);
    }
    if (!in.done()) r.springOrder = in.next();
    if (!in.done()) r.networkOrder = in.next();
    return r;
}

// The run's state restored in this process and kept beside it; the run
// complete once that has succeeded.
void keepRestored(const QString& name) {
    const SavedRun saved = restored(sharedruns::folderOf(name) + "/sample.xml");
    if (::testing::Test::HasFailure()) return;
    ASSERT_TRUE(sharedruns::keepNumbers(name, flattened(saved)));
    sharedruns::markComplete(name);
}

struct Split {
    int processes;
    int nx, ny, nz;
    int threads;
    const char* accumulation = "i"; // -acc
    QString name() const {
        return QStringLiteral("np%1_%2%3%4_t%5_%6")
            .arg(processes)
            .arg(nx)
            .arg(ny)
            .arg(nz)
            .arg(threads)
            .arg(QLatin1String(accumulation));
    }
};

// Each group's first run is on one process: the others are compared with it.
const std::vector<Split> integerSplits = {{1, 1, 1, 1, 1}, {2, 2, 1, 1, 1}, {4, 4, 1, 1, 1},
                                          {4, 2, 2, 1, 1}, {1, 1, 1, 1, 4}, {2, 2, 1, 1, 4}};
const std::vector<Split> compensatedSplits = {
    {1, 1, 1, 1, 1, "d"}, {2, 2, 1, 1, 1, "d"}, {4, 2, 2, 1, 1, "d"}, {2, 1, 1, 2, 1, "d"}};

// The compensated runs whose states one process runs on.
const std::vector<Split> continuedSplits = {{1, 1, 1, 1, 1, "d"}, {2, 2, 1, 1, 1, "d"}, {4, 2, 2, 1, 1, "d"}};

QString continuedName(const Split& s) { return QStringLiteral("continued_") + s.name(); }

std::vector<Split> allSplits() {
    std::vector<Split> all = integerSplits;
    all.insert(all.end(), compensatedSplits.begin(), compensatedSplits.end());
    return all;
}

const QString startName = QStringLiteral("start");

QStringList splitArguments(const Split& s, const QString& project) {
    return {QStringLiteral("--oversubscribe"),
            QStringLiteral("-np"),
            QString::number(s.processes),
            engine,
            QStringLiteral("-in"),
            project,
            QStringLiteral("-doms"),
            QString::number(s.nx),
            QString::number(s.ny),
            QString::number(s.nz),
            QStringLiteral("-procs"),
            QString::number(s.threads),
            QStringLiteral("-acc"),
            QLatin1String(s.accumulation)};
}

// The sample shortened to 10 ms (its first springs break at about 9 ms),
// initialised and run by one process, its state saved; the runs from an
// earlier start are removed with it.
void makeStart() {
    for (const Split& s : allSplits())
        QDir(sharedruns::folderOf(s.name())).removeRecursively();
    for (const Split& s : continuedSplits)
        QDir(sharedruns::folderOf(continuedName(s))).removeRecursively();
    QDir(sharedruns::folderOf(QStringLiteral("killed"))).removeRecursively();
    QByteArray xml = sharedruns::readFile(sample);
    const QByteArray full = "<item name=\"simulation time\" type=\"double\">3.000000000e-02</item>";
    ASSERT_EQ(1, xml.count(full));
    xml.replace(full, "<item name=\"simulation time\" type=\"double\">1.000000000e-02</item>");
    const QString project = sharedruns::freshFolder(startName) + "/sample.xml";
    ASSERT_TRUE(sharedruns::writeFile(project, xml));
    const ProgramResult r = sharedruns::runIn(startName, engine, {"-in", project, "-procs", "1", "-acc", "i"});
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    keepRestored(startName);
}

void ensureStart() {
    if (!sharedruns::isComplete(startName)) {
        ASSERT_NO_FATAL_FAILURE(makeStart());
    }
}

// A copy of the start's project and state in a folder of its own, made anew.
QString copyOfStart(const QString& name) {
    const QString folder = sharedruns::freshFolder(name);
    for (const char* file : {"sample.xml", "sample.sav"})
        EXPECT_TRUE(QFile::copy(sharedruns::folderOf(startName) + "/" + file, folder + "/" + file));
    return folder + "/sample.xml";
}

// The start run on by mpirun on the split's process boxes.
void makeRun(const Split& s) {
    ASSERT_NO_FATAL_FAILURE(ensureStart());
    const QString project = copyOfStart(s.name());
    QTemporaryDir session;
    const ProgramResult r =
        sharedruns::runIn(s.name(), mpirun, splitArguments(s, project), programtest::mpirunEnvironment(session.path()));
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    keepRestored(s.name());
}

// The split run's state run on by one process for the sample's time.
void makeContinued(const Split& s) {
    if (!sharedruns::isComplete(s.name())) {
        ASSERT_NO_FATAL_FAILURE(makeRun(s));
    }
    const QString name = continuedName(s);
    const QString folder = sharedruns::freshFolder(name);
    for (const char* file : {"sample.xml", "sample.sav"})
        ASSERT_TRUE(QFile::copy(sharedruns::folderOf(s.name()) + "/" + file, folder + "/" + file));
    const ProgramResult r =
        sharedruns::runIn(name, engine, {"-in", folder + "/sample.xml", "-procs", "1", "-acc", "d"});
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    keepRestored(name);
}

// The start and each run from it, an entry of its own under CTest.
TEST(SplitEngineStart, runsOnOneProcess) { makeStart(); }

class SplitEngineRun : public ::testing::TestWithParam<Split> {};

INSTANTIATE_TEST_SUITE_P(Runs, SplitEngineRun, ::testing::ValuesIn(allSplits()),
                         [](const ::testing::TestParamInfo<Split>& info) { return info.param.name().toStdString(); });

TEST_P(SplitEngineRun, runsOnItsProcessBoxes) { makeRun(GetParam()); }

class SplitEngineContinued : public ::testing::TestWithParam<Split> {};

INSTANTIATE_TEST_SUITE_P(Continued, SplitEngineContinued, ::testing::ValuesIn(continuedSplits),
                         [](const ::testing::TestParamInfo<Split>& info) { return info.param.name().toStdString(); });

TEST_P(SplitEngineContinued, runsOnOnOneProcess) { makeContinued(GetParam()); }

class SplitEngine : public ::testing::Test {
protected:
    // Each split run of `splits` against the first, a one-process run; with
    // continued, the runs on of their states by one process.
    static void expectRunsAsOnOneProcess(const std::vector<Split>& splits, bool continued = false);
};

// The last status line of a run: "t = <time> s, <steps> steps".
std::string endOfRun(const std::string& out) {
    const size_t at = out.rfind(" s, ");
    const size_t t = out.rfind("t = ", at);
    const size_t steps = out.find(" steps", at);
    return at == std::string::npos || t == std::string::npos || steps == std::string::npos ? std::string()
                                                                                           : out.substr(t, steps - t);
}

// The volume the last status line shows injected (m3): the wells' delivery
// over all processes at the end of the run; -1 without one.
double endInjected(const std::string& out) {
    const char* key = ", injected ";
    const size_t at = out.rfind(key);
    if (at == std::string::npos) return -1.0;
    bool number = false;
    const double v = QString::fromStdString(out.substr(at + std::strlen(key), 40)).section(' ', 0, 0).toDouble(&number);
    return number ? v : -1.0;
}

// The closing summary's counts: its nodes, springs and broken springs
// line and its microseismic events line.
std::string summaryCounts(const std::string& out) {
    std::string counts;
    for (const char* key : {" broken springs\n", "microseismic events: "}) {
        const size_t at = out.find(key);
        if (at == std::string::npos) continue;
        const size_t begin = out.rfind('\n', at) + 1;
        counts += out.substr(begin, out.find('\n', at + 1) - begin) + "\n";
    }
    return counts;
}

// The numbers of the closing summary's fluid lines, in order: injected,
// stored, leaked off, delivered by the wells, drawn from the matrix, the
// shortfall and unaccounted (m3).
std::vector<double> summaryFluid(const std::string& out) {
    std::vector<double> values;
    for (const char* key : {"  fluid: ", "  pore fluid drawn from the matrix: ", "  fluid shortfall: ",
                            "  fluid balance: unaccounted "}) {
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

// A file of the folder's post_process/ whose name ends with suffix.
QByteArray postProcessed(const QString& folder, const QString& suffix) {
    const QStringList files = QDir(folder + "/post_process").entryList({"*" + suffix}, QDir::Files, QDir::Name);
    return files.size() == 1 ? sharedruns::readFile(folder + "/post_process/" + files.first()) : QByteArray();
}

TEST_F(SplitEngine, runsOnProcessBoxesAsOnOneProcess) { expectRunsAsOnOneProcess(integerSplits); }

// Compensated node sums are not exact: a split run must add each node's
// terms in the one-process order, and the copies of fluid joints must
// follow their owners' cracks, also where the boxes cut the notches.
TEST_F(SplitEngine, runsWithCompensatedSumsOnProcessBoxesAsOnOneProcess) {
    expectRunsAsOnOneProcess(compensatedSplits);
}

// A split state goes on as the one-process state: a one-process run on from
// each ends as the one-process run on from the one-process state.
TEST_F(SplitEngine, aSplitStateRunOnByOneProcessGoesOnAsTheOneProcessState) {
    expectRunsAsOnOneProcess(continuedSplits, true);
}

void SplitEngine::expectRunsAsOnOneProcess(const std::vector<Split>& splits, bool continued) {
    struct Outcome {
        std::string end;
        double endInjected = -1.0;
        std::string counts;
        std::vector<double> fluid;
        QByteArray history;
        QByteArray state;
        QByteArray microcracks;
        SavedRun saved;
    };
    std::vector<Outcome> outcomes;
    ASSERT_NO_FATAL_FAILURE(ensureStart());
    for (const Split& s : splits) {
        const QString name = continued ? continuedName(s) : s.name();
        SCOPED_TRACE(name.toStdString());
        if (!sharedruns::isComplete(name)) {
            if (continued) {
                ASSERT_NO_FATAL_FAILURE(makeContinued(s));
            } else {
                ASSERT_NO_FATAL_FAILURE(makeRun(s));
            }
        }
        const QString folder = sharedruns::folderOf(name);
        ProgramResult r;
        r.out = sharedruns::keptOut(name);
        r.err = sharedruns::keptErr(name);
        Outcome o;
        o.end = endOfRun(r.out + r.err);
        o.endInjected = endInjected(r.out);
        o.counts = summaryCounts(r.out);
        o.fluid = summaryFluid(r.out);
        o.history = postProcessed(folder, "_history.csv");
        o.state = sharedruns::readFile(folder + "/sample.sav");
        o.microcracks = postProcessed(folder, "_mc.csv");
        o.saved = unflattened(sharedruns::keptNumbers(name));
        ASSERT_FALSE(o.end.empty()) << r.out << r.err;
        ASSERT_FALSE(o.history.isEmpty());
        ASSERT_GT(o.state.size(), 100000);
        outcomes.push_back(o);
    }
    const Outcome& one = outcomes.front();
    ASSERT_FALSE(one.saved.nodes.empty());
    ASSERT_NE(std::string::npos, one.counts.find(" broken springs")) << one.counts;
    ASSERT_NE(std::string::npos, one.counts.find("microseismic events: ")) << one.counts;
    // injected, stored, leaked off, delivered, drawn, shortfall, unaccounted; the run injects
    ASSERT_EQ(7u, one.fluid.size());
    ASSERT_GT(one.fluid[0], 0.0);
    ASSERT_EQ(5u, one.saved.books.size());
    ASSERT_GT(one.fluid[3], 0.0);
    EXPECT_NEAR(one.fluid[3], one.endInjected, 1e-5 * one.fluid[3]);
    // The continued run breaks springs of its own, beyond those of the start.
    EXPECT_LT(unflattened(sharedruns::keptNumbers(startName)).broken.size(), one.saved.broken.size());
    for (size_t i = 1; i < outcomes.size(); ++i) {
        SCOPED_TRACE(splits[i].name().toStdString());
        const Outcome& o = outcomes[i];
        EXPECT_EQ(one.end, o.end);
        // Summed over the processes, each node, spring and event once.
        EXPECT_EQ(one.counts, o.counts);
        // Each fluid joint books and holds its fluid on one process, and
        // the sums are exact.
        EXPECT_EQ(one.fluid, o.fluid);
        // The status line shows the delivery of every process (to its 6
        // digits), as the summary does.
        EXPECT_NEAR(o.fluid[3], o.endInjected, 1e-5 * o.fluid[3]);
        EXPECT_NEAR(one.endInjected, o.endInjected, 1e-5 * one.endInjected);
        EXPECT_EQ(one.saved.books, o.saved.books);
        EXPECT_EQ(one.history, o.history);
        int byte = 0;
        while (byte < one.state.size() && byte < o.state.size() && one.state[byte] == o.state[byte])
            ++byte;
        EXPECT_EQ(one.state.size(), o.state.size());
        EXPECT_EQ(byte, one.state.size()) << "first differing byte of the state file";
        // in the one-process order of the springs
        EXPECT_GT(one.microcracks.count('\n'), 2);
        EXPECT_TRUE(one.microcracks == o.microcracks);
        EXPECT_EQ(one.saved.steps, o.saved.steps);
        EXPECT_EQ(one.saved.time, o.saved.time);
        EXPECT_EQ(one.saved.broken, o.saved.broken);
        // The springs keep the one-process order and numbers, so that a run
        // on one process continues the split state as it continues its own.
        EXPECT_EQ(one.saved.springOrder, o.saved.springOrder);
        // So do the fluid joints, pipes, events and latency entries, the
        // ones the run made too.
        EXPECT_EQ(one.saved.networkOrder, o.saved.networkOrder);
        ASSERT_EQ(one.saved.nodes.size(), o.saved.nodes.size());
        size_t differ = 0, first = one.saved.nodes.size();
        for (size_t n = 0; n < one.saved.nodes.size(); ++n)
            if (one.saved.nodes[n] != o.saved.nodes[n]) {
                ++differ;
                first = std::min(first, n);
            }
        EXPECT_EQ(0u, differ) << "first differing node " << first;
    }
}

// The process of rank `rank` among mpirun's children: its environment names it.
qint64 rankProcess(qint64 launcher, int rank) {
    const QByteArray wanted = "OMPI_COMM_WORLD_RANK=" + QByteArray::number(rank);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) continue;
        const QByteArray stat = sharedruns::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        // pid (comm) state ppid ...
        const int close = stat.lastIndexOf(')');
        if (close < 0) continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 2 || fields[1].toLongLong() != launcher) continue;
        if (sharedruns::readFile(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0').contains(wanted)) return pid;
    }
    return -1;
}

TEST_F(SplitEngine, aKilledRankEndsTheOthersNonZero) {
    // The start's 10 ms again, on one thread per process: some seconds.
    ASSERT_NO_FATAL_FAILURE(ensureStart());
    const QString project = copyOfStart(QStringLiteral("killed"));
    QTemporaryDir session;
    QProcess run;
    run.setProcessEnvironment(programtest::mpirunEnvironment(session.path()));
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(mpirun, splitArguments({2, 2, 1, 1, 1}, project));
    ASSERT_TRUE(run.waitForStarted(-1));
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    // Once a step has run, rank 1 is killed.
    while (!output.contains("Running step") && run.state() == QProcess::Running && waited.elapsed() < 600000) {
        run.waitForReadyRead(200);
        output += run.readAll();
    }
    ASSERT_TRUE(output.contains("Running step")) << output.toStdString();
    qint64 victim = -1;
    for (int tries = 0; victim < 0 && tries < 50; ++tries) {
        victim = rankProcess(run.processId(), 1);
        if (victim < 0) QThread::msleep(100);
    }
    ASSERT_GT(victim, 0);
    ASSERT_EQ(0, ::kill(pid_t(victim), SIGKILL));
    QElapsedTimer ending;
    ending.start();
    const bool ended = run.waitForFinished(60000);
    output += run.readAll();
    if (!ended) {
        run.kill();
        run.waitForFinished(-1);
    }
    ASSERT_TRUE(ended) << output.toStdString();
    EXPECT_LT(ending.elapsed(), 60000);
    EXPECT_TRUE(run.exitStatus() == QProcess::CrashExit || run.exitCode() != 0) << output.toStdString();
    // The run did not reach its end: no results were written beside the state.
    EXPECT_FALSE(QFile::exists(project.left(project.size() - 4) + "_history.csv"));
    EXPECT_FALSE(output.contains("Run of sample.xml finished")) << output.toStdString();
}

} // namespace
