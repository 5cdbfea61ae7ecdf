// The fluids and proppant pages: every item into its setting, the sink
// length rule, the proppant rows and the old in-page conductivity curves,
// missing pages.

#include "PagesBTestSupport.h"

#include "model/ModelData.h"

#include <functional>

using morvellattice::DataBase;
using morvellattice::FluidSettings;
using morvellattice::ModelData;
using morvellattice::ProppantSettings;

namespace {

// Name and value go in unescaped, so a case with '<' or '&' would break the document. The type
// attribute is "string" even for numbers and flags, so the kind of conversion cannot come from it
// here.
QByteArray itemXml(const char* name, const char* value) {
    return QByteArray("<item name=\"") + name + "\" type=\"string\">" + value + "</item>";
}

QByteArray pageXml(const char* page, const QByteArray& items) {
    return QByteArray("<page name=\"") + page + "\"><properties>" + items + "</properties></page>";
}

// Reads body's model node with read; the cursor must be back on "data".
void readModel(ModelData& m, const QByteArray& body, const std::function<QStringList(DataBase&, ModelData&)>& read,
               QStringList* messages = nullptr) {
    // The database lives only for this call. What a test checks afterwards must have reached m or
    // messages.
    DataBase db;
    projecttest::loadPages(db, projecttest::modelDocument(body));
    const QStringList out = read(db, m);
    // A reader moves the cursor down to its page and has to bring it back, also when it gives up
    // with a message. Otherwise the next page would be looked for below the wrong node.
    EXPECT_EQ(QStringLiteral("data"), db.currentNode()->name);
    // Without a messages pointer, a message from the reader is a failure. With one, the caller
    // gets the list and judges it.
    if (messages)
        *messages = out;
    else
        EXPECT_TRUE(out.isEmpty()) << out.join(QLatin1Char('|')).toStdString();
}

// The two wrappers give both member functions one signature, so readModel and the table of missing
// pages can take either page.
QStringList readFluids(DataBase& db, ModelData& m) { return db.populateFluidsPage(&m); }
QStringList readProppant(DataBase& db, ModelData& m) { return db.populateProppantPage(&m); }

// holds null: the value is refused.
struct FluidCase {
    const char* name;
    const char* value;
    // Called with the fluid settings of a model that has read just this one item, so what else it
    // looks at is still a reset value.
    std::function<bool(const FluidSettings&)> holds;
};

} // namespace

TEST(FluidsPage, convertsEachItemIntoItsSetting) {
    using F = const FluidSettings&;
    // Flags take the exact word, so "Yes" is refused. A decimal comma is no number, while "5.0"
    // still counts as the whole number 5 and "5.5" does not. A sink coordinate may be shorter than
    // three numbers: "1.5,2" becomes (1.5, 2, 0). The last two rows expect the reset fluid type
    // "Water", which also shows that item names are case sensitive, as "fluid type" is not "Fluid
    // Type".
    const FluidCase cases[] = {
        {"Fluid Type", "Slickwater Süd", [](F f) { return f.fluidType == QStringLiteral("Slickwater Süd"); }},
        {"base fluid type", "Water", [](F f) { return f.baseFluidType == QStringLiteral("Water"); }},
        {"high viscosity fluid type", "Gel", [](F f) { return f.highViscosityFluidType == QStringLiteral("Gel"); }},
        {"fluid resolution dsb", "1.1", [](F f) { return f.fluidResolution == 1.1; }},
        {"fluid cavitation pressure", "-5e4", [](F f) { return f.cavitationPressure == -5e4; }},
        {"fluid cavitation pressure", "1,5", nullptr},
        {"uniform pressure dsb", "3e7", [](F f) { return f.uniformPressure == 3e7; }},
        {"north checkbox", "yes", [](F f) { return f.pressureBoundaryNorth; }},
        {"north checkbox", "Yes", nullptr},
        {"south checkbox", "yes", [](F f) { return f.pressureBoundarySouth; }},
        {"east checkbox", "yes", [](F f) { return f.pressureBoundaryEast; }},
        {"west checkbox", "yes", [](F f) { return f.pressureBoundaryWest; }},
        {"top checkbox", "yes", [](F f) { return f.pressureBoundaryTop; }},
        {"bottom checkbox", "yes", [](F f) { return f.pressureBoundaryBottom; }},
        {"north dsb", "1", [](F f) { return f.boundaryPressureNorth == 1.0; }},
        {"south dsb", "2", [](F f) { return f.boundaryPressureSouth == 2.0; }},
        {"east dsb", "3", [](F f) { return f.boundaryPressureEast == 3.0; }},
        {"west dsb", "4", [](F f) { return f.boundaryPressureWest == 4.0; }},
        {"top dsb", "5", [](F f) { return f.boundaryPressureTop == 5.0; }},
        {"bottom dsb", "6", [](F f) { return f.boundaryPressureBottom == 6.0; }},
        {"apply pressure gradient", "yes", [](F f) { return f.applyPressureGradient; }},
        {"gradient pressure", "9810", [](F f) { return f.pressureGradient == 9810.0; }},
        {"pressure gradient elevation", "-2500", [](F f) { return f.pressureGradientElevation == -2500.0; }},
        {"reset pressure type", "5", [](F f) { return f.resetPressureType == 5; }},
        {"reset pressure type", "5.0", [](F f) { return f.resetPressureType == 5; }},
        {"reset pressure type", "5.5", nullptr},
        {"reset boundary condition pressure type", "-3", [](F f) { return f.resetBoundaryPressureType == -3; }},
        {"sink active", "yes", [](F f) { return f.sinkActive; }},
        {"sink set fixed boundary", "yes", [](F f) { return f.sinkFixedBoundary; }},
        {"sink constant pressure active", "no", [](F f) { return !f.sinkConstantPressureActive; }},
        {"sink constant pressure", "2e6", [](F f) { return f.sinkConstantPressure == 2e6; }},
        {"sink pressure gradient Z coordinate", "-100", [](F f) { return f.sinkPressureGradientZ == -100.0; }},
        {"sink uses global coordinates", "yes", [](F f) { return f.sinkUsesGlobalCoordinates; }},
        {"sink length", "7", [](F f) { return f.sinkLength == 7.0; }},
        {"sink dip", "80", [](F f) { return f.sinkDip == 80.0; }},
        {"sink dip direction", "135", [](F f) { return f.sinkDipDirection == 135.0; }},
        {"sink coordinate", "1,2,3", [](F f) { return f.sinkCoordinate == DVect3(1, 2, 3); }},
        {"sink coordinate", "1.5,2", [](F f) { return f.sinkCoordinate == DVect3(1.5, 2, 0); }},
        {"sink coordinate", "-4", [](F f) { return f.sinkCoordinate == DVect3(-4, 0, 0); }},
        // Items of other pages and misspelt names change nothing.
        {"initialize matrix flow", "yes", [](F f) { return f.fluidType == QStringLiteral("Water"); }},
        {"fluid type", "Gel", [](F f) { return f.fluidType == QStringLiteral("Water"); }},
    };
    for (const FluidCase& c : cases) {
        // A new model for each row keeps one item's setting from hiding that another item failed
        // to set its own.
        ModelData m;
        if (!c.holds) {
            // A refused value gives a refusal text and no list of messages, so this branch loads
            // the page itself instead of going through readModel.
            DataBase db;
            projecttest::loadPages(db, projecttest::modelDocument(pageXml("fluids", itemXml(c.name, c.value))));
            const QString refusal = projecttest::refusalOf(db, [&] { db.populateFluidsPage(&m); });
            // Only the start is compared, because the rest of the sentence depends on the kind:
            // number, flag word or whole number. The two-argument arg fills both places in one
            // pass, so a '%' in a value would not be replaced again.
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("Line 2, page 'fluids': the item '%1' has the value '%2'")
                                               .arg(QString::fromUtf8(c.name), QString::fromUtf8(c.value))))
                << refusal.toStdString();
            // Going on would call the empty holds, which throws std::bad_function_call.
            continue;
        }
        readModel(m, pageXml("fluids", itemXml(c.name, c.value)), readFluids);
        EXPECT_TRUE(c.holds(m.fluid)) << c.name << " = " << c.value;
    }
}

// A length that is practically zero is replaced by the radius. With radius 2, a length of 5e-7
// becomes 2 while 0.5 stays. The rule has to run after the last item of the page: in the final row
// the length comes first, and the radius -1 it must take is not yet known at that point.
TEST(FluidsPage, sinkWithoutLengthTakesItsRadius) {
    struct Case {
        // One or two items in file order; the order matters for the last row.
        QByteArray items;
        double length;
    };
    const Case cases[] = {
        {itemXml("sink radius", "2") + itemXml("sink length", "0"), 2.0},
        {itemXml("sink radius", "2") + itemXml("sink length", "0.5"), 0.5},
        {itemXml("sink radius", "2") + itemXml("sink length", "5e-7"), 2.0},
        {itemXml("sink radius", "0") + itemXml("sink length", "0"), 0.0},
        {itemXml("sink radius", "2"), 2.0}, // length absent: its reset value 0
        {itemXml("sink length", "0") + itemXml("sink radius", "-1"), -1.0},
    };
    for (const Case& c : cases) {
        ModelData m;
        readModel(m, pageXml("fluids", c.items), readFluids);
        // Exact comparison is right here, since the expected length is either the number as
        // written or a copy of the radius. A zero or negative radius is copied too.
        EXPECT_EQ(c.length, m.fluid.sinkLength) << c.items.toStdString();
    }
}

// Items are applied in file order and each overwrites the setting, so "1" followed by "2" leaves
// 2. Neither the first value nor a sum may remain.
TEST(FluidsPage, laterItemOfOneNameWins) {
    ModelData m;
    readModel(m, pageXml("fluids", itemXml("uniform pressure dsb", "1") + itemXml("uniform pressure dsb", "2")),
              readFluids);
    EXPECT_EQ(2.0, m.fluid.uniformPressure);
}

TEST(ProppantPage, readsScalarsRowsAndOldCurves) {
    ModelData m;
    // The entry exists beforehand but is empty. Finding two curves under it later shows that the
    // reader does not pass over a table name that is already there.
    m.conductivityCurves.insert(QStringLiteral("For backwards compatility"), {});
    m.proppant.conductivityVsStress.push_back(DVect3(-1, -1, 0)); // rows are appended
    // The document is a whole fixture file and not a body, so the load and the check of the cursor
    // are written out instead of using readModel.
    DataBase db;
    projecttest::loadPages(db, projecttest::fixture(QStringLiteral("pagesD/proppant-page.xml")));
    EXPECT_TRUE(db.populateProppantPage(&m).isEmpty());
    EXPECT_EQ(QStringLiteral("data"), db.currentNode()->name);

    const ProppantSettings& p = m.proppant;
    EXPECT_EQ(0.45, p.particleDiameter);
    EXPECT_EQ(2650.0, p.particleDensity);
    // Compared with a new ProppantSettings and not with a number, so the check follows a changed
    // reset value.
    EXPECT_EQ(ProppantSettings().maxNoLoadPackingFraction, p.maxNoLoadPackingFraction); // absent: reset value
    EXPECT_EQ(350.0, p.packConfinedModulus);
    EXPECT_EQ(2.5, p.screenOutRatio);
    EXPECT_FALSE(p.allowScreenOut);
    EXPECT_EQ(0.65, p.viscosityMaxConcentrationFraction);
    EXPECT_EQ(ProppantSettings::Keck, p.slurryViscosityEffect);
    EXPECT_EQ(1, p.permeabilityMethod);

    // The first row is the one put in before reading; the three after it come from the page. The
    // row of zeros has to stay, so a reader must not take it for an empty row and drop it.
    const std::vector<DVect3> conductivity = {DVect3(-1, -1, 0), DVect3(1e-12, 10, 0), DVect3(0, 20, 0), DVect3(0.0)};
    EXPECT_EQ(conductivity, p.conductivityVsStress);
    // Nothing was put into this list beforehand, so it holds just the row read.
    const std::vector<DVect3> settling = {DVect3(0.01, 120, 0)};
    EXPECT_EQ(settling, p.settlingVelocityVsConcentration);

    // The old curves follow the table name in the file, so they name the table.
    EXPECT_EQ(QStringLiteral("For backwards compatility"), p.conductivityTableName);
    // value() returns an empty list for an unknown name and adds no entry, so a missing table
    // shows up as size 0 in the next check.
    const QVector<morvellattice::ConductivityCurve> curves =
        m.conductivityCurves.value(QStringLiteral("For backwards compatility"));
    // This must be an ASSERT, because curves[0] and curves[1] below would otherwise reach past the
    // end of a shorter list.
    ASSERT_EQ(2, curves.size());
    EXPECT_EQ(2.5, curves[0].concentration);
    ASSERT_EQ(2, curves[0].stressConductivity.size()); // "point 3" is no point group
    // The points are not in ascending order: 5.0 stands before 0.0. Code that uses the list cannot
    // take it as sorted by its first value.
    EXPECT_EQ(qMakePair(5.0, 3e-12), curves[0].stressConductivity[0]);
    EXPECT_EQ(qMakePair(0.0, 1e-12), curves[0].stressConductivity[1]);
    // A curve without points still counts as a curve, here with concentration 0.
    EXPECT_EQ(0.0, curves[1].concentration);
    EXPECT_TRUE(curves[1].stressConductivity.isEmpty());
}

// Whichever comes later in the file decides the table name. Here the old curves come first and set
// their fixed name, then the item replaces it with "Sand". The curves stay filed under the fixed
// name, so the model holds a table that the setting no longer points to.
TEST(ProppantPage, tableNameAfterOldCurvesOverridesItButKeepsThem) {
    // One inner group is one curve, and a concentration without points is enough to make it.
    const QByteArray curves =
        "<group name=\"conductivity curves\"><group name=\"c\">" + itemXml("concentration", "4") + "</group></group>";
    ModelData m;
    readModel(m,
              pageXml("proppant page",
                      curves + itemXml("conductivity function of stress and concentration table name", "Sand")),
              readProppant);
    EXPECT_EQ(QStringLiteral("Sand"), m.proppant.conductivityTableName);
    // An ASSERT again, since the next line takes element 0.
    ASSERT_EQ(1, m.conductivityCurves.value(QStringLiteral("For backwards compatility")).size());
    EXPECT_EQ(4.0, m.conductivityCurves.value(QStringLiteral("For backwards compatility"))[0].concentration);
}

// A missing page and a missing properties node are told apart by their messages, and neither may
// change the model or leave the cursor elsewhere.
TEST(FluidsAndProppantPages, missingPageOrPropertiesGivesOneMessageAndReadsNothing) {
    struct Case {
        std::function<QStringList(DataBase&, ModelData&)> read;
        QByteArray body;
        const char* message;
    };
    // A properties node one level too deep, with an item for each of the two pages. A search
    // through all levels would find it and set 3, where the checks below expect 0.
    const QByteArray stray =
        "<properties>" + itemXml("sink radius", "3") + itemXml("particle diameter", "3") + "</properties>";
    // Page names must match exactly: "Fluids" is not found. The proppant page is stored as
    // "proppant page", though its messages call it 'proppant', so a page named just "proppant"
    // counts as missing.
    const Case cases[] = {
        {readFluids, "", "Unable to find 'fluids' node in XML data"},
        {readFluids, pageXml("Fluids", itemXml("sink radius", "3")), "Unable to find 'fluids' node in XML data"},
        {readFluids, "<page name=\"fluids\"><group name=\"x\">" + stray + "</group></page>",
         "Unable to find 'fluids/properties' node in XML data"},
        {readProppant, "", "Unable to find 'proppant' page in XML data"},
        {readProppant, pageXml("proppant", itemXml("particle diameter", "3")),
         "Unable to find 'proppant' page in XML data"},
        {readProppant, "<page name=\"proppant page\"><group name=\"x\">" + stray + "</group></page>",
         "Unable to find 'proppant/properties' node in XML data"},
    };
    for (const Case& c : cases) {
        ModelData m;
        QStringList messages;
        readModel(m, c.body, c.read, &messages);
        // Comparing the whole list also catches a second message, for instance one about the
        // properties of a page that was not found.
        EXPECT_EQ(QStringList{QString::fromUtf8(c.message)}, messages) << c.body.toStdString();
        // Both settings are checked in every row, so a reader that strays into the other page's
        // setting is noticed as well.
        EXPECT_EQ(0.0, m.fluid.sinkRadius);
        EXPECT_EQ(0.0, m.proppant.particleDiameter);
    }
}
