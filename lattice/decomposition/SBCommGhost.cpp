/*
 * Turns boundary springs into send and receive entries for their end nodes and moves node sums
 * through per-rank slot buffers. addSpringSB classifies a spring and registers its two ends
 * through add, which keeps buffers in step with the entry lists. Springs are therefore handed in
 * before communicate passes both buffer tables to the exchange with packNode and unpackNode.
 */
#include "decomposition/SBCommGhost.h"

#include "decomposition/MPIDomainSimple.h"

#include "core/NodeArray.h"
#include "core/NodeSB.h"
#include "core/SpringSB.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

namespace morvelxd {

namespace {

// Fills the same fields that unpackNode reads; a value added to one must be added to the other.
void packNode(SBCommGhost::NodeSBSlot& slot, morvellattice::NodeSB& n) {
    for (int a = 0; a < 3; ++a) {
        slot.force[a] = n.forceSum()[a].toDouble();
        slot.moment[a] = n.momentSum()[a].toDouble();
    }
    slot.intactSprings = n.loadConnectionCount();
}

void unpackNode(SBCommGhost::NodeSBSlot& slot, morvellattice::NodeSB& n) {
    for (int a = 0; a < 3; ++a) {
        n.forceSum()[a].fromDouble(slot.force[a]);
        n.momentSum()[a].fromDouble(slot.moment[a]);
    }
    // Assigned rather than added, so the sender's count replaces the local one.
    n.connectionCount() = slot.intactSprings;
}

} // namespace

SBCommGhost::SBCommGhost(MPIDomainSimple* domain, morvellattice::NodeArray* nodes)
    : GhostExchange("SBCommGhost", "NodeSB", "node array", domain, nodes) {}

void SBCommGhost::clearMaps() {
    clearEntries();
    nodeSend_.clear();
    nodeReceive_.clear();
}

void SBCommGhost::add(Entries& e, Tables<NodeSBSlot>& buffers, const char* function, int32_t rank, int64_t local) {
    // A refused entry returns before the buffers are touched, so no slot exists without its entry.
    if (!isValid() || !insert(e, function, rank, domain_->nodeSBGlobalId(local), local)) return;
    auto buffer = buffers.find(rank);
    if (buffer == buffers.end()) {
        buffer = buffers.insert(rank, {});
        // The table's address tells the direction. Waiting on a null request returns at once, so
        // the handle is valid before any send is posted.
        if (&buffers == &nodeSend_) requests_.push_back(MPI_REQUEST_NULL);
    }
    buffer->push_back(NodeSBSlot{});
}

void SBCommGhost::addToBoundarySendMap(int32_t rank, int64_t local) {
    add(sent_, nodeSend_, "addToBoundarySendMap", rank, local);
}

void SBCommGhost::addToBoundaryReceiveMap(int32_t rank, int64_t local) {
    add(received_, nodeReceive_, "addToBoundaryReceiveMap", rank, local);
}

void SBCommGhost::addSpringSB(morvellattice::SpringSB* spring) {
    if (!spring || !isValid()) return;
    RankList ranks;
    // 1: both end nodes in this rank's box, 2: one of them, 0: neither.
    const int32_t where = domain_->isIn(spring, &ranks, nullptr);
    const int64_t l1 = spring->end1();
    const int64_t l2 = spring->end2();
    morvellattice::NodeSB* n1 = elementAt(l1);
    morvellattice::NodeSB* n2 = elementAt(l2);
    // The end nodes' flags stay as they are, because another spring may already have cleared them.
    if (where == 0) {
        spring->flag_ = 1;
        return;
    }
    if (where == 2) {
        // Checked before either map is changed, so a throw leaves no half-registered spring.
        if (ranks.size() != 1)
            throw Exception("this is rank %1 :Error:1339: boundary SpringSB (local id %2) - has number of neighbor "
                            "ranks != 1",
                            domain_->getRank(), int64_t(spring->id_));
        // Own end sent, the other received.
        const bool owns1 = domain_->isIn(n1, nullptr, nullptr) != 0;
        addToBoundarySendMap(ranks[0], owns1 ? l1 : l2);
        addToBoundaryReceiveMap(ranks[0], owns1 ? l2 : l1);
    }
    n1->flag_ = 0;
    n2->flag_ = 0;
}

// A node may be listed in both directions, so both are searched, and the callback shortens the
// buffer of the rank concerned.
void SBCommGhost::removeNodeSB(int64_t local) {
    remove(sent_, local, [this](int32_t rank) { shorten(nodeSend_, rank); });
    remove(received_, local, [this](int32_t rank) { shorten(nodeReceive_, rank); });
}

void SBCommGhost::updateSendMultiMap() { update(sent_); }

void SBCommGhost::updatReceiveMultiMap() { update(received_); }

void SBCommGhost::communicate(morvel::ThreadPool* pool) {
    run<NodeSBSlot, &packNode, &unpackNode>(nodeSend_, nodeReceive_, tag, "communicate", pool);
}

} // namespace morvelxd
