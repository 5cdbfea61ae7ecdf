/*
 * Tests how the injection schedule picks the stage to pump and what follows from that choice. A
 * model gets its wells, clusters and stages, its rows are read into the schedule and the clock is
 * set; updateActiveStages then sets the active flags and the shared pumping state, which holds the
 * current stage, the current row and whether the stage changed. Interpolation, booking, the
 * time-step limit and the folding of cluster areas work from that state, so an update has to come
 * first for them to have an effect. Further cases cover repeated updates of one model, aborts in
 * the simplified regime and schedules in field units.
 */
#include "StageTestModel.h"

#include "assembly/ModelBuildStages.h"
#include "core/JointProp.h"
#include "core/SpringML.h"
#include "fluid/PumpingState.h"
#include "fluid/SimplifiedLogic.h"
#include "fluid/StagePumping.h"
#include "fluid/StageRecord.h"

#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace stagetest;

namespace {

// Keeps error texts in the order they arrive and drops the other messages, so a test can compare
// the whole list and notice a missing, extra or reworded error.
class ErrorOutput : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString& text) override { errors << text; }
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
    QStringList errors;
};

// Well 1 with stages A and B (one cluster each), well 2 with stage A.
struct TwoWells : StageModel {
    // The clusters must exist before setupStages, which builds the stage table from the wells'
    // segments and the clusters on them. Stage names carry the well number in front, so the two
    // stages called A become 1-A and 2-A.
    TwoWells() {
        well(0).segments.push_back(casedSegment({0, 0, 0}, {0, 0, 10}, {"A", "B"}));
        well(1).segments.push_back(casedSegment({0, 0, 0}, {0, 0, 10}, {"A"}));
        cluster(0, 0, 0);
        cluster(0, 0, 1);
        cluster(1, 0, 0);
        global.stagePumping().setupStages(model, global.L(), global.clock().time);
        global.setOutput(&out);
    }
    // Looks the stage up by its full name, such as 1-A, as the table stands now. An unknown name
    // throws, which fails the test at once instead of handing back a wrong record.
    StageRecord& stage(const char* name) {
        for (StageRecord& s : global.stages())
            if (s.name == name) return s;
        throw std::runtime_error(name);
    }
    ErrorOutput out;
};

} // namespace

TEST(PumpingSchedule, interpolatesTheRowAtTheStepMidpoint) {
    struct Case {
        const char* what;
        double start, end, q0, q1, c0, c1;
        double time, dt, from;
        double rate, fraction;
    } cases[] = {
        {"0 to 6 m3/s over 600 s, step 2 s at 100 s", 0, 600, 0, 6, 0, 0, 100, 2, 0, 1.01, 0.0},
        {"a row of no length gives nothing", 50, 50, 1, 1, 0, 0, 50, 0, 50, 0.0, 0.0},
        {"a midpoint before the start gives nothing", 100, 200, 1, 1, 0, 0, 90, 2, 100, 0.0, 0.0},
        {"beyond the end the row is extrapolated", 0, 100, 0, 1, 0, 0, 199, 2, 0, 2.0, 0.0},
        {"concentrations over the particle density 1500", 0, 100, 2, 2, 150, 450, 49, 2, 0, 2.0, 0.2},
        {"from a later start (cycle start)", 0, 100, 0, 10, 0, 0, 60, 0, 50, 2.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoWells m;
        m.well(0).injectionRates = {StageModel::row(c.start, c.end, c.q0, c.q1, "A")};
        // Concentrations are mass per volume and come out as a volume fraction: halfway from 150
        // to 450 is 300, and 300 / 1500 = 0.2.
        m.well(0).injectionRates[0].initialProppantConcentration = c.c0;
        m.well(0).injectionRates[0].finalProppantConcentration = c.c1;
        m.global.stagePumping().readSchedule(m.model);
        // The row's start lies within the row even when it has no length, so the update below
        // finds a stage in every case. The time to interpolate at is passed separately and may lie
        // outside the row.
        m.global.clock().time = c.start;
        ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
        m.global.stagePumping().interpolateSchedule(c.time, c.dt, c.from, m.global.fluidDensity(false));
        EXPECT_NEAR(c.rate, m.global.pumping().currentRate, 1e-12);
        EXPECT_NEAR(c.fraction, m.global.pumping().currentFraction, 1e-12);
    }
}

// Rows are searched well by well, in their order within the well, and both ends of a row belong to
// it. At 10 s the rows of both wells hold the time and well 1 wins; at 15 s only well 2's row
// does.
TEST(StageActivation, theFirstRowHoldingTheTimeSelectsTheOnlyActiveStage) {
    struct Case {
        const char* what;
        double time;
        const char* active; // "" for none
    } cases[] = {
        {"at a row's start", 0.0, "1-A"},
        {"at its end", 10.0, "1-A"},
        {"well 1 first even when well 2 pumps too", 5.0, "1-A"},
        {"only well 2 pumps", 15.0, "2-A"},
        {"a row naming no stage is skipped", 25.0, "1-B"},
        {"names that only begin or end like a stage's are skipped", 55.0, "1-B"},
        {"nothing pumps", 40.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoWells m;
        // Rows name a stage without its well number. At 25 s the row for C comes first but well 1
        // has no such stage, so the search goes on to B. At 55 s even "1-A" fails to match stage
        // 1-A, and the last row, B, is taken.
        m.well(0).injectionRates = {StageModel::row(0, 10, 1, 1, "A"),    StageModel::row(20, 30, 1, 1, "C"),
                                    StageModel::row(20, 30, 1, 1, "B"),   StageModel::row(50, 60, 1, 1, "AB"),
                                    StageModel::row(50, 60, 1, 1, ""),    StageModel::row(50, 60, 1, 1, "-A"),
                                    StageModel::row(50, 60, 1, 1, "1-A"), StageModel::row(50, 60, 1, 1, "B")};
        m.well(1).injectionRates = {StageModel::row(0, 20, 1, 1, "A")};
        m.global.stagePumping().readSchedule(m.model);
        m.global.clock().time = c.time;
        EXPECT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
        // Collecting the names of all active stages, rather than looking at the expected one
        // alone, also catches a second stage left active.
        QStringList active;
        for (const StageRecord& s : m.global.stages()) {
            if (s.active) active << s.name;
            // A cluster can be compared with its stage here because no cluster of this model
            // belongs to two stages.
            for (const Clust* cl : s.clusters)
                EXPECT_EQ(s.active, cl->isActive()) << qPrintable(s.name);
        }
        const PumpingState& p = m.global.pumping();
        if (*c.active) {
            EXPECT_EQ(QStringList{c.active}, active);
            ASSERT_NE(nullptr, p.currentStage);
            EXPECT_EQ(QString(c.active), p.currentStage->name);
            // Each case starts from a fresh model with no stage pumped, so the first selection
            // counts as a change.
            EXPECT_TRUE(p.stageChanged);
        } else {
            EXPECT_TRUE(active.isEmpty());
            EXPECT_EQ(nullptr, p.currentStage);
            // With no stage selected the row in force is cleared too, so a finish time of 0 marks
            // that no row is left over.
            EXPECT_EQ(0.0, p.currentRow.finishTime);
        }
    }
}

// One model updated again and again while its stage names and schedule
// change in between: each update answers for the table and rows as they
// are then, a name changed in place included, and the row in force follows
// the row selected.
TEST(StageActivation, eachUpdateFollowsTheNamesAndRowsAsTheyAreThen) {
    TwoWells m;
    // Replaces the well's rows and reads them again; without the second step the schedule would
    // still hold the earlier rows.
    auto pump = [&m](double rate, const char* stage) {
        m.well(0).injectionRates = {StageModel::row(0, 10, rate, rate, stage)};
        m.global.stagePumping().readSchedule(m.model);
    };
    // Gives the name of the stage selected at 5 s, inside the 0 to 10 s row that pump writes, or
    // an empty string when none is.
    auto update = [&m] {
        m.global.clock().time = 5.0;
        EXPECT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
        const StageRecord* s = m.global.pumping().currentStage;
        return s ? s->name : QString();
    };
    // A reference to the live state, so the checks below see what the latest update wrote.
    const PumpingState& p = m.global.pumping();
    pump(1, "A");
    EXPECT_EQ(QString("1-A"), update());
    EXPECT_EQ(1.0, p.currentRow.initialValue);
    EXPECT_EQ(QString("1-A"), update()) << "the same again";
    EXPECT_EQ(QString("A"), p.currentRow.stageName);

    // Index 2 is the letter after "1-", so 1-A becomes 1-X while the row still asks for A. Neither
    // the stage table nor the schedule is rebuilt, so a match remembered from the update before
    // would give the wrong answer here.
    m.stage("1-A").name[2] = QLatin1Char('X');
    EXPECT_EQ(QString(), update()) << "the stage renamed in place";
    EXPECT_EQ(0.0, p.currentRow.finishTime);
    EXPECT_EQ(QString(), p.currentRow.stageName);
    m.stage("1-X").name = QStringLiteral("1-A");
    EXPECT_EQ(QString("1-A"), update()) << "and back";
    EXPECT_EQ(10.0, p.currentRow.finishTime);

    // The stage stays the same while its row changes, so the current row must be refreshed even
    // when there is no change of stage to report.
    pump(2, "A");
    EXPECT_EQ(QString("1-A"), update()) << "the same stage at another rate";
    EXPECT_EQ(2.0, p.currentRow.initialValue);
    pump(2, "B");
    EXPECT_EQ(QString("1-B"), update());
    EXPECT_EQ(QString("B"), p.currentRow.stageName);
    // The row for B still matches by name, but a stage with no clusters has nowhere to put the
    // fluid and is passed over.
    m.stage("1-B").clusters.clear();
    EXPECT_EQ(QString(), update()) << "a stage without clusters is not pumped";
}

// A cluster is active when any of its stages is pumped. Copying each stage's flag to its clusters
// in turn would let the outcome hang on the order of the stages.
TEST(StageActivation, stageChangeIsReportedOnceAndSharedClustersStayActive) {
    StageModel m;
    // One cluster in stages A and B, stage B pumped.
    m.well(0).segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A,B"}));
    Clust& shared = m.cluster(0, 0, 0);
    m.global.stagePumping().setupStages(m.model, m.global.L(), m.global.clock().time);
    m.well(0).injectionRates = {StageModel::row(0, 100, 1, 1, "B")};
    m.global.stagePumping().readSchedule(m.model);
    ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
    EXPECT_TRUE(shared.isActive()) << "the inactive stage A must not switch off pumped stage B's cluster";
    EXPECT_TRUE(m.global.pumping().stageChanged);
    // A second update at the same time selects the same stage, so the change flag must fall back
    // to false; otherwise work tied to a change would be repeated at each step.
    ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
    EXPECT_FALSE(m.global.pumping().stageChanged) << "still the same stage";
}

TEST(StageActivation, aNewlyPumpedStageOpensTheJointsOfItsInnerSprings) {
    StageModel m;
    m.well(0).segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A"}));
    Clust& c = m.cluster(0, 0, 0);
    // The springs are locals that the cluster merely points to. Only the first has a joint
    // property, so only that one can have its joint opened, although both start out flagged
    // impermeable.
    JointProp joint;
    SpringML jointed, plain;
    jointed.setJointProp(&joint);
    jointed.setFlags(Spring::IMPERMEABLE_JOINT);
    plain.setFlags(Spring::IMPERMEABLE_JOINT);
    c.springsIn_ = {&jointed, &plain};
    m.global.stagePumping().setupStages(m.model, m.global.L(), m.global.clock().time);
    m.well(0).injectionRates = {StageModel::row(0, 100, 1, 1, "A")};
    m.global.stagePumping().readSchedule(m.model);
    ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
    EXPECT_FALSE(jointed.hasFlag(Spring::IMPERMEABLE_JOINT));
    EXPECT_EQ(0, jointed.jointFlag_) << "the pending joint reset goes with the flag";
    EXPECT_TRUE(plain.hasFlag(Spring::IMPERMEABLE_JOINT)) << "no joint property";
    EXPECT_EQ(1, plain.jointFlag_);
    // The springs are destroyed before the model, which was declared earlier, so the cluster must
    // let go of its pointers to them first.
    c.springsIn_.clear();
}

// The two aborts belong to the simplified regime alone; the same inputs in full flow go on. Idle
// time is counted in steps since the last active one: 350 - 100 = 250 is still accepted, 351 - 100
// = 251 is not.
TEST(StageActivation, simplifiedRegimeAbortsOnPressureRowsAndLongIdleSpells) {
    struct Case {
        const char* what;
        bool simplified;
        int32_t kind;
        double time;
        uint32_t step; // last active step 100
        bool goesOn;
        QString error;
    } cases[] = {
        {"pressure row", true, InjectionRate::Pressure, 2.5, 101, false,
         "Error: Simulation was aborted at 2.5 seconds because when running flow simulation with simplified logic "
         "'Pressure'boundary condition was detected in the injection schedule\n"},
        {"250 idle steps are tolerated", true, InjectionRate::Rate, 50.0, 350, true, ""},
        {"the 251st is not", true, InjectionRate::Rate, 50.25, 351, false,
         "Error: Simulation was aborted at 50.25 seconds because simplified logic must have at least one stage "
         "active!\nPlease check if the stage name defined in the clusters matches the stage name in the injection "
         "schedule of the borehole\n"},
        {"full flow: a pressure row", false, InjectionRate::Pressure, 2.5, 101, true, ""},
        {"full flow: no stage for long", false, InjectionRate::Rate, 50.0, 100000, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoWells m;
        AbortWatch watch(m.global);
        m.well(0).injectionRates = {StageModel::row(0, 10, 1, 1, "A", c.kind)};
        m.global.stagePumping().readSchedule(m.model);
        m.global.simplifiedLogic().active = c.simplified;
        m.global.clock().stepCount = 100;
        // Records step 100 as the starting point of the idle count, so it has to run before the
        // clock is moved on to the case's own time and step.
        m.global.stagePumping().markCycleStart(m.global.clock().time, int64_t(m.global.clock().stepCount));
        m.global.clock().time = c.time;
        m.global.clock().stepCount = c.step;
        EXPECT_EQ(c.goesOn, m.global.stagePumping().updateActiveStages(m.global));
        // An abort shows in three ways that must agree: the update returns false, the abort is
        // called exactly once, and one error text is written that quotes the current time.
        EXPECT_EQ(c.goesOn ? 0 : 1, abortCalls);
        EXPECT_EQ(c.goesOn ? QStringList() : QStringList{c.error}, m.out.errors);
    }
}

// Follows one model through a rate row, a pressure row and a time with no row. The inject calls
// return true while a stage is current, even if nothing is booked, and false when there is none.
TEST(StageBooking, fluidProppantAndTimeStepLimitFollowTheCurrentRow) {
    TwoWells m;
    InjectionRate r = StageModel::row(0, 100, 2, 2, "A");
    r.initialProppantConcentration = r.finalProppantConcentration = 300; // fraction 0.2 at 1500 kg/m3
    m.well(0).injectionRates = {r, StageModel::row(100, 200, 0, 0, "B", InjectionRate::Pressure)};
    m.global.stagePumping().readSchedule(m.model);
    m.global.clock().time = 10.0;
    m.global.stagePumping().markCycleStart(m.global.clock().time, int64_t(m.global.clock().stepCount));
    ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
    StageRecord& a = m.stage("1-A");

    EXPECT_TRUE(m.global.stagePumping().injectStageFluid(0.5, 10.0, m.global.fluidDensity(false)));
    // The second call shows which field is which: the increment holds the latest step alone, 2 *
    // 0.5 = 1, while the total adds up to 2 over both.
    EXPECT_TRUE(m.global.stagePumping().injectStageFluid(0.5, 10.5, m.global.fluidDensity(false)));
    EXPECT_DOUBLE_EQ(2.0, a.injRate);
    EXPECT_DOUBLE_EQ(1.0, a.incInjFluid);
    EXPECT_DOUBLE_EQ(2.0, a.totInjVol);
    EXPECT_TRUE(m.global.stagePumping().injectStageProppant(0.5, 11.0, m.global.fluidDensity(false)));
    // Proppant volume is rate times fraction times step: 2 * 0.2 * 0.5 = 0.2. After a single call
    // increment and total are equal.
    EXPECT_DOUBLE_EQ(0.2, a.propVolInc);
    EXPECT_DOUBLE_EQ(0.2, a.totPropInjVol);

    double dt = 7.0;
    a.activeVol = 50.0;
    m.global.stagePumping().scheduleTimeStepLimit(dt, m.global.clock().time, m.global.fluidDensity(false));
    // The limit lets one step inject 0.002 of the stage's active volume: 0.002 * 50 / 2 = 0.05 s.
    // The 7 s passed in is replaced.
    EXPECT_DOUBLE_EQ(0.002 * 50.0 / 2.0, dt);
    // With no active volume the formula would give a step of zero, so the limit becomes 1e30, in
    // effect none. It overwrites the 0.05 left from before instead of taking the smaller of the
    // two.
    a.activeVol = 0.0;
    m.global.stagePumping().scheduleTimeStepLimit(dt, m.global.clock().time, m.global.fluidDensity(false));
    EXPECT_EQ(1e30, dt);

    // A pressure row: no fluid booked, no rate for the time-step limit.
    m.global.clock().time = 150.0;
    ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
    StageRecord& b = m.stage("1-B");
    EXPECT_TRUE(m.global.stagePumping().injectStageFluid(1.0, 150.0, m.global.fluidDensity(false)));
    EXPECT_EQ(0.0, b.incInjFluid);
    EXPECT_TRUE(m.global.stagePumping().injectStageProppant(1.0, 150.0, m.global.fluidDensity(false)));
    EXPECT_EQ(0.0, b.propVolInc);
    b.activeVol = 50.0;
    dt = 7.0;
    m.global.stagePumping().scheduleTimeStepLimit(dt, m.global.clock().time, m.global.fluidDensity(false));
    EXPECT_EQ(1e30, dt);

    // Nothing pumped: nothing booked, dt kept.
    m.global.clock().time = 500.0;
    ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
    EXPECT_FALSE(m.global.stagePumping().injectStageFluid(1.0, 500.0, m.global.fluidDensity(false)));
    EXPECT_FALSE(m.global.stagePumping().injectStageProppant(1.0, 500.0, m.global.fluidDensity(false)));
    // Unlike the pressure row, which sets dt to 1e30, a time with no stage leaves the caller's
    // value untouched.
    dt = 7.0;
    m.global.stagePumping().scheduleTimeStepLimit(dt, m.global.clock().time, m.global.fluidDensity(false));
    EXPECT_EQ(7.0, dt);
}

// Folding moves the pending increment into the area and keeps the former area in oldArea_. It
// depends on the change flag that updateActiveStages sets, so the first call, made before any
// update, must do nothing.
TEST(StageActivation, clusterAreasFoldOnlyAfterAChangeOfStage) {
    TwoWells m;
    m.well(0).injectionRates = {StageModel::row(0, 10, 1, 1, "A")};
    m.global.stagePumping().readSchedule(m.model);
    Clust& c = *m.lattice->clusters()[0];
    c.area_ = 2.0;
    c.areaIncrement_.add(0.5);
    m.global.stagePumping().markCycleStart(m.global.clock().time, int64_t(m.global.clock().stepCount));
    m.global.stagePumping().foldClusterAreasOnStageChange(m.global.L(), m.global.fluidNetwork(), &m.global);
    EXPECT_EQ(2.0, c.area_) << "no change of stage yet";

    // Going from no stage to 1-A counts as a change. The area goes from 2.0 to 2.0 + 0.5 = 2.5,
    // and the increment is emptied so that it cannot be added twice.
    ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
    m.global.stagePumping().foldClusterAreasOnStageChange(m.global.L(), m.global.fluidNetwork(), &m.global);
    EXPECT_EQ(2.0, c.oldArea_);
    EXPECT_EQ(2.5, c.area_);
    EXPECT_EQ(0.0, c.areaIncrement_.value());
}

// The step reads the schedule as converted to SI when it was read (field
// units: minutes and bbl/min); a later edit of the description counts only
// once the schedule is rebuilt.
TEST(StageActivation, theStepReadsTheScheduleInSIAsLastRead) {
    TwoWells m;
    m.model.useFieldUnits = true;
    m.well(0).injectionRates = {StageModel::row(1, 2, 10, 10, "A")};
    m.global.stagePumping().rebuildInjectionSchedule(m.global.L() ? m.global.L()->runSettings().modelData : nullptr,
                                                     m.global.boreholeNetwork(), 0);
    // The row from 1 to 2 minutes becomes 60 to 120 s, which holds 90 s. Had the times been left
    // in minutes, no row would be found.
    m.global.clock().time = 90.0; // s
    ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
    const PumpingState& p = m.global.pumping();
    ASSERT_NE(nullptr, p.currentStage);
    EXPECT_EQ(QString("1-A"), p.currentStage->name);
    EXPECT_EQ(60.0, p.currentRow.startTime);
    EXPECT_EQ(120.0, p.currentRow.finishTime);
    // An exact comparison: the stored value must be the row's value times this one factor, with no
    // further rounding steps between.
    EXPECT_EQ(10.0 * 0.0026497882, p.currentRow.initialValue);

    // Moves the row in the description to 3 to 4 minutes. The next update still pumps, since it
    // works from the converted rows of 60 to 120 s; only after the rebuild does 90 s fall outside.
    m.well(0).injectionRates = {StageModel::row(3, 4, 10, 10, "A")};
    ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
    ASSERT_NE(nullptr, p.currentStage) << "the rows as read";
    m.global.stagePumping().rebuildInjectionSchedule(m.global.L() ? m.global.L()->runSettings().modelData : nullptr,
                                                     m.global.boreholeNetwork(), 0);
    ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
    EXPECT_EQ(nullptr, p.currentStage) << "the rows rebuilt: 180 to 240 s";
}

// A pressure row of a field-units description comes into SI with the rate
// factor, as the table conversion writes it and the wellbore reads it.
TEST(StageActivation, aPressureRowInFieldUnitsTakesTheRateFactor) {
    // Both ends of the row are scaled, and the boundary condition type must survive the
    // conversion, since the value alone no longer tells a pressure from a rate.
    TwoWells m;
    m.model.useFieldUnits = true;
    m.well(0).injectionRates = {StageModel::row(1, 2, 10, 20, "A", InjectionRate::Pressure)};
    m.global.stagePumping().rebuildInjectionSchedule(m.global.L() ? m.global.L()->runSettings().modelData : nullptr,
                                                     m.global.boreholeNetwork(), 0);
    m.global.clock().time = 90.0; // s
    ASSERT_TRUE(m.global.stagePumping().updateActiveStages(m.global));
    const PumpingState& p = m.global.pumping();
    ASSERT_NE(nullptr, p.currentStage);
    EXPECT_EQ(InjectionRate::Pressure, p.currentRow.boundaryConditionType);
    EXPECT_EQ(10.0 * 0.0026497882, p.currentRow.initialValue);
    EXPECT_EQ(20.0 * 0.0026497882, p.currentRow.finalValue);
}

// One model updated again and again as the pumped stage moves from stage
// to stage, to none and to an abort: after each update exactly the stage
// pumped is active, with its clusters, and every other one is not, as
// after an update on a fresh model; an abort leaves no stage active (and
// the clusters as they were).
TEST(StageActivation, theActiveFlagsFollowEachUpdateOfOneModel) {
    // One model serves all updates, and their order matters: each starts from the flags the one
    // before left behind, so a stage that is not switched off shows up in the next.
    TwoWells m;
    m.well(0).injectionRates = {StageModel::row(0, 10, 1, 1, "A"), StageModel::row(20, 30, 1, 1, "B"),
                                StageModel::row(50, 60, 1, 1, "A", InjectionRate::Pressure)};
    m.well(1).injectionRates = {StageModel::row(10, 20, 1, 1, "A")};
    m.global.stagePumping().readSchedule(m.model);
    const struct {
        const char* what;
        double time;
        bool simplified;
        const char* active; // "" for none
        bool goesOn;
    } updates[] = {
        {"well 1, stage A", 5.0, false, "1-A", true},  {"well 2, stage A", 15.0, false, "2-A", true},
        {"well 1, stage B", 25.0, false, "1-B", true}, {"the same again", 26.0, false, "1-B", true},
        {"nothing pumps", 40.0, false, "", true},      {"well 1, stage A again", 5.0, false, "1-A", true},
        {"a pressure row", 55.0, true, "", false},     {"after the abort", 25.0, false, "1-B", true},
    };
    for (const auto& u : updates) {
        SCOPED_TRACE(u.what);
        // The regime is set anew for each update because the pressure row at 55 s aborts only when
        // it is simplified; the update after it runs in full flow again.
        m.global.simplifiedLogic().active = u.simplified;
        m.global.clock().time = u.time;
        EXPECT_EQ(u.goesOn, m.global.stagePumping().updateActiveStages(m.global));
        for (const StageRecord& s : m.global.stages()) {
            // An empty expected name equals no stage's name, so the same check then demands that
            // every stage be inactive.
            EXPECT_EQ(s.active, s.name == u.active) << qPrintable(s.name);
            for (const Clust* cl : s.clusters) {
                // After the abort at 55 s the cluster of 1-A is still active from the update
                // before while its stage is not, so the two are compared only when the update goes
                // on.
                if (u.goesOn) {
                    EXPECT_EQ(s.active, cl->isActive()) << qPrintable(s.name);
                }
            }
        }
        const StageRecord* current = m.global.pumping().currentStage;
        // An abort must clear the current stage as well, not just the flags; a null string and an
        // empty one compare equal, so one check covers both outcomes.
        EXPECT_EQ(current ? current->name : QString(), QString(u.active));
    }
}
