// The history chart base: series made from history definitions and found
// again when the description changes, the stage filter and time shift,
// field-unit time, the reference pressure, captions, cluster colours and
// the save block with its older versions and damaged data.

#include "HistoryTestSupport.h"

#include "plotitems/history/HistoryKinds.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>

#include <cmath>
#include <limits>
#include <memory>

using morvellattice::History;
using morvellattice::PlotItemsHistBase;
using morvellattice::PlotItemsHistKind;

namespace {

// Default-constructs the chart and runs initialize, which a chart needs before addHistory can find
// a description. The order of calls in most tests follows from this: a Description first, its unit
// flag and reference set, then this helper, then addHistory and plotSamples.
template <class T> std::unique_ptr<T> initialized() {
    auto item = std::make_unique<T>();
    item->initialize(nullptr);
    return item;
}

// The readiness test handed to plotSamples. Answering true throughout lets a run reach its last
// row; the test of a model that isn't ready passes a counting predicate instead.
const auto always = [] { return true; };

// Returns the vector by value, so a result held across a later generation keeps the points it was
// taken with. QVector shares its data, which makes the copy cheap.
QVector<DVect2> pointsOf(PlotItemsHistBase& item, int series = 0) { return item.getChart()->getPoints(series); }

// The user's choice of a stage in the list.
void choose(QComboBox* list, const char* text) {
    // findText gives -1 for a text the list lacks, and the next call would then clear the
    // selection rather than fail here.
    const int index = list->findText(QLatin1String(text));
    // Changing the index from code doesn't emit activated; Qt keeps that signal for the user's own
    // choice. Both steps are therefore needed: this one moves the list, the next one tells the
    // chart.
    list->setCurrentIndex(index);
    QMetaObject::invokeMethod(list, "activated", Q_ARG(int, index));
}

// The bytes stand for the item's whole saved state, so two calls can be compared to show that
// nothing changed in between.
QByteArray saved(const morvel3d::PlotItem& item) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    item.save(out);
    return bytes;
}

// A description with the two cluster pressures and one fluid pressure.
void pressures(historytest::Description& d) {
    // A history's ID is its position in this list counted from 1, and also its column in a sample
    // row, where column 0 is the time. In the row {1, 1e6, 2e6, 3e6} history 2, the cluster of S2,
    // reads 2e6 and the fluid pressure reads 3e6.
    d.model.histories = {historytest::history(History::ClusterPressure, "p", "1-1-1"),
                         historytest::history(History::ClusterPressure, "p", "1-1-2"),
                         historytest::history(History::FluidPressure, "joint")};
}

} // namespace

// Runs the same chart with and without a stage. With S2 starting at 100 s, the sample at 50 s is
// dropped, the one at 100 s is kept at time 0 because the start itself belongs to the stage, and
// the one at 150 s lands at 50.
TEST(PlotItemsHistBase, aStageDropsEarlierSamplesAndPlotsTheOthersFromItsStart) {
    historytest::Description d;
    pressures(d);
    struct Case {
        const char* what;
        bool field;
        const char* stage;
        std::vector<std::vector<double>> rows;
        QVector<DVect2> points;
    };
    // In the field-unit case 3000, 6000 and 9000 s become 50, 100 and 150 min. Subtracting the
    // start of 100 min drops the first and leaves 0 and 50, while 1e6 Pa is plotted as about
    // 145.04 psi. Subtracting before converting would give 5900 s, or 98.3 min, for the second
    // row.
    const Case cases[] = {
        {"all",
         false,
         "all",
         {{50, 1, 0, 0}, {100, 2, 0, 0}, {150, 3, 0, 0}},
         {DVect2(50, 1), DVect2(100, 2), DVect2(150, 3)}},
        // S2 starts at 100 s: its last injection entry wins over the 50 s one
        {"S2 from 100 s", false, "S2", {{50, 1, 0, 0}, {100, 2, 0, 0}, {150, 3, 0, 0}}, {DVect2(0, 2), DVect2(50, 3)}},
        // in field units the description's start is in minutes, and sample
        // times are made minutes before it is subtracted
        {"S2 from 100 min",
         true,
         "S2",
         {{3000, 1, 0, 0}, {6000, 1e6, 0, 0}, {9000, 2e6, 0, 0}},
         {DVect2(0, 145.0377438972831), DVect2(50, 290.0754877945662)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the chart is made, since initialize takes the units from the description.
        d.model.useFieldUnits = c.field;
        auto item = initialized<morvellattice::PlotItemClusterPressureHistory>();
        // This kind adds its reference pressure to each sample. Zero leaves the plain sample
        // values that the table lists.
        item->getReferencePressure()->setValue(0.0);
        item->addHistory(1);
        QWidget panel;
        // The stage list exists only once the controls are built, so this must come before the
        // search in the panel.
        item->addControls(&panel);
        QComboBox* stages = panel.findChild<QComboBox*>();
        // A fatal check, because the next lines dereference the pointer.
        ASSERT_NE(nullptr, stages);
        // capitals sort before "all"
        ASSERT_EQ(3, stages->count());
        EXPECT_EQ("S1", stages->itemText(0));
        EXPECT_EQ("all", stages->itemText(2));
        choose(stages, c.stage);
        EXPECT_EQ(c.stage, item->getStageName());
        historytest::Records records(c.rows);
        item->plotSamples(records, always);
        const QVector<DVect2> got = pointsOf(*item);
        // The sizes must agree before the loop indexes both vectors; a fatal check stops the test
        // instead of reading past the shorter one.
        ASSERT_EQ(c.points.size(), got.size());
        for (int i = 0; i < got.size(); ++i) {
            // A tolerance rather than equality, since the field-unit case goes through a division
            // and a multiplication by conversion factors.
            EXPECT_NEAR(c.points[i].x(), got[i].x(), 1e-9);
            EXPECT_NEAR(c.points[i].y(), got[i].y(), 1e-9);
        }
    }
}

// Three kinds plot one row. The two pressure kinds add the 2.5 MPa override as 2.5e6 Pa, so 2e6
// becomes 4.5e6 and 3e6 becomes 5.5e6, while the flow rate chart leaves the same 3e6 as it is,
// even though its series is a pressure history.
TEST(PlotItemsHistBase, pressureKindsAddTheReferencePressureAndShowItInTheirCaption) {
    historytest::Description d;
    pressures(d);
    d.model.overrideMinStressReference = 2.5; // MPa
    auto cluster = initialized<morvellattice::PlotItemClusterPressureHistory>();
    cluster->addHistory(2);
    auto joint = initialized<morvellattice::PlotItemsFluidPressureHistory>();
    joint->addHistory(3);
    auto flow = initialized<morvellattice::PlotItemsFlowRateHistory>();
    flow->addHistory(3); // any history may be added; the list offers the kind's
    // The casts give the braced list a single element type; three pointers to different classes
    // would not deduce one.
    for (PlotItemsHistBase* item :
         {static_cast<PlotItemsHistBase*>(cluster.get()), static_cast<PlotItemsHistBase*>(joint.get()),
          static_cast<PlotItemsHistBase*>(flow.get())}) {
        historytest::Records records({{1, 1e6, 2e6, 3e6}});
        item->plotSamples(records, always);
    }
    EXPECT_EQ(2e6 + 2.5e6, pointsOf(*cluster)[0].y());
    EXPECT_EQ(3e6 + 2.5e6, pointsOf(*joint)[0].y());
    EXPECT_EQ(3e6, pointsOf(*flow)[0].y());

    // The series name is built from the well, the stage and the cluster index without its first
    // number, then the history's name: W1, S2, 1-2 from "1-1-2", and p. The cluster kind also
    // names the current stage, which the two other captions don't.
    EXPECT_EQ(QStringList({"[W1-S2-1-2-p]", "Current Stage: all", "Ref. Min. Pressure 2.5e+06 Pa"}),
              historytest::captionOf(*cluster));
    // A history outside the cluster kinds is named by its ID and its name, so the number in the
    // caption is the position in the description's list.
    EXPECT_EQ(QStringList({"[3 joint]", "Ref. Min. Pressure 2.5e+06 Pa"}), historytest::captionOf(*joint));
    EXPECT_EQ(QStringList({"[3 joint]"}), historytest::captionOf(*flow));

    // the pressure kinds show the attribute's control first, the others none
    QWidget a, b;
    // The reference control has to come first in the returned list for the pressure kinds; the
    // flow rate chart starts with the stages instead.
    EXPECT_EQ("Ref. min. strees override (Pa)", joint->addControls(&a).value(0)->title());
    EXPECT_EQ("Stages", flow->addControls(&b).value(0)->title());

    // a description loaded later (field units) is taken at initialize
    auto late = std::make_unique<morvellattice::PlotItemsMatrixPorePressureHistory>();
    // The object already exists when the description changes. Both settings must still reach it,
    // which shows that the constructor doesn't fix them.
    d.model.useFieldUnits = true;
    d.model.overrideMinStressReference = 1200; // psi
    late->initialize(nullptr);
    // In field units the override is already in psi, so 1200 is taken without conversion; only the
    // SI case scales from MPa to Pa.
    EXPECT_EQ(1200.0, late->getReferencePressure()->getValue());
    EXPECT_EQ("psi", late->getReferencePressure()->unit());
}

// Covers which IDs are accepted, how a series is named and where its colour comes from. Valid IDs
// run from 1 to the number of histories, here 4.
TEST(PlotItemsHistBase, addsSeriesNamedByKindAndIgnoresIdsOfNoHistory) {
    historytest::Description d;
    d.model.histories = {historytest::history(History::ClusterPressure, "p", "1-1-1"),
                         historytest::history(History::StageVolume, "v", "1-1-2", "S2"),
                         historytest::history(History::FluidPressure, "joint"),
                         historytest::history(History::ClusterVolume, "", "1-1-2")};
    morvellattice::ClusterColor stored;
    stored.red = 10;
    stored.green = 20;
    stored.blue = 30;
    stored.transparency = 255;
    // The key is the full series name, so a stored colour is found only if the chart composes
    // exactly this text.
    d.model.clusterColors.insert("W1-S1-1-1-p", stored);

    auto stage = initialized<morvellattice::PlotItemStageVolumeHist>();
    // 0 lies below the first ID and 5 above the last; both are passed over without an exception.
    // The series keep the order of the accepted calls, so ID 2 becomes series 0 and ID 3 series 1.
    for (quintptr id : {quintptr(0), quintptr(5), quintptr(2), quintptr(3)})
        stage->addHistory(id);
    ASSERT_EQ(2, stage->getChart()->size());
    EXPECT_EQ("2 S2", stage->getChart()->getSeriesName(0)); // a stage history by its stage
    EXPECT_EQ("3 joint", stage->getChart()->getSeriesName(1));
    EXPECT_EQ(quintptr(3), stage->getChart()->getSeriesID(1));

    auto cluster = initialized<morvellattice::PlotItemClusterPressureHistory>();
    cluster->addHistory(1);
    cluster->addHistory(4);
    EXPECT_EQ("W1-S1-1-1-p", cluster->getChart()->getSeriesName(0));
    // The stored colour is applied when the series is added, with no separate recolouring call.
    EXPECT_EQ(QColor(10, 20, 30, 255), cluster->getChart()->getSeriesAttributes(0)->getLine()->getColor());
    // The separator stays when the history has no name. Code that looks a cluster up by series
    // name has to keep that trailing dash.
    EXPECT_EQ("W1-S2-1-2-", cluster->getChart()->getSeriesName(1)); // an empty name
    // the main window's recolouring reaches the series of that name
    cluster->regenerateClusterColors(Qt::magenta, "W1-S2-1-2-");
    // Line and mark hold separate colours, and a recolouring has to reach both.
    EXPECT_EQ(QColor(Qt::magenta), cluster->getChart()->getSeriesAttributes(1)->getLine()->getColor());
    EXPECT_EQ(QColor(Qt::magenta), cluster->getChart()->getSeriesAttributes(1)->getMark()->getColor());

    // before initialize there is no description: nothing is added
    morvellattice::PlotItemClusterPressureHistory fresh;
    // The kernel does hold a description here, but this chart hasn't taken it, so even the valid
    // ID 1 adds nothing.
    fresh.addHistory(1);
    EXPECT_EQ(0, fresh.getChart()->size());
}

// A series belongs to a history, not to a position. After the edit the list is cracks, cluster
// 1-1-2, joint: the series of 1-1-1 has lost its history and must go, and the other one must still
// read its own column.
TEST(PlotItemsHistBase, seriesFollowTheirHistoryWhenTheListChangesAndGoWithIt) {
    historytest::Description d;
    pressures(d);
    auto item = initialized<morvellattice::PlotItemClusterPressureHistory>();
    item->addHistory(1);
    item->addHistory(2);
    // the user inserts a history before them and deletes the first cluster's
    d.model.histories.insert(d.model.histories.begin(), historytest::history(History::Cracks, "cracks"));
    // The insertion moved everything back by one, so begin() + 1 is the former first entry,
    // cluster 1-1-1.
    d.model.histories.erase(d.model.histories.begin() + 1);
    // Columns are picked by ID, so the surplus fifth value does no harm; history 2 reads 20.
    historytest::Records records({{1, 10, 20, 30, 40}});
    item->plotSamples(records, always);
    // The edit alone doesn't touch the chart. The series are matched with the description again
    // inside plotSamples, which is why the count is checked after it.
    ASSERT_EQ(1, item->getChart()->size());
    EXPECT_EQ("W1-S2-1-2-p", item->getChart()->getSeriesName(0));
    EXPECT_EQ(quintptr(2), item->getChart()->getSeriesID(0));
    // The reference is subtracted instead of set, so the check doesn't depend on its default
    // value.
    EXPECT_EQ(20.0, pointsOf(*item)[0].y() - item->getReferencePressure()->getValue());
}

// Two ways a run can end early: a model that stops being ready leaves an empty chart without an
// error, whereas a row too short for a series is an exception.
TEST(PlotItemsHistBase, stopsAtAModelNotReadyAndRefusesColumnsTheRecordsLack) {
    historytest::Description d;
    pressures(d);
    auto item = initialized<morvellattice::PlotItemsFluidPressureHistory>();
    item->addHistory(3);
    int asked = 0;
    historytest::Records records({{1, 0, 0, 5}, {2, 0, 0, 6}, {3, 0, 0, 7}});
    // The predicate answers true twice and false at the third call. Even so no point may remain: a
    // run that is broken off doesn't show the part it had gathered.
    item->plotSamples(records, [&] { return ++asked < 3; });
    EXPECT_TRUE(pointsOf(*item).isEmpty());
    // a history added after the run started has no column yet
    historytest::Records short_({{1, 0, 0}});
    // History 3 needs column 3, but these rows end at column 2. The chart must refuse them before
    // it reads past the row.
    try {
        item->plotSamples(short_, always);
        // Reached only if plotSamples returns normally; without it a missing exception would let
        // the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("Invalid history data", e.what());
    }
}

// The round trip is made harder on purpose: the description changes between save and restore, and
// the chart is restored before it is initialized.
TEST(PlotItemsHistBase, savesSeriesStagesAndReferenceAndRestoresThem) {
    historytest::Description d;
    pressures(d);
    auto item = initialized<morvellattice::PlotItemClusterPressureHistory>();
    item->addHistory(2);
    QWidget panel;
    item->addControls(&panel);
    choose(panel.findChild<QComboBox*>(), "S2");
    item->getReferencePressure()->setValue(7e6);
    const QByteArray bytes = saved(*item);

    // Moves the saved series' history from position 2 to 3, so the ID stored in the bytes is out
    // of date when it is read.
    d.model.histories.insert(d.model.histories.begin(), historytest::history(History::Cracks, "cracks"));
    morvellattice::PlotItemClusterPressureHistory back;
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ(QDataStream::Ok, in.status());
    // Restore has to consume its blocks exactly; bytes left over would be taken for the start of
    // the next item in a longer stream.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ("S2", back.getStageName());
    EXPECT_EQ(100.0, back.getStageStarts().value("S2"));
    EXPECT_EQ(7e6, back.getReferencePressure()->getValue());
    ASSERT_EQ(1, back.getChart()->size());
    // Initialize normally takes the reference from the description. After a restore it must not
    // overwrite the 7e6 that was read.
    back.initialize(nullptr);
    EXPECT_EQ(7e6, back.getReferencePressure()->getValue()); // the user's value stays
    // bound to its history, which moved to position 3
    historytest::Records records({{150, 0, 1, 2, 3}});
    // Binding takes place here. Column 3 of the row holds 2, and 150 s less the start of S2 at 100
    // s gives 50, hence the point (50, 2 + 7e6).
    back.plotSamples(records, always);
    EXPECT_EQ(quintptr(3), back.getChart()->getSeriesID(0));
    EXPECT_EQ(DVect2(50, 2 + 7e6), pointsOf(back)[0]);
}

namespace {

// A block as an older writer made it: the plot item's block, the base's of
// version, the kind's.
QByteArray olderBlock(quint32 version, const QString& stage, qint32 stageCount, double start, bool reference) {
    // This chart is never initialized; its series is added directly under the name and ID that a
    // cluster chart would have given it.
    morvellattice::PlotItemClusterPressureHistory source;
    source.getChart()->addSeries("W1-S2-1-2-p", 2);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The qualified name turns off virtual dispatch, so only the plot item's own block is written
    // and the following ones can be made by hand.
    source.morvel3d::PlotItem::save(out);
    {
        // The braces end this block's lifetime before the kind's block is opened; otherwise the
        // second would lie inside the first.
        morvel3d::SaveBlock block(out, version, "PlotItemsHistBase");
        source.getChart()->save(out);
        // Stage name and stage count enter the format with version 4; a version 3 block goes
        // straight from the chart to its end.
        if (version >= 4) {
            out << stage << stageCount;
            // Entries are written only for a count from 1 to 9. The huge count of the damaged case
            // is thus followed by nothing, as a reader of such data would meet it.
            if (stageCount > 0 && stageCount < 10) out << QStringLiteral("S9") << start;
        }
        if (reference) out << false << 3e6 << false;
    }
    { morvel3d::SaveBlock block(out, 0, "PlotItemClusterPressureHistory"); }
    return bytes;
}

} // namespace

// Blocks that are accepted fill what they contain and leave the rest at the item's present values.
// Refused ones must throw and change nothing at all, even if the damage comes after parts that
// could be read.
TEST(PlotItemsHistBase, readsOlderBlocksAndRefusesDamagedOnesLeavingTheItemAsItWas) {
    historytest::Description d;
    pressures(d);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        QByteArray block;
        bool refused;
        const char* stage;
        bool hasS9;
        double reference;
        int series;
    };
    // The stage start that is not a number is a middle case: the block is accepted and the stage
    // name is taken, but no start is kept for S9.
    const Case cases[] = {
        {"version 3: no stage", olderBlock(3, "S9", 0, 0, false), false, "all", false, 1.0, 1},
        {"version 4: the stage, no reference", olderBlock(4, "S9", 1, 60, false), false, "S9", true, 1.0, 1},
        {"version 5 with the reference", olderBlock(5, "S9", 1, 60, true), false, "S9", true, 3e6, 1},
        {"version 5 of a chart that had none", olderBlock(5, "S9", 1, 60, false), false, "S9", true, 1.0, 1},
        {"a stage start that is not a number", olderBlock(4, "S9", 1, nan, false), false, "S9", false, 1.0, 1},
        {"a stage count past the block", olderBlock(4, "S9", 0x7fffffff, 0, false), true, "mine", false, 1.0, 0},
        {"a block cut short", olderBlock(5, "S9", 1, 60, true).left(200), true, "mine", false, 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = initialized<morvellattice::PlotItemClusterPressureHistory>();
        // A marker value: the rows expecting 1.0 show that a block without a reference leaves the
        // present one alone, and 3e6 can only come from the block.
        item->getReferencePressure()->setValue(1.0);
        QWidget panel;
        item->addControls(&panel);
        QDataStream in(c.block);
        if (c.refused) {
            // Taken after the controls are built and just before the restore, so the comparison
            // below covers the restore alone.
            const QByteArray before = saved(*item);
            EXPECT_THROW(item->restore(in), Exception);
            EXPECT_EQ(before, saved(*item));
            continue;
        }
        item->restore(in);
        EXPECT_EQ(c.stage, item->getStageName());
        EXPECT_EQ(c.hasS9, item->getStageStarts().contains("S9"));
        EXPECT_EQ(c.reference, item->getReferencePressure()->getValue());
        ASSERT_EQ(c.series, item->getChart()->size());
        // the older block's series is bound at the next generation
        historytest::Records records({{1, 1, 2, 3}});
        item->plotSamples(records, always);
        // The old series is found by its name, which belongs to the second history. The binding
        // doesn't depend on points: with S9 starting at 60 the sample at time 1 is dropped, yet
        // the ID is still set.
        EXPECT_EQ(quintptr(2), item->getChart()->getSeriesID(0));
    }
}

// A clone is only a new object of the same class; the contents come with copy. The test then
// generates on the copy alone, to show that the two charts don't share their series.
TEST(PlotItemsHistBase, aCopyKeepsSeriesStageAndReferenceAndLeavesTheOriginal) {
    historytest::Description d;
    pressures(d);
    auto item = initialized<morvellattice::PlotItemClusterPressureHistory>();
    item->addHistory(2);
    QWidget panel;
    item->addControls(&panel);
    choose(panel.findChild<QComboBox*>(), "S2");
    item->getReferencePressure()->setValue(4e6);
    std::unique_ptr<morvel3d::PlotItem> clone(item->getClone(nullptr));
    // getClone returns the base type. The cast gives null if the clone is of another class, which
    // the next check catches.
    auto* copy = qobject_cast<morvellattice::PlotItemClusterPressureHistory*>(clone.get());
    ASSERT_NE(nullptr, copy);
    // Comes before copy, so that the values copied from the original replace those initialize
    // takes from the description.
    copy->initialize(nullptr);
    copy->copy(item.get());
    EXPECT_EQ("S2", copy->getStageName());
    EXPECT_EQ(item->getStageStarts(), copy->getStageStarts());
    EXPECT_EQ(4e6, copy->getReferencePressure()->getValue());
    ASSERT_EQ(1, copy->getChart()->size());
    EXPECT_EQ("W1-S2-1-2-p", copy->getChart()->getSeriesName(0));
    // the copy's series is bound to the same history
    d.model.histories.erase(d.model.histories.begin());
    historytest::Records records({{120, 5, 6}});
    copy->plotSamples(records, always);
    EXPECT_EQ(DVect2(20, 5 + 4e6), pointsOf(*copy)[0]);
    EXPECT_EQ(1, item->getChart()->size());
}
