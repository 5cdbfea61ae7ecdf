// Under mpirun (1, 2 and 4 processes): every process runs the same cube
// with a well sampling its cluster's histories and holds the same slip
// events at places across the model box, which is cut into slabs along x,
// one per rank, and the tension events that it holds (each is held by one
// process, not always the one whose slab holds its centre). Rank 0 writes
// the microseismicity file with each event once (a slip event sent by the
// process whose slab holds its centre), each kind by time, and the
// batch step's post-processing files (a generated export grid and the
// cracks mapped onto it among them) with the rows one process writes and
// the same peak files; a stop or a refusal on one rank ends the export on
// every rank and leaves the earlier file.

#include "ExportTestSupport.h"
#include "RankTestSupport.h"

#include "assembly/Lattice.h"
#include "events/AEContainer.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"
#include "exports/PostProcessBatch.h"
#include "model/History.h"
#include "study/PostProcess.h"

#include <QDir>
#include <QFileInfo>

#include <mpi.h>

using namespace morvellattice;
using ranktest::worldRank;
using ranktest::worldSize;

namespace {

struct RanksModel : exporttest::PostProcessModel {
    static constexpr int eventsPerKind = 6;

    // Events spread along x over the box, their times falling with their
    // index, two slip events at one time (told apart by their ids).
    void addEvents() {
        AEContainer& events = Global::instance()->L()->acousticEmission();
        for (int k = 0; k < eventsPerKind; ++k) {
            const double x = -model.width * (k + 0.5) / eventsPerKind;
            auto* slip = new AESlipJoint;
            slip->position_ = DVect3(x, 0.125, -0.5);
            slip->time_ = k < 2 ? 0.5 : 0.1 * (eventsPerKind - k);
            slip->id_ = 100 - k;
            slip->magnitude_ = -2.0 - 0.1 * k;
            slip->shearModulus_ = 1e10;
            slip->slip_ = 1e-3 * (k + 1);
            slip->area_ = 0.01;
            slip->jointNames_ = {QStringLiteral("notch")};
            events.slipEvents_.push_back(slip);
            auto* tension = new AETensionEvent;
            tension->position_ = DVect3(x, -0.2, -0.35);
            tension->time_ = 0.05 * (eventsPerKind - k);
            tension->id_ = k;
            tension->value_ = 2.5 + k;
            tension->magnitude_ = AETensionEvent::magnitudeOfValue(tension->value_);
            events.tensionEvents_.push_back(tension);
        }
    }
    // A split run holds each tension event on one process: here the one
    // after the process whose slab holds its centre, as a merge may move an
    // event's centre out of its process's box.
    void keepHeldTensionEvents(const morvelxd::IMPIDomain& domain) {
        AEContainer& events = Global::instance()->L()->acousticEmission();
        std::vector<AETensionEvent*> held;
        for (AETensionEvent* e : events.tensionEvents_) {
            const double p[3] = {e->position_.x(), e->position_.y(), e->position_.z()};
            if ((domain.processOfPoint(p) + 1) % worldSize() == worldRank())
                held.push_back(e);
            else
                delete e;
        }
        events.tensionEvents_.assign(held.begin(), held.end());
        events.tensionEvents_.resetChunks();
    }
    void exportEvents(const QString& name, bool cancelled = false) {
        bool cancel = cancelled;
        kernel->exportAcousticEmissions(path(name).toUtf8().constData(), false, &cancel);
    }
};

// The rows of one kind (field 6) after the header, in file order.
QStringList rowsOfKind(const QStringList& lines, const QString& kind) {
    QStringList rows;
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i].section(',', 5, 5) == kind) rows << lines[i];
    return rows;
}

QStringList sorted(QStringList rows) {
    rows.sort();
    return rows;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PostProcessRanks, eventsOfAllRanksOnceEachKindByTime) {
    RanksModel m;
    m.build();
    m.addEvents();
    m.exportEvents("one.csv");
    ranktest::OwnedSlabs slabs(m.model.width, worldSize());
    m.facade().setMPIDomain(&slabs);
    m.keepHeldTensionEvents(slabs);
    m.exportEvents("slabs.csv");
    const QString finished = m.lastStatus();
    const QString failure = m.kernel->exportFailure();

    // a cancel on the last rank alone stops the export on every rank
    ASSERT_TRUE(QFile::copy(m.path("one.csv"), m.path("kept.csv")));
    m.exportEvents("kept.csv", worldRank() == worldSize() - 1);
    const QString stopped = m.kernel->exportFailure();
    m.facade().setMPIDomain(nullptr);

    EXPECT_EQ(QString(), failure);
    EXPECT_EQ(QStringLiteral("Finished exporting microseismicity events. %1 records exported.")
                  .arg(2 * RanksModel::eventsPerKind),
              finished);
    EXPECT_FALSE(stopped.isEmpty());
    EXPECT_EQ(bytesOf(m.path("one.csv")), bytesOf(m.path("kept.csv")));
    EXPECT_EQ(worldRank() == 0, QFile::exists(m.path("slabs.csv")));
    if (worldRank() != 0) return;
    const QStringList one = m.lines("one.csv"), split = m.lines("slabs.csv");
    ASSERT_EQ(one.size(), split.size());
    EXPECT_EQ(one[0], split[0]);
    EXPECT_TRUE(m.text("slabs.csv").endsWith("\n\n"));
    for (const char* kind : {"Split Joint", "Broken spring"}) {
        const QStringList rows = rowsOfKind(split, QLatin1String(kind));
        ASSERT_EQ(RanksModel::eventsPerKind, rows.size()) << kind;
        EXPECT_EQ(sorted(rowsOfKind(one, QLatin1String(kind))), sorted(rows)) << kind;
        for (int i = 1; i < rows.size(); ++i)
            EXPECT_LE(rows[i - 1].section(',', 4, 4).toDouble(), rows[i].section(',', 4, 4).toDouble()) << kind;
    }
    // the slip rows before the tension rows; at one time the lower id first
    EXPECT_EQ(QStringLiteral("Split Joint"), split[1].section(',', 5, 5));
    const QStringList slips = rowsOfKind(split, QStringLiteral("Split Joint"));
    EXPECT_TRUE(slips[RanksModel::eventsPerKind - 2].contains(",-2.1,")) << slips.join('\n').toStdString();
    EXPECT_TRUE(slips[RanksModel::eventsPerKind - 1].contains(",-2,")) << slips.join('\n').toStdString();
}

TEST(PostProcessRanks, stepFilesOfASplitRunMatchOneProcess) {
    RanksModel m;
    m.run();
    m.addEvents();
    ASSERT_GT(m.openFluidSprings(6), 1);
    PostProcess asked;
    asked.outputMicrocracks = true;
    asked.outputPressure = true;
    asked.outputMicroseismicity = true;
    asked.outputMcUsingGrid = true;
    asked.outputMcGridGenerate = true;
    asked.outputMcGridEdge = 0.5;
    asked.outputMcIncludeNaturalFractures = true; // the broken joint springs count in the cells
    asked.outputMcIncludeOpenFractures = true;
    asked.outputMcGridExtent = DCube(m.global()->extentMin(), m.global()->extentMax());
    const QString one = m.path("one"), split = m.path("split");
    PostProcessBatch alone;
    EXPECT_TRUE(m.kernel->postProcessExecute(asked, one, "case.xml", &alone))
        << alone.failures().join('\n').toStdString();

    ranktest::OwnedSlabs slabs(m.model.width, worldSize());
    m.facade().setMPIDomain(&slabs);
    m.keepHeldTensionEvents(slabs);
    m.output.warnings.clear();
    PostProcessBatch batch;
    const bool written = m.kernel->postProcessExecute(asked, split, "case.xml", &batch);
    const QStringList warnings = m.output.warnings;

    // the history definitions changed on rank 0 alone: the peak files are
    // refused on every rank and the earlier ones stay
    if (worldRank() == 0) m.model.histories.push_back(m.model.histories.front());
    PostProcessBatch changed;
    const bool refused = !m.kernel->postProcessExecute(PostProcess(), split, "case.xml", &changed);
    if (worldRank() == 0) m.model.histories.pop_back();
    m.facade().setMPIDomain(nullptr);

    EXPECT_TRUE(written) << batch.failures().join('\n').toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_TRUE(refused);
    EXPECT_EQ(3, changed.failures().size()) << changed.failures().join('\n').toStdString();
    EXPECT_EQ(worldRank() == 0, QDir(split + "/post_process").exists());
    if (worldRank() != 0) return;
    // (the peak files compared below are the earlier ones, kept through the refusal)
    const QString t = PostProcessBatch::timeStamp(m.kernel->simulationTime());
    QStringList names;
    for (const QString& f : alone.writtenFiles())
        names << QFileInfo(f).fileName();
    EXPECT_EQ(QStringList({"case_" + t + "_mc.csv", "case_temp-grid.cor", "case_" + t + "_mc-grid.csv",
                           "case_" + t + "_pres.csv", "case_" + t + "_mseis.csv", "case_peakPress.csv",
                           "case_fracArea.csv", "case_peakInjRate.csv"}),
              names);
    ASSERT_EQ(alone.writtenFiles().size(), batch.writtenFiles().size());
    for (const QString& name : names) {
        const QString a = one + "/post_process/" + name, b = split + "/post_process/" + name;
        const QByteArray first = bytesOf(a);
        ASSERT_FALSE(first.isEmpty()) << name.toStdString();
        if (name.endsWith("_mc.csv") || name.endsWith("_mseis.csv")) {
            const QStringList x = QString::fromUtf8(first).split('\n', Qt::SkipEmptyParts);
            const QStringList y = QString::fromUtf8(bytesOf(b)).split('\n', Qt::SkipEmptyParts);
            ASSERT_EQ(x.size(), y.size()) << name.toStdString();
            EXPECT_EQ(x[0], y[0]) << name.toStdString();
            EXPECT_EQ(sorted(x.mid(1)), sorted(y.mid(1))) << name.toStdString();
        } else {
            EXPECT_EQ(first, bytesOf(b)) << name.toStdString();
        }
    }
}
