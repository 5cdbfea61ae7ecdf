// Simulation sequences turned into batch steps and borehole injection
// entries: the step list with its times, the entries on each borehole, the
// texts, the injection-list check and the merge-file readers.

#include "core/KernelTestSupport.h"

#include "core/Kernel.h"
#include "model/DesignRecords.h"
#include "model/ModelData.h"
#include "model/SimSequence.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include <functional>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

// Drives Kernel::buildSimulationSequence with small hand-built sequences and compares what it
// writes: batch items, injection rates per borehole, the set of wells, the log and the messages.
// The helpers below build the input; each Case pairs such input with its expected output, and one
// parameterized test plays them all. Two further tests cover the settings copied into the steps
// and the list check that comes before any step is appended. The last test reads merge files,
// where an empty string list means success. Injection start times count from phase 3 of their own
// sequence, while the expected entries lie on one clock running through all sequences.
constexpr double tol = 1e-8;

// Both wells share the injection, so each schedule row should give one entry on W1 and one on W2.
// The schedule name has to match a key of model.pumpingSchedules, otherwise the build reports it
// and creates no entries.
InjectionSequence injection(double start, double pumping, const QString& schedule = QStringLiteral("P")) {
    InjectionSequence i;
    i.startTime = start;
    i.pumpingTime = pumping;
    i.pumpingSchedule = schedule;
    i.wellStages = {{QStringLiteral("W1"), QStringLiteral("Stage 1")},
                    {QStringLiteral("W2"), QStringLiteral("Stage 2")}};
    return i;
}

// Only phase 3.
SimSequence injectionOnly(const QString& name, QVector<InjectionSequence> injections) {
    // Phases 1, 2 and 4 are switched off explicitly, so a test that needs one turns it back on and
    // gets no other extra step.
    SimSequence s;
    s.name = name;
    s.resolutionGroupActive = false;
    s.equilibrateActivePhase2 = false;
    s.equilibrateActivePhase4 = false;
    s.injectionSequences = std::move(injections);
    return s;
}

// finishTime carries the length of the row, not an end time: rows are laid end to end, so two rows
// of 400 cover 0 to 400 and 400 to 800 before any cut. The volume matters when the rates are zero;
// 12 over a duration of 4 gives the rate 3.0.
InjectionRate row(double duration, double rate, double volume = 0.0) {
    InjectionRate r;
    r.startTime = 123.0; // not used by the expansion
    r.finishTime = duration;
    r.initialValue = rate;
    r.finalValue = rate;
    r.fluidVolume = volume;
    return r;
}

// One rate is enough because row() sets equal initial and final values, and the test compares both
// with it.
struct Entry {
    double start, finish, rate;
    std::string stage;
};

// The sequences are a callable, so a case can adjust them in several statements and they are built
// when the test runs. The steps leave out the item already in the batch.
struct Case {
    const char* name;
    std::vector<InjectionRate> schedule; // rows of schedule "P"
    std::function<QVector<SimSequence>()> sequences;
    bool fieldUnits;
    std::vector<std::pair<std::string, double>> steps; // description, simulation time
    std::vector<Entry> w1;                             // entries of borehole W1
    size_t w2Entries;
    QStringList messages;
    // False does not mean that nothing was built: the last two cases expect a step as well as
    // messages.
    bool result;
};

// In the first case the second row would run from 400 to 800 but is cut at the pumping time of
// 600. The padding case is the reverse: its only row ends at 400, so an entry with rate 0 fills
// 400 to 600.
const Case cases[] = {
    {"one injection, second row cut at the pumping time",
     {row(400, 0.1), row(400, 0.2)},
     [] { return QVector<SimSequence>{injectionOnly("A", {injection(0, 600)})}; },
     false,
     {{"SIM-A", 600}},
     {{0, 400, 0.1, "Stage 1"}, {400, 600, 0.2, "Stage 1"}},
     2,
     {},
     true},
    {"gap of 40 before the second injection, none for 1e-9",
     {row(1000, 0.1)},
     [] {
         // The first injection ends at 60 and the next starts at 100, which calls for a filler
         // step of 40. The second ends at 100 + 50 = 150, and a start 1e-9 later counts as
         // adjoining. That offset is also below tol, so the expected entry can say 150.
         return QVector<SimSequence>{
             injectionOnly("G", {injection(0, 60), injection(100, 50), injection(150 + 1e-9, 10)})};
     },
     false,
     {{"SIM-G", 60}, {"Filling gap for SIM-G", 40}, {"SIM-G", 50}, {"SIM-G", 10}},
     // Each injection's rows start at its start time and end with its pumping time.
     {{0, 60, 0.1, "Stage 1"}, {100, 150, 0.1, "Stage 1"}, {150, 160, 0.1, "Stage 1"}},
     3,
     {},
     true},
    {"two sequences with equilibration phases",
     {row(600, 0.1)},
     [] {
         // Equilibration steps add no entries but move the clock: phase 2 puts the first entry at
         // 50, and 50 + 600 + 70 = 720 is where the second sequence begins.
         SimSequence first = injectionOnly("F", {injection(0, 600)});
         first.equilibrateActivePhase2 = true;
         first.equilibrateTimePhase2 = 50;
         first.equilibrateActivePhase4 = true;
         first.equilibrateTimePhase4 = 70;
         return QVector<SimSequence>{first, injectionOnly("S", {injection(0, 600)})};
     },
     false,
     {{"EQU2-F", 50}, {"SIM-F", 600}, {"EQU4-F", 70}, {"SIM-S", 600}},
     {{50, 650, 0.1, "Stage 1"}, {720, 1320, 0.1, "Stage 1"}},
     2,
     {},
     true},
    {"zero rates come from the volume over the duration",
     {row(4, 0.0, 12.0)},
     [] { return QVector<SimSequence>{injectionOnly("Z", {injection(0, 4)})}; },
     false,
     {{"SIM-Z", 4}},
     {{0, 4, 3.0, "Stage 1"}},
     1,
     {},
     true},
    {"a short schedule is padded with zero entries up to the end",
     {row(400, 0.1)},
     [] { return QVector<SimSequence>{injectionOnly("P", {injection(0, 600)})}; },
     false,
     {{"SIM-P", 600}},
     {{0, 400, 0.1, "Stage 1"}, {400, 600, 0.0, "Stage 1"}},
     2,
     {},
     true},
    {"an unknown well is reported per row, the other wells get their entries",
     {row(300, 0.1), row(300, 0.2)},
     [] {
         // The unknown well comes first in the list, so the entries on W1 and W2 prove that the
         // expansion carries on after the failure. Two schedule rows give the same message twice.
         InjectionSequence i = injection(0, 600);
         i.wellStages.insert(0, {QStringLiteral("W9"), QStringLiteral("Stage 9")});
         return QVector<SimSequence>{injectionOnly("U", {i})};
     },
     false,
     {{"SIM-U", 600}},
     {{0, 300, 0.1, "Stage 1"}, {300, 600, 0.2, "Stage 1"}},
     2,
     {"Unable to find Borehole 'W9'", "Unable to find Borehole 'W9'"},
     false},
    {"a missing schedule and a sequence without injections",
     {row(300, 0.1)},
     [] {
         // Sequence M still gets its step of 300 although its schedule is missing, while E gets a
         // message and no step. Both texts appear in one run, so the first problem does not hide
         // the second.
         return QVector<SimSequence>{injectionOnly("M", {injection(0, 300, QStringLiteral("none such"))}),
                                     injectionOnly("E", {})};
     },
     false,
     {{"SIM-M", 300}},
     {},
     0,
     {"Unable to find Pumping Schedule 'none such'",
      "Unable to create injection rates for Simulation Sequence 'E'. No injection schedule was defined."},
     false},
};

class SequenceExpansion : public ::testing::TestWithParam<Case> {};

// Messages are compared as a complete list, so a surplus, missing or reordered text fails the case
// too.
TEST_P(SequenceExpansion, buildsTheStepsAndTheInjectionEntries) {
    const Case& c = GetParam();
    kerneltest::KernelScope s;
    ModelData model;
    model.boreholes.resize(2);
    model.boreholes[0].name = QStringLiteral("W1");
    model.boreholes[1].name = QStringLiteral("W2");
    model.pumpingSchedules["P"].rows = c.schedule;
    BatchSimulation batch;
    batch.items.resize(1); // existing steps stay
    QSet<QString> wells;
    QStringList log, messages;

    EXPECT_EQ(c.result,
              s.kernel->buildSimulationSequence(&model, batch, wells, c.fieldUnits, log, messages, c.sequences()));
    EXPECT_EQ(c.messages, messages);
    // Asserted rather than expected, because the loop reads items[i + 1]; the extra one is the
    // item present before the build.
    ASSERT_EQ(c.steps.size() + 1, batch.items.size());
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const BatchSimulationData& step = batch.items[i + 1];
        EXPECT_EQ(c.steps[i].first, step.description.toStdString()) << i;
        EXPECT_NEAR(c.steps[i].second, step.simulationTime, tol) << i;
        EXPECT_TRUE(step.mechanicalFlag);
        // Fluid flow is on for injection steps and off for gap and equilibration steps, whereas
        // all of these are mechanical.
        EXPECT_EQ(step.description.startsWith("SIM-"), step.fluidFlag) << i;
    }
    const std::vector<InjectionRate>& got = model.boreholes[0].injectionRates;
    ASSERT_EQ(c.w1.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(c.w1[i].start, got[i].startTime, tol) << i;
        EXPECT_NEAR(c.w1[i].finish, got[i].finishTime, tol) << i;
        EXPECT_NEAR(c.w1[i].rate, got[i].initialValue, tol) << i;
        EXPECT_NEAR(c.w1[i].rate, got[i].finalValue, tol) << i;
        EXPECT_EQ(c.w1[i].stage, got[i].stageName.toStdString()) << i;
    }
    EXPECT_EQ(c.w2Entries, model.boreholes[1].injectionRates.size());
    // A well is listed once it has received entries, so the missing schedule case must leave W1
    // out of the set.
    EXPECT_EQ(!c.w1.empty(), wells.contains(QStringLiteral("W1")));
    EXPECT_FALSE(wells.contains(QStringLiteral("W9")));
}

INSTANTIATE_TEST_SUITE_P(Cases, SequenceExpansion, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may not contain the spaces and commas found in
                             // Case::name, hence the index.
                             return "case" + std::to_string(info.index);
                         });

// Switches on phases 1, 3 and 4 together and checks which settings land on which step, once per
// unit system.
TEST(SequenceExpansion, phaseStepsCarryTheSequenceSettingsAndUnits) {
    kerneltest::KernelScope s;
    struct Units {
        bool fieldUnits;
        double pressure;
        int timeType;
    };
    // The same input of 2.0 must come out as 2000000.0 without field units and unchanged with
    // them; the time type of the steps differs as well.
    for (const Units u : {Units{false, 2000000.0, 0}, Units{true, 2.0, 1}}) {
        ModelData model;
        model.boreholes.resize(2);
        model.boreholes[0].name = QStringLiteral("W1");
        model.boreholes[1].name = QStringLiteral("W2");
        model.pumpingSchedules["Pümpplan"].rows = {row(10, 1.0)}; // names are UTF-8 keys
        SimSequence seq = injectionOnly("Q", {injection(0, 10, QStringLiteral("Pümpplan"))});
        seq.injectionSequences[0].fluidType = QStringLiteral("Slickwater");
        seq.injectionSequences[0].addClusterPluggingBalls = true;
        seq.injectionSequences[0].clusterPluggingBallsNumber = 7;
        seq.resolutionGroupActive = true;
        seq.batchResolutionSpecifications.resize(2);
        seq.equilibrateActivePhase4 = true;
        seq.equilibrateTimePhase4 = 5;
        seq.resetPressure = true;
        seq.uniformPressureValue = 2.0;
        BatchSimulation batch;
        QSet<QString> wells;
        QStringList log, messages;
        ASSERT_TRUE(s.kernel->buildSimulationSequence(&model, batch, wells, u.fieldUnits, log, messages, {seq}));
        ASSERT_EQ(3u, batch.items.size());
        const BatchSimulationData& var = batch.items[0];
        EXPECT_EQ(QStringLiteral("VAR-Q"), var.description);
        EXPECT_TRUE(var.reset.resolutionGroupActive);
        EXPECT_EQ(2u, var.reset.resolutionSpecifications.size());
        // Unlike the other kinds of step, the one for variable resolution is not mechanical.
        EXPECT_FALSE(var.mechanicalFlag);
        const BatchSimulationData& sim = batch.items[1];
        EXPECT_TRUE(sim.reset.switchFluidType);
        EXPECT_EQ(QStringLiteral("Slickwater"), sim.reset.newFluidType);
        EXPECT_TRUE(sim.reset.addPluggingBalls);
        EXPECT_EQ(7, sim.reset.pluggingBallCount);
        // The pressure reset is set on the sequence but is looked for on its phase 4 step.
        const BatchSimulationData& equ = batch.items[2];
        EXPECT_EQ(QStringLiteral("EQU4-Q"), equ.description);
        EXPECT_TRUE(equ.reset.resetPressure);
        EXPECT_EQ(3, equ.reset.resetPressureType);
        EXPECT_EQ(QStringLiteral("all"), equ.reset.jointLabels);
        EXPECT_EQ(u.pressure, equ.reset.uniformPressure);
        for (const BatchSimulationData& step : batch.items)
            EXPECT_EQ(u.timeType, step.simulationTimeType);
        // The inactive phase 2 leaves no line, so the logged phase numbers jump from 1 to 3.
        EXPECT_EQ(
            (QStringList{"   Simulation Sequence 'Q'", "\tPhase (1) - Creating batch item for variable resolution.",
                         "\tPhase (3) - Creating batch item with simulation time=10.",
                         "\tPhase (4) - Creating batch item to equilibrate model (mechanical mode only) with "
                         "simulation time=5."}),
            log);
    }
}

// Covers the static list check by itself and then its effect on a whole build.
TEST(SequenceExpansion, anInvalidInjectionListStopsBeforeAnythingIsAppended) {
    kerneltest::KernelScope s;
    struct Check {
        QVector<InjectionSequence> list;
        int result;
    };
    // The result is the zero-based index of the first item that overlaps its successor, or -1 when
    // none does. In the third list item 1 ends at 10 + 5 = 15 but the next starts at 14, giving 1.
    // An overlap of 1e-7 is tolerated; one of 1 is not.
    const Check checks[] = {
        {{}, -1},
        {{injection(0, 10)}, -1},
        {{injection(0, 10), injection(10, 5), injection(14, 1)}, 1},
        {{injection(0, 10), injection(10 - 1e-7, 5)}, -1},
        {{injection(0, 10), injection(9, 5)}, 0},
    };
    for (const Check& c : checks)
        EXPECT_EQ(c.result, Kernel::validateInjectionSequence(c.list));

    ModelData model;
    model.boreholes.resize(1);
    model.boreholes[0].name = QStringLiteral("W1");
    BatchSimulation batch;
    QSet<QString> wells;
    QStringList log, messages;
    // The valid sequence stands first, so an empty batch afterwards shows that all lists are
    // checked before any is expanded.
    const QVector<SimSequence> sequences{injectionOnly("ok", {injection(0, 10)}), injectionOnly("bad", checks[2].list)};
    EXPECT_FALSE(s.kernel->buildSimulationSequence(&model, batch, wells, false, log, messages, sequences));
    // This failure goes to the log, not to messages; the message list compared further down would
    // otherwise hold more than two texts.
    EXPECT_EQ(QStringList{"Invalid Injection Sequence: 'Start time' must be greater or equal to 'start time' plus "
                          "'pumping time' of item 1"},
              log);
    EXPECT_TRUE(batch.items.empty());
    EXPECT_TRUE(model.boreholes[0].injectionRates.empty());
    // No sequences at all counts as success.
    EXPECT_TRUE(s.kernel->buildSimulationSequence(&model, batch, wells, false, log, messages, {}));

    // Duplicate borehole names: the second is skipped and the build fails.
    model.boreholes.resize(2);
    model.boreholes[1].name = QStringLiteral("W1");
    model.pumpingSchedules["P"].rows = {row(10, 1.0)};
    // injection() also names W2, which this model lacks, so the single row adds a second message.
    EXPECT_FALSE(s.kernel->buildSimulationSequence(&model, batch, wells, false, log, messages,
                                                   {injectionOnly("d", {injection(0, 10)})}));
    EXPECT_EQ((QStringList{"There are duplicated borehole names 'W1'. Skipping borehole number 2",
                           "Unable to find Borehole 'W2'"}),
              messages);
    // The name W1 resolves to the first borehole bearing it.
    EXPECT_EQ(1u, model.boreholes[0].injectionRates.size());
    EXPECT_TRUE(model.boreholes[1].injectionRates.empty());
}

// Covers a good file, a file without the wanted node and a truncated document.
TEST(MergeFileReaders, readTheRecordOrReportWhyNot) {
    kerneltest::KernelScope s;
    QFile sequences(QStringLiteral(DRAVO_PROJECT_FIXTURES "/pagesF/sequence-merge.xml"));
    ASSERT_TRUE(sequences.open(QIODevice::ReadOnly));
    Param0SimSequence set;
    EXPECT_EQ(QStringList(), s.kernel->loadXmlSimSequenceFile(sequences, set));
    EXPECT_EQ(QStringLiteral("merge-7"), set.fileId);
    EXPECT_FALSE(set.simSequenceVect.isEmpty());

    QFile noNode(QStringLiteral(DRAVO_PROJECT_FIXTURES "/pagesF/no-merge-node.xml"));
    ASSERT_TRUE(noNode.open(QIODevice::ReadOnly));
    Param0StageDesign stages;
    const QStringList missing = s.kernel->loadXmlStageDesignFile(noNode, stages);
    ASSERT_EQ(1, missing.size());
    EXPECT_TRUE(missing[0].startsWith("Unable to find node 'stage design properties for merging files'"))
        << missing[0].toStdString();

    // Neither element is closed, so the document ends too early. The buffer refers to this array
    // without copying it, so the array must outlive it.
    QByteArray cut("<DUVoduruded version=\"2.0.0\"><group name=\"pumping schedule properties for merging files\">");
    QBuffer broken(&cut);
    broken.open(QIODevice::ReadOnly);
    Param0SimSequence untouched;
    const QStringList failed = s.kernel->loadXmlSimSequenceFile(broken, untouched);
    ASSERT_EQ(1, failed.size());
    EXPECT_FALSE(failed[0].isEmpty());
    // A failed read must leave the caller's record without sequences.
    EXPECT_TRUE(untouched.simSequenceVect.isEmpty());
}

} // namespace
