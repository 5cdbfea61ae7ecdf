// The framework's table chart over the test kernel's tables: one series
// per table id (the same id twice, an empty table, a table the kernel
// makes later), the notices it listens to, its command words and switches,
// its block, and an empty chart without a kernel.

#include "PlotItemTable.h"
#include "TypeManager.h"

#include "cassel/GuiRange.h"

#include "support/EntityProbes.h"
#include "support/FrameworkKernel.h"

#include "cassel/Listen.h"

#include <gtest/gtest.h>

#include <QDataStream>

#include <memory>

namespace {

using morvel3d::PlotItemTable;
using testsupport::FrameworkKernel;
using testsupport::saved;
using testsupport::Words;

TEST(TableChartTest, EachSeriesTakesItsTablesNameAndPoints) {
    // the notices the item asks for are kept by the listener
    std::unique_ptr<morvel3d::Listen> own;
    if (!morvel3d::Listen::global_) own = std::make_unique<morvel3d::Listen>();
    FrameworkKernel kernel;
    ProgramInAccess held(&kernel.program);
    PlotItemTable item;
    item.addTable(3);
    item.addTable(3);
    item.addTable(4);
    item.addTable(9);
    item.generate(nullptr);
    const auto* chart = item.getChart();
    struct Case {
        const char* name;
        int points;
    };
    const Case cases[] = {{"3 curve", 3}, {"3 curve", 3}, {"4 empty", 0}, {"9", 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QLatin1String(cases[i].name), chart->getSeriesName(i));
        EXPECT_EQ(cases[i].points, chart->getPoints(i).size());
    }
    EXPECT_EQ(DVect2(1, 2), chart->getPoints(0)[1]);
    // the tables' own notices, and the list's for the table it lacks
    EXPECT_TRUE(item.getInterestedIn(65, 0));
    EXPECT_TRUE(item.getInterestedIn(66, 0));
    EXPECT_TRUE(item.getInterestedIn(64, 0));

    // the kernel makes table 9: the next generation draws it
    const testsupport::KernelTable late(QStringLiteral("late"), 67, {{5, 5}});
    kernel.tables.late = &late;
    item.generate(nullptr);
    EXPECT_EQ(QStringLiteral("9 late"), chart->getSeriesName(3));
    EXPECT_EQ(1, chart->getPoints(3).size());
    EXPECT_FALSE(item.getInterestedIn(64, 0));
    // a range given to the item is one of tables
    morvel3d::TypeManager::forgetTypes();
    morvel3d::GuiRange range;
    item.setRange(&range);
    EXPECT_EQ(78u, range.getType());
    item.setRange(nullptr);
    morvel3d::TypeManager::forgetTypes();
}

TEST(TableChartTest, ANumberAddsATableAndHandsTheRestToItsSeries) {
    struct Case {
        const char* words;
        int series;
        const char* left; // the word the item declined, "" when all were taken
    };
    const Case cases[] = {{"3", 1, ""}, {"3 4", 2, ""}, {"3 curve", 1, "curve"}, {"-3", 0, "-3"}, {"x", 0, "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlotItemTable item;
        Words words{QLatin1String(c.words)};
        while (!words.atEnd() && item.modify(words)) {
        }
        EXPECT_EQ(c.series, item.getChart()->size());
        EXPECT_EQ(QLatin1String(c.left), words.atEnd() ? QString() : words.peek());
    }
    PlotItemTable item;
    Words words{QStringLiteral("3 4")};
    while (!words.atEnd() && item.modify(words)) {
    }
    const QStringList switches = item.getCommandSwitches();
    PlotItemTable again;
    Words replay(testsupport::commandWords(switches));
    while (!replay.atEnd())
        ASSERT_TRUE(again.modify(replay)) << qPrintable(replay.peek());
    EXPECT_EQ(switches, again.getCommandSwitches());
    EXPECT_EQ(2, again.getChart()->size());
}

TEST(TableChartTest, TheBlockKeepsTheSeriesAndWithoutAKernelTheyStayEmpty) {
    PlotItemTable item;
    item.addTable(3);
    item.addTable(4);
    const QByteArray bytes = saved(item);
    PlotItemTable back;
    QDataStream in(bytes);
    back.restore(in);
    ASSERT_EQ(2, back.getChart()->size());
    EXPECT_EQ(4u, back.getChart()->getSeriesID(1));
    back.generate(nullptr);
    EXPECT_TRUE(back.getChart()->getPoints(0).isEmpty());
    EXPECT_FALSE(back.getHelp().filter(QStringLiteral("TABle")).isEmpty());
}

} // namespace
