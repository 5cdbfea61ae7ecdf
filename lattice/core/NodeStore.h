#pragma once
// The hot state of lattice nodes, in arrays indexed by a slot: kinematics
// (position, velocity, angular velocity, displacements), state (state word,
// material, connection count, size factor), the loose flag and the force and
// moment sums. A NodeArray keeps one store whose slot i holds the node at
// index i, so the per-node passes read plain arrays; a node outside any
// array keeps its record in its thread's nursery store.
//
// A store is shared by the nodes whose records it holds and by at most one
// NodeArray; each holder keeps one reference and the store is freed with the
// last one, whatever the order in which nodes and arrays go. Records are
// never freed one by one: a store only grows until it is dropped.
// Appending may move the arrays of a NodeArray's store; a nursery store
// reserves its whole capacity up front and never moves.
//
// Units as on Node: m, m/s, rad/s, N, N m.

#include "gorsk/Vector.h"
#include "worrin/Accumulator.h"

#include <atomic>
#include <cstdint>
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
    struct Sums {
        morvel::Accumulator force[3];  // N; limit: the nodal-force accumulator limit
        morvel::Accumulator moment[3]; // N m; limit: the moment accumulator limit
    };

    // A new empty store with one reference, held by the caller.
    static NodeStore* create();
    // The calling thread's store for new nodes, with a free slot; the caller
    // takes its own reference for the slot it appends.
    static NodeStore* nursery();

    void retain() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    int64_t size() const { return int64_t(state.size()); }
    void reserve(size_t n);
    // Appends the record of a new node (accumulator limits from the current
    // accumulator settings) and returns its slot.
    int64_t appendNew();
    // Appends a copy of record slot of from and returns the new slot.
    int64_t appendCopy(const NodeStore& from, int64_t slot);
    void copyRecord(int64_t to, const NodeStore& from, int64_t slot);

    std::vector<DVect3> position; // m
    std::vector<Motion> motion;
    std::vector<Travel> travel;
    std::vector<State> state;
    std::vector<uint8_t> loose; // 1 for a loose node
    std::vector<Sums> sums;

private:
    NodeStore() = default;
    ~NodeStore() = default;
    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;

    std::atomic<int64_t> refs_{1};
};

} // namespace morvellattice
