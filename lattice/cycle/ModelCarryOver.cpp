// Carrying a model over onto a newly generated lattice: closest old nodes
// per octant, inverse-distance interpolation of their total displacements,
// re-creation of the fluid elements and borehole nodes, and the move of the
// run state.

#include "cycle/ModelCarryOver.h"

#include "assembly/Global.h"

#include "assembly/Lattice.h"
#include "assembly/ModelTransferStages.h"
#include "cells/NodeBucket.h"
#include "core/NeighboringNode.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/ProgressReporter.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/StagePumping.h"
#include "history/HistContainer.h"
#include "mechanics/CrackTransfer.h"
#include "mechanics/LatticeServices.h"
#include "mechanics/SetupPasses.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

constexpr int searchCapacity = 100000;   // old nodes per range search
constexpr double searchHalfWidth = 1.05; // in resolutions
constexpr double maxWeight = 1e4;        // 1 / distance, capped (coincident nodes)
constexpr double outlierRatio = 5.0;     // |d| / |mean| above this is left out

[[noreturn]] void bufferOverflow() { throw Exception("'createClosetNeighborList()' buffer overflow!"); }

// Shared by the chunks of one neighbour-list build; each participant has
// its own search buffer.
struct NeighborBuild {
    NodeArray::iterator newBegin;
    const NodeBucket* oldCells = nullptr;
    const NodeArray* oldNodes = nullptr;
    NeighborLists* lists = nullptr;
    double halfWidth = 0.0;
    std::vector<std::vector<int>> buffers; // one per participant
};

bool byDistance(const NeighboringNode& a, const NeighboringNode& b) { return a.distance() < b.distance(); }

void buildNeighborChunk(NodeArray::iterator& first, NodeArray::iterator& last, uint32_t threadNumber, uint32_t,
                        void* data) {
    NeighborBuild& build = *static_cast<NeighborBuild*>(data);
    int* const found = build.buffers[threadNumber].data();
    Node* const* const oldNodes = build.oldNodes->data();
    const int64_t oldCount = int64_t(build.oldNodes->size());

    for (NodeArray::iterator it = first; it != last; ++it) {
        const Node* n = *it;
        if (!n) continue;
        int count = 0;
        try {
            count = build.oldCells->findNodesInRange(*build.oldNodes, 0.0, n->pos(), build.halfWidth, found,
                                                     searchCapacity);
        } catch (const Exception&) {
            // The cell space refuses to write past the buffer: more than it holds.
            bufferOverflow();
        }
        if (count >= searchCapacity) bufferOverflow();

        QVector<NeighboringNode>& list = (*build.lists)[size_t(it - build.newBegin)];
        NeighboringNode* octants = list.data();
        // Keep the closest old node of each octant within the search cube;
        // the first found wins a tie. The cube test drops what the cells
        // return beyond it, above all the boundary layer that answers for a
        // node outside the old grid.
        const double w = build.halfWidth;
        for (int k = 0; k < count; ++k) {
            const int32_t index = found[k];
            if (index < 0 || index >= oldCount) continue;
            const Node* o = oldNodes[index];
            if (!o) continue;
            const DVect3 offset = o->pos() - n->pos();
            if (!(std::fabs(offset.x()) <= w && std::fabs(offset.y()) <= w && std::fabs(offset.z()) <= w)) continue;
            const double distance = offset.mag();
            NeighboringNode& entry = octants[neighborOctant(n->pos(), o->pos())];
            if (distance < entry.distance()) entry = NeighboringNode(uint64_t(index), distance);
        }
        std::stable_sort(list.begin(), list.end(), byDistance);
    }
}

// Clears the model-ready flag and puts the previous value back on every exit.
class NotReadyScope {
public:
    explicit NotReadyScope(Global& global) : global_(global), previous_(global.isModelReady()) {
        global_.setModelReady(false);
    }
    ~NotReadyScope() { global_.setModelReady(previous_); }
    NotReadyScope(const NotReadyScope&) = delete;
    NotReadyScope& operator=(const NotReadyScope&) = delete;

private:
    Global& global_;
    bool previous_;
};

Lattice& latticeOf(const Global& global, const char* caller) {
    Lattice* lattice = global.L();
    if (!lattice) throw Exception("%1: the model has no lattice", caller);
    return *lattice;
}

} // namespace

void ModelCarryOver::createClosetNeighborList(NeighborLists& lists, const Lattice& oldLattice) {
    NodeArray& nodes = latticeOf(model_, "createClosetNeighborList()").nodeArray();
    const NodeBucket* oldCells = oldLattice.nodeCells();
    if (!oldCells || !oldCells->hasCells())
        throw Exception("createClosetNeighborList(): the old lattice has no node cell space");

    lists.clear();
    lists.resize(nodes.size());
    for (QVector<NeighboringNode>& list : lists)
        list.resize(8);
    if (nodes.empty()) return;

    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    const uint32_t participants = pool ? pool->getNumberOfThreads() + 1 : 1;
    NeighborBuild build;
    build.newBegin = nodes.begin();
    build.oldCells = oldCells;
    build.oldNodes = &oldLattice.nodeArray();
    build.lists = &lists;
    build.halfWidth = searchHalfWidth * model_.geometry().resolution;
    build.buffers.assign(participants, std::vector<int>(size_t(searchCapacity)));
    nodes.run(&buildNeighborChunk, &build, true, pool);
}

void ModelCarryOver::interpolateDisplacements(const Grid&, const NodeArray& oldArray, const NeighborLists& lists) {
    NodeArray& nodes = latticeOf(model_, "interpolateDisplacements()").nodeArray();
    const size_t count = nodes.size();
    if (lists.size() != count)
        throw Exception("interpolateDisplacements(): %1 neighbour lists for %2 nodes", int64_t(lists.size()),
                        int64_t(count));

    Node* const* const oldNodes = oldArray.data();
    const uint64_t oldCount = uint64_t(oldArray.size());
    auto oldNode = [&](const NeighboringNode& entry) -> const Node* {
        return entry.neighbour() < oldCount ? oldNodes[entry.neighbour()] : nullptr;
    };

    ProgressReporter progress(QStringLiteral("Displacement interpolation"), double(count), model_.output());
    const size_t reportEvery = std::max<size_t>(1, count / 10);
    for (size_t i = 0; i < count; ++i) {
        Node* n = nodes[i];
        if (n) {
            const QVector<NeighboringNode>& list = lists[i];
            // Plain mean m of the neighbours' total displacements.
            DVect3 mean;
            int valid = 0;
            for (const NeighboringNode& entry : list) {
                if (const Node* o = oldNode(entry)) {
                    mean += o->totalDisp();
                    ++valid;
                }
            }
            if (valid > 0) mean /= double(valid);
            const double meanMagnitude = mean.mag();

            // u = sum(w d) / sum(w), w = min(1 / distance, 1e4), without loose
            // nodes and outliers |d| > 5 |m|.
            DVect3 weighted;
            double weights = 0.0;
            for (const NeighboringNode& entry : list) {
                const Node* o = oldNode(entry);
                if (!o || o->loose()) continue;
                const DVect3& d = o->totalDisp();
                if (meanMagnitude > 0.0 && d.mag() / meanMagnitude > outlierRatio) continue;
                const double distance = entry.distance();
                const double w = distance > 0.0 ? std::min(1.0 / distance, maxWeight) : maxWeight;
                weighted += d * w;
                weights += w;
            }
            if (weights > 0.0) n->totalDisp() = weighted / weights;
        }
        if ((i + 1) % reportEvery == 0) progress.update(double(i + 1));
    }
}

void ModelCarryOver::recreateFluidJoints(Global& oldModel, ModelData*, bool flagA, bool flagB) {
    Lattice& lattice = latticeOf(model_, "recreateFluidJoints()");
    ProgressReporter progress(QStringLiteral("Recreating fluid joints"), 1.0, model_.output());
    lattice.crackTransfer().transferCracksFromOldModel(lattice, &model_, oldModel, flagA, flagB);
}

void ModelCarryOver::recreateBoreholeNodes() {
    ProgressReporter progress(QStringLiteral("Recreating borehole nodes"), 1.0, model_.output());
    if (!model_.boreholeNetwork() || !model_.fluidNetwork()) return;
    model_.boreholeNetwork()->resetConcentrationsFromClusters();
}

void ModelCarryOver::adaptResolution(const Grid& relaxationGrid, Global& oldModel, ModelData* data,
                                     const NeighborLists& lists) {
    NotReadyScope notReady(model_);
    Lattice& lattice = latticeOf(model_, "adaptResolution()");
    const Lattice& oldLattice = latticeOf(oldModel, "adaptResolution()");
    // A cancel seen by the polls is the caller's to act on after the sequence.
    interpolateDisplacements(relaxationGrid, oldLattice.nodeArray(), lists);
    model_.runControl().pollEvents();
    recreateFluidJoints(oldModel, data, false, false);
    model_.runControl().pollEvents();
    lattice.services().recomputeSpringForces(lattice.springs(), lattice.nodeArray(), lattice.runSettings().materials,
                                             model_);
    model_.runControl().pollEvents();
    recreateBoreholeNodes();
    model_.runControl().pollEvents();
    lattice.setupPasses().resetBulkModulus(lattice, model_);
    history::copyTensionEvents(lattice.acousticEmission(), oldLattice.acousticEmission(), true);
    model_.runControl().pollEvents();
}

void ModelCarryOver::replayInitialState(const Grid& relaxationGrid, Global& oldModel, ModelData* data,
                                        const NeighborLists& lists, bool flag) {
    NotReadyScope notReady(model_);
    Lattice& lattice = latticeOf(model_, "replayInitialState()");
    interpolateDisplacements(relaxationGrid, latticeOf(oldModel, "replayInitialState()").nodeArray(), lists);
    recreateFluidJoints(oldModel, data, true, flag);
    lattice.services().recomputeSpringForces(lattice.springs(), lattice.nodeArray(), lattice.runSettings().materials,
                                             model_);
    lattice.setupPasses().resetBulkModulus(lattice, model_);
}

void ModelCarryOver::transferState(Global& oldModel, bool moveHistories) {
    if (&oldModel == &model_) return;
    const Global::Clock& from = oldModel.clock();
    model_.clock().stepCount = from.stepCount;
    model_.clock().timeStep = from.timeStep;
    model_.clock().time = from.time;
    model_.clock().secondCarriedValue = from.secondCarriedValue;
    model_.clock().carriedCount = from.carriedCount;
    model_.clock().loopFactor = from.loopFactor;
    model_.clock().computedTimeStep = from.computedTimeStep;
    model_.clock().carriedValue = from.carriedValue;
    model_.clock().substepState = from.substepState;
    if (!moveHistories) return;

    model_.takeHistories(oldModel);
    // The new table keeps its own clusters and takes over which stages pump.
    StagePumping::copyActiveFlags(model_.stages(), oldModel.stages());
    // Thermal time already covered by conduction steps.
    if (model_.L() && oldModel.L()) model_.L()->statistics().stepClocks[3] = oldModel.L()->statistics().stepClocks[3];
    if (model_.histories()) history::attachAll(*model_.histories(), model_);
    // What the runs of the old model have delivered and booked counts on.
    if (model_.fluidNetwork() && oldModel.fluidNetwork()) {
        model_.fluidNetwork()->balance_ = oldModel.fluidNetwork()->balance_;
        model_.fluidNetwork()->meter_ = oldModel.fluidNetwork()->meter_;
    }
}

} // namespace morvellattice
