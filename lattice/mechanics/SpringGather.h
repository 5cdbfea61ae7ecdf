#pragma once
// Lock-free, deterministic transfer of spring forces to the nodes.
//
// The spring phase of the force-displacement pass writes each spring's
// contribution into the spring's own slot, indexed like the spring list:
// F, the force on end 2 (end 1 gets -F), and with spin the moments m1, m2
// on ends 1 and 2: m1 in the record with F, a second slot only for a
// spring whose m2 differs (as no spring does whose moment arm is half the
// spring). Nothing shared is written, so no lock is taken. The node
// phase then visits every node once and sums the slots of its springs in a
// fixed order (increasing spring index, from an incidence list of springs
// per node), so a node's sums do not depend on the number of threads:
//   F_node = sum over springs ending at the node of (+F or -F),
//   M_node = sum of m1 or m2 (with spin).
// The node's accumulation mode is applied once per node component
// (core/NodeGather.h); the node's force and moment accumulators take the sum
// in one call, after the restart the law of motion left them
// (core/NodeStore.h) is written out.
//
// The node phase runs at once (gather) or is left due in the node store
// (defer): the law of motion then takes each node's sums straight from the
// slots, and whoever reads a node's sums before that gathers that node
// first. A due gather is completed before the slots change: at the next
// pass, or when the gather goes.
//
// The springs of each node come from the lattice's SpringIncidence, which
// the spring phase keeps up to date (noteEnds for every spring it visits).

#include "core/NodeGather.h"
#include "core/ReleasePages.h"

#include "gorsk/Vector.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace morvel {
class ThreadPool;
}

namespace morvellattice {

class NodeArray;
class NodeStore;
class SpringIncidence;

class SpringGather {
public:
    SpringGather() = default;
    SpringGather(const SpringGather&) = delete;
    SpringGather& operator=(const SpringGather&) = delete;
    ~SpringGather();

    // Before a pass over springCount springs: slots for all of them (a due
    // gather of the last pass is completed first).
    void beginPass(int64_t springCount, bool spin);

    // Spring phase, worker side; k is the spring's index in the spring list.
    // Every spring of the pass gets clear before any write, or its force and
    // (with spin) setMoment.
    void clear(int64_t k) {
        if (spin_) {
            slots_[size_t(k)] = SpringSlot();
            second_[size_t(k)] = 0;
        } else {
            forces_[size_t(k)] = DVect3();
        }
    }
    DVect3& force(int64_t k) { return spin_ ? slots_[size_t(k)].force : forces_[size_t(k)]; }
    // The moment m on both ends of spring k (with spin).
    void setMoment(int64_t k, const DVect3& m) {
        slots_[size_t(k)].moment = m;
        second_[size_t(k)] = 0;
    }
    // The slot of spring k (with spin), for a writer that streams it whole.
    SpringSlot* slot(int64_t k) { return &slots_[size_t(k)]; }
    // Whether spring k's slot starts on 32 bytes; true without spin, where
    // there are no slots.
    bool slotOn32Bytes(int64_t k) const {
        return !spin_ || (reinterpret_cast<uintptr_t>(&slots_[size_t(k)]) & 31) == 0;
    }
    void clearSecond(int64_t k) { second_[size_t(k)] = 0; }
    // The same for springs k .. k + n - 1.
    void clearSeconds(int64_t k, size_t n) { std::memset(&second_[size_t(k)], 0, n); }
    // m1 on end 1 and m2 on end 2 (with spin).
    void setMoments(int64_t k, const DVect3& m1, const DVect3& m2) {
        slots_[size_t(k)].moment = m1;
        if (std::memcmp(&m1, &m2, sizeof(DVect3)) == 0) return;
        secondMoments_[size_t(k)] = m2;
        second_[size_t(k)] = 1;
        // Written once a pass: a store per spring would bounce the line
        // that holds the slot arrays between the workers.
        if (!anySecond_.load(std::memory_order_relaxed)) anySecond_.store(true, std::memory_order_relaxed);
    }
    bool spin() const { return spin_; }
    // Bytes of the moment slots per spring: one moment and the mark, and
    // the second moment of the springs that have one.
    static constexpr size_t momentSlotBytes = sizeof(SpringSlot) - sizeof(DVect3) + sizeof(uint8_t);

    // Node phase: adds every slot to the sums of its spring's end nodes,
    // on the pool, one node per worker at a time; incidence must have been
    // noted for every spring of the pass.
    void gather(NodeArray& nodes, SpringIncidence& incidence, morvel::ThreadPool* pool);
    // The same node phase left due in the nodes' store.
    void defer(NodeArray& nodes, SpringIncidence& incidence);
    // Completes a due gather of this pass's slots; nothing when none is due.
    void completeDue();
    // completeDue(), and the reference on the nodes' store goes back: for
    // nodes that go. The next deferred gather takes the store of its nodes.
    void releaseNodes();
    // The slot buffers, for a release of their pages before the gather
    // goes (no pass runs in between).
    void appendPages(std::vector<PageSpan>& out) const;
    // The same on the pool, when the gather is due in the store of nodes
    // and not yet taken there.
    void completeDue(NodeArray& nodes, morvel::ThreadPool* pool);

private:
    GatherSlots termsFor(const SpringIncidence& incidence, int64_t nodeCount) const;

    NodeStore* dueIn_ = nullptr; // the store the gather is due in (held_)
    NodeStore* held_ = nullptr;  // the store of the last deferred gather, one reference held
    bool spin_ = false;
    PageVector<DVect3> forces_; // without spin
    // Slots start on a cache line: a block of eight springs from a multiple
    // of eight fills six whole lines, which the plain loop streams.
    // With spin only: F and m1 of every spring, the second-moment marks and
    // m2 of the springs marked. The second moments are only touched where
    // written, so a pass without them keeps those pages unused.
    std::vector<SpringSlot, UntouchedAllocator<PageAllocator<SpringSlot, 64>>> slots_; // zeroed on the pool
    PageVector<uint8_t> second_;
    struct Free {
        void operator()(DVect3* p) const;
    };
    std::unique_ptr<DVect3[], Free> secondMoments_;
    size_t secondCount_ = 0;
    std::atomic<bool> anySecond_{false};
};

} // namespace morvellattice
