// The joint-set and seam readers on the partial trees of cut project files:
// whatever part of a page survives is read without a crash or a read past
// an item's end, and the cursor ends where each reader started. Run under
// AddressSanitizer by the CI.

#include "PagesTestSupport.h"

#include "model/ModelData.h"

using morvellattice::DataBase;
using morvellattice::DbWriter;
using morvellattice::ModelData;
using morvellattice::XmlReader;

namespace {

// Every reader in the order the model page calls them, from "data" (the
// statistical one climbs back to it). False when a reader moved the cursor
// elsewhere.
bool readAllPages(DataBase& db, ModelData& model) {
    morvellattice::Data* start = db.currentNode();
    db.populateJointSetsPage(&model);
    bool same = db.currentNode() == start;
    db.populateSeamPage(&model, QStringLiteral("seams"));
    db.populateSeamPage(&model, QStringLiteral("dxf seams"));
    db.populateDfnJointSetsPage(&model);
    db.populateFracmanJointSetsPage(&model);
    db.populateRectangularJointSetsPage(&model);
    db.populateDxfJointSetsPage(&model);
    return same && db.currentNode() == start;
}

} // namespace

TEST(PageReadersOnCutFiles, readWhatSurvivesAndKeepTheCursor) {
    for (const char* name : {"pagesA/jointsets.xml", "pagesA/filejointsets.xml", "pagesA/seams.xml"}) {
        const QByteArray whole = projecttest::fixture(QString::fromLatin1(name));
        size_t fullSets = 0;
        for (int cut = whole.size(); cut >= 0; --cut) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            DataBase db;
            DbWriter writer(&db.root);
            XmlReader reader(writer);
            const bool ok = reader.parse(whole.left(cut));
            db.reset();
            ModelData model;
            if (!db.enter(QStringLiteral("data"))) continue; // nothing of the model survived
            EXPECT_TRUE(readAllPages(db, model));
            // A cut may drop the "prototype" that hides an entry, so only
            // the whole file has a known count.
            if (cut == whole.size()) {
                EXPECT_TRUE(ok);
                fullSets = model.jointSets.size() + model.seams.size();
            }
        }
        EXPECT_GT(fullSets, 0u) << name;
    }
}
