/*
 * Sets up and tears down the network's storage, appends pipes and groups to it, and keeps the
 * numbers by which pipes refer to joints consistent. Joints, pipes and groups are held by raw
 * pointers, which the destructor deletes. makePipe copies its ends' numbers into the pipe, so
 * renumber has to rewrite both the joints and those copies. The passes here walk the containers in
 * order on the calling thread, except the rock temperature pass, which hands chunks to the pool.
 */
#include "fluid/FluidJoint.h"

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"

#include "core/MpiReduce.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>

namespace morvellattice {

namespace {

// Passes over fewer fluid elements stay on the calling thread.
constexpr uint64_t serialPassBelow = 2048;

// Built from the position because seq_ comes from a per-process counter and cannot identify a
// joint to another process; -1 stands for a missing end.
int64_t positionKey(const morvelxd::IMPIDomain& domain, const FJoint* joint) {
    if (!joint) return -1;
    const double p[3] = {joint->position_.x(), joint->position_.y(), joint->position_.z()};
    return domain.cellKeyOfPoint(p);
}

template <typename T> T* elementAt(const std::vector<T*>& v, uint64_t index) {
    if (index >= uint64_t(v.size())) throw std::out_of_range("invalid vector subscript");
    return v[size_t(index)];
}

} // namespace

FluidJoint::FluidJoint() : cellSpace_(std::make_unique<FJointCellSpace>(*this)) {
    // The mask belongs to the class, not to one network: bits left by an earlier network would
    // disagree with coldGroupsEverywhere_, which starts at 0.
    FJoint::groupsAtBirth().store(0);
    morvelxd::IMPIDomain* domain = splitDomain();
    fjoints_.setChunkSize(chunkSize);
    pipes_.setChunkSize(chunkSize);
    fjoints_.setSerialBelow(serialPassBelow);
    pipes_.setSerialBelow(serialPassBelow);
    fjoints_.setOwner(domain);
    pipes_.setOwner(domain);
    if (domain && mpiAvailable()) {
        mpiCheck(MPI_Type_contiguous(4, MPI_DOUBLE, &mpiDoubleBlock_), "MPI_Type_contiguous");
        mpiCheck(MPI_Type_commit(&mpiDoubleBlock_), "MPI_Type_commit");
    }
}

FluidJoint::~FluidJoint() {
    FJoint::groupsAtBirth().store(0);
    // Must come before the joints are deleted, since it writes group_ in the members.
    deleteGroups();
    for (FJoint* joint : fjoints_)
        delete joint;
    fjoints_.clear();
    fjoints_.resetChunks();
    for (Pipe* pipe : pipes_)
        delete pipe;
    pipes_.clear();
    pipes_.resetChunks();
    cellSpace_.reset();
    if (mpiDoubleBlock_ != MPI_DATATYPE_NULL && mpiAvailable())
        MPI_Type_free(&mpiDoubleBlock_); // no throw here: a failed free leaks one datatype
}

void FluidJoint::ensureColdGroups(uint8_t mask) {
    // With mask 3 and coldGroupsEverywhere_ 1, missing is 2, so one group is made; a repeated call
    // finds 0 and skips the walk over the joints.
    const uint8_t missing = uint8_t(mask & ~coldGroupsEverywhere_);
    if (!missing) return;
    FJoint::groupsAtBirth().fetch_or(missing);
    for (FJoint* joint : fjoints_)
        if (joint) joint->makeColdGroups(missing);
    coldGroupsEverywhere_ |= missing;
}

// ---- IFJointContainer ----

const IFJoint* FluidJoint::getFJoint(uint64_t index) const { return elementAt(fjoints_, index); }

const IPipe* FluidJoint::getPipe(uint64_t index) const { return elementAt(pipes_, index); }

void FluidJoint::setSaturationAll(const double& saturation) {
    for (FJoint* joint : fjoints_)
        if (joint && !fjoints_.isGhost(joint) && joint->isOpen()) joint->saturation_ = saturation;
}

namespace {
void applyRockTemperatureChunk(LatticeVector<FJoint*>::iterator& first, LatticeVector<FJoint*>::iterator& last,
                               uint32_t, uint32_t, void* data) {
    auto& count = *static_cast<std::atomic<int64_t>*>(data);
    for (auto it = first; it != last; ++it) {
        FJoint* joint = *it;
        if (!joint || !joint->isOpen()) continue;
        joint->setTemperature(joint->spring_->temperatureValue());
        count.fetch_add(1);
    }
}
} // namespace

QString FluidJoint::applyRockTemperature() {
    std::atomic<int64_t> count{0};
    // count lives on this stack frame and is read next, so this relies on run returning after its
    // last chunk is done.
    fjoints_.run(&applyRockTemperatureChunk, &count, true, morvel::ThreadPool::global_);
    return QStringLiteral("Applied rock temperature to %L1 fluid nodes.").arg(qlonglong(count.load()));
}

// ---- Pipes ----

Pipe* FluidJoint::makePipe(FJoint& first, FJoint& second) {
    int64_t seq = nextPipeSeq();
    // Pulls a lagging counter forward: with a last pipe numbered 57 and 40 drawn, this pipe gets
    // 58 and the counter moves to 59.
    if (!pipes_.empty() && pipes_.back() && pipes_.back()->seq_ >= seq) {
        // Keep numbers above the last pipe's.
        seq = pipes_.back()->seq_ + 1;
        pipeSeqCounter_.store(int32_t(seq + 1));
    }
    Pipe* pipe = new Pipe(seq);
    pipe->setJoints(&first, &second);
    pipe->seq1_ = first.seq_;
    pipe->seq2_ = second.seq_;
    pipes_.add(pipe);
    return pipe;
}

void FluidJoint::refreshSpringStates() {
    for (FJoint* joint : fjoints_)
        if (joint) joint->springState_ = joint->springStateNow();
    for (Pipe* pipe : pipes_)
        if (pipe) pipe->refreshOpen();
}

void FluidJoint::registerPipe(Pipe& pipe) {
    morvelxd::IMPIDomain* domain = splitDomain();
    if (!domain) return;
    const int64_t global = domain->pairId(positionKey(*domain, pipe.fjoint1_), positionKey(*domain, pipe.fjoint2_));
    domain->registerPipe(pipe.seq_, global);
    if (morvelxd::IDomainInterComm* comm = defaultProcessCommunicator()) comm->addPipeToMaps(&pipe);
}

// ---- Excavation support ----

void FluidJoint::renumber() {
    // Each pipe end is translated by a single lookup of its old number. If joints 0, 2 and 3
    // remain, the map holds 2 to 1 and 3 to 2, so an end numbered 3 becomes 2 and is not carried
    // on to 1.
    std::map<int32_t, int64_t> renamed; // old number (32 bits) -> new
    for (size_t i = 0; i < fjoints_.size(); ++i) {
        FJoint* joint = fjoints_[i];
        if (!joint || joint->seq_ == int64_t(i)) continue;
        renamed[int32_t(joint->seq_)] = int64_t(i);
        joint->seq_ = int64_t(i);
    }
    int64_t largestPipe = -1;
    for (Pipe* pipe : pipes_) {
        if (!pipe) continue;
        auto a = renamed.find(int32_t(pipe->seq1_));
        if (a != renamed.end()) pipe->seq1_ = a->second;
        auto b = renamed.find(int32_t(pipe->seq2_));
        if (b != renamed.end()) pipe->seq2_ = b->second;
        largestPipe = std::max(largestPipe, pipe->seq_);
    }
    fjointSeqCounter_.store(int32_t(fjoints_.size()));
    // Pipes keep their numbers: the counter continues above the largest.
    pipeSeqCounter_.store(int32_t(std::max<int64_t>(int64_t(pipes_.size()), largestPipe + 1)));
}

void FluidJoint::reinsertCellSpace() {
    for (FJoint* joint : fjoints_)
        cellSpace_->add(joint);
}

// ---- Queries ----

Pipe* FluidJoint::findClosestPipe(const DVect3& point) const {
    Pipe* best = nullptr;
    double bestMeasure = std::numeric_limits<double>::max();
    for (Pipe* pipe : pipes_) {
        if (!pipe || !pipe->fjoint1_ || !pipe->fjoint2_) continue;
        if (pipes_.isGhost(pipe)) continue;
        // Mean squared distance to the two ends.
        const double m =
            0.5 * ((pipe->fjoint1_->position_ - point).mag2() + (pipe->fjoint2_->position_ - point).mag2());
        // The measure equals the squared distance to the pipe's midpoint plus a quarter of its
        // squared length, so length counts against a pipe: one of length 4 centred on the point
        // scores 4 and loses to one of length 0.2 whose midpoint is 1 away, which scores 1.01.
        if (m < bestMeasure) {
            bestMeasure = m;
            best = pipe;
        }
    }
    return best;
}

// ---- Groups ----

FJgroup* FluidJoint::createGroup() {
    FJgroup* group = new FJgroup();
    group->next_ = groups_;
    if (groups_) groups_->prev_ = group;
    groups_ = group;
    return group;
}

void FluidJoint::deleteGroups() {
    FJgroup* group = groups_;
    groups_ = nullptr;
    while (group) {
        FJgroup* next = group->next_;
        // The test on group_ leaves alone a joint that is listed here but points to another group.
        for (FJoint* joint : group->members())
            if (joint && joint->group_ == group) joint->group_ = nullptr;
        delete group;
        group = next;
    }
}

} // namespace morvellattice
