// The fluids, proppant, solution and file-information readers on the
// partial trees of cut project files: no crash, and the cursor back on the
// model node after every reader. Run under AddressSanitizer by the CI.

#include "ProjectTestSupport.h"

#include "project/DataBase.h"

#include "model/ModelData.h"

using morvellattice::DataBase;
using morvellattice::DbWriter;
using morvellattice::ModelData;
using morvellattice::XmlReader;

TEST(SettingsPagesOnCutFiles, readWhatSurvivesAndKeepTheCursor) {
    for (const char* name : {"pagesD/proppant-page.xml", "pagesD/solution-pages.xml"}) {
        const QByteArray whole = projecttest::fixture(QString::fromLatin1(name));
        int readable = 0;
        for (int cut = whole.size(); cut >= 0; --cut) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            DataBase db;
            DbWriter writer(&db.root);
            XmlReader reader(writer);
            const bool ok = reader.parse(whole.left(cut));
            EXPECT_EQ(cut == whole.size() || cut >= whole.lastIndexOf('>') + 1, ok);
            db.reset();
            if (!db.enter(QStringLiteral("data"))) continue; // nothing of the model survived
            ++readable;
            const morvellattice::Data* start = db.currentNode();
            ModelData model;
            db.populateFluidsPage(&model);
            EXPECT_EQ(start, db.currentNode());
            db.populateProppantPage(&model);
            EXPECT_EQ(start, db.currentNode());
            db.populateFileInformationPage(&model);
            EXPECT_EQ(start, db.currentNode());
            db.populateSolutionPage(&model);
            EXPECT_EQ(start, db.currentNode());
        }
        EXPECT_GT(readable, 0) << name;
    }
}
