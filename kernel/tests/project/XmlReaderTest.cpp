// The XML reader: the root decides format and version, the version handlers
// build the tree, and every failure ends the parse with one reported error.

#include "ProjectTestSupport.h"

#include "core/Kernel.h"
#include "morvel/IKernelOutput.h"
#include "project/DataBase.h"

#include <QBuffer>
#include <QTemporaryDir>

using morvellattice::Data;
using morvellattice::DbWriter;
using morvellattice::XmlReader;

namespace {

// Expected dump of template-v2.xml, also used by the file-reading test. Each level indents by two
// spaces, the number in brackets is the node's type, and " = " appears only when there is a value,
// as sxx and syy show. Attributes that are kept appear as child nodes of type 32.
const char* const kTemplateTree = "DUVoduruded (1)\n"
                                  "  version (32) = 2.0.0\n"
                                  "  data (16)\n"
                                  "    mainrock (17)\n"
                                  "      properties (15)\n"
                                  "        modeltype (3) = cube\n"
                                  "        reference point (8) = 0.0,0.0,0.0\n"
                                  "          xyz (32) = x,y,z\n"
                                  "          hint (32) = Origin of the model\n"
                                  "        active anisotropy (5) = Yes\n"
                                  "        density (7) = 890\n"
                                  "        porosity (7) = 0.1\n"
                                  "        tensile strength (7) = 1e6\n"
                                  "        Stress (9)\n"
                                  "          sxx (7) = 12.5\n"
                                  "          syy (7)\n"
                                  "        fluid (9)\n"
                                  "          prototype (32) = yes\n"
                                  "          viscosity (7) = 1e-3\n"
                                  "    page (17)\n"
                                  "    rocks (10)\n"
                                  "      rock (4) = granite\n"
                                  "        table (32) = rocks\n";

// One document and everything its parse must give. Version and tree are compared for failures as
// well, since a failed parse keeps what it had read up to the error.
struct Case {
    const char* what;
    QByteArray document;
    bool ok;
    const char* version;
    const char* tree;
    const char* error; // the handler's or the parser's message; empty when ok
    // Counted from 1, and not looked at when ok is true.
    int errorLine;
    // Can differ from version: the file with version 3.0.0 is refused while the reader's version
    // still reads 1.0.0, but the error text names 3.0.0. The default lets the successful rows
    // leave it out.
    const char* stated = ""; // the format version a failure's text names; empty: unknown
};

QByteArray file(const char* name) { return projecttest::fixture(QString::fromLatin1(name)); }

// Replaces every occurrence, so the searched text must occur only where a change is wanted. The
// result owns its characters, and a caller that takes c_str() from it has to keep it alive.
std::string replaced(const char* tree, const char* from, const char* to) {
    return QString::fromUtf8(tree).replace(QString::fromUtf8(from), QString::fromUtf8(to)).toStdString();
}

} // namespace

TEST(XmlReader, readsEachRootVersionAndElementAsTheFormatSays) {
    // Held in a variable because the table stores a bare pointer to its characters, which must
    // stay valid until the loop has ended.
    const std::string v1Tree = replaced(kTemplateTree, "2.0.0", "1.0.0");
    // A missing or empty version goes to the legacy handler, which reports 1.0 and drops
    // attributes. The root lop matches in any case and with hyphens, while Veltaconfig must match
    // exactly. If the root is refused, the tree stays untouched and dumps as " (0)"; a later error
    // leaves the nodes built before it. Text is trimmed only at its ends, and the pieces around a
    // child element are joined, so "before" and "after" become "beforeafter".
    const Case cases[] = {
        {"current format", file("template-v2.xml"), true, "2.0.0", kTemplateTree, "", 0},
        {"version 1.0.0 reads alike", file("template-v1.xml"), true, "1.0.0", v1Tree.c_str(), "", 0},
        {"no version: legacy handler", file("no-version.xml"), true, "1.0",
         "DUVoduruded (7)\n"
         "  model (7)\n"
         "    page (7)\n"
         "      density (7) = 890\n",
         "", 0},
        {"empty version: legacy handler", "<DUVoduruded version=\"\"><a x=\"1\">t</a></DUVoduruded>", true, "1.0",
         "DUVoduruded (7)\n  a (7) = t\n", "", 0},
        {"legacy root", file("legacy-veltaconfig.xml"), true, "1.0",
         "Veltaconfig (7)\n"
         "  geometry (7)\n"
         "    width (7) = 10\n"
         "    height (7) = 20\n",
         "", 0},
        {"lop in capitals", "<LOP><x>1</x></LOP>", true, "1.0", "LOP (7)\n  x (7) = 1\n", "", 0},
        {"lop mixed case", "<Lop/>", true, "1.0", "Lop (7)\n", "", 0},
        {"lop with hyphens", "<l-o-p/>", true, "1.0", "l-o-p (7)\n", "", 0},
        {"other root", file("other-root.xml"), false, "1.0.0", " (0)\n", "This file is not a DUVoduruded file.", 2, ""},
        {"Veltaconfig compared exactly", "<veltaconfig/>", false, "1.0.0", " (0)\n",
         "This file is not a DUVoduruded file.", 1, ""},
        {"version 3.0.0", file("bad-version.xml"), false, "1.0.0", " (0)\n", "Version invalid", 2, "3.0.0"},
        {"unknown element keeps the nodes before it", file("unknown-element.xml"), false, "2.0.0",
         "DUVoduruded (1)\n"
         "  version (32) = 2.0.0\n"
         "  data (16)\n"
         "    mainrock (17)\n",
         "Unknown element <float>", 5, "2.0.0"},
        {"attribute spelled Name", file("unknown-attribute.xml"), false, "2.0.0",
         "DUVoduruded (1)\n"
         "  version (32) = 2.0.0\n"
         "  data (16)\n",
         "Unknown attribute <Name>", 4, "2.0.0"},
        {"text belongs to the element it stands in", file("stray-text.xml"), true, "2.0.0",
         "DUVoduruded (1)\n"
         "  version (32) = 2.0.0\n"
         "  outer (9) = beforeafter\n"
         "    inner (7) = value\n"
         "  blank (7)\n",
         "", 0},
        {"type attribute dropped on other elements",
         "<DUVoduruded version=\"2.0.0\"><page name=\"p\" type=\"bool\" hint=\"h\"/></DUVoduruded>", true, "2.0.0",
         "DUVoduruded (1)\n  version (32) = 2.0.0\n  p (17)\n    hint (32) = h\n", "", 0},
        {"item with an empty type", "<DUVoduruded version=\"2.0.0\"><item type=\"\">3</item></DUVoduruded>", true,
         "2.0.0", "DUVoduruded (1)\n  version (32) = 2.0.0\n  double (7) = 3\n", "", 0},
        {"entities and CDATA in values",
         "<DUVoduruded version=\"2.0.0\"><item name=\"a&amp;b\"> x &lt; <![CDATA[<y>]]> z </item></DUVoduruded>", true,
         "2.0.0", "DUVoduruded (1)\n  version (32) = 2.0.0\n  a&b (7) = x < <y> z\n", "", 0},
        {"mismatched end tag", file("mismatched-tag.xml"), false, "2.0.0",
         "DUVoduruded (1)\n"
         "  version (32) = 2.0.0\n"
         "  data (16)\n"
         "    mainrock (17)\n",
         "Opening and ending tag mismatch.", 5, "2.0.0"},
        {"empty file", file("empty.xml"), false, "1.0.0", " (0)\n", "Premature end of document.", 1, ""},
        {"truncated after the root start", "<DUVoduruded version=\"2.0.0\"><model name=\"data\">", false, "2.0.0",
         "DUVoduruded (1)\n  version (32) = 2.0.0\n  data (16)\n", "Premature end of document.", 1, "2.0.0"},
        {"second root", "<DUVoduruded version=\"2.0.0\"/><page/>", false, "2.0.0",
         "DUVoduruded (1)\n  version (32) = 2.0.0\n", "Extra content at end of document.", 1, "2.0.0"},
        {"undeclared namespace prefix", "<DUVoduruded version=\"2.0.0\"><x:page/></DUVoduruded>", false, "2.0.0",
         "DUVoduruded (1)\n  version (32) = 2.0.0\n", "Namespace prefix 'x' not declared", 1, "2.0.0"},
    };
    for (const Case& c : cases) {
        // Adds the row's description to every failure message below, as the checks themselves do
        // not name the row.
        SCOPED_TRACE(c.what);
        const projecttest::Parsed p = projecttest::parse(c.document);
        // These checks do not stop the test, so one wrong row does not hide the rows after it.
        EXPECT_EQ(c.ok, p.ok);
        EXPECT_EQ(QString::fromLatin1(c.version), p.version);
        EXPECT_EQ(std::string(c.tree), projecttest::dump(p.root));
        if (c.ok) {
            EXPECT_EQ(QString(), p.error);
        } else {
            // Looks at the first character of stated: an empty string means that the text must
            // speak of an unknown version.
            const QString file = *c.stated ? QStringLiteral("Project file of format version %1").arg(c.stated)
                                           : QStringLiteral("Project file of unknown format version");
            const QString head = QStringLiteral("%1: parse error at line %2, column ").arg(file).arg(c.errorLine);
            EXPECT_TRUE(p.error.startsWith(head)) << p.error.toStdString();
            // The leading colon and space make sure that the expected text is the whole message
            // and not just the tail of a longer one.
            EXPECT_TRUE(p.error.endsWith(QStringLiteral(": ") + QString::fromLatin1(c.error))) << p.error.toStdString();
        }
    }
}

TEST(XmlReader, crLfAndCrLineEndsReadAsLf) {
    for (const char* name : {"template-v2.xml", "stray-text.xml", "utf8-names.xml"}) {
        SCOPED_TRACE(name);
        const QByteArray lf = file(name);
        // The replacements below need a fixture with bare LF line ends. With CRLF already in the
        // file, the first would produce CR CR LF and the comparison would test something else.
        ASSERT_FALSE(lf.contains('\r'));
        const projecttest::Parsed a = projecttest::parse(lf);
        // Works on a copy, because replace changes the array in place and lf is needed again for
        // the CR variant.
        const projecttest::Parsed b = projecttest::parse(QByteArray(lf).replace("\n", "\r\n"));
        const projecttest::Parsed c = projecttest::parse(QByteArray(lf).replace("\n", "\r"));
        // The comparisons mean something only if the LF form parses; two failed parses could give
        // equal trees.
        ASSERT_TRUE(a.ok);
        EXPECT_TRUE(b.ok);
        EXPECT_TRUE(c.ok);
        EXPECT_EQ(projecttest::dump(a.root), projecttest::dump(b.root));
        EXPECT_EQ(projecttest::dump(a.root), projecttest::dump(c.root));
    }
    // Line ends inside a value are one LF each.
    const projecttest::Parsed v =
        projecttest::parse("<DUVoduruded version=\"2.0.0\"><item name=\"n\">a\r\nb\rc</item></DUVoduruded>");
    ASSERT_TRUE(v.ok);
    // CR LF counts as one line end and a lone CR as another, so "a\r\nb\rc" has two line ends and
    // not three.
    EXPECT_EQ(QStringLiteral("a\nb\nc"), v.root.child(QStringLiteral("n"))->value);
}

TEST(XmlReader, textIsUtf8EndToEnd) {
    // These literals must match the names and values in utf8-names.xml character for character, so
    // the fixture and the two strings change together.
    const QString group = QStringLiteral("Flüssigkeit Ø");
    const QString well = QStringLiteral("Süd-Ost №3 井");
    morvellattice::DataBase db;
    // The writer fills the tree below db.root, so the database calls further down read what the
    // parser has just built.
    DbWriter writer(&db.root);
    XmlReader reader(writer);
    ASSERT_TRUE(reader.parse(file("utf8-names.xml")));
    // Each call moves the database's current place one level down, and the next name is looked up
    // from there. The order is therefore the path in the file, and a failed step ends the test.
    ASSERT_TRUE(db.enter(QStringLiteral("data")));
    ASSERT_TRUE(db.enter(QStringLiteral("fluids")));
    ASSERT_TRUE(db.enter(QStringLiteral("properties")));
    ASSERT_TRUE(db.enter(group));
    QString value, type, name;
    ASSERT_TRUE(db.find(QStringLiteral("Bohrloch-Nr."), value, type));
    EXPECT_EQ(well, value);
    EXPECT_EQ(QStringLiteral("string"), type);
    // Reads the name of the current node. It is still the group entered above, so find has looked
    // up the item without moving into it.
    db.name(name);
    EXPECT_EQ(group, name);

    // A declared Latin-1 file is decoded as declared.
    QByteArray latin1("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><DUVoduruded version=\"2.0.0\">"
                      "<item name=\"x\">S\xfc"
                      "d</item></DUVoduruded>");
    // The byte fc is ü in Latin-1 but not valid by itself in UTF-8, so the right value shows that
    // the declared encoding was used. The literal above is split after that byte because the
    // following d would otherwise be read as part of the hex escape.
    const projecttest::Parsed p = projecttest::parse(latin1);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(QStringLiteral("Süd"), p.root.child(QStringLiteral("x"))->value);

    // Bytes that are no UTF-8 are a parse error, not a silently mangled name.
    EXPECT_FALSE(projecttest::parse("<DUVoduruded version=\"2.0.0\"><item name=\"S\xfc\"/></DUVoduruded>").ok);
}

TEST(XmlReader, readsFilesAndDevices) {
    // The writer is given a pointer to this tree, so the tree is declared first and outlives both
    // writer and reader.
    Data root;
    DbWriter writer(&root);
    XmlReader reader(writer);
    EXPECT_TRUE(reader.parseFile(projecttest::fixturePath(QStringLiteral("template-v2.xml"))));
    EXPECT_EQ(std::string(kTemplateTree), projecttest::dump(root));

    // Every input gets its own tree, writer and reader, so that nothing from the earlier parse can
    // show up in this one.
    Data other;
    DbWriter w2(&other);
    XmlReader missing(w2);
    EXPECT_FALSE(missing.parseFile(projecttest::fixturePath(QStringLiteral("no-such-file.xml"))));
    // The error text has to name the file that could not be read.
    EXPECT_TRUE(missing.errorText().contains(QStringLiteral("no-such-file.xml"))) << missing.errorText().toStdString();
    // The cast selects the overload for devices. A null device must make the parse return false
    // instead of being read from.
    EXPECT_FALSE(missing.parse(static_cast<QIODevice*>(nullptr)));

    Data third;
    DbWriter w3(&third);
    XmlReader fromDevice(w3);
    // QBuffer reads from this very array and does not copy it, so the array has to live as long as
    // the buffer.
    QByteArray bytes = file("no-version.xml");
    QBuffer buffer(&bytes);
    // The test opens the device itself before handing it to the reader.
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fromDevice.parse(&buffer));
    // The fixture has no version attribute, so the version shows that the device's content went to
    // the legacy handler.
    EXPECT_EQ(QStringLiteral("1.0"), fromDevice.version());
}

namespace {

// Collects the kernel's messages by kind and in order of arrival, so a test can check their number
// as well as their text. The lists grow until a test clears them; progress and wait notices are
// dropped.
class RecordingOutput : public morvel::IKernelOutput {
public:
    void information(const QString& t) override { informations << t; }
    void warning(const QString& t) override { warnings << t; }
    void error(const QString& t) override { errors << t; }
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
    QStringList informations, warnings, errors;
};

} // namespace

TEST(XmlReader, reportsEachFailureOnceThroughTheKernel) {
    // Declared before the kernel, which gets a pointer to it: locals are destroyed in reverse
    // order, so the output outlives the kernel.
    RecordingOutput output;
    morvellattice::Kernel kernel;
    kernel.setOutput(&output);
    kernel.logActive(true);

    // A successful parse must leave the error list empty. The parse call is not given the kernel,
    // yet its failures below have to arrive there.
    const projecttest::Parsed good = projecttest::parse(file("template-v2.xml"));
    EXPECT_TRUE(good.ok);
    EXPECT_TRUE(output.errors.isEmpty());

    for (const char* name : {"unknown-attribute.xml", "bad-version.xml", "mismatched-tag.xml", "empty.xml"}) {
        // Both records accumulate, so they are emptied for each file. Otherwise the second file
        // would be compared with two entries.
        output.errors.clear();
        kernel.resetLog();
        const projecttest::Parsed p = projecttest::parse(file(name));
        EXPECT_FALSE(p.ok) << name;
        // Comparing with a list of one entry checks two things at once: the error arrived exactly
        // once, and its text is the one the reader returned.
        EXPECT_EQ(QStringList{p.error}, output.errors) << name;
        // The kernel's own log must hold the same single entry, with no second copy and no extra
        // line.
        EXPECT_EQ(QStringList{p.error}, kernel.log()) << name;
    }
    // Takes the local output away from the kernel before both go out of scope.
    kernel.setOutput(nullptr);
}
