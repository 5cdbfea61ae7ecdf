#pragma once
// Keeps this rank's copies of neighbouring sub-lattice nodes current under
// MPI, on the maps, lists and message scheme of GhostExchange (keyed by
// sub-lattice node global id). Entries come only from boundary sub-lattice
// springs (one end node in this rank's box): each rank sends its own end
// and receives the other.
//
// One exchange per mechanical iteration: force and moment sums and the
// intact-spring count of every mapped node, 56-byte slots, tag 1435, one
// message per neighbour and direction. One buffer per rank and direction,
// a slot added with every entry and removed with it.
//
// Ghost flags (NodeSB::flag_, SpringSB::flag_): 1 on a node this rank
// neither owns nor receives (the sub-lattice law of motion skips it), 1 on
// a spring with neither end node in the box. addSpringSB clears the flags
// of the ends this rank owns or receives and sets the flag of a foreign
// spring; the caller sets every node's flag and clears every spring's flag
// before handing the springs in.
//
// Failures: a node without global id or a wrong rank (negative, this
// rank's own) leaves errorText and adds nothing; a boundary spring toward
// other than one rank throws Exception; an entry outside the node array at
// update time throws std::out_of_range; a receive that fails or comes short
// of its buffer throws Exception naming the rank (a short message would
// otherwise leave stale slots unnoticed).

#include "decomposition/GhostExchange.h"

#include <cstdint>
#include <vector>

namespace morvel {
class ThreadPool;
}

namespace morvellattice {
class NodeArray;
class NodeSB;
class SpringSB;
} // namespace morvellattice

namespace morvelxd {

class MPIDomainSimple;

class SBCommGhost : public GhostExchange<morvellattice::NodeSB, morvellattice::NodeArray> {
public:
    // One node's values in a message (native layout).
    struct NodeSBSlot {
        double force[3];  // N, force sums
        double moment[3]; // N m, moment sums
        int32_t intactSprings;
        int32_t unused;
    };
    static_assert(sizeof(NodeSBSlot) == 56, "a sub-lattice node slot is 56 bytes");

    using BuffSBMap = List;
    using BuffSBMapMulti = ListMulti;

    static constexpr int tag = 1435;

    // nodes: the sub-lattice's node array (its grid's node list), whose
    // positions are the nodes' local ids. Either null: errorText, and every
    // operation does nothing.
    SBCommGhost(MPIDomainSimple* domain, morvellattice::NodeArray* nodes);

    // Maps, trackers and buffers emptied; the pack and unpack lists kept.
    void clearMaps();
    void addToBoundarySendMap(int32_t rank, int64_t local);
    void addToBoundaryReceiveMap(int32_t rank, int64_t local);
    // Classifies the spring by its end nodes and adds a boundary spring's
    // entries; maintains the ghost flags. Null: nothing.
    void addSpringSB(morvellattice::SpringSB* spring);
    // Drops every entry of the node; its slots leave the buffers.
    void removeNodeSB(int64_t local);
    void updateSendMultiMap();
    void updatReceiveMultiMap();
    // The exchange; every rank calls it at the same point. Pack and unpack
    // run on pool (inline when null); lists left stale by an add or a
    // removal are rebuilt first.
    void communicate(morvel::ThreadPool* pool);

    const Tables<NodeSBSlot>& nodeSend() const { return nodeSend_; }
    const Tables<NodeSBSlot>& nodeReceive() const { return nodeReceive_; }

private:
    void add(Entries& e, Tables<NodeSBSlot>& buffers, const char* function, int32_t rank, int64_t local);

    // Ordered by rank so that every run posts its messages in one order.
    Tables<NodeSBSlot> nodeSend_;
    Tables<NodeSBSlot> nodeReceive_;
};

} // namespace morvelxd
