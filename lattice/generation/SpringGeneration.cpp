// Springs of the base lattice: one between every two nodes closer than the
// spring search radius.

#include "generation/SpringGeneration.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/BlockPass.h"
#include "core/ISpringModel.h"
#include "core/NodeArray.h"
#include "core/RunControl.h"
#include "core/SpringList.h"
#include "core/SpringModelLookup.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

namespace morvellattice {

namespace {

constexpr int candidateCapacity = 1000;
constexpr double coincidenceDistance = 1e-10; // m

// The neighbour search of spring generation, a pool region: participants
// claim blocks of consecutive nodes and list, node after node, the partners
// b > a that get a spring with a, in the order of the cell search. A block
// stops at its first fault (the one the serial walk meets first in it, a
// failure of the cell search kept to be raised), keeping the partners found
// before it. Reads only.
struct NeighbourSearch : morvel::ThreadObject {
    enum Fault : uint8_t { none, corruption, coincident, raised };
    struct Block {
        std::vector<int32_t> partners;
        std::vector<int32_t> partnerCount; // per node of the block
        Fault fault = none;
        std::exception_ptr failure; // raised by the cell search
    };

    const NodeBucket* cells = nullptr;
    const NodeArray* nodes = nullptr;
    const DVect3* position = nullptr;
    const uint8_t* excavated = nullptr;
    int64_t count = 0;
    int64_t blockNodes = 0;
    double radius = 0.0;
    std::vector<Block> blocks;
    std::atomic<int64_t> nextBlock{0};

    void run(uint32_t, uint32_t) override {
        int candidates[candidateCapacity];
        for (;;) {
            const int64_t k = nextBlock.fetch_add(1);
            if (k >= int64_t(blocks.size())) return;
            search(blocks[size_t(k)], k * blockNodes, std::min(count, (k + 1) * blockNodes), candidates);
        }
    }

    void search(Block& block, int64_t first, int64_t last, int* candidates) const {
        block.partners.clear();
        block.partnerCount.clear();
        block.fault = none;
        block.failure = nullptr;
        for (int64_t a = first; a < last; ++a) {
            const DVect3& pa = position[a];
            block.partnerCount.push_back(0);
            int found = 0;
            try {
                found = cells->findNodesInRange(*nodes, -1.0, pa, radius, candidates, candidateCapacity);
            } catch (...) {
                block.fault = raised;
                block.failure = std::current_exception();
                return;
            }
            if (found > candidateCapacity - 1) {
                block.fault = corruption;
                return;
            }
            for (int c = 0; c < found; ++c) {
                const int64_t b = candidates[c];
                if (b <= a) continue; // each pair once, from its lower index
                if (b >= count) {
                    block.fault = corruption;
                    return;
                }
                // d = |p_b - p_a|; coincidence is tested before anything else
                const double d = (position[b] - pa).mag();
                if (d < coincidenceDistance) {
                    block.fault = coincident;
                    return;
                }
                if (!(d < radius)) continue;
                if (excavated[a] | excavated[b]) continue;
                block.partners.push_back(int32_t(b));
                ++block.partnerCount.back();
            }
        }
    }
};

void progress(morvel::IKernelOutput* output, int code, const QString& text) {
    if (output) output->progress(code, text);
}

} // namespace

SpringGeneration::Target SpringGeneration::Target::of(Lattice& lattice) {
    return {lattice.nodeArray(),
            lattice.nodeCells(),
            lattice.springs(),
            lattice.springCellsSlot(),
            lattice.statistics().nextSpringId,
            lattice.runSettings().modelData,
            lattice.runSettings().output,
            lattice.runControl()};
}

void SpringGeneration::addLatticeSprings(const Target& target, const Global& global) const {
    if (!target.nodeCells) throw Exception("Spring generation needs the node cell space to be set up first");

    progress(target.output, -1, QStringLiteral("Making lattice array: Adding springs between lattice nodes .. "));

    const double radius = global.geometry().resolution * global.springModel().springSearchFactor;
    target.nextSpringId = 1;
    ISpringModel* model = target.description ? SpringModelLookup::find(target.description->springModel) : nullptr;

    // Positions and excavation marks side by side: the search reads them
    // for about a hundred candidates per node.
    const NodeBucket& cells = *target.nodeCells;
    const int64_t count = int64_t(target.nodes.size());
    if (count > int64_t(std::numeric_limits<int32_t>::max()))
        throw Exception("Spring generation: the lattice has more nodes than 32-bit node indices hold");
    std::vector<DVect3> position(static_cast<size_t>(count));
    std::vector<uint8_t> excavated(static_cast<size_t>(count));
    runBlocks(size_t(count), blockFor(size_t(count)), [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            position[i] = target.nodes[i]->pos();
            excavated[i] = target.nodes[i]->hasState(Node::Excavated) ? 1 : 0;
        }
        return size_t(count);
    });

    // The search on the pool in blocks of nodes; the springs are then made
    // on this thread node after node, partner after partner, as one thread
    // searching alone would make them, and a fault is raised where that
    // walk would meet it.
    NeighbourSearch search;
    search.cells = &cells;
    search.nodes = &target.nodes;
    search.position = position.data();
    search.excavated = excavated.data();
    search.count = count;
    search.radius = radius;
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const int64_t participants = pool ? int64_t(pool->getNumberOfThreads()) + 1 : 1;
    search.blockNodes = participants > 1 ? std::clamp<int64_t>(count / (16 * participants), 64, 8192) : count;
    search.blocks.resize(count > 0 ? size_t((count + search.blockNodes - 1) / search.blockNodes) : 0);
    if (participants > 1 && search.blocks.size() > 1) {
        pool->runRegion(search);
    } else if (!search.blocks.empty()) {
        search.run(0, 1);
    }

    // The walk would stop at the first block with a fault (after making its
    // springs) or at the first cancel of its event checks, made here first.
    size_t faultBlock = search.blocks.size();
    for (size_t k = 0; k < search.blocks.size() && faultBlock == search.blocks.size(); ++k)
        if (search.blocks[k].fault != NeighbourSearch::none) faultBlock = k;
    const int64_t walked =
        faultBlock < search.blocks.size()
            ? int64_t(faultBlock) * search.blockNodes + int64_t(search.blocks[faultBlock].partnerCount.size())
            : count;
    int64_t madeNodes = walked; // nodes whose springs are made
    bool cancelled = false;
    int32_t lastPercent = 0;
    for (int64_t a = 0; a < walked; ++a) {
        const int32_t percent = int32_t((100 * (a + 1)) / count);
        if (percent <= lastPercent) continue;
        if (!target.run.pollEvents()) {
            madeNodes = a;
            cancelled = true;
            break;
        }
        progress(target.output, percent, QString());
        lastPercent = percent;
    }

    // The springs of those nodes, numbered in node and partner order, made
    // on the pool in the pool memory's order of a serial walk.
    std::vector<size_t> firstSpring(search.blocks.size() + 1, 0);
    for (size_t k = 0; k < search.blocks.size(); ++k) {
        const NeighbourSearch::Block& block = search.blocks[k];
        const int64_t first = int64_t(k) * search.blockNodes;
        size_t n = 0;
        for (size_t i = 0; i < block.partnerCount.size() && first + int64_t(i) < madeNodes; ++i)
            n += size_t(block.partnerCount[i]);
        firstSpring[k + 1] = firstSpring[k] + n;
    }
    const size_t made = firstSpring.back();
    std::vector<void*> memory(made);
    Spring::pool().allocMany(sizeof(SpringML), made, memory.data());
    const size_t firstEntry = target.springs.appendForMade(made);
    const int64_t firstId = target.nextSpringId;
    runBlocks(search.blocks.size(), 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const NeighbourSearch::Block& block = search.blocks[k];
            const int32_t* partner = block.partners.data();
            const int64_t first = int64_t(k) * search.blockNodes;
            size_t j = firstSpring[k];
            for (size_t i = 0; j < firstSpring[k + 1]; ++i)
                for (int32_t c = 0; c < block.partnerCount[i]; ++c, ++j) {
                    SpringML* spring = target.springs.makeAt(firstEntry + j, memory[j]);
                    spring->id_ = firstId + int64_t(j);
                    spring->setEnd1(first + int64_t(i));
                    spring->setEnd2(*partner++);
                }
        }
        return search.blocks.size();
    });
    target.springs.endMade(firstEntry, made);
    target.nextSpringId = firstId + int64_t(made);
    // A plug-in's states are made in spring order on this thread.
    if (model)
        for (size_t j = 0; j < made; ++j) {
            SpringML* spring = target.springs[firstEntry + j];
            spring->setSpringModel(model);
            spring->setModelState(model->createSpringState());
        }
    if (cancelled) {
        target.springs.resetChunks();
        throw InterruptException("Cancel by user!");
    }
    if (faultBlock < search.blocks.size()) {
        target.springs.resetChunks();
        const NeighbourSearch::Block& block = search.blocks[faultBlock];
        if (block.fault == NeighbourSearch::raised) std::rethrow_exception(block.failure);
        if (block.fault == NeighbourSearch::coincident) throw Exception("Coincident nodes!");
        throw Exception("A model corruption has occurred!");
    }
    target.springs.resetChunks();

    if (!target.springCells) target.springCells.reset(new SpringBucket);
    target.springCells.get()->fill(target.springs, cells, target.nodes, radius, true, target.run);
    progress(target.output, 101, QString());
}

} // namespace morvellattice
