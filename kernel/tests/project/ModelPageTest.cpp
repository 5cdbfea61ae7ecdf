// The mainrock and stress pages and the order of the page readers: item
// conversions, the MPI class defaults, the Sigma groups, the messages that
// end the reading, the named history pages of 1.0.0 files and the table
// conversion to field units at the end.

#include "PagesBTestSupport.h"

#include "model/ImportedJointSets.h"
#include "model/ModelData.h"
#include "project/TableSchemas.h"
#include "study/BatchSimulation.h"

using morvellattice::BatchSimulation;
using morvellattice::DataBase;
using morvellattice::ModelData;

namespace {

// Name and value go into the markup unescaped, so a caller must pass text that is already valid
// XML. The type is "string" even for numbers: every value reaches the readers as text, and turning
// it into a number is part of what the tests check.
QByteArray item(const char* name, const char* value) {
    return QByteArray("<item name=\"") + name + "\" type=\"string\">" + value + "</item>";
}

QByteArray mainrock(const QByteArray& items) {
    return "<page name=\"mainrock\"><properties>" + items + "</properties></page>";
}

// The Sigma groups are passed inside items, because they are nested in the "Stress" group. What is
// passed as after lands behind that group but still inside the page's properties.
QByteArray stress(const QByteArray& items, const QByteArray& after = QByteArray()) {
    return "<page name=\"stress\"><properties><group name=\"Stress\">" + items + "</group>" + after +
           "</properties></page>";
}

QByteArray document(const QByteArray& body, const char* version = "2.0.0") {
    return projecttest::modelDocument(body, version);
}

// populateModelData on a parsed document, as the loader calls it; a
// refused value comes last, after "refused: ".
QStringList readModel(ModelData& m, const QByteArray& doc, BatchSimulation* batch = nullptr) {
    projecttest::Parsed p = projecttest::parse(doc);
    // A non-fatal check, since the ASSERT macros of GoogleTest need a function returning void.
    // After a parse failure the call still goes on with whatever root was parsed.
    EXPECT_TRUE(p.ok) << p.error.toStdString();
    DataBase db;
    db.root = p.root;
    db.version = p.version;
    // Stands in when the caller passes no batch, and must live until populateModelData returns
    // because it may be the object handed over.
    BatchSimulation local;
    QStringList messages = db.populateModelData(&m, batch ? *batch : local, nullptr);
    // Read after populateModelData, which sets it. A test that compares the whole list therefore
    // also proves that nothing was refused.
    if (!db.refusedValue().isEmpty()) messages << QStringLiteral("refused: ") + db.refusedValue();
    return messages;
}

const QByteArray plainStress = stress(item("xx-Stress", "1"));
// A wells page without wells: a model without wells on purpose.
const QByteArray noWells = "<page name=\"boreholes\"><properties/></page>";

TEST(MainrockPage, ItemsIntoTheDescription) {
    ModelData m;
    // Set beforehand to a value the document does not contain, so that a reader writing a default
    // for the missing item would be noticed.
    m.azimuth = 99;
    // There is no wells page here, so the call ends in a refusal. The returned list is dropped
    // because the fields checked below come from the two pages read before that point.
    readModel(m, document(mainrock(item("modeltype", "Cube") + item("reference point", "1.5, -2") +
                                   item("material", "Gr\xc3\xa4nit") + item("spring model", "Linear") +
                                   item("length (L)", "10") + item("width (W)", " 20 ") + item("height (H)", "25") +
                                   item("height (H)", "30") + item("unknown", "7")) +
                          plainStress));
    EXPECT_EQ(1, m.modelType);
    // Two components are enough: "1.5, -2" gives x = 1.5 and y = -2, the blank after the comma is
    // ignored and z becomes 0.
    EXPECT_EQ(DVect3(1.5, -2, 0), m.referencePoint);
    // The bytes are UTF-8 and must come through unchanged. In the literal the escape \xa4 ends
    // only because "n" is no hex digit; a following letter from a to f would be taken into it.
    EXPECT_EQ(std::string("Gr\xc3\xa4nit"), m.material);
    EXPECT_EQ(QStringLiteral("Linear"), m.springModel);
    EXPECT_EQ(10.0, m.length);
    // The file holds " 20 ", so blanks around a number are accepted.
    EXPECT_EQ(20.0, m.width);
    EXPECT_EQ(30.0, m.height);  // the later duplicate wins
    EXPECT_EQ(99.0, m.azimuth); // absent: kept
    EXPECT_EQ(QStringLiteral("SimpleRectangularDomain"), m.mpiDomain);
    EXPECT_EQ(QStringLiteral("DomainInterCommunicatorGhostNodes"), m.mpiDomainCommunicator);
}

// The model type is matched without regard to case: "cube" gives 1 and "LOP BENCH" gives 2, while
// "block" and empty text both give 0. An MPI item that is present but empty counts like a missing
// one, so the default class name is used.
TEST(MainrockPage, ModelTypeAndMpiClasses) {
    struct Case {
        const char* modelType;
        int code;
        // A null pointer leaves both MPI items out of the document, while "" writes them with an
        // empty value.
        const char* domain;
        const char* expectedDomain;
    } cases[] = {
        {"cube", 1, "", "SimpleRectangularDomain"},
        {"LOP BENCH", 2, "MyDomain", "MyDomain"},
        {"block", 0, nullptr, "SimpleRectangularDomain"},
        {"", 0, "", "SimpleRectangularDomain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelType);
        ModelData m;
        QByteArray items = item("modeltype", c.modelType);
        if (c.domain) items += item("mpi domain", c.domain) + item("mpi domain communicator", c.domain);
        readModel(m, document(mainrock(items) + plainStress));
        EXPECT_EQ(c.code, m.modelType);
        EXPECT_EQ(QString::fromLatin1(c.expectedDomain), m.mpiDomain);
        // The same text is written to both items, so a non-empty one is expected back in the
        // communicator too. The pointer is tested before it is dereferenced, as the "block" row
        // has none.
        EXPECT_EQ(QString::fromLatin1(c.domain && *c.domain ? c.domain : "DomainInterCommunicatorGhostNodes"),
                  m.mpiDomainCommunicator);
    }
}

TEST(StressPage, ProfileAndPrincipalStresses) {
    ModelData m;
    // Sigma2 has no gradient item in the document, so this value must survive the reading.
    m.sigma2Gradient = 7.0;
    const QByteArray sigma1 = "<group name=\"Sigma1\">" + item("magnitude", "30") + item("dip direction", "45") +
                              item("dip angle", "60") + item("gradient", "0.02") + item("std deviation", "5") +
                              "</group>";
    const QByteArray sigma2 =
        "<group name=\"Sigma2\">" + item("magnitude", "20") + item("dip direction", "90") + "</group>";
    readModel(m, document(mainrock(item("modeltype", "cube")) +
                          stress(item("xx-Stress", "1") + item("yy-Stress", "2") + item("zz-Stress", "3") +
                                 item("xx-Stress Top", "4") + item("yy-Stress Top", "5") + sigma1 + sigma2 +
                                 "<group name=\"Sigma3\"/>")));
    EXPECT_EQ(DVect3(1, 2, 3), m.stress);
    EXPECT_EQ(DVect3(4, 5, 0), m.stressTop); // no zz-Stress Top: 0
    // The group's items fill the vector in the order magnitude, dip direction, dip angle. A
    // component without an item becomes 0, whereas a gradient without an item keeps its former
    // value; the Sigma2 checks show both.
    EXPECT_EQ(DVect3(30, 45, 60), m.sigma1);
    EXPECT_EQ(0.02, m.sigma1Gradient);
    EXPECT_EQ(DVect3(20, 90, 0), m.sigma2); // no dip angle: 0
    EXPECT_EQ(7.0, m.sigma2Gradient);       // no gradient: kept
    // An empty group is accepted and gives a zero vector.
    EXPECT_EQ(DVect3(0, 0, 0), m.sigma3);
}

// Every way the two pages end the call: that message alone, no later page.
TEST(ModelPages, MessagesThatEndTheReading) {
    // Placed last in the documents that have a model node. If the reading went on past the error,
    // this well would show up in boreholes.
    const QByteArray well =
        "<page name=\"boreholes\"><properties><group name=\"b\">" + item("name", "W1") + "</group></properties></page>";
    const QByteArray rock = mainrock(item("modeltype", "cube"));
    struct Case {
        const char* name;
        QByteArray doc;
        const char* message;
        // True where mainrock/properties was found: the MPI default is then already stored when
        // the stress page fails. In the other rows the call ends before that and mpiDomain stays
        // empty.
        bool mpiDefaults;
    } cases[] = {
        {"no model node", "<?xml version=\"1.0\"?><DUVoduruded version=\"2.0.0\"/>",
         "Unable to obtain model from XML data", false},
        {"no mainrock", document(plainStress + well), "Unable to find 'mainrock' node in XML data", false},
        {"no mainrock properties", document("<page name=\"mainrock\"/>" + plainStress + well),
         "Unable to find 'mainrock/properties' node in XML data", false},
        {"no stress", document(rock + well), "Unable to find 'stress' node in XML data", true},
        {"no stress properties", document(rock + "<page name=\"stress\"/>" + well),
         "Unable to find 'stress/properties' node in XML data", true},
        {"no Stress group",
         document(rock + "<page name=\"stress\"><properties><group name=\"stress\"/></properties></page>" + well),
         "Unable to find 'stress/properties/group name = Stress' node in XML data", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData m;
        // Compares the whole list, so a second message or a refusal also fails the row. The last
        // row shows that the group name is case-sensitive: "stress" is not taken for "Stress".
        EXPECT_EQ(QStringList{QLatin1String(c.message)}, readModel(m, c.doc));
        EXPECT_TRUE(m.boreholes.empty());
        EXPECT_EQ(c.mpiDefaults, !m.mpiDomain.isEmpty());
    }
}

// A value that is not of its item's kind ends the reading with the item,
// its page and its record; no later page is read.
TEST(ModelPages, AValueNotOfItsKindEndsTheReading) {
    const QByteArray well =
        "<page name=\"boreholes\"><properties><group name=\"b\">" + item("name", "W1") + "</group></properties></page>";
    // The rows cover a plain number, one component of a vector, an item directly in "Stress" and
    // one in a nested group, where the record named is the inner "Sigma1". The value "3O" ends in
    // a letter, so a leading digit is not enough to pass as 3.
    struct Case {
        QByteArray body;
        const char* refusal;
    } const cases[] = {
        {mainrock(item("height (H)", "x")) + plainStress,
         "page 'mainrock': the item 'height (H)' has the value 'x', which is not a number."},
        {mainrock(item("reference point", "1,2,z")) + plainStress,
         "page 'mainrock': the item 'reference point' has the value '1,2,z', in which 'z' is not a number."},
        {mainrock(item("modeltype", "cube")) + stress(item("zz-Stress Top", "abc")),
         "page 'stress', record 'Stress': the item 'zz-Stress Top' has the value 'abc', which is not a number."},
        {mainrock(item("modeltype", "cube")) + stress("<group name=\"Sigma1\">" + item("magnitude", "3O") + "</group>"),
         "page 'stress', record 'Sigma1': the item 'magnitude' has the value '3O', which is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        ModelData m;
        const QStringList messages = readModel(m, document(c.body + well));
        // Calling last() on an empty list is not allowed, so the test stops here in that case.
        ASSERT_FALSE(messages.isEmpty());
        // Only the start and the end of the message are compared; the text between the line number
        // and the page name is left open. Messages gathered before the refusal are not checked
        // either.
        EXPECT_TRUE(messages.last().startsWith(QStringLiteral("refused: Line 2, "))) << messages.last().toStdString();
        EXPECT_TRUE(messages.last().endsWith(QString::fromUtf8(c.refusal))) << messages.last().toStdString();
        EXPECT_TRUE(m.boreholes.empty());
    }
}

// The statistical joint-set reader starts where the stress page left the
// cursor, also when "Stress" is not the last group of its page.
TEST(ModelPages, JointSetsAfterTheStressPage) {
    // The first round has nothing behind the "Stress" group, the second has two more groups that
    // the stress reader must step over before the next page can be found.
    for (const QByteArray& after : {QByteArray(), QByteArray("<group name=\"other\"/><group name=\"more\"/>")}) {
        ModelData m;
        const QStringList messages =
            readModel(m, document(mainrock(item("modeltype", "cube")) + stress(item("xx-Stress", "1"), after) +
                                  "<page name=\"jointsets\"><properties><group name=\"set\">" +
                                  item("description", "one") + "</group></properties></page>" +
                                  "<page name=\"DFN Joint Sets\"><properties><group name=\"d\">" +
                                  item("description", "two") + "</group></properties></page>" + noWells));
        // Both pages append to the same vector, in reader order. The size is asserted first
        // because the lines below index into it.
        ASSERT_EQ(2u, m.jointSets.size());
        EXPECT_EQ(std::string("one"), m.jointSets[0]->description);
        EXPECT_EQ(std::string("two"), m.jointSets[1]->description);
        // contains() compares whole entries, so this text must stay identical to the message in
        // the reader-order test below; with a different wording the check would pass without
        // testing anything.
        EXPECT_FALSE(messages.contains(QStringLiteral("Unable to find 'joinsets' node in XML data")));
    }
}

// The missing-page messages in reader order; a 1.0.0 file reads the eight
// one-kind history pages in place of "histories".
TEST(ModelPages, ReaderOrderAndHistoryPagesByVersion) {
    const QByteArray body = mainrock(item("modeltype", "cube")) + plainStress + noWells;
    // Every piece but the last ends in the separator; a lost one would merge two messages into one
    // entry. The wells page is part of the body and so has no entry here.
    const QStringList inOrder =
        QStringLiteral(
            "Unable to find 'joinsets' node in XML data|Unable to find 'seams' node in XML data|"
            "Unable to find 'dxf seams' node in XML data|Unable to find 'Resolution Spec' node in XML data|"
            "Unable to find 'Depletion Spec' node in XML data|Unable to find 'fluids' node in XML data|"
            "Unable to find 'well trajectory page' node in XML data|"
            "Unable to find 'proppant' page in XML data|Unable to find 'Simulation Sequence Page' node in XML data|"
            "Unable to find 'histories' node in XML data|Unable to find 'File information' page in XML data|"
            "Unable to find 'Solution' page in XML data|Unable to find DFN 'joinsets' node in XML data|"
            "Unable to find Fracman 'joinsets' node in XML data|Unable to find Retangular 'joinsets' node in XML data|"
            "Unable to find DXF 'joinsets' node in XML data|Unable to find 'Batch Simulation' node in XML data")
            .split(QLatin1Char('|'));
    ModelData m2, m1;
    const QStringList v2 = readModel(m2, document(body));
    const QStringList v1 = readModel(m1, document(body, "1.0.0"));
    EXPECT_EQ(inOrder, v2);
    EXPECT_FALSE(v1.contains(QStringLiteral("Unable to find 'histories' node in XML data")));
    const int x = v1.indexOf(QStringLiteral("Unable to find 'x-velocity history' node in XML data"));
    // indexOf gives -1 when the message is missing, and the offsets below would then point at
    // unrelated entries.
    ASSERT_GE(x, 0);
    EXPECT_EQ(QStringLiteral("Unable to find 'y-velocity history' node in XML data"), v1.value(x + 1));
    // The eighth of the history pages, seven places after the first. value() returns an empty
    // string past the end, so a short list fails the comparison instead of reading out of range.
    EXPECT_EQ(QStringLiteral("Unable to find 'calibration force history' node in XML data"), v1.value(x + 7));
    // One "histories" message is replaced by eight: 17 entries become 17 - 1 + 8 = 24.
    EXPECT_EQ(v2.size() + 7, v1.size());
}

// A model without its wells page is refused, naming the model node's line:
// it would build a model without wells. A page with no borehole is read.
TEST(ModelPages, aModelWithoutItsBoreholesPageIsRefused) {
    const QByteArray body = mainrock(item("modeltype", "cube")) + plainStress;
    ModelData without, with;
    // The text is expected twice, once as an ordinary message and once as the refused value that
    // readModel appends. No message about the missing joint-set page or any later one may stand
    // beside it.
    EXPECT_EQ(QStringList({"Line 2, model 'data': there is no page 'boreholes' (the wells of the model); the project "
                           "is not read.",
                           "refused: Line 2, model 'data': there is no page 'boreholes' (the wells of the model); the "
                           "project is not read."}),
              readModel(without, document(body)));
    const QStringList messages = readModel(with, document(body + noWells));
    // The list is not empty, since the other pages are still missing. Joining it lets one search
    // cover all entries.
    EXPECT_FALSE(messages.join('|').contains(QLatin1String("refused"))) << messages.join('|').toStdString();
    EXPECT_TRUE(with.boreholes.empty());
}

// The tables, held in SI in the file, are converted once at the end when
// the Solution page asks for field units.
TEST(ModelPages, TablesConvertedToFieldUnits) {
    auto read = [](const char* fieldUnits) {
        ModelData m;
        morvellattice::MaterialProperty rock;
        rock.youngsModulus = 2e10;
        // The document holds no material table, so the entry is put in beforehand and must still
        // be there when the conversion runs at the end of the call.
        m.materials["rock"] = rock;
        readModel(m, document(mainrock(item("modeltype", "cube")) + plainStress + noWells +
                              "<page name=\"Solution\"><properties>" + item("use field units", fieldUnits) +
                              "</properties></page>"));
        return m;
    };
    const ModelData si = read("no");
    const ModelData field = read("yes");
    // Converts a copy of the SI result exactly once, in place. A loader that converted twice would
    // not match it.
    ModelData expected = si;
    morvellattice::schema::convertTableUnits(expected, true);
    EXPECT_EQ(2e10, si.materials.at("rock").youngsModulus);
    // Without this check the comparison below would also pass if neither side had been converted
    // at all.
    EXPECT_NE(2e10, field.materials.at("rock").youngsModulus);
    EXPECT_DOUBLE_EQ(expected.materials.at("rock").youngsModulus, field.materials.at("rock").youngsModulus);
}

} // namespace
