#pragma once
// Keeps this rank's copies of neighbouring sub-lattice nodes current under
// MPI. Per neighbour rank a send map of own nodes that the neighbour holds
// as copies and a receive map of copies that the neighbour owns, both keyed
// (rank, global id) and ordered by rank, then global id, so that slot k of
// A's send vector toward B and slot k of B's receive vector from A describe
// the same node. Entries come only from boundary sub-lattice springs (one
// end node in this rank's box): each rank sends its own end and receives
// the other.
//
// One exchange per mechanical iteration: force and moment sums and the
// intact-spring count of every mapped node, 56-byte slots, tag 1435, one
// message per neighbour and direction. Buffers are sized when entries are
// added and the pack and unpack lists hold node pointers resolved by the
// two updates, so an exchange allocates nothing and searches no map.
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

#include "core/MultiContainer.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <cstdint>
#include <mpi.h>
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

class SBCommGhost {
public:
    // One node's values in a message (native layout).
    struct NodeSBSlot {
        double force[3];  // N, force sums
        double moment[3]; // N m, moment sums
        int32_t intactSprings;
        int32_t unused;
    };
    static_assert(sizeof(NodeSBSlot) == 56, "a sub-lattice node slot is 56 bytes");

    struct RankPointerCounter {
        int32_t rank = -1;
        int32_t counter = 0; // slot in the rank's vector
        morvellattice::NodeSB* pointer = nullptr;
    };
    using BuffSBMap = std::vector<RankPointerCounter>;
    using BuffSBMapMulti = morvel::MultiContainer<RankPointerCounter, BuffSBMap>;
    using Key = QPair<int32_t, int64_t>; // (rank, global id)

    static constexpr int tag = 1435;

    // nodes: the sub-lattice's node array (its grid's node list), whose
    // positions are the nodes' local ids. Either null: errorText, and every
    // operation does nothing.
    SBCommGhost(MPIDomainSimple* domain, morvellattice::NodeArray* nodes);

    bool isValid() const { return domain_ && nodes_; }
    const QString& errorText() const { return errorText_; }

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
    // run on pool (inline when null).
    void communicate(morvel::ThreadPool* pool);

    const QMap<Key, int64_t>& sendMap() const { return sendMap_; }
    const QMap<Key, int64_t>& receiveMap() const { return receiveMap_; }
    const QMap<int32_t, std::vector<NodeSBSlot>>& nodeSend() const { return nodeSend_; }
    const QMap<int32_t, std::vector<NodeSBSlot>>& nodeReceive() const { return nodeReceive_; }
    const BuffSBMapMulti& sendMultiMap() const { return sendMultiMap_; }
    const BuffSBMapMulti& receiveMultiMap() const { return receiveMultiMap_; }

private:
    struct Direction {
        QMap<Key, int64_t>& map;
        QHash<int64_t, QSet<Key>>& tracker;
        QMap<int32_t, std::vector<NodeSBSlot>>& buffers;
        const char* name;
    };
    void add(const Direction& d, int32_t rank, int64_t local);
    void remove(const Direction& d, int64_t local);
    void update(const QMap<Key, int64_t>& map, BuffSBMapMulti& list);
    morvellattice::NodeSB* nodeAt(int64_t local) const;

    QString errorText_;
    MPIDomainSimple* domain_ = nullptr;
    morvellattice::NodeArray* nodes_ = nullptr;
    QMap<Key, int64_t> sendMap_;
    QMap<Key, int64_t> receiveMap_;
    QHash<int64_t, QSet<Key>> sendTrackr_;
    QHash<int64_t, QSet<Key>> receiveTrackr_;
    // Ordered by rank so that every run posts its messages in one order.
    QMap<int32_t, std::vector<NodeSBSlot>> nodeSend_;
    QMap<int32_t, std::vector<NodeSBSlot>> nodeReceive_;
    std::vector<MPI_Request> nodeRequests_; // one per send rank
    BuffSBMapMulti sendMultiMap_;
    BuffSBMapMulti receiveMultiMap_;
};

} // namespace morvelxd
