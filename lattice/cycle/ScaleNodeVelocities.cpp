// The node velocities of a change of step length under mass scaling.

#include "core/Node.h"
#include "core/NodeArray.h"
#include "cycle/MechanicalTimeStep.h"

#include "worrin/ThreadPool.h"

namespace morvellattice {

namespace {

// Multiplies the velocities of the nodes in a node array by one factor, with the array handing
// ranges of nodes to the worker function through the global thread pool.
constexpr uint64_t fixedX = Node::bit(16), fixedY = Node::bit(17), fixedZ = Node::bit(18);
constexpr uint64_t leftInPlace = Node::bit(Node::InRemovedCore) | Node::bit(Node::BoreholeCore);

void scaleVelocities(NodeArray::Iterator& first, NodeArray::Iterator& last, uint32_t, uint32_t, void* data) {
    const double f = *static_cast<const double*>(data);
    for (NodeArray::Iterator it = first; it != last; ++it) {
        Node& n = **it;
        const uint64_t s = n.state();
        // Either bit is enough to skip the node, its angular velocity included.
        if (s & leftInPlace) continue;
        DVect3& v = n.vel();
        if (!(s & fixedX)) v.x() *= f;
        if (!(s & fixedY)) v.y() *= f;
        if (!(s & fixedZ)) v.z() *= f;
        // The three fixed bits hold back only the translational axes, so a node with all three set
        // still has its rotation scaled.
        n.angularVelocity() *= f;
    }
}

} // namespace

void MechanicalTimeStep::scaleNodeVelocities(NodeArray& nodes, double factor) const {
    if (factor == 1.0 || nodes.empty()) return;
    nodes.run(&scaleVelocities, &factor, true, morvel::ThreadPool::global_);
}

} // namespace morvellattice
