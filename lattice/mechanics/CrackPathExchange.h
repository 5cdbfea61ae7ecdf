#pragma once
// The path moves of a split run's crack pass, from every rank to every
// rank. A rank's pass in spring order moves the path distance and cluster
// of its own nodes (CrackPathMove); a crack across a cut reads the other
// rank's node as that rank's pass left it at the crack's place in spring
// order. gather() hands every rank all ranks' moves (MPI_Allgatherv of
// their bytes, in rank order, each rank's in its spring order) and tells
// whether they are those of the previous gather, so that the passes can be
// repeated until the moves settle, on every rank in the same round.
//
// Collective on MPI_COMM_WORLD: every rank calls gather() at the same
// point. Without an initialised MPI (or with one process) the own moves
// are the gathered ones. Exception on every rank for more than 2^31 bytes
// of moves in one gather.

#include <cstdint>
#include <vector>

namespace morvellattice {

// A node's path after a crack's update moved it, by global ids.
struct CrackPathMove {
    int64_t spring;   // the crack's place in one process's spring order
    int64_t node;     // global id of the moved node (owned by the sender)
    int32_t distance; // Node::mark_ after the update
    int32_t cluster;  // Clust::id of Node::boreholeLink_, -1 without
    bool operator==(const CrackPathMove& o) const {
        return spring == o.spring && node == o.node && distance == o.distance && cluster == o.cluster;
    }
};
static_assert(sizeof(CrackPathMove) == 24, "a path move is 24 bytes, no padding");

class CrackPathExchange {
public:
    // Forgets the previous gather: the next one is the first of a pass.
    void restart() { rounds_ = 0; }
    // Collective. own: this rank's moves. True when the gathered moves
    // equal the previous gather's since restart().
    bool gather(const std::vector<CrackPathMove>& own);
    const std::vector<CrackPathMove>& gathered() const { return all_; }
    int rounds() const { return rounds_; }

private:
    std::vector<CrackPathMove> all_, previous_;
    std::vector<int64_t> counts_;
    std::vector<int> byteCounts_, offsets_;
    int rounds_ = 0;
};

} // namespace morvellattice
