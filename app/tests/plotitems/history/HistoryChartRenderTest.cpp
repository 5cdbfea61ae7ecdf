// A page with the cluster-pressure history chart of two clusters beside its
// legend, drawn under Xvfb with Mesa's software OpenGL, against
// references/PlotItemClusterPressureHistory.png (per-pixel tolerance 8 of
// 255 per channel, 0.3 % of the pixels may differ).

#include "HistoryTestSupport.h"

#include "plotitems/history/HistoryKinds.h"

#include "support/ImageCompare.h"

#include "Legend.h"
#include "PlotPage.h"

#include "brandol/View.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include <cmath>

using morvellattice::History;

namespace {

// The chart generating from records given to it, in place of a model's.
class RecordedChart : public morvellattice::PlotItemClusterPressureHistory {
public:
    explicit RecordedChart(historytest::Records* records) : records_(records) {}
    void generate(morvel3d::RenderTarget*) override {
        records_->getRecord(0, nullptr, 0);
        plotSamples(*records_, [] { return true; });
    }

private:
    historytest::Records* records_;
};

} // namespace

TEST(HistoryChartRender, clusterPressuresOfTwoClustersWithTheirLegend) {
    historytest::Description d;
    d.model.histories = {historytest::history(History::ClusterPressure, "p", "1-1-1"),
                         historytest::history(History::ClusterPressure, "p", "1-1-2")};
    // pressures building up to 3 and 2.5 MPa over 100 s
    std::vector<std::vector<double>> rows;
    for (int i = 0; i <= 50; ++i) {
        const double t = 2.0 * i;
        rows.push_back({t, 2e6 + 1e6 * (1 - std::exp(-t / 20)), 1.5e6 + 1e6 * (1 - std::exp(-t / 40))});
    }
    historytest::Records records(rows);

    morvel3d::PlotPage page(50, "History.plt", false);
    page.initialize();
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* chart = new RecordedChart(&records);
    page.addPlotItem(chart);
    chart->initialize(nullptr);
    chart->addHistory(1);
    chart->addHistory(2);
    page.setBackgroundColor(Qt::white);
    morvel3d::Legend* legend = page.getLegend();
    legend->getTimeText()->setBool(false);
    legend->getCopyrightText()->setText("Copyright line");
    legend->setPlacement(morvel3d::Legend::Left);
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        page.renderDevice(painter, &page, false);
    }
    ASSERT_EQ(51, chart->getChart()->getPoints(0).size());
    EXPECT_TRUE(imagecompare::matchesReference(
        image, QStringLiteral(DRAVO_PLOTITEM_REFERENCE_DIR "/PlotItemClusterPressureHistory.png"), 8, 0.003));
}
