// The framework's history chart over the test kernel's two histories: the
// points of each setting (tables of the records each keeps), the names of
// series and x source, the x-axis label rule, its command words (their
// shortest forms included) read back, its block, and an empty chart
// without a kernel.

#include "brandol/PlotItemHist.h"
#include "cassel/AttSeries.h"
#include "cassel/PlotItemRegistry.h"

#include "support/EntityProbes.h"
#include "support/FrameworkKernel.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

using morvel3d::PlotItemHist;
using testsupport::captionOf;
using testsupport::FrameworkKernel;
using testsupport::saved;
using testsupport::Words;

QVector<double> xs(const PlotItemHist& item, int series) {
    QVector<double> x;
    for (const DVect2& p : item.getChart()->getPoints(series))
        x << p.x();
    return x;
}

QVector<double> ys(const PlotItemHist& item, int series) {
    QVector<double> y;
    for (const DVect2& p : item.getChart()->getPoints(series))
        y << p.y();
    return y;
}

// modify takes the words it understands off the front and returns false for one it doesn't know.
// The assertion also ends the loop, which would otherwise turn forever on a refused word; it
// leaves only this helper, so the calling test carries on.
void run(PlotItemHist& item, const QString& line) {
    Words words(line);
    while (!words.atEnd())
        ASSERT_TRUE(item.modify(words)) << qPrintable(line);
}

TEST(HistoryChartTest, EveryRecordOfEachHistoryIsPlottedAgainstItsStepByDefault) {
    FrameworkKernel kernel;
    ProgramInAccess held(&kernel.program);
    PlotItemHist item;
    // Returns the index of the new series, which the chart's getters below expect in place of the
    // history's id.
    EXPECT_EQ(0, item.addHistory(1));
    EXPECT_EQ(1, item.addHistory(7));
    EXPECT_EQ(2, item.addHistory(99)); // the kernel has no history 99
    // Adding a history only registers the series; its points are collected here, so a later change
    // of settings needs another call.
    item.generate(nullptr);
    const auto* chart = item.getChart();
    EXPECT_EQ(QStringLiteral("1 pressure"), chart->getSeriesName(0));
    EXPECT_EQ(QStringLiteral("7 rate"), chart->getSeriesName(1));
    // An unknown history is kept as a series named by its bare id and without points, and its
    // neighbours are plotted as usual.
    EXPECT_EQ(QStringLiteral("99"), chart->getSeriesName(2));
    EXPECT_EQ((QVector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}), xs(item, 0));
    EXPECT_EQ((QVector<double>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200}), ys(item, 0));
    // the rate is missing from the record at step 50: only that point goes
    EXPECT_EQ((QVector<double>{1, 2, 3, 4, 6, 7, 8, 9, 10}), ys(item, 1));
    EXPECT_TRUE(chart->getPoints(2).isEmpty());
    EXPECT_EQ(QStringLiteral("Step"), item.getVsName());
    EXPECT_EQ(QStringList{QStringLiteral("vs. Step")}, captionOf(item).filter(QStringLiteral("vs.")));
}

TEST(HistoryChartTest, BeginEndSkipAndTheXSourceChooseThePoints) {
    struct Case {
        const char* words;
        QVector<double> x; // of history 1
        const char* vsName;
    };
    // Reversal is a switch held beside the id: "-7" sets it, "reversed off" clears it again, and
    // "xreverse on" sets it for a plain 7. It negates the x values and puts a minus before the
    // name. The id matters less to the step axis, where "-step" reverses in the same way.
    const Case cases[] = {
        {"begin 10 skip 3", {10, 40, 70, 100}, "Step"}, // counter 0, 3, 6, 9
        {"begin 35 skip 3", {40, 70, 100}, "Step"},     // the counter counts records before begin
        {"end 50", {10, 20, 30, 40, 50}, "Step"},       // the walk stops at step 60
        {"skip 1", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, "Step"},
        {"vs -step", {-10, -20, -30, -40, -50, -60, -70, -80, -90, -100}, "-Step"},
        {"vs -7", {-1, -2, -3, -4, -6, -7, -8, -9, -10}, "-7 rate"}, // a record without x is dropped
        {"vs -7 reversed off", {1, 2, 3, 4, 6, 7, 8, 9, 10}, "7 rate"},
        {"vs 7 xreverse on", {-1, -2, -3, -4, -6, -7, -8, -9, -10}, "-7 rate"},
        {"vs 3", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, "Step"}, // an unknown history: the step
    };
    FrameworkKernel kernel;
    ProgramInAccess held(&kernel.program);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // A fresh chart per case, so each starts from the defaults: begin, end and skip are 0, and
        // an end of 0 sets no limit.
        PlotItemHist item;
        item.addHistory(1);
        run(item, QLatin1String(c.words));
        item.generate(nullptr);
        EXPECT_EQ(c.x, xs(item, 0));
        EXPECT_EQ(QLatin1String(c.vsName), item.getVsName());
    }
}

TEST(HistoryChartTest, KeywordsTakeTheirShortestForms) {
    struct Case {
        const char* words;
        int begin, end, skip;
        bool caption;
        const char* refused; // a word too short, or "" when all are taken
    };
    // "be" is one letter short of "beg", so modify returns false and leaves the word unread; the
    // settings keep their defaults.
    const Case cases[] = {
        {"beg 4", 4, 0, 0, false, ""}, {"begin 4 end 9", 4, 9, 0, false, ""},    {"ski 2", 0, 0, 2, false, ""},
        {"vsr on", 0, 0, 0, true, ""}, {"vsrangecaption on", 0, 0, 0, true, ""}, {"be 4", 0, 0, 0, false, "be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlotItemHist item;
        Words words{QLatin1String(c.words)};
        // The empty body is intended, as modify does the work in the condition; the loop stops at
        // the end of the words or at the first refusal.
        while (!words.atEnd() && item.modify(words)) {
        }
        EXPECT_EQ(QLatin1String(c.refused), words.atEnd() ? QString() : words.peek());
        EXPECT_EQ(c.begin, item.getBegin());
        EXPECT_EQ(c.end, item.getEnd());
        EXPECT_EQ(c.skip, item.getSkip());
        EXPECT_EQ(c.caption, item.getVsRangeCaption());
    }
    // "vsc" reaches the caption attribute, which must take what follows
    PlotItemHist item;
    run(item, QStringLiteral("vsc text Pressure"));
    EXPECT_EQ(QStringLiteral("Pressure"), item.getVsCaption()->getText());
    // Two kinds of failure are kept apart. An unknown keyword makes modify return false, but here
    // vscaption is accepted and "begin" is no word of the caption, so a ParseError is thrown.
    Words nothing{QStringLiteral("vscaption begin")};
    EXPECT_THROW(item.modify(nothing), morvel::ParseError);
}

TEST(HistoryChartTest, ANegativeIdReversesItsSeriesAndTheSwitchesReplay) {
    FrameworkKernel kernel;
    ProgramInAccess held(&kernel.program);
    PlotItemHist item;
    // A bare number adds a history, and its minus sign becomes the y reversal of that series. The
    // minus on a "vs" id concerns the x values instead.
    run(item, QStringLiteral("-1 begin 20 end 80 skip 2 vs 7 vsrangecaption on"));
    ASSERT_EQ(1, item.getChart()->size());
    EXPECT_TRUE(item.getChart()->getSeriesAttributes(0)->getYReversed());
    item.generate(nullptr);
    EXPECT_EQ(QStringLiteral("-1 pressure"), item.getChart()->getSeriesName(0));
    const QStringList switches = item.getCommandSwitches();
    EXPECT_TRUE(switches.contains(QStringLiteral("begin 20")));
    // The switch is written even when off, so a replay sets it explicitly.
    EXPECT_TRUE(switches.contains(QStringLiteral("reversed off")));
    EXPECT_TRUE(switches.contains(QStringLiteral("vsrangecaption on")));
    // The pattern wants a blank or the end after the 1, so a longer id such as -10 wouldn't count;
    // the sign must appear in exactly one switch.
    EXPECT_EQ(1, switches.filter(QRegularExpression(QStringLiteral("^-1( |$)"))).size());

    // The replay feeds the written switches to an empty chart through the same parser that reads
    // commands, so each switch has to be in a form modify accepts.
    Words replay(testsupport::commandWords(switches));
    PlotItemHist again;
    while (!replay.atEnd())
        ASSERT_TRUE(again.modify(replay)) << qPrintable(replay.peek());
    EXPECT_EQ(switches, again.getCommandSwitches());
    again.generate(nullptr);
    EXPECT_EQ(QStringLiteral("7 rate"), again.getVsName());
}

TEST(HistoryChartTest, SettersClampAnnounceChangesAndFollowTheXAxisLabel) {
    PlotItemHist item;
    QSignalSpy begins(&item, &PlotItemHist::beginChanged);
    // The value is clamped to 0 before it is compared with the current one, which is 0 already, so
    // nothing is announced.
    item.setBegin(-5);
    EXPECT_EQ(0, item.getBegin());
    EXPECT_EQ(0, begins.count());
    item.setBegin(3);
    // Setting 3 a second time changes nothing, leaving one signal for the two calls.
    item.setBegin(3);
    EXPECT_EQ(1, begins.count());

    auto* axis = item.getChart()->getXAxis();
    EXPECT_EQ(QStringLiteral("Step"), axis->getLabel());
    // Leaving the step turns the automatic label "Step" into "X-Axis". Going back doesn't undo
    // this, because "X-Axis" is then treated like any other text that is already there.
    item.setVs(7);
    EXPECT_EQ(QStringLiteral("X-Axis"), axis->getLabel());
    item.setVs(0);
    EXPECT_EQ(QStringLiteral("X-Axis"), axis->getLabel());
    // Only a cleared label lets the step put its name in again, as the return to setVs(0) shows; a
    // label such as "Mine" is never replaced.
    axis->setLabel(QString());
    item.setVs(7);
    item.setVs(0);
    EXPECT_EQ(QStringLiteral("Step"), axis->getLabel());
    axis->setLabel(QStringLiteral("Mine"));
    item.setVs(5);
    EXPECT_EQ(QStringLiteral("Mine"), axis->getLabel());

    // the range caption changes the drawing only
    QSignalSpy changes(&item, &morvel3d::Entity::changed);
    item.setVsRangeCaption(true);
    EXPECT_EQ(1, changes.count());
}

TEST(HistoryChartTest, TheRangeCaptionWritesBothBoundsInExponentForm) {
    // Four decimals and an exponent for either bound, so even a plain 0 is written out in full.
    EXPECT_EQ(QStringLiteral("0.0000e+00  <->  1.0000e+03"), PlotItemHist::rangeText(0, 1000));
    FrameworkKernel kernel;
    ProgramInAccess held(&kernel.program);
    PlotItemHist item;
    item.addHistory(1);
    item.setVsRangeCaption(true);
    // A caption text takes the place of the source's name in the "vs." line; the default chart
    // shows "Step" there.
    item.getVsCaption()->setText(QStringLiteral("time"));
    item.generate(nullptr);
    const QStringList lines = captionOf(item);
    EXPECT_TRUE(lines.contains(QStringLiteral("vs. time")));
    // The bounds are those of the plotted x values, steps 10 to 100 of history 1, which is why
    // generate has to run first.
    EXPECT_TRUE(lines.contains(QStringLiteral("1.0000e+01  <->  1.0000e+02")));
}

TEST(HistoryChartTest, TheBlockKeepsSettingsAndSeriesAndADamagedOneIsRefused) {
    PlotItemHist item;
    run(item, QStringLiteral("-7 begin 5 end 60 skip 2 vs 1 reversed on vsrangecaption on"));
    const QByteArray bytes = saved(item);
    PlotItemHist back;
    QSignalSpy vs(&back, &PlotItemHist::vsChanged);
    {
        QDataStream in(bytes);
        back.restore(in);
    }
    // Restoring brings back both the source and its reversal, yet listeners hear of it once.
    EXPECT_EQ(1, vs.count());
    EXPECT_EQ(item.getCommandSwitches(), back.getCommandSwitches());
    // "vs 1" had moved the label away from "Step" before saving, and the restored chart must
    // agree.
    EXPECT_EQ(QStringLiteral("X-Axis"), back.getChart()->getXAxis()->getLabel());

    PlotItemHist damaged;
    // QDataStream reports running out of bytes through its status and doesn't throw by itself, so
    // restore has to raise the error. No half-read series may stay in the chart afterwards.
    QDataStream cut(bytes.left(bytes.size() - 30));
    EXPECT_ANY_THROW(damaged.restore(cut));
    EXPECT_EQ(0, damaged.getChart()->size());
}

TEST(HistoryChartTest, WithoutAKernelTheChartStaysEmptyAndSeriesAreNamedByTheirIds) {
    PlotItemHist item;
    item.addHistory(1);
    item.generate(nullptr);
    // The descriptive part, "pressure", comes from the kernel, so the id is all that is left for
    // the name.
    EXPECT_EQ(QStringLiteral("1"), item.getChart()->getSeriesName(0));
    EXPECT_TRUE(item.getChart()->getPoints(0).isEmpty());
    EXPECT_EQ(QStringLiteral("Step"), item.getVsName());
}

TEST(HistoryChartTest, TheRegistryMakesHistoryChartsFromItsKeyword) {
    morvel3d::PlotItemRegistry registry;
    ASSERT_TRUE(registry.registerPlotItem(new PlotItemHist, QString(), {}));
    Words words{QStringLiteral("history")};
    // The caller owns the chart made from the keyword, so the unique_ptr deletes it before the
    // registry goes.
    std::unique_ptr<morvel3d::PlotItem> made(registry.createFromParse(words, nullptr));
    EXPECT_NE(nullptr, qobject_cast<PlotItemHist*>(made.get()));
    EXPECT_FALSE(made->getHelp().filter(QStringLiteral("HIStory")).isEmpty());
}

} // namespace
