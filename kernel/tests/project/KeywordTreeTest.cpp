// The keyword table, vector texts and the tree node.

#include "ProjectTestSupport.h"

#include "project/DataString.h"
#include "project/KW.h"

#include <set>

using morvellattice::Data;
using morvellattice::DataString;
using morvellattice::KW;

// The lookup respects case and spaces: "item" gives 14, while "Item" and "item " give 0, the
// number for a text not in the table. "END" gives 0 as well, although it is the text printed for
// the last value.
TEST(KeywordTable, looksUpTextsExactly) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"item", 14},         {"Item", 0},   {"", 0},      {"END", 0},        {"unknown", 0},    {"DUVoduruded", 1},
        {"Veltaconfig", 2},   {"double", 7}, {"type", 20}, {"attribute", 32}, {"non-ideal", 37}, {"data", 42},
        {"transparency", 45}, {"item ", 0},  {"float", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, KW::type(QString::fromLatin1(c.text))) << c.text;
}

TEST(KeywordTable, everyValueRoundTripsThroughItsText) {
    // Goes from number to text and back through two overloads of one name. The loop leaves out
    // both ends because they do not come back: "unknown" and "END" are looked up as 0.
    for (int i = 1; i < KW::End; ++i)
        EXPECT_EQ(i, KW::type(KW::type(static_cast<KW::Type>(i))));
    EXPECT_EQ(QStringLiteral("END"), KW::type(KW::End));
    EXPECT_EQ(QStringLiteral("unknown"), KW::type(KW::Unknown));
    // Outside the table: the failed-lookup text, never a read past its end.
    EXPECT_EQ(QStringLiteral("unknown"), KW::type(static_cast<KW::Type>(47)));
    EXPECT_EQ(QStringLiteral("unknown"), KW::type(static_cast<KW::Type>(-1)));
    // An object of the class offers the same two lookups through its call operator, chosen by the
    // argument: a text gives the number, a number gives the text.
    KW kw;
    EXPECT_EQ(KW::Item, kw(QStringLiteral("item")));
    EXPECT_EQ(QStringLiteral("properties"), kw(KW::Properties));
}

TEST(KeywordTable, elementSetIsExactlyTheWrittenTags) {
    // Twelve numbers, among them 14 for "item". A new keyword that is written as a tag has to be
    // added here; the loop below covers the table up to and including its last value, so an extra
    // one fails too.
    const std::set<int> elements = {1, 9, 10, 14, 15, 16, 17, 21, 25, 26, 28, 40};
    for (int i = 0; i <= KW::End; ++i)
        EXPECT_EQ(elements.count(i) == 1, KW::isElement(static_cast<KW::Type>(i))) << i;
}

TEST(KeywordTable, fixedTexts) {
    // EXPECT_STREQ compares the characters; a plain comparison of these pointers would look at
    // addresses.
    EXPECT_STREQ("Reset Model", KW::resetModel());
    EXPECT_STREQ("Blast", KW::blast());
    EXPECT_STREQ("yes", KW::yes());
    EXPECT_STREQ("1.0.0", KW::v1());
    EXPECT_STREQ("2.0.0", KW::v2());
}

TEST(DataStringVector, readsCommaSeparatedParts) {
    struct Case {
        const char* text;
        Vector3<double> d;
        Vector3<int> i;
    };
    // A part that cannot be read becomes 0 without spoiling its neighbours, and parts beyond the
    // third are ignored. The whole-number reading does not round or cut: "1.5" gives 0, not 1, and
    // "-2.5e3" is -2500 as a double but 0 as an integer. Hexadecimal text and a number too large
    // for a double give 0 as well.
    const Case cases[] = {
        {"1,2,3", {1, 2, 3}, {1, 2, 3}},
        {"1,2", {1, 2, 0}, {1, 2, 0}},
        {"5", {5, 0, 0}, {5, 0, 0}},
        {"1,,3", {1, 0, 3}, {1, 0, 3}},
        {"1,2,3,4", {1, 2, 3}, {1, 2, 3}},
        {"a,2", {0, 2, 0}, {0, 2, 0}},
        {"", {0, 0, 0}, {0, 0, 0}},
        {"1.5,2", {1.5, 2, 0}, {0, 2, 0}},
        {" 1 , -2.5e3 ,\t7 ", {1, -2500, 7}, {1, 0, 7}},
        {"1;2;3", {0, 0, 0}, {0, 0, 0}},
        {"0x10,1e400,-0", {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const DataString s(c.text);
        EXPECT_EQ(c.d, s.toVect3()) << c.text;
        EXPECT_EQ(c.i, s.toIVect3()) << c.text;
    }
}

TEST(DataNode, childFindsTheFirstExactName) {
    Data node(QStringLiteral("page"), KW::Page);
    node.addChild(QStringLiteral("hint"), KW::Attribute, QStringLiteral("h"));
    node.addChild(QStringLiteral("depth"), KW::Double, QStringLiteral("1"));
    // A second child of the same name is kept, not merged, so a lookup by name reaches only the
    // first one; the other has to be reached by position.
    node.addChild(QStringLiteral("depth"), KW::Double, QStringLiteral("2"));
    ASSERT_NE(nullptr, node.child(QStringLiteral("depth")));
    EXPECT_EQ(QStringLiteral("1"), node.child(QStringLiteral("depth"))->value);
    EXPECT_EQ(nullptr, node.child(QStringLiteral("Depth")));
    const Data& constNode = node;
    // Compares addresses: the lookup returns the stored child itself and not a copy.
    EXPECT_EQ(&node.children[1], constNode.child(QStringLiteral("depth")));

    // Positions count after the attribute children.
    EXPECT_EQ(&node.children[1], node.elementAt(0));
    EXPECT_EQ(&node.children[2], node.elementAt(1));
    EXPECT_EQ(nullptr, node.elementAt(2));
    EXPECT_EQ(nullptr, node.elementAt(-1));
    EXPECT_EQ(QStringList({"hint", "depth", "depth"}), node.childNames());
}

TEST(DataNode, mergeClearAndAssign) {
    Data a(QStringLiteral("a"), KW::Group);
    // addChild returns the new child, which lets a grandchild be added in the same statement.
    a.addChild(QStringLiteral("x"), KW::Double, QStringLiteral("1"))->addChild(QStringLiteral("u"), KW::String, "");
    Data b(QStringLiteral("b"), KW::Page, QStringLiteral("v"));
    b.addChild(QStringLiteral("x"), KW::Int, QStringLiteral("2"))->addChild(QStringLiteral("w"), KW::String, "");
    b.addChild(QStringLiteral("y"), KW::Double, QStringLiteral("3"));
    // The node takes over the name, type and value of the other. Children are matched by name: "x"
    // changes from 1 to 2 and keeps "u" beside the new "w", while "y" has no partner and is
    // appended.
    a.merge(b);
    EXPECT_EQ("b (17) = v\n"
              "  x (6) = 2\n"
              "    u (3)\n"
              "    w (3)\n"
              "  y (7) = 3\n",
              projecttest::dump(a));

    // Merging a node into itself changes nothing.
    const std::string before = projecttest::dump(a);
    a.merge(a);
    EXPECT_EQ(before, projecttest::dump(a));

    Data copy = a;
    a.assign(KW::Bool, QStringLiteral("yes"), QStringLiteral("flag"));
    EXPECT_EQ("flag (5) = yes\n", projecttest::dump(a));
    EXPECT_EQ(before, projecttest::dump(copy)); // copies do not share changes
    // Clearing leaves type number 20, whereas the node built without arguments in the settings
    // test below prints 0, so the two are not interchangeable.
    a.clear();
    EXPECT_EQ(" (20)\n", projecttest::dump(a));
}

TEST(DataNode, readsSetLinesOfASettingsFile) {
    Data node;
    // The values are cut at the first equals sign only, so "name" keeps "a=b". They all get the
    // type of a double, even this text, and the node itself keeps its empty name and type.
    ASSERT_TRUE(node.readSettingsFile(projecttest::fixturePath(QStringLiteral("settings.txt"))));
    EXPECT_EQ(" (0)\n"
              "  density (7) = 2700\n"
              "  offset (7) = 3.5\n"
              "  name (7) = a=b\n",
              projecttest::dump(node));
    // A file that cannot be found is reported by the return value.
    EXPECT_FALSE(node.readSettingsFile(projecttest::fixturePath(QStringLiteral("no-such-file.txt"))));
}
