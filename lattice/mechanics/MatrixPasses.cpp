#include "mechanics/MatrixPasses.h"

#include "core/IMPIDomain.h"
#include "core/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace matrixpasses {

void SpringPass::bind(Lattice& lattice, double step) {
    begin = lattice.springs_.begin();
    springs = lattice.springs_.data();
    nodes = lattice.nodes_.data();
    materials = lattice.materials_.data();
    materialCount = int64_t(lattice.materials_.size());
    ownSprings = ownSpringCount(lattice);
    dt = step;
}

int64_t ownSpringCount(const Lattice& lattice) {
    const int64_t count = int64_t(lattice.springs_.size());
    const morvelxd::IMPIDomain* domain = lattice.springs_.domain();
    if (!domain || !domain->isInitialized()) return count;
    const int64_t own = domain->ownSpringCount();
    return own < 0 ? count : std::min(count, own);
}

void requireStep(double dt, const char* operation) {
    if (!(dt > 0.0) || !std::isfinite(dt))
        throw Exception("%1: the sub-step length must be positive and finite (%2 s given)", operation, dt);
}

void clearNodeSums(NodeArray::Iterator& first, NodeArray::Iterator& last, uint32_t, uint32_t, void* data) {
    const bool temperature = *static_cast<const bool*>(data);
    constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);
    for (NodeArray::Iterator it = first; it != last; ++it) {
        Node& n = **it;
        if (n.state() & inRemovedCore) continue;
        if (temperature)
            n.temperature_ = 0.0;
        else
            n.valueSum_ = 0.0;
        n.sumCount_ = 0;
    }
}

void checkMaterial(int32_t material, int64_t materialCount, const SpringML& s) {
    if (material < 0 || material >= materialCount)
        throw Exception("Material %1 of an end node of spring %2 has no lattice material record", material, s.id_);
}

} // namespace matrixpasses

} // namespace morvellattice
