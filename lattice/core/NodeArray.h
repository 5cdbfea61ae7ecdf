#pragma once
// The lattice's nodes: the nodes owned by this process first, the ghost
// nodes (copies of nodes owned by a neighbouring process) after them. Holds
// pointers only; the lattice frees the nodes through their pool.
//
// The array keeps the hot state of its nodes in its NodeStore, record i for
// the node at index i (BoundStoreSequence); a due gather of the store is
// completed before its indices change. A node is bound to one array at a
// time.

#include "core/BoundStoreSequence.h"
#include "core/Node.h"
#include "core/NodeStore.h"

#include <cstdint>
#include <new>
#include <vector>

namespace morvellattice {

class NodeArray : public BoundStoreSequence<NodeArray, Node, NodeStore> {
public:
    NodeArray() = default;
    NodeArray(const NodeArray& o) = default;
    NodeArray(NodeArray&& o) = default;
    NodeArray& operator=(const NodeArray& o) = default;
    NodeArray& operator=(NodeArray&& o) = default;
    ~NodeArray() override = default;

    // The node at i; std::out_of_range at or beyond the count or for a null
    // entry.
    Node& checkedNode(int64_t i) const;

    // False without a process domain; otherwise whether the position of it
    // is at or beyond the domain's count of local nodes (own nodes and the
    // copies kept current; IMPIDomain::localNodeCount).
    virtual bool isGhost(const const_iterator& it) const;

    // Deletes the nodes of entries [from, to) and nulls the entries, on the
    // worker pool. The nodes' pool is left as deleting them in index order
    // leaves it (free list included), and the references they held on the
    // array's store go back with one count. With a node of a kind derived
    // from Node among them, they are deleted one by one, in index order.
    void deleteNodes(size_t from, size_t to);
    // Keeps, in their order, the entries whose flag in keep (one per entry)
    // is set. Every node that goes is first handed, in index order, to
    // destroy, which ends it; the kept nodes' records then move down within
    // the store on the worker pool, so the array stays bound without a
    // copy of the store. Exception, with nothing changed, when keep does
    // not hold one flag per entry.
    void keepInOrder(const std::vector<char>& keep, void (*destroy)(Node*));
    // Nodes made in place on the worker pool: appendForMade(n) appends n
    // null entries with the records of new nodes and takes a reference to
    // the store for each; makeAt(k, memory) then builds the node of entry
    // k in memory (from the nodes' pool, any thread, each entry once) and
    // enters it. Every entry must be made before the array is used.
    Node* makeAt(size_t k, void* memory) {
        Node* node = ::new (memory) Node(store_, int64_t(k));
        (*this)[k] = node;
        return node;
    }

private:
    friend class BoundStoreSequence<NodeArray, Node, NodeStore>;
    static NodeStore* storeOf(const Node* node) { return node->store_; }
    static int64_t slotOf(const Node* node) { return node->slot_; }
    static void moveRecord(Node* node, NodeStore* store, int64_t slot) { node->moveTo(store, slot); }
    // A due gather belongs to the old indices.
    static void completePending(NodeStore& store) { store.completeGather(); }
};

extern template class BoundStoreSequence<NodeArray, Node, NodeStore>;

} // namespace morvellattice
