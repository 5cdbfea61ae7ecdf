// Building a tree from element events, replaying it, and writing it as XML.

#include "ProjectTestSupport.h"

#include "project/DbReader.h"
#include "project/XmlWriter.h"

#include <QTextStream>

using morvellattice::Data;
using morvellattice::DataWriter;
using morvellattice::DbReader;
using morvellattice::DbWriter;
using morvellattice::KW;
using morvellattice::XmlWriter;

namespace {

// Replays the tree as element events into the XML writer and returns the text, so the tests can
// compare whole documents or parse them again.
QString written(const Data& tree) {
    QString text;
    {
        // The inner scope ends the writer and then the stream before text is returned, so anything
        // either of them puts out on destruction is included.
        QTextStream stream(&text);
        XmlWriter writer(stream);
        DbReader(writer).read(&tree);
    }
    return text;
}

} // namespace

// The number in brackets in the dump is the kind of the node, so renumbering KW changes the
// expected text. Version and Hint are both stored with the kind 32.
TEST(DbWriter, firstElementBecomesTheRootAndAttributesLeadTheChildren) {
    Data root;
    // The writer fills the caller's node: the first element turns root itself into that element
    // instead of adding a child to it.
    DbWriter w(&root);
    EXPECT_TRUE(
        w.startElement(QStringLiteral("DUVoduruded"), KW::DUVoduruded, {{KW::Version, QStringLiteral("2.0.0")}}));
    EXPECT_TRUE(w.startElement(QStringLiteral("density"), KW::Double, {{KW::Hint, QStringLiteral("kg/m3")}}));
    // The text of an element arrives with its closing event and becomes its value; the dump leaves
    // out the equals sign when it is empty.
    EXPECT_TRUE(w.closeElement(QStringLiteral("890")));
    EXPECT_TRUE(w.startElement(QStringLiteral("page"), KW::Page, {}));
    EXPECT_TRUE(w.closeElement(QString()));
    // Closes the root. The text is not compared with the element's name; it simply becomes the
    // value of the root.
    EXPECT_TRUE(w.closeElement(QStringLiteral("ignored name check")));
    EXPECT_EQ("DUVoduruded (1) = ignored name check\n"
              "  version (32) = 2.0.0\n"
              "  density (7) = 890\n"
              "    hint (32) = kg/m3\n"
              "  page (17)\n",
              projecttest::dump(root));
    EXPECT_EQ(QString(), w.errstr());
}

TEST(DbWriter, refusesEventsOutsideTheOutermostElement) {
    Data root;
    DbWriter w(&root);
    // Nothing is open yet, so there is no element to close.
    EXPECT_FALSE(w.closeElement(QStringLiteral("x")));
    EXPECT_FALSE(w.errstr().isEmpty());
    EXPECT_TRUE(w.startElement(QStringLiteral("a"), KW::Group, {}));
    EXPECT_TRUE(w.closeElement(QString()));
    // Closing "a" finished the tree, and a tree has a single root, so a second outermost element
    // is refused and named in the error.
    EXPECT_FALSE(w.startElement(QStringLiteral("second"), KW::Group, {}));
    EXPECT_EQ(QStringLiteral("startElement failed writing element:  second"), w.errstr());
    EXPECT_FALSE(w.closeElement(QString()));
    // The refused events before and after "a" left no trace in the tree.
    EXPECT_EQ("a (9)\n", projecttest::dump(root));

    // Without a root there is nowhere to store the element; the call has to report this by
    // returning false.
    DbWriter noRoot(nullptr);
    EXPECT_FALSE(noRoot.startElement(QStringLiteral("a"), KW::Group, {}));
}

TEST(XmlWriter, writesTheReplayedTreeIndentedWithItemsOnOneLine) {
    // The expected file holds the exact output, including indentation and line ends, so any change
    // of layout in the writer needs a new fixture.
    const projecttest::Parsed p = projecttest::parse(projecttest::fixture(QStringLiteral("template-v2.xml")));
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(QString::fromUtf8(projecttest::fixture(QStringLiteral("template-v2.written.xml"))), written(p.root));
}

TEST(XmlWriter, chosenAttributesAndEmptyElements) {
    struct Case {
        Data node;
        const char* text;
    };
    // Of the two attributes, the hint is written and the type "int" is not: a Double gets no type
    // attribute, whatever its child says.
    Data withHint(QStringLiteral("depth"), KW::Double, QStringLiteral("5"));
    withHint.addChild(QStringLiteral("hint"), KW::Attribute, QStringLiteral("m"));
    withHint.addChild(QStringLiteral("type"), KW::Attribute, QStringLiteral("int"));
    // Bool and String items carry a type, Double items do not. A name that equals the type word is
    // left out, so the Bool named "bool" has just its type. A node without a value closes itself,
    // and the space after the last element is part of the output.
    const Case cases[] = {
        {Data(QStringLiteral("density"), KW::Double, QStringLiteral("890")),
         "<?xml version=\"1.0\" standalone=\"yes\"?>\n<item name=\"density\">890</item> "},
        {Data(QStringLiteral("active"), KW::Bool, QStringLiteral("yes")),
         "<?xml version=\"1.0\" standalone=\"yes\"?>\n<item name=\"active\" type=\"bool\">yes</item> "},
        {Data(QStringLiteral("bool"), KW::Bool, QStringLiteral("no")),
         "<?xml version=\"1.0\" standalone=\"yes\"?>\n<item type=\"bool\">no</item> "},
        {Data(QStringLiteral("properties"), KW::Properties),
         "<?xml version=\"1.0\" standalone=\"yes\"?>\n<properties/> "},
        {withHint, "<?xml version=\"1.0\" standalone=\"yes\"?>\n<item name=\"depth\" hint=\"m\">5</item> "},
        {Data(QStringLiteral("a<b"), KW::String, QStringLiteral("x & \"y\" < z")),
         "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
         "<item name=\"a&lt;b\" type=\"string\">x &amp; &quot;y&quot; &lt; z</item> "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromUtf8(c.text), written(c.node)) << c.text;
}

TEST(XmlWriter, writtenTextReadsBackToTheSameTree) {
    for (const char* name : {"template-v2.xml", "utf8-names.xml", "stray-text.xml"}) {
        const projecttest::Parsed first = projecttest::parse(projecttest::fixture(QString::fromLatin1(name)));
        ASSERT_TRUE(first.ok) << name;
        const projecttest::Parsed second = projecttest::parse(written(first.root).toUtf8());
        ASSERT_TRUE(second.ok) << name << ": " << second.error.toStdString();
        // Trees are compared rather than texts, because the writer may drop or reorder what does
        // not affect the content.
        EXPECT_EQ(projecttest::dump(first.root), projecttest::dump(second.root)) << name;
    }

    // Markup characters in names and values survive the trip.
    Data tree(QStringLiteral("DUVoduruded"), KW::DUVoduruded);
    tree.addChild(QStringLiteral("version"), KW::Attribute, QStringLiteral("2.0.0"));
    // The name ends up inside a quoted attribute and the value in element text, so both places
    // have to escape and restore these characters.
    tree.addChild(QStringLiteral("a<\"b\">&c"), KW::String, QStringLiteral("<x> & 'y'"));
    const projecttest::Parsed back = projecttest::parse(written(tree).toUtf8());
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    EXPECT_EQ(projecttest::dump(tree), projecttest::dump(back.root));
}
