#pragma once
// Spreads the connectivity path of the perforation clusters through cracks.
// Every node carries a path distance (Node::mark_, number of crack steps
// from a cluster, 0 = not connected) and a path cluster (Node::boreholeLink_).
// When a spring law meets a crack, update() carries distance and cluster
// across the crack's two end nodes and attaches the crack's fluid joint to
// the nearer usable cluster. A cluster is usable when it is active and not
// fully plugged (plugged perforations equal to a positive perforation count).
//
// Order: node paths are shared between cracks, so the updates of one force
// pass are made before its workers start, with the result of one thread
// going crack after crack in spring order (beforeForcePass), and the spring
// laws skip them; the result is the same at any thread count. The springs
// of crack kinds are listed once per store and edits (SpringStore::edits),
// breaks alone adding their records (SpringStore::brokenSince). With a pool and from 64 cracks on, the
// participants find the cracks and those whose update would change
// anything; only from the first of these on do updates run on the model
// thread, in spring order, for the cracks that change something or meet an
// end an earlier update of the pass moved; a phase of the caller's that
// must follow the updates may then run in the same region. refresh() is
// serial.
//
// The crack's fluid joint is attached through FJoint::setCluster. The
// connection update of the simplified toughness-dominated regime is not
// part of this build: with that option the joint is left as it is (the
// update never throws: the spring laws call it).

#include "core/LatticeStepViews.h"

#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvel {
class ThreadObject;
}

namespace morvellattice {

struct ListShares;

class Clust;
class FJoint;
class Global;
class Lattice;
class Node;
class SBLattice;
class SpringList;
class SpringML;

struct CrackConnectivitySettings {
    // "hydraulically connected to intersected HF": a joint already attached
    // to a cluster other than both end nodes' is re-attached.
    bool connectToIntersected = false;
    // Simplified toughness-dominated regime active with its connection option.
    bool simplifiedConnection = false;
    // A sub-lattice is active: cracks of cluster joints request its zones.
    bool subLatticeActive = false;
    SBLattice* subLattice = nullptr; // the model's, while active
};

// Owned by the lattice (the fluid stages reach it through its view,
// core/LatticeStepViews.h), holding no state between calls.
class CrackConnectivity : public CrackConnectivityView {
public:
    // Lattice::updateCrackConnectivity: update() across spring's end nodes
    // (of nodes) with the settings of model and description (settingsOf).
    void updateCrackConnectivity(NodeArray& nodes, const ModelData* description, const Global* model, SpringML& spring,
                                 bool markZones) const;
    // Lattice::refreshCrackConnectivity: refresh() with the settings of
    // model and description (settingsOf).
    void refreshCrackConnectivity(NodeArray& nodes, SpringList& springs, const ModelData* description,
                                  const Global* model) const override;

    static bool isUsable(const Clust* cluster);
    // Whether any of clusters is usable: without one no path distance or
    // path cluster moves.
    static bool anyUsable(const std::vector<Clust*>& clusters) {
        for (const Clust* c : clusters)
            if (isUsable(c)) return true;
        return false;
    }

    // One crack (a broken spring, or a jointed spring whose joint opened)
    // between end1 and end2 (the spring's end nodes).
    static void update(SpringML& spring, Node& end1, Node& end2, const CrackConnectivitySettings& settings,
                       bool markZones);

    // Settings of model (defaults for a null model) and the lattice's
    // description (may be null).
    static CrackConnectivitySettings settingsOf(const ModelData* description, const Global* model);

    // Every spring of springs (the lattice's, ends in nodes) that is broken,
    // or jointed with its joint no longer intact (IMPERMEABLE_JOINT clear),
    // in spring order, with zone marking.
    static void refresh(NodeArray& nodes, SpringList& springs, const CrackConnectivitySettings& settings);

    // The links of a fluid joint whose update ran before the force pass but
    // which the law of its spring reads as they were before its own update
    // point: held restores them for the pass, released sets what the update
    // left.
    struct HeldJointLinks {
        FJoint* joint = nullptr;
        Clust* cluster = nullptr; // after the update
        FJoint* upstream = nullptr;
    };
    using HeldJointLinkList = std::vector<HeldJointLinks>;

    // Before a force pass, on the model thread, over the lattice's
    // clusters, springs and nodes: update() for every crack the pass's spring laws
    // would meet, in spring order, as the laws call it (markZones: the
    // pass's fluid switch). ownSprings >= 0: a split run's own springs, the
    // ghosts after them are left; with the run's split domain and a usable
    // cluster the paths then move as one process's pass over all ranks'
    // cracks moves them (collective: every rank calls it at the same point;
    // the pass runs on the calling thread where any path moves). A crack is
    // one the pass would not skip (not inactive, mechanics-skipped or a
    // pressure-only core edge, no end in the removed core) that is broken
    // under the contact law, jointed with a fluid joint (not a sub-lattice
    // spring), or flat-jointed with a failed element. A joint spring's
    // fluid joint keeps its cluster and upstream link until its law
    // reaches its update point (releaseHeldJoint), a flat joint's fluid
    // joint its upstream link through the pass: they are noted in held, by
    // joint address, and all set by releaseHeldJoints after the pass.
    // Nothing is done when no update could change anything (no cluster in
    // the lattice and no zone marking). With zone marking the pass runs on
    // the calling thread alone (the marker is called in spring order).
    //
    // after (may be null): a phase the caller would run on the pool once
    // the updates are made. Where the participants find the cracks it runs
    // in their region, each participant calling after->run once the calling
    // thread made the updates (no phase of after starts before them), and
    // the answer is true; false when the caller is left to run it.
    // shares: the participants' shares of the springs, whose cracks each
    // participant of the scan takes first (else even runs of the cracks).
    static bool beforeForcePass(const std::vector<Clust*>& clusters, SpringList& springs, NodeArray& nodes,
                                const CrackConnectivitySettings& settings, bool markZones, int64_t ownSprings,
                                HeldJointLinkList& held, morvel::ThreadObject* after = nullptr,
                                const ListShares* shares = nullptr);
    // The links update() left to joint, if held holds it; from its spring's law.
    static void releaseHeldJoint(const HeldJointLinkList& held, FJoint& joint);
    static void releaseHeldJoints(HeldJointLinkList& held);
};

} // namespace morvellattice
