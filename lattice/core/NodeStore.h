#pragma once
// The hot state of lattice nodes, in arrays indexed by a slot: kinematics
// (position, velocity, angular velocity, displacements), state (state word,
// material, connection count, size factor), the loose flag and the force and
// moment sums with their restart marks. A NodeArray keeps one store whose
// slot i holds the node at index i, so the per-node passes read plain
// arrays; a node outside any array keeps its record in its thread's nursery
// store.
//
// A store is shared by the nodes whose records it holds and by at most one
// NodeArray; each holder keeps one reference and the store is freed with the
// last one, whatever the order in which nodes and arrays go. Records are
// never freed one by one: a store only grows until it is dropped.
// Appending may move the arrays of a NodeArray's store; a nursery store
// reserves its whole capacity up front and never moves.
//
// Units as on Node: m, m/s, rad/s, N, N m.
//
// The law of motion reads the sums and leaves them in place: it marks them
// to restart instead (restart[i]: the force sums from zero, plus weight[i] on
// z when weighted, the moment sums from zero), and whoever reads or adds to
// the sums next writes the restart first (settle; the gather does so for
// every node). The values are those of resetting and seeding the sums at
// once, bit for bit, in every accumulation mode. A record marked to restart
// whose accumulators have the store's common limits (those of a new record
// when the store's first gather was left due) carries a mark for that too:
// nothing writes its sums before the restart, so the restart values follow
// from the mark and the weight alone and the sums need not be read.
//
// A force pass may leave its gather into the sums due (deferGather): its
// slots (core/NodeGather.h) are then added to a node's sums when they are
// next read or added to (settle, after the restart), or taken by the law of
// motion straight from the slots without writing the sums at all. Appending
// or copying records completes the due gathers of the records concerned;
// completeGather does every one that is left. Either way a node's sums get
// the same terms in the same order as from an immediate gather.

#include "core/NodeGather.h"
#include "core/ReleasePages.h"

#include "gorsk/Vector.h"
#include "worrin/Accumulator.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace morvellattice {

class NodeStore {
public:
    struct State {
        uint64_t word = 0;
        int32_t material = 0;        // index into the lattice's materials
        int32_t connectionCount = 0; // compared with the loose-node criterion
        double sizeFactor = 1.0;     // node size / resolution
    };
    struct Motion {
        DVect3 velocity;        // m/s
        DVect3 angularVelocity; // rad/s
    };
    struct Travel {
        DVect3 displacement;      // m, reset by users of INode
        DVect3 totalDisplacement; // m, only accumulates
    };
    // The node sums follow the accumulation mode (newSums): plain double
    // sums in mode 0, compensated sums in mode 1, fixed point in mode 2.
    // Modes 0 and 1 are order-fixed all the same: the gather adds each
    // node's terms in incidence order, whatever the thread count.
    struct Sums {
        morvel::Accumulator force[3];  // N; fixed point: the nodal-force accumulator limit
        morvel::Accumulator moment[3]; // N m; fixed point: the moment accumulator limit
    };

    // Restart marks.
    static constexpr uint8_t restartForce = 1, weighted = 2, restartMoment = 4;
    static constexpr uint8_t commonLimits = 8; // with a restart: the sums have the common limits
    static constexpr uint8_t settling = 0x80;  // a thread is writing the restart

    // The value a takes when reset and, if seeded, given w.
    static double restartValue(const morvel::Accumulator& a, bool seeded, double w) {
        morvel::Accumulator r = a;
        r.reset();
        if (seeded) r += w;
        return r.toDouble();
    }

    // Writes record i's pending restart and its due gather and clears both;
    // safe against other threads settling the same record.
    void settle(int64_t i) {
        if (__atomic_load_n(&restart[size_t(i)], __ATOMIC_ACQUIRE) != 0 || gatherDue(i)) settleShared(i);
    }
    // The same for a pass that owns record i.
    void settleOwned(int64_t i) {
        const uint8_t mark = restart[size_t(i)];
        if (mark != 0) {
            applyRestart(i, mark);
            restart[size_t(i)] = 0;
        }
        if (gatherDue(i)) {
            Sums& s = sums[size_t(i)];
            gather::addNode(due_, i, s.force, s.moment);
            gathered_[size_t(i)] = epoch_;
        }
    }

    // Drops record i's pending restart and due gather unwritten, for a
    // caller that next sets both its sums whole (fromDouble: a split run's
    // ghost node takes its owner's sums). The same thread rules as settleOwned.
    void dropPending(int64_t i) {
        __atomic_store_n(&restart[size_t(i)], uint8_t(0), __ATOMIC_RELEASE);
        if (gatherDue(i)) __atomic_store_n(&gathered_[size_t(i)], epoch_, __ATOMIC_RELEASE);
    }

    // Asks the caches for record i's sums, state and marks, and with gather
    // for the slots of its gather when one is due (the incidence lines of
    // record i asked for some records before): for a pass over records far
    // apart.
    [[gnu::always_inline]] void prefetchRecord(int64_t i, bool gather) const {
        const char* const s = reinterpret_cast<const char*>(&sums[size_t(i)]);
        __builtin_prefetch(s);
        __builtin_prefetch(s + sizeof(Sums) - 1);
        __builtin_prefetch(&state[size_t(i)]);
        __builtin_prefetch(&restart[size_t(i)]);
        if (gather && dueActive_ && i < due_.nodeCount) {
            __builtin_prefetch(&gathered_[size_t(i)]);
            gather::prefetchNode(due_, i);
        }
    }
    // The line of record i's incidence offset, which prefetchIncidence reads.
    [[gnu::always_inline]] void prefetchOffset(int64_t i) const {
        if (dueActive_ && i < due_.nodeCount) __builtin_prefetch(&due_.offsets[i]);
    }
    // The incidence lines that prefetchRecord reads for record i.
    [[gnu::always_inline]] void prefetchIncidence(int64_t i) const {
        if (!dueActive_ || i >= due_.nodeCount) return;
        __builtin_prefetch(&due_.offsets[i]);
        __builtin_prefetch(due_.entries + due_.offsets[i]);
    }

    // Leaves the gather of slots due for records 0 .. due.nodeCount - 1;
    // a gather still due is completed first. The slots must stay unchanged
    // until the gather is complete.
    void deferGather(const GatherSlots& due);
    // Whether record i still waits for the due gather.
    bool gatherDue(int64_t i) const {
        return dueActive_ && i < due_.nodeCount && __atomic_load_n(&gathered_[size_t(i)], __ATOMIC_ACQUIRE) != epoch_;
    }
    // Whether a due gather is open (some record may still wait for it).
    bool anyGatherDue() const { return dueActive_; }
    // Completes the due gather of every record, serially; nothing when none is due.
    void completeGather();
    // Ends the due gather once a pass took it for every record.
    void gatherTaken() {
        dueActive_ = false;
        due_ = GatherSlots();
    }
    // What taking a record's due sums reads, copied for a pass over the
    // records: in its registers over the pass, where the store's members
    // would be read again after every byte the pass writes.
    struct DueTake {
        GatherSlots due; // the open due gather's slots; nodeCount 0 when none is open
        uint32_t* gathered = nullptr;
        uint32_t epoch = 0;
        const uint8_t* restart = nullptr;
        const double* weight = nullptr;
        bool floating = false, plain = false; // as restartedFloating_, restartedPlain_
        double sum[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, comp[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        // gatherDue(i).
        bool isDue(int64_t i) const {
            return i < due.nodeCount && __atomic_load_n(&gathered[size_t(i)], __ATOMIC_ACQUIRE) != epoch;
        }
    };
    DueTake dueTake() {
        DueTake t;
        if (!dueActive_) return t;
        t.due = due_;
        t.gathered = gathered_.data();
        t.epoch = epoch_;
        t.restart = restart.data();
        t.weight = weight.data();
        t.floating = restartedFloating_;
        t.plain = restartedPlain_;
        std::memcpy(t.sum, restartedSum_, sizeof t.sum);
        std::memcpy(t.comp, restartedComp_, sizeof t.comp);
        return t;
    }
    // For the law of motion, on record i it owns, whose gather is due (t:
    // this store's dueTake): the sums it would read after settle (v: force,
    // then moment with moment slots), from copies; the record's sums stay as
    // they are and the record counts as gathered, so that the caller must
    // mark both sums to restart or write them itself. Returns commonLimits
    // when the record's sums have the common limits, for the caller's new
    // mark.
    [[gnu::always_inline]] uint8_t takeDueSums(const DueTake& t, int64_t i, double v[6]) {
        const uint8_t mark = t.restart[size_t(i)];
        constexpr uint8_t restartsBoth = restartForce | restartMoment | commonLimits;
        if (t.floating && (mark & restartsBoth) == restartsBoth && t.due.springSlots) {
            // Both sums restart as plain or compensated sums: the
            // arithmetic of their accumulate and toDouble on doubles (value
            // = sum + compensation), the same bits without the kind tests,
            // in the lane pairs (Fx, Fy), (Fz, mx), (my, mz).
            using gather::loadPair;
            gather::Pair s0 = loadPair(t.sum), s1 = loadPair(t.sum + 2), s2 = loadPair(t.sum + 4);
            gather::Pair c0 = loadPair(t.comp), c1 = loadPair(t.comp + 2), c2 = loadPair(t.comp + 4);
            if (t.plain) {
                if (mark & weighted) s1[0] += t.weight[size_t(i)];
                gather::Pair v0, v1, v2;
                if (gather::plainPairs(t.due, i, v0, v1, v2)) {
                    s0 += v0;
                    s1 += v1;
                    s2 += v2;
                }
            } else {
                if (mark & weighted) {
                    double z = s1[0], cz = c1[0];
                    gather::compensatedAdd(z, cz, t.weight[size_t(i)]);
                    s1[0] = z;
                    c1[0] = cz;
                }
                double lanes[6];
                if (gather::compensatedLanes(t.due, i, lanes)) {
                    gather::compensatedAdd(s0, c0, loadPair(lanes));
                    gather::compensatedAdd(s1, c1, loadPair(lanes + 2));
                    gather::compensatedAdd(s2, c2, loadPair(lanes + 4));
                }
            }
            t.gathered[size_t(i)] = t.epoch;
            s0 += c0;
            s1 += c1;
            s2 += c2;
            std::memcpy(v, &s0, sizeof s0);
            std::memcpy(v + 2, &s1, sizeof s1);
            std::memcpy(v + 4, &s2, sizeof s2);
            return commonLimits;
        }
        return takeDueSumsGeneral(i, v);
    }
    // takeDueSums of the other marks and accumulator kinds.
    uint8_t takeDueSumsGeneral(int64_t i, double v[6]);

    // A new empty store with one reference, held by the caller.
    static NodeStore* create();
    // The calling thread's store for new nodes, with a free slot; the caller
    // takes its own reference for the slot it appends.
    static NodeStore* nursery();

    void retain(int64_t n = 1) { refs_.fetch_add(n, std::memory_order_relaxed); }
    void release(int64_t n = 1) {
        if (n > 0 && refs_.fetch_sub(n, std::memory_order_acq_rel) == n) delete this;
    }
    // With the caller's reference the only one, the pages of the records go
    // back to the system now, on the worker pool (releasePagesOnPool), and
    // not one array after another when the store goes; the caller drops its
    // reference next. Nothing while another holder keeps the store or a
    // gather is due in it.
    void releasePagesBeforeDrop();

    int64_t size() const { return int64_t(state.size()); }
    void reserve(size_t n);
    // Appends the record of a new node (accumulator limits from the current
    // accumulator settings) and returns its slot.
    int64_t appendNew();
    // Appends n records of new nodes, as n calls of appendNew would (the
    // arrays grown side by side on the worker pool); returns the first slot.
    int64_t appendNew(size_t n);
    // Appends a copy of record slot of from (settled first) and returns the new slot.
    int64_t appendCopy(NodeStore& from, int64_t slot);
    void copyRecord(int64_t to, NodeStore& from, int64_t slot);
    // Copies record slot of from over record to as appendCopy would append
    // it, without settling either: from's record must be settled. Safe on
    // several threads for different records to.
    void copySettled(int64_t to, const NodeStore& from, int64_t slot);
    // Keeps the first n records (no due gather may be open).
    void truncate(size_t n);

    PageVector<DVect3> position; // m
    PageVector<Motion> motion;
    PageVector<Travel> travel;
    PageVector<State> state;
    PageVector<uint8_t> loose; // 1 for a loose node
    PageVector<Sums> sums;
    PageVector<uint8_t> restart; // marks of the sums, 0 once written out
    PageVector<double> weight;   // N, the z force a weighted restart starts from

private:
    // The due gather: its slots, and per record the epoch of the last
    // gather it took (epoch_ once taken).
    GatherSlots due_;
    bool dueActive_ = false;
    uint32_t epoch_ = 0;
    PageVector<uint32_t> gathered_;
    // The sums of a new record with the common limits, set once.
    Sums restarted_;
    bool commonSet_ = false;
    bool restartedFloating_ = false; // restarted_ holds plain or compensated sums, all of one kind
    bool restartedPlain_ = false;    // restarted_ holds plain sums only
    // restarted_'s sums and compensations as doubles, force then moment,
    // when floating.
    double restartedSum_[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double restartedComp_[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

public:
    // The sums of a new record in the accumulation mode in force
    // (morvel::Accumulator::config_): of sumKind, with forceLimit and
    // momentLimit when fixed point.
    static Sums newSums();
    // Mode 0 plain, mode 1 compensated, mode 2 (and any other) fixed point.
    static morvel::Accumulator::Kind sumKind();
    // The nodal-force (N) and moment (N m) limits; a limit of 0 stands for
    // the model description's default, 1e20. Negative limits are refused
    // when the model is initialised or restored.
    static double forceLimit();
    static double momentLimit();
    // The limit of a force sum over many nodes that per-worker partial sums
    // add up (the platen reaction): 0 (compensated) in mode 0, else
    // forceLimit, so that the total does not depend on the workers' share.
    static double reactionLimit() { return morvel::Accumulator::config_.deterministicType != 0 ? forceLimit() : 0.0; }
    static bool sameLimit(const morvel::Accumulator& a, const morvel::Accumulator& b) {
        return a.kind() == b.kind() && a.scale() == b.scale() && a.limit() == b.limit();
    }
    bool hasCommonLimits(const Sums& s) const {
        if (!commonSet_) return false;
        for (int a = 0; a < 3; ++a)
            if (!sameLimit(s.force[a], restarted_.force[a]) || !sameLimit(s.moment[a], restarted_.moment[a]))
                return false;
        return true;
    }
    static void restartCopies(morvel::Accumulator* force, morvel::Accumulator* moment, uint8_t mark, double w) {
        if (mark & restartForce) {
            for (int a = 0; a < 3; ++a)
                force[a].reset();
            if (mark & weighted) force[2] += w;
        }
        if (mark & restartMoment)
            for (int a = 0; a < 3; ++a)
                moment[a].reset();
    }
    void applyRestart(int64_t i, uint8_t mark) {
        Sums& s = sums[size_t(i)];
        restartCopies(s.force, s.moment, mark, weight[size_t(i)]);
    }
    void settleShared(int64_t i);

    NodeStore() = default;
    ~NodeStore();
    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;

    std::atomic<int64_t> refs_{1};
    bool pagesReleased_ = false;
    // The record arrays' buffers, whose pages go back when the store goes.
    std::vector<PageSpan> recordPages() const;
};

} // namespace morvellattice
