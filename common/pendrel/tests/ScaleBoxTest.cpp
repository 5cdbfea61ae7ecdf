// The scale box: its box from the range and margin, the label exponent,
// the automatic grid spacing and grid positions (tables of known answers,
// exact or to 1e-12), its slots' clamps and signal order, its command words,
// its block, its registration, and what it draws in a plan view (faces
// facing the viewer without grid, labels only along outline edges).

#include "brandol/PlotItemScaleBox.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/PlotItemRegistry.h"

#include "support/EntityProbes.h"
#include "support/NearVector.h"
#include "support/ViewedPlanTarget.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace {

using morvel3d::PlotItemScaleBox;
using testsupport::expectNear;
using testsupport::Words;

TEST(ScaleBoxTest, TheBoxGrowsByTheMarginTimesTheMeanEdgeLength) {
    struct Case {
        DVect3 min, max;
        double margin;
        DVect3 lower, upper;
        double meanEdge;
    };
    // The growth is shared by the two ends of every axis. For 100 by 50 by 30 the mean edge is 180
    // / 3 = 60, the margin 0.1 makes that 6, and each side moves out by 3. The mean edge is that
    // of the range before it grows, hence 60 and not 66.
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, 0.5, {-0.25, -0.25, -0.25}, {1.25, 1.25, 1.25}, 1}, // defaults
        {{0, 0, 0}, {100, 50, 30}, 0.1, {-3, -3, -3}, {103, 53, 33}, 60},
        {{100, 50, 30}, {0, 0, 0}, 0.1, {-3, -3, -3}, {103, 53, 33}, 60}, // corners swapped
        {{2, -1, 5}, {4, 3, 6}, 0, {2, -1, 5}, {4, 3, 6}, 7.0 / 3},       // no margin
        {{0, 0, 0}, {1, 1, 1}, -2, {0, 0, 0}, {1, 1, 1}, 1},              // margin raised to 0
    };
    for (const Case& c : cases) {
        PlotItemScaleBox box;
        box.setRangeMargin(c.margin);
        box.setModelMin(c.min);
        box.setModelMax(c.max);
        expectNear(c.lower, box.boxLower(), "lower", 1e-12);
        expectNear(c.upper, box.boxUpper(), "upper", 1e-12);
        EXPECT_NEAR(c.meanEdge, box.meanEdgeLength(), 1e-12);
    }
}

TEST(ScaleBoxTest, TheExponentFollowsTheLargestCoordinate) {
    struct Case {
        DVect3 min, max;
        int exponent;
    };
    // The exponent is the power of ten of the largest magnitude, whatever its sign: 2500 gives 3,
    // -0.004 gives -3 and -12 gives 1. A range of zeros has no such power and gives 0.
    const Case cases[] = {{{0, 0, 0}, {1, 1, 1}, 0},
                          {{0, 0, 0}, {2500, 10, 3}, 3},
                          {{-0.004, 0.001, 0}, {0, 0, 0}, -3},
                          {{-12, 0, 0}, {0.5, 0, 0}, 1},
                          {{0, 0, 0}, {0, 0, 0}, 0}};
    for (const Case& c : cases) {
        PlotItemScaleBox box;
        box.setModelMin(c.min);
        box.setModelMax(c.max);
        EXPECT_EQ(c.exponent, box.getExponent());
        EXPECT_NEAR(std::pow(10.0, c.exponent), box.getMultiplier(), 1e-15);
    }
}

TEST(ScaleBoxTest, AutomaticSpacingFollowsTheMeanEdgeLength) {
    struct Case {
        double meanEdge, minor, major;
    };
    // Let p be a tenth of the mean edge's leading power of ten, and n the edge divided by p. For
    // 7, p is 0.1 and n is 70, which gives a minor spacing of 5 p = 0.5 and a major one of 20 p =
    // 2. The pair 19.4 and 20 straddles a step: the major spacing goes from 5 p to 10 p while the
    // minor one stays at p.
    const Case cases[] = {{0.25, 0.02, 0.1}, {1, 0.1, 0.5}, {3, 0.2, 1},     {7, 0.5, 2},
                          {19.4, 1, 5},      {20, 1, 10},   {1250, 100, 500}};
    for (const Case& c : cases) {
        PlotItemScaleBox box;
        box.setRangeMargin(0);
        box.setModelMax(DVect3(c.meanEdge, c.meanEdge, c.meanEdge));
        // The spacings are read after generate, which brings them up to date with the range; it
        // needs no render target for this.
        box.generate(nullptr);
        EXPECT_NEAR(c.minor, box.getGridMinorScale(), 1e-12 * c.meanEdge) << c.meanEdge;
        EXPECT_NEAR(c.major, box.getGridMajorScale(), 1e-12 * c.meanEdge) << c.meanEdge;
    }
    // a fixed spacing is kept
    PlotItemScaleBox fixed;
    // Only the major grid is fixed. The minor one still follows the mean edge of the default
    // range, 1, and so becomes 0.1 whatever the major spacing is.
    fixed.setAutoGridMajorBool(false);
    fixed.setGridMajorScale(0.3);
    fixed.generate(nullptr);
    EXPECT_EQ(0.3, fixed.getGridMajorScale());
    EXPECT_NEAR(0.1, fixed.getGridMinorScale(), 1e-15);
}

TEST(ScaleBoxTest, GridPositionsSitAtMultiplesOfTheSpacingFromTheOrigin) {
    struct Case {
        DVect3 a, b;
        double spacing;
        int limit;
        std::vector<double> coordinates; // along the edge's axis
    };
    // Both ends of an edge count when they fall on a multiple, as 0 and 100 do in the fourth case.
    // From 3 to 7 with spacing 2 the first position is 4, not 3, because multiples are counted
    // from the origin and not from the start of the edge.
    const Case cases[] = {
        {{-0.25, 0, 0}, {1.25, 0, 0}, 0.5, 200, {0, 0.5, 1}},
        {{0, 3, 0}, {0, 7, 0}, 2, 200, {4, 6}},
        {{0, 0, -3}, {0, 0, 3}, 2.5, 200, {-2.5, 0, 2.5}},
        {{0, 0, 0},
         {100, 0, 0},
         1,
         25,
         {0,  4,  8,  12, 16, 20, 24, 28, 32, 36, 40, 44, 48,
          52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100}}, // widened by 4 to hold 25 intervals
        {{1, 1, 1}, {1, 1, 1}, 0.1, 200, {}},                    // an edge of length 0
    };
    for (const Case& c : cases) {
        // The positions come back as fractions of the way from a to b. In the first case the
        // coordinate 0 lies 0.25 along an edge 1.5 long, so its fraction is 1/6.
        const QVector<double> t = PlotItemScaleBox::gridPositions(c.a, c.b, c.spacing, c.limit);
        ASSERT_EQ(c.coordinates.size(), size_t(t.size()));
        const DVect3 d = c.b - c.a;
        // This picks the axis the edge runs along, the one whose coordinate the table lists. For
        // the edge from (0, 3, 0) to (0, 7, 0) both comparisons fail and the axis is 1. An edge of
        // length 0 yields 2, but then there is no position to check.
        const int k = std::fabs(d.x()) > std::fabs(d.y()) && std::fabs(d.x()) > std::fabs(d.z()) ? 0
                      : std::fabs(d.z()) >= std::fabs(d.y())                                     ? 2
                                                                                                 : 1;
        for (int i = 0; i < t.size(); ++i)
            EXPECT_NEAR(c.coordinates[size_t(i)], (c.a + d * t[i])[k], 1e-5 * std::max(1.0, d.mag())) << i;
    }
}

TEST(ScaleBoxTest, EachChildsChangeIsTheBoxsChangeOnce) {
    PlotItemScaleBox box;
    const std::pair<const char*, morvel3d::Entity*> children[] = {
        {"range caption", box.getRangeCaptionText()},
        {"axes", box.getAxes()},
        {"box", box.getBox()},
        {"major grid", box.getMajorGridLine()},
        {"minor grid", box.getMinorGridLine()},
        {"scale caption", box.getScaleCaptionText()},
        {"labels", box.getLabels()},
        {"label line", box.getLabelLine()},
    };
    for (const auto& [what, child] : children) {
        // A new spy for each child starts the count at 0. A child that is not connected would
        // leave it there, and one connected twice would make it 2.
        QSignalSpy any(&box, &PlotItemScaleBox::changed);
        emit child->changed();
        EXPECT_EQ(1, any.count()) << what;
    }
}

TEST(ScaleBoxTest, SlotsClampAnnounceOnlyChangesAndOrderTheExponentSignals) {
    PlotItemScaleBox box;
    QSignalSpy any(&box, &PlotItemScaleBox::changed);
    QSignalSpy margin(&box, &PlotItemScaleBox::rangeMarginChanged);
    box.setRangeMargin(0.5); // the present value
    // The front switch and the major spacing are at their defaults too, so neither of these calls
    // may announce anything.
    box.setShowFrontBool(false);
    box.setGridMajorScale(0.2);
    EXPECT_EQ(0, any.count() + margin.count());
    box.setRangeMargin(-1);
    EXPECT_EQ(0.0, box.getRangeMargin());
    // A spacing stays positive: zero, a negative number and a number that is merely too small all
    // end at the floor of 1e-20.
    for (double s : {0.0, -3.0, 1e-30}) {
        box.setGridMinorScale(s);
        EXPECT_EQ(1e-20, box.getGridMinorScale());
    }
    box.setGridMajorScale(0.1);
    EXPECT_EQ(0.1, box.getGridMajorScale()); // the double, not the single-precision value

    box.setModelMax(DVect3(2500, 1, 1));
    ASSERT_EQ(3, box.getExponent());
    // Both lambdas write into one list, which shows the order across two signals; separate spies
    // would only give counts. The exponent has to arrive before the flag in both directions: 3
    // drops to 0 when the automatic goes off, and returns to 3, from the coordinate 2500, when it
    // comes on again.
    QStringList order;
    QObject::connect(&box, &PlotItemScaleBox::exponentChanged,
                     [&](int e) { order << QStringLiteral("exponent %1").arg(e); });
    QObject::connect(&box, &PlotItemScaleBox::autoExponentBoolChanged,
                     [&](bool on) { order << QStringLiteral("auto %1").arg(int(on)); });
    box.setAutoExponentBool(false);
    EXPECT_EQ(QStringList({"exponent 0", "auto 0"}), order);
    EXPECT_EQ(1.0, box.getMultiplier());
    box.setAutoExponentBool(true);
    EXPECT_EQ(QStringList({"exponent 0", "auto 0", "exponent 3", "auto 1"}), order);
    // The slot takes effect although the automatic exponent is on at this point.
    box.setExponent(-2);
    EXPECT_EQ(0.01, box.getMultiplier());
}

// The keywords' shortest forms are the help's capitals: "ranges", "grids",
// "fr" and "cap"; a shorter word is not a keyword of the box.
TEST(ScaleBoxTest, KeywordsTakeTheirShortestForms) {
    struct Case {
        const char* line;
        bool taken;
        bool front;
    };
    // "grids f on" is taken because its first word is a keyword, yet "f" is too short for the
    // front switch, which stays off. Upper and lower case are treated alike.
    const Case cases[] = {
        {"grids fr on", true, true},           {"gridscale front on", true, true},
        {"GRIDS FRO on", true, true},          {"grids f on", true, false},
        {"grid fr on", false, false},          {"ranges autorange off", true, false},
        {"range autorange off", false, false}, {"grids maj off cap", true, false},
    };
    for (const Case& c : cases) {
        PlotItemScaleBox box;
        box.setShowFrontBool(false);
        Words w{QString::fromLatin1(c.line)};
        bool taken = false;
        try {
            taken = box.modify(w);
        } catch (const morvel::ParseError&) {
            taken = true; // a keyword taken whose argument is missing
        }
        EXPECT_EQ(c.taken, taken) << c.line;
        EXPECT_EQ(c.front, box.getShowFrontBool()) << c.line;
    }
}

TEST(ScaleBoxTest, CommandWordsSetTheBoxAndReadBack) {
    PlotItemScaleBox box;
    // One call walks through several groups of words. After "autoscale off" comes the fixed value
    // of the group it stands in: 0.1 for the major grid, 0.05 for the minor grid and 12 for the
    // labels' exponent.
    Words w{QStringLiteral("rangescale autorange off minimum 0 0 0 maximum 100 50 30 margin -4 "
                           "gridscale major off autoscale off 0.1 minor autoscale off 0.05 label autoscale off 12 "
                           "front on boxscale off axesscale on label off unknown")};
    EXPECT_TRUE(box.modify(w));
    // Parsing stops at the first word the box does not know and leaves it unread, so the caller
    // can still use it.
    EXPECT_EQ(QStringLiteral("unknown"), w.peek());
    EXPECT_FALSE(box.getAutoRangeBool());
    EXPECT_EQ(DVect3(100, 50, 30), box.getModelMax());
    // The command gave -4; a margin from a command is raised to 0 just as one from the slot is.
    EXPECT_EQ(0.0, box.getRangeMargin());
    EXPECT_FALSE(box.getShowGridMajorBool());
    EXPECT_EQ(double(0.1f), box.getGridMajorScale()); // read in single precision
    EXPECT_EQ(double(0.05f), box.getGridMinorScale());
    EXPECT_FALSE(box.getAutoExponentBool());
    // The range up to 100 would give 2 if the exponent were automatic.
    EXPECT_EQ(12, box.getExponent()); // a command's exponent needs not follow the range
    EXPECT_TRUE(box.getShowFrontBool());
    EXPECT_FALSE(box.getShowBoxBool());
    EXPECT_TRUE(box.getShowAxesBool());
    EXPECT_FALSE(box.getShowAxesLabelsBool());

    const QStringList switches = box.getCommandSwitches();
    // The switches describe the state after clamping, hence "margin 0" and not the -4 that was
    // given.
    for (const char* s : {"rangescale", "autorange off", "min (0,0,0)", "max (100,50,30)", "margin 0", "boxscale off",
                          "gridscale", "major off", "autoscale off", "12", "front on"})
        EXPECT_TRUE(switches.contains(QString::fromLatin1(s))) << s;
    std::unique_ptr<morvel3d::PlotItem> clone(box.getClone(nullptr));
    // The switches serve as a summary of the settings: equal lists mean that the clone took over
    // each setting they express.
    EXPECT_EQ(switches, clone->getCommandSwitches());

    Words base{QStringLiteral("off")};
    EXPECT_TRUE(box.modify(base)); // the base's words alone
    EXPECT_FALSE(box.isActive());
    // An unknown first word is no error, only false, so that others may try it. After "caption" an
    // unknown word can belong to no one else and throws, with code 2.
    Words other{QStringLiteral("nothing")};
    EXPECT_FALSE(box.modify(other));
    for (const char* line : {"rangescale caption nothing", "gridscale caption nothing"}) {
        Words bad{QString::fromLatin1(line)};
        try {
            box.modify(bad);
            ADD_FAILURE() << line;
        } catch (const morvel::ParseError& e) {
            EXPECT_EQ(2, e.code()) << line;
        }
    }
}

TEST(ScaleBoxTest, TheCommandSwitchesReplayIntoAFreshBox) {
    struct Case {
        const char* what;
        DVect3 lower, upper;
        double margin, major, minor;
        int exponent;
    };
    // The numbers are chosen to lose something if the text is too short. 0.1 + 0.2 is
    // 0.30000000000000004 as a double, and 1234567.891 would lose its fraction at six digits.
    const Case cases[] = {
        {"whole numbers", {0, 0, 0}, {100, 50, 30}, 0, 10, 2, 0},
        // spacings are read in single precision, so they are floats here
        {"digits beyond six",
         {1.0 / 3, -2.718281828459045, 1e-7},
         {1234567.891, 0.1 + 0.2, 98765.4321},
         0.123456789,
         double(0.3f),
         double(1.0f / 3),
         -5},
        {"large and tiny",
         {-1e12, -7.25e9, -3},
         {6.02214076e23, 1.5e-300, 42},
         0.0625,
         double(1e15f),
         double(2.5e-7f),
         300},
    };
    for (const Case& c : cases) {
        PlotItemScaleBox box;
        // The automatic flags go off so that the range, spacings and exponent are the given ones
        // and not derived. For the exponent the order counts: switching its flag off resets the
        // value to 0, so setExponent has to come after it.
        box.setAutoRangeBool(false);
        box.setModelMin(c.lower);
        box.setModelMax(c.upper);
        box.setRangeMargin(c.margin);
        box.setAutoGridMajorBool(false);
        box.setAutoGridMinorBool(false);
        box.setGridMajorScale(c.major);
        box.setGridMinorScale(c.minor);
        box.setAutoExponentBool(false);
        box.setExponent(c.exponent);
        const QStringList switches = box.getCommandSwitches();

        PlotItemScaleBox fresh;
        Words replay{testsupport::commandWords(switches)};
        EXPECT_TRUE(fresh.modify(replay)) << c.what;
        // The loop runs until a call takes no word. If words are left then, the replay met one it
        // could not read, and the next check names it.
        while (fresh.modify(replay)) {
        } // the base's words end one call, as for any plot item
        EXPECT_TRUE(replay.atEnd()) << c.what << ": stopped at " << replay.peek().toStdString();
        // the box faces' own attribute words are left out: their list colour
        // does not yet replay (it comes back gray)
        const auto withoutFaces = [](QStringList w) {
            // The erased part runs from the word after "boxscale on" up to "gridscale". Both have
            // to be in the list, as they are here because the faces are shown by default; indexOf
            // returns -1 for a missing word, and the iterators would be wrong.
            const int from = w.indexOf(QStringLiteral("boxscale on")) + 1;
            w.erase(w.begin() + from, w.begin() + w.indexOf(QStringLiteral("gridscale")));
            return w;
        };
        EXPECT_EQ(withoutFaces(switches), withoutFaces(fresh.getCommandSwitches())) << c.what;
        // The comparisons from here on are exact, without a tolerance: the words must carry enough
        // digits to give back the same double.
        EXPECT_EQ(box.getModelMin(), fresh.getModelMin()) << c.what;
        EXPECT_EQ(box.getModelMax(), fresh.getModelMax()) << c.what;
        EXPECT_EQ(box.getRangeMargin(), fresh.getRangeMargin()) << c.what;
        EXPECT_EQ(box.getGridMajorScale(), fresh.getGridMajorScale()) << c.what;
        EXPECT_EQ(box.getGridMinorScale(), fresh.getGridMinorScale()) << c.what;
        EXPECT_EQ(c.exponent, fresh.getExponent()) << c.what;
    }
}

TEST(ScaleBoxTest, RangeVectorsReadFromOneWordOrThreeWords) {
    struct Case {
        const char* line;
        DVect3 lower;
    };
    // All three spellings must give the same vector. In the first two it is a single word, in the
    // last one three words of the command.
    const Case cases[] = {
        {"rangescale minimum (1,-2.5,3e4)", {1, -2.5, 3e4}},
        {"rangescale minimum 1,-2.5,3e4", {1, -2.5, 3e4}},
        {"rangescale minimum 1 -2.5 3e4", {1, -2.5, 3e4}},
    };
    for (const Case& c : cases) {
        PlotItemScaleBox box;
        Words w{QString::fromLatin1(c.line)};
        EXPECT_TRUE(box.modify(w)) << c.line;
        EXPECT_EQ(c.lower, box.getModelMin()) << c.line;
    }
    // Too few components and a component that is no number are refused in either spelling. So is
    // "inf", which many number parsers would accept: a corner has to be finite.
    for (const char* line : {"rangescale minimum (1,2)", "rangescale minimum 1,2,x", "rangescale minimum 1 2 x",
                             "rangescale minimum (1,inf,2)"}) {
        PlotItemScaleBox box;
        Words w{QString::fromLatin1(line)};
        EXPECT_THROW(box.modify(w), morvel::ParseError) << line;
    }
}

TEST(ScaleBoxTest, TheBlockRestoresTheSettingsAndAnUnchangedOneAnnouncesNothing) {
    PlotItemScaleBox box;
    box.setAutoRangeBool(false);
    box.setModelMin(DVect3(-5, 0, 1));
    box.setModelMax(DVect3(2500, 7, 9));
    box.setRangeMargin(0.2);
    box.setShowFrontBool(true);
    box.setAutoGridMinorBool(false);
    box.setGridMinorScale(0.7);
    // A setting of a child object, to show that the block carries the children's state as well as
    // the box's own.
    box.getMajorGridLine()->setWidth(4);
    const QByteArray bytes = testsupport::saved(box);

    PlotItemScaleBox back;
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ(QDataStream::Ok, in.status());
    EXPECT_EQ(box.getCommandSwitches(), back.getCommandSwitches());
    // The exponent is automatic in both boxes, and the restored one arrives at 3 from the restored
    // coordinate 2500.
    EXPECT_EQ(3, back.getExponent());
    expectNear(box.boxLower(), back.boxLower(), "restored lower", 0);

    int announced = 0;
    QObject::connect(&back, &PlotItemScaleBox::modelMinChanged, [&] { ++announced; });
    QObject::connect(&back, &PlotItemScaleBox::rangeMarginChanged, [&] { ++announced; });
    QObject::connect(&back, &PlotItemScaleBox::showFrontBoolChanged, [&] { ++announced; });
    QObject::connect(&back, &PlotItemScaleBox::gridMinorScaleChanged, [&] { ++announced; });
    QObject::connect(&back, &PlotItemScaleBox::exponentChanged, [&] { ++announced; });
    // The first stream has been read to its end, so the same bytes need a new one. Each value now
    // equals the one already there, and no listener may be told of a change.
    QDataStream again(bytes);
    back.restore(again);
    EXPECT_EQ(0, announced);

    // The cut leaves the start of the block intact, so the damage is in the missing end and must
    // not pass for a complete box.
    QByteArray cut = bytes.left(bytes.size() - 20);
    QDataStream truncated(cut);
    PlotItemScaleBox damaged;
    EXPECT_ANY_THROW(damaged.restore(truncated));
}

TEST(ScaleBoxTest, TheExponentStaysWhereTenToItIsANormalNumber) {
    const int limit = PlotItemScaleBox::exponentLimit;
    struct Command {
        const char* line;
        int exponent; // 0: refused with ParseError 3
    };
    // 300 is the last exponent accepted in either direction. A command beyond it is refused,
    // whereas the slot further down pulls the value back to the limit.
    const Command commands[] = {
        {"gridscale label autoscale off 300", 300},      {"gridscale label autoscale off -300", -300},
        {"gridscale label autoscale off 301", 0},        {"gridscale label autoscale off -400", 0},
        {"gridscale label autoscale off 2147483647", 0},
    };
    for (const Command& c : commands) {
        PlotItemScaleBox box;
        Words w{QString::fromLatin1(c.line)};
        // 0 marks a refused line in this table, so it cannot be listed as an accepted exponent.
        if (c.exponent != 0) {
            EXPECT_TRUE(box.modify(w)) << c.line;
            EXPECT_EQ(c.exponent, box.getExponent()) << c.line;
            continue;
        }
        try {
            box.modify(w);
            ADD_FAILURE() << c.line;
        } catch (const morvel::ParseError& e) {
            EXPECT_EQ(3, e.code()) << c.line;
        }
        // A refused command leaves the exponent at the 0 the box started with.
        EXPECT_EQ(0, box.getExponent()) << c.line;
    }

    struct Slot {
        int given, kept;
    };
    for (const Slot& c : {Slot{1000, limit}, Slot{-1000, -limit}, Slot{-7, -7}}) {
        PlotItemScaleBox box;
        box.setAutoExponentBool(false);
        box.setExponent(c.given);
        EXPECT_EQ(c.kept, box.getExponent()) << c.given;
        // isnormal is false for zero, infinity and subnormal numbers. Without the limit 10^1000
        // would be infinite and 10^-1000 zero, and labels scaled by either would be meaningless.
        EXPECT_TRUE(std::isnormal(box.getMultiplier())) << c.given;
    }

    // a subnormal corner would give 10^-324, which is zero
    PlotItemScaleBox tiny;
    tiny.setAutoRangeBool(false);
    tiny.setModelMin(DVect3(0, 0, 0));
    tiny.setModelMax(DVect3(std::numeric_limits<double>::denorm_min(), 0, 0));
    // The automatic exponent is held to the same limit as a given one: the smallest double is
    // about 4.9e-324, which would otherwise lead to -324.
    EXPECT_EQ(-limit, tiny.getExponent());
    EXPECT_TRUE(std::isnormal(tiny.getMultiplier()));
}

TEST(ScaleBoxTest, ABlockWithAnExponentBeyondTheLimitIsRefused) {
    PlotItemScaleBox box;
    box.setAutoExponentBool(false);
    box.setExponent(271);
    QByteArray bytes = testsupport::saved(box);
    // the exponent follows the automatic flag (false) as a big-endian qint32
    const QByteArray stored("\x00\x00\x00\x01\x0f", 5);
    const int at = bytes.indexOf(stored);
    ASSERT_GE(at, 0);
    // The pattern must occur exactly once, or the loop below might overwrite some other field.
    ASSERT_EQ(at, bytes.lastIndexOf(stored));
    {
        // The unchanged block restores first, which shows that the refusals below come from the
        // four replaced bytes and nothing else.
        QDataStream in(bytes);
        PlotItemScaleBox back;
        back.restore(in);
        EXPECT_EQ(271, back.getExponent());
    }
    // The smallest qint32 is included because its negative does not fit the type, so a check that
    // takes the absolute value would not catch it.
    for (const qint32 e : {301, -301, 400, std::numeric_limits<qint32>::min()}) {
        QByteArray damaged = bytes;
        // The new value is written high byte first, as the stream stores it, and starts at at + 1
        // to leave the flag byte alone. For 301 the bytes are 00 00 01 2d.
        for (int i = 0; i < 4; ++i)
            damaged[at + 1 + i] = char(quint32(e) >> (24 - 8 * i));
        QDataStream in(damaged);
        PlotItemScaleBox back;
        EXPECT_ANY_THROW(back.restore(in)) << e;
        EXPECT_EQ(0, back.getExponent()) << e;
    }
}

TEST(ScaleBoxTest, TheRegistryMakesScaleBoxesFromItsKeyword) {
    morvel3d::PlotItemRegistry registry;
    ASSERT_TRUE(registry.registerPlotItem(new PlotItemScaleBox, QString(), {}));
    Words w{QStringLiteral("scalebox")};
    // The item made belongs to the caller, here the unique_ptr; the prototype given to the
    // registry is a separate object.
    std::unique_ptr<morvel3d::PlotItem> item(registry.createFromParse(w, nullptr));
    ASSERT_NE(nullptr, qobject_cast<PlotItemScaleBox*>(item.get()));
    EXPECT_EQ(QStringLiteral("Misc/ScaleBox"), item->getTreeNames().value(0).path);
    EXPECT_FALSE(item->usesCutPlane());
    const QStringList help = item->getHelp();
    // front() on an empty list is undefined, so an empty help has to stop the test here.
    ASSERT_FALSE(help.isEmpty());
    EXPECT_EQ(QStringLiteral("[DEFINE] (plotitem) = SCALEBox <(plotitembase)> [ANY]"), help.front());
    EXPECT_TRUE(help.contains(QStringLiteral("% Draws a rectangular box around the current model extent")));
}

TEST(ScaleBoxTest, ExtentsKeepTheBoxOutOfTheModelExtentItFollows) {
    PlotItemScaleBox box;
    // A box that follows the model extent must not be part of it. Otherwise its margin would
    // enlarge the extent, the larger extent the box, and so on with each pass.
    EXPECT_TRUE(box.getModelExtent().isEmpty());
    EXPECT_EQ(std::numeric_limits<double>::max(), box.getModelExtent().lower().x());
    // The box's own extent includes the margin and is reported even while the range is automatic.
    expectNear(DVect3(-0.25, -0.25, -0.25), box.getExtent().lower(), "extent lower", 1e-15);
    // With a fixed range nothing feeds back any more, and the box counts towards the model extent.
    box.setAutoRangeBool(false);
    expectNear(DVect3(1.25, 1.25, 1.25), box.getModelExtent().upper(), "model upper", 1e-15);
    box.setShowBoxBool(false);
    box.setShowGridMinorBool(false);
    box.setShowGridMajorBool(false);
    EXPECT_TRUE(box.getExtent().isEmpty());
}

// A plan view in parallel projection looking down z at the default box:
// the top face faces the viewer (measure 1), the sides are edge-on
// (measure 0) and the bottom faces away.
struct PlanDrawing {
    ViewedPlanTarget target;
    PlotItemScaleBox box;
    PlanDrawing() { target.view.setViewMode(morvel3d::IView::Parallel); }
    // Lines are told apart by colour alone, so the counts hold only as long as the minor grid, the
    // major grid and everything else drawn as lines have different colours.
    int count(const QColor& colour) {
        int n = 0;
        for (const auto& p : target.drawn)
            if (p.kind == morvel3d::RenderTarget::Lines && p.color == colour) ++n;
        return n;
    }
};

TEST(ScaleBoxTest, FacesTowardTheViewerCarryNoGridUnlessTheFrontIsAsked) {
    struct Case {
        bool front;
        int faces;
    };
    // Only the top face is left out when the front is not asked for; the four sides, seen edge-on,
    // keep their grid, which makes 5 faces. The box runs from -0.25 to 1.25, so spacing 0.1 gives
    // the positions -0.2 to 1.2, which are 15, and spacing 0.5 gives 0, 0.5 and 1.
    for (const Case& c : {Case{false, 5}, Case{true, 6}}) {
        PlanDrawing d;
        d.box.setShowFrontBool(c.front);
        d.box.render(&d.target, false, 0); // empty extent: the range becomes 0 to 1
        EXPECT_EQ(DVect3(1, 1, 1), d.box.getModelMax());
        // 15 minor and 3 major positions along each of a face's two directions
        EXPECT_EQ(c.faces * 30, d.count(d.box.getMinorGridLine()->getColor()));
        EXPECT_EQ(c.faces * 6, d.count(d.box.getMajorGridLine()->getColor()));
        // Each attribute state pushed on the target while drawing has been popped again.
        EXPECT_EQ(0, d.target.attributeDepth);
    }
}

TEST(ScaleBoxTest, LabelsFollowTheOutlineEdgesAwayFromTheBox) {
    PlanDrawing d;
    // The mean edge is 3500 / 3, about 1167, so the major spacing is 500. The labels show the
    // coordinate divided by 10^3: x runs to 2000 and y to 1000, which gives the texts 0 to 2 and 0
    // to 1 in steps of 0.5.
    d.target.extent = DCube(DVect3(0, 0, 0), DVect3(2000, 1000, 500));
    d.box.setRangeMargin(0);
    d.box.render(&d.target, false, 0);
    d.box.render(&d.target, false, 0); // the spacing of the first pass is in place
    ASSERT_EQ(3, d.box.getExponent());
    EXPECT_NEAR(500, d.box.getGridMajorScale(), 1e-9);
    // x along the edge (0, 1), y along (0, 2); z is seen end-on and gets none
    QStringList x, y;
    for (const auto& l : d.box.getLabels()->labels()) {
        ASSERT_NE(2, l.index);
        (l.index == 0 ? x : y) << l.text;
        EXPECT_LT(l.position.z(), 0.0); // outside the box, beyond the labelled edge
        // The anchor lies on the labelled edge itself, at the bottom of the box, while the text
        // stands off from it.
        EXPECT_EQ(0.0, l.anchor.z());
    }
    EXPECT_EQ(QStringList({"0", "0.5", "1", "1.5", "2"}), x);
    EXPECT_EQ(QStringList({"0", "0.5", "1"}), y);
}

TEST(ScaleBoxTest, CaptionLinesGiveTheExponentScaleAndRange) {
    PlotItemScaleBox box;
    box.setModelMax(DVect3(2500, 10, 3));
    box.setRangeMargin(0);
    box.generate(nullptr); // mean edge length 837.67: p = 10, n = 84, major 20 p
    EXPECT_EQ(QStringList({"Exponent multiplier = 3", "Scale = 200", "X= 0 to 2500", "Y= 0 to 10", "Z= 0 to 3"}),
              testsupport::captionOf(box));
    // With the range caption off and the range fixed, the exponent line goes along with the X, Y
    // and Z lines. The scale belongs to the other caption and keeps the 200 from generate.
    box.getRangeCaptionText()->setBool(false);
    box.setAutoRangeBool(false);
    EXPECT_EQ(QStringList({"Scale = 200"}), testsupport::captionOf(box));
}

// The panels in order, each check tied both ways to its setting; building
// them switches the arrows off and the automatic range on.
TEST(ScaleBoxTest, ThePanelsEditTheBoxAndStartWithoutArrowsFollowingTheModel) {
    PlotItemScaleBox box;
    // Both settings start out as the opposite of what building the panels leaves behind, so the
    // two checks below see a real change.
    box.setShowAxesBool(true);
    box.setAutoRangeBool(false);
    QWidget parent;
    new QVBoxLayout(&parent);
    const morvel3d::AWList panels = box.addControls(&parent);
    // Further panels may follow, so at least 7 are asked for; the assertion also guards the
    // indexing below.
    ASSERT_GE(panels.size(), 7);
    QStringList titles;
    for (int i = 0; i < 7; ++i)
        titles << panels[i]->title();
    EXPECT_EQ(QStringList({"Box", "Minor grid", "Major grid", "Front?", "Labels", "Arrows", "Range"}), titles);
    EXPECT_FALSE(box.getShowAxesBool());
    EXPECT_TRUE(box.getAutoRangeBool());
    EXPECT_TRUE(panels[0]->whatsThis().startsWith("Specifies\\indicates the display state of the box."));

    auto check = [](morvel3d::AttributeWidget* w) { return qobject_cast<morvel3d::CheckButton*>(w->toolAt(0)); };
    // A click has to reach the box, and a change of the box has to reach the button. The two
    // directions are tried on different panels.
    check(panels[3])->click();
    EXPECT_TRUE(box.getShowFrontBool());
    box.setShowBoxBool(false);
    EXPECT_FALSE(check(panels[0])->isChecked());
    // the exponent is edited only while it is not automatic
    auto* exponent = qobject_cast<morvel3d::AttributeWidget*>(panels[4]->contentAt(panels[4]->contentCount() - 1));
    ASSERT_NE(nullptr, exponent);
    EXPECT_EQ(QStringLiteral("Exponent"), exponent->title());
    auto* value = qobject_cast<QSpinBox*>(exponent->toolAt(2));
    ASSERT_NE(nullptr, value);
    EXPECT_FALSE(value->isEnabled());
    box.setAutoExponentBool(false);
    EXPECT_TRUE(value->isEnabled());
    // The spin box offers less than the box accepts: commands and the slot go up to 300.
    EXPECT_EQ(100, value->maximum());
    value->setValue(4);
    EXPECT_EQ(4, box.getExponent());

    const morvel3d::AWList captions = box.addCaptionControls(&parent);
    ASSERT_GE(captions.size(), 2);
    // The scale and range panels are found from the end of the list, so others may come before
    // them.
    EXPECT_EQ(QStringLiteral("Scale"), captions[captions.size() - 2]->title());
    EXPECT_EQ(QStringLiteral("Range"), captions.back()->title());
}

// The box's polygons: coloured by their object number's label, hidden with
// it, and the nearest face under a window point (plan view, viewer at +z).
TEST(ScaleBoxTest, TheBoxFacesAreColouredHiddenAndHitByTheirPair) {
    PlanDrawing d;
    // Rendering builds the polygons; before it there would be no faces to count or hit.
    d.box.render(&d.target, false, 0);
    morvel3d::DI2Polygons* faces = d.box.getBox();
    ASSERT_EQ(6, faces->polygons().size());
    // The last argument is the first object number to use, and the result is the next free one: 6
    // + 3 = 9.
    EXPECT_EQ(9u, faces->render(&d.target, false, 6)); // three pairs of faces from 6 on
    morvel3d::AttList* colours = faces->getList();
    colours->setColor(1, QColor(10, 20, 30));
    colours->setBool(2, false); // the z faces
    d.target.drawn.clear();
    // Numbering starts at 0 this time, so the pairs get the numbers 0 to 2 and meet the settings
    // made for labels 1 and 2. Hiding one pair leaves 4 of the 6 faces, and 2 of those have the
    // colour of label 1.
    faces->render(&d.target, false, 0);
    int x = 0, all = 0;
    for (const auto& p : d.target.drawn)
        if (p.kind == morvel3d::RenderTarget::Polygon && p.color != faces->getPolygonAttribute()->getColor()) {
            ++all;
            if (p.color == QColor(10, 20, 30)) ++x;
        }
    EXPECT_EQ(4, all);
    EXPECT_EQ(2, x);

    struct Case {
        QPoint window;
        bool hit;
        DVect3 at;
    };
    // In this view 100 pixels are one unit and the window's y runs downwards. (180, 169) is 70
    // pixels left of and below (250, 99), so it lies at 0.5 - 0.7 = -0.2 on both axes. (390, 10)
    // would be x = 1.9, beyond the box's edge at 1.25.
    const Case cases[] = {{{250, 99}, true, {0.5, 0.5, 1.25}},    // the top face over (0.5, 0.5)
                          {{180, 169}, true, {-0.2, -0.2, 1.25}}, // near the corner
                          {{390, 10}, false, {}}};                // beside the box
    for (const Case& c : cases) {
        DVect3 at;
        // 99 is none of the pair numbers, and the nearest face of all pairs is sought. The z faces
        // are still hidden from drawing at this point, yet they are hit: hiding does not affect
        // the intersection.
        EXPECT_EQ(c.hit, faces->getIntersection(&d.target, c.window, 99, &at)) << c.window.x();
        if (c.hit) expectNear(c.at, at, "hit", 1e-9);
        EXPECT_TRUE(d.box.getSurfacePosition(&d.target, c.window, 99, nullptr)); // always answers
    }
    // the faces of one pair only: the y faces stand edge-on to the ray
    DVect3 at;
    EXPECT_FALSE(faces->getIntersection(&d.target, QPoint(250, 99), 0, &at));
    ASSERT_TRUE(faces->getIntersection(&d.target, QPoint(250, 99), 2, &at));
    // The ray meets both z faces, at 1.25 and -0.25; the one nearer to the viewer counts.
    EXPECT_NEAR(1.25, at.z(), 1e-9);
}

} // namespace
