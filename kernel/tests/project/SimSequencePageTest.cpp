// Simulation sequences: every flag and number of the four phases, the
// phase-1 domains, the injection phases with their well stages and fluid
// types, template groups and the library of sequences.

#include "PagesBTestSupport.h"

#include "model/ModelData.h"

using morvellattice::Data;
using morvellattice::DataBase;
using morvellattice::InjectionSequence;
using morvellattice::KW;
using morvellattice::ModelData;
using morvellattice::SimSequence;

namespace {

using WellStage = QPair<QString, QString>;

struct Loaded {
    ModelData model;
    QStringList messages;
};

Loaded readFixture() {
    Loaded r;
    DataBase db;
    projecttest::loadPages(db, projecttest::pageFixture("sim-sequence-page.xml"));
    Data* data = db.currentNode();
    SimSequence old;
    old.name = QStringLiteral("Library sequence");
    old.uniformPressureValue = 99.0;
    r.model.simSequenceTable.insert(old.name, old);
    r.messages = db.populateSimSequencePage(&r.model);
    EXPECT_EQ(data, db.currentNode());
    return r;
}

} // namespace

TEST(SimSequencePage, readsEveryPhaseItemAndLeavesDefaultsWhereAbsent) {
    const Loaded r = readFixture();
    EXPECT_TRUE(r.messages.isEmpty());
    ASSERT_EQ(3, r.model.simSequences.size()); // the template group is dropped

    const SimSequence& s = r.model.simSequences[0];
    EXPECT_EQ(QStringLiteral("Stage sequence"), s.name);
    EXPECT_TRUE(s.resetSubGridPhase3);
    EXPECT_FALSE(s.resolutionGroupActive);
    EXPECT_FALSE(s.incrementCrackCounter);
    EXPECT_FALSE(s.saveStatePhase1);
    EXPECT_FALSE(s.saveStateProjectNamePhase1);
    EXPECT_TRUE(s.saveStateResultsFilePhase1);
    EXPECT_FALSE(s.equilibrateActivePhase2);
    EXPECT_TRUE(s.elasticModePhase2);
    EXPECT_EQ(0.25, s.equilibrateTimePhase2);
    EXPECT_TRUE(s.resetNodeDisplacementPhase2);
    EXPECT_FALSE(s.saveStatePhase2);
    EXPECT_FALSE(s.saveStateProjectNamePhase2);
    EXPECT_TRUE(s.saveStateResultsFilePhase2);
    EXPECT_TRUE(s.resetSubGridPhase2);
    EXPECT_FALSE(s.saveStatePhase3);
    EXPECT_FALSE(s.saveStateProjectNamePhase3);
    EXPECT_TRUE(s.saveStateResultsFilePhase3);
    EXPECT_FALSE(s.equilibrateActivePhase4);
    EXPECT_TRUE(s.elasticModePhase4);
    EXPECT_EQ(0.15, s.equilibrateTimePhase4);
    EXPECT_TRUE(s.resetNodeDisplacementPhase4);
    EXPECT_TRUE(s.resetPressure);
    EXPECT_EQ(35.5, s.uniformPressureValue);
    EXPECT_FALSE(s.saveStatePhase4);
    EXPECT_FALSE(s.saveStateProjectNamePhase4);
    EXPECT_TRUE(s.saveStateResultsFilePhase4);
    EXPECT_FALSE(s.allowApertureChange);
    EXPECT_TRUE(s.resetSubGridPhase4);

    // A sequence with one item keeps every other default of a fresh record.
    const SimSequence& d = r.model.simSequences[1];
    const SimSequence fresh;
    EXPECT_EQ(1.0, d.uniformPressureValue);
    EXPECT_EQ(fresh.saveStatePhase3, d.saveStatePhase3);
    EXPECT_EQ(fresh.resolutionGroupActive, d.resolutionGroupActive);
    EXPECT_EQ(fresh.equilibrateActivePhase2, d.equilibrateActivePhase2);
    EXPECT_EQ(fresh.allowApertureChange, d.allowApertureChange);
    EXPECT_EQ(fresh.resetPressure, d.resetPressure);
    EXPECT_TRUE(d.injectionSequences.isEmpty());
    EXPECT_TRUE(d.batchResolutionSpecifications.empty());
}

TEST(SimSequencePage, readsPhaseOneDomainsWithoutTemplates) {
    const Loaded r = readFixture();
    ASSERT_FALSE(r.model.simSequences.isEmpty());
    const auto& specs = r.model.simSequences[0].batchResolutionSpecifications;
    // The template, the group marked later by an item "prototype" and the
    // group's attribute are dropped; an empty group gives the defaults.
    ASSERT_EQ(2u, specs.size());
    EXPECT_EQ(QStringLiteral("near well"), specs[0].resolutionName);
    EXPECT_EQ(1, specs[0].shape);
    EXPECT_EQ(DVect3(0, 0, -2500), specs[0].origin);
    EXPECT_EQ(DVect3(0, 0, 7), specs[0].point2);
    EXPECT_TRUE(specs[0].usesFlatJointModel);       // not checked here, unlike the page
    EXPECT_TRUE(specs[1].resolutionName.isEmpty()); // and not numbered either
    EXPECT_EQ(0.0, specs[1].localResolution);
    EXPECT_EQ(0.5, specs[1].flatJointDiskRadiusMultiplier);
    EXPECT_EQ(3, specs[1].flatJointNumberOfContactPoints);
}

TEST(SimSequencePage, readsInjectionPhasesWithTheirWellStages) {
    const Loaded r = readFixture();
    ASSERT_FALSE(r.model.simSequences.isEmpty());
    const QVector<InjectionSequence>& phases = r.model.simSequences[0].injectionSequences;
    ASSERT_EQ(4, phases.size()); // the template phase is dropped

    // Two well-stage groups in file order; the second reuses the well, the
    // template group adds none; the empty fluid takes the sequence's.
    const InjectionSequence& a = phases[0];
    EXPECT_EQ(QStringLiteral("Pad"), a.pumpingSchedule);
    EXPECT_EQ(QStringLiteral("Slickwater"), a.fluidType);
    EXPECT_EQ(0.5, a.fluidTimeStepFactor);
    EXPECT_EQ(10.0, a.startTime);
    EXPECT_EQ(600.0, a.pumpingTime);
    EXPECT_EQ(1, a.fluidFlowType); // older numbering: 2 is the simplified regime
    EXPECT_TRUE(a.simplifiedPressureGradient);
    EXPECT_TRUE(a.addClusterPluggingBalls);
    EXPECT_EQ(12, a.clusterPluggingBallsNumber);
    const QVector<WellStage> expectedA{{QStringLiteral("Bohrung Ø1"), QStringLiteral("Stage 1")},
                                       {QStringLiteral("Bohrung Ø1"), QStringLiteral("Stage 2")}};
    EXPECT_EQ(expectedA, a.wellStages);

    // Well and stage named in the phase itself give one pair; no "Fluid
    // Type" item keeps "none"; "fluid flow type 2.0" is taken as it stands.
    const InjectionSequence& b = phases[1];
    EXPECT_EQ((QVector<WellStage>{{QStringLiteral("W2"), QStringLiteral("S3")}}), b.wellStages);
    EXPECT_EQ(QStringLiteral("none"), b.fluidType);
    EXPECT_EQ(2, b.fluidFlowType);
    EXPECT_EQ(1.0, b.fluidTimeStepFactor);

    // A well without a stage gives no pair; an older code other than 0, 1
    // and 2 leaves the flow type of the simplified-regime flag.
    EXPECT_TRUE(phases[2].wellStages.isEmpty());
    EXPECT_EQ(1, phases[2].fluidFlowType);
    // Older code 1 is full flow.
    EXPECT_EQ(0, phases[3].fluidFlowType);
}

TEST(SimSequencePage, keepsLibraryEntriesAndAddsNewNames) {
    const Loaded r = readFixture();
    ASSERT_EQ(3, r.model.simSequences.size());
    // Both sequences named like the library entry are in the list ...
    EXPECT_EQ(QStringLiteral("Library sequence"), r.model.simSequences[1].name);
    EXPECT_EQ(2.0, r.model.simSequences[2].uniformPressureValue);
    // ... and the entry keeps its contents; the new name is added.
    ASSERT_EQ(2, r.model.simSequenceTable.size());
    EXPECT_EQ(99.0, r.model.simSequenceTable.value(QStringLiteral("Library sequence")).uniformPressureValue);
    const SimSequence added = r.model.simSequenceTable.value(QStringLiteral("Stage sequence"));
    EXPECT_EQ(4, added.injectionSequences.size());
    EXPECT_EQ(2u, added.batchResolutionSpecifications.size());
}

TEST(SimSequencePage, emptyPropertiesGiveNoSequenceAndNoMessage) {
    DataBase db;
    projecttest::loadPages(db,
                           projecttest::modelDocument("<page name=\"simulation sequence page\"><properties/></page>"));
    ModelData model;
    EXPECT_TRUE(db.populateSimSequencePage(&model).isEmpty());
    EXPECT_TRUE(model.simSequences.isEmpty());
    EXPECT_TRUE(model.simSequenceTable.isEmpty());
}

TEST(SimSequenceGroup, aPrototypeItemAnywhereRefusesTheGroup) {
    QVector<Data> items;
    items.append(Data(QStringLiteral("description"), KW::String, QStringLiteral("s")));
    items.append(Data(QStringLiteral("reset pressure"), KW::Bool, QStringLiteral("yes")));
    SimSequence s;
    EXPECT_TRUE(DataBase::readSimSequence(s, items.constData(), items.constData() + items.size()));
    EXPECT_TRUE(s.resetPressure);

    items.append(Data(QStringLiteral("prototype"), KW::Attribute, QStringLiteral("no")));
    SimSequence t;
    EXPECT_FALSE(DataBase::readSimSequence(t, items.constData(), items.constData() + items.size()));

    SimSequence empty;
    EXPECT_TRUE(DataBase::readSimSequence(empty, items.constData(), items.constData()));
    EXPECT_TRUE(empty.name.isEmpty());
}

// A value not of its item's kind is refused, in the sequence's items and in
// its injection phases.
TEST(SimSequencePage, aValueNotOfItsKindIsRefused) {
    struct Case {
        const char* items;
        const char* refusal;
    } const cases[] = {
        {"<item name=\"reset pressure\">si</item>",
         "record 'seq': the item 'reset pressure' has the value 'si', which is not a flag word (yes or no)."},
        {"<group name=\"injection phase group\"><group name=\"phase\">"
         "<item name=\"fluid flow type\">oops</item></group></group>",
         "record 'phase': the item 'fluid flow type' has the value 'oops', which is not a whole number."},
        {"<group name=\"injection phase group\"><group name=\"phase\">"
         "<item name=\"pumping time\">10 min</item></group></group>",
         "record 'phase': the item 'pumping time' has the value '10 min', which is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        DataBase db;
        projecttest::loadPages(
            db, projecttest::modelDocument(QByteArray("<page name=\"simulation sequence page\"><properties>"
                                                      "<group name=\"seq\">") +
                                           c.items + "</group></properties></page>"));
        ModelData model;
        const QString refusal = projecttest::refusalOf(db, [&] { db.populateSimSequencePage(&model); });
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Line 2, page 'simulation sequence page', ")))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith(QString::fromUtf8(c.refusal))) << refusal.toStdString();
    }
}
