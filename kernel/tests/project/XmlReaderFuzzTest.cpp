// Damaged and hostile project files: every one ends in a clean parse or in
// one clear parse error, never a crash, a hang or a runaway tree. Run under
// AddressSanitizer by the CI.

#include "ProjectTestSupport.h"

#include <random>

using morvellattice::Data;

namespace {

// The cut test and the mutation test both run over this list, so a name added here lengthens both.
// The entries need not parse: unknown-element.xml is refused even when whole.
const char* const kFixtures[] = {"template-v2.xml", "template-v1.xml", "no-version.xml",     "legacy-veltaconfig.xml",
                                 "stray-text.xml",  "utf8-names.xml",  "unknown-element.xml"};

// Counts the node itself plus all its descendants, so a leaf or an empty root gives 1. The
// recursion goes as deep as the tree, which the reader's depth limit keeps short.
int nodeCount(const Data& d) {
    int n = 1;
    for (const Data& c : d.children)
        n += nodeCount(c);
    return n;
}

// Adds up the characters of names and values over the whole tree, as a measure of how much text a
// parse has kept.
qint64 textSize(const Data& d) {
    qint64 n = d.value.size() + d.name.size();
    for (const Data& c : d.children)
        n += textSize(c);
    return n;
}

// The result is consistent: success without error text, or failure with the
// parse-error message.
void expectClean(const projecttest::Parsed& p, const std::string& what) {
    // A failure text must open with the file's format version, known or unknown, then give the
    // position, then the message. The shared prefix "Project file of " covers both forms of the
    // version part.
    if (p.ok) {
        EXPECT_TRUE(p.error.isEmpty()) << what;
    } else {
        EXPECT_TRUE(p.error.startsWith(QStringLiteral("Project file of "))) << what;
        // A missing position part gives -1 here, which the next check turns into a failure.
        const int at = p.error.indexOf(QStringLiteral(": parse error at line "));
        EXPECT_GT(at, 0) << what;
        // The marker takes 22 characters, and a one-digit line and column with the text around
        // them take 13 more. That makes 35, so at least six characters must be left for the
        // message.
        EXPECT_GT(p.error.size(), at + 40) << what; // the message itself is not empty
    }
}

// Builds a document whose innermost element stands at the given depth, counting the root as level
// 1. A depth of 3 gives the root, two nested elements and the text "1" in the inner one; a depth
// of 1 gives just the root with that text.
QByteArray nested(int depth, const char* open, const char* close) {
    QByteArray d = "<DUVoduruded version=\"2.0.0\">";
    // Starts at 1 because the root already takes the first level.
    for (int i = 1; i < depth; ++i)
        d += open;
    d += "1";
    for (int i = 1; i < depth; ++i)
        d += close;
    return d + "</DUVoduruded>";
}

} // namespace

TEST(XmlReaderFuzz, everyCutOfAFixtureFailsCleanlyOrReadsTheWholeTree) {
    for (const char* name : kFixtures) {
        const QByteArray whole = projecttest::fixture(QString::fromLatin1(name));
        // The uncut parse is the reference: it tells whether the fixture can succeed at all, and
        // which tree a successful cut must give.
        const projecttest::Parsed full = projecttest::parse(whole);
        const std::string fullTree = projecttest::dump(full.root);
        // Position just after the last '>', taken as the end of the root's end tag. In a fixture
        // of 100 bytes ending in a newline, that '>' is byte 98 and rootEnd is 99, so cut 99 is
        // the one cut that may succeed.
        const int rootEnd = whole.lastIndexOf('>') + 1;
        // Begins with the empty document and stops one byte short of the whole, which was parsed
        // above.
        for (int cut = 0; cut < whole.size(); ++cut) {
            const std::string what = std::string(name) + " cut at " + std::to_string(cut);
            const projecttest::Parsed p = projecttest::parse(whole.left(cut));
            expectClean(p, what);
            // Only the cuts after the root's end tag are whole documents.
            EXPECT_EQ(cut >= rootEnd && full.ok, p.ok) << what;
            // A cut that parses has lost just what follows the root, so its tree must equal the
            // full one. This catches a shortened tree that is reported as a success.
            if (p.ok) {
                EXPECT_EQ(fullTree, projecttest::dump(p.root)) << what;
            }
        }
    }
}

TEST(XmlReaderFuzz, seededMutationsFailCleanly) {
    // Pieces of markup, references and raw bytes that disturb a parser wherever they land. The NUL
    // byte needs the length constructor, because a plain "\0" literal would make an empty array.
    const QByteArray tokens[] = {"<",
                                 ">",
                                 "&",
                                 ";",
                                 "\"",
                                 "'",
                                 "/>",
                                 "</",
                                 "<!--",
                                 "-->",
                                 "]]>",
                                 "<![CDATA[",
                                 "&amp;",
                                 "&#0;",
                                 "&#xD800;",
                                 "&undeclared;",
                                 "\xff",
                                 "\xc3",
                                 QByteArray(1, '\0'),
                                 "<item name=\"x\">",
                                 "</item>",
                                 "<group>",
                                 "name=",
                                 " type=\"bool\"",
                                 "<?pi x?>",
                                 "<!DOCTYPE x>",
                                 "\r\n",
                                 "\t",
                                 "=\"\""};
    // The fixed seed makes every run produce the same documents, since the standard fixes the
    // output of mt19937. One generator serves all rounds, so another draw, fixture or token
    // changes the mutations that follow it.
    std::mt19937 random(20261219u);
    int mutations = 0;
    for (int round = 0; round < 60; ++round) {
        for (const char* name : kFixtures) {
            QByteArray d = projecttest::fixture(QString::fromLatin1(name));
            // One to four edits, each applied to the result of the one before.
            const int edits = 1 + static_cast<int>(random() % 4);
            // An edit can empty the document, and the modulo below would then divide by zero. The
            // emptied document is still parsed.
            for (int e = 0; e < edits && !d.isEmpty(); ++e) {
                // Lies between 0 and size - 1, so an insertion goes before an existing byte and
                // not after the last one.
                const int at = static_cast<int>(random() % static_cast<unsigned>(d.size()));
                switch (random() % 5) {
                case 0:
                    d[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    // Takes out 1 to 16 bytes; QByteArray stops at the end of the data if fewer
                    // are left.
                    d.remove(at, 1 + static_cast<int>(random() % 16));
                    break;
                case 2:
                    d.insert(at, tokens[random() % (sizeof(tokens) / sizeof(tokens[0]))]);
                    break;
                case 3:
                    // Repeats up to 40 bytes from elsewhere in the document, which can double
                    // start tags, end tags or half of either.
                    d.insert(at, d.mid(static_cast<int>(random() % static_cast<unsigned>(d.size())), 40));
                    break;
                default:
                    d.truncate(at);
                    break;
                }
            }
            const projecttest::Parsed p = projecttest::parse(d);
            // Success is not ruled out, because an edit inside a value can leave a well-formed
            // document. The round and the fixture name in the message are enough to find the case
            // again.
            expectClean(p, std::string(name) + " mutation round " + std::to_string(round));
            ++mutations;
        }
    }
    // Shows that the loops really ran: 60 rounds over seven fixtures make 420 parses.
    EXPECT_EQ(60 * int(sizeof(kFixtures) / sizeof(kFixtures[0])), mutations);
}

TEST(XmlReaderFuzz, entityExpansionStaysBounded) {
    // Nested entities that would expand to 10^9 characters.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE DUVoduruded [\n<!ENTITY l0 \"lol\">\n";
    // Each level names the one below it ten times, so l1 stands for ten copies of l0 and l9 for
    // 10^9 copies.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            laughs += "&l" + QByteArray::number(i - 1) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<DUVoduruded version=\"2.0.0\"><item name=\"x\">&l9;</item></DUVoduruded>\n";

    // One entity below Qt's per-entity limit referenced many times.
    QByteArray quadratic = "<!DOCTYPE DUVoduruded [<!ENTITY big \"" + QByteArray(4000, 'a') +
                           "\">]>"
                           "<DUVoduruded version=\"2.0.0\"><item name=\"x\">";
    // 20000 references to 4000 characters would make 80 million characters without any nesting.
    for (int i = 0; i < 20000; ++i)
        quadratic += "&big;";
    quadratic += "</item></DUVoduruded>";

    for (const QByteArray& d : {laughs, quadratic}) {
        const projecttest::Parsed p = projecttest::parse(d);
        expectClean(p, "entity expansion");
        // Both documents must be refused for declaring entities at all, not for passing some size
        // during expansion.
        EXPECT_TRUE(p.error.endsWith(QStringLiteral("Entity declarations are not allowed in a project file")));
        EXPECT_LT(textSize(p.root), 1000000);
    }
}

TEST(XmlReaderFuzz, externalEntitiesAndDtdsAreNeverFetched) {
    // An external general entity, an external parameter entity used inside the DTD, an external
    // DTD subset, and an entity naming a path below the fixture directory. The macro must be a
    // string literal, as it is joined to its neighbours.
    const QByteArray documents[] = {
        "<!DOCTYPE DUVoduruded [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<DUVoduruded version=\"2.0.0\"><item name=\"a\">&x;</item></DUVoduruded>",
        "<!DOCTYPE DUVoduruded [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]>"
        "<DUVoduruded version=\"2.0.0\"><item name=\"a\">b</item></DUVoduruded>",
        "<!DOCTYPE DUVoduruded SYSTEM \"http://127.0.0.1:9/project.dtd\">"
        "<DUVoduruded version=\"2.0.0\"><item name=\"a\">b</item></DUVoduruded>",
        "<!DOCTYPE DUVoduruded [<!ENTITY x SYSTEM \"" DRAVO_PROJECT_FIXTURES "/settings.txt\">]>"
        "<DUVoduruded version=\"2.0.0\"><item name=\"a\">&x;</item></DUVoduruded>",
    };
    for (const QByteArray& d : documents) {
        const projecttest::Parsed p = projecttest::parse(d);
        expectClean(p, d.toStdString());
        // A refused document may have no such item, so the value is looked at only when the node
        // exists.
        const Data* a = p.root.child(QStringLiteral("a"));
        if (a) {
            EXPECT_FALSE(a->value.contains(QStringLiteral("root:")));
            EXPECT_FALSE(a->value.contains(QStringLiteral("density")));
        }
    }
}

TEST(XmlReaderFuzz, nestingDeeperThanTheLimitEndsTheParse) {
    // Read from the reader, so the cases below follow a change of the limit.
    const int limit = morvellattice::XmlReader::maxDepth;
    struct Case {
        int depth;
        const char* open;
        const char* close;
        bool ok;
    };
    // The first two rows pin the boundary: the limit itself is allowed and one level more is not.
    const Case cases[] = {
        {limit, "<group>", "</group>", true},
        {limit + 1, "<group>", "</group>", false},
        {200000, "<group>", "</group>", false},
        {200000, "<a>", "</a>", false}, // refused by the current handler at the first tag
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.depth) + c.open;
        const projecttest::Parsed p = projecttest::parse(nested(c.depth, c.open, c.close));
        expectClean(p, what);
        EXPECT_EQ(c.ok, p.ok) << what;
        // The accepted document has one node for each level, root included, plus the node made
        // from the version attribute: limit + 1 in all. Refused documents may not leave more than
        // that.
        EXPECT_LE(nodeCount(p.root), limit + 1) << what;
    }
    // The loop above checks only that this depth fails; here the reason is checked too.
    const projecttest::Parsed deep = projecttest::parse(nested(limit + 1, "<group>", "</group>"));
    EXPECT_TRUE(deep.error.endsWith(QStringLiteral("Elements nested deeper than %1 levels").arg(limit)))
        << deep.error.toStdString();

    // The legacy handler accepts every tag: the limit holds there too.
    QByteArray legacy = "<lop>";
    // The elements are left open, so the parse would fail at the end of the data in any case. The
    // node count below is what shows that the limit stopped it. It is limit, not limit + 1, as
    // this root has no version attribute.
    for (int i = 0; i < 100000; ++i)
        legacy += "<a>";
    const projecttest::Parsed p = projecttest::parse(legacy);
    expectClean(p, "legacy deep");
    EXPECT_FALSE(p.ok);
    EXPECT_LE(nodeCount(p.root), limit);
}
