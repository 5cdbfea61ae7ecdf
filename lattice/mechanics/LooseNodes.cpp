// Intact-spring counts of the nodes and removal of the nodes that too few
// intact springs hold, with the rebuild of both cell spaces afterwards.

#include "events/AEContainer.h"
#include "mechanics/SetupPasses.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/BlockPass.h"
#include "core/IMPIDomain.h"
#include "core/Node.h"
#include "core/ProgressReporter.h"
#include "core/RunControl.h"
#include "core/SpringML.h"
#include "fluid/FluidJoint.h"
#include "history/HistContainer.h"
#include "history/NodeHistories.h"
#include "mechanics/ElementRemoval.h"
#include "zones/Grid.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <vector>

namespace morvellattice {

namespace {

constexpr int maximumPasses = 5;
constexpr size_t elementsPerEventCheck = 10000;
// Chunk size of the containers a deletion pass leaves behind.
constexpr uint64_t rebuiltChunkSize = 1000;

Global& modelOf(Global* model, const char* operation) {
    if (!model) throw Exception("%1 needs a model", operation);
    return *model;
}

// Springs of this process: those before the domain's own-spring count,
// every spring without a domain.
size_t ownSpringCount(const SpringList& springs) {
    const morvelxd::IMPIDomain* domain = springs.domain();
    const int64_t own = domain ? domain->ownSpringCount() : -1;
    return own < 0 ? springs.size() : std::min(springs.size(), size_t(own));
}

size_t ownNodeCount(const NodeArray& nodes) {
    const morvelxd::IMPIDomain* domain = nodes.domain();
    const int64_t own = domain ? domain->ownNodeCount() : -1;
    return own < 0 ? nodes.size() : std::min(nodes.size(), size_t(own));
}

void requireEnds(const SpringML& s, size_t nodeCount, const char* operation) {
    if (s.end1() < 0 || s.end2() < 0 || size_t(s.end1()) >= nodeCount || size_t(s.end2()) >= nodeCount)
        throw Exception("%1: spring %2 ends at node %3 or %4, outside the %5 nodes", operation, s.id_, s.end1(),
                        s.end2(), int64_t(nodeCount));
}

} // namespace

namespace {

struct IntactCountPass {
    SpringML* const* springs;
    Node* const* nodes;
    size_t own;
    size_t nodeCount;
    // Index of the first own spring with an end outside the node array.
    std::atomic<size_t> firstBad;
};

void findBadEnds(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t, uint32_t, void* data) {
    IntactCountPass& p = *static_cast<IntactCountPass*>(data);
    const size_t begin = size_t(&*first - p.springs);
    const size_t end = std::min(p.own, begin + size_t(last - first));
    for (size_t i = begin; i < end; ++i) {
        const SpringML* s = p.springs[i];
        if (!s) continue;
        if (s->end1() >= 0 && s->end2() >= 0 && size_t(s->end1()) < p.nodeCount && size_t(s->end2()) < p.nodeCount)
            continue;
        size_t seen = p.firstBad.load(std::memory_order_relaxed);
        while (i < seen && !p.firstBad.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
        }
        return; // later springs of the chunk cannot come first
    }
}

// Integer increments: the counts do not depend on the order of the springs.
void countIntact(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t, uint32_t, void* data) {
    IntactCountPass& p = *static_cast<IntactCountPass*>(data);
    const size_t begin = size_t(&*first - p.springs);
    const size_t end = std::min(p.own, begin + size_t(last - first));
    for (size_t i = begin; i < end; ++i) {
        const SpringML* s = p.springs[i];
        if (!s || !Lattice::countsAsIntact(*s)) continue;
        __atomic_fetch_add(&p.nodes[s->end1()]->connectionCount(), 1, __ATOMIC_RELAXED);
        __atomic_fetch_add(&p.nodes[s->end2()]->connectionCount(), 1, __ATOMIC_RELAXED);
    }
}

} // namespace

// Both passes on the worker pool; the first finds the spring a serial check
// would name first, so that nothing is counted when any end is bad.
void SetupPasses::updateIntactCounts(SpringList& springs, NodeArray& nodes, morvel::IKernelOutput* output) const {
    const char* op = "Lattice::updateIntactCounts";
    ProgressReporter line(QStringLiteral("Checking for loose nodes: Updating solid count ..."), 1.0, output);
    if (springs.empty()) return;
    IntactCountPass pass{
        springs.data(), nodes.data(), ownSpringCount(springs), nodes.size(), {std::numeric_limits<size_t>::max()}};
    springs.run(&findBadEnds, &pass, true, morvel::ThreadPool::global_);
    if (const size_t bad = pass.firstBad.load(); bad < pass.own) requireEnds(*pass.springs[bad], pass.nodeCount, op);
    springs.run(&countIntact, &pass, true, morvel::ThreadPool::global_);
}

bool SetupPasses::deleteLooseNodes(Lattice& lattice, Global* current) const {
    const char* op = "Lattice::deleteLooseNodes";
    Global* const model = &modelOf(current, op);
    const int32_t criterion = model->mechanics().looseNodeCriterion;

    // New index of every node, -1 for a loose one. Ghost nodes (a split
    // lattice) are kept as they are. On the worker pool, in blocks: each
    // block's kept nodes counted, then numbered from the block's first
    // number; the cancel checks of a serial pass come first.
    const size_t nodeCount = lattice.nodeArray().size();
    const size_t ownNodes = ownNodeCount(lattice.nodeArray());
    std::vector<int64_t> renumber(nodeCount, -1);
    int64_t kept = 0;
    {
        ProgressReporter line(QStringLiteral("Checking for loose nodes: Deleting loose nodes ..."), 1.0,
                              lattice.runSettings().output);
        if (lattice.runControl().pollEvery(nodeCount, elementsPerEventCheck) < nodeCount)
            throw InterruptException("Cancel by user");
        const size_t block = blockFor(nodeCount);
        std::vector<int64_t> firstKept(nodeCount / block + 2, 0);
        auto keeps = [&](size_t i) {
            const Node* n = lattice.nodeArray()[i];
            return i >= ownNodes || (n && n->connectionCount() >= criterion);
        };
        runBlocks(nodeCount, block, [&](size_t from, size_t to) {
            int64_t k = 0;
            for (size_t i = from; i < to; ++i)
                k += keeps(i) ? 1 : 0;
            firstKept[from / block + 1] = k;
            return nodeCount;
        });
        for (size_t b = 1; b < firstKept.size(); ++b)
            firstKept[b] += firstKept[b - 1];
        kept = firstKept.back();
        if (kept == int64_t(nodeCount)) return false;
        runBlocks(nodeCount, block, [&](size_t from, size_t to) {
            int64_t next = firstKept[from / block];
            for (size_t i = from; i < to; ++i)
                if (keeps(i)) renumber[i] = next++;
            return nodeCount;
        });
    }

    // Springs that keep both ends; the others go with their loose node.
    ProgressReporter line(QStringLiteral("Checking for loose nodes: Deleting springs with loose nodes ..."), 1.0,
                          lattice.runSettings().output);
    const size_t springCount = lattice.springs().size();
    std::vector<char> keepSpring(springCount, 0);
    SpringML* const* springs = lattice.springs().data();
    const size_t checked = lattice.runControl().pollEvery(springCount, elementsPerEventCheck);
    const size_t springBlock = blockFor(springCount);
    const size_t bad = runBlocks(checked, springBlock, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const SpringML* s = springs[i];
            if (!s) continue;
            if (s->end1() < 0 || s->end2() < 0 || size_t(s->end1()) >= nodeCount || size_t(s->end2()) >= nodeCount)
                return i;
            keepSpring[i] = renumber[size_t(s->end1())] >= 0 && renumber[size_t(s->end2())] >= 0;
        }
        return checked;
    });
    if (bad < checked) requireEnds(*springs[bad], nodeCount, op);
    if (checked < springCount) throw InterruptException("Cancel by user");

    // Nothing below can fail: the lattice changes as a whole.
    // A destroyed intact spring no longer holds its surviving end.
    runBlocks(springCount, springBlock, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            SpringML* s = springs[i];
            if (!s || keepSpring[i] || !Lattice::countsAsIntact(*s)) continue;
            for (const int64_t end : {s->end1(), s->end2()})
                if (renumber[size_t(end)] >= 0)
                    __atomic_fetch_sub(&lattice.nodeArray()[size_t(end)]->connectionCount(), 1, __ATOMIC_RELAXED);
        }
        return springCount;
    });

    // Every reference to a deleted spring, its fluid joint and the pipes
    // of that joint goes first.
    FluidJoint* network = model->fluidNetwork();
    HistContainer* histories = model->histories();
    RemovedSprings removedSprings;
    RemovedFluidJoints removedFluidJoints;
    std::vector<size_t> removedIndex;
    for (size_t i = 0; i < springCount; ++i) {
        if (keepSpring[i]) continue;
        const SpringML* s = springs[i];
        if (!s) continue;
        removedSprings.insert(s);
        removedIndex.push_back(i);
        if (s->getFluidElement()) removedFluidJoints.insert(s->getFluidElement());
    }
    removal::addJointsOfRemovedSprings(network, removedSprings, removedFluidJoints);
    removal::dropSpringReferences(lattice.failures(), lattice.perforationClusters(), histories, removedSprings);
    removal::dropLinerSprings(lattice.wells(), removedSprings, nullptr);
    springs = lattice.springs().data();

    runBlocks(springCount, springBlock, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            SpringML* s = springs[i];
            if (!s || !keepSpring[i]) continue;
            s->setEnd1(renumber[size_t(s->end1())]);
            s->setEnd2(renumber[size_t(s->end2())]);
            // Neighbourhoods list deleted springs and old node numbers.
            s->dropNeighbourhood();
        }
        return springCount;
    });
    for (const size_t i : removedIndex) {
        const SpringML* s = springs[i];
        const auto indexed = lattice.springIndex().find(s->id_);
        if (indexed != lattice.springIndex().end() && indexed.value() == s) lattice.springIndex().erase(indexed);
    }
    lattice.springs().keepInOrder(keepSpring, [](SpringML* s) { delete s; });

    if (network && !removedFluidJoints.empty()) {
        removal::deleteFluidElements(*network, histories, removedFluidJoints, nullptr, nullptr, nullptr,
                                     lattice.runControl());
        network->fjoints_.resetChunks();
        network->pipes_.resetChunks();
        network->renumber();
        removal::refreshNetworkAfterRemoval(*model, *network, removedFluidJoints);
    }
    removal::dropClusterElements(lattice.clusters(), removedSprings, removedFluidJoints);
    lattice.acousticEmission().removeSprings(removedSprings);
    // Node histories follow the renumbering; one of a deleted node is unbound.
    if (histories)
        for (Hist_base* h = histories->firstHistory(); h; h = h->next())
            if (auto* n = dynamic_cast<NodeHist*>(h))
                if (n->isActive() && n->nodeIndex() >= 0 && size_t(n->nodeIndex()) < nodeCount)
                    n->setNode(renumber[size_t(n->nodeIndex())]);

    std::vector<char> keepNode(nodeCount);
    runBlocks(nodeCount, blockFor(nodeCount), [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            keepNode[i] = renumber[i] >= 0;
        return nodeCount;
    });
    lattice.nodeArray().keepInOrder(keepNode, [](Node* node) { delete node; });

    lattice.nodeArray().setChunkSize(rebuiltChunkSize);
    lattice.springs().setChunkSize(rebuiltChunkSize);
    return true;
}

void SetupPasses::rebuildNodeCells(const NodeArray& nodes, NodeBucket* cells) const {
    if (!cells) throw Exception("Lattice::rebuildNodeCells needs a node cell space");
    if (nodes.size() > size_t(std::numeric_limits<int32_t>::max()))
        throw Exception("Lattice::rebuildNodeCells: %1 nodes exceed the cell space's 32-bit indices",
                        int64_t(nodes.size()));
    cells->fillWith(nodes);
}

void SetupPasses::removeLooseNodes(Lattice& lattice, Global* current, bool deleteLoose) const {
    const char* op = "Lattice::removeLooseNodes";
    const Global& model = modelOf(current, op);
    if (!lattice.nodeCells()) throw Exception("%1 needs a node cell space", op);

    updateIntactCounts(lattice.springs(), lattice.nodeArray(), lattice.runSettings().output);
    bool deleted = false;
    if (deleteLoose && model.mechanics().looseNodeCriterion != 0)
        for (int pass = 0; pass < maximumPasses; ++pass) {
            if (!deleteLooseNodes(lattice, current)) break;
            deleted = true;
        }
    lattice.springs().resetChunks();

    ProgressReporter line(QStringLiteral("Checking for loose nodes: Rebuilding cell space..."), 1.0,
                          lattice.runSettings().output);
    rebuildNodeCells(lattice.nodeArray(), lattice.nodeCells());
    if (!lattice.springCells()) lattice.springCellsSlot().reset(new SpringBucket);
    SpringBucket& springCells = *lattice.springCells();
    springCells.clear();
    springCells.fill(lattice.springs(), *lattice.nodeCells(), lattice.nodeArray(),
                     model.geometry().resolution * model.springModel().springSearchFactor, true, lattice.runControl());
    // A built zone grid lists deleted springs and old node numbers; in the
    // model build there is none yet.
    if (deleted && current->zoneGrid().zoneCount() > 0)
        removal::rebuildZoneGrid(*current, lattice.runSettings().modelData);
}

} // namespace morvellattice
