/*
 * Takes removed springs, fluid joints and pipes out of the lists, sets, histories and records that
 * point at them, and deletes the pipes and fluid joints themselves. The removed springs decide
 * which fluid joints go, and those joints decide which pipes go. The passes share no state but the
 * two removal sets, which the caller fills once and hands to each pass. References are cleared
 * before the elements are destroyed where the pass must still read them; later passes compare
 * addresses only.
 */
#include "mechanics/ElementRemoval.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Borehole.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/PerforationClusters.h"
#include "fluid/Pipe.h"
#include "history/FlowRateHist.h"
#include "history/HistContainer.h"
#include "history/SpringHistories.h"
#include "history/StressHistories.h"
#include "zones/Grid.h"
#include "zones/IZoneExport.h"

#include "morvel/IKernelOutput.h"
#include "worrin/ThreadPool.h"

#include <QString>

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace morvellattice {

namespace removal {

namespace {

// The removal sets hold interface pointers, so an element pointer is converted to the same
// interface type before the lookup. Only the address counts, not the content of the element.
const ISpring* key(const SpringML* s) { return static_cast<const ISpring*>(s); }
const IFJoint* key(const FJoint* j) { return static_cast<const IFJoint*>(j); }

// Compares pointers without looking into the elements, so it also serves after they were deleted.
// The remaining entries keep their order.
template <typename T, typename Set> void dropListed(QVector<T*>& list, const Set& removed) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const T* e) { return removed.count(e) != 0; }), list.end());
}

} // namespace

// Events are pumped even with a null sink or a null title; these two only silence the opening
// message.
Phase::Phase(morvel::IKernelOutput* sink, const char* title, RunControl& run) : sink_(sink) {
    if (sink_ && title) sink_->progress(-1, QString::fromLatin1(title));
    run.pollEvents();
}

void Phase::close() {
    if (sink_) sink_->progress(101, QString());
}

// Needs no null check of its own, as update has already returned when there is no sink.
void Phase::report(int percent) { sink_->progress(percent, QString()); }

void addJointsOfRemovedSprings(const FluidJoint* network, const RemovedSprings& springs, RemovedFluidJoints& joints) {
    if (!network || springs.empty()) return;
    for (const FJoint* j : network->fjoints_)
        if (j && j->spring_ && springs.count(key(j->spring_))) joints.insert(key(j));
}

void dropSpringReferences(LatticeFailures& failures, PerforationClusters& clusters, HistContainer* histories,
                          const RemovedSprings& springs) {
    if (springs.empty()) return;
    // Every history bound to a removed spring, not only one of them.
    if (histories)
        for (Hist_base* h = histories->firstHistory(); h; h = h->next())
            if (auto* s = dynamic_cast<SpringHist*>(h))
                if (s->spring() && springs.count(key(s->spring()))) s->bindSpring(nullptr);
    // The predicate reads the spring pointer of each record; a record without a spring stays in
    // the list.
    QVector<LatticeFailureRecord>& records = failures.failureLatencyList.records;
    records.erase(
        std::remove_if(records.begin(), records.end(),
                       [&](const LatticeFailureRecord& r) { return r.spring && springs.count(key(r.spring)); }),
        records.end());
    clusters.dropOpenClusterSprings([&](const SpringML* s) { return springs.count(key(s)) != 0; });
    std::vector<SpringML*>& broken = failures.brokenSprings;
    broken.erase(
        std::remove_if(broken.begin(), broken.end(), [&](const SpringML* s) { return springs.count(key(s)) != 0; }),
        broken.end());
}

void dropLinerSprings(const LatticeWells& wells, const RemovedSprings& springs, Phase* phase) {
    const auto gone = [&](SpringML* s) { return springs.count(key(s)) != 0; };
    const size_t count = wells.boreholes.size();
    for (size_t b = 0; b < count; ++b) {
        // Stands before the empty check so that progress runs through the boreholes even when no
        // spring was removed. It reports the work done before this borehole: four boreholes give
        // 0, 25, 50 and 75, and the closing 101 is left to the caller.
        if (phase) phase->update(b, count);
        if (springs.empty()) continue;
        for (Borehole::LinerRecord& record : wells.boreholes[b]->linerRecords_) {
            record.innerSprings.erase(std::remove_if(record.innerSprings.begin(), record.innerSprings.end(), gone),
                                      record.innerSprings.end());
            record.intersectingSprings.erase(
                std::remove_if(record.intersectingSprings.begin(), record.intersectingSprings.end(), gone),
                record.intersectingSprings.end());
        }
    }
}

// Works in two passes: the pipes are sorted into kept and doomed first, because the joint pass
// needs the finished set of doomed pipes to clean the surviving joints. Null entries fall out of
// both lists on the way.
void deleteFluidElements(FluidJoint& network, HistContainer* histories, const RemovedFluidJoints& joints,
                         morvel::IKernelOutput* sink, const char* pipeTitle, const char* jointTitle, RunControl& run) {
    if (joints.empty()) return;
    std::unordered_set<const Pipe*> deletedPipes;
    std::vector<Pipe*> doomedPipes;
    {
        Phase phase(sink, pipeTitle, run);
        std::vector<Pipe*> kept;
        kept.reserve(network.pipes_.size());
        const size_t total = network.pipes_.size();
        for (size_t i = 0; i < total; ++i) {
            phase.update(i, total);
            Pipe* pipe = network.pipes_[i];
            if (!pipe) continue;
            // One removed end is enough to doom a pipe. If joint A is removed and joint B stays,
            // the pipe between them goes, and B drops it from its own pipe set in the joint pass
            // below.
            const bool first = pipe->fjoint1_ && joints.count(key(pipe->fjoint1_));
            const bool second = pipe->fjoint2_ && joints.count(key(pipe->fjoint2_));
            if (!first && !second) {
                kept.push_back(pipe);
                continue;
            }
            // The set answers the lookups by histories and joints; the vector keeps the pipes for
            // deletion in list order.
            deletedPipes.insert(pipe);
            doomedPipes.push_back(pipe);
        }
        // Such a history stays active and reads 0.
        if (histories && !deletedPipes.empty())
            for (Hist_base* h = histories->firstHistory(); h; h = h->next())
                if (auto* f = dynamic_cast<FlowRateHist*>(h))
                    if (f->pipe() && deletedPipes.count(f->pipe())) f->releasePipe();
        phase.close();
        network.pipes_.clear();
        network.pipes_.reserve(kept.size());
        for (Pipe* pipe : kept)
            network.pipes_.push_back(pipe);
        network.pipes_.resetChunks();
        run.pollEvents();
    }

    Phase phase(sink, jointTitle, run);
    std::vector<FJoint*> kept;
    std::vector<FJoint*> doomedJoints;
    kept.reserve(network.fjoints_.size());
    const size_t total = network.fjoints_.size();
    for (size_t i = 0; i < total; ++i) {
        phase.update(i, total);
        FJoint* joint = network.fjoints_[i];
        if (!joint) continue;
        if (joints.count(key(joint))) {
            doomedJoints.push_back(joint);
            continue;
        }
        // Erasing returns the next valid position, so the loop advances itself only when the pipe
        // is kept.
        for (auto it = joint->pipes_.begin(); it != joint->pipes_.end();)
            it = deletedPipes.count(*it) ? joint->pipes_.erase(it) : std::next(it);
        if (joint->upstream_ && joints.count(key(joint->upstream_))) joint->upstream_ = nullptr;
        kept.push_back(joint);
    }
    network.fjoints_.clear();
    network.fjoints_.reserve(kept.size());
    for (FJoint* joint : kept)
        network.fjoints_.push_back(joint);
    network.fjoints_.refreshChunks(true, morvel::ThreadPool::global_);
    // Destruction comes last, when the network's lists, the surviving joints and the flow-rate
    // histories no longer refer to these elements. Pipes go before joints, so both end joints
    // still exist while a pipe is destroyed.
    for (Pipe* pipe : doomedPipes)
        delete pipe;
    for (FJoint* joint : doomedJoints)
        delete joint;
}

// The springs and joints may already be deleted here, so their pointers serve as lookup keys and
// are not followed.
void dropClusterElements(const std::vector<Clust*>& clusters, const RemovedSprings& springs,
                         const RemovedFluidJoints& joints) {
    for (Clust* cluster : clusters) {
        dropListed(cluster->springsIn_, springs);
        dropListed(cluster->springsIntersect_, springs);
        dropListed(cluster->fJointsIn_, joints);
        dropListed(cluster->fJointsInOut_, joints);
        for (auto it = cluster->fluidJointSet_.begin(); it != cluster->fluidJointSet_.end();)
            it = joints.count(key(*it)) ? cluster->fluidJointSet_.erase(it) : std::next(it);
    }
}

void refreshNetworkAfterRemoval(Global& model, FluidJoint& network, const RemovedFluidJoints& joints) {
    if (!network.cellSpace_) network.cellSpace_.reset(new FJointCellSpace(network));
    network.cellSpace_->init(model);
    network.reinsertCellSpace();

    // The group removal takes an ordered set, so the keys are copied into one.
    std::set<const IFJoint*> removed(joints.begin(), joints.end());
    network.removeJointsFromGroups(removed);
    for (auto it = network.sink_.joints.begin(); it != network.sink_.joints.end();)
        it = joints.count(key(*it)) ? network.sink_.joints.erase(it) : std::next(it);
    // The step levels of thermal multistepping list the elements.
    if (!network.jointLevels_.empty() || !network.pipeLevels_.empty()) network.assignStepLevels();
    model.clearPipeIndex();
}

// Zone pointers do not survive the rebuild, so each stress history is remembered with the index of
// its zone, detached, and attached again afterwards. A history on zone 2 gets the new zone 2; if
// only two zones exist then, it stays without a zone.
void rebuildZoneGrid(Global& model, ModelData* description) {
    Grid& grid = model.zoneGrid();
    std::vector<std::pair<StressHist*, int32_t>> zoneOf;
    if (HistContainer* histories = model.histories())
        for (Hist_base* h = histories->firstHistory(); h; h = h->next())
            if (auto* s = dynamic_cast<StressHist*>(h)) {
                int32_t index = -1;
                // A history without a zone skips the search and keeps index -1, which the last
                // loop ignores. The grid's zone is cast to the interface the history holds, so
                // that both sides compare as the same pointer type.
                for (int32_t z = 0; z < grid.zoneCount() && s->zone(); ++z)
                    if (dynamic_cast<const IZoneExport*>(grid.zone(z)) == s->zone()) {
                        index = z;
                        break;
                    }
                zoneOf.emplace_back(s, index);
                s->setZone(nullptr);
            }
    if (description)
        model.buildZoneGrid(description);
    else
        grid.clear();
    for (const auto& [history, index] : zoneOf)
        if (index >= 0 && index < grid.zoneCount())
            history->setZone(dynamic_cast<const IZoneExport*>(grid.zone(index)));
}

} // namespace removal

} // namespace morvellattice
