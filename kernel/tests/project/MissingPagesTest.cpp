// The resolution, depletion, sequence and history readers on files that
// lack their page or its "properties": one message each, nothing read and
// the cursor back on "data".

#include "PagesBTestSupport.h"

#include "model/ModelData.h"

#include <functional>

using morvellattice::Data;
using morvellattice::DataBase;
using morvellattice::ModelData;

namespace {

// One reader with the two messages it may give. The label only marks failures and takes no part in
// the reading.
struct Reader {
    const char* label;
    std::function<QStringList(DataBase&, ModelData&)> read;
    const char* noPage;
    const char* noProperties;
};

// The lambdas give the five readers one signature. The last one also passes the history's name,
// which returns in its messages.
const Reader readers[] = {
    {"resolution", [](DataBase& db, ModelData& m) { return db.populateResolutionSpecPage(&m); },
     "Unable to find 'Resolution Spec' node in XML data",
     "Unable to find 'Resolution Spec/properties' node in XML data"},
    {"depletion", [](DataBase& db, ModelData& m) { return db.populateDepletionSpecPage(&m); },
     "Unable to find 'Depletion Spec' node in XML data", "Unable to find 'Depletion Spec/properties' node in XML data"},
    {"sequence", [](DataBase& db, ModelData& m) { return db.populateSimSequencePage(&m); },
     "Unable to find 'Simulation Sequence Page' node in XML data",
     "Unable to find 'Simulation Sequence/properties' node in XML data"},
    {"histories", [](DataBase& db, ModelData& m) { return db.populateHistoriesPage(&m); },
     "Unable to find 'histories' node in XML data", "Unable to find 'histories/properties' node in XML data"},
    {"x-velocity", [](DataBase& db, ModelData& m) { return db.populateNamedHistoryPage("x-velocity", &m); },
     "Unable to find 'x-velocity history' node in XML data",
     "Unable to find 'x-velocity history/properties' node in XML data"},
};

// Looks at the lists these readers fill; a reader added to the table that fills another list needs
// that list here, or its leftovers go unnoticed.
bool nothingRead(const ModelData& m) {
    return m.resolutionSpecifications.empty() && m.depletionSpecifications.empty() && m.simSequences.isEmpty() &&
           m.simSequenceTable.isEmpty() && m.histories.empty();
}

} // namespace

TEST(PageReaders, reportAMissingPageOrPropertiesAndRestoreTheCursor) {
    // The document is not empty: it has a page with a similar name, which the resolution reader
    // must not take for its own.
    const QByteArray withoutPages =
        projecttest::modelDocument("<page name=\"Resolution specification page\"><properties/></page>");
    const QByteArray withoutProperties = projecttest::pageFixture("missing-pages.xml");
    for (const Reader& r : readers) {
        // Runs the document without the pages first, then the one whose pages lack "properties". A
        // new database and model in each round keep the runs apart.
        for (const bool pagePresent : {false, true}) {
            DataBase db;
            projecttest::loadPages(db, pagePresent ? withoutProperties : withoutPages);
            // Kept as a pointer, so the check after the read asks for the same node and not merely
            // for one of the same name.
            Data* data = db.currentNode();
            ModelData model;
            const QStringList messages = r.read(db, model);
            EXPECT_EQ(QStringList{QString::fromLatin1(pagePresent ? r.noProperties : r.noPage)}, messages) << r.label;
            EXPECT_EQ(data, db.currentNode()) << r.label;
            EXPECT_TRUE(nothingRead(model)) << r.label;
        }
    }
}

// Without a model there is nowhere to store a value. Both readers then return no message and leave
// the cursor alone, even though the project loads normally.
TEST(PageReaders, aNullModelReadsNothing) {
    DataBase db;
    projecttest::loadPages(db, projecttest::pageFixture("resolution-pages.xml"));
    Data* data = db.currentNode();
    EXPECT_TRUE(db.populateResolutionSpecPage(nullptr).isEmpty());
    EXPECT_TRUE(db.populateDepletionSpecPage(nullptr).isEmpty());
    EXPECT_EQ(data, db.currentNode());
}
