// The project document: template lookup, error texts, the saved format and
// the shared DOM operations of the table and page writers.

#include "WriterTestSupport.h"

#include "model/Distribution.h"
#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"
#include "projectwriter/ProjectXmlFormat.h"

#include <QDomDocument>
#include <QTextStream>

using morvellattice::Distribution;
using morvellattice::FluidProperty;
using morvellattice::HfData2File;
using morvellattice::ModelData;
using writertest::fixtureTemplate;
using writertest::Workspace;
using writertest::Written;

namespace {

// Changes the first occurrence alone, in a copy of the text. A missing search text is recorded as
// a test failure that names it, so a case does not pass unnoticed on a template that was not
// changed.
QByteArray replaced(QByteArray text, const char* from, const char* to) {
    const int at = text.indexOf(from);
    EXPECT_GE(at, 0) << from;
    return text.replace(at, int(qstrlen(from)), to);
}

// A small model with a record in one table and every value of the model
// pages set.
ModelData smallModel() {
    // These values are tied to small-model.golden.xml: a changed or added one needs the same
    // change there. The material "Shale" is just a name here, as the model's material table stays
    // empty.
    ModelData m;
    FluidProperty f;
    f.name = "Water";
    f.density = 1000.0;
    f.viscosity = 1.0e-3;
    m.fluids[f.name] = f;
    m.modelType = 2;
    m.mpiDomain = QStringLiteral("SimpleRectangularDomain");
    m.mpiDomainCommunicator = QStringLiteral("DomainInterCommunicatorGhostNodes");
    m.referencePoint = DVect3(1000.0, -250.5, 3000.0);
    m.azimuth = 30.0;
    m.springModel = QStringLiteral("Flat Joint Model");
    m.material = "Shale";
    m.length = 100.0;
    m.height = 50.0;
    m.width = 25.0;
    m.stress = DVect3(40.0, 45.0, 60.0);
    m.stressTop = DVect3(38.0, 43.0, 58.0);
    m.sigma1 = DVect3(60.0, 0.0, 90.0);
    m.sigma2 = DVect3(45.0, 120.0, 0.0);
    m.sigma3 = DVect3(40.0, 30.0, 0.0);
    m.sigma1Gradient = 0.0226;
    m.sigma2Gradient = 0.018;
    m.sigma3Gradient = 0.016;
    m.userNotes = QStringLiteral("Pad A, well 2 & 3");
    m.fileInformation = QStringLiteral("made by the writer test");
    return m;
}

} // namespace

// Compares whole files with stored ones, so a change in the format shows up here first.
TEST(ProjectDocument, smallProjectsGiveTheirGoldenFiles) {
    const struct {
        const char* golden;
        ModelData model;
    } cases[] = {{"empty-model.golden.xml", ModelData()}, {"small-model.golden.xml", smallModel()}};
    // The table is const, so each round works on its own copy of the model and in its own
    // workspace. A failed write ends the test at the ASSERT, before a comparison with the golden
    // file would add a misleading second message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        Workspace ws;
        ModelData model = c.model;
        const Written w = ws.write(model);
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        EXPECT_EQ(QString(), w.error);
        EXPECT_TRUE(writertest::matchesGolden(QString::fromLatin1(c.golden), w.text));
    }
}

// Both writes go to the same target, so the second one meets an existing file. Equal bytes show
// that it replaces the content instead of adding to it, and that nothing in the output depends on
// the run.
TEST(ProjectDocument, writingTwiceGivesTheSameBytes) {
    Workspace ws;
    ModelData model;
    FluidProperty f;
    f.name = "Brine";
    f.density = 1030.0;
    model.fluids[f.name] = f;
    const Written first = ws.write(model);
    const Written second = ws.write(model);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_EQ(first.text, second.text);
}

TEST(ProjectDocument, failuresGiveTheirTextAndKeepTheTarget) {
    const QByteArray fixture = fixtureTemplate();
    struct Case {
        const char* what;
        QByteArray templ;
        QString error; // %1 the target's path
    };
    // The first template is 34 characters long: 13 for the opening tag, 7 for <table> and 14 for
    // the closing tag, where the parser reports the mismatch. The renamed root and model have both
    // their tags replaced, since one alone would fail as malformed XML instead. The rock case
    // changes just a capital letter, because names are case-sensitive.
    const Case cases[] = {
        {"not XML", QByteArray("<DUVoduruded><table></DUVoduruded>"),
         QStringLiteral("DOM failed to load file '%1': tag mismatch, line 1, column 34")},
        {"other root", replaced(replaced(fixture, "<DUVoduruded", "<Project"), "</DUVoduruded", "</Project"),
         QStringLiteral("XML file %1 does not contain rootNode 'DUVoduruded")},
        {"no model", replaced(replaced(fixture, "<model name", "<modelx name"), "</model>", "</modelx>"),
         QStringLiteral("Invalid config file. Unable to retrieve 'Model' node from XML config file")},
        {"no rock table", replaced(fixture, "<table name=\"rock\">", "<table name=\"Rock\">"),
         QStringLiteral("Invalid config file. Unable to retrieve 'Rock/Material' node from XML config file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace ws;
        // Puts a known text at the target beforehand, so that the last check can tell an untouched
        // file from one that was emptied or partly written.
        ASSERT_TRUE(writertest::writeText(ws.path(QStringLiteral("out.xml")), "earlier"));
        ModelData model;
        const Written w = ws.write(model, c.templ);
        EXPECT_FALSE(w.ok);
        // Uses replace() and not arg(), as the last two texts hold no %1 and arg() would warn
        // about that. The QString copy is needed because replace() changes its object and the case
        // is const.
        EXPECT_EQ(QString(c.error).replace(QStringLiteral("%1"), ws.path(QStringLiteral("out.xml"))), w.error);
        EXPECT_EQ(QByteArray("earlier"), w.text);
    }
}

// Drives the writer directly in order to give it a template path that does not exist. What follows
// the colon is the system's own reason, so just the beginning of the message is compared.
TEST(ProjectDocument, missingTemplateIsReported) {
    Workspace ws;
    ModelData model;
    morvellattice::BatchSimulation batch;
    HfData2File writer(&model);
    writer.setTemplatePath(ws.path(QStringLiteral("absent.xml")));
    QFile file(ws.path(QStringLiteral("out.xml")));
    EXPECT_FALSE(writer.writeBd(&file, batch, nullptr));
    EXPECT_TRUE(writer.errorString().startsWith(
        QStringLiteral("Failed to copy config file from resources to file '%1': ").arg(file.fileName())))
        << writer.errorString().toStdString();
    // The failed copy must not leave an empty output file behind.
    EXPECT_FALSE(file.exists());
}

// A missing parent folder makes the opening fail without relying on file permissions, which may
// not bind a privileged user.
TEST(ProjectDocument, unwritableTargetIsReported) {
    Workspace ws;
    ModelData model;
    const Written w = ws.write(model, QByteArray(), QStringLiteral("no-such-folder/out.xml"));
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.error.startsWith(QStringLiteral("Cannot open file %1:\n").arg(ws.path("no-such-folder/out.xml"))))
        << w.error.toStdString();
}

// The ":/" prefix is Qt's mark for a path in the compiled-in resources rather than on disk.
TEST(ProjectDocument, templateLookupFallsBackToTheResource) {
    // No application object and no file beside the program: the resource.
    EXPECT_EQ(QStringLiteral(":/hf/hfconfig.xml"), HfData2File::defaultTemplatePath());
}

// Numbers carry one digit before the point and nine after it. 1/3 is therefore cut to
// 3.333333333e-01 and does not read back exactly, whereas values of at most ten digits do. The
// exponent has at least two digits and grows to three for 1.0e-300.
TEST(ProjectDocument, valueForms) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1010.0, "1.010000000e+03"}, {0.025, "2.500000000e-02"},     {0.0, "0.000000000e+00"},
        {-7e10, "-7.000000000e+10"}, {1.0e-300, "1.000000000e-300"}, {1.0 / 3.0, "3.333333333e-01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.text), HfData2File::doubleText(c.value)) << c.value;
    EXPECT_EQ(QStringLiteral("1.000000000e+00,-2.500000000e+00,0.000000000e+00"),
              HfData2File::vectorText(1.0, -2.5, 0.0));
    EXPECT_EQ(QStringLiteral("yes"), HfData2File::boolText(true));
    EXPECT_EQ(QStringLiteral("no"), HfData2File::boolText(false));
}

TEST(ProjectDocument, domOperations) {
    ModelData model;
    HfData2File w(&model);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray("<p><item name=\"a\">old<x/>tail</item><item name=\"b\"><x/></item>"
                                          "<item name=\"v\">1.5E+9<item name=\"std deviation\">0.0</item>"
                                          "<item name=\"distribution\">Gauss</item><item name=\"other\">k</item>"
                                          "</item></p>")));
    QDomElement p = doc.documentElement();

    // findNamedSibling moves the node it is given. After the failed search for "B" the node is
    // null, so the next search has to start again from the first child.
    QDomNode n = p.firstChild();
    HfData2File::findNamedSibling(n, QStringLiteral("B"));
    EXPECT_TRUE(n.isNull()) << "names compare case-sensitively";
    n = p.firstChild();
    HfData2File::findNamedSibling(n, QStringLiteral("b"));
    ASSERT_FALSE(n.isNull());

    // The first text child is replaced; an element without text gains one
    // after its child elements.
    QDomElement a = p.firstChildElement();
    w.setItemInt(a, -3);
    // The largest 32-bit unsigned value; a detour through a signed int would write -1.
    w.setItemUInt(n.toElement(), 4294967295u);
    QString s;
    QTextStream ts(&s);
    // With an indent of -1 Qt adds no whitespace, so the expected pieces can be searched for as
    // unbroken text.
    p.save(ts, -1);
    EXPECT_NE(-1, s.indexOf(QStringLiteral("<item name=\"a\">-3<x/>tail</item>")));
    EXPECT_NE(-1, s.indexOf(QStringLiteral("<item name=\"b\"><x/>4294967295</item>")));

    QDomNode v = p.firstChild();
    HfData2File::findNamedSibling(v, QStringLiteral("v"));
    w.setItemDistribution(v.toElement(), Distribution(2.0, 0.5, "Log-Normal"));
    // The stream still writes into s. Without the clear, a match could come from the earlier save.
    s.clear();
    p.save(ts, -1);
    EXPECT_NE(-1, s.indexOf(QStringLiteral("<item name=\"v\">2.000000000e+00<item name=\"std deviation\">"
                                           "5.000000000e-01</item><item name=\"distribution\">Log-Normal</item>"
                                           "<item name=\"other\">k</item></item>")))
        << s.toStdString();
}

TEST(ProjectDocument, textsAreEscapedAndReadBack) {
    Workspace ws;
    ModelData model;
    FluidProperty f;
    // The last two bytes are the UTF-8 form of one accented letter. The test looks for them
    // unchanged in the file, next to the escaped markup characters, and then parses the file to
    // get the original name back.
    f.name = "A&B <\"x\"> \xc3\xa9";
    model.fluids[f.name] = f;
    const Written w = ws.write(model);
    ASSERT_TRUE(w.ok);
    EXPECT_NE(-1, w.text.indexOf("<group name=\"A&amp;B &lt;&quot;x&quot;&gt; \xc3\xa9\">"));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(w.text));
    // Walks to the first group of the second element below the root, so it relies on the fluid
    // table standing there in the template.
    EXPECT_EQ(QString::fromUtf8(f.name.c_str()),
              doc.documentElement().firstChildElement().nextSiblingElement().firstChildElement().attribute(
                  QStringLiteral("name")));
}

TEST(ProjectDocument, declaredEncodingIsDroppedForUtf8) {
    Workspace ws;
    ModelData model;
    QByteArray templ = fixtureTemplate();
    templ.replace("<?xml version=\"1.0\" standalone=\"yes\"?>",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    const Written w = ws.write(model, templ);
    ASSERT_TRUE(w.ok);
    // XML without a declared encoding is read as UTF-8, so dropping the attribute does not change
    // how the text is understood.
    EXPECT_TRUE(w.text.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>\n<DUVoduruded version=\"2.0.0\">\n"));
}

TEST(ProjectDocument, distributionItemReadsBack) {
    // The template's "youngs modulus" item carries a spread; written with a
    // new distribution it is read back whole by the project reader.
    ModelData model;
    HfData2File w(&model);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray("<?xml version=\"1.0\"?><DUVoduruded version=\"2.0.0\">"
                                          "<item name=\"v\" type=\"double\">1.5E+9<item name=\"std deviation\" "
                                          "type=\"double\">0.0</item><item name=\"distribution\" type=\"list\" "
                                          "table=\"distribution\">Gauss</item></item></DUVoduruded>")));
    w.setItemDistribution(doc.documentElement().firstChildElement(), Distribution(7.0e10, 3.5e9, "Uniform"));
    const QByteArray text = morvellattice::projectXmlBytes(doc);
    // The item's own number stands after its child items, on the line that closes it, and the
    // indent is one blank per level.
    EXPECT_NE(-1, text.indexOf(" <item name=\"v\" type=\"double\">\n"
                               "  <item name=\"std deviation\" type=\"double\">3.500000000e+09</item>\n"
                               "  <item name=\"distribution\" type=\"list\" table=\"distribution\">Uniform</item>\n"
                               "  7.000000000e+10</item>\n"))
        << text.toStdString();

    morvellattice::Data root;
    morvellattice::DbWriter tree(&root);
    morvellattice::XmlReader reader(tree);
    ASSERT_TRUE(reader.parse(text));
    Distribution back;
    // An empty string means that the read succeeded; otherwise it would hold the error text. The
    // numbers fit into ten digits, so the comparison below can be exact.
    ASSERT_EQ(QString(), morvellattice::DataBase::readDistribution(root.children.last(), back, QStringLiteral("v")));
    EXPECT_EQ(Distribution(7.0e10, 3.5e9, "Uniform"), back);
}
