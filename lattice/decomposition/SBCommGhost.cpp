#include "decomposition/SBCommGhost.h"

#include "decomposition/MPIDomainSimple.h"

#include "core/NodeArray.h"
#include "core/NodeSB.h"
#include "core/SpringSB.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <cstring>
#include <stdexcept>

namespace morvelxd {

namespace {

using Slots = QMap<int32_t, std::vector<SBCommGhost::NodeSBSlot>>;

struct PassData {
    Slots* buffers;
};

void packNodes(SBCommGhost::BuffSBMapMulti::Iterator& first, SBCommGhost::BuffSBMapMulti::Iterator& last, uint32_t,
               uint32_t, void* data) {
    Slots& buffers = *static_cast<PassData*>(data)->buffers;
    for (auto it = first; it != last; ++it) {
        SBCommGhost::NodeSBSlot& slot = buffers[it->rank][size_t(it->counter)];
        const morvellattice::NodeSB& n = *it->pointer;
        for (int a = 0; a < 3; ++a) {
            slot.force[a] = n.forceSum()[a].toDouble();
            slot.moment[a] = n.momentSum()[a].toDouble();
        }
        slot.intactSprings = n.loadConnectionCount();
    }
}

void unpackNodes(SBCommGhost::BuffSBMapMulti::Iterator& first, SBCommGhost::BuffSBMapMulti::Iterator& last, uint32_t,
                 uint32_t, void* data) {
    Slots& buffers = *static_cast<PassData*>(data)->buffers;
    for (auto it = first; it != last; ++it) {
        const SBCommGhost::NodeSBSlot& slot = buffers[it->rank][size_t(it->counter)];
        morvellattice::NodeSB& n = *it->pointer;
        for (int a = 0; a < 3; ++a) {
            n.forceSum()[a].fromDouble(slot.force[a]);
            n.momentSum()[a].fromDouble(slot.moment[a]);
        }
        n.connectionCount() = slot.intactSprings;
    }
}

} // namespace

SBCommGhost::SBCommGhost(MPIDomainSimple* domain, morvellattice::NodeArray* nodes) : domain_(domain), nodes_(nodes) {
    sendMultiMap_.setChunkSize(1000);
    receiveMultiMap_.setChunkSize(1000);
    if (!domain)
        errorText_ = QStringLiteral("SBCommGhost constructor : domain pointer is NULL");
    else if (!domain->isInitialized())
        errorText_ = QStringLiteral("SBCommGhost constructor : mpi domain is not valid");
    else if (!nodes)
        errorText_ = QStringLiteral("SBCommGhost constructor : node array pointer is NULL");
    if (!errorText_.isEmpty()) {
        domain_ = nullptr;
        nodes_ = nullptr;
    }
}

void SBCommGhost::clearMaps() {
    sendMap_.clear();
    receiveMap_.clear();
    sendTrackr_.clear();
    receiveTrackr_.clear();
    nodeSend_.clear();
    nodeReceive_.clear();
    nodeRequests_.clear();
}

void SBCommGhost::add(const Direction& d, int32_t rank, int64_t local) {
    if (!isValid()) return;
    const int64_t global = domain_->nodeSBGlobalId(local);
    if (global < 0) {
        errorText_ = QStringLiteral("SBCommGhost::%1 :NodeSB local id%2 has no global id").arg(d.name).arg(local);
        return;
    }
    if (rank < 0 || rank == domain_->getRank()) {
        errorText_ = QStringLiteral("SBCommGhost::%1 : wrong rank supplied rank =%2.").arg(d.name).arg(rank);
        return;
    }
    const Key key(rank, global);
    if (d.map.contains(key)) return;
    d.map.insert(key, local);
    auto buffer = d.buffers.find(rank);
    if (buffer == d.buffers.end()) {
        buffer = d.buffers.insert(rank, {});
        if (&d.buffers == &nodeSend_) nodeRequests_.push_back(MPI_REQUEST_NULL);
    }
    buffer->push_back(NodeSBSlot{});
    d.tracker[local].insert(key);
}

void SBCommGhost::addToBoundarySendMap(int32_t rank, int64_t local) {
    add({sendMap_, sendTrackr_, nodeSend_, "addToBoundarySendMap"}, rank, local);
}

void SBCommGhost::addToBoundaryReceiveMap(int32_t rank, int64_t local) {
    add({receiveMap_, receiveTrackr_, nodeReceive_, "addToBoundaryReceiveMap"}, rank, local);
}

morvellattice::NodeSB* SBCommGhost::nodeAt(int64_t local) const {
    if (local < 0 || local >= int64_t(nodes_->size()) || !(*nodes_)[size_t(local)])
        throw std::out_of_range("invalid vector subscript");
    return static_cast<morvellattice::NodeSB*>((*nodes_)[size_t(local)]);
}

void SBCommGhost::addSpringSB(morvellattice::SpringSB* spring) {
    if (!spring || !isValid()) return;
    RankList ranks;
    // 1: both end nodes in this rank's box, 2: one of them, 0: neither.
    const int32_t where = domain_->isIn(spring, &ranks, nullptr);
    const int64_t l1 = spring->end1();
    const int64_t l2 = spring->end2();
    morvellattice::NodeSB* n1 = nodeAt(l1);
    morvellattice::NodeSB* n2 = nodeAt(l2);
    if (where == 0) {
        spring->flag_ = 1;
        return;
    }
    if (where == 2) {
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

void SBCommGhost::remove(const Direction& d, int64_t local) {
    const auto keys = d.tracker.constFind(local);
    if (keys == d.tracker.constEnd()) return;
    for (const Key& key : *keys) {
        if (d.map.remove(key) == 0) continue;
        std::vector<NodeSBSlot>& buffer = d.buffers[key.first];
        if (!buffer.empty()) buffer.pop_back();
    }
}

void SBCommGhost::removeNodeSB(int64_t local) {
    remove({sendMap_, sendTrackr_, nodeSend_, ""}, local);
    remove({receiveMap_, receiveTrackr_, nodeReceive_, ""}, local);
}

void SBCommGhost::update(const QMap<Key, int64_t>& map, BuffSBMapMulti& list) {
    if (!isValid()) return;
    BuffSBMap entries;
    entries.reserve(size_t(map.size()));
    int32_t rank = -1;
    int32_t counter = 0;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key().first != rank) {
            rank = it.key().first;
            counter = 0;
        }
        entries.push_back(RankPointerCounter{rank, counter++, nodeAt(it.value())});
    }
    static_cast<BuffSBMap&>(list).swap(entries);
    list.resetChunks();
}

void SBCommGhost::updateSendMultiMap() { update(sendMap_, sendMultiMap_); }

void SBCommGhost::updatReceiveMultiMap() { update(receiveMap_, receiveMultiMap_); }

void SBCommGhost::communicate(morvel::ThreadPool* pool) {
    if (!isValid()) return;
    PassData send{&nodeSend_};
    sendMultiMap_.run(&packNodes, &send, pool != nullptr, pool);
    int k = 0;
    for (auto it = nodeSend_.begin(); it != nodeSend_.end(); ++it, ++k)
        MPI_Isend(it->data(), int(it->size() * sizeof(NodeSBSlot)), MPI_CHAR, it.key(), tag, MPI_COMM_WORLD,
                  &nodeRequests_[size_t(k)]);
    QString failure;
    for (auto it = nodeReceive_.begin(); it != nodeReceive_.end(); ++it) {
        const int expected = int(it->size() * sizeof(NodeSBSlot));
        MPI_Status status;
        status.MPI_ERROR = MPI_SUCCESS;
        const int rc = MPI_Recv(it->data(), expected, MPI_CHAR, it.key(), tag, MPI_COMM_WORLD, &status);
        int received = -1;
        if (rc == MPI_SUCCESS) MPI_Get_count(&status, MPI_CHAR, &received);
        if (failure.isEmpty() && (rc != MPI_SUCCESS || received != expected))
            failure = QStringLiteral("SBCommGhost::communicate: rank %1 expected %2 bytes from rank %3 and received %4 "
                                     "(MPI code %5)")
                          .arg(domain_->getRank())
                          .arg(expected)
                          .arg(it.key())
                          .arg(received)
                          .arg(rc);
    }
    if (!nodeRequests_.empty()) MPI_Waitall(int(nodeRequests_.size()), nodeRequests_.data(), MPI_STATUSES_IGNORE);
    if (!failure.isEmpty()) throw Exception(failure);
    PassData receive{&nodeReceive_};
    receiveMultiMap_.run(&unpackNodes, &receive, pool != nullptr, pool);
}

} // namespace morvelxd
