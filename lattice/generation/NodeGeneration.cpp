// Base nodes of the lattice: replicas of the periodic brick tiled over the
// model.

#include "generation/NodeGeneration.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/BlockPass.h"
#include "core/DebugTrace.h"
#include "generation/CADExclude.h"
#include "generation/ExcludeContainer.h"
#include "generation/ExclusionRegions.h"
#include "generation/Pbrick.h"
#include "generation/ReplicaProgress.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <vector>

namespace morvellattice {

namespace {

bool finite(const DVect3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

bool insideClosed(const DVect3& p, const DVect3& lo, const DVect3& hi) {
    return p.x() >= lo.x() && p.x() <= hi.x() && p.y() >= lo.y() && p.y() <= hi.y() && p.z() >= lo.z() &&
           p.z() <= hi.z();
}

} // namespace

NodeGeneration::Target NodeGeneration::Target::of(Lattice& lattice) {
    return {lattice.nodeArray(), lattice.nodeCells(), lattice.nodeBrick(), lattice.runSettings().output,
            lattice.runControl()};
}

void NodeGeneration::createNodesFromBricks(Lattice& lattice, const Global& global, int32_t material,
                                           double scale) const {
    morvel::IKernelOutput* const output = lattice.runSettings().output;
    const bool voronoi = global.geometry().useVoronoi;
    DVect3 boxMin = global.geometry().outerMin;
    DVect3 boxMax = global.geometry().outerMax;
    if (voronoi) {
        const Global::Range* g = global.geometry().exclusionBox;
        boxMin = DVect3(g[0].min, g[1].min, g[2].min);
        boxMax = DVect3(g[0].max, g[1].max, g[2].max);
    }
    const DVect3& extentMin = global.geometry().modelMin;
    const DVect3& extentMax = global.geometry().modelMax;

    if (!lattice.nodeCells()) throw Exception("Node generation needs the node cell space to be set up first");
    if (!(std::isfinite(scale) && scale > 0.0))
        throw Exception("Node generation needs a positive length scale, not %1", scale);
    if (!finite(boxMin) || !finite(boxMax) || !finite(extentMin) || !finite(extentMax))
        throw Exception("Node generation needs a finite model box");

    // Replica counts: floor(length / edge) + 1 per axis.
    const DVect3 edge = lattice.nodeBrick().header.edge() * scale;
    int64_t n[3];
    for (int a = 0; a < 3; ++a) {
        const double count = std::floor((boxMax[a] - boxMin[a]) / edge[a]) + 1.0;
        if (!(edge[a] > 0.0) || !std::isfinite(count) || count > double(INT32_MAX))
            throw Exception("Node generation: the brick edge %1 m does not tile the model box of %2 m", edge[a],
                            boxMax[a] - boxMin[a]);
        n[a] = int64_t(count);
    }
    const int64_t total = n[0] * n[1] * n[2];
    DebugTrace::print(output, QString::asprintf(" Creating multiple replicas of pbrick: %lld %lld %lld = %lld\n",
                                                (long long)n[0], (long long)n[1], (long long)n[2], (long long)total));

    // Springs join nodes by index; none may outlive the nodes it joins.
    if (lattice.springCells()) lattice.springCells()->clear();
    if (!lattice.springs().empty()) lattice.destroySprings();
    lattice.destroyNodes();
    lattice.progress(output, -1, QStringLiteral("Making lattice array: Creating model from pbricks .. "));

    const DVect3 origin = boxMin - lattice.nodeBrick().header.lower() * scale;
    const PbrickNode* records = lattice.nodeBrick().nodes.data();
    const size_t recordCount = lattice.nodeBrick().nodes.size();

    // The walk's event checks first: a cancel at the check of replica r
    // keeps the nodes of the replicas before r, as the walk would.
    ReplicaProgress walk(output, lattice.runControl(), total);
    int64_t walked = 0;
    std::exception_ptr cancel;
    try {
        for (; walked < total; ++walked)
            walk.nextReplica();
    } catch (...) {
        cancel = std::current_exception();
    }

    // The replicas (i, j, k), k innermost, in blocks of consecutive ones on
    // the pool: each block lists the nodes it keeps in the walk's order and
    // stops at its first failure. A CAD region keeps the normal of the last
    // point it tested, so with one the blocks run in order on this thread.
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const int64_t participants = pool ? int64_t(pool->getNumberOfThreads()) + 1 : 1;
    bool ordered = participants == 1;
    if (const ExcludeContainer* list = global.excludes())
        for (const Exclude* region = list->head(); region && !ordered; region = region->next)
            ordered = dynamic_cast<const CADExclude*>(region) != nullptr;
    const int64_t blockReplicas =
        ordered ? std::max<int64_t>(walked, 1) : std::clamp<int64_t>(walked / (16 * participants), 1, 4096);
    struct Placed {
        DVect3 position;
        uint64_t state;
    };
    struct Block {
        std::vector<Placed> nodes;
        std::exception_ptr failure;
    };
    std::vector<Block> blocks(size_t((walked + blockReplicas - 1) / blockReplicas));
    const int64_t perPlane = n[1] * n[2];
    const auto place = [&](Block& block, int64_t from, int64_t to) {
        try {
            for (int64_t q = from; q < to; ++q) {
                const int64_t i = q / perPlane, j = (q / n[2]) % n[1], k = q % n[2];
                const DVect3 shift = origin + DVect3(double(i) * edge.x(), double(j) * edge.y(), double(k) * edge.z());
                for (size_t r = 0; r < recordCount; ++r) {
                    if (!records[r].placedInReplica(i, j, k, n)) continue;

                    // P = origin + record position x scale + replica offset
                    const DVect3 p = shift + records[r].position() * scale;
                    uint64_t state = 0;
                    if (ExclusionRegions::isExcluded(global, p, state, 1.0, nullptr, true)) continue;
                    const bool inside = insideClosed(p, extentMin, extentMax);
                    if (!voronoi && !inside) continue;
                    if (!inside) state |= Node::bit(Node::OutsideInnerBox);
                    block.nodes.push_back({p, state});
                }
            }
        } catch (...) {
            block.failure = std::current_exception();
        }
    };
    runBlocks(blocks.size(), ordered ? blocks.size() : 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b) {
            const int64_t first = int64_t(b) * blockReplicas;
            place(blocks[b], first, std::min(walked, first + blockReplicas));
        }
        return blocks.size();
    });

    // The nodes up to the first failure, numbered in the walk's order and
    // made on the pool in the pool memory's order of the walk.
    size_t usedBlocks = 0;
    std::vector<size_t> firstNode(1, 0);
    for (const Block& block : blocks) {
        firstNode.push_back(firstNode.back() + block.nodes.size());
        ++usedBlocks;
        if (block.failure) break;
    }
    const size_t made = firstNode.back();
    std::vector<void*> memory(made);
    Node::pool().allocMany(sizeof(Node), made, memory.data());
    const size_t firstEntry = lattice.nodeArray().appendForMade(made);
    NodeStore& store = lattice.nodeArray().store();
    runBlocks(usedBlocks, 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b) {
            size_t e = firstNode[b];
            for (const Placed& placed : blocks[b].nodes) {
                const size_t slot = firstEntry + e;
                lattice.nodeArray().makeAt(slot, memory[e]);
                store.position[slot] = placed.position;
                store.state[slot].word = placed.state;
                store.state[slot].material = material;
                ++e;
            }
        }
        return usedBlocks;
    });
    if (usedBlocks > 0 && blocks[usedBlocks - 1].failure) {
        lattice.nodeArray().resetChunks();
        std::rethrow_exception(blocks[usedBlocks - 1].failure);
    }
    if (cancel) {
        lattice.nodeArray().resetChunks();
        std::rethrow_exception(cancel);
    }
    lattice.nodeArray().resetChunks();
    // Two items of the debug stream, separated by a blank.
    DebugTrace::print(output, QStringLiteral("Number of nodes   = ") + QLatin1Char(' ') +
                                  QString::number(qulonglong(lattice.nodeArray().size())));
    lattice.progress(output, 101, QString());

    const size_t count = lattice.nodeArray().size();
    if (count > size_t(INT32_MAX))
        throw Exception("Node generation made %1 nodes, more than the node cell space can index", int64_t(count));
    lattice.nodeCells()->fillWith(lattice.nodeArray());
}

} // namespace morvellattice
