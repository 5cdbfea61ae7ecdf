/*
 * Builds wells and clusters by hand in a StageModel, lets the set-up turn them into the global's
 * stage table, and checks that table and the operations on it. The table groups clusters by well
 * and stage name, and the row pumped at the model time picks the current stage. Lookup, taking
 * over active flags and the Carter sums run on records directly. The archive tests pass the table
 * through a byte string, where names, clusters and wellbore volumes come from the model
 * description again and only the remaining values come from the bytes. Clusters must therefore
 * exist before each set-up or restore.
 */
#include "StageTestModel.h"

#include "core/Archive.h"
#include "core/StateVersion.h"
#include "fluid/PumpingState.h"
#include "fluid/StagePumping.h"
#include "fluid/StageRecord.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <functional>
#include <sstream>

using namespace stagetest;

namespace {

// Keeps the table order, so comparing the result checks the order of the stages as well as their
// names.
QStringList namesOf(const std::vector<StageRecord>& table) {
    QStringList names;
    for (const StageRecord& s : table)
        names << s.name;
    return names;
}

// Printed indices count from one while cluster keys count from zero: the key (0, 1, 0) prints as
// 1-2-1.
QStringList clusterIndices(const StageRecord& s) {
    QStringList names;
    for (const Clust* c : s.clusters)
        names << c->getPrintableIndex();
    return names;
}

// Wellbore of a segment of length L in a well of radius r: pi r^2 (L + 2r).
double wellbore(double r, double L) { return M_PI * r * r * (L + 2.0 * r); }

} // namespace

// Each case gets its own model, runs the set-up once and compares the whole table, including its
// order.
TEST(StageSetup, groupsClustersByWellAndStageNameInKeyOrder) {
    struct Expected {
        const char* name;
        double volume; // m3
        QStringList clusters;
    };
    // build adds wells and clusters to an empty model; stages lists the expected records in table
    // order.
    struct Case {
        const char* what;
        std::function<void(StageModel&)> build;
        std::vector<Expected> stages;
    } cases[] = {
        {"keys compare as text: 10-A before 2-A",
         [](StageModel& m) {
             // Wells are zero-based here and one-based in stage names, so wells 1 and 9 give 2-A
             // and 10-A. As text 10-A sorts first because '1' precedes '2', although its well was
             // added later.
             m.well(1).segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A"}));
             m.well(9).segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A"}));
             m.cluster(1, 0, 0);
             m.cluster(9, 0, 0);
         },
         {{"10-A", wellbore(0.1, 10), {"10-1-1"}}, {"2-A", wellbore(0.1, 10), {"2-1-1"}}}},
        {"two segments of one stage add up; the same name on two wells makes two stages",
         [](StageModel& m) {
             m.well(0).segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A"}));
             m.well(0).segments.push_back(StageModel::casedSegment({0, 0, 10}, {0, 0, 30}, {"A"}));
             // The end point (3, 4, 0) gives a length of 5 m, so the length must be the distance
             // between the ends and not the depth difference. The radius of 0.2 m differs from
             // well 0 to show that each well's own radius is used.
             m.well(1, 0.2).segments.push_back(StageModel::casedSegment({0, 0, 0}, {3, 4, 0}, {"A"}));
             m.cluster(0, 0, 0);
             m.cluster(0, 1, 0);
             m.cluster(1, 0, 0);
         },
         {{"1-A", wellbore(0.1, 10) + wellbore(0.1, 20), {"1-1-1", "1-2-1"}}, {"2-A", wellbore(0.2, 5), {"2-1-1"}}}},
        {"each specification adds the segment's wellbore; a comma puts a cluster into two stages",
         [](StageModel& m) {
             // Three specifications name A, so 1-A gets the segment's wellbore three times; only
             // the third names B, so 1-B gets it once. The trailing comma must not create a stage
             // with an empty name.
             m.well(0).segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A", "A", "A,B,"}));
             m.cluster(0, 0, 0);
             m.cluster(0, 0, 1);
             m.cluster(0, 0, 2);
         },
         {{"1-A", 3 * wellbore(0.1, 10), {"1-1-1", "1-1-2", "1-1-3"}}, {"1-B", wellbore(0.1, 10), {"1-1-3"}}}},
        {"open hole in field units: radii 3 in, length 100 ft",
         [](StageModel& m) {
             m.model.useFieldUnits = true;
             Segment s;
             s.type = Segment::OpenHole;
             s.end = DVect3(0, 0, 100);
             // The expected volume uses the open-hole radii, 3 in = 0.0762 m, and the length 100
             // ft = 30.48 m. The well radius of 4 does not enter, and there is no 2r end term as
             // there is for cased segments.
             s.openHoleTopRadius = 3.0;
             s.openHoleBottomRadius = 3.0;
             s.tunnelStageName = "OH";
             m.well(0, 4.0).segments.push_back(s);
             m.cluster(0, 0, 0);
         },
         {{"1-OH", M_PI * 0.0762 * 0.0762 * 30.48, {"1-1-1"}}}},
        {"a segment of another type contributes nothing; no wells give no stages",
         [](StageModel& m) {
             Segment s;
             // No cluster is added for this segment, so the case also shows that no cluster is
             // looked up for it.
             s.type = 7;
             s.end = DVect3(0, 0, 100);
             s.tunnelStageName = "X";
             m.well(0).segments.push_back(s);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageModel m;
        c.build(m);
        m.global.stagePumping().setupStages(m.model, m.global.L(), m.global.clock().time);
        const std::vector<StageRecord>& table = m.global.stages();
        // Must stop the test on a mismatch, because the loop below indexes the expected stages
        // with the table's size.
        ASSERT_EQ(c.stages.size(), table.size()) << namesOf(table).join(' ').toStdString();
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(QString(c.stages[i].name), table[i].name);
            EXPECT_NEAR(c.stages[i].volume, table[i].vol, 1e-12 * c.stages[i].volume);
            EXPECT_EQ(c.stages[i].clusters, clusterIndices(table[i]));
            EXPECT_FALSE(table[i].active);
        }
        m.global.stagePumping().updateStagePressures(m.global.fluidNetwork()); // no fluid network: nothing
    }
}

// Stages are filled one after another, so a missing cluster leaves the ones already completed in
// the table.
TEST(StageSetup, aStageClusterWithoutClusterStopsTheSetUpNamingIt) {
    StageModel m;
    m.well(0).segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A", "B"}));
    m.cluster(0, 0, 0); // 1-1-1 for stage A; 1-1-2 (stage B) is missing
    try {
        m.global.stagePumping().setupStages(m.model, m.global.L(), m.global.clock().time);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("Unable to setup stages. Unable to find cluster 1-1-2. This cluster may be located in the same "
                     "coordinate as another cluster.",
                     e.what());
    }
    // 1-A was complete before the lookup for 1-B failed; 1-B itself is not left behind half built.
    EXPECT_EQ(QStringList{"1-A"}, namesOf(m.global.stages()));
    EXPECT_EQ(nullptr, m.global.pumping().currentStage);
}

TEST(StageSetup, theRowPumpedAtTheModelTimeMakesItsStageCurrent) {
    StageModel m;
    // This reference stays valid only while no further well is added, since well() may resize the
    // vector that holds the boreholes.
    HfBorehole& w = m.well(0);
    w.segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A", "B"}));
    // Field units: minutes and bbl/min.
    m.model.useFieldUnits = true;
    // Both rows cover the model time, and the first has no stage name, so the search must go on to
    // the second. Its lower-case b must still select stage 1-B.
    w.injectionRates = {StageModel::row(0, 2, 10, 10, ""), StageModel::row(1, 2, 10, 20, "b")};
    m.cluster(0, 0, 0);
    m.cluster(0, 0, 1);
    m.global.clock().time = 90.0; // s: inside both rows (0..120 s, 60..120 s)
    m.global.stagePumping().setupStages(m.model, m.global.L(), m.global.clock().time);

    const std::vector<StageRecord>& table = m.global.stages();
    ASSERT_EQ(2u, table.size());
    EXPECT_FALSE(table[0].active) << "a row without stage name names no stage";
    EXPECT_TRUE(table[1].active);
    const PumpingState& p = m.global.pumping();
    // Compares addresses: the current stage points into the global's own table, so it is valid
    // only as long as that table keeps its storage.
    EXPECT_EQ(&m.global.stages()[1], p.currentStage);
    EXPECT_DOUBLE_EQ(60.0, p.currentRow.startTime);
    EXPECT_DOUBLE_EQ(120.0, p.currentRow.finishTime);
    // The current row is held in SI units: 1 min becomes 60 s, and 20 bbl/min becomes 20 *
    // 0.0026497882 = 0.052995764 m3/s.
    EXPECT_NEAR(20 * 0.0026497882, p.currentRow.finalValue, 1e-15);
}

// A match needs both the text, whole or partial and in either case, and the cluster's membership
// in that stage.
TEST(StageLookup, findsByNameOrPartOnlyWithTheGivenCluster) {
    StageModel m;
    m.well(0).segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A", "Other"}));
    Clust& a = m.cluster(0, 0, 0);
    Clust& b = m.cluster(0, 0, 1);
    m.global.stagePumping().setupStages(m.model, m.global.L(), m.global.clock().time);
    std::vector<StageRecord>& table = m.global.stages();

    EXPECT_EQ(&table[0], StagePumping::findStageByName(table, "1-A", &a));
    EXPECT_EQ(&table[0], StagePumping::findStageByName(table, "a", &a));
    EXPECT_EQ(nullptr, StagePumping::findStageByName(table, "A", &b)) << "b is in 1-Other only";
    EXPECT_EQ(&table[1], StagePumping::findStageByName(table, "OTHER", &b));
    EXPECT_EQ(nullptr, StagePumping::findStageByName(table, "2-A", &a));
}

// Flags are matched by name and not by position. The previous 2-A has no counterpart in the new
// table and is dropped.
TEST(StageTakeOver, activeFlagsFollowTheNamesTheLastOfRepeatedNames) {
    std::vector<StageRecord> previous(3), table(4);
    const char* oldNames[] = {"1-A", "1-B", "2-A"};
    const bool oldActive[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        previous[size_t(i)].name = oldNames[i];
        previous[size_t(i)].active = oldActive[i];
    }
    const char* newNames[] = {"1-A", "1-A", "1-B", "3-A"};
    for (int i = 0; i < 4; ++i) {
        table[size_t(i)].name = newNames[i];
        // Only 1-B starts active, the opposite of its previous state, so the copy has to clear a
        // flag as well as set one.
        table[size_t(i)].active = i == 2;
    }
    StagePumping::copyActiveFlags(table, previous);
    EXPECT_FALSE(table[0].active);
    EXPECT_TRUE(table[1].active);
    EXPECT_FALSE(table[2].active) << "1-B was inactive";
    EXPECT_FALSE(table[3].active) << "no previous 3-A";
}

// Taking the increments resets them on the clusters, so a second call in the same step finds
// nothing: 0.25 + 0.5 = 0.75, then 0. The totals are only read and still give 1 + 2 = 3.
TEST(StageTotals, carterIncrementsAreTakenOnceAndTotalsSummed) {
    StageModel m;
    Clust& a = m.cluster(0, 0, 0);
    Clust& b = m.cluster(0, 0, 1);
    a.carterIncVol_ = 0.25;
    b.carterIncVol_ = 0.5;
    a.totalCarterLeakoff_ = 1.0;
    b.totalCarterLeakoff_ = 2.0;
    StageRecord s;
    s.clusters = {&a, &b};
    EXPECT_DOUBLE_EQ(0.75, StagePumping::takeCarterIncrements(s));
    EXPECT_DOUBLE_EQ(0.0, StagePumping::takeCarterIncrements(s));
    EXPECT_DOUBLE_EQ(3.0, StagePumping::stageTotalCarterLeakoff(s));
}

// ---- State file ----

namespace {

// Gives each of the 17 doubles its own value, so fields swapped in the archive would show up.
// Steps of 0.125 are exact in binary: a base of 1.0 yields 1.125 for the first field and 3.125 for
// the last. The volume is filled too, although it is not stored.
void fill(StageRecord& s, double base) {
    double* fields[] = {&s.incInjFluid,   &s.pres,        &s.propVolInc, &s.unbalVol, &s.totInjVol,
                        &s.totPropInjVol, &s.propBuktVol, &s.injRate,    &s.buktVol,  &s.propVolFrac,
                        &s.activeVol,     &s.vol,         &s.feVol,      &s.chFeVol,  &s.pressureIncrement,
                        &s.storedVol,     &s.leakedOffVol};
    for (double* f : fields)
        *f = base += 0.125;
    s.active = true;
}

// Writes the table through the same archiveStages call that restore uses for reading; only the
// archive's direction differs.
std::string store(Global& g, const ModelData* model) {
    std::stringstream bytes;
    Archive ar(&bytes, true, true, false);
    g.stagePumping().archiveStages(model, ar, g.L(), g.clock().time);
    return bytes.str();
}

// Reading needs the model description and the clusters in place, because names and cluster lists
// are rebuilt from them and not read from the bytes.
void restore(Global& g, const ModelData* model, const std::string& bytes) {
    std::stringstream in(bytes);
    Archive ar(&in, false, true, false);
    g.stagePumping().archiveStages(model, ar, g.L(), g.clock().time);
}

} // namespace

TEST(StageArchive, roundTripKeepsTheStoredFieldsAndTheRebuiltClusters) {
    StageModel m;
    m.well(0).segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A", "B"}));
    m.cluster(0, 0, 0);
    m.cluster(0, 0, 1);
    m.global.stagePumping().setupStages(m.model, m.global.L(), m.global.clock().time);
    fill(m.global.stages()[0], 1.0);
    fill(m.global.stages()[1], 10.0);
    // A copy, because the table is wiped and restored below. Its cluster pointers stay valid,
    // since the lattice keeps the clusters.
    const std::vector<StageRecord> saved = m.global.stages();

    const std::string bytes = store(m.global, &m.model);
    // Count, then 16 doubles and one bool per record.
    ASSERT_EQ(4u + 2u * (16u * 8u + 1u), bytes.size());

    // Clears names, clusters and values, so whatever is found afterwards must come from the bytes
    // or from the rebuild.
    for (StageRecord& s : m.global.stages())
        s = StageRecord();
    restore(m.global, &m.model, bytes);
    const std::vector<StageRecord>& back = m.global.stages();
    ASSERT_EQ(2u, back.size());
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const StageRecord& a = saved[i];
        const StageRecord& b = back[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(clusterIndices(a), clusterIndices(b));
        EXPECT_EQ(a.active, b.active);
        // Exact comparison is right here because the doubles pass through the archive unchanged.
        for (auto f : {&StageRecord::incInjFluid, &StageRecord::pres, &StageRecord::propVolInc, &StageRecord::unbalVol,
                       &StageRecord::totInjVol, &StageRecord::totPropInjVol, &StageRecord::propBuktVol,
                       &StageRecord::injRate, &StageRecord::buktVol, &StageRecord::propVolFrac, &StageRecord::activeVol,
                       &StageRecord::feVol, &StageRecord::chFeVol, &StageRecord::pressureIncrement,
                       &StageRecord::storedVol, &StageRecord::leakedOffVol})
            EXPECT_EQ(a.*f, b.*f);
        // Not stored: the volume is the set-up's.
        EXPECT_NEAR(wellbore(0.1, 10), b.vol, 1e-15);
    }
}

// The blocks share one model and run in order, each starting from the table the previous one
// restored.
TEST(StageArchive, olderFilesAndDamagedCountsAreHandled) {
    StageModel m;
    m.well(0).segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A", "B"}));
    m.cluster(0, 0, 0);
    m.cluster(0, 0, 1);
    m.global.stagePumping().setupStages(m.model, m.global.L(), m.global.clock().time);
    // Only the first stage is filled; the second stays inactive, which the check with fewer
    // records relies on.
    fill(m.global.stages()[0], 1.0);

    {
        SCOPED_TRACE("minor version 10: no proppant total");
        // The version holds for both the store and the restore in this block and ends with it, so
        // later blocks choose their own. Ten doubles per record give 4 + 2 * 81 = 166 bytes.
        StateVersion::Scope older(10);
        const std::string bytes = store(m.global, &m.model);
        EXPECT_EQ(4u + 2u * (10u * 8u + 1u), bytes.size());
        // fill gave this field 1.625 and the proppant total 1.75. The first must survive the older
        // layout, while the second, which is not in the file, must come back as zero.
        const double pumped = m.global.stages()[0].totInjVol;
        restore(m.global, &m.model, bytes);
        EXPECT_EQ(pumped, m.global.stages()[0].totInjVol);
        EXPECT_EQ(0.0, m.global.stages()[0].totPropInjVol);
    }
    {
        SCOPED_TRACE("minor version 36: no volumes and pressure step of the regime");
        StateVersion::Scope older(36);
        const std::string bytes = store(m.global, &m.model);
        // One double more than at version 10, the proppant total: 4 + 2 * 89 = 182 bytes.
        EXPECT_EQ(4u + 2u * (11u * 8u + 1u), bytes.size());
        restore(m.global, &m.model, bytes);
        EXPECT_EQ(0.0, m.global.stages()[0].pressureIncrement);
    }
    {
        SCOPED_TRACE("minor version 38: no stored and leaked-off volumes");
        StateVersion::Scope older(38);
        const std::string bytes = store(m.global, &m.model);
        // Three doubles more than at version 36: 4 + 2 * 113 = 230 bytes.
        EXPECT_EQ(4u + 2u * (14u * 8u + 1u), bytes.size());
        m.global.stages()[0].storedVol = 0.0;
        restore(m.global, &m.model, bytes);
        EXPECT_EQ(0.0, m.global.stages()[0].storedVol);
    }
    {
        SCOPED_TRACE("fewer records than stages leave the rest as set up");
        std::string bytes = store(m.global, &m.model);
        const int32_t one = 1;
        bytes.replace(0, 4, reinterpret_cast<const char*>(&one), 4);
        // Cuts the data to the count and one record, 133 bytes, so reading a second record would
        // run past the end.
        bytes.resize(4 + 16 * 8 + 1);
        restore(m.global, &m.model, bytes);
        EXPECT_TRUE(m.global.stages()[0].active);
        EXPECT_FALSE(m.global.stages()[1].active);
    }
    // One more than the two stages, and a negative count: both must be refused.
    for (int32_t count : {3, -1}) {
        SCOPED_TRACE(count);
        std::string bytes = store(m.global, &m.model);
        bytes.replace(0, 4, reinterpret_cast<const char*>(&count), 4);
        EXPECT_THROW(restore(m.global, &m.model, bytes), Exception);
        EXPECT_EQ(2u, m.global.stages().size()) << "the table as rebuilt";
    }
    {
        SCOPED_TRACE("without a model description only an empty table restores");
        // The bytes are made with the model and announce two records, but without a model no
        // stages can be rebuilt to receive them. The failed restore leaves the table empty, which
        // the next checks build on.
        EXPECT_THROW(restore(m.global, nullptr, store(m.global, &m.model)), Exception);
        EXPECT_TRUE(m.global.stages().empty());
        // An empty table is stored as its zero count alone. The string needs the explicit length,
        // because a literal would end at its first null byte.
        EXPECT_EQ(std::string(4, '\0'), store(m.global, nullptr));
        restore(m.global, nullptr, std::string(4, '\0'));
        EXPECT_TRUE(m.global.stages().empty());
    }
}
