// The library tables at the head of a project file.

#include "ProjectTestSupport.h"

#include "model/ModelData.h"
#include "project/DataBase.h"

using morvellattice::ConductivityCurve;
using morvellattice::DataBase;
using morvellattice::DbWriter;
using morvellattice::FluidProperty;
using morvellattice::MaterialProperty;
using morvellattice::ModelData;
using morvellattice::XmlReader;

namespace {

// Reads document into db's tree, then its static tables into model.
QString readTables(const QByteArray& document, ModelData& model, DataBase& db) {
    // The tree is filled through the writer while the reader parses, so the tables are in db only
    // after parse() returns. db comes from the caller, which lets the tests look at its cursor
    // afterwards.
    DbWriter writer(&db.root);
    XmlReader reader(writer);
    EXPECT_TRUE(reader.parse(document)) << reader.errorText().toStdString();
    return db.populateStaticModelData(&model);
}

QByteArray withoutTable(const char* table) {
    QByteArray d = projecttest::fixture(QStringLiteral("static-tables.xml"));
    const QByteArray open = QByteArray("<table name=\"") + table + "\"";
    const int from = d.indexOf(open);
    EXPECT_GE(from, 0) << table;
    // Cuts up to and including the next closing tag, whose 8 characters are added to its position.
    // This needs a table written with its own closing tag; for a self-closed one the cut would run
    // on through the following table.
    const int to = d.indexOf("</table>", from) + int(qstrlen("</table>"));
    return d.remove(from, to - from);
}

} // namespace

TEST(StaticTables, readsEveryTableOfTheFixture) {
    ModelData model;
    DataBase db;
    ASSERT_EQ(QString(), readTables(projecttest::fixture(QStringLiteral("static-tables.xml")), model, db));
    EXPECT_EQ(&db.root, db.currentNode());

    // Attribute children (the table's hint) are no entries.
    EXPECT_EQ((std::map<int, std::string>{{1, "Gauss"}, {2, "Log-Normal"}, {3, "Uniform"}}), model.distributions);

    // Three names although the fixture has two records for Granite: for materials the first record
    // of a name wins, whereas for the conductivity curves below the later group does.
    ASSERT_EQ(3u, model.materials.size());
    const MaterialProperty& g = model.materials.at("Granite");
    EXPECT_EQ("Granite", g.name);
    EXPECT_EQ(2700.0, g.density); // the first of two records of one name
    EXPECT_EQ(5e10, g.youngsModulus);
    EXPECT_EQ(0.25, g.poissonsRatio);
    EXPECT_EQ(0.0, g.ucs); // empty
    EXPECT_EQ(1e7, g.tensileStrength);
    EXPECT_FALSE(g.anisotropyActive);
    EXPECT_EQ(QStringLiteral("Log-Normal"), g.spatialDistribution);
    EXPECT_EQ(1e-4, g.carterSpurtLoss);
    EXPECT_EQ(30.0, g.anisotropyDipAngle);
    EXPECT_EQ(2e10, g.anisotropyYoungsModulus);
    EXPECT_EQ(0.0, g.anisotropyDipDirection);
    EXPECT_EQ(DVect3(1e-15, 0, 0), g.permeabilityK1); // the default dip direction replaced
    EXPECT_EQ(DVect3(0, 0, 0), g.permeabilityK2);     // k2 outside "anisotropy" is no item
    EXPECT_EQ(DVect3(2e-15, 45, 60), g.permeabilityK3);

    const MaterialProperty& shale = model.materials.at("Shale");
    EXPECT_TRUE(shale.anisotropyActive);
    const MaterialProperty defaults;
    EXPECT_EQ(defaults.anisotropyDipAngle, shale.anisotropyDipAngle);
    EXPECT_EQ(defaults.permeabilityK1, shale.permeabilityK1);

    const MaterialProperty& plain = model.materials.at("Süßgestein");
    EXPECT_EQ("Süßgestein", plain.name);
    EXPECT_EQ(QStringLiteral("gauss"), plain.spatialDistribution);
    EXPECT_EQ(0.1, plain.damping);
    EXPECT_EQ(25.0, plain.frictionAngle);
    EXPECT_EQ(1e6, plain.fractureToughness);
    EXPECT_EQ(26.565, plain.flatJointFrictionAngle);
    EXPECT_EQ(DVect3(0, 0, 90), plain.permeabilityK3);

    ASSERT_EQ(3u, model.fluids.size());
    const FluidProperty& water = model.fluids.at("Water");
    EXPECT_EQ(1000.0, water.density);
    EXPECT_EQ(0.0, water.viscosity);            // not floored: kept for the fluid table to refuse
    EXPECT_EQ(-1.0, water.lowerBoundViscosity); // not floored: kept for the model check to refuse
    EXPECT_EQ(0.5, water.upperBoundViscosity);
    EXPECT_FALSE(water.newtonian);
    EXPECT_EQ(250.0, water.convectionCoefficient);
    EXPECT_FALSE(model.fluids.at("Gel").newtonian);
    const FluidProperty& plainFluid = model.fluids.at("Plain");
    EXPECT_EQ(0.001, plainFluid.viscosity);
    EXPECT_EQ(0.001, plainFluid.lowerBoundViscosity);
    EXPECT_EQ(1.0, plainFluid.flowBehaviorIndex);
    EXPECT_EQ(1000.0, plainFluid.convectionCoefficient);
    EXPECT_EQ(83.333, plainFluid.conductivityFactor);
    EXPECT_TRUE(plainFluid.newtonian);

    // A point's first number is the name of its item and the second the value, so an item named
    // "0.6" with the value 4.3 becomes {0.6, 4.3}.
    EXPECT_EQ((std::vector<std::pair<double, double>>{{0.6, 4.30}, {0.8, 1.31}, {1.0, 0.51}, {1.2, 0.19}, {1.4, 7}}),
              model.flowCalibrationFactors);
    EXPECT_EQ((std::vector<std::string>{"Very weak (0.01)", "Weak= (0.10)", "Medium (0.50)"}), model.jointConditions);

    ASSERT_EQ(3, model.conductivityCurves.size());
    const QVector<ConductivityCurve>& resin = model.conductivityCurves.value(QStringLiteral("Resin"));
    ASSERT_EQ(2, resin.size()); // "Conductivity Curve 2" is no curve
    EXPECT_EQ(2.5, resin[0].concentration);
    // The points are not sorted by their first number: 10 comes before 0, so code that needs them
    // ascending has to sort them.
    EXPECT_EQ((QVector<QPair<double, double>>{{10, 1e-12}, {0, 1e-13}}), resin[0].stressConductivity);
    EXPECT_EQ(0.0, resin[1].concentration);
    EXPECT_TRUE(resin[1].stressConductivity.isEmpty());
    // value() also gives an empty list for a name that is not there. Only together with the count
    // of three above does this say that Ceramic is stored, without curves.
    EXPECT_TRUE(model.conductivityCurves.value(QStringLiteral("Ceramic")).isEmpty());
    const QVector<ConductivityCurve>& sand = model.conductivityCurves.value(QStringLiteral("Sand 40/70"));
    ASSERT_EQ(1, sand.size());
    EXPECT_EQ(5.0, sand[0].concentration); // the later group of one name
}

// The tables are looked up in a fixed order, which the rows follow. Removing one keeps what was
// read before it and leaves the later ones untouched: without "fluid", distributions and materials
// have 3 entries and the rest still 1. Only the curves are optional. The history table must be
// present although none of the counts depends on it, so its row and the one for "joint condition"
// expect the same numbers.
TEST(StaticTables, aMissingTableEndsTheReadingWithItsMessage) {
    struct Case {
        const char* table;
        const char* message;
        size_t distributions, materials, fluids, factors, jointConditions;
    };
    // Counts of the tables after the read; an unread table keeps the one
    // entry the model held before.
    const Case cases[] = {
        {"distribution", "Unable to obtain 'distribution' static data from XML data", 1, 1, 1, 1, 1},
        {"rock", "Unable to obtain 'material' static data from XML data", 3, 1, 1, 1, 1},
        {"fluid", "Unable to obtain 'fluid' static data from XML data", 3, 3, 1, 1, 1},
        {"flow calibration factor", "Unable to obtain 'flow calibration factor' static data from XML data", 3, 3, 3, 1,
         1},
        {"history", "Unable to obtain 'history' static data from XML data", 3, 3, 3, 5, 1},
        {"joint condition", "Unable to obtain 'joint condition' static data from XML data", 3, 3, 3, 5, 1},
        {"conductivity curves", "", 3, 3, 3, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        ModelData model;
        // One old entry each, a count none of these fixture tables has, so a read table is told
        // apart from an untouched one. It also shows that a table is replaced and not added to,
        // since 3 new entries beside the old one would make 4.
        model.distributions = {{9, "old"}};
        model.materials = {{"old", MaterialProperty()}};
        model.fluids = {{"old", FluidProperty()}};
        model.flowCalibrationFactors = {{9, 9}};
        model.jointConditions = {"old"};
        model.conductivityCurves.insert(QStringLiteral("old"), {});
        DataBase db;
        EXPECT_EQ(QString::fromLatin1(c.message), readTables(withoutTable(c.table), model, db));
        EXPECT_EQ(c.distributions, model.distributions.size());
        EXPECT_EQ(c.materials, model.materials.size());
        EXPECT_EQ(c.fluids, model.fluids.size());
        EXPECT_EQ(c.factors, model.flowCalibrationFactors.size());
        EXPECT_EQ(c.jointConditions, model.jointConditions.size());
        // Curves are read last: an earlier stop or a missing curve table
        // leaves them as they were.
        EXPECT_EQ(1, model.conductivityCurves.size());
        EXPECT_EQ(&db.root, db.currentNode());
    }
}

// A table that is present but has no entries still clears what the model held, unlike a missing
// one, which stops the reading. The curve table is left out here and gives no message.
TEST(StaticTables, emptyTablesAndTheFieldUnitViscosityFloor) {
    const QByteArray doc =
        "<DUVoduruded version=\"2.0.0\"><table name=\"distribution\"/><table name=\"rock\"/>"
        "<table name=\"fluid\"><group name=\"W\"><item name=\"viscosity\">1e-11</item></group></table>"
        "<table name=\"flow calibration factor\"/><table name=\"history\"/>"
        "<table name=\"joint condition\"/></DUVoduruded>";
    ModelData model;
    // Has to be set before the read, as the floor is applied during it: 1e-11 is raised to 1e-10.
    // The fixture test does not set the flag and keeps a viscosity of 0.
    model.useFieldUnits = true;
    model.materials = {{"old", MaterialProperty()}};
    DataBase db;
    EXPECT_EQ(QString(), readTables(doc, model, db));
    EXPECT_TRUE(model.distributions.empty());
    EXPECT_TRUE(model.materials.empty());
    EXPECT_EQ(1e-10, model.fluids.at("W").viscosity);

    // An empty tree: the first table is missing.
    DataBase empty;
    EXPECT_EQ(QStringLiteral("Unable to obtain 'distribution' static data from XML data"),
              empty.populateStaticModelData(&model));
}

// A value not of its item's kind ends the reading with its line, table and
// record; so does a flow calibration point whose name is no number.
TEST(StaticTables, aValueNotOfItsKindEndsTheReading) {
    auto document = [](const char* rock, const char* fluid, const char* calibration) {
        return QByteArray("<DUVoduruded version=\"2.0.0\">\n<table name=\"distribution\"/>\n"
                          "<table name=\"rock\"><group name=\"Granite\">") +
               rock + "</group></table>\n<table name=\"fluid\"><group name=\"Water\">" + fluid +
               "</group></table>\n<table name=\"flow calibration factor\">" + calibration +
               "</table>\n<table name=\"history\"/><table name=\"joint condition\"/></DUVoduruded>";
    };
    const char* const rock = "<item name=\"UCS\">100</item>";
    const char* const fluid = "<item name=\"newtonian\">yes</item>";
    const char* const calibration = "<item name=\"0.6\">4.3</item>";
    struct Case {
        QByteArray document;
        // Compared as a whole. Numbers need a decimal point, so "4,3" is refused, and "YES" is no
        // flag word because case counts. A record is named for rock and fluid, whose items lie in
        // groups; a calibration point lies directly in its table.
        const char* refusal;
    } const cases[] = {
        {document(rock, fluid, calibration), ""},
        {document("<item name=\"UCS\">abc</item>", fluid, calibration),
         "Line 3, page 'rock', record 'Granite': the item 'UCS' has the value 'abc', which is not a number."},
        {document(rock, "<item name=\"newtonian\">YES</item>", calibration),
         "Line 4, page 'fluid', record 'Water': the item 'newtonian' has the value 'YES', which is not a flag word "
         "(yes "
         "or no)."},
        {document(rock, fluid, "<item name=\"0.6x\">4.3</item>"),
         "Line 5, page 'flow calibration factor': the name of the item '0.6x' is not a number."},
        {document(rock, fluid, "<item name=\"0.6\">4,3</item>"),
         "Line 5, page 'flow calibration factor': the item '0.6' has the value '4,3', which is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        ModelData model;
        DataBase db;
        EXPECT_EQ(QString::fromUtf8(c.refusal), readTables(c.document, model, db));
    }
}

TEST(StaticTables, principalDirectionGroups) {
    morvellattice::Data g(QStringLiteral("Sigma1"), morvellattice::KW::Group);
    // The -1 shows whether an output was written: a group without the items yields a zero vector
    // and must leave both numbers as the caller set them.
    double gradient = -1, deviation = -1;
    EXPECT_EQ(DVect3(0, 0, 0), DataBase::readPrincipalStress(&g, gradient, deviation));
    EXPECT_EQ(-1.0, gradient);
    EXPECT_EQ(-1.0, deviation);
    g.addChild(QStringLiteral("dip angle"), morvellattice::KW::Double, QStringLiteral("10"));
    g.addChild(QStringLiteral("magnitude"), morvellattice::KW::Double, QStringLiteral("5"));
    // A second item of the same name replaces the first, so the result has 6 and not 5. The vector
    // holds the magnitude first and the dip angle last; the middle component, for which no item is
    // given, stays 0.
    g.addChild(QStringLiteral("magnitude"), morvellattice::KW::Double, QStringLiteral("6"));
    g.addChild(QStringLiteral("gradient"), morvellattice::KW::Double, QStringLiteral("0.02"));
    g.addChild(QStringLiteral("std deviation"), morvellattice::KW::Double, QStringLiteral("0.5"));
    EXPECT_EQ(DVect3(6, 0, 10), DataBase::readPrincipalStress(&g, gradient, deviation));
    EXPECT_EQ(0.02, gradient);
    EXPECT_EQ(0.5, deviation);
    // A null group is allowed and gives the same zero vector as a group without items.
    EXPECT_EQ(DVect3(0, 0, 0), DataBase::readPrincipalStress(nullptr, gradient, deviation));
    // The valid deviation added earlier does not help: the bad second one is still converted and
    // throws. Here the error reaches the caller, whereas populateStaticModelData returns its
    // refusals as text.
    g.addChild(QStringLiteral("std deviation"), morvellattice::KW::Double, QStringLiteral("x"));
    EXPECT_THROW(DataBase::readPrincipalStress(&g, gradient, deviation), morvellattice::item::ValueError);
}
