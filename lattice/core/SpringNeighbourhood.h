#pragma once
// The neighbourhood a spring keeps for its local value
// (ILattice::localSpringTensor): the lattice nodes within the search radius
// of its midpoint, each with the springs of that neighbourhood that end at
// it. Built once, on the first call that finds springs, and kept on the
// spring (SpringData::neighbourhood()) while the lattice's springs live.
//
// Entries are held newest first: findOrAddNodeEntry puts a new node at the
// head of the list. Spring pointers are not owned.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace morvellattice {

class SpringML;

class SpringNeighbourhood {
public:
    struct NodeEntry {
        int64_t node = -1; // index in the lattice's node list
        std::vector<const SpringML*> springs;
    };

    bool empty() const { return entries_.empty(); }
    // Entries head first (the last added node first).
    size_t size() const { return entries_.size(); }
    const NodeEntry& entry(size_t i) const { return entries_[entries_.size() - 1 - i]; }

    // The entry of node, created with an empty spring list at the head of
    // the list when there is none.
    NodeEntry& findOrAddNodeEntry(int64_t node) {
        const auto found = position_.find(node);
        if (found != position_.end()) return entries_[found->second];
        position_.emplace(node, entries_.size());
        entries_.push_back(NodeEntry{node, {}});
        return entries_.back();
    }

private:
    // Stored oldest first, so that the head of the list is the back.
    std::vector<NodeEntry> entries_;
    std::unordered_map<int64_t, size_t> position_;
};

} // namespace morvellattice
