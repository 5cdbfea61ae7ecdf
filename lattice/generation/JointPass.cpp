#include "generation/JointPass.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include <mpi.h>

namespace morvellattice {

namespace {
using units::degreesToRadians;

Global& currentModel(const char* operation) {
    Global* g = Global::instance();
    if (!g) throw Exception("%1: Global::instance() returns null!", operation);
    return *g;
}

ModelData& descriptionOf(const Lattice& lattice, const char* operation) {
    if (!lattice.runSettings().modelData) throw Exception("%1: the lattice has no model description", operation);
    return *lattice.runSettings().modelData;
}
} // namespace

JointPass::JointPass(const Lattice& lattice, NodeArray& nodes, const char* operation)
    : global(currentModel(operation)), model(descriptionOf(lattice, operation)), fieldUnits(model.useFieldUnits),
      toleranceAngle(model.jointIntersectionToleranceAngle * degreesToRadians),
      resolution(global.geometry().resolution), boxMin(global.geometry().modelMin), boxMax(global.geometry().modelMax),
      nodes_(nodes), operation_(operation) {}

int JointPass::worldRank() {
    int initialized = 0, finalized = 0;
    MPI_Initialized(&initialized);
    MPI_Finalized(&finalized);
    if (!initialized || finalized) return 0;
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    return rank;
}

bool JointPass::decomposed() {
    const morvelxd::IMPIDomain* domain = defaultProcessDomain();
    return domain && domain->isInitialized();
}

void JointPass::clearMarks() {
    const uint64_t keep = ~Node::bit(cutMark);
    for (Node* n : nodes_)
        if (n) n->state() &= keep;
    marked_ = 0;
}

void JointPass::markEnds(const Spring& spring) {
    const uint64_t mark = Node::bit(cutMark);
    for (int64_t i : {spring.end1(), spring.end2()}) {
        position(i);
        Node& n = *nodes_[size_t(i)];
        if (n.state() & mark) continue;
        n.state() |= mark;
        ++marked_;
    }
}

double JointPass::stiffnessScale(int32_t cutSprings) const {
    if (cutSprings == 0) return 1.0;
    const double kind = model.useVoronoi ? 0.85 : 1.0;
    return double(marked_) / (2.0 * double(cutSprings)) * kind;
}

} // namespace morvellattice
