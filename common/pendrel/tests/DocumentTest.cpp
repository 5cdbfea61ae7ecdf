// The console's output document: terminal-style writing of the four output
// kinds, wrapping into continuation pieces, reflow, the scroll-back limit
// and whole-line selection.

#include "Document.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include <stdexcept>

namespace {

using morvel3d::Document;

// Lists stored lines, so a wrapped line appears as several entries, one for each piece.
QStringList texts(const Document& d) {
    QStringList out;
    for (const auto* line : d)
        out << line->text;
    return out;
}

// Gives each stored line's place within its logical line: 0 starts one, and 1, 2 and so on are the
// pieces that follow.
QList<int> continuations(const Document& d) {
    QList<int> out;
    for (const auto* line : d)
        out << line->continuation;
    return out;
}

// Returns the same document so that setWrapColumn can be chained. In these tests mode 0 leaves
// lines whole, 1 wraps at the width passed to write or reflow, and 3 at the wrap column.
Document& limited(Document& d, int limit, int wrapMode = 0) {
    d.setScrollBackLimit(limit);
    d.setWrapMode(wrapMode);
    return d;
}

// A document is never without a line to write on: a new one and a cleared one both hold a single
// empty line with the write position at its start.
TEST(ConsoleDocument, startsAndClearsToOneEmptyNormalWriteLine) {
    Document d;
    limited(d, 100);
    ASSERT_EQ(1u, d.size());
    EXPECT_EQ(0, d.writeLine());
    EXPECT_TRUE(d.at(0)->text.isEmpty());
    EXPECT_EQ(0, d.at(0)->kind);
    d.write("one\ntwo\nthree", 0, 80);
    d.clear();
    ASSERT_EQ(1u, d.size());
    EXPECT_EQ(0, d.writeLine());
    EXPECT_EQ(0, d.writeColumn());
    d.write("x", 0, 80);
    EXPECT_EQ(QStringList{"x"}, texts(d));
}

TEST(ConsoleDocument, writesTerminalStyle) {
    // Carriage return and backspace move the write position without erasing. In "abc\b\bZ" the
    // column goes from 3 back to 1, so Z replaces b and c stays: "aZc".
    struct Case {
        const char* input;
        QStringList lines;
    } cases[] = {
        {"abc\rX", {"Xbc"}},      {"abc\b\bZ", {"aZc"}},
        {"ab\ncd", {"ab", "cd"}}, {"\b\bq", {"q"}}, // a backspace at the start of a line stays there
        {"a\tb", {"a\tb"}},                         // a tab is stored like any character
        {"ab\r\rc", {"cb"}},
    };
    for (const Case& c : cases) {
        Document d;
        limited(d, 100);
        d.write(QString::fromLatin1(c.input), 0, 80);
        EXPECT_EQ(c.lines, texts(d)) << c.input;
    }
}

TEST(ConsoleDocument, aNewKindEndsANonBlankLineAndReusesABlankOne) {
    Document d;
    limited(d, 100);
    d.write("ab", 0, 80);
    d.write("--- note\n", 1, 80);
    // The third line is the empty one opened by the line feed, ready for writing.
    ASSERT_EQ(3u, d.size());
    EXPECT_EQ("ab", d.at(0)->text);
    EXPECT_EQ(0, d.at(0)->kind);
    EXPECT_EQ("--- note", d.at(1)->text);
    EXPECT_EQ(1, d.at(1)->kind);
    // text without a line feed keeps the line's kind until one ends it
    d.write("   ", 0, 80);
    d.write("+++ warn\n", 2, 80);
    // The three spaces count as blank, so the new kind does not open another line. Its text
    // follows the spaces, and the line feed gives the whole line kind 2.
    EXPECT_EQ("   +++ warn", d.at(2)->text);
    EXPECT_EQ(2, d.at(2)->kind);
    // text without a line feed keeps the line's kind; output of another
    // kind then ends it as it is
    d.write("partial", 3, 80);
    EXPECT_EQ(0, d.at(3)->kind);
    // The unfinished text was written as kind 3 too, but the comparison is with the line's stored
    // kind, still 0, so that line is closed and this text starts the next.
    d.write("*** x\n", 3, 80);
    EXPECT_EQ(0, d.at(3)->kind);
    EXPECT_EQ("*** x", d.at(4)->text);
}

TEST(ConsoleDocument, theFourKindsHaveTheirOwnFormats) {
    Document d;
    for (int k = 0; k < 4; ++k)
        d.format(k).setFontPointSize(10 + k);
    EXPECT_EQ(11, d.format(1).fontPointSize());
    EXPECT_EQ(13, d.format(3).fontPointSize());
    // A kind outside 0 to 3 falls back to the format of kind 0, here size 10.
    EXPECT_EQ(10, d.format(7).fontPointSize());
    EXPECT_EQ(10, d.format(-1).fontPointSize());
    d.setBackground(Qt::black);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(QColor(Qt::black), d.format(k).background().color());
    EXPECT_EQ(QColor(240, 240, 240), d.highlight().color());
}

TEST(ConsoleDocument, wrapsAtTheColumnAndTheWindowWidth) {
    {
        Document d;
        // The width of 80 passed to write plays no part in this mode; ten characters at column 4
        // make pieces of 4, 4 and 2.
        limited(d, 100, 3).setWrapColumn(4);
        d.write("abcdefghij\nk", 2, 80);
        EXPECT_EQ((QStringList{"abcd", "efgh", "ij", "k"}), texts(d));
        EXPECT_EQ((QList<int>{0, 1, 2, 0}), continuations(d));
        EXPECT_EQ(2, d.at(0)->kind); // a wrap ends a piece in the writing kind
    }
    {
        Document d;
        limited(d, 100, 1);
        d.write("abcdefg", 0, 3);
        EXPECT_EQ((QStringList{"abc", "def", "g"}), texts(d));
        // a carriage return goes back to the first piece and overwrites
        d.write("\rXYZUV", 0, 3);
        // XYZ replaces abc, then writing goes on in the existing second piece. That piece ends up
        // as "UV" and not "UVf", while the third keeps its g.
        EXPECT_EQ((QStringList{"XYZ", "UV", "g"}), texts(d));
    }
}

TEST(ConsoleDocument, aBackspaceAtThePieceStartStepsIntoThePreviousPiece) {
    Document d;
    limited(d, 100, 3).setWrapColumn(3);
    d.write("abcd", 0, 80);
    EXPECT_EQ((QStringList{"abc", "d"}), texts(d));
    // Writing stands after d in the second piece. The first backspace reaches that piece's start,
    // the second lands on c in the piece before, and Z replaces it.
    d.write("\b\bZ", 0, 80);
    EXPECT_EQ((QStringList{"abZ", "d"}), texts(d));
    EXPECT_EQ(0, d.writeLine());
}

TEST(ConsoleDocument, aFullColumnLineLeavesAnEmptyPieceThatReflowRemoves) {
    Document d;
    limited(d, 100, 3).setWrapColumn(98);
    d.write(QString(98, 'x') + "\n", 0, 200);
    // The text fills the column exactly, so the line feed leaves a full piece, an empty
    // continuation and the new line. Reflow joins the pieces and splits again, and 98 characters
    // fit in one.
    EXPECT_EQ((QList<int>{0, 1, 0}), continuations(d));
    EXPECT_TRUE(d.at(1)->text.isEmpty());
    d.reflow(0);
    EXPECT_EQ((QList<int>{0, 0}), continuations(d));
    EXPECT_EQ(98, d.at(0)->text.size());
}

TEST(ConsoleDocument, reflowResplitsAndOutputContinuesAfterTheLastCharacter) {
    Document d;
    limited(d, 100, 3).setWrapColumn(6);
    d.write("first line\nabcdefghijk", 0, 80);
    // Wrapping counts characters and ignores word boundaries, so the space stays at the end of the
    // first piece.
    EXPECT_EQ((QStringList{"first ", "line", "abcdef", "ghijk"}), texts(d));
    d.setWrapColumn(4);
    // Width 0 does no harm here because the wrap column decides in this mode.
    d.reflow(0);
    EXPECT_EQ((QStringList{"firs", "t li", "ne", "abcd", "efgh", "ijk"}), texts(d));
    // The write position moves with the last character: "ijk" has room for one more, so L fills it
    // to four and M opens a new piece.
    d.write("LM", 0, 80);
    EXPECT_EQ((QStringList{"firs", "t li", "ne", "abcd", "efgh", "ijkL", "M"}), texts(d));
    // without wrapping every logical line is one line again
    d.setWrapMode(0);
    d.reflow(0);
    EXPECT_EQ((QStringList{"first line", "abcdefghijkLM"}), texts(d));
}

TEST(ConsoleDocument, reflowAtTheWindowWidthUsesTheKindsFont) {
    Document d;
    limited(d, 100, 1);
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    d.format(0).setFont(font);
    // Wide enough that writing does not wrap, which leaves the splitting to reflow.
    d.write("abcdefghij\n", 0, 1000);
    const int advance = QFontMetrics(font).horizontalAdvance(QLatin1Char('a'));
    // Reflow measures pixels with the font of the line's kind, so the test measures with the same
    // font that it set for kind 0.
    d.reflow(4 * advance + 3); // the 4th character reaches width - 3
    EXPECT_EQ((QStringList{"abcd", "efgh", "ij", ""}), texts(d));
}

TEST(ConsoleDocument, theRowCapDropsOneOldLinePerNewLine) {
    Document d;
    limited(d, 5);
    for (int i = 0; i < 10; ++i)
        d.write(QString::number(i) + "\n", 0, 80);
    // Ten line feeds leave the last numbers and the empty line being written; the comparison
    // starts at the second stored line.
    EXPECT_EQ((QStringList{"7", "8", "9", ""}), texts(d).mid(1));
    EXPECT_EQ(5u, d.size());
    EXPECT_EQ(4, d.writeLine());
    // lowering the limit drops nothing at once, one line per new line after
    d.setScrollBackLimit(2);
    EXPECT_EQ(5u, d.size());
    // One line is added and one dropped, so the size stays at 5 although the limit is now 2.
    d.write("a\n", 0, 80);
    EXPECT_EQ(5u, d.size());
    d.write("b\n", 0, 80);
    EXPECT_EQ(5u, d.size());
}

TEST(ConsoleDocument, theRowCapNeverDropsTheLineBeingWritten) {
    // a limit of 0 keeps only the line being written, all its pieces
    Document d;
    limited(d, 0, 3).setWrapColumn(3);
    d.write("old\nabcdefgh", 0, 80);
    // The finished "old" is gone, while the three pieces of the unfinished line stay despite the
    // limit of 0. The carriage return below needs its first piece to be there still.
    EXPECT_EQ((QStringList{"abc", "def", "gh"}), texts(d));
    d.write("\rXY", 0, 80);
    EXPECT_EQ((QStringList{"XYc", "def", "gh"}), texts(d));
    d.write("\nnx", 0, 80);
    // The line feed ends the wrapped line, which frees all its pieces for dropping at once.
    EXPECT_EQ(QStringList{"nx"}, texts(d));

    Document e;
    limited(e, 2, 3).setWrapColumn(3);
    e.write("1\nabcdefg", 0, 80);
    EXPECT_EQ((QStringList{"abc", "def", "g"}), texts(e));
    // once the line has ended the held-back drops catch up
    e.write("\n", 0, 80);
    // Drops go by stored piece and not by logical line: abc and def go, and the tail g remains to
    // fill the limit of 2.
    EXPECT_EQ((QStringList{"g", ""}), texts(e));
}

// Mouse positions turn into lines through the map of baselines that mapLine fills, so nothing can
// be hit or selected before lines have been mapped.
TEST(ConsoleDocument, selectsWholeLinesThroughTheLineMap) {
    Document d;
    limited(d, 100);
    d.write("l0\nl1\nl2\nl3\nl4\nl5", 0, 80);
    EXPECT_EQ(-1, d.lineAt(10));
    d.beginSelection(QPoint(3, 10));
    EXPECT_FALSE(d.hasSelection());
    for (int i = 0; i < 6; ++i)
        d.mapLine(10 * (i + 1), i);
    d.mapLine(60, 0); // the first entry for a y stays
    EXPECT_EQ(5, d.lineAt(60));
    EXPECT_EQ(2, d.lineAt(25));
    EXPECT_EQ(5, d.lineAt(500)); // below the lowest baseline
    d.beginSelection(QPoint(0, 55));
    EXPECT_FALSE(d.extendSelection(58));
    EXPECT_TRUE(d.extendSelection(35));
    EXPECT_TRUE(d.isInSelection(45));
    EXPECT_FALSE(d.isInSelection(15));
    EXPECT_TRUE(d.isSelected(3));
    EXPECT_FALSE(d.isSelected(2));
    QString text;
    d.selectedText(text);
    EXPECT_EQ("l3\nl4\nl5\n", text);
    d.selectAll();
    text.clear();
    d.selectedText(text);
    EXPECT_EQ("l0\nl1\nl2\nl3\nl4\nl5\n", text);
    d.resetSelection(false);
    EXPECT_FALSE(d.hasSelection());
    // Resetting the selection empties the line map too, so lines must be mapped again before the
    // next hit test.
    EXPECT_EQ(-1, d.lineAt(10));
}

TEST(ConsoleDocument, aSelectionLeftOverAClearCopiesOnlyLinesThatExist) {
    Document d;
    limited(d, 100);
    d.write("a\nb\nc\n", 0, 80);
    // Selects four lines, counting the empty last one. The range outlives clear, so copying has to
    // stop at the single line that exists by then.
    d.selectAll();
    d.clear();
    d.write("z", 0, 80);
    QString text;
    d.selectedText(text);
    EXPECT_EQ("z\n", text);
}

TEST(ConsoleDocument, flagsPendingRepaintsScrollsAndTheLongestText) {
    Document d;
    limited(d, 100);
    // A new document starts with a repaint pending, and taking the flag also lowers it.
    EXPECT_TRUE(d.takeRepaintPending());
    EXPECT_FALSE(d.takeRepaintPending());
    d.write("abc", 0, 80);
    EXPECT_TRUE(d.takeRepaintPending());
    // Text within a line asks for a repaint only; it takes a line feed to ask for scrolling.
    EXPECT_FALSE(d.takeScrollPending());
    d.write("defgh\n", 0, 80);
    EXPECT_TRUE(d.takeScrollPending());
    // Matches the longer of the two written strings, "defgh\n" with its line feed, and not the
    // stored line, which holds eight characters.
    EXPECT_EQ(6, d.longestText());
}

TEST(ConsoleDocument, anIndexOutsideTheLinesIsRefused) {
    Document d;
    // Maps a line index that the document, with its single line, does not have. Copying such a
    // selection yields nothing, whereas direct access through at throws.
    d.mapLine(5, 3);
    d.beginSelection(QPoint(0, 5));
    QString text;
    EXPECT_NO_THROW(d.selectedText(text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_THROW(d.at(3), std::out_of_range);
}

} // namespace
