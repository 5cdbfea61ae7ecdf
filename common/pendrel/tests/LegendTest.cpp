// The page legend: its clamped placement and size with their follow-ups,
// the legend command and its command words, the save block, the user
// settings and what a copy takes.

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "Legend.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include "morvel/IParse.h"

#include <gtest/gtest.h>

#include <vector>

#include <QBuffer>
#include <QDataStream>
#include <QSettings>
#include <QSignalSpy>

namespace {

using morvel3d::Legend;
using testsupport::saved;
using testsupport::Words;

// Values are percentages of the view, so x + width and y + height are meant to stay within 100.
struct Geometry {
    int x, y, width, height;
};

bool operator==(const Geometry& a, const Geometry& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// It must stay in the namespace of Geometry, where gtest finds it by argument-dependent lookup;
// otherwise a failed comparison prints raw bytes.
std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    return out << "x " << g.x << ", y " << g.y << ", width " << g.width << ", height " << g.height;
}

Geometry geometryOf(const Legend& l) { return {l.getPositionX(), l.getPositionY(), l.getWidth(), l.getHeight()}; }

TEST(Legend, settersClampAndPullThePartnerValueIntoTheView) {
    struct Case {
        const char* what;
        int placement;
        Geometry start;
        void (Legend::*set)(int);
        int value;
        Geometry expected;
    };
    // A docked width lies within 25 to 50, a floating one also within 4 times the height: 4 x 10
    // cuts 60 to 40. Setting a size moves the position, so width 50 takes x from 66 to 50. Setting
    // a position shrinks the size, but not below its least: y 95 asks for height 5, gets 8, and y
    // then becomes 100 - 8 = 92. With x 99 held to 95 the width stays 25 and reaches past the
    // view.
    const Case cases[] = {
        {"floating width limited by 4 x height",
         Legend::Floating,
         {10, 10, 25, 10},
         &Legend::setWidth,
         60,
         {10, 10, 40, 10}},
        {"docked width only by 50", Legend::Left, {10, 10, 25, 10}, &Legend::setWidth, 60, {10, 10, 50, 10}},
        {"width below 25", Legend::Left, {10, 10, 30, 50}, &Legend::setWidth, 10, {10, 10, 25, 50}},
        {"wide legend moves left", Legend::Left, {66, 40, 25, 50}, &Legend::setWidth, 50, {50, 40, 50, 50}},
        {"x above 95; width already least", Legend::Left, {66, 40, 25, 50}, &Legend::setX, 99, {95, 40, 25, 50}},
        {"x narrows a wide legend", Legend::Left, {10, 40, 50, 50}, &Legend::setX, 60, {60, 40, 40, 50}},
        {"tall legend moves down", Legend::Left, {66, 40, 25, 50}, &Legend::setHeight, 200, {66, 0, 25, 100}},
        {"height at least 8", Legend::Left, {66, 40, 25, 50}, &Legend::setHeight, 1, {66, 40, 25, 8}},
        {"y lowers the height, which moves y", Legend::Left, {66, 40, 25, 50}, &Legend::setY, 95, {66, 92, 25, 8}},
        {"negative y", Legend::Left, {66, 40, 25, 50}, &Legend::setY, -3, {66, 0, 25, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Legend legend(nullptr, false);
        // Sizes go in before positions, because a size setter may move the position. The start
        // values are put in while the legend is still docked left, so the floating limit on the
        // width does not touch them.
        legend.setHeight(c.start.height);
        legend.setWidth(c.start.width);
        legend.setX(c.start.x);
        legend.setY(c.start.y);
        // Stops the case if the setters have changed a start value, since the expected result
        // would then rest on another start than the table shows.
        ASSERT_EQ(c.start, geometryOf(legend));
        legend.setPlacement(c.placement);
        (legend.*c.set)(c.value);
        EXPECT_EQ(c.expected, geometryOf(legend));
    }
}

TEST(Legend, aSetterEmitsItsSignalThenChangedOnlyForANewValue) {
    Legend legend(nullptr, false);
    QStringList order;
    QObject::connect(&legend, &Legend::widthChanged, [&](int w) { order << QStringLiteral("width %1").arg(w); });
    QObject::connect(&legend, &Legend::showChanged, [&](bool s) { order << QStringLiteral("show %1").arg(s); });
    QObject::connect(&legend, &Legend::changed, [&] { order << "changed"; });
    // These three are the values of a fresh legend, so none of them may raise a signal.
    legend.setWidth(25);
    legend.setShow(true);
    legend.setPlacement(0);
    EXPECT_TRUE(order.isEmpty());
    legend.setWidth(30);
    legend.setShow(false);
    // Each setter finishes both of its signals before the next one runs, the specific one first.
    // The bool is written as a number, hence show 0.
    EXPECT_EQ((QStringList{"width 30", "changed", "show 0", "changed"}), order);
    order.clear();
    legend.getHeadingText()->setColor(Qt::red); // an attribute edit re-emits changed
    EXPECT_EQ((QStringList{"changed"}), order);
}

TEST(Legend, startsWithTheStatedTextsAndPlacement) {
    Legend legend(nullptr, true);
    EXPECT_TRUE(legend.isDefault());
    // The legend starts docked, yet it already holds an x and y for the time it floats.
    EXPECT_EQ((Geometry{66, 40, 25, 50}), geometryOf(legend));
    EXPECT_EQ(Legend::Left, legend.getPlacement());
    EXPECT_TRUE(legend.getShow());
    EXPECT_FALSE(legend.getViewInfo());
    EXPECT_EQ(-1, legend.getStep());
    EXPECT_TRUE(legend.getOutline()->getBool());
    EXPECT_EQ(2.0, legend.getOutline()->getWidth());
    EXPECT_TRUE(legend.getOutline()->getOption(0));
    EXPECT_FALSE(legend.getOutline()->getOption(1));
    struct Text {
        const char* what;
        morvel3d::AttText* text;
        const char* family;
        int size, style;
        bool on, usesBool;
    };
    // The index of a view text is fixed: 0 is the centre, 1 the eye, 3 the normal and 5 the
    // projection. Eye and normal start switched off, so a fresh legend leaves their lines out.
    const Text texts[] = {
        {"title", legend.getTitleText(), "Times New Roman", 55, 1, true, true},
        {"heading", legend.getHeadingText(), "Times New Roman", 94, 3, true, false},
        {"copyright", legend.getCopyrightText(), "Arial", 40, 0, true, false},
        {"caption", legend.getCaptionText(), "Arial", 40, 0, true, true},
        {"step", legend.getStepText(), "Arial", 40, 0, true, true},
        {"view centre", legend.getViewText(0), "Arial", 40, 0, true, true},
        {"view eye", legend.getViewText(1), "Arial", 40, 0, false, true},
        {"view normal", legend.getViewText(3), "Arial", 40, 0, false, true},
        {"view projection", legend.getViewText(5), "Arial", 40, 0, true, true},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(t.family, t.text->getFont().family());
        EXPECT_EQ(t.size, t.text->getSize());
        EXPECT_EQ(t.style, t.text->getStyle());
        EXPECT_EQ(t.on, t.text->getBool());
        EXPECT_EQ(t.usesBool, t.text->getUsesBool());
        EXPECT_EQ(QColor(Qt::black), t.text->getColor());
    }
    EXPECT_FALSE(legend.getTitleText()->getUsesText());
}

TEST(Legend, commandKeywordsAreTakenUntilAWordIsNotKnown) {
    struct Case {
        const char* line;
        bool consumed;
        int position; // words taken
        Geometry geometry;
        int placement;
        bool show;
    };
    // Size sets the width before the height, which shows in the floating cases. From height 50,
    // width 50 is allowed and stays when the height drops to 10. With height 10 already set, the
    // second size is cut to 4 x 10 = 40 and x goes from 66 to 60. Keywords may be shortened, as
    // pla shows. An unknown word stays unread, and the result is false only if nothing was taken
    // before it.
    const Case cases[] = {
        {"off", true, 1, {66, 40, 25, 50}, 0, false},
        {"placement floating size 50 10", true, 5, {50, 40, 50, 10}, 2, true},
        {"placement floating size 25 10 size 50 10", true, 8, {60, 40, 40, 10}, 2, true},
        {"position 100 100", true, 3, {95, 92, 25, 8}, 0, true},
        {"size 40 60 bogus", true, 3, {60, 40, 40, 60}, 0, true},
        {"pla right off", true, 3, {66, 40, 25, 50}, 1, false},
        {"bogus on", false, 0, {66, 40, 25, 50}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Legend legend(nullptr, false);
        Words words(QString::fromLatin1(c.line));
        EXPECT_EQ(c.consumed, legend.modify(words));
        EXPECT_EQ(c.position, words.position());
        EXPECT_EQ(c.geometry, geometryOf(legend));
        EXPECT_EQ(c.placement, legend.getPlacement());
        EXPECT_EQ(c.show, legend.getShow());
    }
}

TEST(Legend, aBadOrEmptyKeywordParameterIsTheParsersError) {
    struct Case {
        const char* line;
        int code;
    };
    // A word that is not known ends the command quietly where a keyword may stand, but throws
    // where a parameter is due. The command is also stricter than the setter here: setWidth holds
    // 60 to 50, while size 60 10 is refused.
    const Case cases[] = {
        {"outline", 2}, {"heading bogus", 2}, {"size 60 10", 3}, {"placement up", 3}, {"viewinfo", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Legend legend(nullptr, false);
        Words words(QString::fromLatin1(c.line));
        // Only the parser's own error is caught. An exception of another type leaves the test
        // body, and gtest reports it as a failure.
        try {
            legend.modify(words);
            ADD_FAILURE() << "no error";
        } catch (const morvel::ParseError& e) {
            EXPECT_EQ(c.code, e.code());
        }
    }
}

TEST(Legend, commandWordsReadBackGiveTheSameLegend) {
    Legend legend(nullptr, false);
    const QStringList fresh = legend.getCommandSwitches();
    ASSERT_GE(fresh.size(), 5);
    // The order of the first entries is part of the check. One entry can hold a keyword with its
    // values, such as size 25 50, so entries and words are not the same count.
    EXPECT_EQ((QStringList{"on", "placement", "left", "size 25 50", "position 66 40", "outline"}), fresh.mid(0, 6));
    legend.setPlacement(Legend::Floating);
    legend.setHeight(30);
    legend.setX(20);
    legend.setViewInfo(true);
    legend.setShow(false);
    legend.getStepText()->setSize(70);
    legend.getViewText(1)->setBool(true);
    const QStringList words = legend.getCommandSwitches();
    // The written word is float, while the command also takes floating, so a reader has to accept
    // both.
    EXPECT_TRUE(words.contains("float"));
    EXPECT_EQ("on", words[words.indexOf("viewinfo") + 1]);
    Legend back(nullptr, false);
    Words parse(testsupport::commandWords(words));
    EXPECT_TRUE(back.modify(parse));
    // Needed beside the result of modify, which is also true when it stops at a word it does not
    // know.
    EXPECT_TRUE(parse.atEnd());
    // Comparing the word lists covers each setting that has a command word, without naming them
    // one by one.
    EXPECT_EQ(words, back.getCommandSwitches());
}

TEST(Legend, itsBlockKeepsTheSettingsButNotTheStepOrTitles) {
    Legend legend(nullptr, false);
    legend.setPlacement(Legend::Right);
    legend.setWidth(45);
    legend.setHeight(20);
    legend.setViewInfo(true);
    legend.getCopyrightText()->setColor(Qt::blue);
    legend.getViewText(4)->setBool(false);
    // Step and titles are set so that their absence after the restore shows they are not in the
    // block.
    legend.setStep(12);
    legend.setCustomerTitles("A", "B");
    const QByteArray bytes = saved(legend);

    Legend back(nullptr, false);
    QSignalSpy changed(&back, &Legend::changed);
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ(QDataStream::Ok, in.status());
    // The restore must use up its block to the last byte, or whatever follows in a save stream
    // would be read from the wrong place.
    EXPECT_TRUE(in.atEnd());
    EXPECT_GT(changed.count(), 0);
    EXPECT_EQ(legend.getCommandSwitches(), back.getCommandSwitches());
    EXPECT_EQ(-1, back.getStep());
    EXPECT_TRUE(back.getCustomerTitle1().isEmpty());

    // a copy takes the same, without signals
    Legend copy(legend);
    EXPECT_EQ(legend.getCommandSwitches(), copy.getCommandSwitches());
    EXPECT_EQ(-1, copy.getStep());
    EXPECT_EQ(nullptr, copy.parent());
}

TEST(Legend, aBlockOfAnotherClassOrNewerVersionIsRefused) {
    QByteArray other;
    {
        QDataStream out(&other, QIODevice::WriteOnly);
        // The name is longer than Legend but begins with it, so comparing only the beginning would
        // let it through. The braces end block and stream before the bytes are used.
        morvel3d::SaveBlock block(out, 1, "Legendary");
        out << true;
    }
    QByteArray newer;
    {
        QDataStream out(&newer, QIODevice::WriteOnly);
        // The right name with version 2, so only the version can be the reason for the refusal.
        morvel3d::SaveBlock block(out, 2, "Legend");
        out << true;
    }
    for (const QByteArray& bytes : {other, newer, saved(Legend(nullptr, false)).left(30)}) {
        Legend legend(nullptr, false);
        QDataStream in(bytes);
        EXPECT_THROW(legend.restore(in), Exception);
    }
}

TEST(Legend, aBlockRefusedOnTheWayLeavesTheLegendAsItWas) {
    // The source differs from a fresh legend in many values, so that anything taken over before
    // the failure shows in the command words.
    Legend source(nullptr, false);
    source.setPlacement(Legend::Right);
    source.setWidth(45);
    source.setHeight(20);
    source.setShow(false);
    source.getCopyrightText()->setColor(Qt::blue);
    source.getViewText(4)->setBool(false);
    const QByteArray bytes = saved(source);
    // show (false) then placement, width and height as big-endian qint32
    const QByteArray head("\x00\x00\x00\x00\x01\x00\x00\x00\x2d\x00\x00\x00\x14", 13);
    // The head is one byte for show and three numbers of four bytes: placement 1, width 0x2d = 45,
    // height 0x14 = 20. Its length of 13 is given outright because it holds zero bytes.
    const int at = bytes.indexOf(head);
    ASSERT_GE(at, 0);
    // The head must occur once only, otherwise the offsets counted from it could damage some other
    // value.
    ASSERT_EQ(at, bytes.lastIndexOf(head));

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    // The placement starts one byte after the head's first and is written highest byte first: 1000
    // is 0x3e8 and becomes 00 00 03 e8. The cast to unsigned makes -1 four bytes of ff.
    for (const qint32 placement : {3, -1, 1000}) {
        QByteArray b = bytes;
        for (int i = 0; i < 4; ++i)
            b[at + 1 + i] = char(quint32(placement) >> (24 - 8 * i));
        cases.push_back({"unknown placement", b});
    }
    cases.push_back({"cut short", bytes.left(bytes.size() - 12)});
    // x and y follow the head; then the outline's block begins with its marker
    QByteArray outline = bytes;
    // The 13 bytes of the head and 8 for x and y make 21, the first byte of the outline's marker.
    outline[at + 21] = char(0x7f);
    cases.push_back({"damaged outline", outline});
    // the marker of the last view text's block, after every value the legend shows
    const int name = bytes.lastIndexOf(QByteArray("\0A\0t\0t\0T\0e\0x\0t", 14));
    ASSERT_GT(name, at);
    QByteArray last = bytes;
    // Qt streams a QString as a four-byte length and then two bytes a letter, so AttText takes 14
    // bytes. The length starts at name - 4 and the marker before it at name - 8. Failing this late
    // proves that nothing is applied until the whole block has been read.
    last[name - 8] = char(0x7f);
    cases.push_back({"damaged last view text", last});

    for (const Case& c : cases) {
        Legend legend(nullptr, false);
        // A red heading sets this legend apart from a fresh one, so falling back to the defaults
        // on an error would be noticed too.
        legend.getHeadingText()->setColor(Qt::red);
        const QStringList before = legend.getCommandSwitches();
        QSignalSpy changed(&legend, &Legend::changed);
        QDataStream in(c.bytes);
        EXPECT_THROW(legend.restore(in), Exception) << c.what;
        EXPECT_EQ(before, legend.getCommandSwitches()) << c.what;
        // Listeners must not hear of a restore that failed, as there is no new state to show.
        EXPECT_EQ(0, changed.count()) << c.what;
    }
}

TEST(Legend, anUnknownPlacementIsIgnoredBySetterAndSettings) {
    Legend legend(nullptr, false);
    legend.setPlacement(Legend::Floating);
    QSignalSpy changed(&legend, &Legend::changed);
    for (const int placement : {3, -1, 99})
        legend.setPlacement(placement);
    EXPECT_EQ(Legend::Floating, legend.getPlacement());
    EXPECT_EQ(0, changed.count());
    EXPECT_TRUE(legend.getCommandSwitches().contains("float"));

    QSettings settings;
    // Settings outlive the test run, so the group is cleared both before and after use.
    settings.remove("LegendPlacementTest");
    settings.beginGroup("LegendPlacementTest");
    for (const int placement : {3, -1}) {
        settings.setValue("Legend/placement", placement);
        Legend loaded(nullptr, false);
        // Right is not the starting placement. A load that answered an unknown value with the
        // default would give Left and fail here.
        loaded.setPlacement(Legend::Right);
        loaded.load(settings);
        EXPECT_EQ(Legend::Right, loaded.getPlacement()) << placement;
    }
    // The group has to be left first, because remove takes its key relative to the open group.
    settings.endGroup();
    settings.remove("LegendPlacementTest");
}

TEST(Legend, settingsLieInTheirGroupAndAreTakenUnchecked) {
    QSettings settings;
    settings.remove("LegendTest");
    settings.beginGroup("LegendTest");
    {
        Legend legend(nullptr, false);
        legend.setPlacement(Legend::Floating);
        legend.setViewInfo(true);
        legend.getTimeText()->setSize(33);
        legend.store(settings);
    }
    // These keys and value types are what stored settings hold. Renaming a key would make earlier
    // settings go unread.
    EXPECT_EQ(QSize(25, 50), settings.value("Legend/size").toSize());
    EXPECT_EQ(2, settings.value("Legend/placement").toInt());
    settings.setValue("Legend/size", QSize(5, 500)); // outside what the setters allow
    settings.setValue("Legend/position", QPoint(99, 99));

    Legend legend(nullptr, false);
    QSignalSpy changed(&legend, &Legend::changed);
    legend.load(settings);
    // A load is silent, so whoever shows the legend has to refresh it without waiting for the
    // changed signal.
    EXPECT_EQ(0, changed.count());
    // The limits live in the setters, and load goes past them: width 5 and height 500 come through
    // as stored. Only the placement is checked on this way.
    EXPECT_EQ((Geometry{99, 99, 5, 500}), geometryOf(legend));
    EXPECT_EQ(Legend::Floating, legend.getPlacement());
    EXPECT_TRUE(legend.getViewInfo());
    EXPECT_EQ(33, legend.getTimeText()->getSize());

    Legend other(nullptr, false);
    // The second argument takes the place of Legend as the group name, so several legends can
    // share one settings file.
    other.store(settings, "Other");
    EXPECT_TRUE(settings.contains("Other/show"));
    settings.endGroup();
    settings.remove("LegendTest");
}

TEST(Legend, controlsOfferTheTitlesOnlyWhenAsked) {
    for (const bool withTitles : {false, true}) {
        SCOPED_TRACE(withTitles);
        // Declared before the legend, the panel outlives it, and the controls, being the panel's
        // children, are deleted only after the legend has gone.
        QWidget panel;
        Legend legend(nullptr, false);
        legend.addControls(&panel, withTitles);
        QStringList titles;
        // Only direct children count, so an AttributeWidget nested inside another control would
        // not enter the list. The list follows the panel's own child order, which makes the order
        // of the controls part of the check.
        for (auto* w : panel.findChildren<morvel3d::AttributeWidget*>(QString(), Qt::FindDirectChildrenOnly))
            titles << w->title();
        QStringList expected{"Placement", "Width",     "Height", "Position", "Outline",       "Heading",
                             "Copyright", "View Info", "Step",   "Time",     "Customer Title"};
        if (withTitles)
            expected << "Title"
                     << "Caption";
        EXPECT_EQ(expected, titles);
    }
}

TEST(Legend, sizeAndLinePositionFollowTheExtentRectangle) {
    Legend legend(nullptr, false);
    legend.setExtentRect(QRect(QPoint(10, 20), QPoint(209, 419))); // y up: from 20 to 419
    // Both corners belong to the rectangle: 209 - 10 + 1 is 200 and 419 - 20 + 1 is 400.
    EXPECT_EQ(QSize(200, 400), legend.getSize());
    legend.addY(17);
    EXPECT_EQ(17, legend.getY());
    // No drawing has set a margin yet, so x is the outline's width alone. Once the outline is
    // switched off it no longer takes room and x falls to 0.
    EXPECT_EQ(Vector3<float>(2.0f, 17.0f, 0.0f), legend.getPosition(3)); // margin 0, outline 2
    legend.getOutline()->setBool(false);
    EXPECT_EQ(0.0f, legend.getPosition(3).x());
    EXPECT_FALSE(legend.getHelp().isEmpty());
    EXPECT_TRUE(legend.getHelp().first().startsWith("[DEFINE] (legend)"));
}

} // namespace
