/*
 * Keeps node state in nine parallel arrays, one record per index, so whatever adds or drops a
 * record must treat all nine alike. Force and moment sums are brought up to date late: deferGather
 * only notes the slots of a pass and raises the epoch, and a node's terms are added when its
 * record is settled or its sums are taken. Writing the current epoch to gathered_ marks that as
 * done. Copies between stores therefore start from settled records.
 */
#include "core/NodeStore.h"

#include "core/ReleasePages.h"

#include "core/BlockPass.h"

#include <algorithm>
#include <cstring>

namespace morvellattice {

namespace {

// Indices of the nodal-force and moment limits in the accumulator settings.
constexpr size_t forceLimitIndex = 5;
constexpr size_t momentLimitIndex = 6;

// Records of one nursery store: the nodes a thread creates before an array
// takes them over. A full nursery is dropped once its nodes have left it.
constexpr size_t nurseryCapacity = 16384;

// The thread's nursery; its reference goes with the thread.
struct Nursery {
    NodeStore* store = nullptr;
    ~Nursery() {
        if (store) store->release();
    }
};

} // namespace

NodeStore* NodeStore::create() { return new NodeStore; }

NodeStore::~NodeStore() {
    // A model build drops one nursery of a few MB per 16384 nodes; their
    // pages go back to the system rather than stay resident in the heap.
    if (pagesReleased_) return;
    for (const PageSpan& span : recordPages())
        releasePages(span.data, span.bytes);
}

std::vector<PageSpan> NodeStore::recordPages() const {
    return {pagesOf(position), pagesOf(motion),  pagesOf(travel), pagesOf(state),    pagesOf(loose),
            pagesOf(sums),     pagesOf(restart), pagesOf(weight), pagesOf(gathered_)};
}

// Acts only for the last reference and without an active gather, since otherwise the arrays may
// still be needed. The flag then keeps the destructor from releasing the same pages a second time.
void NodeStore::releasePagesBeforeDrop() {
    if (refs_.load(std::memory_order_acquire) != 1 || dueActive_) return;
    releasePagesOnPool(recordPages());
    pagesReleased_ = true;
}

NodeStore* NodeStore::nursery() {
    thread_local Nursery n;
    if (!n.store || n.store->state.size() >= nurseryCapacity) {
        // This gives up the thread's reference only; a full store lives on for as long as others
        // hold references to it.
        if (n.store) n.store->release();
        n.store = create();
        n.store->reserve(nurseryCapacity);
    }
    return n.store;
}

void NodeStore::reserve(size_t n) {
    position.reserve(n);
    motion.reserve(n);
    travel.reserve(n);
    state.reserve(n);
    loose.reserve(n);
    sums.reserve(n);
    restart.reserve(n);
    weight.reserve(n);
    gathered_.reserve(n);
}

void NodeStore::settleShared(int64_t i) {
    // The mark byte doubles as the record's lock: settling while one thread
    // writes the restart and the due gather.
    uint8_t* const mark = &restart[size_t(i)];
    uint8_t seen = __atomic_load_n(mark, __ATOMIC_ACQUIRE);
    while (seen != 0 || gatherDue(i)) {
        // The thread that swaps the mark it saw for settling owns the record, and seen still holds
        // the old mark for applyRestart. When the swap fails or another thread is settling, the
        // loop loads the mark again until the owner has stored 0.
        if (seen != settling &&
            __atomic_compare_exchange_n(mark, &seen, settling, false, __ATOMIC_ACQUIRE, __ATOMIC_ACQUIRE)) {
            // The restart comes before the gather, so the due terms land on the restarted sums and
            // are not wiped by it.
            if (seen != 0) applyRestart(i, seen);
            if (gatherDue(i)) {
                Sums& s = sums[size_t(i)];
                gather::addNode(due_, i, s.force, s.moment);
                // Stored before the mark returns to 0: a thread that reads that 0 also sees this
                // epoch, so it leaves the loop instead of adding the terms twice.
                __atomic_store_n(&gathered_[size_t(i)], epoch_, __ATOMIC_RELEASE);
            }
            __atomic_store_n(mark, uint8_t(0), __ATOMIC_RELEASE);
            return;
        }
        seen = __atomic_load_n(mark, __ATOMIC_ACQUIRE);
    }
}

void NodeStore::deferGather(const GatherSlots& g) {
    // The previous pass's terms must reach the sums before due_ is overwritten, or they would be
    // lost.
    completeGather();
    if (!commonSet_) {
        restarted_ = newSums();
        commonSet_ = true;
        const morvel::Accumulator::Kind kind = restarted_.force[0].kind();
        // Ends up true only when all six sums are of one kind and that kind is not fixed point.
        restartedFloating_ = kind != morvel::Accumulator::Kind::fixedPoint;
        for (int a = 0; a < 3; ++a)
            restartedFloating_ =
                restartedFloating_ && restarted_.force[a].kind() == kind && restarted_.moment[a].kind() == kind;
        restartedPlain_ = restartedFloating_ && kind == morvel::Accumulator::Kind::plain;
        for (int a = 0; a < 6; ++a) {
            // Components 0 to 2 are force and 3 to 5 moment, so a = 4 reads moment[1]. The state
            // is copied bit for bit, not converted.
            const morvel::Accumulator::State st = (a < 3 ? restarted_.force[a] : restarted_.moment[a - 3]).state();
            std::memcpy(&restartedSum_[a], &st.first, sizeof(double));
            std::memcpy(&restartedComp_[a], &st.second, sizeof(double));
        }
    }
    due_ = g;
    // Only nodes with a record here can be due: offsets for 120 nodes over 100 records give a
    // count of 100.
    due_.nodeCount = std::min<int64_t>(g.nodeCount, size());
    // One increment makes every gathered_ entry written so far out of date, without a pass over
    // the array.
    ++epoch_;
    dueActive_ = true;
}

// Adds the due terms to copies of the sums and returns the totals in v, force first. The stored
// sums and mark stay as they were although gathered_ now counts the terms as taken, so the caller
// must carry on from v. It does not check that a gather is due, and reads the mark without the
// lock, so no other thread may settle this record meanwhile.
uint8_t NodeStore::takeDueSumsGeneral(int64_t i, double v[6]) {
    double* const f = v;
    double* const m = v + 3;
    const uint8_t mark = restart[size_t(i)];
    const bool common = (mark & commonLimits) != 0;
    const Sums& s = sums[size_t(i)];
    // A sum marked to restart with the common limits is copied from
    // the restart record instead: the same values.
    const morvel::Accumulator* const f0 = common && (mark & restartForce) ? restarted_.force : s.force;
    const morvel::Accumulator* const m0 = common && (mark & restartMoment) ? restarted_.moment : s.moment;
    morvel::Accumulator F[3] = {f0[0], f0[1], f0[2]};
    morvel::Accumulator M[3] = {m0[0], m0[1], m0[2]};
    restartCopies(F, M, mark, weight[size_t(i)]);
    gather::addNode(due_, i, F, M);
    gathered_[size_t(i)] = epoch_;
    for (int a = 0; a < 3; ++a) {
        f[a] = F[a].toDouble();
        m[a] = M[a].toDouble();
    }
    // The result is either the commonLimits bit alone or 0; the restart bits of the old mark are
    // not passed on.
    return common || hasCommonLimits(s) ? commonLimits : 0;
}

void NodeStore::completeGather() {
    if (!dueActive_) return;
    // Records settled earlier in the pass are skipped, so no node gets its terms twice.
    // settleOwned is used in place of the locking settleShared, so other threads must not be
    // settling records here.
    for (int64_t i = 0; i < due_.nodeCount; ++i)
        if (gatherDue(i)) settleOwned(i);
    gatherTaken();
}

morvel::Accumulator::Kind NodeStore::sumKind() {
    switch (morvel::Accumulator::config_.deterministicType) {
    case 0:
        return morvel::Accumulator::Kind::plain;
    case 1:
        return morvel::Accumulator::Kind::compensated;
    // Any value other than 0 and 1 selects fixed point.
    default:
        return morvel::Accumulator::Kind::fixedPoint;
    }
}

double NodeStore::forceLimit() { return morvel::Accumulator::config_.limitOrDefault(forceLimitIndex); }

double NodeStore::momentLimit() { return morvel::Accumulator::config_.limitOrDefault(momentLimitIndex); }

NodeStore::Sums NodeStore::newSums() {
    Sums s;
    switch (sumKind()) {
    case morvel::Accumulator::Kind::plain:
        for (int i = 0; i < 3; ++i) {
            s.force[i].setPlain();
            s.moment[i].setPlain();
        }
        break;
    case morvel::Accumulator::Kind::compensated:
        // Nothing to set: the accumulators are used as constructed.
        break;
    case morvel::Accumulator::Kind::fixedPoint:
        for (int i = 0; i < 3; ++i) {
            s.force[i].setLimit(forceLimit());
            s.moment[i].setLimit(momentLimit());
        }
        break;
    }
    return s;
}

int64_t NodeStore::appendNew() {
    const Sums s = newSums();
    position.emplace_back();
    motion.emplace_back();
    travel.emplace_back();
    state.emplace_back();
    loose.push_back(0);
    sums.push_back(s);
    restart.push_back(0);
    weight.push_back(0.0);
    // Starting at the current epoch keeps the new record out of a gather already due, which was
    // set up before it existed.
    gathered_.push_back(epoch_);
    return size() - 1;
}

int64_t NodeStore::appendNew(size_t n) {
    const Sums s = newSums();
    const int64_t first = size();
    // With 100 records and n = 20, m is 120, the new records are 100 to 119 and 100 is returned.
    const size_t m = size_t(first) + n;
    // Each array grown (and its pages first touched) by one participant.
    runBlocks(9, 1, [&](size_t from, size_t to) {
        for (size_t a = from; a < to; ++a) {
            switch (a) {
            case 0:
                position.resize(m);
                break;
            case 1:
                motion.resize(m);
                break;
            case 2:
                travel.resize(m);
                break;
            case 3:
                state.resize(m);
                break;
            case 4:
                loose.resize(m, 0);
                break;
            case 5:
                sums.resize(m, s);
                break;
            case 6:
                restart.resize(m, 0);
                break;
            case 7:
                weight.resize(m, 0.0);
                break;
            default:
                gathered_.resize(m, epoch_);
                break;
            }
        }
        return size_t(9);
    });
    return first;
}

int64_t NodeStore::appendCopy(NodeStore& from, int64_t slot) {
    // The copy is entered as gathered in this store, so terms still due in the source would be
    // missing from it.
    from.settle(slot);
    const size_t i = size_t(slot);
    position.push_back(from.position[i]);
    motion.push_back(from.motion[i]);
    travel.push_back(from.travel[i]);
    state.push_back(from.state[i]);
    loose.push_back(from.loose[i]);
    sums.push_back(from.sums[i]);
    // commonLimits ties a sum to the restarted_ sums of its own store. Those here may differ, so
    // the bit is dropped while the rest of the mark is kept.
    restart.push_back(uint8_t(from.restart[i] & ~commonLimits));
    weight.push_back(from.weight[i]);
    gathered_.push_back(epoch_);
    return size() - 1;
}

// Overwrites an existing record. The source is const and is not settled here, so the caller must
// have settled it; terms still due there would be left out of the copy.
void NodeStore::copySettled(int64_t to, const NodeStore& from, int64_t slot) {
    const size_t t = size_t(to), i = size_t(slot);
    position[t] = from.position[i];
    motion[t] = from.motion[i];
    travel[t] = from.travel[i];
    state[t] = from.state[i];
    loose[t] = from.loose[i];
    sums[t] = from.sums[i];
    restart[t] = uint8_t(from.restart[i] & ~commonLimits);
    weight[t] = from.weight[i];
    gathered_[t] = epoch_;
}

// Only ever shrinks. due_ keeps its node count, so a due gather that covers the dropped records
// has to be completed first.
void NodeStore::truncate(size_t n) {
    if (n >= state.size()) return;
    position.resize(n);
    motion.resize(n);
    travel.resize(n);
    state.resize(n);
    loose.resize(n);
    sums.resize(n);
    restart.resize(n);
    weight.resize(n);
    gathered_.resize(n);
}

void NodeStore::copyRecord(int64_t to, NodeStore& from, int64_t slot) {
    from.settle(slot);
    // The target is settled although it is about to be overwritten: gathered_ is not written
    // below, and a gather still due would later add the old node's terms to the copied sums.
    settle(to);
    const size_t t = size_t(to), i = size_t(slot);
    position[t] = from.position[i];
    motion[t] = from.motion[i];
    travel[t] = from.travel[i];
    state[t] = from.state[i];
    loose[t] = from.loose[i];
    sums[t] = from.sums[i];
    restart[t] = uint8_t(from.restart[i] & ~commonLimits);
    weight[t] = from.weight[i];
}

} // namespace morvellattice
