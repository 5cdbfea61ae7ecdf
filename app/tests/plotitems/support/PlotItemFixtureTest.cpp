// What the plot items' tests rely on of their model: two clusters, fluid
// joints and three sampled histories after a short run.

#include "PlotItemFixture.h"

#include "fluid/IFJointContainer.h"

#include <vector>

TEST(PlotItemFixture, runGivesTwoClustersJointsAndThreeSampledHistories) {
    plotitemtest::PlotItemFixture f;
    f.run();
    morvellattice::IGlobal* g = f.global();
    ASSERT_TRUE(g->isModelReady());
    EXPECT_EQ(2u, morvellattice::Global::instance()->L()->clusters().size());
    ASSERT_NE(nullptr, g->getFluidJoints());
    EXPECT_GT(g->getFluidJoints()->getNumberFJoints(), 0u);
    morvellattice::IHistoryContainer* h = g->getHistories();
    ASSERT_EQ(4, h->numPerRecord()); // time and three histories
    ASSERT_GT(h->numRecords(), 1);
    std::vector<double> first(4), last(4);
    h->getRecord(0, first.data(), 4);
    for (int32_t i = 1; i < h->numRecords(); ++i)
        h->getRecord(i, last.data(), 4);
    EXPECT_GT(last[0], first[0]);
}
