// The history charts' generation over the shared model after a short run:
// each chart kind plots every sample row of its histories at the row's
// time; the acceleration chart the velocity's difference quotient; a reset
// model clears the charts.

#include "PlotItemFixture.h"

#include "plotitems/history/HistoryKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Every sample row of the fixture's run.
std::vector<std::vector<double>> rowsOf(morvellattice::IHistoryContainer& h) {
    std::vector<std::vector<double>> rows(size_t(h.numRecords()), std::vector<double>(size_t(h.numPerRecord())));
    for (int32_t r = 0; r < h.numRecords(); ++r)
        h.getRecord(r, rows[size_t(r)].data(), uint32_t(h.numPerRecord()));
    return rows;
}

} // namespace

TEST(HistoryChartsOnTheFixture, plotEverySampleOfTheirHistoriesAndClearAfterAReset) {
    plotitemtest::PlotItemFixture f;
    f.model.overrideMinStressReference = 2.5; // MPa
    f.run();
    const std::vector<std::vector<double>> rows = rowsOf(*f.global()->getHistories());
    ASSERT_GT(rows.size(), 1u);

    morvellattice::PlotItemClusterPressureHistory clusters;
    morvellattice::PlotItemsVelocityHistory velocity;
    morvellattice::PlotItemsAccelerationHistory acceleration;
    for (morvellattice::PlotItemsHistBase* c : {static_cast<morvellattice::PlotItemsHistBase*>(&clusters),
                                                static_cast<morvellattice::PlotItemsHistBase*>(&velocity),
                                                static_cast<morvellattice::PlotItemsHistBase*>(&acceleration)})
        c->initialize(nullptr);
    clusters.addHistory(2);
    clusters.addHistory(3);
    velocity.addHistory(1);
    acceleration.addHistory(1);
    for (morvellattice::PlotItemsHistBase* c : {static_cast<morvellattice::PlotItemsHistBase*>(&clusters),
                                                static_cast<morvellattice::PlotItemsHistBase*>(&velocity),
                                                static_cast<morvellattice::PlotItemsHistBase*>(&acceleration)})
        c->generate(nullptr);

    ASSERT_EQ(2, clusters.getChart()->size());
    for (int series = 0; series < 2; ++series) {
        SCOPED_TRACE(series);
        const QVector<DVect2>& p = clusters.getChart()->getPoints(series);
        ASSERT_EQ(int(rows.size()), p.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r][0], p[int(r)].x());
            // the recorded pressure plus the reference, 2.5 MPa
            EXPECT_EQ(rows[r][size_t(series) + 2] + 2.5e6, p[int(r)].y());
        }
    }
    const QVector<DVect2>& v = velocity.getChart()->getPoints(0);
    const QVector<DVect2>& a = acceleration.getChart()->getPoints(0);
    ASSERT_EQ(int(rows.size()), v.size());
    double previousTime = 0, previousVelocity = 0;
    int at = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r][1], v[int(r)].y());
        const double dt = rows[r][0] - previousTime;
        if (dt != 0) {
            ASSERT_LT(at, a.size());
            EXPECT_NEAR((rows[r][1] - previousVelocity) / dt, a[at].y(), 1e-9 * (1 + std::fabs(a[at].y())));
            ++at;
        }
        previousTime = rows[r][0];
        previousVelocity = rows[r][1];
    }
    EXPECT_EQ(at, a.size());

    // a reset model: nothing to plot, the series stay
    f.kernel->resetModel();
    clusters.generate(nullptr);
    EXPECT_TRUE(clusters.getChart()->getPoints(0).isEmpty());
    EXPECT_EQ(2, clusters.getChart()->size());
}
