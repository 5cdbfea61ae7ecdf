#pragma once
// Spreads the connectivity path of the perforation clusters through cracks.
// Every node carries a path distance (Node::mark_, number of crack steps
// from a cluster, 0 = not connected) and a path cluster (Node::boreholeLink_).
// When a spring law meets a crack, update() carries distance and cluster
// across the crack's two end nodes and attaches the crack's fluid joint to
// the nearer usable cluster. A cluster is usable when it is active and not
// fully plugged (plugged perforations equal to a positive perforation count).
//
// Concurrency: called from the force workers. The two end nodes are held
// for the whole update by mutexes taken in one global order (a fixed table
// of mutexes striped by node address, the lower stripe first), so that two
// workers on cracks sharing nodes never wait on each other; each distance
// and cluster store is made under the receiving node's spin lock. Cluster
// attachment goes through the fluid network's setCluster (cluster lock).
//
// The crack's fluid joint is attached through FJoint::setCluster. The
// connection update of the simplified toughness-dominated regime is not
// part of this build: with that option the joint is left as it is (the
// update never throws: the spring laws call it).

#include "gorsk/Vector.h"

namespace morvellattice {

class Clust;
class Lattice;
class Node;
class SpringML;

struct CrackConnectivitySettings {
    // "hydraulically connected to intersected HF": a joint already attached
    // to a cluster other than both end nodes' is re-attached.
    bool connectToIntersected = false;
    // Simplified toughness-dominated regime active with its connection option.
    bool simplifiedConnection = false;
    // A sub-lattice is active (zone marking, see setZoneMarker).
    bool subLatticeActive = false;
};

class CrackConnectivity {
public:
    // Marks the sub-lattice zones of the cube centred at centre with half
    // side halfSide (m) for a crack attached to cluster; the marker decides
    // from the cluster's sub-lattice option and increments each zone's crack
    // counter atomically. None installed: nothing is marked.
    using ZoneMarker = void (*)(const Clust& cluster, const DVect3& centre, double halfSide);
    static void setZoneMarker(ZoneMarker marker);

    static bool isUsable(const Clust* cluster);

    // One crack (a broken spring, or a jointed spring whose joint opened)
    // between end1 and end2 (the spring's end nodes).
    static void update(SpringML& spring, Node& end1, Node& end2, const CrackConnectivitySettings& settings,
                       bool markZones);

    // Settings of the current model (Global::instance; defaults without one).
    static CrackConnectivitySettings currentSettings(const Lattice& lattice);

    // Every spring of the lattice that is broken, or jointed with its joint
    // no longer intact (IMPERMEABLE_JOINT clear), on the worker pool, with
    // zone marking.
    static void refresh(Lattice& lattice, const CrackConnectivitySettings& settings);
};

} // namespace morvellattice
