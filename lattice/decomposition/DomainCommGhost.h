#pragma once
// Keeps this rank's ghost copies of lattice nodes current under MPI and owns
// the fluid-joint and sub-lattice ghost exchanges.
//
// Maps (buildGhostMaps, collective, once per cycle): every boundary lattice
// spring (segment rule 2) puts its end in this rank's box into the send
// list of every neighbour rank the spring crosses; with a sub-lattice
// margin, every real node inside a neighbour's box widened by the margin
// (inclusive faces) goes to that neighbour as well. A node stands once per
// destination, in node order. Counts are swapped with every neighbour rank (zero
// included), so a one-sided relation still meets a receive; then the send
// lists travel as global ids (tag 3229) and the receiver maps them to its
// local indices in the order received, so both sides agree on every slot.
//
// Exchange (communicateNodeForces, collective): one 64-byte slot per node
// (NodeSlot), packed and unpacked on the worker pool with no lookup or
// allocation per node, one message per neighbour and direction (tag 3335),
// sends posted in ascending rank, receives in the same order. A post
// (postNodeForces) packs and sends ahead of the exchange, which then only
// receives, waits for the sends and unpacks. After sumsFromMotion the post
// packs all but the sums and sends nothing; the law of motion leaves the
// sent nodes' sums as it takes them, in node order, and the exchange adds
// them to the slots and sends before it receives.
//   Forces:      force and moment sums (N, N m), intact-spring count, the
//                cluster flag (state bit InCluster, written under the
//                node's lock) and the cluster as its id (-1: none; the
//                receiver takes entry id - 1 of its cluster list). A
//                node sent is gathered as it is read (a force pass leaves
//                its gather due); a copy received drops its own due
//                gather and restart, the owner's sums replacing them.
//   Temperature: the thermal node sum and the contribution count.
//   Pressure:    the matrix-flow node sum and the contribution count.
//
// Failures: a null or uninitialised domain leaves errorMessage and no
// sibling exchanges (every operation then does nothing); a build without
// nodes or springs leaves errorMessage and the old maps; a build that finds
// a destination which is not a neighbour or receives an id that names no
// node here leaves errorMessage on every rank, empty maps on every rank, and
// returns false; a receive that fails or comes short throws Exception
// naming both ranks and the byte counts, after every send completed; a
// cluster id beyond the receiver's cluster list throws std::out_of_range
// from the unpack pass. The sibling maps are refused the same way when an
// entity is refused or the slot counts of a neighbour pair differ (one side
// would post a message the other never receives). A failed MPI call throws
// ExchangeFailure (CheckedReceive.h) with its text and MPI code.

#include "core/IMPIDomain.h"
#include "core/MultiContainer.h"

#include <mpi.h>

#include <QString>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace morvel {
class ThreadPool;
}

namespace morvellattice {
class Clust;
class FJoint;
class GridSB;
class NodeArray;
class Pipe;
class SpringList;
} // namespace morvellattice

namespace morvelxd {

class FJointCommGhost;
class MPIDomainSimple;
class SBCommGhost;

class DomainCommGhost final : public IDomainInterComm {
public:
    // One node's values in a message (native layout).
    struct NodeSlot {
        double value[6];      // Forces: force x y z, moment x y z; else value[0] the node sum
        int32_t count;        // intact-spring count or contribution count
        int32_t clusterFlag;  // Forces: 1 in a cluster
        int32_t clusterId;    // Forces: -1 without cluster
        int32_t pathDistance; // Forces: the connectivity-path distance (Node::mark_)
    };
    static_assert(sizeof(NodeSlot) == 64, "a node slot is 64 bytes");

    struct RankCount {
        int32_t rank;
        int32_t count;
    };

    using BNodeMap = std::vector<int64_t>;
    using BNodeMapMulti = morvel::MultiContainer<int64_t, BNodeMap>;

    static constexpr int countTag = 3200;
    static constexpr int idTag = 3229;
    static constexpr int valueTag = 3335;

    static QString name() { return QStringLiteral("DomainInterCommunicatorGhostNodes"); }

    // joints: the fluid network's joint list; subLatticeNodes: the
    // sub-lattice's node array (either may be null: that sibling then
    // refuses its work, as its own constructor says).
    DomainCommGhost(MPIDomainSimple* domain, const morvellattice::FluidElementArray<morvellattice::FJoint>* joints,
                    morvellattice::NodeArray* subLatticeNodes);
    ~DomainCommGhost() override;
    DomainCommGhost(const DomainCommGhost&) = delete;
    DomainCommGhost& operator=(const DomainCommGhost&) = delete;

    QString getName() const override { return name(); }
    const QString& errorMessage() const { return errorMessage_; }

    // Pack and unpack run on pool; null runs them inline.
    void setPool(morvel::ThreadPool* pool) { pool_ = pool; }
    // The lattice the node exchange works on; clusters resolve cluster ids.
    void setLattice(morvellattice::NodeArray* nodes, const morvellattice::SpringList* springs,
                    const std::vector<morvellattice::Clust*>* clusters);

    // The fluid network whose joints and boundary pipes the build maps
    // (either null: none). Other joints than the exchange's own make a new
    // fluid-joint exchange, whose maps the next build fills.
    void setFluidNetwork(const morvellattice::FluidElementArray<morvellattice::FJoint>* joints,
                         const morvellattice::FluidElementArray<morvellattice::Pipe>* pipes);
    // The grid of an active sub-lattice (null: inactive); its springs make
    // the sub-lattice maps when the build is given a margin. Another node
    // list than the exchange's own makes a new sub-lattice exchange over
    // the grid's nodes, whose maps the next build fills.
    void setSubLatticeGrid(morvellattice::GridSB* grid);

    // Builds the node maps and buffers from the lattice set by setLattice;
    // subLatticeMargin (m) non-null adds the margin nodes and, with a
    // sub-lattice grid, the sub-lattice maps from its zones' springs. Then
    // the fluid-joint maps from every joint and pipe of the network.
    // nodeMargin, when given with m, widens the boxes of the margin nodes
    // in its place (the main nodes the sub-lattice follows). Collective
    // with two or more ranks, nothing with one. False with errorMessage
    // when the build was refused (on every rank, all maps empty).
    bool buildGhostMaps(const double* subLatticeMargin, const double* nodeMargin = nullptr);

    void communicateNodeForces(MechNodeValues kind) override;
    // The pack and the sends of communicateNodeForces(kind) ahead of it;
    // a second post before that exchange does nothing.
    void postNodeForces(MechNodeValues kind) override;
    MotionSums* sumsFromMotion() override;

    void communicateFJ() override;
    void communicateImplicitFJ() override;
    void communicateImplicitSolveFJ() override;
    void communicateFJTemp() override;
    void communicateFJPressure() override;
    void dumpFJCommMaps() override;
    void communicateSB() override;
    void updateFJMultiMaps() override;
    void updateSBMultiMaps() override;
    using IDomainInterComm::addFJointToMaps;
    using IDomainInterComm::addPipeToMaps;
    void addFJointToMaps(morvellattice::FJoint* joint) override;
    void addPipeToMaps(morvellattice::Pipe* pipe) override;
    void addSpringSBToMaps(morvellattice::SpringSB* spring) override;
    void removeSpringNodesSB(morvellattice::SpringSB* spring) override;
    void removeFJoint(morvellattice::FJoint* joint) override;
    void removePipeJoints(morvellattice::Pipe* pipe) override;

    FJointCommGhost* fjointComm() const { return fjointComm_.get(); }
    SBCommGhost* sbComm() const { return sbComm_.get(); }
    const BNodeMap& sendNodes() const { return sendNodes_; }
    const BNodeMap& receiveNodes() const { return receiveNodes_; }
    const std::vector<RankCount>& sendRanks() const { return sendRanks_; }
    const std::vector<RankCount>& receiveRanks() const { return receiveRanks_; }

private:
    bool split() const;
    void reset();
    // Empties the maps and sets errorMessage on every rank when any rank
    // reports a refusal (own non-empty); collective.
    bool agree(const QString& own);
    // Steps of buildGhostMaps: the sibling maps, each refusal agreed.
    bool buildSubLatticeMaps();
    bool buildFluidMaps(const double* subLatticeMargin);
    // Sums the entry counts over the ranks and rank 0 writes them as one
    // debug line naming what.
    void reportTotals(int64_t sent, int64_t received, const char* what);
    // Swaps the slot counts of a sibling exchange with every neighbour,
    // zero included, and refuses (agreed) when what a neighbour sends
    // differs from what this rank expects of it.
    bool matchSlotCounts(const std::map<int32_t, int64_t>& sending, const std::map<int32_t, int64_t>& receiving,
                         const char* what);

    MPIDomainSimple* domain_ = nullptr; // not owned
    std::unique_ptr<FJointCommGhost> fjointComm_;
    std::unique_ptr<SBCommGhost> sbComm_;
    BNodeMapMulti sendNodes_;
    BNodeMapMulti receiveNodes_;
    std::vector<RankCount> sendRanks_;    // ascending rank, every neighbour
    std::vector<RankCount> receiveRanks_; // the ranks of sendRanks_, in its order
    std::vector<NodeSlot> sendBuffer_;    // slot i for sendNodes_[i]
    std::vector<NodeSlot> receiveBuffer_; // slot i for receiveNodes_[i]
    std::vector<MPI_Request> requests_;   // one per send rank
    // A post waiting for its exchange: its kind, and its failure (a failed
    // send's text and code, or what the pack threw) to report there.
    bool posted_ = false;
    MechNodeValues postedKind_ = Forces;
    QString postFailure_;
    int postCode_ = MPI_SUCCESS;
    std::exception_ptr postError_;
    // The node sends of the last exchange, completed only before the send
    // buffer is packed again (or the maps change): a rank leaves the
    // exchange once its own copies are received, without waiting for its
    // neighbours to take its sums.
    bool sendsPending_ = false;
    void completeSends();
    // Posts the sends of the packed buffer (failures kept for the exchange).
    void sendPacked();
    // The sums a law of motion leaves for the sent nodes (sumsFromMotion):
    // the span of the sent nodes' indices, a record per node of it, and
    // whether the next post packs without the sums (armed) and the exchange
    // has them still to add and send (pending).
    int64_t sentFrom_ = 0;
    int64_t sentTo_ = 0;
    std::vector<double> motionSumValues_;
    MotionSums motionSums_;
    bool sumsArmed_ = false;
    bool sumsPending_ = false;
    QString errorMessage_;
    morvel::ThreadPool* pool_ = nullptr;
    morvellattice::NodeArray* nodes_ = nullptr;
    const morvellattice::SpringList* springs_ = nullptr;
    const std::vector<morvellattice::Clust*>* clusters_ = nullptr;
    const morvellattice::FluidElementArray<morvellattice::Pipe>* pipes_ = nullptr;
    morvellattice::GridSB* subLatticeGrid_ = nullptr;
};

} // namespace morvelxd
