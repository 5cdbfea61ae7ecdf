#pragma once
// The lattice's nodes: the nodes owned by this process first, the ghost
// nodes (copies of nodes owned by a neighbouring process) after them. Holds
// pointers only; the lattice frees the nodes through their pool.

#include "core/MultiContainer.h"
#include "core/Node.h"

namespace morvellattice {

class NodeArray : public morvel::MultiContainer<Node> {
public:
    // False without a process domain; otherwise whether the position of it
    // is at or beyond the domain's count of own nodes.
    virtual bool isGhost(const const_iterator& it) const;
};

} // namespace morvellattice
