// Excavation and core removal, first half: the springs of the removed
// volume, the fluid joints on them and the pipes that touch those joints
// leave the lattice and the fluid network, the new wall is sealed and the
// spring cell space refilled. rebuildAfterExcavation follows at once.

#include "core/Global.h"
#include "core/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeInterface.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"
#include "generation/NodeBucket.h"
#include "generation/SpringBucket.h"
#include "history/FlowRateHist.h"
#include "history/HistContainer.h"
#include "history/SpringHistories.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"
#include "worrin/ThreadPool.h"

#include <QString>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace morvellattice {

namespace {

constexpr uint64_t excavated = Node::bit(Node::Excavated);
constexpr uint64_t impermeableArea = Node::bit(Node::ImpermeableArea);
constexpr size_t eventInterval = 10000;

// One phase on the kernel output: -1 with the title, then each percentage
// of the elements visited once it grows, 101 only where the phase closes.
class Phase {
public:
    Phase(morvel::IKernelOutput* sink, const char* title) : sink_(sink) {
        if (sink_) sink_->progress(-1, QString::fromLatin1(title));
        LatticeInterface::pollGuiEvents();
    }
    void update(size_t done, size_t total) {
        if (!sink_ || total == 0) return;
        const int p = int(uint64_t(done) * 100 / uint64_t(total));
        if (p <= percent_) return;
        percent_ = p;
        sink_->progress(p, QString());
    }
    void close() {
        if (sink_) sink_->progress(101, QString());
    }

private:
    morvel::IKernelOutput* sink_;
    int percent_ = -1;
};

const ISpring* key(const SpringML* s) { return static_cast<const ISpring*>(s); }
const IFJoint* key(const FJoint* j) { return static_cast<const IFJoint*>(j); }

// Lowers a node's intact count by one, never below 0.
void lowerIntactCount(Node& node) {
    int32_t* count = &node.connectionCount();
    int32_t c = __atomic_load_n(count, __ATOMIC_RELAXED);
    while (c > 0 && !__atomic_compare_exchange_n(count, &c, c - 1, false, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
    }
}

void buildNodeSpringMap(NodeSpringMap& map, const SpringList& springs, size_t nodeCount, Phase& phase) {
    map.offsets.assign(nodeCount + 1, 0);
    for (const SpringML* s : springs) {
        if (!s) continue;
        ++map.offsets[size_t(s->end1_) + 1];
        ++map.offsets[size_t(s->end2_) + 1];
    }
    for (size_t i = 0; i < nodeCount; ++i)
        map.offsets[i + 1] += map.offsets[i];
    map.springs.assign(size_t(map.offsets[nodeCount]), nullptr);
    std::vector<int64_t> cursor(map.offsets.begin(), map.offsets.end() - 1);
    const size_t total = springs.size();
    for (size_t i = 0; i < total; ++i) {
        phase.update(i, total);
        SpringML* s = springs[i];
        if (!s) continue;
        map.springs[size_t(cursor[size_t(s->end1_)]++)] = s;
        map.springs[size_t(cursor[size_t(s->end2_)]++)] = s;
    }
}

} // namespace

void Lattice::markImpermeableAroundNode(const NodeSpringMap& map, const SpringML& spring, int64_t node,
                                        int32_t& counter) {
    if ((nodes_[size_t(spring.end1_)]->state() & excavated) && (nodes_[size_t(spring.end2_)]->state() & excavated))
        return;
    if (node < 0 || size_t(node) >= map.nodeCount()) return;
    for (int64_t k = map.offsets[size_t(node)]; k < map.offsets[size_t(node) + 1]; ++k) {
        SpringML* s = map.springs[size_t(k)];
        FJoint* joint = s->fluidElement_;
        if (!joint) continue;
        // The wall holds its fluid at zero pressure.
        joint->pressureFree_ = false;
        joint->pressure_ = 0.0;
        nodes_[size_t(s->end1_)]->state() |= impermeableArea;
        nodes_[size_t(s->end2_)]->state() |= impermeableArea;
        ++counter;
    }
}

void Lattice::removeExcavatedElements(FluidJoint* network, HistContainer* histories, bool coreMode,
                                      RemovedSprings& removedSprings, RemovedFluidJoints& removedFluidJoints) {
    const char* op = "Lattice::removeExcavatedElements";
    const Global* model = Global::instance();
    if (!model) throw Exception("%1 needs a current model", op);
    if (!nodeCells_) throw Exception("%1 needs the node cell space", op);
    const size_t nodeCount = nodes_.size();
    const size_t springCount = springs_.size();
    // Every end index is checked before anything changes.
    for (const SpringML* s : springs_)
        if (s && (s->end1_ < 0 || s->end2_ < 0 || size_t(s->end1_) >= nodeCount || size_t(s->end2_) >= nodeCount ||
                  !nodes_[size_t(s->end1_)] || !nodes_[size_t(s->end2_)]))
            throw Exception("%1: spring %2 names an end node outside the lattice (%3, %4 of %5 nodes)", op, s->id_,
                            s->end1_, s->end2_, int64_t(nodeCount));

    const auto selected = [&](const SpringML& s) {
        if (coreMode) return s.hasFlag(Spring::CORE);
        return ((nodes_[size_t(s.end1_)]->state() | nodes_[size_t(s.end2_)]->state()) & excavated) != 0;
    };

    // The histories that watch a spring or a pipe.
    std::vector<SpringHist*> springHistories;
    std::vector<FlowRateHist*> flowRateHistories;
    if (histories)
        for (Hist_base* h = histories->firstHistory(); h; h = h->next()) {
            if (auto* f = dynamic_cast<FlowRateHist*>(h))
                flowRateHistories.push_back(f);
            else if (auto* s = dynamic_cast<SpringHist*>(h))
                springHistories.push_back(s);
        }

    // 1. The springs of every node.
    NodeSpringMap map;
    {
        Phase phase(output_, "Preparing to remove springs and fluid nodes.");
        buildNodeSpringMap(map, springs_, nodeCount, phase);
        phase.close();
    }

    // 2. The wall around the removed volume, and the intact counts of the
    // removed springs' ends.
    std::vector<uint8_t> removing(springCount, 0);
    {
        Phase phase(output_, "Excavation: Marking fluid nodes that will be deleted.");
        int32_t kept = 0;
        int32_t walls = 0;
        for (size_t i = 0; i < springCount; ++i) {
            if (i % eventInterval == 0) LatticeInterface::pollGuiEvents();
            phase.update(i, springCount);
            SpringML* s = springs_[i];
            if (!s) continue;
            if (!selected(*s)) {
                ++kept;
                continue;
            }
            removing[i] = 1;
            Node& a = *nodes_[size_t(s->end1_)];
            Node& b = *nodes_[size_t(s->end2_)];
            if (a.state() & excavated) markImpermeableAroundNode(map, *s, s->end1_, walls);
            if (b.state() & excavated) markImpermeableAroundNode(map, *s, s->end2_, walls);
            if (countsAsIntact(*s)) {
                lowerIntactCount(a);
                lowerIntactCount(b);
            }
        }
        nextSpringId_ = kept;
        phase.close();
    }

    // 3. The springs. Deletion waits until nothing compares against them.
    std::vector<SpringML*> keptSprings;
    std::vector<SpringML*> doomedSprings;
    {
        Phase phase(output_, "Excavation: Removing springs.");
        keptSprings.reserve(springCount);
        for (size_t i = 0; i < springCount; ++i) {
            phase.update(i, springCount);
            SpringML* s = springs_[i];
            if (!s) continue;
            if (removing[i]) {
                if (s->fluidElement_) removedFluidJoints.insert(key(s->fluidElement_));
                removedSprings.insert(key(s));
                doomedSprings.push_back(s);
                continue;
            }
            if (coreMode && s->hasFlag(Spring::LINER_SPRING) && s->fluidElement_) {
                removedFluidJoints.insert(key(s->fluidElement_));
                s->fluidElement_ = nullptr;
                s->jointProp_ = nullptr;
            }
            // Neighbourhoods list springs that may be gone.
            s->dropNeighbourhood();
            s->id_ = int64_t(keptSprings.size());
            keptSprings.push_back(s);
        }
        // A fluid joint whose spring goes goes with it, also when the spring
        // no longer points at it.
        if (network && !doomedSprings.empty())
            for (FJoint* j : network->fjoints_)
                if (j && j->spring_ && removedSprings.count(key(j->spring_))) removedFluidJoints.insert(key(j));

        // Every history bound to a removed spring, not only one of them.
        for (SpringHist* h : springHistories)
            if (h->spring() && removedSprings.count(key(h->spring()))) h->bindSpring(nullptr);
        // The latency list keeps its order.
        {
            QList<FailureRecord>& records = failureLatencyList_.records;
            for (auto it = records.begin(); it != records.end();) {
                if (it->spring && removedSprings.count(key(it->spring)))
                    it = records.erase(it);
                else
                    ++it;
            }
        }
        {
            QSet<SpringML*>& open = clusterSprings_.springs;
            for (auto it = open.begin(); it != open.end();) {
                if (removedSprings.count(key(*it)))
                    it = open.erase(it);
                else
                    ++it;
            }
        }
        brokenSprings_.erase(std::remove_if(brokenSprings_.begin(), brokenSprings_.end(),
                                            [&](const SpringML* s) { return removedSprings.count(key(s)) != 0; }),
                             brokenSprings_.end());
        for (SpringML* s : doomedSprings)
            delete s;

        springs_.clear();
        springs_.reserve(keptSprings.size());
        for (size_t i = 0; i < keptSprings.size(); ++i) {
            phase.update(i, keptSprings.size());
            springs_.push_back(keptSprings[i]);
        }
        springs_.resetChunks();
        indexSpringsById(int(keptSprings.size()));
        phase.close();
        LatticeInterface::pollGuiEvents();
    }

    // 4. The liner records.
    {
        Phase phase(output_, "Excavation: Removing springs inside liners.");
        const auto gone = [&](SpringML* s) { return removedSprings.count(key(s)) != 0; };
        for (size_t b = 0; b < boreholes_.size(); ++b) {
            phase.update(b, boreholes_.size());
            for (Borehole::LinerRecord& record : boreholes_[b]->linerRecords_) {
                record.innerSprings.erase(std::remove_if(record.innerSprings.begin(), record.innerSprings.end(), gone),
                                          record.innerSprings.end());
                record.intersectingSprings.erase(
                    std::remove_if(record.intersectingSprings.begin(), record.intersectingSprings.end(), gone),
                    record.intersectingSprings.end());
            }
        }
        phase.close();
        LatticeInterface::pollGuiEvents();
    }

    // 5 and 6. Pipes and fluid joints; deleted pipes leave the pipe sets of
    // their surviving ends before any of them is destroyed.
    if (network && !removedFluidJoints.empty()) {
        std::unordered_set<const Pipe*> deletedPipes;
        std::vector<Pipe*> doomedPipes;
        {
            Phase phase(output_, "Excavation: Removing pipes.");
            std::vector<Pipe*> kept;
            kept.reserve(network->pipes_.size());
            const size_t total = network->pipes_.size();
            for (size_t i = 0; i < total; ++i) {
                phase.update(i, total);
                Pipe* pipe = network->pipes_[i];
                if (!pipe) continue;
                const bool first = pipe->fjoint1_ && removedFluidJoints.count(key(pipe->fjoint1_));
                const bool second = pipe->fjoint2_ && removedFluidJoints.count(key(pipe->fjoint2_));
                if (!first && !second) {
                    kept.push_back(pipe);
                    continue;
                }
                deletedPipes.insert(pipe);
                doomedPipes.push_back(pipe);
            }
            // Such a history stays active and reads 0.
            for (FlowRateHist* h : flowRateHistories)
                if (h->pipe() && deletedPipes.count(h->pipe())) h->releasePipe();
            phase.close();
            network->pipes_.clear();
            network->pipes_.reserve(kept.size());
            for (Pipe* pipe : kept)
                network->pipes_.push_back(pipe);
            network->pipes_.resetChunks();
            LatticeInterface::pollGuiEvents();
        }

        Phase phase(output_, "Excavation: Removing fluid nodes.");
        std::vector<FJoint*> kept;
        std::vector<FJoint*> doomedJoints;
        kept.reserve(network->fjoints_.size());
        const size_t total = network->fjoints_.size();
        for (size_t i = 0; i < total; ++i) {
            phase.update(i, total);
            FJoint* joint = network->fjoints_[i];
            if (!joint) continue;
            if (removedFluidJoints.count(key(joint))) {
                doomedJoints.push_back(joint);
                continue;
            }
            for (auto it = joint->pipes_.begin(); it != joint->pipes_.end();)
                it = deletedPipes.count(*it) ? joint->pipes_.erase(it) : std::next(it);
            if (joint->upstream_ && removedFluidJoints.count(key(joint->upstream_))) joint->upstream_ = nullptr;
            kept.push_back(joint);
        }
        network->fjoints_.clear();
        network->fjoints_.reserve(kept.size());
        for (FJoint* joint : kept)
            network->fjoints_.push_back(joint);
        network->fjoints_.refreshChunks(true, morvel::ThreadPool::global_);
        for (Pipe* pipe : doomedPipes)
            delete pipe;
        for (FJoint* joint : doomedJoints)
            delete joint;
    }

    // 7. The spring cell space. A cancel is not acted on here: the caller
    // finishes the rebuild first and then ends the run.
    {
        Phase phase(output_, "Excavation: Recreating spring cell space");
        if (!springCells_) springCells_.reset(new SpringBucket);
        SpringBucket& cells = *springCells_.get();
        cells.clear();
        cells.fill(std::vector<Spring*>(), *nodeCells_.get(), nodes_,
                   model->state.resolution * model->state.springSearchFactor, true);
        for (size_t i = 0; i < springs_.size(); ++i) {
            if (i % eventInterval == 0) LatticeInterface::pollGuiEvents();
            cells.insert(springs_[i], nodes_);
        }
    }
}

} // namespace morvellattice
