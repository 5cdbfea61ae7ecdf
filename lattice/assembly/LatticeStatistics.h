#pragma once
// The lattice's counters and the sums its passes collect
// (Lattice::Statistics). A record of its own so that code handed only the
// statistics needs no lattice.

#include <QMap>
#include <QVector>

#include <atomic>
#include <cstdint>

namespace morvellattice {

class Clust;

// Stimulated-area sums by layer and by cluster (mechanics/StimulatedArea.h;
// Lattice::LayerValues, Lattice::ClusterValues).
struct LatticeLayerValues {
    QVector<double> values;
};
struct LatticeClusterValues {
    QMap<const Clust*, QVector<double>> values;
};

struct LatticeStatistics {
    std::atomic<int32_t> brokenSpringCount{0}; // atomic increments only
    int32_t changeCounter = 1;
    int32_t nextSpringId = 0;
    // Negative and positive flux sums (m3/s) through the fixed-pressure
    // springs in the last matrix sub-step.
    double matrixBoundaryFlows[2] = {0.0, 0.0};
    // Model time at the last fluid step, conduction step bound, thermal time,
    // the part of it covered by conduction steps and by advection steps (s).
    double stepClocks[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    // Stimulated-area sums (mechanics/StimulatedArea.cpp): per layer (m2)
    // and per cluster and layer (m2).
    LatticeLayerValues layerSums[4];
    LatticeClusterValues clusterAreas[2];
    double stimulatedVolume = 0.0; // m3, volume of the nodes around slipped joints
};

} // namespace morvellattice
