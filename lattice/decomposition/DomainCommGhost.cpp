/*
 * Keeps copies of lattice nodes on neighbouring MPI ranks equal to their owners' values.
 * buildGhostMaps picks the owned nodes each neighbour needs and trades counts and global ids, so
 * that both sides hold lists in the same order, with slot i of a buffer belonging to element i of
 * its list. communicateNodeForces then packs, sends, receives and unpacks over those lists;
 * postNodeForces can do the packing earlier, and sumsFromMotion lets the force sums arrive later
 * still. Refusals while building go through agree, so that the ranks give up together. Fluid
 * joints and sub-lattice nodes travel through two helper exchanges.
 */
#include "decomposition/DomainCommGhost.h"

#include "decomposition/CheckedReceive.h"
#include "decomposition/FJointCommGhost.h"
#include "decomposition/MPIDomainSimple.h"
#include "decomposition/SBCommGhost.h"

#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/NodeSB.h"
#include "core/SpringList.h"
#include "core/SpringSB.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidElementArray.h"
#include "fluid/Pipe.h"
#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "gorsk/Exception.h"
#include "worrin/Timer.h"

#include <QDebug>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <stdexcept>
#include <utility>

namespace morvelxd {

namespace {

using morvellattice::Node;
using Iterator = DomainCommGhost::BNodeMapMulti::Iterator;
using Slot = DomainCommGhost::NodeSlot;

// What a pass needs: the list's first element gives every element's slot.
struct PassData {
    const int64_t* first;
    Slot* slot; // slot i for element i
    morvellattice::NodeArray* nodes;
    const std::vector<morvellattice::Clust*>* clusters;
    const morvellattice::NodeStore* records; // the nodes' records by index, when bound
};

// The listed nodes lie apart in the node array: their places in the node
// list (and a packed node's incidence offset) are asked for first, their
// objects and incidence lines far ahead, their records (and the slots of a
// due gather) nearer, while the pass works on the current node: each stage
// reads only lines the one before fetched. A packed node's gather fetches
// its slots too, so the pack asks fewer nodes ahead.
constexpr ptrdiff_t packFirstAhead = 12, packFarAhead = 4, packNearAhead = 2;
constexpr ptrdiff_t unpackFirstAhead = 16, unpackFarAhead = 8, unpackNearAhead = 4;

// The sums' records only for the forces; the slots of a due gather only
// when packing them (a received node's own gather is dropped).
template <int kind, bool packing, bool withSums = true>
[[gnu::always_inline]] inline void prefetchAhead(const PassData& d, const Iterator& it, const Iterator& last) {
    constexpr bool sums = kind == IDomainInterComm::Forces && withSums;
    constexpr ptrdiff_t firstAhead = packing ? packFirstAhead : unpackFirstAhead;
    constexpr ptrdiff_t farAhead = packing ? packFarAhead : unpackFarAhead;
    constexpr ptrdiff_t nearAhead = packing ? packNearAhead : unpackNearAhead;
    // The strict comparison keeps the looked-up element inside the chunk. With 12 ahead and a
    // chunk of 20, it holds for elements 0 to 7, and element 7 asks for element 19, the last one.
    if (last - it > firstAhead) {
        const int64_t i = *(it + firstAhead);
        __builtin_prefetch(d.nodes->data() + i);
        if (sums && packing && d.records) d.records->prefetchOffset(i);
    }
    if (last - it > farAhead) {
        const int64_t i = *(it + farAhead);
        const char* const n = reinterpret_cast<const char*>((*d.nodes)[size_t(i)]);
        __builtin_prefetch(n);
        // The last byte is asked for as well, because a node object may reach into a further cache
        // line than the one it starts in.
        __builtin_prefetch(n + sizeof(Node) - 1);
        if (sums && packing && d.records) d.records->prefetchIncidence(i);
    }
    if (sums && d.records && last - it > nearAhead) d.records->prefetchRecord(*(it + nearAhead), packing);
    // Reached only by the forces pack without sums, which leaves the sum records alone and needs
    // just the node's state.
    if (!sums && kind == IDomainInterComm::Forces && d.records && last - it > nearAhead)
        __builtin_prefetch(&d.records->state[size_t(*(it + nearAhead))]);
}

// withSums false: the forces' slots without their sums, which the law of
// motion takes (their gather stays due).
template <int kind, bool withSums = true> void pack(Iterator& first, Iterator& last, uint32_t, uint32_t, void* data) {
    const PassData& d = *static_cast<const PassData*>(data);
    for (auto it = first; it != last; ++it) {
        prefetchAhead<kind, true, withSums>(d, it, last);
        // The slot number is the element's distance from the start of the whole list, not of this
        // chunk: the element at position 1005 fills slot 1005 whichever chunk holds it. Chunks can
        // therefore run on several threads without a shared counter, as no two write the same
        // slot.
        Slot& s = d.slot[&*it - d.first];
        const Node& n = *(*d.nodes)[size_t(*it)];
        if constexpr (kind == IDomainInterComm::Forces) {
            // Without sums, value keeps whatever an earlier exchange left there. addMotionSums
            // must overwrite all six numbers before the slot is sent.
            if constexpr (withSums)
                for (int k = 0; k < 3; ++k) {
                    s.value[k] = n.forceSum()[k].toDouble();
                    s.value[3 + k] = n.momentSum()[k].toDouble();
                }
            s.count = n.loadConnectionCount();
            s.clusterFlag = n.isInCluster() ? 1 : 0;
            // A cluster travels as its id, since a pointer means nothing on another rank; -1
            // stands for no cluster, and unpack turns any id below 1 back into null.
            s.clusterId = n.boreholeLink_ ? n.boreholeLink_->id() : -1;
            s.pathDistance = n.mark_;
        } else if constexpr (kind == IDomainInterComm::Temperature) {
            s.value[0] = n.temperature_;
            s.count = n.sumCount_;
        } else {
            s.value[0] = n.valueSum_;
            s.count = n.sumCount_;
        }
    }
}

// The mirror of pack: it reads the same slot fields for the same kind, so a field added to one
// must be added to the other. The slots are those of the receive buffer, in the order of
// receiveNodes_.
template <int kind> void unpack(Iterator& first, Iterator& last, uint32_t, uint32_t, void* data) {
    const PassData& d = *static_cast<const PassData*>(data);
    for (auto it = first; it != last; ++it) {
        prefetchAhead<kind, false>(d, it, last);
        const Slot& s = d.slot[&*it - d.first];
        Node& n = *(*d.nodes)[size_t(*it)];
        if constexpr (kind == IDomainInterComm::Forces) {
            // The owner's sums replace this copy's: its own gather is not needed.
            morvellattice::NodeStore::Sums& sums = n.sumsToOverwrite();
            for (int k = 0; k < 3; ++k) {
                sums.force[k].fromDouble(s.value[k]);
                sums.moment[k].fromDouble(s.value[3 + k]);
            }
            n.connectionCount() = s.count;
            // The cluster flag shares its word with other state bits, so the read, change and
            // write back are done under the node's lock; otherwise a bit set by another thread in
            // between could be lost.
            n.lock_.acquire();
            if (s.clusterFlag)
                n.state() |= Node::bit(Node::InCluster);
            else
                n.state() &= ~Node::bit(Node::InCluster);
            n.lock_.release();
            if (s.clusterId < 1) {
                n.boreholeLink_ = nullptr;
            } else {
                // Ids count from 1 while the vector counts from 0. With three clusters, id 3 takes
                // entry 2 and id 4 throws, as does any positive id when no cluster list was set.
                if (!d.clusters || size_t(s.clusterId) > d.clusters->size())
                    throw std::out_of_range("invalid vector subscript");
                n.boreholeLink_ = (*d.clusters)[size_t(s.clusterId - 1)];
            }
            // the path a crack across the cut carries on from, as the owner has it
            n.setPathDistance(s.pathDistance);
        } else if constexpr (kind == IDomainInterComm::Temperature) {
            n.temperature_ = s.value[0];
            n.sumCount_ = s.count;
        } else {
            n.valueSum_ = s.value[0];
            n.sumCount_ = s.count;
        }
    }
}

// The sums the law of motion left, into the slots packed without them.
struct SumsData {
    const int64_t* first;
    Slot* slot;
    const IDomainInterComm::MotionSums* sums;
};

// Copies six doubles per node, force x, y, z and then moment x, y, z, the layout unpack expects.
// The source is indexed by node, not by slot: with from = 40, node 42 takes doubles 12 to 17.
void addMotionSums(Iterator& first, Iterator& last, uint32_t, uint32_t, void* data) {
    const SumsData& d = *static_cast<const SumsData*>(data);
    const int64_t from = d.sums->from;
    const double* const sums = d.sums->sums;
    for (auto it = first; it != last; ++it)
        std::memcpy(d.slot[&*it - d.first].value, sums + 6 * (*it - from), 6 * sizeof(double));
}

// Sets the base address that the slot arithmetic in pack and unpack relies on, so d.slot must
// already point at the buffer belonging to this list. An empty list returns before its storage is
// touched.
template <int kind>
void runPasses(DomainCommGhost::BNodeMapMulti& list, PassData& d, bool packing, morvel::ThreadPool* pool) {
    if (list.empty()) return;
    d.first = list.data();
    list.run(packing ? &pack<kind> : &unpack<kind>, &d, pool != nullptr, pool);
}

// runPasses for an exchange kind chosen at run time.
void runPassesOf(IDomainInterComm::MechNodeValues kind, DomainCommGhost::BNodeMapMulti& list, PassData& d, bool packing,
                 morvel::ThreadPool* pool) {
    // The kind is fixed here once per pass, so that the loops over the nodes carry no test of it.
    // A value without a case moves nothing.
    switch (kind) {
    case IDomainInterComm::Forces:
        runPasses<IDomainInterComm::Forces>(list, d, packing, pool);
        break;
    case IDomainInterComm::Temperature:
        runPasses<IDomainInterComm::Temperature>(list, d, packing, pool);
        break;
    case IDomainInterComm::Pressure:
        runPasses<IDomainInterComm::Pressure>(list, d, packing, pool);
        break;
    }
}

// Summed in 64 bits, because the counts of several ranks together may exceed what one 32-bit count
// can hold.
int64_t total(const std::vector<DomainCommGhost::RankCount>& ranks) {
    int64_t sum = 0;
    for (const auto& r : ranks)
        sum += r.count;
    return sum;
}

} // namespace

// A missing or uninitialized domain is reported through errorMessage_ rather than by a throw. Both
// helper exchanges then stay null, which is why the methods below test them before use.
DomainCommGhost::DomainCommGhost(MPIDomainSimple* domain,
                                 const morvellattice::FluidElementArray<morvellattice::FJoint>* joints,
                                 morvellattice::NodeArray* subLatticeNodes)
    : domain_(domain) {
    sendNodes_.setChunkSize(1000);
    receiveNodes_.setChunkSize(1000);
    if (!domain) {
        errorMessage_ = getName() + " :error: pointer to the mpidomain implementation is zero!";
        return;
    }
    if (!domain->isInitialized()) {
        errorMessage_ = getName() + " :error:  mpidomain implementation is not initialized!";
        return;
    }
    fjointComm_ = std::make_unique<FJointCommGhost>(domain, joints);
    sbComm_ = std::make_unique<SBCommGhost>(domain, subLatticeNodes);
}

// MPI may still be reading sendBuffer_ for the last exchange's sends, so reset waits for them
// before the members are freed.
DomainCommGhost::~DomainCommGhost() { reset(); }

// The pipes are only remembered, but another joint list needs a new joint exchange. Maps held by
// the former one go with it, so the ghost maps have to be built again before joints are exchanged.
// The cluster list is handed over because setLattice may have run already.
void DomainCommGhost::setFluidNetwork(const morvellattice::FluidElementArray<morvellattice::FJoint>* joints,
                                      const morvellattice::FluidElementArray<morvellattice::Pipe>* pipes) {
    pipes_ = pipes;
    if (!fjointComm_ || fjointComm_->elements() == joints) return;
    fjointComm_ = std::make_unique<FJointCommGhost>(domain_, joints, clusters_);
}

// Keeps the pointers without copying what they point to, so the lattice must outlive their use
// here. buildGhostMaps needs both nodes and springs; the clusters may be null as long as no
// received node names one.
void DomainCommGhost::setLattice(morvellattice::NodeArray* nodes, const morvellattice::SpringList* springs,
                                 const std::vector<morvellattice::Clust*>* clusters) {
    nodes_ = nodes;
    springs_ = springs;
    clusters_ = clusters;
    if (fjointComm_) fjointComm_->setClusters(clusters);
}

// A null grid is stored too and turns the sub-lattice part of buildGhostMaps off, while the
// existing exchange object stays. The same node list again keeps the exchange and its maps.
void DomainCommGhost::setSubLatticeGrid(morvellattice::GridSB* grid) {
    subLatticeGrid_ = grid;
    if (!grid || !sbComm_ || sbComm_->elements() == &grid->nodes()) return;
    sbComm_ = std::make_unique<SBCommGhost>(domain_, &grid->nodes());
}

// True when there is a neighbour to talk to. With a single rank the exchanges return at once and
// buildGhostMaps succeeds without building anything.
bool DomainCommGhost::split() const { return domain_ && domain_->isInitialized() && domain_->getSize() >= 2; }

// Empties the maps, buffers and motion sums, so that a refused or failed build leaves no
// half-filled lists behind. The wait comes first because the buffers may not be freed while a send
// still uses them.
void DomainCommGhost::reset() {
    if (sendsPending_) {
        // The neighbours received these sends at the last exchange.
        sendsPending_ = false;
        int finalized = 0;
        // MPI allows no wait after MPI_Finalize, and this can run from a destructor that late, so
        // the wait is skipped then.
        MPI_Finalized(&finalized);
        if (!finalized) MPI_Waitall(int(requests_.size()), requests_.data(), MPI_STATUSES_IGNORE);
    }
    sendBuffer_.clear();
    receiveBuffer_.clear();
    requests_.clear();
    if (fjointComm_) fjointComm_->clearMaps();
    if (sbComm_) sbComm_->clearMaps();
    sendNodes_.clear();
    receiveNodes_.clear();
    sendNodes_.resetChunks();
    receiveNodes_.resetChunks();
    sendRanks_.clear();
    receiveRanks_.clear();
    sentFrom_ = sentTo_ = 0;
    motionSumValues_.clear();
    motionSums_ = MotionSums();
    sumsArmed_ = sumsPending_ = false;
}

// Lets the ranks decide together whether to go on. It is collective, so each rank has to reach it
// at the same point, also with an empty text; a rank that returned early instead would leave the
// others waiting. After a refusal anywhere, every rank resets and gets false.
bool DomainCommGhost::agree(const QString& own) {
    // -1 loses against any rank number in the maximum, so the result is the highest refusing rank,
    // or -1 when there is none. If ranks 1 and 3 of four refuse, all get 3: those two keep their
    // own text, and ranks 0 and 2 report that rank 3 refused.
    int mine = own.isEmpty() ? -1 : domain_->getRank();
    int first = -1;
    const int rc = MPI_Allreduce(&mine, &first, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
    if (rc != MPI_SUCCESS) {
        reset();
        throw ExchangeFailure(getName() + QStringLiteral(" :error: rank %1: MPI_Allreduce of the ghost-map refusals "
                                                         "failed (MPI code %2)")
                                              .arg(domain_->getRank())
                                              .arg(rc),
                              rc);
    }
    if (first < 0) return true;
    reset();
    errorMessage_ =
        own.isEmpty() ? getName() + QStringLiteral(" :error: rank %1 refused the ghost maps").arg(first) : own;
    return false;
}

// Collective over the ranks. A null subLatticeMargin leaves the sub-lattice out; nodeMargin, when
// given, replaces it for choosing lattice nodes only. False means a refusal, with its text in
// errorMessage_; a failed MPI call throws ExchangeFailure instead, after a reset.
bool DomainCommGhost::buildGhostMaps(const double* subLatticeMargin, const double* nodeMargin) {
    if (!split()) return true;
    if (!nodes_ || !springs_) {
        errorMessage_ = getName() + " :error:boundary():  Global::instance()->L() returns null!";
        return false;
    }
    // The steps below append to the lists, so old entries have to go first, and sends still under
    // way from the last exchange must end before their buffer does.
    reset();
    errorMessage_.clear();
    const int32_t me = domain_->getRank();
    const RankList neighbours = domain_->neighbourRanks();

    // (rank, local node index): the node goes to that rank.
    std::vector<std::pair<int32_t, int64_t>> pairs;
    QString refusal;
    // An exception is turned into a refusal text here, because leaving now would keep the other
    // ranks waiting in agree.
    try {
        // Each node's owner once; a spring is sent from its end here when
        // it has exactly one (both ends here: an inner spring; none: the
        // spring sends nothing from this rank).
        const size_t nodeCount = nodes_->size();
        std::vector<uint8_t> here(nodeCount, 0);
        for (size_t i = 0; i < nodeCount; ++i) {
            const Node* n = (*nodes_)[i];
            here[i] = n && domain_->rankOfPoint(n->pos()) == me ? 1 : 0;
        }
        // Tests the range before the lookup, so a negative or too large end counts as not here.
        const auto isHere = [&](int64_t end) { return end >= 0 && uint64_t(end) < nodeCount && here[size_t(end)]; };
        // The ends from the records by index where the list is bound (a
        // plain array), else from each spring.
        const morvellattice::SpringStore::Link* const links =
            springs_->isBound() ? springs_->store().link.data() : nullptr;
        RankList crossed;
        for (size_t k = 0; k < springs_->size(); ++k) {
            const morvellattice::SpringML* s = (*springs_)[k];
            if (!s) continue;
            const int64_t e1 = links ? int64_t(links[k].end1) : s->end1();
            const int64_t e2 = links ? int64_t(links[k].end2) : s->end2();
            const bool inRange = e1 >= 0 && uint64_t(e1) < nodeCount && e2 >= 0 && uint64_t(e2) < nodeCount;
            const bool first = isHere(e1), second = isHere(e2);
            // Out of range: the classification names the fault.
            if (inRange && first == second) continue;
            if (domain_->isIn(s, &crossed, nullptr) != 2) continue;
            // At most one end is here now. Neither is only possible for a spring with an end out
            // of range, and such a spring sends nothing.
            const int64_t end = first ? e1 : second ? e2 : -1;
            if (end < 0) continue;
            for (int32_t r : crossed.toVector())
                pairs.emplace_back(r, end);
        }
        // With a sub-lattice, a neighbour also gets each node owned here that lies within the
        // margin of its box, whether or not a spring crosses. For a box starting at x = 10 and a
        // margin of 2, a node at x = 8.5 passes in x and one at 7.9 does not. Nodes already paired
        // through a spring appear twice until the duplicates are erased below.
        if (subLatticeMargin) {
            const double m = nodeMargin ? *nodeMargin : *subLatticeMargin;
            for (int32_t r : neighbours.toVector()) {
                const BoxBounds b = domain_->rankCellBox(r);
                for (size_t i = 0; i < nodes_->size(); ++i) {
                    const Node* n = (*nodes_)[i];
                    if (!n || !here[i]) continue;
                    const DVect3& p = n->pos();
                    if (p.x() >= b.x0 - m && p.x() <= b.x1 + m && p.y() >= b.y0 - m && p.y() <= b.y1 + m &&
                        p.z() >= b.z0 - m && p.z() <= b.z1 + m)
                        pairs.emplace_back(r, int64_t(i));
                }
            }
        }
    } catch (const std::exception& e) {
        refusal = getName() + " :error: " + QString::fromUtf8(e.what());
    }
    if (!agree(refusal)) return false;

    // Every neighbour gets an entry, zero included, so that both sides of a
    // one-sided relation exchange the same messages.
    const std::vector<int32_t> ranks = neighbours.toVector();
    // Only neighbours post receives for this rank, so a node meant for any other rank would have
    // nobody to take it. It is refused before the first message is sent.
    for (const auto& pr : pairs)
        if (std::find(ranks.begin(), ranks.end(), pr.first) == ranks.end()) {
            refusal = getName() + QStringLiteral(" :error: rank %1 would send node %2 to rank %3, which is not a "
                                                 "neighbour")
                                      .arg(me)
                                      .arg(domain_->nodeGlobalId(pr.second))
                                      .arg(pr.first);
            break;
        }
    if (!agree(refusal)) return false;
    std::vector<int32_t> sorted = ranks;
    std::sort(sorted.begin(), sorted.end());
    // Each rank's nodes once, in node order: the exchange's passes then read
    // the node records (and the slots of a gather still due) as the law of
    // motion does. The receiver maps the ids, so it takes the same order.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    auto next = pairs.begin();
    // Both sequences rise by rank, so one walk serves all neighbours; (r, -1) sorts before each
    // real node of r. Pairs (2,5), (2,9), (4,1) with neighbours 2, 3, 4 give the list 5, 9, 1 and
    // the counts 2, 0, 1.
    for (int32_t r : sorted) {
        next = std::lower_bound(next, pairs.end(), std::make_pair(r, int64_t(-1)));
        int32_t count = 0;
        for (; next != pairs.end() && next->first == r; ++next, ++count)
            sendNodes_.push_back(next->second);
        sendRanks_.push_back({r, count});
    }
    if (!sendNodes_.empty()) {
        // The half-open index range that covers the sent nodes: nodes 5, 9 and 1 give 1 and 10.
        // sumsFromMotion sizes its array by it.
        const auto span = std::minmax_element(sendNodes_.begin(), sendNodes_.end());
        sentFrom_ = *span.first;
        sentTo_ = *span.second + 1;
    }

    // Counts, then the ids of the listed nodes.
    const char* const build = "buildGhostMaps";
    QString failure;
    int code = MPI_SUCCESS;
    // A null request counts as complete, so the later MPI_Waitall can take the whole array even
    // where a send failed or was left out.
    requests_.assign(sendRanks_.size(), MPI_REQUEST_NULL);
    // The sends do not block, so two neighbours can both send first and then receive without
    // waiting for each other. MPI reads each count straight from sendRanks_, which must not change
    // or grow before the wait.
    for (size_t k = 0; k < sendRanks_.size(); ++k)
        checkedCall(
            MPI_Isend(&sendRanks_[k].count, 1, MPI_INT, sendRanks_[k].rank, countTag, MPI_COMM_WORLD, &requests_[k]),
            "MPI_Isend", me, "DomainCommGhost", build, failure, code);
    // Runs over the send list because receiveRanks_ is only being filled here. Both cover the same
    // neighbours in the same order.
    for (const RankCount& s : sendRanks_) {
        int32_t count = 0;
        receiveChecked(&count, int(sizeof count), s.rank, countTag, me, "DomainCommGhost", build, failure, code);
        // A negative count could not size the id buffer. It is noted as the failure and stored as
        // 0, and the remaining messages are still received.
        if (count < 0 && failure.isEmpty()) {
            failure =
                getName() +
                QStringLiteral(" :error: rank %1 received the count %2 from rank %3").arg(me).arg(count).arg(s.rank);
            code = MPI_ERR_COUNT;
        }
        receiveRanks_.push_back({s.rank, std::max(count, 0)});
    }
    // Waits even after a failure, since reset and the throw below release memory the sends may
    // still be reading.
    checkedCall(MPI_Waitall(int(requests_.size()), requests_.data(), MPI_STATUSES_IGNORE), "MPI_Waitall", me,
                "DomainCommGhost", build, failure, code);
    if (!failure.isEmpty()) {
        reset();
        throw ExchangeFailure(failure, code);
    }

    // Local indices differ between ranks, so nodes are named by global id in the messages.
    std::vector<long long> sentIds(sendNodes_.size());
    for (size_t i = 0; i < sendNodes_.size(); ++i)
        sentIds[i] = domain_->nodeGlobalId(sendNodes_[i]);
    std::vector<long long> receivedIds(size_t(total(receiveRanks_)));
    size_t at = 0;
    for (size_t k = 0; k < sendRanks_.size(); ++k) {
        requests_[k] = MPI_REQUEST_NULL;
        // A count of zero sends no id message, and the receiver, which learnt the zero in the
        // round before, posts no receive for it.
        if (sendRanks_[k].count > 0)
            checkedCall(MPI_Isend(sentIds.data() + at, sendRanks_[k].count, MPI_LONG_LONG_INT, sendRanks_[k].rank,
                                  idTag, MPI_COMM_WORLD, &requests_[k]),
                        "MPI_Isend", me, "DomainCommGhost", build, failure, code);
        at += size_t(sendRanks_[k].count);
    }
    at = 0;
    for (const RankCount& r : receiveRanks_) {
        if (r.count > 0)
            receiveChecked(receivedIds.data() + at, int(r.count * sizeof(long long)), r.rank, idTag, me,
                           "DomainCommGhost", build, failure, code);
        at += size_t(r.count);
    }
    checkedCall(MPI_Waitall(int(requests_.size()), requests_.data(), MPI_STATUSES_IGNORE), "MPI_Waitall", me,
                "DomainCommGhost", build, failure, code);
    if (!failure.isEmpty()) {
        reset();
        throw ExchangeFailure(failure, code);
    }
    at = 0;
    for (const RankCount& r : receiveRanks_) {
        for (int32_t j = 0; j < r.count; ++j, ++at) {
            // Ids are mapped in the order they arrive, which ties element i of the receive list to
            // the sender's i-th node for this rank. An id unknown here still takes its place in
            // the list; the agree below then discards the lists.
            const int64_t local = domain_->nodeLocalIndex(receivedIds[at]);
            if (refusal.isEmpty() && (local < 0 || size_t(local) >= nodes_->size()))
                refusal = getName() + QStringLiteral(" :error: rank %1 received node id %2 from rank %3, which "
                                                     "names no node here")
                                          .arg(me)
                                          .arg(receivedIds[at])
                                          .arg(r.rank);
            receiveNodes_.push_back(local);
        }
    }
    // Checked only after the id messages are through. Stopping before them would leave a neighbour
    // waiting for ids it was promised by the count.
    for (size_t i = 0; refusal.isEmpty() && i < sentIds.size(); ++i)
        if (sentIds[i] < 0)
            refusal =
                getName() + QStringLiteral(" :error: rank %1 has no global id for node %2").arg(me).arg(sendNodes_[i]);
    if (!agree(refusal)) return false;

    // The buffers get their size once, one slot per list element, and the exchanges reuse them
    // without resizing, so the addresses given to MPI stay valid.
    sendBuffer_.assign(sendNodes_.size(), NodeSlot{});
    receiveBuffer_.assign(receiveNodes_.size(), NodeSlot{});
    sendNodes_.resetChunks();
    receiveNodes_.resetChunks();
    reportTotals(int64_t(sendNodes_.size()), int64_t(receiveNodes_.size()), "total");

    // Both branches make collective calls, so either all ranks have a margin and a grid or none
    // does.
    if (subLatticeMargin && subLatticeGrid_ && !buildSubLatticeMaps()) return false;
    return buildFluidMaps(subLatticeMargin);
}

// Adds the sizes over all ranks for a message on rank 0; elsewhere totals stays zero and is not
// printed. Being an MPI_Reduce, it must be reached by every rank.
void DomainCommGhost::reportTotals(int64_t sent, int64_t received, const char* what) {
    long long sums[2] = {sent, received};
    long long totals[2] = {0, 0};
    const int rc = MPI_Reduce(sums, totals, 2, MPI_LONG_LONG_INT, MPI_SUM, 0, MPI_COMM_WORLD);
    if (rc != MPI_SUCCESS)
        throw ExchangeFailure(getName() + QStringLiteral(" :error: rank %1: MPI_Reduce of the %2 map sizes failed "
                                                         "(MPI code %3)")
                                              .arg(domain_->getRank())
                                              .arg(QLatin1String(what))
                                              .arg(rc),
                              rc);
    if (domain_->getRank() == 0)
        qDebug().noquote() << QStringLiteral("\n Size of receive buffer(%1) = %2 ,  Size of send buffer(%1) = %3\n")
                                  .arg(QLatin1String(what))
                                  .arg(totals[1])
                                  .arg(totals[0]);
}

// Checks the helper exchanges' tables before their first use. If rank 0 maps 5 slots toward rank 1
// while rank 1 expects 4, rank 1 refuses and, through agree, all ranks drop their maps. The tables
// are keyed by rank, and an absent key means zero slots.
bool DomainCommGhost::matchSlotCounts(const std::map<int32_t, int64_t>& sending,
                                      const std::map<int32_t, int64_t>& receiving, const char* what) {
    // Every neighbour is told how many slots this rank sends it, zero
    // included, and compares that with what it expects from this rank: a
    // one-sided entry would leave a message without its receive.
    const int me = domain_->getRank();
    std::vector<int32_t> ranks = domain_->neighbourRanks().toVector();
    std::sort(ranks.begin(), ranks.end());
    QString refusal;
    for (const auto& entry : sending)
        if (refusal.isEmpty() && !std::binary_search(ranks.begin(), ranks.end(), entry.first))
            refusal = getName() + QStringLiteral(" :error: rank %1 maps %2 %3 slots toward rank %4, which is not a "
                                                 "neighbour")
                                      .arg(me)
                                      .arg(entry.second)
                                      .arg(QLatin1String(what))
                                      .arg(entry.first);
    for (const auto& entry : receiving)
        if (refusal.isEmpty() && !std::binary_search(ranks.begin(), ranks.end(), entry.first))
            refusal = getName() + QStringLiteral(" :error: rank %1 expects %2 %3 slots from rank %4, which is not a "
                                                 "neighbour")
                                      .arg(me)
                                      .arg(entry.second)
                                      .arg(QLatin1String(what))
                                      .arg(entry.first);
    // Filled completely before the first send, as MPI reads the elements in place until the wait.
    std::vector<long long> counts(ranks.size(), 0);
    for (size_t k = 0; k < ranks.size(); ++k) {
        const auto it = sending.find(ranks[k]);
        counts[k] = it == sending.end() ? 0 : it->second;
    }
    QString failure;
    int code = MPI_SUCCESS;
    std::vector<MPI_Request> requests(ranks.size(), MPI_REQUEST_NULL);
    for (size_t k = 0; k < ranks.size(); ++k)
        checkedCall(MPI_Isend(&counts[k], 1, MPI_LONG_LONG_INT, ranks[k], countTag, MPI_COMM_WORLD, &requests[k]),
                    "MPI_Isend", me, "DomainCommGhost", "buildGhostMaps", failure, code);
    for (int32_t r : ranks) {
        long long announced = 0;
        receiveChecked(&announced, int(sizeof announced), r, countTag, me, "DomainCommGhost", "buildGhostMaps", failure,
                       code);
        const auto it = receiving.find(r);
        const long long expected = it == receiving.end() ? 0 : it->second;
        if (failure.isEmpty() && refusal.isEmpty() && announced != expected)
            refusal = getName() + QStringLiteral(" :error: rank %1 expects %2 %3 slots from rank %4, which sends %5")
                                      .arg(me)
                                      .arg(expected)
                                      .arg(QLatin1String(what))
                                      .arg(r)
                                      .arg(announced);
    }
    checkedCall(MPI_Waitall(int(requests.size()), requests.data(), MPI_STATUSES_IGNORE), "MPI_Waitall", me,
                "DomainCommGhost", "buildGhostMaps", failure, code);
    // A failed MPI call leaves the comparison without meaning, so it is thrown in preference to
    // any mismatch text.
    if (!failure.isEmpty()) {
        reset();
        throw ExchangeFailure(failure, code);
    }
    return agree(refusal);
}

namespace {

// Empty tables are left out, so that an entry without slots toward a rank that is no neighbour
// does not count as a refusal.
template <typename Slot> std::map<int32_t, int64_t> slotCounts(const QMap<int32_t, std::vector<Slot>>& tables) {
    std::map<int32_t, int64_t> counts;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        if (!it->empty()) counts[it.key()] = int64_t(it->size());
    return counts;
}

} // namespace

// Rebuilds the sub-lattice maps from the springs of all zones and compares them with the
// neighbours'. A missing node list becomes a refusal text rather than an early return, because the
// other ranks are on their way to agree.
bool DomainCommGhost::buildSubLatticeMaps() {
    QString refusal;
    if (!sbComm_ || !sbComm_->isValid()) {
        refusal = getName() + " :error: the sub-lattice exchange has no node list";
    } else {
        try {
            for (morvellattice::Node* n : subLatticeGrid_->nodes())
                if (n) static_cast<morvellattice::NodeSB*>(n)->flag_ = 1;
            for (morvellattice::ZoneSB* zone : subLatticeGrid_->zones())
                for (const morvellattice::ISpring* s : zone->springs()) {
                    // The zone owns its springs; the list holds them read-only.
                    auto* spring = static_cast<morvellattice::SpringSB*>(const_cast<morvellattice::ISpring*>(s));
                    spring->flag_ = 0;
                    addSpringSBToMaps(spring);
                }
            // Comes after the last spring, so that the lists are made from complete tables.
            updateSBMultiMaps();
        } catch (const std::exception& e) {
            refusal = getName() + " :error: " + QString::fromUtf8(e.what());
        }
    }
    if (!agree(refusal)) return false;
    if (!matchSlotCounts(slotCounts(sbComm_->nodeSend()), slotCounts(sbComm_->nodeReceive()), "sub-lattice node"))
        return false;
    reportTotals(int64_t(sbComm_->sendMultiMap().size()), int64_t(sbComm_->receiveMultiMap().size()), "for SB nodes");
    return true;
}

// Fills the joint maps from the joints and then the pipes. A rank whose joint exchange is not
// valid adds nothing, yet still takes part in agree and in the count comparison, which the
// neighbours wait for.
bool DomainCommGhost::buildFluidMaps(const double* subLatticeMargin) {
    if (!fjointComm_) return true;
    QString refusal;
    try {
        fjointComm_->setSubLattice(subLatticeMargin && subLatticeGrid_, subLatticeMargin ? *subLatticeMargin : 0.0);
        if (fjointComm_->isValid()) {
            for (morvellattice::FJoint* joint : *fjointComm_->elements())
                addFJointToMaps(joint);
            if (pipes_)
                for (morvellattice::Pipe* pipe : *pipes_)
                    addPipeToMaps(pipe);
        }
        updateFJMultiMaps();
    } catch (const std::exception& e) {
        refusal = getName() + " :error: " + QString::fromUtf8(e.what());
    }
    if (!agree(refusal)) return false;
    if (!matchSlotCounts(slotCounts(fjointComm_->stateSend()), slotCounts(fjointComm_->stateReceive()), "fluid-joint"))
        return false;
    reportTotals(int64_t(fjointComm_->sendMultiMap().size()), int64_t(fjointComm_->receiveMultiMap().size()),
                 "FJoint total");
    return true;
}

// Offers the law of motion an array for the sums of the sent nodes, six doubles per index from
// sentFrom_ up to but not including sentTo_. It also arms the next forces post to pack without
// sums. Null means that the ordinary pack gathers them, for instance when a post is already under
// way.
DomainCommGhost::MotionSums* DomainCommGhost::sumsFromMotion() {
    if (!split() || !nodes_ || posted_ || sendNodes_.empty()) return nullptr;
    // A record for every index of the sent nodes' span: kept only while the
    // span stays near their count (they follow the box's other own nodes).
    const int64_t span = sentTo_ - sentFrom_;
    // The array covers the gaps between sent nodes too, so a thin spread is turned down: 100 sent
    // nodes allow a span of at most 1224 indices.
    if (sentFrom_ < 0 || sentTo_ > domain_->ownNodeCount() || span > 2 * int64_t(sendNodes_.size()) + 1024)
        return nullptr;
    if (motionSumValues_.size() != size_t(6 * span)) motionSumValues_.assign(size_t(6 * span), 0.0);
    motionSums_ = MotionSums{sentFrom_, sentTo_, motionSumValues_.data(), false};
    sumsArmed_ = true;
    return &motionSums_;
}

// Packs the slots ahead of the exchange and, unless the motion still owes the sums, sends them.
// While a post is outstanding another call does nothing. Errors are kept for
// communicateNodeForces, which has to follow with the same kind.
void DomainCommGhost::postNodeForces(MechNodeValues kind) {
    if (!split() || !nodes_ || posted_) return;
    // Any post uses up the arming, also one of another kind, which then packs in the ordinary way.
    const bool withoutSums = std::exchange(sumsArmed_, false) && kind == Forces;
    posted_ = true;
    postedKind_ = kind;
    postFailure_.clear();
    postCode_ = MPI_SUCCESS;
    postError_ = nullptr;
    PassData d{nullptr, sendBuffer_.data(), nodes_, clusters_, nodes_->isBound() ? &nodes_->store() : nullptr};
    try {
        // The previous exchange's sends may still be reading sendBuffer_, so they must finish
        // before pack writes into it.
        completeSends();
        if (withoutSums) {
            if (!sendNodes_.empty()) {
                d.first = sendNodes_.data();
                sendNodes_.run(&pack<Forces, false>, &d, pool_ != nullptr, pool_);
            }
        } else {
            runPassesOf(kind, sendNodes_, d, true, pool_);
        }
    } catch (...) {
        // Reported by the exchange, where every failure of it is handled;
        // nothing was sent.
        postError_ = std::current_exception();
        for (MPI_Request& r : requests_)
            r = MPI_REQUEST_NULL;
        return;
    }
    // The sums and the sends follow in the exchange.
    if (withoutSums) {
        sumsPending_ = true;
        return;
    }
    sendPacked();
}

// Sends each neighbour its stretch of the buffer, the stretches lying in the order of sendRanks_:
// counts 2, 0 and 3 send slots 0 to 1, nothing, and slots 2 to 4. The slots go as raw bytes, so
// both ranks must lay out NodeSlot alike. A failure is only recorded, and the exchange throws it
// after its receives.
void DomainCommGhost::sendPacked() {
    morvel::ScopedTimer timer("MPI comm time");
    const int me = domain_->getRank();
    size_t at = 0;
    for (size_t k = 0; k < sendRanks_.size(); ++k) {
        requests_[k] = MPI_REQUEST_NULL;
        if (sendRanks_[k].count > 0)
            checkedCall(MPI_Isend(sendBuffer_.data() + at, int(sendRanks_[k].count * sizeof(NodeSlot)), MPI_CHAR,
                                  sendRanks_[k].rank, valueTag, MPI_COMM_WORLD, &requests_[k]),
                        "MPI_Isend", me, "DomainCommGhost", "communicateNodeForces", postFailure_, postCode_);
        at += size_t(sendRanks_[k].count);
    }
}

// Completes the exchange: it posts if nothing was posted, adds late sums, receives from each
// neighbour and writes the values into the ghost nodes. All neighbours must call it with the same
// kind, since the messages do not carry it.
void DomainCommGhost::communicateNodeForces(MechNodeValues kind) {
    if (!split() || !nodes_) return;
    // Thrown before anything is changed, so the earlier post stays outstanding and can still be
    // completed with its own kind.
    if (posted_ && postedKind_ != kind)
        throw Exception("DomainCommGhost::communicateNodeForces: the node values sent ahead are of another kind "
                        "than this exchange's");
    // Packed and sent here unless a post did it.
    postNodeForces(kind);
    // Cleared before the errors below can leave the method, so that the next exchange packs
    // afresh.
    posted_ = false;
    const bool sumsPending = std::exchange(sumsPending_, false);
    if (postError_) {
        // The swap empties postError_ first, so one failed pack is reported once and not again by
        // the next exchange.
        std::exception_ptr error = nullptr;
        std::swap(error, postError_);
        std::rethrow_exception(error);
    }
    if (sumsPending) {
        // A motion that left no sums fails the exchange before any send.
        if (!motionSums_.taken)
            throw Exception("DomainCommGhost::communicateNodeForces: the law of motion left no sums of the sent "
                            "nodes");
        // Taken back at once, so that the sums of one step cannot pass for those of the next.
        motionSums_.taken = false;
        SumsData d{sendNodes_.data(), sendBuffer_.data(), &motionSums_};
        sendNodes_.run(&addMotionSums, &d, pool_ != nullptr, pool_);
        sendPacked();
    }

    morvel::ScopedTimer timer("MPI comm time");
    const int me = domain_->getRank();
    // Starts from the post's failure, so a failed send remains the reported one even if a receive
    // fails later.
    QString failure = postFailure_;
    int code = postCode_;
    size_t at = 0;
    for (const RankCount& r : receiveRanks_) {
        if (r.count > 0)
            receiveChecked(receiveBuffer_.data() + at, int(r.count * sizeof(NodeSlot)), r.rank, valueTag, me,
                           "DomainCommGhost", "communicateNodeForces", failure, code);
        at += size_t(r.count);
    }
    // The sends are not waited for here, so unpacking can start at once. completeSends finishes
    // them before the next pack, or reset does.
    sendsPending_ = !requests_.empty();
    timer.stop();
    // Thrown before the unpack, so after a failed exchange the ghost nodes keep the values they
    // had.
    if (!failure.isEmpty()) throw ExchangeFailure(failure, code);

    PassData d{nullptr, sendBuffer_.data(), nodes_, clusters_, nodes_->isBound() ? &nodes_->store() : nullptr};
    d.slot = receiveBuffer_.data();
    runPassesOf(kind, receiveNodes_, d, false, pool_);
}

// Clears the flag before waiting, so a wait that fails is reported once and not repeated by reset.
// Until this returns, sendBuffer_ must not be written.
void DomainCommGhost::completeSends() {
    if (!sendsPending_) return;
    sendsPending_ = false;
    morvel::ScopedTimer timer("MPI comm time");
    QString failure;
    int code = MPI_SUCCESS;
    checkedCall(MPI_Waitall(int(requests_.size()), requests_.data(), MPI_STATUSES_IGNORE), "MPI_Waitall",
                domain_->getRank(), "DomainCommGhost", "communicateNodeForces", failure, code);
    if (!failure.isEmpty()) throw ExchangeFailure(failure, code);
}

// Like the joint and sub-lattice calls below, this passes the thread pool on and does nothing on a
// single rank or without the helper exchange.
void DomainCommGhost::communicateFJ() {
    if (split() && fjointComm_) fjointComm_->communicate(pool_);
}

void DomainCommGhost::communicateImplicitFJ() {
    if (split() && fjointComm_) fjointComm_->communicateImplicitData(pool_);
}

void DomainCommGhost::communicateImplicitSolveFJ() {
    if (split() && fjointComm_) fjointComm_->communicateImplicitSolve(pool_);
}

void DomainCommGhost::communicateFJPressure() {
    if (split() && fjointComm_) fjointComm_->communicatePressure(pool_);
}

void DomainCommGhost::communicateFJTemp() {
    if (split() && fjointComm_) fjointComm_->communicateTemp(pool_);
}

void DomainCommGhost::dumpFJCommMaps() {
    if (split() && fjointComm_) fjointComm_->dumpMaps(domain_->getRank());
}

void DomainCommGhost::communicateSB() {
    if (split() && sbComm_) sbComm_->communicate(pool_);
}

// To be called after joints or pipes were added, as addFJointToMaps and addPipeToMaps do not
// refresh these lists themselves.
void DomainCommGhost::updateFJMultiMaps() {
    if (!fjointComm_) return;
    fjointComm_->updateSendMultiMap();
    fjointComm_->updatReceiveMultiMap();
}

void DomainCommGhost::updateSBMultiMaps() {
    if (!sbComm_) return;
    sbComm_->updateSendMultiMap();
    sbComm_->updatReceiveMultiMap();
}

void DomainCommGhost::addFJointToMaps(morvellattice::FJoint* joint) {
    if (fjointComm_) fjointComm_->addFJoint(joint);
}

void DomainCommGhost::addPipeToMaps(morvellattice::Pipe* pipe) {
    if (fjointComm_) fjointComm_->addPipe(pipe);
}

void DomainCommGhost::addSpringSBToMaps(morvellattice::SpringSB* spring) {
    if (sbComm_) sbComm_->addSpringSB(spring);
}

// Takes both end nodes out of the sub-lattice maps and ignores a null spring. This method does not
// itself call updateSBMultiMaps.
void DomainCommGhost::removeSpringNodesSB(morvellattice::SpringSB* spring) {
    if (!spring || !sbComm_) return;
    sbComm_->removeNodeSB(spring->end1());
    sbComm_->removeNodeSB(spring->end2());
}

void DomainCommGhost::removeFJoint(morvellattice::FJoint* joint) {
    if (joint && fjointComm_) fjointComm_->removeFJoint(joint->getSeq());
}

// Removes the joints at both ends by the sequence numbers stored in the pipe, the same kind of key
// that removeFJoint gets from a joint.
void DomainCommGhost::removePipeJoints(morvellattice::Pipe* pipe) {
    if (!pipe || !fjointComm_) return;
    fjointComm_->removeFJoint(pipe->seq1_);
    fjointComm_->removeFJoint(pipe->seq2_);
}

} // namespace morvelxd
