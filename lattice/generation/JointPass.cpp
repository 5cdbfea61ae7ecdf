/*
 * Supplies the joint passes with checked model data and with the counts behind a joint's stiffness
 * scale. For each joint the caller runs clearMarks, then markEnds and cutShare for each spring it
 * cuts, and last stiffnessScale or stiffnessScaleOfShares. The marks live in the nodes' state
 * while the counters live in the pass, so both must be reset together.
 */
#include "generation/JointPass.h"

#include "assembly/Global.h"
#include "core/BlockPass.h"
#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "morvel/IKernelOutput.h"

#include <mpi.h>

namespace morvellattice {

namespace {
using units::degreesToRadians;

Global& modelOf(const JointCuttingTarget& target, const char* operation) {
    if (!target.model) throw Exception("%1: Global::instance() returns null!", operation);
    return *target.model;
}

ModelData& descriptionOf(const JointCuttingTarget& target, const char* operation) {
    if (!target.description) throw Exception("%1: the lattice has no model description", operation);
    return *target.description;
}
} // namespace

// modelOf and descriptionOf throw inside the initializer list, before a null pointer could be
// bound to a reference or the tolerance angle read.
JointPass::JointPass(const JointCuttingTarget& target, NodeArray& nodes, const char* operation)
    : global(modelOf(target, operation)), model(descriptionOf(target, operation)),
      toleranceAngle(model.jointIntersectionToleranceAngle * degreesToRadians),
      resolution(global.geometry().resolution), boxMin(global.geometry().modelMin), boxMax(global.geometry().modelMax),
      nodes_(nodes), operation_(operation), domain_(splitDomain()) {}

void JointPass::progress(morvel::IKernelOutput* output, int code, const QString& text) {
    if (output) output->progress(code, text);
}

int JointPass::worldRank() {
    int initialized = 0, finalized = 0;
    mpiCheck(MPI_Initialized(&initialized), "MPI_Initialized");
    mpiCheck(MPI_Finalized(&finalized), "MPI_Finalized");
    // MPI_Comm_rank may only be called between MPI_Init and MPI_Finalize, so outside that span the
    // process counts as rank 0.
    if (!initialized || finalized) return 0;
    int rank = 0;
    mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
    return rank;
}

void JointPass::clearMarks() {
    // Node by node on the worker pool: a pass per joint facet over every node.
    const uint64_t keep = ~Node::bit(cutMark);
    const size_t n = nodes_.size();
    runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (Node* node = nodes_[i]) node->state() &= keep;
        return n;
    });
    marked_ = 0;
    markedHere_ = 0;
}

void JointPass::markEnds(const Spring& spring) {
    const uint64_t mark = Node::bit(cutMark);
    for (int64_t i : {spring.end1(), spring.end2()}) {
        // Called for its check alone: it throws on a bad index before the node is dereferenced
        // below.
        position(i);
        Node& n = *nodes_[size_t(i)];
        // A node shared by several cut springs counts once: two springs meeting at a node give 3
        // marked nodes, not 4.
        if (n.state() & mark) continue;
        n.state() |= mark;
        ++marked_;
        if (domain_) {
            // Each node counts on the one process whose box holds it.
            const double point[3] = {n.pos().x(), n.pos().y(), n.pos().z()};
            if (domain_->processOfPoint(point) == domain_->getRank()) ++markedHere_;
        }
    }
}

int32_t JointPass::cutShare(const SpringData& spring) const {
    if (!domain_) return 2;
    const int32_t where = domain_->classifySpring(static_cast<const SpringML&>(spring), nullptr, nullptr);
    if (where == 1) return 2;
    if (where != 2) return 0;
    const int32_t rank = domain_->getRank();
    for (int64_t end : {spring.end1(), spring.end2()}) {
        const DVect3& p = position(end);
        const double point[3] = {p.x(), p.y(), p.z()};
        if (domain_->processOfPoint(point) == rank) return 1;
    }
    return 0;
}

void JointPass::sumOverProcesses(int32_t* values, int count) const {
    if (!domain_ || !mpiAvailable()) return;
    if (MPI_Allreduce(MPI_IN_PLACE, values, count, MPI_INT, MPI_SUM, MPI_COMM_WORLD) != MPI_SUCCESS)
        throw Exception("%1: MPI_Allreduce of the joint's counts failed", operation_);
}

double JointPass::scale(int32_t markedNodes, int32_t cutSprings) const {
    if (cutSprings == 0) return 1.0;
    // Example: 5 marked nodes and 3 cut springs give 5 / 6 = 0.833, or 0.708 with Voronoi.
    const double kind = model.useVoronoi ? 0.85 : 1.0;
    return double(markedNodes) / (2.0 * double(cutSprings)) * kind;
}

double JointPass::stiffnessScale(int32_t cutSprings) const { return scale(marked_, cutSprings); }

double JointPass::stiffnessScaleOfShares(int32_t cutShares) const {
    // In a split run the marked nodes of this box only (markEnds).
    int32_t counts[2] = {cutShares, domain_ ? markedHere_ : marked_};
    if (domain_) sumOverProcesses(counts, 2);
    // Shares are doubled counts, hence the halving. One spring owned by a process (2) and one
    // shared by two (1 + 1) sum to 4, which is 2 springs.
    return scale(counts[1], counts[0] / 2);
}

} // namespace morvellattice
