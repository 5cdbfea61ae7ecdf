#pragma once
// The lattice's nodes: the nodes owned by this process first, the ghost
// nodes (copies of nodes owned by a neighbouring process) after them. Holds
// pointers only; the lattice frees the nodes through their pool.
//
// The array keeps the hot state of its nodes in its NodeStore, record i for
// the node at index i, so per-node passes run over plain arrays. push_back
// moves the node's record there at once; other edits of the sequence
// (assign, insert, erase, writes through iterators or operator[]) leave the
// nodes where they are until bind(), which every pass over the store calls
// first. bind() notices a changed length or moved storage by itself; an edit
// that keeps both (a reordering in place) must be followed by resetChunks,
// orderChanged or elementsChanged, as the container requires anyway. Null
// entries get a default record. A node is bound to one array at a time; a
// copy of an array holds the same pointers but binds none of them.

#include "core/MultiContainer.h"
#include "core/Node.h"
#include "core/NodeStore.h"

#include <new>
#include <vector>

namespace morvellattice {

class NodeArray : public morvel::MultiContainer<Node> {
public:
    NodeArray();
    NodeArray(const NodeArray& o);
    NodeArray(NodeArray&& o);
    NodeArray& operator=(const NodeArray& o);
    NodeArray& operator=(NodeArray&& o);
    ~NodeArray() override;

    // False without a process domain; otherwise whether the position of it
    // is at or beyond the domain's count of local nodes (own nodes and the
    // copies kept current; IMPIDomain::localNodeCount).
    virtual bool isGhost(const const_iterator& it) const;

    // Appends node and moves its record to the new index (node may be null).
    void push_back(Node* node);
    // Empties the sequence; the nodes keep their values in the old store.
    void clear();
    // clear() for an array whose nodes are gone: a due gather is completed
    // and, when the array holds the old store's last reference, the store's
    // pages go back to the system on the worker pool first.
    void clearDropping();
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
    size_t appendForMade(size_t n);
    Node* makeAt(size_t k, void* memory) {
        Node* node = ::new (memory) Node(store_, int64_t(k));
        (*this)[k] = node;
        return node;
    }
    void reserve(size_t n);
    void resetChunks();
    void elementsChanged() override;
    void orderChanged() override;

    // Moves every node's record to its index; nothing to do while bound.
    void bind() {
        if (!isBound()) rebind();
    }
    bool isBound() const { return bound_ && boundSize_ == size() && boundData_ == (empty() ? nullptr : data()); }
    // The records, index for index; valid after bind() until the next edit.
    NodeStore& store() { return *store_; }
    const NodeStore& store() const { return *store_; }

private:
    void rebind();
    void markBound() {
        bound_ = true;
        boundSize_ = size();
        boundData_ = empty() ? nullptr : data();
    }

    NodeStore* store_ = nullptr; // one reference held
    bool bound_ = true;
    size_t boundSize_ = 0;
    Node* const* boundData_ = nullptr;
};

} // namespace morvellattice
