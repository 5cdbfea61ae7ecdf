/*
 * Gathers values stored per spring into sums per node, split into a spring pass and a node pass.
 * SpringPass::bind points the pass at the lattice arrays and at buffers borrowed from the force
 * pass, the caller's spring pass fills those buffers, and sumAtNodes lets every node pull from its
 * own springs. Since a node's turn writes to that node alone, the chunks need no locks. The order
 * is fixed: the sums read the ends and used flags that the spring pass left.
 */
#include "mechanics/MatrixPasses.h"

#include "assembly/OwnEntities.h"
#include "core/IMPIDomain.h"
#include "core/LatticeMaterial.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "mechanics/ForceDisplacement.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <cmath>

namespace morvellattice {

namespace matrixpasses {

void SpringPass::bind(SpringList& springList, NodeArray& nodeArray, const std::vector<LatticeMaterial>& table,
                      ForcePass& buffers, double step) {
    const size_t count = springList.size();
    begin = springList.begin();
    springs = springList.data();
    nodes = nodeArray.data();
    materials = table.data();
    materialCount = int64_t(table.size());
    ownSprings = ownentities::ownSpringCount(springList);
    dt = step;
    // Sizing comes before the pointers below are taken, because growing a buffer may move its
    // storage.
    buffers.incidence().resize(int64_t(count));
    buffers.sizeSpringValues(count);
    incidence = &buffers.incidence();
    values = buffers.springValues();
    used = buffers.springValueUsed();
}

int64_t endOf(const SpringML* s, int end) {
    if (!s) return -1;
    return end == 1 ? s->end1() : s->end2();
}

namespace {

struct NodeSumPass {
    NodeArray::Iterator begin;
    Node* const* nodes = nullptr;
    const NodeStore::State* state = nullptr;
    const DVect3* position = nullptr;
    const uint32_t* offsets = nullptr;
    const uint32_t* entries = nullptr;
    const double* values = nullptr;
    const uint8_t* used = nullptr;
    double zWeight = 0.0;
    bool temperature = false;
};

void nodeSums(NodeArray::Iterator& first, NodeArray::Iterator& last, uint32_t, uint32_t, void* data) {
    const NodeSumPass& p = *static_cast<const NodeSumPass*>(data);
    constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);
    const int64_t begin = first - p.begin, end = last - p.begin;
    for (int64_t i = begin; i < end; ++i) {
        if (p.state[i].word & inRemovedCore) continue;
        // The weight enters once per counted spring, so sum / count is the mean value plus wz:
        // values 2 and 4 with wz = 10 give 26 / 2 = 13.
        const double wz = p.zWeight * p.position[i].z();
        double sum = 0.0;
        int32_t count = 0;
        for (uint32_t j = p.offsets[i]; j < p.offsets[i + 1]; ++j) {
            const int64_t k = SpringIncidence::spring(p.entries[j]);
            // A spring without a value stays out of the count too, so it does not pull the average
            // towards zero.
            if (!p.used[k]) continue;
            sum += p.values[k] + wz;
            ++count;
        }
        Node& n = *p.nodes[i];
        if (p.temperature)
            n.temperature_ = sum;
        else
            n.valueSum_ = sum;
        n.sumCount_ = count;
    }
}

} // namespace

void sumAtNodes(NodeArray& nodes, SpringPass& pass, double zWeight, bool temperature, morvel::ThreadPool* pool) {
    if (nodes.empty()) return;
    nodes.bind();
    // Must precede offsets() and entries() below, which have to reflect the ends just noted.
    pass.incidence->refresh(int64_t(nodes.size()));
    NodeSumPass p;
    p.begin = nodes.begin();
    p.nodes = nodes.data();
    p.state = nodes.store().state.data();
    p.position = nodes.store().position.data();
    p.offsets = pass.incidence->offsets();
    p.entries = pass.incidence->entries();
    p.values = pass.values;
    p.used = pass.used;
    p.zWeight = zWeight;
    p.temperature = temperature;
    nodes.run(&nodeSums, &p, true, pool);
}

void requireStep(double dt, const char* operation) {
    // The negated comparison also catches NaN; infinity passes it and needs the second test.
    if (!(dt > 0.0) || !std::isfinite(dt))
        throw Exception("%1: the sub-step length must be positive and finite (%2 s given)", operation, dt);
}

double boundaryFlowLimit() { return morvel::Accumulator::config_.orderFreeLimit(3); }

} // namespace matrixpasses

} // namespace morvellattice
