// The microseismicity and cluster exports on the cube with a well: the
// event file of each unit system (golden), the file of a model without
// events, a cancel before the first event, the frame of the positions, the
// refusals (and a domain without MPI running, which writes as one
// process), and the cluster file with and without flow boreholes.

#include "ExportTestSupport.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "events/AEContainer.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"

#include <QDir>

using namespace morvellattice;

namespace {

struct EventModel : exporttest::ExportModel {
    AEContainer& events() { return Global::instance()->L()->acousticEmission(); }
    // One slip event on a joint and one tension event, at chosen places.
    void addEvents() {
        auto* slip = new AESlipJoint;
        slip->position_ = DVect3(-0.25, 0.125, -0.5);
        slip->time_ = 0.5;
        slip->magnitude_ = -2.5;
        slip->shearModulus_ = 1e10;
        slip->slip_ = 1e-3;
        slip->area_ = 0.01; // moment 1e5 N m
        slip->jointNames_ = {QStringLiteral("notch")};
        events().slipEvents_.push_back(slip);
        auto* tension = new AETensionEvent;
        tension->position_ = DVect3(-0.6, -0.2, -0.35);
        tension->time_ = 0.25;
        tension->value_ = 2.5;
        tension->magnitude_ = AETensionEvent::magnitudeOfValue(2.5);
        events().tensionEvents_.push_back(tension);
    }
    void exportEvents(const QString& name, bool global = false, bool cancelled = false) {
        bool cancel = cancelled;
        kernel->exportAcousticEmissions(path(name).toUtf8().constData(), global, &cancel);
    }
};

} // namespace

TEST(AcousticEmissionExport, eventFileInEachUnitSystem) {
    EventModel m;
    m.build();
    m.addEvents();
    for (bool field : {false, true}) {
        m.model.useFieldUnits = field;
        m.status.clear();
        m.exportEvents("ms.csv");
        const QString text = m.text("ms.csv");
        EXPECT_TRUE(exporttest::matchesGolden(field ? "microseismicity-field.csv" : "microseismicity-si.csv", text));
        EXPECT_EQ(QString(), m.kernel->exportFailure());
        ASSERT_FALSE(m.status.isEmpty());
        EXPECT_EQ(qMakePair(QStringLiteral("Finished exporting microseismicity events. 2 records exported."), 2),
                  m.status.back());
    }
    // the layer is looked up where the event is; the row's position follows the frame asked for
    m.model.useFieldUnits = false;
    m.model.referencePoint = DVect3(1000.0, 2000.0, 300.0);
    m.exportEvents("local.csv", false);
    m.exportEvents("global.csv", true);
    const QStringList local = m.lines("local.csv"), global = m.lines("global.csv");
    ASSERT_EQ(3, local.size());
    ASSERT_EQ(3, global.size());
    EXPECT_TRUE(local[1].startsWith("-0.250,0.125,-0.500,")) << local[1].toStdString();
    EXPECT_TRUE(global[1].startsWith("999.750,2000.125,299.500,")) << global[1].toStdString();
    for (int row : {1, 2})
        EXPECT_EQ(local[row].split(',')[3], global[row].split(',')[3]);
}

TEST(AcousticEmissionExport, withoutEventsOrCancelled) {
    EventModel m;
    m.build();
    m.exportEvents("none.csv");
    EXPECT_EQ("X, Y, Z, Layer, Time, Type, Moment, Energy, Magnitude, Labels\n\n", m.text("none.csv"));
    EXPECT_EQ(QStringLiteral("Finished exporting microseismicity events. 0 records exported."), m.lastStatus());

    // a cancel already set stops before the first event: the header alone, never "Finished"
    m.addEvents();
    m.status.clear();
    m.exportEvents("cancelled.csv", false, true);
    EXPECT_EQ("X, Y, Z, Layer, Time, Type, Moment, Energy, Magnitude, Labels\n", m.text("cancelled.csv"));
    EXPECT_EQ(QStringLiteral("THE PROCESS WAS CANCELED BY USER!"), m.lastStatus());
    EXPECT_EQ(QStringLiteral("the export was cancelled"), m.kernel->exportFailure());
}

// A tension event of springs broken in a run holds no value (its magnitude
// the -10 of none): its row gives no moment and no magnitude, not 0 and -10.
TEST(AcousticEmissionExport, aTensionEventWithoutValueHasNoMomentOrMagnitude) {
    EventModel m;
    m.build();
    auto* tension = new AETensionEvent;
    tension->position_ = DVect3(-0.5, 0.0, -0.5);
    tension->time_ = 0.125;
    tension->magnitude_ = AETensionEvent::magnitudeOfValue(0.0);
    m.events().tensionEvents_.push_back(tension);
    m.exportEvents("broken.csv");
    const QStringList rows = m.lines("broken.csv");
    ASSERT_EQ(2, rows.size()) << m.text("broken.csv").toStdString();
    EXPECT_EQ(QStringLiteral("-0.5,0,-0.5,\"Main Rock\",0.125,Broken spring,,0,"), rows[1]);
}

TEST(AcousticEmissionExport, refusalsLeaveTheEarlierFile) {
    EventModel m;
    m.exportEvents("ms.csv");
    ASSERT_EQ(1, m.output.warnings.size());
    EXPECT_EQ("Export Microseismicity data. Unable to find 'Global Model Data'.\nDid you run a simulation?",
              m.output.warnings[0]);
    EXPECT_FALSE(QFile::exists(m.path("ms.csv")));

    // a folder where the file goes: reported, nothing replaced
    m.build();
    ASSERT_TRUE(QDir(m.dir.path()).mkdir("taken.csv"));
    m.exportEvents("taken.csv");
    EXPECT_TRUE(QFileInfo(m.path("taken.csv")).isDir());
    EXPECT_TRUE(m.kernel->exportFailure().startsWith("Failed to open file")) << m.kernel->exportFailure().toStdString();

    // a domain without MPI running: this process writes alone, as without a domain
    kerneltest::RankDomain rank0(0);
    m.facade().setMPIDomain(&rank0);
    m.exportEvents("split.csv");
    m.facade().setMPIDomain(nullptr);
    EXPECT_EQ(QString(), m.kernel->exportFailure());
    EXPECT_EQ("X, Y, Z, Layer, Time, Type, Moment, Energy, Magnitude, Labels\n\n", m.text("split.csv"));
}

TEST(ClusterExport, boreholeBlocksThenTheLatticeClusters) {
    EventModel m;
    m.build();
    for (bool field : {false, true}) {
        m.model.useFieldUnits = field;
        m.kernel->exportClusters(m.path("clusters.csv").toUtf8().constData());
        const QString text = m.text("clusters.csv");
        EXPECT_TRUE(exporttest::matchesGolden(field ? "clusters-field.csv" : "clusters-si.csv", text));
        EXPECT_EQ(QString(), m.kernel->exportFailure());
    }
    const QStringList lines = m.lines("clusters.csv");
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ("Borehole logic:", lines[0]);
    // one cluster: the header once and its row
    const int lattice = lines.indexOf("Lattice clusters:");
    ASSERT_GT(lattice, 0);
    EXPECT_EQ(lattice + 3, lines.size());

    // a split run holds each process's clusters: refused, the earlier file kept
    kerneltest::RankDomain rank0(0);
    m.facade().setMPIDomain(&rank0);
    m.kernel->exportClusters(m.path("clusters.csv").toUtf8().constData());
    m.facade().setMPIDomain(nullptr);
    EXPECT_EQ(lines, m.lines("clusters.csv"));
    EXPECT_EQ(QStringLiteral("the cluster export is not available in a run spread over several processes"),
              m.kernel->exportFailure());
}

TEST(ClusterExport, withoutFlowBoreholesTwoClustersUnderOneHeader) {
    EventModel m;
    morvellattice::HfBorehole& well = m.model.boreholes[0];
    well.injectionRates.clear(); // no well injects: no flow boreholes
    morvellattice::ClusterSpecification& first = well.segments[0].clusters[0];
    first.originUp = -0.7;
    first.radius = 0.2;
    morvellattice::ClusterSpecification second = first;
    second.originUp = -0.2;
    well.segments[0].clusters.push_back(second);
    m.kernel->setModelData(&m.model);
    const QString built = m.kernel->init(&m.model, false, {});
    ASSERT_EQ(QString(), built) << built.toStdString();
    ASSERT_EQ(nullptr, m.global()->getBoreholes());
    ASSERT_EQ(2u, m.lattice()->clusters().size());
    m.kernel->exportClusters(m.path("clusters.csv").toUtf8().constData());
    const QStringList lines = m.lines("clusters.csv");
    ASSERT_EQ(4, lines.size()) << m.text("clusters.csv").toStdString();
    EXPECT_EQ("Lattice clusters:", lines[0]);
    // the header once, then a row per cluster with a value per column
    const int columns = lines[1].split(',').size();
    EXPECT_GT(columns, 3);
    EXPECT_EQ(columns, lines[2].split(',').size());
    EXPECT_EQ(columns, lines[3].split(',').size());
    EXPECT_NE(lines[1], lines[2]);
}
