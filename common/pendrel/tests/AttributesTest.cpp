// Attributes and legend lines: reading keywords from a command, giving them
// back, the scaled fonts and pens, save blocks and user settings, and where
// the legend's lines land.

#include "cassel/AttLine.h"
#include "cassel/AttList.h"
#include "cassel/AttText.h"
#include "cassel/ColorButton.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "morvel/IParse.h"

#include "support/EntityProbes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using testsupport::Words;

using morvel3d::AttLine;
using morvel3d::AttList;
using morvel3d::AttText;

// Runs f and hands back the code of the ParseError it throws, or 0 when it returns normally, so a
// case table can hold success and each refusal in one column. An exception of another type is not
// caught here and fails the calling test.
int parseErrorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const morvel::ParseError& e) {
        return e.code();
    }
    return 0;
}

// matchKeyword answers with the 1-based place in the list, or 0 for no match. The blanks that pad
// the entries do not count, nor does case, and three letters are enough: "pla" matches, "pl" does
// not. A word longer than its keyword fails, as "sizes" does. When an abbreviation fits several
// entries the first wins: "view" gives 4 (viewinfo), and "viewc" is needed to reach 5.
TEST(CommandWords, KeywordMatchTakesExactWordsAndAbbreviations) {
    const QString list = QStringLiteral("placement     ,size      ,position,viewinfo  ,viewcenter    ,vieweye");
    struct Case {
        const char* word;
        int index;
    };
    const Case cases[] = {
        {"placement", 1}, {"PLACE", 1}, {"pla", 1},  {"pl", 0},      {"size", 2},  {"siz", 2},
        {"sizes", 0},     {"pos", 3},   {"view", 4}, {"vieweye", 6}, {"viewc", 5}, {"colour", 0},
    };
    for (const Case& c : cases) {
        Words w(QStringList{QStringLiteral("legend"), QString::fromLatin1(c.word)});
        // Word 0 is the command's own name, so matching starts at word 1.
        w.setPosition(1);
        EXPECT_EQ(w.matchKeyword(list), c.index) << c.word;
        // A match moves past the word; a miss leaves the position alone, so the caller can try the
        // same word against something else.
        EXPECT_EQ(w.position(), c.index ? 2 : 1) << c.word;
    }
}

// A caret in the list replaces the three-letter rule for its entry: everything before it must be
// typed, the rest may be. So "fr" matches "fr^ont" and "f" does not, while "vsc" picks entry 5
// although "vs" is an entry itself. Entries without a caret keep the usual rule, except that a
// whole keyword matches however short it is, as "vs" does. The caret is list notation only; typed
// in a command it matches nothing.
TEST(CommandWords, ACaretMarksTheShortestForm) {
    const QString list = QStringLiteral("begin,end,skip,vs,vsc^aption,vsr^angecaption, fr^ont ,x^");
    struct Case {
        const char* word;
        int index;
    };
    const Case cases[] = {
        {"vs", 4},      {"vsc", 5}, {"vscap", 5}, {"VSCAPTION", 5}, {"vscaptions", 0}, {"vsr", 6},
        {"vsrange", 6}, {"fr", 7},  {"f", 0},     {"front", 7},     {"fr^ont", 0},     {"x", 8},
        {"x^", 0},      {"beg", 1}, {"be", 0},    {"end", 2},       {"ski", 3},        {"sk", 0},
    };
    for (const Case& c : cases) {
        Words w(QStringList{QStringLiteral("item"), QString::fromLatin1(c.word)});
        w.setPosition(1);
        EXPECT_EQ(w.matchKeyword(list), c.index) << c.word;
        EXPECT_EQ(w.position(), c.index ? 2 : 1) << c.word;
    }
}

// Code 1 means that the word is missing, code 3 that it is there but unusable: not a whole number,
// or out of range. Both ends of the range are allowed, so 10 passes for 0 to 10 and 11 does not.
TEST(CommandWords, RequiredValuesRaiseTheirCodes) {
    struct Case {
        const char* line;
        int code;
    };
    const Case cases[] = {{"", 1}, {"7", 0}, {"0", 0}, {"10", 0}, {"11", 3}, {"-1", 3}, {"x", 3}, {"2.5", 3}};
    for (const Case& c : cases) {
        Words w{QString::fromLatin1(c.line)};
        EXPECT_EQ(parseErrorCode([&] { w.requireInt(0, 10); }), c.code) << c.line;
    }
    Words onOff{QStringLiteral("on maybe")};
    bool on = false;
    EXPECT_TRUE(onOff.readOnOff(&on));
    EXPECT_TRUE(on);
    // The read form reports a wrong word by returning false and leaves it unread; the require form
    // below raises code 3 for the same word.
    EXPECT_FALSE(onOff.readOnOff(&on));
    EXPECT_EQ(onOff.position(), 1);
    EXPECT_EQ(parseErrorCode([&] { onOff.requireOnOff(); }), 3);
    // A refused number is still consumed. The first call takes "nan", the second "inf", and only
    // because both were passed over does the third call reach the 3.
    Words nan{QStringLiteral("nan inf 3")};
    EXPECT_EQ(parseErrorCode([&] { nan.requireDouble(0, 10); }), 3);
    EXPECT_EQ(parseErrorCode([&] { nan.requireDouble(0, 10); }), 3);
    EXPECT_EQ(nan.requireDouble(0, 10), 3.0);
}

TEST(CommandWords, AColourWordIsANameOrHexAndAnythingElseIsRefused) {
    struct Case {
        const char* line;
        int code;
        QColor color;
    };
    const Case cases[] = {{"red", 0, QColor(255, 0, 0)},
                          {"#102030 x", 0, QColor(0x10, 0x20, 0x30)},
                          {"DarkGreen", 0, QColor(0, 100, 0)},
                          {"", 1, {}},
                          {"reddish", 3, {}},
                          {"#12345z", 3, {}}};
    for (const Case& c : cases) {
        Words w{QString::fromLatin1(c.line)};
        // When requireColor throws, the assignment never happens and this stays an invalid QColor,
        // which is what the {} in the refused cases compares equal to.
        QColor read;
        EXPECT_EQ(parseErrorCode([&] { read = colorutil::requireColor(w); }), c.code) << c.line;
        EXPECT_EQ(read, c.color) << c.line;
        if (c.code == 0) {
            // Exactly one word is used: the "x" after "#102030" is left for the next reader.
            EXPECT_EQ(w.position(), 1) << c.line;
        }
    }
}

// The size is in thousandths of the width, in points: 94 at width 250 gives 94 * 250 / 1000 =
// 23.5. Results below 7 points are raised to 7, so 40 at width 100 gives 7 and not 4. There is no
// upper limit on the points, as the last case shows.
TEST(AttTextTest, FontScalesWithTheReferenceWidth) {
    AttText t;
    struct Case {
        int size, width;
        double points;
    };
    // a narrow legend's text keeps the readable minimum
    const Case cases[] = {{40, 200, 8.0}, {94, 250, 23.5}, {55, 1000, 55.0},
                          {16, 10, 7.0},  {40, 100, 7.0},  {1000, 2500, 2500.0}};
    for (const Case& c : cases) {
        t.setSize(c.size);
        EXPECT_NEAR(t.getFont(c.width).pointSizeF(), c.points, 1e-9) << c.size << " " << c.width;
    }
    // The setter clamps to 1..1000 and does not refuse: 0 becomes 1 and 5000 becomes 1000.
    t.setSize(0);
    EXPECT_EQ(t.getSize(), 1);
    t.setSize(5000);
    EXPECT_EQ(t.getSize(), 1000);
}

// The style number and the font's bold and italic flags are two views of one state. Style 3 is
// bold and italic, 2 is italic alone, so handing over an italic font of normal weight turns 3 into
// 2. That makes two style changes in all, one from each setter.
TEST(AttTextTest, StyleAndFontFollowEachOther) {
    AttText t;
    QSignalSpy style(&t, &AttText::styleChanged);
    QSignalSpy changed(&t, &AttText::changed);
    t.setStyle(3);
    EXPECT_TRUE(t.getFont().bold());
    EXPECT_TRUE(t.getFont().italic());
    QFont f(QStringLiteral("Times New Roman"));
    f.setWeight(QFont::Normal);
    f.setItalic(true);
    t.setFont(f);
    EXPECT_EQ(t.getStyle(), 2);
    EXPECT_EQ(style.count(), 2);
    // From here on each setter gets the value already held. The null QString counts as equal to
    // the text, which is still empty.
    const int before = changed.count();
    t.setStyle(2);
    t.setFont(f);
    t.setText(QString());
    EXPECT_EQ(changed.count(), before) << "equal values emit nothing";
}

// A round trip: the switches one attribute writes, parsed by a fresh one, must give the same
// state. Every value set on the first differs from what a new attribute would show by itself only
// if modify really read it, so the fields are checked one by one before the two switch lists are
// compared.
TEST(AttTextTest, CommandSwitchesReadBack) {
    AttText a;
    a.setText(QStringLiteral("Fluid \"pressure\""));
    a.setSize(72);
    a.setStyle(1);
    a.setColor(Qt::red);
    a.setBool(false);
    QFont f = a.getFont();
    f.setFamily(QStringLiteral("Courier"));
    a.setFont(f);
    // the kernel's parser hands over words without their quotes
    QStringList words = a.getCommandSwitches();
    // Takes off the outer quotes and turns each doubled quote back into one, so the written word
    // "Fluid ""pressure""" is parsed as Fluid "pressure".
    for (QString& w : words)
        if (w.startsWith(QLatin1Char('"')))
            w = w.mid(1, w.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    // A word that belongs to no switch of the attribute. modify must stop in front of it and still
    // return true, since it did use the words before.
    words << QStringLiteral("next");
    Words parse(words);
    AttText b;
    EXPECT_TRUE(b.modify(parse));
    EXPECT_EQ(parse.peek(), QStringLiteral("next"));
    EXPECT_EQ(b.getText(), a.getText());
    EXPECT_EQ(b.getSize(), 72);
    EXPECT_EQ(b.getStyle(), 1);
    EXPECT_EQ(b.getColor(), QColor(Qt::red));
    EXPECT_FALSE(b.getBool());
    EXPECT_EQ(b.getFont().family(), QStringLiteral("Courier"));
    EXPECT_EQ(b.getCommandSwitches(), a.getCommandSwitches());

    // With nothing of its own at the front, modify returns false and consumes nothing. Once a
    // keyword has matched, a bad value after it is an error of code 3 instead of a quiet false.
    Words nothing{QStringLiteral("placement left")};
    EXPECT_FALSE(b.modify(nothing));
    EXPECT_EQ(nothing.position(), 0);
    Words badStyle{QStringLiteral("style heavy")};
    EXPECT_EQ(parseErrorCode([&] { b.modify(badStyle); }), 3);
    Words badColour{QStringLiteral("color nocolour")};
    EXPECT_EQ(parseErrorCode([&] { b.modify(badColour); }), 3);
}

// With the switch out of use, "off" is treated like a foreign word: modify returns false and the
// state stays on. The written switches leave "on" out too, so what is written can still be read
// back.
TEST(AttTextTest, SwitchNotInUseIsNoKeyword) {
    AttText t;
    t.setUsesBool(false);
    Words w{QStringLiteral("off")};
    EXPECT_FALSE(t.modify(w));
    EXPECT_TRUE(t.getBool());
    EXPECT_FALSE(t.getCommandSwitches().contains(QStringLiteral("on")));
}

TEST(Attributes, SaveBlocksRestoreEveryFieldAndSkipTheRest) {
    AttText text;
    text.setText(QStringLiteral("Step"));
    text.setSize(94);
    text.setStyle(3);
    text.setColor(QColor(10, 20, 30));
    text.setOption(0, true);
    AttLine line;
    line.setWidth(2.5);
    line.setStyle(AttLine::DashDot);
    line.setBool(false);

    // Two blocks of different kinds and a loose number go into one stream. The inner scope closes
    // the writing buffer before the bytes are opened for reading.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        text.save(out);
        line.save(out);
        // A marker behind the blocks. It reads back as 77 only if each restore ends exactly where
        // its block ends.
        out << qint32(77);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    AttText text2;
    AttLine line2;
    QSignalSpy changed(&text2, &AttText::changed);
    text2.restore(in);
    line2.restore(in);
    qint32 tail = 0;
    in >> tail;
    EXPECT_EQ(tail, 77);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_GT(changed.count(), 0) << "restore announces what it changed";
    EXPECT_EQ(text2.getCommandSwitches(), text.getCommandSwitches());
    EXPECT_TRUE(text2.getOption(0));
    EXPECT_FALSE(text2.getOption(1));
    EXPECT_EQ(line2.getWidth(), 2.5);
    EXPECT_EQ(line2.getStyle(), int(AttLine::DashDot));
    EXPECT_FALSE(line2.getBool());

    // a line attribute's block is not a text attribute's
    QBuffer again(&bytes);
    // Opened afresh, the buffer starts at the text attribute's block. Restoring a line attribute
    // from it throws, and the line keeps its default width of 1.
    again.open(QIODevice::ReadOnly);
    QDataStream in2(&again);
    AttLine wrong;
    EXPECT_THROW(wrong.restore(in2), Exception);
    EXPECT_EQ(wrong.getWidth(), 1.0);
}

TEST(Attributes, UserSettingsKeepTheirValuesUnderTheKey) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("att.ini"));
    {
        // The scope matters: QSettings writes its pending changes when it is destroyed, before the
        // same file is opened below.
        QSettings s(file, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Legend"));
        AttText t;
        t.setText(QStringLiteral("Customer"));
        t.setSize(55);
        t.setColor(Qt::blue);
        t.store(s, QStringLiteral("customer"));
        AttLine l;
        l.setWidth(3);
        l.store(s, QStringLiteral("outline"));
    }
    QSettings s(file, QSettings::IniFormat);
    // Read by its full path before beginGroup, which would put "Legend/" in front of the key. It
    // pins the layout group/key/field.
    EXPECT_EQ(s.value(QStringLiteral("Legend/customer/text")).toString(), QStringLiteral("Customer"));
    s.beginGroup(QStringLiteral("Legend"));
    AttText t;
    t.load(s, QStringLiteral("customer"));
    EXPECT_EQ(t.getText(), QStringLiteral("Customer"));
    EXPECT_EQ(t.getSize(), 55);
    EXPECT_EQ(t.getColor(), QColor(Qt::blue));
    AttLine l;
    l.load(s, QStringLiteral("outline"));
    EXPECT_EQ(l.getWidth(), 3.0);
    AttLine missing;
    missing.setWidth(4);
    missing.load(s, QStringLiteral("nothing"));
    EXPECT_EQ(missing.getWidth(), 4.0) << "absent keys keep the current values";
}

// Only the pen grows with the picture; getWidth keeps the set value. Width 2 becomes 4 in a window
// of 2000 x 3000 but stays 2 at 3000 x 1000, so a large width alone does not thicken it. An empty
// window gives the plain width, not a pen of zero.
TEST(AttLineTest, PenWidthScalesWithLargePictures) {
    AttLine l;
    l.setWidth(2);
    l.setColor(Qt::darkGreen);
    struct Case {
        QSize window;
        double width;
    };
    const Case cases[] = {{{400, 300}, 2.0}, {{3000, 1000}, 2.0}, {{2000, 3000}, 4.0}, {{0, 0}, 2.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(l.getPen(c.window).widthF(), c.width);
    EXPECT_EQ(l.getPen({100, 100}).color(), QColor(Qt::darkGreen));
    // The setter limits the width to 20 and ignores a NaN, keeping the last value. The command is
    // stricter: a width of 30 is refused with code 3, not clamped.
    l.setWidth(100);
    EXPECT_EQ(l.getWidth(), 20.0);
    l.setWidth(std::nan(""));
    EXPECT_EQ(l.getWidth(), 20.0);
    Words w{QStringLiteral("width 30")};
    EXPECT_EQ(parseErrorCode([&] { l.modify(w); }), 3);
    // One call to modify takes all the switches that follow each other, in any mix.
    Words ok{QStringLiteral("off width 1.5 style dot")};
    EXPECT_TRUE(l.modify(ok));
    EXPECT_FALSE(l.getBool());
    EXPECT_EQ(l.getPen({100, 100}).style(), Qt::DotLine);
    EXPECT_EQ(AttLine::stipplePattern(AttLine::Solid), 0xFFFF);
}

// The on flag given to findOrCreateLabel counts only when the label is created. In the third case
// "Inside" is asked for with false, but it exists already and stays on.
TEST(AttListTest, LabelsAreFoundOrCreatedWithTheirColoursAndSwitches) {
    AttList list;
    QSignalSpy boolChanged(&list, &AttList::labelBoolChanged);
    struct Case {
        const char* text;
        bool on;
        int index;
        bool shown;
    };
    const Case cases[] = {{"Inside", true, 0, true}, {"In-Out", false, 1, false}, {"Inside", false, 0, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(list.findOrCreateLabel(QString::fromLatin1(c.text), c.on), c.index) << c.text;
        EXPECT_EQ(list.getBool(c.index), c.shown) << c.text;
    }
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list.getColor(1), AttList::paletteColor(1));
    EXPECT_NE(AttList::paletteColor(0), AttList::paletteColor(1));
    EXPECT_EQ(list.addLabel(QStringLiteral("Inside"), QColor(), true), 2) << "addLabel appends even a known text";
    EXPECT_EQ(list.findLabel(QStringLiteral("Outside")), -1);
    // An index past the end reads as off; it does not throw.
    EXPECT_FALSE(list.getBool(7));
    // Index -1 stands for all labels. The three are on, off, on at this point, so switching all on
    // changes one; switching all off then changes three, which brings the count to 4.
    list.setBool(-1, true);
    EXPECT_EQ(boolChanged.count(), 1) << "only the label that was off changes";
    list.setBool(-1, false);
    EXPECT_EQ(boolChanged.count(), 4);

    // Each label command names a label by its text and then gives its switches. Of the two labels
    // called "Inside" the first is the one found.
    Words w{QStringLiteral("label Inside on label In-Out color blue next")};
    EXPECT_TRUE(list.modify(w));
    EXPECT_EQ(w.peek(), QStringLiteral("next"));
    EXPECT_TRUE(list.getBool(0));
    EXPECT_EQ(list.getColor(1), QColor(Qt::blue));
    Words unknown{QStringLiteral("label Nowhere on")};
    // A command never creates a label: an unknown name is a bad value, code 3. A known name
    // followed by a word that is no label switch gives code 2.
    EXPECT_EQ(parseErrorCode([&] { list.modify(unknown); }), 3);
    Words bare{QStringLiteral("label Inside size 3")};
    EXPECT_EQ(parseErrorCode([&] { list.modify(bare); }), 2);

    // Index mode and heading are checked by themselves after the restore, besides the comparison
    // of the switches.
    list.setIndexMode(true);
    list.getHeading()->setText(QStringLiteral("Micro Cracks"));
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        QDataStream out(&b);
        list.save(out);
    }
    AttList back;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        QDataStream in(&b);
        back.restore(in);
    }
    EXPECT_EQ(back.getCommandSwitches(), list.getCommandSwitches());
    EXPECT_TRUE(back.getIndexMode());
    EXPECT_EQ(back.getHeading()->getText(), QStringLiteral("Micro Cracks"));
    back.clear();
    EXPECT_EQ(back.size(), 0);
}

// A legend 200 x 400 pixels whose levels are 10 pixels apart.
class TestLegend : public morvel3d::LegendBase {
public:
    QSize getSize() const override { return {200, 400}; }
    int getY() const override { return y_; }
    void addY(int dy) override { y_ += dy; }
    int getMargin() const override { return 10; }
    Vector3<float> getPosition(int level) const override { return {float(10 * level), float(y_), 0.f}; }
    AttText* getTitleText() override { return &title_; }
    AttText* getCaptionText() override { return &caption_; }
    void addSeparator(QPainter&, int spacing) override { y_ += spacing; }

    // The running vertical position, from 0 at the top. The base class can move it only through
    // addY and addSeparator.
    int y_ = 0;
    AttText title_, caption_;
};

// Draws two lines into an image and checks both the running position and the pixels. The metrics
// returned by add are the ones the line was drawn with, so the expected values hold for whatever
// font the machine supplies.
TEST(LegendLines, AddAdvancesByTheLineAndDrawsInTheAttributesColour) {
    QImage image(200, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TestLegend legend;
    morvel3d::LegendBase::setDefaultFont(&legend.caption_);
    legend.caption_.setSize(250); // 20 points at width 200
    legend.caption_.setColor(Qt::red);
    legend.setAttText(&legend.caption_);
    const QFontMetrics m = legend.add(painter, QStringLiteral("WWWW"), 2, true);
    // One line advances by ascent, leading and descent together, and a colour line by the same
    // amount.
    EXPECT_EQ(legend.getY(), m.ascent() + m.leading() + m.descent());
    legend.addColor(painter, QStringLiteral("x"), Qt::blue, 0);
    EXPECT_EQ(legend.getY(), 2 * (m.ascent() + m.leading() + m.descent()));
    // Drawing has to be finished before the image's pixels are read.
    painter.end();

    // Starts one past the last column, so any red pixel lowers it. The colour limits skip the
    // white background, whose green is 255, and the paler blended edges of the letters.
    int redLeft = 200, redRows = 0;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < 200; ++x)
            if (image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 60) {
                redLeft = std::min(redLeft, x);
                ++redRows;
            }
    EXPECT_GT(redRows, 0) << "the line is drawn in the attribute's colour";
    EXPECT_GE(redLeft, 20) << "level 2 starts 20 pixels in";
    // The second baseline lies one whole advance plus another ascent and leading down: (a + l + d)
    // + (a + l). The pixel tested is two above it and two in from the left, inside the square of
    // level 0.
    const int baseline2 = 2 * (m.ascent() + m.leading()) + m.descent();
    EXPECT_EQ(image.pixelColor(2, baseline2 - 2), QColor(Qt::blue)) << "the colour square sits on the baseline";
}

} // namespace
