// The data-file highlighter: the token class of every character of a small
// data file (commands, numbers, comments, quotes, continuations, titles,
// definitions with their code and command sections, intrinsic names), the
// validation error mark, and re-highlighting when the settings change or go.

#include "Highlighter.h"
#include "HighlightInfo.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace {

using morvel3d::Highlighter;
using morvel3d::HighlightInfo;

class HighlighterTest : public testing::Test {
protected:
    // The shared name lists are saved in the initialisers, before the body overwrites them. They
    // must be filled before the settings object is made, since its constructor would ask a kernel
    // to fill empty ones.
    HighlighterTest() : functions_(HighlightInfo::functionNames), symbols_(HighlightInfo::symbolNames) {
        HighlightInfo::functionNames = QStringList{"sin"};
        HighlightInfo::symbolNames = QStringList{"pi"};
        info_ = std::make_unique<HighlightInfo>(nullptr);
        // every class its own foreground, so a character's class can be read
        // back from its colour
        for (int i = 0; i < HighlightInfo::formatCount; ++i)
            info_->setFormatForeground(i, classColor(i));
        highlighter_ = std::make_unique<Highlighter>(info_.get(), &document_);
    }
    ~HighlighterTest() override {
        // The highlighter goes first, while the document and the settings it works on still exist;
        // the shared lists are then restored for the tests that follow.
        highlighter_.reset();
        HighlightInfo::functionNames = functions_;
        HighlightInfo::symbolNames = symbols_;
    }
    // Steps of 20 in the red part keep the classes apart: class 0 gives 5, class 8 gives 165 and
    // class 11 gives 225. Class 13 would give 265, beyond the 255 a colour part can hold.
    static QColor classColor(int i) { return QColor(5 + 20 * i, 7, 7); }

    // One digit (hex) per character: the class whose colour it shows, "-"
    // for a character with no format.
    QString classes(int line) const {
        const QTextBlock block = document_.findBlockByNumber(line);
        // A block's length counts its closing separator, so one is taken off; an empty line gives
        // an empty string.
        QString out(block.length() - 1, QLatin1Char('-'));
        // A syntax highlighter leaves its formats in the block's layout and not in the document's
        // text, so they have to be read from there.
        for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
            const int red = r.format.foreground().color().red();
            // Reverses classColor: a red of 165 gives (165 - 5) / 20 = 8. It holds only while
            // every foreground comes from classColor.
            const int c = (red - 5) / 20;
            for (int i = r.start; i < r.start + r.length && i < out.size(); ++i)
                out[i] = QString::number(c, 16)[0];
        }
        return out;
    }
    // Where ranges overlap the last one wins; a column that no range covers yields an empty
    // format, whose background is not yellow.
    QTextCharFormat formatAt(int line, int column) const {
        const QTextBlock block = document_.findBlockByNumber(line);
        QTextCharFormat f;
        for (const QTextLayout::FormatRange& r : block.layout()->formats())
            if (column >= r.start && column < r.start + r.length) f = r.format;
        return f;
    }

    QStringList functions_, symbols_;
    QTextDocument document_;
    std::unique_ptr<HighlightInfo> info_;
    std::unique_ptr<Highlighter> highlighter_;
};

// The second string needs one digit for each character of the first, with a tab counting as one
// character.
struct Line {
    const char* text;
    const char* classes;
};

// 0 command word, 1 separator, 2 code, 3 command text, 4 continued or
// title text, 6 comment, 7 string, 8 integer, 9 decimal, a function,
// b intrinsic
const Line smallDataFile[] = {
    {"; header comment", "6666666666666666"},
    {"model new &", "00000133314"},
    {"  large 1", "113333318"},
    {"solve ; run to equilibrium", "00000166666666666666666666"},
    {"title", "00000"},
    {"My run", "444444"},
    {"title My run", "000001331333"},
    {"set x=1 y=-2.5 z=1e3 w=.5", "0001318131999913199913199"},
    {"print 'a;b' ; c \"d\"", "0000017777716666666"},
    {"x = 1 ... ; more ...", "01118144416666666666"},
    {"  y 2", "11318"},
    {"   solve", "00000000"},
    {"set\tx=1", "0000000"},
    {"set - .", "0001819"},
    {"say @ab", "0001222"},
    {"def myfunc", "0000000000"},
    {"  x = sin(a) + pi", "112111bbb121111bb"},
    {"x = endx", "21110002"},
    {"x = diff if", "21112222122"},
    {"y = myfn(a)", "2111aaaa121"},
    {"z = 3 ; note", "211121666666"},
    {"command", "0000000"},
    {"set x=1", "0001318"},
    {"end", "000"},
    {"endcommand", "0000000000"},
    {"a = 1", "21112"},
    {"end", "000"},
    {"Def x", "00000"},
    {"y", "2"},
    {"end", "000"},
    {"tit", "000"},
    {"x = 1", "44444"},
    {"title ; note", "000001666666"},
    {"go 1", "0018"},
    {"heading", "0000000"},
    {"abc", "444"},
    {"head", "0000"},
    {"go 1", "0018"},
};

// The lines can't be reordered freely, because each is read in the context left by those above it.
// The "&" after "model new" makes "  large 1" go on with command text instead of a new command
// word, and "heading" turns the next line into title text, while "head" is too short to do so and
// "go 1" after it stays a command.
TEST_F(HighlighterTest, classifiesEveryCharacterOfASmallDataFile) {
    QStringList lines;
    for (const Line& l : smallDataFile)
        lines << QString::fromLatin1(l.text);
    // Joining without a final newline gives one block per table entry, so a block's number equals
    // its index in the table.
    document_.setPlainText(lines.join('\n'));
    highlighter_->rehighlight();
    int n = 0;
    for (const Line& l : smallDataFile) {
        EXPECT_EQ(QString::fromLatin1(l.classes), classes(n)) << "line " << n + 1 << ": " << l.text;
        ++n;
    }
}

TEST_F(HighlighterTest, theLineStateCarriesContextAndLineNumber) {
    document_.setPlainText("def f\n  a = 1 &\ncommand\n\nset x\nendcommand\nend\ntitle");
    highlighter_->rehighlight();
    const int states[] = {(1 << 4) | 1,     (2 << 4) | 1 | 4, (3 << 4) | 1 | 2, (4 << 4) | 1 | 2,
                          (5 << 4) | 1 | 2, (6 << 4) | 1,     7 << 4,           (8 << 4) | 8};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(states[i], document_.findBlockByNumber(i).userState()) << "line " << i + 1;
}

TEST_F(HighlighterTest, marksTheErrorColumnsOfCommandLinesOnly) {
    document_.setPlainText("go 1\nset x=1 y=2\ndef f\nx = 1\nend");
    // One entry per line from the first, with columns counted from 1 and 0 for no error. The 5
    // belongs to the second line and marks index 4 up to the line's end at index 10. The list may
    // be shorter than the document: the fifth line has no entry.
    highlighter_->errorColumns = QList<int>{0, 5, 0, 2};
    highlighter_->rehighlight();
    for (int column = 0; column < 4; ++column)
        EXPECT_NE(QColor(Qt::yellow), formatAt(1, column).background().color()) << column;
    for (int column = 4; column < 11; ++column) {
        EXPECT_EQ(QColor(Qt::yellow), formatAt(1, column).background().color()) << column;
        // painted in the format of the line's first character
        EXPECT_EQ(classColor(0), formatAt(1, column).foreground().color()) << column;
    }
    EXPECT_NE(QColor(Qt::yellow), formatAt(0, 0).background().color());
    // This line has an entry of 2 but is code inside a definition, so it stays unmarked.
    EXPECT_NE(QColor(Qt::yellow), formatAt(3, 2).background().color());
    // A plain field that announces nothing; the old mark stays on screen until the next
    // rehighlight.
    highlighter_->errorColumns.clear();
    highlighter_->rehighlight();
    EXPECT_EQ(QStringLiteral("00013181318"), classes(1));
    EXPECT_NE(QColor(Qt::yellow), formatAt(1, 6).background().color());
}

TEST_F(HighlighterTest, aSettingsChangeRehighlightsAndGoneSettingsFormatNothing) {
    document_.setPlainText("go 1");
    highlighter_->rehighlight();
    // No call to rehighlight follows, so the change signal alone must repaint. The digit 1 is
    // still of class 8 but now wears the colour of class 9, hence the final 9.
    info_->setFormatForeground(8, classColor(9));
    EXPECT_EQ(QStringLiteral("0019"), classes(0));
    // The highlighter outlives its settings here and must notice that they are gone instead of
    // using the old pointer.
    info_.reset();
    document_.setPlainText("go 2\nend");
    highlighter_->rehighlight();
    EXPECT_EQ(QStringLiteral("----"), classes(0));
    // A block's state is -1 until a highlighter sets one, so not even the line number has been
    // recorded.
    EXPECT_EQ(-1, document_.findBlockByNumber(0).userState());
}

TEST_F(HighlighterTest, keywordPatternsTakeTheirAbbreviations) {
    struct Case {
        const char* pattern;
        const char* word;
        bool match;
    };
    // The caret ends the shortest form allowed. From there a word may stop anywhere, but each
    // letter must match and none may follow the full keyword: def, defi and define pass, de, dex
    // and defines don't. Case is ignored, and a caret at the very end permits no abbreviation.
    const Case cases[] = {{"def^ine", "def", true},      {"def^ine", "defi", true},     {"def^ine", "define", true},
                          {"def^ine", "de", false},      {"def^ine", "defines", false}, {"def^ine", "DEFIN", true},
                          {"tit^le", "tit", true},       {"tit^le", "titl", true},      {"tit^le", "ti", false},
                          {"heading^", "heading", true}, {"heading^", "head", false},   {"def^ine", "dex", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.match, morvel3d::CommonHighlightInfo::matchKeyword(c.pattern, c.word))
            << c.pattern << " " << c.word;
}

} // namespace
