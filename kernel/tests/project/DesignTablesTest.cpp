// The design libraries among the static tables: pumping schedules, stage
// designs, cluster designs, the simulation-sequence library and cluster
// colours.

#include "ProjectTestSupport.h"

#include "model/ModelData.h"
#include "project/DataBase.h"

#include <vector>

using morvellattice::ClusterColor;
using morvellattice::ClusterDesign;
using morvellattice::DataBase;
using morvellattice::DbWriter;
using morvellattice::InjectionRate;
using morvellattice::InjectionSequence;
using morvellattice::ModelData;
using morvellattice::PumpingSchedule;
using morvellattice::ResolutionSpecification;
using morvellattice::SimSequence;
using morvellattice::StageDesign;
using morvellattice::XmlReader;

namespace {

// All tests here start from this one document. The counts, keys and values expected below depend
// on it, and one test searches it for the exact text of two items, so an edit to it can reach
// several tests.
const char* const kFixture = "tables2/design-tables.xml";

// Parses the document into the tree under db.root, then fills the model from that tree. An empty
// return value means success, otherwise it is the failure text. The parse is checked with EXPECT
// because the ASSERT macros of GoogleTest cannot be used in a function that returns a value.
QString readTables(const QByteArray& document, ModelData& model, DataBase& db) {
    DbWriter writer(&db.root);
    XmlReader reader(writer);
    EXPECT_TRUE(reader.parse(document)) << reader.errorText().toStdString();
    return db.populateStaticModelData(&model);
}

// The fixture's static tables read into a fresh model.
struct Read {
    ModelData model;
    DataBase db;
    QString result;
    // The body runs after model and db have been constructed, so both can be handed to readTables
    // by reference.
    explicit Read(const QByteArray& document) { result = readTables(document, model, db); }
    Read() : Read(projecttest::fixture(QString::fromLatin1(kFixture))) {}
};

// Takes the document by value and returns the copy with one table cut out, from its opening tag to
// the end of the first closing table tag after it. Tables must therefore not be nested. The
// searched text stops after the quoted name, so further attributes in the tag do not matter. A
// name that does not occur fails the test.
QByteArray withoutTable(QByteArray d, const char* table) {
    const QByteArray open = QByteArray("<table name=\"") + table + "\"";
    const int from = d.indexOf(open);
    EXPECT_GE(from, 0) << table;
    const int to = d.indexOf("</table>", from) + int(qstrlen("</table>"));
    return d.remove(from, to - from);
}

} // namespace

TEST(DesignTables, pumpingSchedules) {
    Read r;
    ASSERT_EQ(QString(), r.result);
    // The reading moves the cursor through the tables and has to bring it back to the root.
    EXPECT_EQ(&r.db.root, r.db.currentNode());
    ASSERT_EQ(2u, r.model.pumpingSchedules.size()); // two groups "Slickwater" give one schedule

    const PumpingSchedule& s = r.model.pumpingSchedules.at("Slickwater");
    EXPECT_EQ(QStringLiteral("Slickwater"), s.name);
    EXPECT_EQ(QStringLiteral("Water"), s.fluidType);
    EXPECT_EQ(0.5, s.fluidTimeStepFactor); // the first group's
    // A schedule can exist without rows. It then has no fluid type and a time step factor of 1.0,
    // against the 0.5 set for Slickwater.
    const PumpingSchedule& empty = r.model.pumpingSchedules.at("Leer");
    EXPECT_EQ(QString(), empty.fluidType);
    EXPECT_EQ(1.0, empty.fluidTimeStepFactor);
    EXPECT_TRUE(empty.rows.empty());

    // "schedule 9" (lower case) and the item "start time" of the group are no rows.
    ASSERT_EQ(2u, s.rows.size());
    // Supplies the expected values for fields the second row leaves unset, so this test does not
    // need changing when a default of InjectionRate does.
    const InjectionRate fresh;
    struct Row {
        double start, finish;
        int kind;
        double initial, final, initialConc, finalConc, volume;
        const char *fluid, *proppant, *size, *stage;
    };
    // The first row has a distinct value in nearly every column, which exposes swapped items. The
    // second expects only the initial value 0.1 and otherwise zeros, empty texts and the defaults
    // from fresh.
    const Row rows[] = {
        {0, 600, 1, 2e7, 3e7, 10, 20, 12.5, "Gel", "Sand", "40/70", "Stufe 1"},
        {0, 0, 0, 0.1, fresh.finalValue, fresh.initialProppantConcentration, fresh.finalProppantConcentration,
         fresh.fluidVolume, "", "", "", ""},
    };
    // The bound matches the row count asserted above, which keeps s.rows[i] in range.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const InjectionRate& got = s.rows[i];
        const Row& want = rows[i];
        EXPECT_EQ(want.start, got.startTime);
        EXPECT_EQ(want.finish, got.finishTime);
        EXPECT_EQ(want.kind, got.boundaryConditionType);
        EXPECT_EQ(want.initial, got.initialValue);
        EXPECT_EQ(want.final, got.finalValue);
        EXPECT_EQ(want.initialConc, got.initialProppantConcentration);
        EXPECT_EQ(want.finalConc, got.finalProppantConcentration);
        EXPECT_EQ(want.volume, got.fluidVolume);
        EXPECT_EQ(QString::fromUtf8(want.fluid), got.fluidType);
        EXPECT_EQ(QString::fromUtf8(want.proppant), got.proppantType);
        EXPECT_EQ(QString::fromUtf8(want.size), got.proppantSize);
        EXPECT_EQ(QString::fromUtf8(want.stage), got.stageName);
        // Set by no item.
        EXPECT_EQ(fresh.auxiliaryFlag, got.auxiliaryFlag);
        EXPECT_EQ(fresh.auxiliaryFactor, got.auxiliaryFactor);
    }
}

// The expected keys are compared as an ordered list, so the sorted order counts too, with the
// empty key first. Group "A" appears as "B" because its item "name" decides the key.
TEST(DesignTables, stageDesigns) {
    Read r;
    ASSERT_EQ(QString(), r.result);
    // "A" stored under its item "name"; the empty "name" item gives the empty key.
    EXPECT_EQ((QStringList{QString(), QStringLiteral("B"), QStringLiteral("Plain"), QStringLiteral("Tall")}),
              r.model.stageDesigns.keys());

    struct Case {
        const char* key;
        const char* name;
        int clusters;
        const char* clusterDesign;
        double spacing;
        bool variableResolution, createLayers, overrideWidth;
        int dipDirectionType, layers;
        double layerFactor, firstLayer, dimensionFactor;
        double resolution, length, height, width, dipDirection;
    };
    // "Plain" and the empty key expect the same values, and "Tall" differs from them only in the
    // height of 14. A value leaking from one design into the next would show up in these rows.
    const Case cases[] = {
        {"B", "B", 5, "Kugel", 12.5, false, false, true, 1, 3, 1.5, 2, 1.2, 25, 30, 12, 8, 45},
        {"Plain", "Plain", 1, "", 0, true, true, false, StageDesign::Calculated, 1, 1.33, 1.0, 1.0, 0, 0, 0, 0, 0},
        // The later of two groups "Tall" wins; only the height of the box is set.
        {"Tall", "Tall", 1, "", 0, true, true, false, StageDesign::Calculated, 1, 1.33, 1.0, 1.0, 0, 0, 14, 0, 0},
        {"", "", 1, "", 0, true, true, false, StageDesign::Calculated, 1, 1.33, 1.0, 1.0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The key is checked first because operator[] on this non-const map would insert a default
        // design for a missing key, and the comparisons would then run against that.
        ASSERT_TRUE(r.model.stageDesigns.contains(QString::fromUtf8(c.key)));
        const StageDesign& d = r.model.stageDesigns[QString::fromUtf8(c.key)];
        EXPECT_EQ(c.name, d.name);
        EXPECT_EQ(c.clusters, d.numberOfClusters);
        EXPECT_EQ(c.clusterDesign, d.clusterDesignName);
        EXPECT_EQ(c.spacing, d.spacingBetweenClusters);
        EXPECT_EQ(c.variableResolution, d.installVariableResolution);
        EXPECT_EQ(c.createLayers, d.createResolutionLayers);
        EXPECT_EQ(c.overrideWidth, d.overrideWidth);
        EXPECT_EQ(c.dipDirectionType, d.resolutionDipDirectionType);
        EXPECT_EQ(c.layers, d.numberOfResolutionLayers);
        EXPECT_EQ(c.layerFactor, d.layerResolutionFactor);
        EXPECT_EQ(c.firstLayer, d.firstLayerDimension);
        EXPECT_EQ(c.dimensionFactor, d.layerDimensionFactor);
        const ResolutionSpecification& box = d.resolutionDomain;
        EXPECT_EQ(c.resolution, box.localResolution);
        EXPECT_EQ(c.length, box.length);
        // The height of the box is held in thickness, so the 12 of "B" and the 14 of "Tall" are
        // looked for there.
        EXPECT_EQ(c.height, box.thickness);
        EXPECT_EQ(c.width, box.width);
        EXPECT_EQ(c.dipDirection, box.dipDirection);
        // The rest of the box keeps the design's defaults.
        EXPECT_EQ(int(ResolutionSpecification::ClosedVolume), box.seamType);
        EXPECT_EQ(int(ResolutionSpecification::Rectangular), box.shape);
        EXPECT_EQ(0.0, box.dip);
        EXPECT_EQ(0.5, box.flatJointDiskRadiusMultiplier);
        EXPECT_EQ(3, box.flatJointNumberOfContactPoints);
        EXPECT_FALSE(box.usesGlobalCoordinate);
        EXPECT_FALSE(box.fromWellTrajectoryBuild);
        EXPECT_EQ(QString(), box.resolutionName);
    }
}

// The tables treat repeated names differently. For pumping schedules and cluster designs the first
// group counts, while for stage designs, simulation sequences and cluster colours the later one
// does. Keep this in mind before sharing code or expectations between them.
TEST(DesignTables, clusterDesigns) {
    Read r;
    ASSERT_EQ(QString(), r.result);
    ASSERT_EQ(2u, r.model.clusterDesigns.size());

    // No items, and the first of two groups "Kugel" (the second sets a radius).
    const ClusterDesign& k = r.model.clusterDesigns.at("Kugel");
    EXPECT_EQ("Kugel", k.name);
    const ClusterDesign& p = r.model.clusterDesigns.at("Rohr");

    struct Case {
        // Points into the model's own map, so r has to outlive the cases.
        const ClusterDesign* design;
        int shape, perforations;
        double radius, diameter, factor, discharge, cylinder;
        bool pressureLoss, installJoint;
        double radiusFactor;
        const char* description;
        double tensile, friction, cohesion, normal, shear, dilation, slip, aperture;
        bool pressureHistory, volumeHistory;
    };
    // The radius of 0 for "Kugel" is the proof that its second group, which sets one, was not
    // used. The rest of that row is what a cluster design holds when its group has no items,
    // including a complete joint description.
    const Case cases[] = {
        {&k, 0, 12, 0, 0.01, 0.807249, 0.89, 0, false, true, 1.0, "Weak= (0.10)", 0, 0, 0, 0, 0, 0, 0, 0, false, false},
        {&p,       1,   6,   0.2, 0.02, 0.7, 0.8, 1.5,   true,   false, 2.5,
         "Strong", 1.5, 0.6, 2,   1e10, 5e9, 3,   0.001, 0.0002, false, true},
    };
    for (const Case& c : cases) {
        const ClusterDesign& d = *c.design;
        SCOPED_TRACE(d.name);
        EXPECT_EQ(c.shape, d.cluster.shape);
        EXPECT_EQ(c.perforations, d.cluster.numberOfPerforations);
        EXPECT_EQ(c.radius, d.cluster.radius);
        EXPECT_EQ(c.diameter, d.cluster.perforationDiameter);
        EXPECT_EQ(c.factor, d.cluster.perforationFactor);
        EXPECT_EQ(c.discharge, d.cluster.dischargeCoefficient);
        EXPECT_EQ(c.cylinder, d.cluster.cylinderLength);
        EXPECT_EQ(c.pressureLoss, d.cluster.pressureLossActive);
        EXPECT_EQ(c.installJoint, d.installJoint);
        EXPECT_EQ(c.radiusFactor, d.jointRadiusFactor);
        const auto& j = d.installedJoint;
        EXPECT_EQ(c.description, j.description);
        // The label is the same for both designs, whether or not the group has items.
        EXPECT_EQ(QStringLiteral("Built-in"), j.label);
        EXPECT_EQ(c.tensile, j.tensileStrength);
        EXPECT_EQ(c.friction, j.friction);
        EXPECT_EQ(c.cohesion, j.cohesion);
        EXPECT_EQ(c.normal, j.normalStiffness);
        EXPECT_EQ(c.shear, j.shearStiffness);
        EXPECT_EQ(c.dilation, j.dilationAngle);
        EXPECT_EQ(c.slip, j.zeroDilationSlip);
        // The aperture carries a spread besides its value. These designs give only the value,
        // 0.0002 for "Rohr", so the deviation stays 0 and the distribution empty.
        EXPECT_EQ(c.aperture, j.aperture.val());
        EXPECT_EQ(0.0, j.aperture.stdDev());
        EXPECT_EQ(QString(), j.aperture.distribution());
        // Only the volume history is switched on.
        EXPECT_EQ(c.pressureHistory, d.clusterPressureHistory);
        EXPECT_EQ(c.volumeHistory, d.clusterVolumeHistory);
        EXPECT_FALSE(d.clusterPressureDropHistory);
        EXPECT_FALSE(d.clusterFlowRateHistory);
        EXPECT_FALSE(d.clusterFractureAreaHistory);
        // Fields of a placed cluster keep their initial values.
        EXPECT_EQ(0.0, d.cluster.originEast);
        EXPECT_TRUE(d.cluster.jointSetIncludeList.empty());
        EXPECT_EQ(QString(), d.cluster.stageName);
    }
}

TEST(DesignTables, simulationSequenceLibrary) {
    Read r;
    ASSERT_EQ(QString(), r.result);
    EXPECT_EQ((QStringList{QStringLiteral("Standard"), QStringLiteral("Zwei Phasen")}),
              r.model.simSequenceTable.keys());

    // The later group "Standard" replaces the earlier, empty one.
    const SimSequence fresh;
    const SimSequence& standard = r.model.simSequenceTable[QStringLiteral("Standard")];
    EXPECT_TRUE(standard.resetPressure);
    EXPECT_EQ(fresh.resolutionGroupActive, standard.resolutionGroupActive);
    EXPECT_TRUE(standard.injectionSequences.isEmpty());

    const SimSequence& s = r.model.simSequenceTable[QStringLiteral("Zwei Phasen")];
    EXPECT_EQ(QStringLiteral("Zwei Phasen"), s.name); // "description" does not rename
    EXPECT_FALSE(s.resolutionGroupActive);
    EXPECT_TRUE(s.resetSubGridPhase3);
    EXPECT_FALSE(s.resetSubGridPhase2);
    EXPECT_EQ(0.25, s.equilibrateTimePhase2);
    EXPECT_EQ(0.5, s.equilibrateTimePhase4);
    EXPECT_EQ(3.5, s.uniformPressureValue);
    EXPECT_TRUE(s.resetPressure);
    EXPECT_TRUE(s.saveStateResultsFilePhase4);
    EXPECT_EQ(fresh.saveStatePhase1, s.saveStatePhase1);
    EXPECT_EQ(fresh.allowApertureChange, s.allowApertureChange);
    EXPECT_TRUE(s.batchResolutionSpecifications.empty());

    struct Phase {
        const char *schedule, *fluid;
        double start, pumping, factor;
        int flowType;
        bool gradient, balls;
        int ballsNumber;
    };
    // The second and third phases expect the time step factor of an untouched phase; only the
    // first has its own, 0.75.
    const InjectionSequence freshPhase;
    const Phase phases[] = {
        // Flow type 2 gives 1, then 3 and the flag "no" change nothing.
        {"Slickwater", "Water", 10, 600, 0.75, 1, false, true, 4},
        // "fluid flow type 2.0" 1, then "fluid flow type" 1 gives 0.
        {"", InjectionSequence::noFluidType, 0, 0, freshPhase.fluidTimeStepFactor, 0, true, false, 0},
        {"", InjectionSequence::noFluidType, 0, 0, freshPhase.fluidTimeStepFactor, 1, false, false, 0},
    };
    // Has to be an ASSERT, because the loop indexes the list up to 2 and a shorter list would be
    // read out of range.
    ASSERT_EQ(3, s.injectionSequences.size());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const InjectionSequence& got = s.injectionSequences[i];
        const Phase& want = phases[i];
        EXPECT_EQ(QString::fromUtf8(want.schedule), got.pumpingSchedule);
        // A phase without a fluid holds the marker noFluidType, not an empty text, whereas a phase
        // without a schedule does have an empty one.
        EXPECT_EQ(QString::fromUtf8(want.fluid), got.fluidType);
        EXPECT_EQ(want.start, got.startTime);
        EXPECT_EQ(want.pumping, got.pumpingTime);
        EXPECT_EQ(want.factor, got.fluidTimeStepFactor);
        EXPECT_EQ(want.flowType, got.fluidFlowType);
        EXPECT_EQ(want.gradient, got.simplifiedPressureGradient);
        EXPECT_EQ(want.balls, got.addClusterPluggingBalls);
        EXPECT_EQ(want.ballsNumber, got.clusterPluggingBallsNumber);
        EXPECT_TRUE(got.wellStages.isEmpty()); // the library reads no well stages
    }
}

TEST(DesignTables, clusterColours) {
    Read r;
    ASSERT_EQ(QString(), r.result);
    struct Case {
        const char* cluster;
        int red, green, blue, transparency;
    };
    // Values are not limited to the usual 0 to 255 of a colour: -7 is kept as it is, and only what
    // does not fit an int is cut to the limit, 2147483647 here.
    const Case cases[] = {
        {"", 3, 0, 0, 0},                // no "cluster name"
        {"1-1-2", 255, 127, 0, 50},      // truncated; "blue" is no item
        {"1-2-1", 0, -7, 2147483647, 0}, // the later group wins; out of range kept in range, inf 0
    };
    ASSERT_EQ(3, r.model.clusterColors.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cluster);
        const QString key = QString::fromUtf8(c.cluster);
        // As with the stage designs, operator[] would create the missing entry, so its presence is
        // asserted before the lookup.
        ASSERT_TRUE(r.model.clusterColors.contains(key));
        const ClusterColor& got = r.model.clusterColors[key];
        EXPECT_EQ(c.red, got.red);
        EXPECT_EQ(c.green, got.green);
        EXPECT_EQ(c.blue, got.blue);
        EXPECT_EQ(c.transparency, got.transparency);
    }
}

// A value not of its item's kind in a design table is the reader's failure
// text, with the table and the record.
TEST(DesignTables, aValueNotOfItsKindIsTheFailure) {
    // Read once and copied for each case, so that the damage done for one case does not reach the
    // next.
    const QByteArray whole = projecttest::fixture(QString::fromLatin1(kFixture));
    struct Case {
        const char* item;
        const char* bad;
        const char* refusal;
    } const cases[] = {
        {"<item name=\"red\" type=\"int\">255</item>", "<item name=\"red\" type=\"int\">25S</item>",
         "page 'cluster color', record 'color 1': the item 'red' has the value '25S', which is not a number."},
        {"<item name=\"create resolution layers\" type=\"bool\">no</item>",
         "<item name=\"create resolution layers\" type=\"bool\">Yes</item>",
         "page 'stage design', record 'A': the item 'create resolution layers' has the value 'Yes', which is not a "
         "flag word (yes or no)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        QByteArray document = whole;
        // Guards the replacement below, which needs a valid position. If the fixture no longer
        // holds the item in exactly this spelling, the case stops here.
        ASSERT_GE(document.indexOf(c.item), 0);
        document.replace(document.indexOf(c.item), int(qstrlen(c.item)), c.bad);
        // The document is still well-formed XML, so the parse inside readTables succeeds and the
        // refusal comes from filling the model.
        const Read r(document);
        // Start and end are checked separately to leave the line number between them open; moving
        // lines in the fixture then does not break the test.
        EXPECT_TRUE(r.result.startsWith(QStringLiteral("Line "))) << r.result.toStdString();
        EXPECT_TRUE(r.result.endsWith(QString::fromUtf8(c.refusal))) << r.result.toStdString();
    }
}

// Missing design tables leave their members as they were (the colours are
// emptied); a missing required table stops before any design table.
TEST(DesignTables, missingTables) {
    const QByteArray whole = projecttest::fixture(QString::fromLatin1(kFixture));
    // The tables are taken out one after another, each call working on the result of the one
    // before, until none of the five design tables is left.
    QByteArray bare = whole;
    for (const char* t :
         {"pumping schedule", "stage design", "cluster design", "simulation sequence table", "cluster color"})
        bare = withoutTable(bare, t);

    struct Case {
        const char* what;
        QByteArray document;
        QString result;
        bool designsKept;
    };
    // The first document reads without failure although all design tables are gone. The second
    // still has them, but ends at the missing joint condition with a failure text, before any of
    // them is read.
    const Case cases[] = {
        {"no design table", bare, QString(), true},
        {"no joint condition", withoutTable(whole, "joint condition"),
         QStringLiteral("Unable to obtain 'joint condition' static data from XML data"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData model;
        // Each member gets an entry "old" with a recognisable value before the reading. Afterwards
        // these show whether a member was left alone, cleared or replaced. The colour entry is
        // gone after the first case, giving size 0, and still there after the second, giving 1.
        model.pumpingSchedules["old"].fluidType = QStringLiteral("kept");
        model.stageDesigns[QStringLiteral("old")].numberOfClusters = 7;
        model.clusterDesigns["old"].jointRadiusFactor = 3.0;
        model.simSequenceTable[QStringLiteral("old")].resetPressure = true;
        model.clusterColors[QStringLiteral("old")].red = 9;
        DataBase db;
        EXPECT_EQ(c.result, readTables(c.document, model, db));
        EXPECT_EQ(&db.root, db.currentNode());
        ASSERT_EQ(1u, model.pumpingSchedules.count("old"));
        EXPECT_EQ(QStringLiteral("kept"), model.pumpingSchedules.at("old").fluidType);
        // value() returns a default design for a missing key without inserting it, so a lost entry
        // shows up as a wrong number.
        EXPECT_EQ(7, model.stageDesigns.value(QStringLiteral("old")).numberOfClusters);
        ASSERT_EQ(1u, model.clusterDesigns.count("old"));
        EXPECT_EQ(3.0, model.clusterDesigns.at("old").jointRadiusFactor);
        EXPECT_TRUE(model.simSequenceTable.value(QStringLiteral("old")).resetPressure);
        // Cluster colours are emptied whenever the reading gets to them.
        EXPECT_EQ(c.result.isEmpty() ? 0 : 1, model.clusterColors.size());
    }
}

// CR LF line ends read as LF; cut files read what survives without a crash.
TEST(DesignTables, lineEndsAndCutFiles) {
    const QByteArray whole = projecttest::fixture(QString::fromLatin1(kFixture));
    QByteArray crlf = whole;
    // Expects the fixture to have plain LF ends; one already stored with CR LF would get a second
    // CR on every line.
    crlf.replace("\n", "\r\n");
    Read lf(whole), dos(crlf);
    // Asserted before the lookups below, because at() throws when a schedule is missing.
    ASSERT_EQ(QString(), dos.result);
    EXPECT_EQ(lf.model.pumpingSchedules.at("Slickwater").rows.size(),
              dos.model.pumpingSchedules.at("Slickwater").rows.size());
    EXPECT_EQ(lf.model.stageDesigns.keys(), dos.model.stageDesigns.keys());
    // The exact comparison also shows that no CR ended up in the text.
    EXPECT_EQ(QStringLiteral("Stufe 1"), dos.model.pumpingSchedules.at("Slickwater").rows[0].stageName);
    EXPECT_EQ(lf.model.clusterColors.keys(), dos.model.clusterColors.keys());
    EXPECT_EQ(lf.model.simSequenceTable.keys(), dos.model.simSequenceTable.keys());

    // The offset just behind the closing root tag. Cutting only what follows it would leave a
    // complete document, which parses, so the loop starts one character earlier, where the final
    // bracket is lost.
    const int rootEnd = whole.lastIndexOf("</DUVoduruded>") + int(qstrlen("</DUVoduruded>"));
    // Tries every length down to the empty document, with a fresh tree and model each time so that
    // nothing carries over from the previous cut.
    for (int cut = rootEnd - 1; cut >= 0; --cut) {
        SCOPED_TRACE(cut);
        DataBase db;
        DbWriter writer(&db.root);
        XmlReader reader(writer);
        // The parse must report failure, yet what it wrote before the cut stays in the tree and is
        // what the next step reads.
        EXPECT_FALSE(reader.parse(whole.left(cut)));
        ModelData model;
        // The returned text is ignored, since it depends on where the cut falls. What has to hold
        // for every cut is that the cursor returns to the root and the counts stay within bounds.
        db.populateStaticModelData(&model);
        EXPECT_EQ(&db.root, db.currentNode());
        // The whole fixture gives 2 schedules and 3 colours. A cut may lose entries but must not
        // add any.
        EXPECT_LE(model.pumpingSchedules.size(), 2u);
        EXPECT_LE(model.clusterColors.size(), 3);
    }
}
