// The history charts in the program's main window: the model description
// they read is the interface's one, cluster colours travel through the main
// window's table to every chart, the stage list follows the window's
// signal and a plot refresh asks for a new generation.

#include "../../support/ShellFixture.h"

#include "plotitems/history/HistoryKinds.h"

#include <gtest/gtest.h>

using HistoryChartWiring = ShellFixture;

TEST_F(HistoryChartWiring, coloursStagesAndRefreshesReachTheChartsThroughTheMainWindow) {
    ASSERT_NE(nullptr, currentModelData);
    EXPECT_EQ(currentModelData, morvellattice::PlotItemsHistBase::description());
    morvellattice::History h;
    h.type = morvellattice::History::ClusterPressure;
    h.name = QStringLiteral("p");
    h.clusterIndex = QStringLiteral("1-1-1"); // no such well: the key is its label
    currentModelData->histories = {h};
    const QString name = QStringLiteral("1-1-1-p");
    currentModelData->clusterColors.remove(name);

    morvellattice::PlotItemClusterPressureHistory a, b;
    a.initialize(nullptr);
    b.initialize(nullptr);
    a.addHistory(1);
    // the new series' colour went into the table
    ASSERT_TRUE(currentModelData->clusterColors.contains(name));
    const QColor first = a.getChart()->getSeriesAttributes(0)->getLine()->getColor();
    EXPECT_EQ(first.red(), currentModelData->clusterColors[name].red);

    // a colour the user gives one chart's series reaches the other's
    b.addHistory(1);
    a.getChart()->getSeriesAttributes(0)->getLine()->setColor(Qt::darkGreen);
    EXPECT_EQ(QColor(Qt::darkGreen), b.getChart()->getSeriesAttributes(0)->getLine()->getColor());
    EXPECT_EQ(QColor(Qt::darkGreen), b.getChart()->getSeriesAttributes(0)->getMark()->getColor());
    // and a chart made later takes it from the table
    morvellattice::PlotItemClusterPressureHistory c;
    c.initialize(nullptr);
    c.addHistory(1);
    EXPECT_EQ(QColor(Qt::darkGreen), c.getChart()->getSeriesAttributes(0)->getLine()->getColor());

    // the stages of the wells, when the window says they changed
    morvellattice::HfBorehole well;
    morvellattice::InjectionRate r;
    r.stageName = QStringLiteral("Stage 7");
    r.startTime = 30;
    well.injectionRates.push_back(r);
    currentModelData->boreholes.push_back(well);
    emit window->regenerateStageList();
    EXPECT_EQ(30.0, a.getStageStarts().value("Stage 7", -1));

    // a plot refresh of the kernel
    a.render(nullptr, false, 0);
    EXPECT_FALSE(a.getRegenerate());
    emit morvellattice::Kernel::me_->updatePlot(3);
    EXPECT_TRUE(a.getRegenerate());

    currentModelData->histories.clear();
    currentModelData->boreholes.pop_back();
    currentModelData->clusterColors.remove(name);
}
