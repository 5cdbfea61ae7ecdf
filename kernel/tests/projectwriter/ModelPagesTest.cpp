// The pages "mainrock", "stress" and "file information page": item texts,
// error texts of a cut template, and a round trip through the page readers.

#include "WriterTestSupport.h"

#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"

using morvellattice::DataBase;
using morvellattice::ModelData;
using writertest::fixtureTemplate;
using writertest::Workspace;
using writertest::Written;

namespace {

// The search string includes both quotes, so a longer name cannot match and case counts. The
// result runs from name=" to the end of that line, without the "<item " before it, which is why
// the expected strings in the tests start at name=. The first match in the text wins. An empty
// array means the name was not found.
QByteArray itemLine(const QByteArray& text, const char* name) {
    const int from = text.indexOf(QByteArray("name=\"") + name + "\"");
    if (from < 0) return QByteArray();
    return text.mid(from, text.indexOf('\n', from) - from);
}

} // namespace

// Codes 0 and 7 both give "Invalid Model", and the write still succeeds. An unknown type is thus a
// text in the file and not an error.
TEST(ModelPages, modelTypeTexts) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{1, "cube"}, {2, "lop bench"}, {0, "Invalid Model"}, {7, "Invalid Model"}};
    for (const auto& c : cases) {
        Workspace ws;
        ModelData model;
        model.modelType = c.code;
        const Written w = ws.write(model);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(QByteArray("name=\"modeltype\" type=\"string\">") + c.text + "</item>", itemLine(w.text, "modeltype"))
            << c.code;
    }
}

// The model is written to text, parsed into the tree of a DataBase, and read into a fresh
// ModelData by the page readers. Neighbouring values differ, so two swapped items show up as a
// mismatch.
TEST(ModelPages, roundTripThroughThePageReaders) {
    ModelData model;
    model.modelType = 2;
    model.mpiDomain = QStringLiteral("OtherDomain");
    model.mpiDomainCommunicator = QStringLiteral("OtherCommunicator");
    model.referencePoint = DVect3(512000.25, 6500000.5, -1200.0);
    model.azimuth = 17.5;
    model.springModel = QStringLiteral("Flat Joint Model");
    // These are the UTF-8 bytes of a name with one non-ASCII letter. They must pass through the
    // XML text and back unchanged.
    model.material = "Gr\xc3\xbcn";
    model.length = 120.0;
    model.height = 60.0;
    model.width = 30.0;
    model.stress = DVect3(41.0, 46.0, 61.0);
    model.stressTop = DVect3(39.0, 44.0, 59.0);
    model.sigma1 = DVect3(61.0, 10.0, 80.0);
    model.sigma2 = DVect3(46.0, 100.0, 5.0);
    model.sigma3 = DVect3(41.0, 190.0, 10.0);
    model.sigma1Gradient = 0.0226;
    model.sigma2Gradient = 0.0181;
    model.sigma3Gradient = 0.0163;
    model.userNotes = QStringLiteral("two\nlines");
    // The angle brackets have to be escaped on writing, otherwise the parser would take them for
    // an element. The line break in the notes above must survive as text in the same way.
    model.fileInformation = QStringLiteral("<info>");

    Workspace ws;
    const Written w = ws.write(model);
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    DataBase db;
    morvellattice::DbWriter tree(&db.root);
    morvellattice::XmlReader reader(tree);
    ASSERT_TRUE(reader.parse(w.text)) << reader.errorText().toStdString();
    ModelData back;
    ASSERT_EQ(QString(), db.populateMainrockPage(&back));
    ASSERT_EQ(QString(), db.populateStressPage(&back));
    // The file information reader is called with the database reset and standing in "data". The
    // mainrock and stress readers before it are called straight after the parse, so the position
    // has to be set again here.
    db.reset();
    ASSERT_TRUE(db.enter(QStringLiteral("data")));
    ASSERT_TRUE(db.populateFileInformationPage(&back).isEmpty());

    EXPECT_EQ(2, back.modelType);
    EXPECT_EQ(model.mpiDomain, back.mpiDomain);
    EXPECT_EQ(model.mpiDomainCommunicator, back.mpiDomainCommunicator);
    // Ten significant digits: the reference point comes back to 1e-9 relative.
    EXPECT_NEAR(512000.25, back.referencePoint.x(), 1e-3);
    // In ten-digit form this is 6.500000500e+06, whose last digit is worth 0.001, so the bound of
    // 0.01 leaves room for rounding.
    EXPECT_NEAR(6500000.5, back.referencePoint.y(), 1e-2);
    EXPECT_EQ(-1200.0, back.referencePoint.z());
    EXPECT_EQ(17.5, back.azimuth);
    EXPECT_EQ(model.springModel, back.springModel);
    EXPECT_EQ(model.material, back.material);
    // Three separate fields are packed into vectors to compare them at once. With 120, 60 and 30 a
    // swapped pair fails.
    EXPECT_EQ(DVect3(120.0, 60.0, 30.0), DVect3(back.length, back.height, back.width));
    EXPECT_EQ(model.stress, back.stress);
    EXPECT_EQ(model.stressTop, back.stressTop);
    EXPECT_EQ(model.sigma1, back.sigma1);
    EXPECT_EQ(model.sigma2, back.sigma2);
    EXPECT_EQ(model.sigma3, back.sigma3);
    // Exact equality works because 0.0226 needs fewer than ten digits, so its written decimal text
    // parses to the same double.
    EXPECT_EQ(0.0226, back.sigma1Gradient);
    EXPECT_EQ(0.0181, back.sigma2Gradient);
    EXPECT_EQ(0.0163, back.sigma3Gradient);
    EXPECT_EQ(model.userNotes, back.userNotes);
    EXPECT_EQ(model.fileInformation, back.fileInformation);
}

TEST(ModelPages, onlyKnownNamesAreWritten) {
    QByteArray templ = fixtureTemplate();
    // A further group holding a Sigma2 and a boundary-like item; names are
    // compared exactly.
    templ.replace("<group name=\"Boundaries\"",
                  "<group name=\"Extra\"><group name=\"Sigma2\"><item name=\"magnitude\">0.0</item>"
                  "<item name=\"std deviation\">5.0</item></group><item name=\"azimuth \">kept</item>"
                  "</group>\n<group name=\"Boundaries\"");
    Workspace ws;
    ModelData model;
    model.sigma2 = DVect3(46.0, 100.0, 5.0);
    const Written w = ws.write(model, templ);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    // The offset keeps the searches below from being satisfied by items that stand before the
    // inserted group. The template's 0.0 and 5.0 under Sigma2 are both overwritten from the model,
    // although the group stands in a foreign place, while "azimuth " with its trailing blank keeps
    // its text.
    const int extra = w.text.indexOf("<group name=\"Extra\">");
    ASSERT_GE(extra, 0);
    EXPECT_NE(-1, w.text.indexOf("<item name=\"magnitude\">4.600000000e+01</item>", extra));
    EXPECT_NE(-1, w.text.indexOf("<item name=\"std deviation\">0.000000000e+00</item>", extra));
    EXPECT_NE(-1, w.text.indexOf("<item name=\"azimuth \">kept</item>", extra));
    EXPECT_EQ(QByteArray("name=\"Azimuth\" type=\"double\">kept</item>"), itemLine(w.text, "Azimuth"));
    EXPECT_EQ(QByteArray("name=\"free x0-bound (West face)\" type=\"bool\" hint=\"define the lower x-boundary as "
                         "free\">no</item>"),
              itemLine(w.text, "free x0-bound (West face)"));
    // Empty notes leave the item without text.
    EXPECT_EQ(QByteArray("name=\"user notes\" type=\"string\"/>"), itemLine(w.text, "user notes"));
}

TEST(ModelPages, cutTemplateGivesThePageText) {
    const struct {
        const char* what;
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"no mainrock", "<page name=\"mainrock\">", "<page name=\"Mainrock\">",
         "Invalid config file. Unable to retrieve 'mainrock' node from model"},
        {"no mainrock properties", "<page name=\"mainrock\">\n            <properties>",
         "<page name=\"mainrock\">\n            <property>",
         "Invalid config file. Unable to retrieve 'mainrock/properties' node from model"},
        {"no stress", "<page name=\"stress\">", "<page name=\"stresses\">",
         "Invalid config file. Unable to retrieve 'stress' node from model"},
        {"no file information", "<page name=\"file information page\">", "<page name=\"file information\">",
         "Invalid config file. Unable to retrieve 'file information page' node from model"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray templ = fixtureTemplate();
        // A replace without a match changes nothing, so this stops a case whose search text no
        // longer fits the fixture. The second case spans a line break and depends on the fixture's
        // indentation.
        ASSERT_GE(templ.indexOf(c.from), 0);
        templ.replace(c.from, c.to);
        // Only the second case renames an opening tag. Its closing tag, the first one after that
        // page's start, must follow, or the template would no longer be well-formed XML.
        if (QByteArray(c.to).endsWith("<property>")) {
            const int at = templ.indexOf("</properties>", templ.indexOf(c.to));
            templ.replace(at, int(qstrlen("</properties>")), "</property>");
        }
        Workspace ws;
        ModelData model;
        const Written w = ws.write(model, templ);
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(QString::fromLatin1(c.error), w.error);
        EXPECT_FALSE(QFile::exists(ws.path(QStringLiteral("out.xml")))) << "nothing saved";
    }

    // A stress page whose properties hold nothing.
    QByteArray templ = fixtureTemplate();
    const int from = templ.indexOf("<properties>", templ.indexOf("<page name=\"stress\">"));
    // The end offset includes the closing tag, so the whole block becomes one empty element. The
    // page and its properties are then found and only the group is missing, which is why the
    // message names the third level. Its trailing blank is part of the comparison.
    const int to = templ.indexOf("</properties>", from) + int(qstrlen("</properties>"));
    templ.replace(from, to - from, "<properties/>");
    Workspace ws;
    ModelData model;
    const Written w = ws.write(model, templ);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(QStringLiteral("Invalid config file. Unable to retrieve 'stress/properties/group' node from model "),
              w.error);
}
