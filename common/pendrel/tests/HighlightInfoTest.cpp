// The editor's highlighting settings: defaults on a first start, the
// settings round trip, the order load applies backgrounds in, the change
// signals, assignment, and the kernel's intrinsic names.

#include "HighlightInfo.h"

#include "FakeProgram.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>

#include <functional>

namespace {

using morvel3d::HighlightInfo;

class HighlightSettings : public testing::Test {
protected:
    // QSettings outlives the process, so the whole editor group goes before each test as well as
    // after it. Without this a value saved by one test, or by an earlier run, would turn a first
    // start into a later one.
    HighlightSettings() { QSettings().remove(QStringLiteral("editor")); }
    ~HighlightSettings() override { QSettings().remove(QStringLiteral("editor")); }
};

TEST_F(HighlightSettings, aFirstStartLoadsTheDefaults) {
    HighlightInfo info(nullptr);
    // The constructor leaves the classes without backgrounds; it is load that gives every class a
    // solid one, taken from the default when nothing is stored.
    info.load();
    EXPECT_EQ(QStringLiteral("Courier"), info.font.family());
    EXPECT_EQ(10, info.font.pointSize());
    EXPECT_EQ(QColor(Qt::white), info.defaultBackground);
    EXPECT_EQ(QColor(Qt::yellow), info.errorBackground);
    EXPECT_EQ(4, info.tabSize);
    EXPECT_TRUE(info.headerText.isEmpty());
    ASSERT_EQ(12, info.formats.size());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Qt::SolidPattern, info.formats[i].background().style()) << i;
        EXPECT_EQ(QColor(Qt::white), info.formats[i].background().color()) << i;
    }
    // These three get no foreground from the constructor, so the black seen here was filled in by
    // load.
    for (int i : {0, 3, 4}) {
        EXPECT_EQ(Qt::SolidPattern, info.formats[i].foreground().style()) << i;
        EXPECT_EQ(QColor(Qt::black), info.formats[i].foreground().color()) << i;
    }
    // Class 3 has no properties at all after construction, which means its font too must come from
    // load.
    EXPECT_EQ(QStringLiteral("Courier"), info.formats[3].font().family());
    EXPECT_EQ(10, info.formats[3].font().pointSize());
}

TEST_F(HighlightSettings, theConstructorBuildsTheClassTable) {
    HighlightInfo info(nullptr);
    const QStringList names = HighlightInfo::classNames();
    ASSERT_EQ(12, names.size());
    EXPECT_EQ(QStringLiteral("Command token"), names[0]);
    EXPECT_EQ(QStringLiteral("Intrinsic"), names[11]);
    struct Case {
        int index;
        QColor foreground;
        bool bold, italic;
    };
    // An invalid QColor() means that the class sets no foreground. Index 3 is left out because its
    // format is empty and is checked on its own after the loop.
    const Case cases[] = {{0, QColor(), true, false},
                          {1, QColor(0, 0, 0), false, false},
                          {2, QColor(0, 0x80, 0x80), false, false},
                          {4, QColor(), false, true},
                          {5, QColor(0, 0, 0x80), true, false},
                          {6, QColor(0, 192, 0), false, false},
                          {7, QColor(0xff, 0, 0), false, false},
                          {8, QColor(0, 0, 0xff), false, false},
                          {9, QColor(0x80, 0x80, 0), false, false},
                          {10, QColor(0, 0, 0xff), false, false},
                          {11, QColor(0, 0, 0), true, false}};
    for (const Case& c : cases) {
        // The property is tested rather than the colour, since an unset brush also reads as black
        // and couldn't be told from classes 1 and 11, which set black.
        EXPECT_EQ(c.foreground.isValid(), info.formats[c.index].hasProperty(QTextFormat::ForegroundBrush)) << c.index;
        if (c.foreground.isValid()) EXPECT_EQ(c.foreground, info.formats[c.index].foreground().color()) << c.index;
        EXPECT_EQ(c.bold, info.isBold(c.index)) << c.index;
        EXPECT_EQ(c.italic, info.isItalic(c.index)) << c.index;
        EXPECT_EQ(QStringLiteral("Courier"), info.formats[c.index].font().family()) << c.index;
        // No background may be present yet: one appears only through a setter or load, and a class
        // without its own then follows the default.
        EXPECT_FALSE(info.formats[c.index].hasProperty(QTextFormat::BackgroundBrush)) << c.index;
    }
    EXPECT_TRUE(info.formats[3].properties().isEmpty());
}

TEST_F(HighlightSettings, saveAndLoadReproduceEveryValue) {
    {
        // This object is gone before the second one loads, so every value read back can have come
        // only from the settings.
        HighlightInfo info(nullptr);
        info.setFontFamily(QStringLiteral("DejaVu Sans Mono"));
        info.setFontSize(13);
        info.setDefaultBackground(QColor(10, 20, 30));
        info.setErrorBackground(QColor(200, 0, 100));
        info.setTabSize(7);
        // A plain public field without a setter, so assigning it raises no signal; save picks it
        // up all the same.
        info.headerText = QStringLiteral("; new file\n");
        info.setFormatBackground(6, QColor(1, 2, 3));
        info.setFormatForeground(6, QColor(4, 5, 6));
        info.setFormatUnderlined(6, true);
        info.setFormatItalic(7, true);
        info.setFormatBold(0, false);
        // a demi-bold class counts as bold and comes back bold
        QFont demi = info.formats[8].font();
        demi.setWeight(63);
        info.formats[8].setFont(demi);
        info.save();
    }
    HighlightInfo back(nullptr);
    back.load();
    EXPECT_EQ(QStringLiteral("DejaVu Sans Mono"), back.font.family());
    EXPECT_EQ(13, back.font.pointSize());
    EXPECT_EQ(QColor(10, 20, 30), back.defaultBackground);
    EXPECT_EQ(QColor(200, 0, 100), back.errorBackground);
    EXPECT_EQ(7, back.tabSize);
    EXPECT_EQ(QStringLiteral("; new file\n"), back.headerText);
    EXPECT_EQ(QColor(1, 2, 3), back.formats[6].background().color());
    EXPECT_EQ(QColor(4, 5, 6), back.formats[6].foreground().color());
    EXPECT_TRUE(back.isUnderlined(6));
    EXPECT_TRUE(back.isItalic(7));
    EXPECT_FALSE(back.isBold(0));
    // The exact weight is lost on the way: 63 goes in and 75, ordinary bold, comes back.
    EXPECT_EQ(75, back.formats[8].font().weight());
    // classes not set keep the stored default background
    EXPECT_EQ(QColor(10, 20, 30), back.formats[2].background().color());
    // The family and size belong to all classes together, so class 11 shows the new family though
    // only setFontFamily was called.
    EXPECT_EQ(QStringLiteral("DejaVu Sans Mono"), back.formats[11].font().family());
}

TEST_F(HighlightSettings, theDefaultBackgroundOverwritesClassBackgroundsButNotOnLoad) {
    HighlightInfo info(nullptr);
    // This colour lasts only until the next line, where the new default replaces the background of
    // every class, including those set one by one.
    info.setFormatBackground(5, QColor(9, 9, 9));
    info.setDefaultBackground(QColor(50, 50, 50));
    EXPECT_EQ(QColor(50, 50, 50), info.formats[5].background().color());
    // Set a second time because the default has just wiped it; now class 5 differs from the
    // default when the settings are saved.
    info.setFormatBackground(5, QColor(9, 9, 9));
    info.save();
    HighlightInfo back(nullptr);
    // The default has to be applied before the classes' own colours. The other way round, class 5
    // would come back as 50, 50, 50 instead of 9, 9, 9.
    back.load();
    EXPECT_EQ(QColor(9, 9, 9), back.formats[5].background().color());
    EXPECT_EQ(QColor(50, 50, 50), back.formats[4].background().color());
}

TEST_F(HighlightSettings, aColourStoredAsTextIsRead) {
    QSettings settings;
    settings.setValue(QStringLiteral("editor/default background"), QStringLiteral("#ff0000"));
    // A value that is present but names no colour yields an invalid QColor; the yellow default
    // stands in only for a missing key.
    settings.setValue(QStringLiteral("editor/error background"), QStringLiteral("no colour"));
    HighlightInfo info(nullptr);
    info.load();
    EXPECT_EQ(QColor(Qt::red), info.defaultBackground);
    // Nothing is stored for class 9 itself, so it takes the default background just read from
    // text.
    EXPECT_EQ(QColor(Qt::red), info.formats[9].background().color());
    EXPECT_FALSE(info.errorBackground.isValid());
}

// The signals are held as SIGNAL strings because pointers to signals with different arguments have
// different types and wouldn't fit one table. A misspelt signature still compiles, but its spy
// then counts 0 and the case fails.
TEST_F(HighlightSettings, eachSetterRaisesItsSignalAndAnythingChangedOnce) {
    struct Case {
        const char* name;
        const char* signal;
        std::function<void(HighlightInfo&)> change;
    };
    const Case cases[] = {
        {"family", SIGNAL(fontFamilyChanged(QString)), [](HighlightInfo& i) { i.setFontFamily("DejaVu Sans"); }},
        {"size", SIGNAL(fontSizeChanged(int)), [](HighlightInfo& i) { i.setFontSize(12); }},
        {"default", SIGNAL(defaultBackgroundChanged(QColor)),
         [](HighlightInfo& i) { i.setDefaultBackground(Qt::gray); }},
        {"error", SIGNAL(errorBackgroundChanged(QColor)), [](HighlightInfo& i) { i.setErrorBackground(Qt::red); }},
        {"bold", SIGNAL(boldChanged(int, bool)), [](HighlightInfo& i) { i.setFormatBold(3, true); }},
        {"italic", SIGNAL(italicChanged(int, bool)), [](HighlightInfo& i) { i.setFormatItalic(3, true); }},
        {"underline", SIGNAL(underlinedChanged(int, bool)), [](HighlightInfo& i) { i.setFormatUnderlined(3, true); }},
        {"background", SIGNAL(backgroundChanged(int, QColor)),
         [](HighlightInfo& i) { i.setFormatBackground(3, Qt::blue); }},
        {"foreground", SIGNAL(foregroundChanged(int, QColor)),
         [](HighlightInfo& i) { i.setFormatForeground(3, Qt::blue); }},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the counts apart, so each spy sees one change alone.
        HighlightInfo info(nullptr);
        QSignalSpy own(&info, c.signal);
        QSignalSpy any(&info, &HighlightInfo::anythingChanged);
        c.change(info);
        EXPECT_EQ(1, own.count()) << c.name;
        EXPECT_EQ(1, any.count()) << c.name;
    }
    HighlightInfo info(nullptr);
    QSignalSpy any(&info, &HighlightInfo::anythingChanged);
    QSignalSpy underlined(&info, &HighlightInfo::underlinedChanged);
    info.setFormatUnderlined(2, true);
    ASSERT_EQ(1, underlined.count());
    // The arguments are the class index followed by the new state, here 2 and true.
    EXPECT_EQ(2, underlined[0][0].toInt());
    EXPECT_TRUE(underlined[0][1].toBool());
    // The tab size changes without any signal, so the count stays at the 1 left by the underline;
    // a view that depends on it isn't told.
    info.setTabSize(9);
    EXPECT_EQ(1, any.count());
    EXPECT_EQ(9, info.tabSize);
}

TEST_F(HighlightSettings, assignmentCopiesAllAndRaisesOnlyAnythingChangedOnce) {
    HighlightInfo from(nullptr);
    from.setFontSize(14);
    from.setErrorBackground(Qt::cyan);
    from.setTabSize(2);
    from.headerText = QStringLiteral("head");
    from.setFormatBold(6, true);
    HighlightInfo to(nullptr);
    // The spies are attached to the target after the source has been filled, so they record only
    // what the assignment itself raises.
    QSignalSpy any(&to, &HighlightInfo::anythingChanged);
    QSignalSpy size(&to, &HighlightInfo::fontSizeChanged);
    // QObject can't be copied, so the class brings its own assignment, which takes over the values
    // and leaves connections alone. The single setters' signals stay silent: after an assignment a
    // listener learns of the new font size only through anythingChanged.
    to = from;
    EXPECT_EQ(1, any.count());
    EXPECT_EQ(0, size.count());
    EXPECT_EQ(14, to.font.pointSize());
    EXPECT_EQ(QColor(Qt::cyan), to.errorBackground);
    EXPECT_EQ(2, to.tabSize);
    EXPECT_EQ(QStringLiteral("head"), to.headerText);
    EXPECT_TRUE(to.isBold(6));
}

TEST_F(HighlightSettings, theKernelsNamesFillTheFunctionAndSymbolLists) {
    // Both lists are static and shared by every settings object in the process, so they are copied
    // here and put back at the end. Use EXPECT in between: a failing ASSERT would return early and
    // leave the test's names behind for other tests.
    const QStringList functions = HighlightInfo::functionNames, symbols = HighlightInfo::symbolNames;
    // A filled list stops a new settings object from asking the kernel, so both must be empty
    // before the first one is built.
    HighlightInfo::functionNames.clear();
    HighlightInfo::symbolNames.clear();
    FakeProgram program;
    FakeQuill quill;
    // Each name loses everything up to its first blank, then splits on the bracket: "math sin(a)"
    // becomes "sin(a)" and gives the function sin. In "pow(a, b)" the first blank lies inside the
    // arguments, so "b)" is left and, having no opening bracket, lands among the symbols. A
    // trailing star is dropped, so "var pi*" gives pi.
    quill.names =
        QStringList{"math sin(a)", "cos(x,y)", "fn tan(a, b)", "pow(a, b)", "var pi*", "step", "two words here"};
    program.offer<morvel::IQuill>(&quill);
    {
        // The access ends with this block, so the later call to loadQuillNames finds no program.
        ProgramInAccess held(&program);
        HighlightInfo info(nullptr);
        // a second settings object asks no more: the list is filled
        HighlightInfo second(nullptr);
    }
    // everything up to the first blank goes, even inside an argument list
    EXPECT_EQ((QStringList{"sin", "cos", "tan"}), HighlightInfo::functionNames);
    EXPECT_EQ((QStringList{"b)", "pi", "step", "words here"}), HighlightInfo::symbolNames);
    // without a program both lists stay as they were
    HighlightInfo::loadQuillNames();
    EXPECT_EQ(3, HighlightInfo::functionNames.size());
    HighlightInfo::functionNames = functions;
    HighlightInfo::symbolNames = symbols;
}

} // namespace
