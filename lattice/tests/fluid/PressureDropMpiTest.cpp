// The perforation drops of a split run: every rank holds the pipes of its
// band of a 30 x 30 grid (x bands, a pipe across two bands on both ranks,
// counted by its first joint's owner), every third pipe crossing one of
// three clusters; after a flow pass every rank holds each cluster's whole
// drop, the exact sum of every pipe's share that one process makes, which
// the joints' upstream links and the state file read.

#include "FlowNetworkSupport.h"

#include "../core/MpiRankDomain.h"

#include "core/FixedSum.h"
#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvellattice;
using flowtest::FlowModel;

namespace {

constexpr int side = 30;

// The rank of the band x of a point lies in.
int bandOf(double x, int size) { return std::min(size - 1, int(x * size / side)); }

// Owns the joints of its band.
class BandDomain : public mpitest::RankDomain {
public:
    int32_t fjointOwnership(const double* point, std::vector<int32_t>*, const double*) const override {
        return bandOf(point[0], mpitest::worldSize()) == mpitest::worldRank() ? 1 : 0;
    }
};

Clust* addCluster(FlowModel& m) {
    return m.lattice->perforationClusters().addCluster(nullptr, DVect3(), 1.0, 1, false, 1, 0.01, 0.8, 1.0,
                                                       Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
}

} // namespace

TEST(SplitPressureDrops, everyRankHoldsTheWholeExactDrop) {
    const int rank = mpitest::worldRank(), size = mpitest::worldSize();
    FlowModel m;
    m.addGrid(side, 1e5, 1.37e5);
    m.prepare();
    Clust* const clusters[3] = {addCluster(m), addCluster(m), addCluster(m)};
    const int32_t counts[3] = {7, 11, 13};
    FixedSum expected[3];
    for (size_t i = 0; i < m.network->pipes().size(); i += 3) {
        Pipe& p = m.pipe(i);
        const size_t k = (i / 3) % 3;
        clusters[k]->pipeCount_ = counts[k];
        expected[k].add(std::fabs(p.fjoint2_->pressure_ - p.fjoint1_->pressure_) / counts[k]);
        // this rank holds the pipes with a joint in its band
        const bool held =
            bandOf(p.fjoint1_->getLocation().x(), size) == rank || bandOf(p.fjoint2_->getLocation().x(), size) == rank;
        p.boundaryCluster_ = held ? clusters[k] : nullptr;
    }
    {
        BandDomain domain;
        facadetest::DomainScope split(&domain);
        m.network->computeFlowRates(false, true);
    }
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_GT(clusters[k]->pressureDrop_, 0.0);
        EXPECT_EQ(clusters[k]->pressureDrop_, expected[k].value()) << "cluster " << k << " on rank " << rank;
    }
}
