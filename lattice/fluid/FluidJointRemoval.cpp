// Removal of joints and pipes from the network (excavation, core and
// loose-node removal) and its shrink to one process's share of a split run.

#include "fluid/FluidJoint.h"

#include "core/SpringML.h"

#include "worrin/ThreadPool.h"

#include <iterator>

namespace morvellattice {

namespace {

// The removal sets hold base-class pointers, so a joint is upcast before lookup and compared by
// the same address that was stored.
const IFJoint* key(const FJoint* j) { return static_cast<const IFJoint*>(j); }

} // namespace

// Splits pipes_ in two: a pipe with at least one end in joints is returned, the others stay in
// their old order, and null entries are dropped. Removing joint 2 from pipes 1-2, 2-3 and 3-4
// returns the first two and keeps 3-4. Nothing is deleted here: the returned pipes are still alive
// and still listed by their end joints until removeJoints gets them.
std::vector<Pipe*> FluidJoint::takePipesOf(const std::unordered_set<const IFJoint*>& joints,
                                           const RemovalProgress& progress) {
    std::vector<Pipe*> taken;
    std::vector<Pipe*> kept;
    kept.reserve(pipes_.size());
    const size_t total = pipes_.size();
    for (size_t i = 0; i < total; ++i) {
        // Called before each entry with its index, so three pipes report 0, 1 and 2 of 3 and never
        // 3 of 3.
        if (progress) progress(i, total);
        Pipe* pipe = pipes_[i];
        if (!pipe) continue;
        const bool first = pipe->fjoint1_ && joints.count(key(pipe->fjoint1_));
        const bool second = pipe->fjoint2_ && joints.count(key(pipe->fjoint2_));
        (first || second ? taken : kept).push_back(pipe);
    }
    pipes_.clear();
    pipes_.reserve(kept.size());
    for (Pipe* pipe : kept)
        pipes_.push_back(pipe);
    pipes_.resetChunks();
    return taken;
}

// Expects the pipes that takePipesOf returned for the same joints; it deletes them, so they must
// already be out of pipes_.
void FluidJoint::removeJoints(const std::unordered_set<const IFJoint*>& joints, const std::vector<Pipe*>& taken,
                              const RemovalProgress& progress) {
    const std::unordered_set<const Pipe*> takenSet(taken.begin(), taken.end());
    std::vector<FJoint*> kept;
    std::vector<FJoint*> doomed;
    kept.reserve(fjoints_.size());
    const size_t total = fjoints_.size();
    for (size_t i = 0; i < total; ++i) {
        if (progress) progress(i, total);
        FJoint* joint = fjoints_[i];
        if (!joint) continue;
        if (joints.count(key(joint))) {
            doomed.push_back(joint);
            continue;
        }
        // A kept joint at the far end of a taken pipe still lists that pipe, and must let go of it
        // before the pipe is deleted below.
        for (auto it = joint->pipes_.begin(); it != joint->pipes_.end();)
            it = takenSet.count(*it) ? joint->pipes_.erase(it) : std::next(it);
        if (joint->upstream_ && joints.count(key(joint->upstream_))) joint->upstream_ = nullptr;
        kept.push_back(joint);
    }
    fjoints_.clear();
    fjoints_.reserve(kept.size());
    for (FJoint* joint : kept)
        fjoints_.push_back(joint);
    fjoints_.refreshChunks(true, morvel::ThreadPool::global_);
    // Deletion comes last, once no kept joint refers to a taken pipe or a doomed joint.
    for (Pipe* pipe : taken)
        delete pipe;
    for (FJoint* joint : doomed)
        delete joint;
}

// Brings the structures that refer to joints from outside the joint array back in line with it.
// The sink filter compares addresses only and does not read the removed joints.
void FluidJoint::refreshAfterRemoval(const Global& model, const std::set<const IFJoint*>& removed) {
    if (!cellSpace_) cellSpace_.reset(new FJointCellSpace(*this));
    cellSpace_->init(model);
    reinsertCellSpace();
    removeJointsFromGroups(removed);
    for (auto it = sink_.joints.begin(); it != sink_.joints.end();)
        it = removed.count(*it) ? sink_.joints.erase(it) : std::next(it);
    // The step levels of thermal multistepping list the elements.
    if (!jointLevels_.empty() || !pipeLevels_.empty()) assignStepLevels();
}

// Both orders list old indices in their new sequence, and an index left out is deleted. With five
// joints and jointOrder {4, 1}, joint 4 becomes number 0, joint 1 becomes number 1, and 0, 2 and 3
// go. Indices must be in range and unique, and both ends of a kept pipe must be kept too.
void FluidJoint::shrinkTo(const std::vector<size_t>& jointOrder, const std::vector<size_t>& pipeOrder,
                          morvelxd::IMPIDomain* owner) {
    const size_t jointCount = fjoints_.size();
    const size_t pipeCount = pipes_.size();
    std::vector<char> jointKept(jointCount, 0), pipeKept(pipeCount, 0);
    for (const size_t j : jointOrder)
        jointKept[j] = 1;
    for (const size_t p : pipeOrder)
        pipeKept[p] = 1;

    // Unlink the dropped joints: spring, groups, sink, upstream links of
    // kept joints; then delete them. A dropped joint is in no kept pipe.
    std::set<const IFJoint*> removed;
    for (size_t j = 0; j < jointCount; ++j)
        if (!jointKept[j]) removed.insert(fjoints_[j]);
    if (!removed.empty()) {
        for (const IFJoint* gone : removed) {
            const FJoint* joint = static_cast<const FJoint*>(gone);
            // The spring's link is cleared only if it still points at this joint; a link to
            // another joint stays.
            if (joint->spring_ && joint->spring_->getFluidElement() == joint) joint->spring_->setFluidElement(nullptr);
        }
        removeJointsFromGroups(removed);
        for (auto it = sink_.joints.begin(); it != sink_.joints.end();)
            it = removed.count(*it) ? sink_.joints.erase(it) : std::next(it);
        for (FJoint* joint : fjoints_)
            if (joint->upstream_ && removed.count(joint->upstream_)) joint->upstream_ = nullptr;
    }

    // Compact: joints and pipes in their new order, numbered by position;
    // the pipe sets are ordered by pipe number, so they are refilled.
    std::vector<FJoint*> joints;
    // The orders index the old arrays, so the survivors are collected before anything is deleted
    // or cleared.
    joints.reserve(jointOrder.size());
    for (const size_t j : jointOrder)
        joints.push_back(fjoints_[j]);
    std::vector<Pipe*> pipes;
    pipes.reserve(pipeOrder.size());
    for (const size_t p : pipeOrder)
        pipes.push_back(pipes_[p]);
    for (size_t j = 0; j < jointCount; ++j)
        if (!jointKept[j]) delete fjoints_[j];
    for (size_t p = 0; p < pipeCount; ++p)
        if (!pipeKept[p]) delete pipes_[p];
    // Some of these sets still hold pointers to pipes deleted above; clearing drops them without
    // reading the pipes.
    for (FJoint* joint : joints)
        joint->pipes_.clear();
    fjoints_.clear();
    fjoints_.reserve(joints.size());
    for (FJoint* joint : joints) {
        joint->seq_ = int64_t(fjoints_.size());
        fjoints_.push_back(joint);
    }
    pipes_.clear();
    pipes_.reserve(pipes.size());
    for (Pipe* pipe : pipes) {
        pipe->seq_ = int64_t(pipes_.size());
        // The ends were renumbered in the loop before, so these are the new joint numbers.
        pipe->seq1_ = pipe->fjoint1_->seq_;
        pipe->seq2_ = pipe->fjoint2_->seq_;
        pipes_.push_back(pipe);
    }
    // A pipe's number must be final before it enters the sets, as changing it afterwards would
    // break their order.
    for (Pipe* pipe : pipes_) {
        pipe->fjoint1_->pipes_.insert(pipe);
        pipe->fjoint2_->pipes_.insert(pipe);
    }
    fjoints_.setOwner(owner);
    pipes_.setOwner(owner);
    fjoints_.resetChunks();
    pipes_.resetChunks();

    // What finds joints by place or by level lists them again.
    if (FJointCellSpace* cells = cellSpace_.get(); cells && cells->cellSize() > 0.0) {
        // The grid keeps its own cell size, origin and counts instead of being fitted to the model
        // again as in refreshAfterRemoval.
        cells->init(cells->cellSize(), cells->origin(), cells->nx(), cells->ny(), cells->nz());
        reinsertCellSpace();
    }
    if (!jointLevels_.empty() || !pipeLevels_.empty()) fileStepLevels();
    renumber(); // the joint and pipe counters continue above the new numbers
}

} // namespace morvellattice
