#pragma once
// What an excavation or core removal hands from the removal of the
// springs, fluid joints and pipes to the rebuild of the structures that
// pointed at them: the reader interfaces of the deleted elements, used only
// as keys once the elements are gone.
//
// NodeSpringMap lists the springs of every node (both ends) as one
// offset table over one spring vector, so that building it allocates two
// vectors, not one per node.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace morvellattice {

class ISpring;
class IFJoint;
class SpringML;

using RemovedSprings = std::unordered_set<const ISpring*>;
using RemovedFluidJoints = std::unordered_set<const IFJoint*>;

struct NodeSpringMap {
    std::vector<int64_t> offsets; // node i: springs[offsets[i] .. offsets[i + 1])
    std::vector<SpringML*> springs;

    size_t nodeCount() const { return offsets.empty() ? 0 : offsets.size() - 1; }
};

} // namespace morvellattice
