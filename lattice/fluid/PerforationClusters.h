#pragma once
// The lattice's boreholes and perforation clusters: the lists themselves
// (LatticeWells, read by everyone through wells()), their making from the
// model's wells, the marks of their nodes and springs, the searches, the
// connectivity path, the per-cluster sums between steps and the links a
// restore resolves. Owned by the lattice (Lattice::perforationClusters());
// the lists change only through the operations here. Every call is handed
// only the records it reads or writes (the spring cells, whose springs the
// marks claim; the nodes, whose states they set; the cluster list, whose
// clusters the per-step sums change) and the parts of the model it reads.
// The boreholes and then the clusters are deleted with the part.

#include "assembly/LatticeWells.h"
#include "core/ILatticeParts.h"
#include "gorsk/Vector.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>
#include <set>
#include <unordered_set>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Borehole;
class Clust;
class FJoint;
class FluidBHContainer;
class Global;
class ISpring;
struct LatticeRunSettings;
class ModelData;
class NodeArray;
class PerfTunnelGeo;
class RunControl;
class SpringBucket;
class SpringML;
struct ClusterKey;

class PerforationClusters final : public IClusterStore {
public:
    PerforationClusters() = default;
    ~PerforationClusters();
    PerforationClusters(const PerforationClusters&) = delete;
    PerforationClusters& operator=(const PerforationClusters&) = delete;

    // The boreholes and clusters in creation order, and the open clusters'
    // inside springs. The list entries may be changed through their
    // pointers by the passes handed the lists; the lists only here.
    const LatticeWells& wells() const override { return wells_; }
    const std::vector<Clust*>& clusters() const { return wells_.clusters; }

    // Lattice::createBorehole: a borehole record (SI values) with id = its
    // list position + 1, appended to the boreholes.
    Borehole* createBorehole(double radius, double pressure, double rate);
    // Lattice::addCluster: constructs a cluster (see Clust) with the next
    // index of the cluster list and appends it there.
    Clust* addCluster(Borehole* owner, const DVect3& centre, double radius, int32_t id, bool withPressureDrop,
                      int32_t perforations, double perforationDiameter, double dischargeCoefficient,
                      double perforationFactor, int32_t kind, int32_t shape, const DVect3& axisStart,
                      const DVect3& axisEnd, const QString& stageName);
    // Takes over a cluster made elsewhere (deleted with the part from now
    // on), appended to the list as it is: its list index stays what it was.
    void adoptCluster(Clust* cluster) { wells_.clusters.push_back(cluster); }

    // Lattice::countClusterSprings: each cluster's springsInCount_ = its
    // inside springs (in a split run those with an id below the domain's
    // local bound, summed over all processes; collective there).
    void countClusterSprings();
    // Lattice::collectOpenClusterSprings: the open-cluster springs
    // (wells().clusterSprings) = the inside springs of every cluster whose
    // state is neither 1 nor 2; then countClusterSprings.
    void collectOpenClusterSprings();
    // The open-cluster springs for which removed(spring) holds leave the set
    // (springs about to be deleted).
    template <typename Removed> void dropOpenClusterSprings(const Removed& removed) {
        QSet<SpringML*>& open = wells_.clusterSprings.springs;
        for (auto it = open.begin(); it != open.end();)
            it = removed(*it) ? open.erase(it) : std::next(it);
    }
    // Lattice::markClusters: turns the wells of model into lattice boreholes
    // (Lattice::createBorehole: id = list position + 1, model index = record
    // position, written back as the record's latticeLink) and perforation
    // clusters, marking the nodes inside a cluster's region
    // (Node::InCluster), just outside it (Node::ClusterBoundary) and, for a
    // frustum, the outside node of a claimed crossing spring (bit 24); each
    // spring is claimed by the first cluster whose region holds or crosses
    // it. Cluster records (segment type 0) make spheres or cylinders around
    // their location, open holes (type 1) one frustum along the segment,
    // perforated segments (type 2) one cluster per shot station (on its
    // first tunnel) with the well's own cylinder around the station and
    // every tunnel's frustum, plus the ZedEred removal regions; other types
    // are skipped. A cluster at exactly the centre of an earlier one of the
    // same kind is reused. After a type-0 segment the borehole builds its
    // liner record. Then SKIP_MECH is cleared on jointed inside springs, and
    // two clusters of which one is of kind 0 closer than the larger radius
    // are refused with Exception "Unable to run simulation: cluster %1 must
    // be at least one radius far-away from cluster %2." (labels by
    // ModelData::clusterLabel). Lengths ft (field units) or m, radii of
    // holes, liners and perforations in or m, pressure psi or Pa, rate
    // bbl/min or m3/s; "uses global coordinate" points go through
    // Global::fromModelCoordinates of global. Candidate springs of a region
    // are those of the spring cells overlapping its box, taken in spring id
    // order. No segment at all: nothing, no report. Otherwise progress
    // "Marking nodes and springs inside clusters ..." with one update per
    // borehole; InterruptException "Cancel by user" before a borehole when
    // the run is cancelled.
    // The regions are searched in cells (null: nothing is marked) and the
    // node states set in nodes; output (may be null) gets the progress and
    // run the cancel poll.
    void markClusters(const SpringBucket* cells, NodeArray& nodes, RunControl& run, morvel::IKernelOutput* output,
                      const Global& global, ModelData& model);
    // Lattice::markConeFrustum: the frustum from start along the unit
    // direction over length, radius r1 at start and r2 at the end, nodes
    // classified by Util::checkInsideConicalCylinder (margin 0): (in, in)
    // inside; (in, out) crossing; (in, on an end plane) inside, entered in
    // springSet when claimed; without endCapRule such a pair already in
    // springSet is left alone. With jointFilter only springs whose joint's id
    // is in jointSetIds are considered.
    void markConeFrustum(const SpringBucket* cells, NodeArray& nodes, Clust& cluster, double r1, double r2,
                         const DVect3& start, double length, const DVect3& direction,
                         std::unordered_set<const SpringML*>& springSet, bool endCapRule, bool jointFilter,
                         const std::set<uint32_t>& jointSetIds) const;
    // Lattice::markSphere: the cluster's sphere (its centre and radius) over
    // the candidate cells; springs already claimed are skipped; a node
    // exactly at the radius is neither inside nor outside. candidates: the
    // numbers of the cells of bucket to search.
    void markSphere(const SpringBucket* bucket, NodeArray& nodes, Clust& cluster,
                    const std::unordered_set<int>& candidates, bool jointFilter,
                    const std::set<uint32_t>& jointSetIds) const;
    // Lattice::markZedEredRegion: the removal region between an inclined
    // tunnel's faces (given in the well's frame; with usesGlobal the node
    // positions are taken back into that frame for the face test, through
    // model's coordinate transform).
    void markZedEredRegion(const SpringBucket* cells, NodeArray& nodes, const Global& model,
                           const ModelData& description, bool usesGlobal, Clust& cluster,
                           const PerfTunnelGeo& tunnel) const;

    // Lattice::findClusterAt: the first cluster whose centre equals point (m)
    // exactly; null for none.
    Clust* findClusterAt(const DVect3& point) const;
    // Lattice::findCluster: the cluster containing point (m, model frame):
    // the one centred exactly there (findClusterAt), else the first in list
    // order whose region holds it (Clust::isInside); null for none.
    Clust* findCluster(const DVect3& point) const;
    // Lattice::findCluster: the first cluster in list order that
    // matches key (Clust::matchesKey against run's model description; without
    // description the cluster's own key must equal key); null for none.
    Clust* findCluster(const LatticeRunSettings& run, const ClusterKey& key) const;

    // Lattice::applyBoreholeInitCondition: the first borehole with
    // that id takes rate (m3/s) and pressure (Pa); the flow
    // borehole of flow (may be null) of the same well, when there is one,
    // takes the rate on its head. Unknown id: nothing. Exception without a
    // model description.
    void applyBoreholeInitCondition(const LatticeRunSettings& run, FluidBHContainer* flow, int32_t id, double rate,
                                    double pressure);
    // Lattice::restoreBoreholeIds: writes every borehole's id into the
    // latticeLink of run's model borehole record at its model index (-1:
    // none). Exception without a model description or for a model index
    // outside its borehole list.
    void restoreBoreholeIds(const LatticeRunSettings& run) const;

    // Lattice::initializeConnectivityPath: progress "Initializing
    // Connectivity Path." (to output when set): the path of every cluster in
    // list order over the lattice's nodes, then exchangeClusterValues.
    void initializeConnectivityPath(const std::vector<Clust*>& clusters, const NodeArray& nodes,
                                    morvel::IKernelOutput* output) const;
    // Lattice::buildClusterPath: seeds the cluster's path from springs (its
    // inside springs): a spring is skipped when it is intact, has no joint
    // or an impermeable joint, and the cluster is of kind 0. Both end nodes
    // of the others get path distance 1 and this cluster as path cluster;
    // their fluid joints are attached to the cluster and, when owned here,
    // enter its path set. Returns the path count (path set size, summed over
    // all processes in a split run), also stored in the cluster. Collective
    // in a split run.
    int32_t buildClusterPath(const NodeArray& nodes, Clust& cluster, const QVector<ISpring*>& springs) const;
    // Lattice::exchangeClusterValues: in a split run every cluster's pending
    // area increment summed over all processes (MPI_Allreduce; the local
    // values without an initialised MPI) and folded into its area (old area
    // kept first), increments zeroed; true. False, changing nothing, when
    // the run is not split; true at once without clusters. Collective in a
    // split run.
    bool exchangeClusterValues(const std::vector<Clust*>& clusters) const;
    // Lattice::resetClusterSums: proppant volume, placed proppant and fluid
    // volume of every cluster := value.
    void resetClusterSums(const std::vector<Clust*>& clusters, double value) const;
    // Lattice::resetClusterVolumeChange: volume increment of every cluster := value.
    void resetClusterVolumeChange(const std::vector<Clust*>& clusters, double value) const;
    // Lattice::accumulateClusterStepVolumes: with a cluster flow-rate
    // history (flowRateHistory) step cumulative volume += fluid volume.
    void accumulateClusterStepVolumes(const std::vector<Clust*>& clusters, bool flowRateHistory) const;
    // Lattice::keepOldClusterVolumes: old volume := fluid volume; with a
    // cluster flow-rate history also stage cumulative volume += fluid volume.
    void keepOldClusterVolumes(const std::vector<Clust*>& clusters, bool flowRateHistory) const;

    // Lattice::relinkNodeClusters: after a restore every node's restored
    // cluster id resolved against the clusters (none when no cluster has
    // it).
    void relinkNodeClusters(NodeArray& nodes) const;
    // Lattice::relinkClusterFluidElements: after a restore with a fluid
    // network every cluster's fluid joints resolved through the joints read
    // by the network (by sequence number).
    void relinkClusterFluidElements(const QHash<int64_t, FJoint*>& lookup);

private:
    LatticeWells wells_;
};

} // namespace morvellattice
