// The eight regenerated model tables: record order, item names, SI units
// from a field-unit model, error texts, and a write-then-read round trip
// through the project reader.

#include "WriterTestSupport.h"

#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"

using morvellattice::ClusterColor;
using morvellattice::ClusterDesign;
using morvellattice::ConductivityCurve;
using morvellattice::DataBase;
using morvellattice::FluidProperty;
using morvellattice::InjectionRate;
using morvellattice::InjectionSequence;
using morvellattice::MaterialProperty;
using morvellattice::ModelData;
using morvellattice::PumpingSchedule;
using morvellattice::SimSequence;
using morvellattice::StageDesign;
using writertest::Workspace;
using writertest::Written;

namespace {

// A model with records in every library; values chosen distinct so that a
// swapped item shows.
ModelData populated() {
    // Each library gets at least one record. Local records are reused for a second entry in
    // several places, so fields that are not assigned again carry over from the first.
    ModelData m;
    FluidProperty f;
    f.name = "brine";
    f.density = 1030.0;
    f.viscosity = 2.0e-3;
    f.bulkModulus = 2.3e9;
    f.flowConsistencyIndex = 0.5;
    f.flowBehaviorIndex = 0.75;
    f.newtonian = false;
    f.carterLeakOff = 1.0e-5;
    f.carterSpurtLoss = 2.0e-4;
    m.fluids[f.name] = f;
    // Water keeps brine's viscosity, bulk modulus, flow indices and Carter values. Only its name,
    // density and Newtonian flag differ.
    f.name = "Water";
    f.density = 1000.0;
    f.newtonian = true;
    m.fluids[f.name] = f;

    MaterialProperty r;
    r.name = "Shale";
    r.density = 2500.0;
    r.youngsModulus = 3.0e10;
    r.poissonsRatio = 0.22;
    r.ucs = 120.0;
    r.tensileStrength = 8.0e6;
    r.permeability = 1.0e-19;
    r.fractureToughness = 1.5e6;
    // Anisotropy is off, yet its angle and modulus are set. The round trip expects the angle back,
    // so the writer must not drop these values when the flag is no.
    r.anisotropyActive = false;
    r.anisotropyDipAngle = 12.0;
    r.anisotropyYoungsModulus = 2.0e10;
    r.permeabilityK1 = DVect3(1.0e-18, 45.0, 10.0);
    r.permeabilityK3 = DVect3(3.0e-18, 0.0, 80.0);
    r.spatialDistribution = QStringLiteral("Uniform");
    r.carterLeakOff = 3.0e-6;
    m.materials[r.name] = r;

    ClusterDesign c;
    c.name = "Six shots";
    c.cluster.shape = 1;
    c.cluster.numberOfPerforations = 6;
    c.cluster.perforationDiameter = 0.012;
    c.cluster.cylinderLength = 0.5;
    c.cluster.radius = 2.5;
    c.jointRadiusFactor = 1.5;
    c.installedJoint.tensileStrength = 0.5;
    c.installedJoint.cohesion = 1.25;
    c.installedJoint.friction = 30.0;
    c.clusterFlowRateHistory = true;
    m.clusterDesigns[c.name] = c;

    StageDesign s;
    s.name = "Toe";
    s.numberOfClusters = 4;
    s.clusterDesignName = "Six shots";
    s.spacingBetweenClusters = 15.0;
    s.resolution() = 25.0;
    s.resolutionLength() = 80.0;
    s.resolutionDipDirectionType = StageDesign::Input;
    m.stageDesigns.insert(QStringLiteral("Toe"), s);

    ClusterColor col;
    col.red = 255;
    col.blue = 12;
    col.transparency = 40;
    // C2 goes in before C1 on purpose of the order test, where C1 must still come out as colour 1.
    // C1 shares red, blue and transparency with C2 and differs in its green of 7.
    m.clusterColors.insert(QStringLiteral("W1 S1 C2"), col);
    col.green = 7;
    m.clusterColors.insert(QStringLiteral("W1 S1 C1"), col);

    PumpingSchedule p;
    p.name = "Main";
    p.fluidType = "Water";
    p.fluidTimeStepFactor = 0.5;
    InjectionRate row;
    row.startTime = 0.0;
    row.finishTime = 600.0;
    row.initialValue = 0.1;
    row.finalValue = 0.15;
    row.initialProppantConcentration = 120.0;
    row.fluidType = "Water";
    row.proppantType = "40-70";
    row.stageName = "Stage 1";
    p.rows.push_back(row);
    // The second row starts at 600, where the first one ends, and switches to a pressure boundary.
    // It keeps the final value, proppant, fluid and stage name of the first row.
    row.boundaryConditionType = InjectionRate::Pressure;
    row.startTime = 600.0;
    row.finishTime = 900.0;
    row.initialValue = 50.0e6;
    p.rows.push_back(row);
    m.pumpingSchedules["Main"] = p;
    // A schedule without rows is a valid record and must come back as one, with an empty row list.
    PumpingSchedule empty;
    empty.name = "Idle";
    empty.fluidType = "brine";
    m.pumpingSchedules["Idle"] = empty;

    ConductivityCurve curve;
    curve.concentration = 2.44;
    curve.stressConductivity = {{0.0, 8.11e-13}, {41.4, 5.87e-14}};
    m.conductivityCurves.insert(QStringLiteral("Sand"), {curve, curve});
    // The same curve was inserted twice, so the second needs its own concentration. Otherwise a
    // reader that returned the first curve twice would pass.
    m.conductivityCurves[QStringLiteral("Sand")][1].concentration = 4.88;

    SimSequence q;
    q.name = QStringLiteral("Two phases");
    q.elasticModePhase2 = true;
    q.equilibrateTimePhase4 = 30.0;
    q.uniformPressureValue = 12.5;
    q.resetSubGridPhase4 = true;
    InjectionSequence inj;
    inj.pumpingSchedule = QStringLiteral("Main");
    inj.fluidType = QStringLiteral("Water");
    inj.pumpingTime = 900.0;
    inj.fluidFlowType = 2;
    inj.addClusterPluggingBalls = true;
    inj.clusterPluggingBallsNumber = 3;
    q.injectionSequences = {inj, inj};
    // The two injections are copies, told apart by the start time. The second begins at 900, the
    // pumping time of the first.
    q.injectionSequences[1].startTime = 900.0;
    m.simSequenceTable.insert(q.name, q);
    return m;
}

// Parses the text into a tree and reads only the static tables from it, not the pages. An empty
// string means success. A parse failure gets the prefix "parse: ", so it can be told from an error
// text of the table reader. The model is not cleared here, and the callers pass a fresh one.
QString readBack(const QByteArray& text, ModelData& model) {
    DataBase db;
    morvellattice::DbWriter writer(&db.root);
    morvellattice::XmlReader reader(writer);
    if (!reader.parse(text)) return QStringLiteral("parse: ") + reader.errorText();
    return db.populateStaticModelData(&model);
}

// Gives the offset of the first match, or -1. The tests compare offsets to check the order of
// records and compare with -1 to check presence.
int at(const QByteArray& text, const char* what) { return text.indexOf(what); }

} // namespace

TEST(ModelTables, roundTripThroughTheReaderKeepsEveryTable) {
    Workspace ws;
    ModelData model = populated();
    const Written w = ws.write(model);
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    ModelData back;
    ASSERT_EQ(QString(), readBack(w.text, back));
    // The sizes are asserted before the records are used, because operator[] on a standard map
    // adds a default record when the key is missing.
    ASSERT_EQ(2u, back.fluids.size());
    EXPECT_EQ(1030.0, back.fluids["brine"].density);
    EXPECT_EQ(2.0e-4, back.fluids["brine"].carterSpurtLoss);
    EXPECT_FALSE(back.fluids["brine"].newtonian);
    ASSERT_EQ(1u, back.materials.size());
    const MaterialProperty& r = back.materials["Shale"];
    EXPECT_EQ(3.0e10, r.youngsModulus);
    EXPECT_EQ(12.0, r.anisotropyDipAngle);
    EXPECT_EQ(DVect3(1.0e-18, 45.0, 10.0), r.permeabilityK1);
    EXPECT_EQ(DVect3(3.0e-18, 0.0, 80.0), r.permeabilityK3);
    EXPECT_EQ(QStringLiteral("Uniform"), r.spatialDistribution);
    ASSERT_EQ(1u, back.clusterDesigns.size());
    EXPECT_EQ(1, back.clusterDesigns["Six shots"].cluster.shape);
    EXPECT_EQ(1.25, back.clusterDesigns["Six shots"].installedJoint.cohesion);
    EXPECT_TRUE(back.clusterDesigns["Six shots"].clusterFlowRateHistory);
    ASSERT_EQ(1, back.stageDesigns.size());
    EXPECT_EQ(4, back.stageDesigns[QStringLiteral("Toe")].numberOfClusters);
    EXPECT_EQ(80.0, back.stageDesigns[QStringLiteral("Toe")].resolutionLength());
    EXPECT_EQ(2, back.clusterColors.size());
    EXPECT_EQ(7, back.clusterColors[QStringLiteral("W1 S1 C1")].green);
    EXPECT_EQ(12, back.clusterColors[QStringLiteral("W1 S1 C2")].blue);
    ASSERT_EQ(2u, back.pumpingSchedules.size());
    ASSERT_EQ(2u, back.pumpingSchedules["Main"].rows.size());
    EXPECT_EQ(50.0e6, back.pumpingSchedules["Main"].rows[1].initialValue);
    EXPECT_EQ(int(InjectionRate::Pressure), back.pumpingSchedules["Main"].rows[1].boundaryConditionType);
    EXPECT_TRUE(back.pumpingSchedules["Idle"].rows.empty());
    ASSERT_EQ(2, back.conductivityCurves[QStringLiteral("Sand")].size());
    EXPECT_EQ(4.88, back.conductivityCurves[QStringLiteral("Sand")][1].concentration);
    // Index [1] of the second curve is the point at 41.4, and its second member is the
    // conductivity. The first member of a pair is the stress.
    EXPECT_EQ(5.87e-14, back.conductivityCurves[QStringLiteral("Sand")][1].stressConductivity[1].second);
    ASSERT_EQ(1, back.simSequenceTable.size());
    const SimSequence& q = back.simSequenceTable.first();
    EXPECT_TRUE(q.elasticModePhase2);
    EXPECT_TRUE(q.resetSubGridPhase4);
    EXPECT_EQ(12.5, q.uniformPressureValue);
    ASSERT_EQ(2, q.injectionSequences.size());
    EXPECT_EQ(900.0, q.injectionSequences[1].startTime);
    EXPECT_EQ(3, q.injectionSequences[1].clusterPluggingBallsNumber);

    // Written again from what was read, the file is the same to the byte.
    const Written again = ws.write(back);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(w.text.toStdString(), again.text.toStdString());
}

TEST(ModelTables, recordsSortedByCharacterCodeAndColoursRenumbered) {
    Workspace ws;
    ModelData model = populated();
    Written w = ws.write(model);
    ASSERT_TRUE(w.ok);
    // The order goes by character code, so the capital W (0x57) comes before the small b (0x62).
    // An alphabetical order that ignores case would put brine first.
    EXPECT_LT(at(w.text, "<group name=\"Water\">"), at(w.text, "<group name=\"brine\">"));
    EXPECT_LT(at(w.text, "<group name=\"Idle\">"), at(w.text, "<group name=\"Main\">"));
    EXPECT_NE(-1, at(w.text, "<group name=\"Cluster color 1\">\n   <item name=\"cluster name\">W1 S1 C1</item>"));
    EXPECT_NE(-1, at(w.text, "<item name=\"blue color\">12</item>"));
    // The template's library records are replaced, its comments gone.
    EXPECT_EQ(-1, at(w.text, "Test Rock"));
    EXPECT_EQ(-1, at(w.text, "a library fluid"));
    EXPECT_EQ(-1, at(w.text, "example"));
    // A schedule without rows holds only its two items.
    EXPECT_NE(-1, at(w.text, "<group name=\"Idle\">\n   <item name=\"Fluid Type\">brine</item>\n"
                             "   <item name=\"fluid time step factor\">1.000000000e+00</item>\n  </group>"));
    // The anisotropy group stands also when anisotropy is off.
    EXPECT_NE(-1, at(w.text, "<item name=\"active anisotropy\">no</item>"));
    // K3 was set to (3.0e-18, 0, 80), so the dip angle item is taken from the third component of
    // the vector and stands first in its group.
    EXPECT_NE(-1, at(w.text, "<group name=\"k3\">\n     <item name=\"dip angle\">8.000000000e+01</item>"));

    // The number in "Cluster color 1" is only the position in the sorted list. With C1 removed, C2
    // moves up to number 1 and no group with number 2 remains.
    model.clusterColors.remove(QStringLiteral("W1 S1 C1"));
    w = ws.write(model);
    EXPECT_NE(-1, at(w.text, "<group name=\"Cluster color 1\">\n   <item name=\"cluster name\">W1 S1 C2</item>"));
    EXPECT_EQ(-1, at(w.text, "Cluster color 2"));
}

TEST(ModelTables, fieldUnitModelWritesSiTablesAndStaysUnchanged) {
    Workspace ws;
    ModelData model = populated();
    model.useFieldUnits = true;
    model.fluids["Water"].density = 8.345;                                   // lb/gal
    model.pumpingSchedules["Main"].rows[0].finishTime = 10;                  // min
    // The spacing is expected back as 50, so stage designs go into the file without conversion,
    // unlike the fluid density and the schedule times set above.
    model.stageDesigns[QStringLiteral("Toe")].spacingBetweenClusters = 50.0; // ft, as held
    const ModelData before = model;

    const Written first = ws.write(model);
    ASSERT_TRUE(first.ok);
    // A second write of the same model would convert twice if the first had left converted values
    // behind, and the two texts would then differ.
    const Written second = ws.write(model);
    EXPECT_EQ(first.text, second.text);

    ModelData back;
    ASSERT_EQ(QString(), readBack(first.text, back));
    // 8.345 lb/gal is about 999.95 kg/m3, which lies just within the bound of 0.05. The finish
    // time of 10 minutes becomes 600 seconds in the same way.
    EXPECT_NEAR(1000.0, back.fluids["Water"].density, 0.05); // 8.345 lb/gal
    EXPECT_NEAR(600.0, back.pumpingSchedules["Main"].rows[0].finishTime, 1e-9);
    EXPECT_EQ(50.0, back.stageDesigns[QStringLiteral("Toe")].spacingBetweenClusters);

    // The model's own values are untouched to the bit.
    EXPECT_EQ(8.345, model.fluids["Water"].density);
    EXPECT_EQ(before.materials.at("Shale").youngsModulus, model.materials.at("Shale").youngsModulus);
    EXPECT_EQ(10.0, model.pumpingSchedules["Main"].rows[0].finishTime);
    EXPECT_EQ(before.clusterDesigns.at("Six shots").cluster.radius,
              model.clusterDesigns.at("Six shots").cluster.radius);
    const ConductivityCurve& kept = model.conductivityCurves[QStringLiteral("Sand")][0];
    EXPECT_EQ(2.44, kept.concentration);
    EXPECT_EQ(8.11e-13, kept.stressConductivity[0].second);
}

TEST(ModelTables, missingTableGivesItsText) {
    const struct {
        const char* table;
        const char* error;
    } cases[] = {
        {"fluid", "Invalid config file. Unable to retrieve 'fluid' node from XML config file"},
        {"rock", "Invalid config file. Unable to retrieve 'Rock/Material' node from XML config file"},
        {"cluster design", "Invalid config file. Unable to retrieve 'Cluster Design' node from XML config file"},
        {"stage design", "Invalid config file. Unable to retrieve 'Stage Design' node from XML config file"},
        {"cluster color", "Invalid config file. Unable to retrieve 'Cluster Color' node from XML config file"},
        {"pumping schedule", "Invalid config file. Unable to retrieve 'pumping sched' root node from XML config file"},
        {"conductivity curves",
         "Invalid config file. Unable to retrieve 'conductivity curves' node from XML config file"},
        {"simulation sequence table",
         "Invalid config file. Unable to retrieve 'simulation sequence' root from XML config file"},
    };
    // The fixture is read once, and each case changes its own copy, so one case's renamed table
    // does not reach the next.
    const QByteArray fixture = writertest::fixtureTemplate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        QByteArray templ = fixture;
        const QByteArray from = QByteArray("<table name=\"") + c.table + "\"";
        ASSERT_GE(templ.indexOf(from), 0);
        // The table stays in the template but under another name, for example "fluid x", so the
        // lookup by name fails while the XML remains well formed.
        templ.replace(from, QByteArray("<table name=\"") + c.table + " x\"");
        Workspace ws;
        ModelData model = populated();
        // Field units are switched on so that the conversion is in play when the write fails. The
        // density taken on the next line must be the same afterwards, so the failure path may not
        // leave a converted model either.
        model.useFieldUnits = true;
        const double density = model.fluids["Water"].density;
        const Written w = ws.write(model, templ);
        EXPECT_FALSE(w.ok);
        // The messages differ in wording from table to table, such as "node" against "root node",
        // and are compared whole. A change of wording in the writer has to be made here too.
        EXPECT_EQ(QString::fromLatin1(c.error), w.error);
        EXPECT_TRUE(w.text.isEmpty());
        EXPECT_EQ(density, model.fluids["Water"].density);
    }
}
