#pragma once
// The cluster pressures and the area queries of the fracture-area
// histories. Owned by the lattice, holding no state between calls (the
// sums are the lattice's statistics), handed the clusters or the
// statistics of every call;
// the histories and the model reach it through its view
// (core/LatticeStepViews.h).

#include "core/LatticeStepViews.h"

namespace morvellattice {

class ClusterPressures : public ClusterPressuresView {
public:
    // Lattice::updateClusterPressures: every cluster in list order:
    // pressure = (sum of the pressures of the inside fluid joints that are
    // in its path set and, in a split run, owned here; summed over all
    // processes) / path count, 0 when the path count is 0. Collective in a
    // split run: one MPI_Allreduce per cluster (one for all in the
    // deterministic modes), so all processes must call it together with
    // the same cluster list.
    void updateClusterPressures(const std::vector<Clust*>& clusters) const override;
    // Lattice::resetClusterPressureDrops: every cluster's pressure drop := 0.
    void resetClusterPressureDrops(const std::vector<Clust*>& clusters) const;
    // Lattice::stimulatedArea: value (m2) of a stimulated-area history from
    // the four layer sums (StimulatedArea.h): typeCode 21 tension (broken
    // springs), 22 shear (slipped joints), 23 both; kind 0 connected (fluid
    // joint active), 1 propped (conductive), 2 both. single: the value at
    // layer index; otherwise the sum over the layers of the first sum. An
    // unknown type or kind, an index outside the sums and an entry a sum
    // does not have read 0.
    double stimulatedArea(const LatticeStatistics& stats, int32_t typeCode, int32_t kind, bool single,
                          int32_t index) const override;
    // Lattice::clusterFractureArea: value (m2) of a "Cluster Fracture Area"
    // history: withCracks adds the cluster's microcrack area, withJoints its
    // jointed-spring area (the statistics' clusterAreas[0] and [1]); single:
    // at layer index, otherwise the sum over all layers. A cluster missing
    // from a map and an index outside a vector add 0.
    double clusterFractureArea(const LatticeStatistics& stats, bool single, int32_t index, const Clust* cluster,
                               bool withJoints, bool withCracks) const override;
};

} // namespace morvellattice
