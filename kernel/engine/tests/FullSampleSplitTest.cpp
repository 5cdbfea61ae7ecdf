// The full sample continued over process boxes as on one process: the
// sample shortened to 25 ms (some two hundred springs broken, the latest
// breaks still holding back their neighbours), and to 15 ms, initialised
// and run by one process with compensated sums (-acc d), and its state run
// on for as long again (some two hundred breaks more at 25 ms, from the
// first steps on) by one process and by mpirun on 2x1x1 and 2x2x1 process
// boxes. The runs write the same history, microcrack and microseismicity
// tables byte for byte, break the same springs and hold the same
// microseismic events;
// on 2x1x1 boxes the saved state is the one-process file byte for byte. On
// 2x2x1 boxes, whose cuts run through the clusters, the saved state
// restores to the same model in the same order (the nodes bit for bit, the
// springs with their numbers and states, the fluid joints and pipes, the
// microseismic events, the failure latency entries, record by record), but
// is not yet the same file: a cluster's accumulated volume change takes a
// new joint's change a step later, when the joint's path to the cluster
// crosses a cut.

#include "../../../common/tests/RunProgram.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Kernel.h"
#include "core/Node.h"
#include "core/PackedWriter.h"
#include "core/SpringML.h"
#include "events/AEContainer.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using programtest::ProgramResult;

namespace {

const QString engine = QStringLiteral(DRAVO_ENGINE_PATH);
const QString mpirun = QStringLiteral(DRAVO_MPIEXEC);
const QString sample = QStringLiteral(DRAVO_SAMPLES "/block-well.xml");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A saved state as one process restores it, each kind of record in the
// file's order, packed.
struct Restored {
    QByteArray nodes, springs, joints, pipes, events, latency;
};

Restored restored(const QString& project) {
    using namespace morvellattice;
    Restored r;
    Kernel kernel;
    ModelData model;
    BatchSimulation batch;
    const QStringList messages = kernel.loadXmlFile(project, &model, &batch, nullptr);
    EXPECT_TRUE(!messages.isEmpty() && messages.first().isEmpty());
    const QString failure = kernel.restoreState(project, &model);
    EXPECT_EQ(QString(), failure) << failure.toStdString();
    const Global* global = Global::instance();
    if (!failure.isEmpty() || !global || !global->L()) return r;
    const Lattice& lattice = *global->L();
    PackedWriter out;
    for (const Node* node : lattice.nodeArray()) {
        out.clear();
        node->packStateTo(out);
        r.nodes.append(out.data(), int(out.size()));
    }
    for (const SpringML* s : lattice.springs()) {
        out.clear();
        s->packStateTo(out, true, s->end1(), s->end2());
        r.springs.append(out.data(), int(out.size()));
    }
    QByteArray record;
    if (const FluidJoint* network = global->fluidNetwork()) {
        for (const FJoint* j : network->joints()) {
            j->packRecord(record, j->seq_, j->spring_ ? j->spring_->id_ : -1);
            r.joints.append(record);
        }
        for (const Pipe* p : network->pipes()) {
            p->packRecord(record, p->seq_, p->fjoint1_ ? p->fjoint1_->seq_ : -1, p->fjoint2_ ? p->fjoint2_->seq_ : -1);
            r.pipes.append(record);
        }
    }
    QBuffer buffer(&r.events);
    buffer.open(QIODevice::WriteOnly);
    QDataStream events(&buffer);
    const AEContainer& emission = lattice.acousticEmission();
    for (const AETensionEvent* e : emission.tensionEvents_) {
        events << e->springs_.size();
        for (const SpringML* s : e->springs_)
            events << qint64(s->id_);
        e->pack(events, false);
    }
    for (const AESlipJoint* e : emission.slipEvents_) {
        events << e->springs_.size();
        for (const SpringML* s : e->springs_)
            events << qint64(s->id_);
        e->pack(events, false);
    }
    QDataStream latency(&r.latency, QIODevice::WriteOnly);
    for (const Lattice::FailureRecord& f : lattice.failures().failureLatencyList.records)
        latency << qint64(f.spring ? f.spring->id_ : -1) << f.time;
    kernel.resetModel();
    return r;
}

// The closing summary's line of counts ("... broken springs") or of
// events ("microseismic events: ...").
std::string summaryLine(const std::string& out, const char* key) {
    const size_t at = out.find(key);
    if (at == std::string::npos) return std::string();
    const size_t begin = out.rfind('\n', at) + 1;
    return out.substr(begin, out.find('\n', at + 1) - begin);
}

// Where two byte strings first differ; their common length when one is the
// other's start, -1 when they are equal.
int64_t firstDifference(const QByteArray& a, const QByteArray& b) {
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? -1 : n;
}

struct Boxes {
    int nx, ny, nz;
    bool fileAsOnOneProcess; // see the top
};

constexpr const char* brokenLine = " broken springs\n";
constexpr const char* eventsLine = "microseismic events: ";

} // namespace

TEST(FullSampleSplit, aOneProcessStateContinuedOnProcessBoxesGoesOnAsOnOneProcess) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray full = "<item name=\"simulation time\" type=\"double\">8.000000000e-02</item>";
    // The sample shortened to T and run on for T more; holdsBack: the
    // latest breaks of the start hold back their neighbours'.
    const struct {
        const char* time;
        const char* name;
        bool holdsBack;
    } starts[] = {{"2.500000000e-02", "25ms", true}, {"1.500000000e-02", "15ms", false}};
    for (const auto& s : starts) {
        SCOPED_TRACE(s.name);
        QByteArray xml = readAll(sample);
        ASSERT_EQ(1, xml.count(full));
        xml.replace(full, QByteArray("<item name=\"simulation time\" type=\"double\">") + s.time + "</item>");
        const QString run = dir.filePath(QLatin1String(s.name));
        const QString start = run + "/start";
        ASSERT_TRUE(QDir().mkpath(start));
        ASSERT_TRUE(writeAll(start + "/s.xml", xml));
        const ProgramResult first =
            programtest::runProgram(engine, {"-in", start + "/s.xml", "-procs", "4", "-acc", "d"});
        ASSERT_EQ(0, first.exitCode) << first.out << first.err;
        const std::string startCounts = summaryLine(first.out, brokenLine);
        if (s.holdsBack) ASSERT_FALSE(restored(start + "/s.xml").latency.isEmpty());

        struct Outcome {
            std::string counts, events;
            QByteArray history, microcracks, eventsTable, file;
            Restored state;
        };
        std::vector<Outcome> outcomes;
        const Boxes splits[] = {{1, 1, 1, true}, {2, 1, 1, true}, {2, 2, 1, false}};
        for (const Boxes& b : splits) {
            const int processes = b.nx * b.ny * b.nz;
            const QString folder = run + QStringLiteral("/np%1").arg(processes);
            ASSERT_TRUE(QDir().mkpath(folder));
            for (const char* file : {"/s.xml", "/s.sav"})
                ASSERT_TRUE(QFile::copy(start + file, folder + file));
            const QStringList options{"-in", folder + "/s.xml", "-procs", "1", "-acc", "d"};
            ProgramResult r;
            if (processes == 1) {
                r = programtest::runProgram(engine, options);
            } else {
                QStringList arguments{"--oversubscribe",
                                      "-np",
                                      QString::number(processes),
                                      engine,
                                      "-doms",
                                      QString::number(b.nx),
                                      QString::number(b.ny),
                                      QString::number(b.nz)};
                r = programtest::runProgram(mpirun, arguments + options,
                                            programtest::mpirunEnvironment(dir.filePath("mpi-session")));
            }
            ASSERT_EQ(0, r.exitCode) << r.out << r.err;
            outcomes.push_back({summaryLine(r.out, brokenLine), summaryLine(r.out, eventsLine),
                                readAll(folder + "/s_history.csv"), readAll(folder + "/s_mc.csv"),
                                readAll(folder + "/s_mseis.csv"), readAll(folder + "/s.sav"),
                                restored(folder + "/s.xml")});
            ASSERT_FALSE(::testing::Test::HasFailure());
        }

        const Outcome& one = outcomes.front();
        ASSERT_FALSE(one.history.isEmpty());
        ASSERT_GT(one.microcracks.count('\n'), 100);
        ASSERT_FALSE(one.counts.empty());
        ASSERT_FALSE(one.events.empty());
        ASSERT_FALSE(one.state.events.isEmpty());
        ASSERT_FALSE(one.state.joints.isEmpty());
        // The continuation breaks springs of its own.
        EXPECT_NE(startCounts, one.counts);
        for (size_t i = 1; i < outcomes.size(); ++i) {
            SCOPED_TRACE(i == 1 ? "2x1x1" : "2x2x1");
            const Outcome& o = outcomes[i];
            EXPECT_EQ(one.counts, o.counts);
            EXPECT_EQ(-1, firstDifference(one.history, o.history)) << "history table";
            EXPECT_EQ(-1, firstDifference(one.microcracks, o.microcracks)) << "microcrack table";
            EXPECT_EQ(-1, firstDifference(one.state.nodes, o.state.nodes)) << "nodes";
            EXPECT_EQ(-1, firstDifference(one.state.springs, o.state.springs)) << "springs";
            EXPECT_EQ(-1, firstDifference(one.state.joints, o.state.joints)) << "fluid joints";
            EXPECT_EQ(-1, firstDifference(one.state.pipes, o.state.pipes)) << "pipes";
            EXPECT_EQ(-1, firstDifference(one.state.latency, o.state.latency)) << "failure latency";
            EXPECT_EQ(one.events, o.events);
            EXPECT_EQ(-1, firstDifference(one.state.events, o.state.events)) << "microseismic events";
            EXPECT_EQ(-1, firstDifference(one.eventsTable, o.eventsTable)) << "microseismicity table";
            if (!splits[i].fileAsOnOneProcess) continue;
            EXPECT_EQ(-1, firstDifference(one.file, o.file)) << "state file";
        }
    }
}
