// History definitions: kinds by name, the items of the "histories" page,
// template groups and the one-kind pages of version 1.0.0 files.

#include "PagesBTestSupport.h"

#include "project/HistoryTypeName.h"

#include "model/ModelData.h"

#include <string>

using morvellattice::Data;
using morvellattice::DataBase;
using morvellattice::History;
using morvellattice::historyTypeFromName;
using morvellattice::ModelData;

// Writing and reading names must agree, or a saved history would come back as another kind. The
// test takes each code's name from typeName and expects the same code back, also from the name in
// capitals.
TEST(HistoryTypeName, everyWrittenNameReadsBackAsItsCode) {
    int named = 0;
    // The range starts at 0 and goes one past maxType, so a name given to a code just outside 1 to
    // maxType would raise the count checked at the end.
    for (int32_t code = 0; code <= History::maxType + 1; ++code) {
        const char* name = History::typeName(code);
        // A code without a name is no failure here; the final count keeps such gaps from growing
        // unnoticed.
        if (!name) continue;
        ++named;
        EXPECT_EQ(code, historyTypeFromName(name)) << name;
        // Only the letters a to z are changed, by hand, so the result does not depend on a locale.
        std::string upper(name);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        EXPECT_EQ(code, historyTypeFromName(upper.c_str())) << upper;
    }
    // Without this count the test would pass if typeName returned null for each code, since the
    // loop would then check nothing.
    EXPECT_EQ(71, named); // 1 to 77 less the six codes without a name
}

// Code 23 answers to "microcrack area" and to "fracture area". Otherwise the whole name must match
// apart from case: a trailing space, the mere beginning "fluid" or an empty name gives 0. So does
// "total inflow", which matters for the named pages tested below.
TEST(HistoryTypeName, casesAliasAndUnknownNames) {
    const struct {
        const char* name;
        int32_t code;
    } cases[] = {
        {"Fluid Pressure", 7},
        {"Calibration force", 11},
        {"microcrack area", 23},
        {"Microcrack Area", 23},
        {"fracture area", 23},
        {"number of iterations(implicit solver)", 63},
        {"ZZ-STRESS", 77},
        {"total inflow", 0},
        {"total outflow", 0},
        {"fluid pressure ", 0},
        {"fluid", 0},
        {"", 0},
        {"Fl\xC3\xBCid pressure", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, historyTypeFromName(c.name)) << c.name;
    // A null name is allowed and treated like an unknown one.
    EXPECT_EQ(History::NoType, historyTypeFromName(nullptr));
}

// The item "prototype" may follow other items of its group, so whether a group is kept is certain
// only after all its items have been read.
TEST(HistoriesPage, readsEveryItemAndDropsTemplates) {
    DataBase db;
    projecttest::loadPages(db, projecttest::pageFixture("histories-page.xml"));
    // The node itself is remembered, so the later comparison demands the same node and not just
    // one of the same name.
    Data* data = db.currentNode();
    ModelData model;
    EXPECT_TRUE(db.populateHistoriesPage(&model).isEmpty());
    EXPECT_EQ(data, db.currentNode());

    // The template and the group marked later by an item "prototype" are dropped.
    ASSERT_EQ(4u, model.histories.size());
    const History& p = model.histories[0];
    EXPECT_EQ(History::FluidPressure, p.type);
    EXPECT_EQ(QStringLiteral("Druck Süd"), p.name);
    EXPECT_EQ(DVect3(1.5, -2, -3000.25), p.location);
    EXPECT_TRUE(p.usesGlobalCoordinate);
    EXPECT_EQ(-1, p.stimulatedAreaLayer); // absent: the main rock
    EXPECT_TRUE(p.macrocrackAreaMethod);
    EXPECT_FALSE(p.accumulateByLayer);
    EXPECT_EQ(0u, p.stimulatedAreaType);

    EXPECT_EQ(History::CalibrationForce, model.histories[1].type);
    EXPECT_FALSE(model.histories[1].usesGlobalCoordinate);
    EXPECT_EQ(DVect3(0.0), model.histories[1].location);

    const History& a = model.histories[2];
    EXPECT_EQ(History::FractureArea, a.type);
    // The cluster index stays text; "1-2-3" is not taken apart into numbers.
    EXPECT_EQ(QStringLiteral("1-2-3"), a.clusterIndex);
    EXPECT_EQ(QStringLiteral("Stage 4"), a.stageName);
    EXPECT_EQ(2u, a.stimulatedAreaType);
    EXPECT_EQ(3, a.stimulatedAreaLayer);
    EXPECT_TRUE(a.accumulateByLayer);
    EXPECT_TRUE(a.includePreexistingJoints);
    // Expected false here and true for the first history, so a reader that leaves this flag at one
    // fixed value fails.
    EXPECT_FALSE(a.macrocrackAreaMethod);
    EXPECT_TRUE(a.fromWellTrajectoryBuild);
    EXPECT_EQ(0, a.auxiliaryValue);
    EXPECT_EQ(0, a.auxiliaryIndex);

    // An unknown kind is kept with code 0.
    EXPECT_EQ(History::NoType, model.histories[3].type);
    EXPECT_EQ(0u, model.histories[3].stimulatedAreaType);
}

// A value that does not fit stops the reading and is not replaced by a default. The -1 must not
// wrap round to 4294967295, and "-3000 m" must not be read as -3000 with the unit ignored.
TEST(HistoriesPage, aValueNotOfItsKindIsRefused) {
    struct Case {
        const char* item;
        const char* refusal;
    } const cases[] = {
        {"<item name=\"stimulated area type\">-1</item>",
         "the item 'stimulated area type' has the value '-1', which is not a whole number from 0 to 4294967295."},
        {"<item name=\"uses global coordinate\">Yes</item>",
         "the item 'uses global coordinate' has the value 'Yes', which is not a flag word (yes or no)."},
        {"<item name=\"reference point up\">-3000 m</item>",
         "the item 'reference point up' has the value '-3000 m', which is not a number."},
    };
    for (const Case& c : cases) {
        // The trace names the row in a failure.
        SCOPED_TRACE(c.refusal);
        DataBase db;
        projecttest::loadPages(db, projecttest::modelDocument(QByteArray("<page name=\"histories\"><properties>"
                                                                         "<group name=\"h\">") +
                                                              c.item + "</group></properties></page>"));
        ModelData model;
        const QString refusal = projecttest::refusalOf(db, [&] { db.populateHistoriesPage(&model); });
        // Here the complete text is compared. The record is the name of the group, 'h', and the
        // line is 2 because the page is written without line breaks.
        EXPECT_EQ(QStringLiteral("Line 2, page 'histories', record 'h': ") + QString::fromUtf8(c.refusal), refusal);
    }
}

TEST(NamedHistoryPages, readTheKindsOfVersionOneFilesAndReportMissingPages) {
    DataBase db;
    projecttest::loadPages(db, projecttest::pageFixture("histories-v1.xml"));
    EXPECT_EQ(QStringLiteral("1.0.0"), db.version);
    Data* data = db.currentNode();
    ModelData model;
    QStringList messages;
    // The order of this list fixes the order of both the messages and the histories checked below.
    for (const char* kind : {"x-velocity", "y-velocity", "z-velocity", "fluid pressure", "flow rate", "total inflow",
                             "total outflow", "calibration force"}) {
        messages << db.populateNamedHistoryPage(kind, &model);
        EXPECT_EQ(data, db.currentNode()) << kind;
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. One text reports a page without properties, the other a page that is missing
    // altogether.
    EXPECT_EQ((QStringList{QStringLiteral("Unable to find 'z-velocity history/properties' node in XML data"),
                           QStringLiteral("Unable to find 'flow rate history' node in XML data")}),
              messages);

    // "y-velocity" yields neither a message nor a history: the entry after the x-velocity one is
    // already a fluid pressure. A page that is present but adds nothing is therefore no error.
    ASSERT_EQ(5u, model.histories.size());
    // Only the name and the reference point are read; the page gives the kind.
    const History& v = model.histories[0];
    EXPECT_EQ(History::XVelocity, v.type);
    EXPECT_EQ(QStringLiteral("top"), v.name);
    EXPECT_EQ(DVect3(1, 2, 3), v.location);
    EXPECT_FALSE(v.usesGlobalCoordinate);
    EXPECT_EQ(History::FluidPressure, model.histories[1].type);
    EXPECT_EQ(QStringLiteral("p2"), model.histories[2].name);
    EXPECT_EQ(History::NoType, model.histories[3].type); // "total inflow" is no kind of the table
    EXPECT_EQ(QStringLiteral("in"), model.histories[3].name);
    EXPECT_EQ(History::CalibrationForce, model.histories[4].type);
}
