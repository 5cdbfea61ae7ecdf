// Core removal from the clusters of open-hole completions and perforated
// tunnels: the inside springs and the nodes inside the cluster go, the
// wall springs become the cluster's inside springs with fresh fluid joints.

#include "mechanics/Excavation.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/PerforationClusters.h"
#include "mechanics/CoreCutting.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <mpi.h>

#include <unordered_set>
#include <vector>

namespace morvellattice {

namespace {

bool coredCluster(const Clust* cluster, bool openHole, bool tunnels) {
    if (!cluster) return false;
    return (cluster->kind() == Clust::OpenHole && openHole) || (cluster->kind() == Clust::PerforationTunnel && tunnels);
}

// The first flow node that feeds each cored cluster, borehole by borehole,
// with percentages of the boreholes done. A cluster fed by several flow
// nodes is treated once: a second pass over it would empty the inside list
// the first one re-made.
template <typename F>
// events, when set, pumps its events at each new percentage.
void forCoredNodes(FluidBHContainer& network, bool openHole, bool tunnels, morvel::IKernelOutput* sink,
                   RunControl* events, F&& f) {
    const size_t n = network.boreholes_.size();
    std::unordered_set<const Clust*> done;
    int percent = -1;
    for (size_t i = 0; i < n; ++i) {
        const int p = int(100 * i / n);
        if (p > percent) {
            percent = p;
            if (sink) sink->progress(p, QString());
            if (events) events->pollEvents();
        }
        for (FluidBHNode* node = network.boreholes_[i]->headNode(); node; node = node->next_)
            if (coredCluster(node->cluster_, openHole, tunnels) && done.insert(node->cluster_).second)
                f(*node, *node->cluster_);
    }
    if (sink) sink->progress(101, QString());
}

} // namespace

void Excavation::removeCore(Lattice& lattice, Global* model, bool openHole, bool tunnels) const {
    if (!model) throw Exception("ILattice::removeCore needs a current model");
    CoreCutting::ReadyFlag ready(*model);
    FluidBHContainer* boreholes = model->boreholeNetwork();
    if (!boreholes) return;
    CoreCutting cut(lattice.nodeArray());

    // Marking: inside springs go with the nodes inside the cluster; a
    // crossing spring goes only when both its ends are inside.
    if (lattice.runSettings().output)
        lattice.runSettings().output->progress(-1,
                                               QStringLiteral("Removing core: marking springs that will be removed"));
    forCoredNodes(*boreholes, openHole, tunnels, lattice.runSettings().output, &lattice.runControl(),
                  [&](FluidBHNode&, Clust& cluster) {
                      lattice.runControl().pollEvents();
                      for (ISpring* reader : cluster.springsIn_) {
                          SpringML& s = CoreCutting::lattice(reader);
                          s.addFlags(Spring::CORE);
                          for (Node* n : cut.ends(s))
                              if (n->hasState(Node::InCluster)) cut.cutOut(*n, CoreCutting::removedCore);
                      }
                      for (ISpring* reader : cluster.springsIntersect_) {
                          SpringML& s = CoreCutting::lattice(reader);
                          const auto ends = cut.ends(s);
                          if (ends[0]->hasState(Node::InCluster) && ends[1]->hasState(Node::InCluster)) {
                              s.addFlags(Spring::CORE);
                              for (Node* n : ends)
                                  cut.cutOut(*n, CoreCutting::removedCore);
                          } else {
                              // It stays as a wall spring: opened once, here.
                              cut.openOnce(s);
                          }
                      }
                  });

    RemovedSprings removedSprings;
    RemovedFluidJoints removedFluidJoints;
    removeExcavatedElements(lattice, model, model->fluidNetwork(), model->histories(), true, removedSprings,
                            removedFluidJoints);
    rebuildAfterExcavation(lattice, model, removedSprings, removedFluidJoints);

    // The wall springs carry the cluster's new fluid nodes.
    if (lattice.runSettings().output)
        lattice.runSettings().output->progress(-1, QStringLiteral("Recreating Cluster fluid nodes"));
    const uint64_t excavated = Node::bit(Node::Excavated);
    forCoredNodes(*boreholes, openHole, tunnels, lattice.runSettings().output, nullptr,
                  [&](FluidBHNode& node, Clust& cluster) {
                      cluster.springsIn_.clear();
                      for (ISpring* reader : cluster.springsIntersect_) {
                          SpringML& s = CoreCutting::lattice(reader);
                          const auto ends = cut.ends(s);
                          if (!(ends[0]->state() & excavated) || !(ends[1]->state() & excavated)) {
                              s.createFluidJoint(*ends[0], *ends[1], false, 0.0);
                              cluster.springsIn_.append(reader);
                              s.addFlags(Spring::CORE_EDGE);
                              cut.openOnce(s);
                          }
                          for (Node* n : ends)
                              if (n->hasState(Node::InCluster)) cut.cutOut(*n, Node::bit(Node::InRemovedCore));
                      }
                      cluster.springsIntersect_.clear();
                      recreateClusterFluidNodes(node.pressureBoundary_, cluster, cluster.springsIn_);
                  });

    lattice.perforationClusters().initializeConnectivityPath(lattice.clusters(), lattice.nodeArray(),
                                                             lattice.runSettings().output);
    if (splitRun() && mpiAvailable())
        for (Clust* cluster : lattice.wells().clusters) {
            int local = cluster->globalFluidJointCount_;
            int total = 0;
            mpiCheck(MPI_Allreduce(&local, &total, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
            cluster->globalFluidJointCount_ = total;
        }
    CoreCutting::honourCancel(lattice.runControl());
}

} // namespace morvellattice
