#pragma once
// Borehole flow set-up: the wells of the model description become flow
// boreholes of the model's borehole network, each cluster location along a
// well a flow node attached to the lattice's cluster there, whose fluid
// elements get their starting values. Works on the model it is handed.

#include "gorsk/Vector.h"

#include <QVector>

namespace morvellattice {

class Clust;
class FluidBHContainer;
class Global;
class ISpring;
class ModelData;
struct BoreholeFlowPass;

class BoreholeFlowSetup {
public:
    explicit BoreholeFlowSetup(Global& model) : model_(model) {}

    // Global::setupBoreholes: turns every injecting borehole of the model
    // (radius not 0, and a pressure, a rate or a schedule) into a flow borehole
    // of the borehole network, which is created on first need from the density
    // of the fluid network's current fluid and the model's proppant settings: a
    // head node at the first segment's start and a node at every cluster
    // location along the segments (a tunnel segment's shot stations, an open
    // hole's midpoint, the cluster origins), each bound to the lattice's cluster
    // there (Lattice::findCluster). Clusters with too few fluid elements are
    // named in one warning through the output; set-up goes on. Returns the
    // network, null when no borehole qualifies. Exception for a null model, and
    // when a well qualifies without lattice or fluid network.
    FluidBHContainer* setupBoreholes(ModelData* model);
    // Global::addClusterNode: attaches the cluster containing point (m, model
    // frame) to the pass's current node with initial pressure (head height - z)
    // x gravity x fluid density + head pressure - the reference stress; a point
    // in no cluster is skipped. Lists the node when the cluster is
    // under-resourced.
    void addClusterNode(BoreholeFlowPass& pass, const DVect3& point);
    // Global::attachClusterNode: a new node at point bound to cluster and joined
    // to the current node by a segment (it becomes the current node); at exactly
    // the current node's position the current node is bound instead, unless it
    // already has a cluster (then true at once). Marks the cluster's fluid
    // elements, once per pass: a second location in the same cluster does not
    // register its joints twice. True when the cluster has enough fluid
    // elements: more than 10 crossing springs for kinds 1 and 2, an inside count
    // of at least 3 otherwise.
    bool attachClusterNode(BoreholeFlowPass& pass, const DVect3& point, Clust& cluster, double pressure);
    // Global::markClusterFluidNodes: for a cluster of kind 0: every spring of
    // elements (the cluster's inside list, or its crossing list with crossing)
    // that has a fluid joint registers the joint with the cluster
    // (Clust::addFJointIn, which updates the inside count, or
    // Clust::addFJointInOut) and gives it its starting values: saturation 1,
    // pressure (Pa), pressure free, injection rate 0; both end nodes are marked
    // (under their locks) and linked to the cluster. With
    // mechanics().keepClusterSprings every spring of the list becomes
    // unbreakable. Clusters of kinds 1 and 2 are left alone. Exception for a
    // spring that is not a lattice spring or names an end node outside the
    // lattice, raised before anything changes.
    void markClusterFluidNodes(double pressure, Clust& cluster, const QVector<ISpring*>& elements, bool crossing);

private:
    Global& model_;
};

} // namespace morvellattice
