// The shrink of the fluid network to this rank's process box.
#include "decomposition/MPIDomainSimple.h"
#include "decomposition/Retained.h"

#include "core/SpringList.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FJointCellSpace.h"
#include "fluid/FJointGroup.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"

#include "gorsk/Exception.h"

#include <QHash>

#include <algorithm>
#include <iostream>
#include <set>
#include <vector>

namespace morvelxd {

namespace {

// Removes the listed joints from a cluster's lists and path set.
void dropFromCluster(morvellattice::Clust& cluster, const std::set<const morvellattice::IFJoint*>& removed) {
    // The joints are compared by address and not dereferenced. This has to happen while they still
    // exist, since the cluster would otherwise keep pointers to deleted joints.
    for (QVector<morvellattice::IFJoint*>* list : {&cluster.fJointsIn_, &cluster.fJointsInOut_})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const morvellattice::IFJoint* j) { return removed.count(j) != 0; }),
                    list->end());
    for (auto it = cluster.fluidJointSet_.begin(); it != cluster.fluidJointSet_.end();)
        it = removed.count(*it) ? cluster.fluidJointSet_.erase(it) : std::next(it);
}

} // namespace

// Keeps joints in the groups own, local and ghost, and pipes as local and ghost, with the group
// limits as counters. Unlike the lattice nodes, the joints are not sorted afterwards: their new
// order is the order in which the passes find them.
void MPIDomainSimple::shrinkFluid(morvellattice::FluidJoint& network, const morvellattice::SpringList& springs,
                                  const std::vector<morvellattice::Clust*>& clusters, double margin) {
    using morvellattice::FJoint;
    using morvellattice::IFJoint;
    using morvellattice::Pipe;
    using morvellattice::SpringML;
    if (!initialized_) throw Exception("MPIDomainSimple::shrink: the process boxes are not set up");
    const morvellattice::FJointArray& joints = network.joints();
    const morvellattice::PipeArray& pipes = network.pipes();
    const double* ghostMargin = margin == 0.0 ? nullptr : &margin;
    const size_t jointCount = joints.size();
    const size_t pipeCount = pipes.size();

    // Positions by joint and by number; every pipe end must be a joint
    // here. Then every entity's classes. Nothing is written until every
    // rank's checks pass.
    QHash<const FJoint*, size_t> positionOf;
    // The id tables are keyed by the numbers in seq_, not by position. These two maps lead from
    // number to old position and are needed again after the network has been compacted.
    QHash<int64_t, size_t> positionOfSeq;
    QHash<int64_t, size_t> positionOfPipe;
    std::vector<size_t> end1(pipeCount), end2(pipeCount);
    std::vector<int8_t> pipeClass(pipeCount);      // no margin
    std::vector<int8_t> pipeGhostClass(pipeCount); // with the ghost margin, none when 0
    std::vector<int8_t> jointClass(jointCount);
    std::vector<int8_t> springClass(jointCount, 0);      // 0 when the spring is not in the list
    std::vector<int8_t> springGhostClass(jointCount, 0); // with the ghost margin
    std::vector<int8_t> jointGhostClass(jointCount, 0);
    // The positions come first, because a pipe can be tested only when all joints are known, and
    // the passes below use end1 and end2 as plain indices.
    checkOnEveryRank([&] {
        for (size_t j = 0; j < jointCount; ++j) {
            const FJoint* joint = joints[j];
            if (!joint) throw Exception("MPIDomainSimple::shrink (fluid logic): a null fluid joint at %1", qint64(j));
            // A repeated number would overwrite the earlier entry in the map, and two joints could
            // no longer be told apart when the id table is remapped.
            if (positionOfSeq.contains(joint->seq_))
                throw Exception("MPIDomainSimple::shrink (fluid logic): fluid joint number %1 is repeated",
                                qint64(joint->seq_));
            positionOf.insert(joint, j);
            positionOfSeq.insert(joint->seq_, j);
        }
        for (size_t p = 0; p < pipeCount; ++p) {
            const Pipe* pipe = pipes[p];
            if (!pipe || !positionOf.contains(pipe->fjoint1_) || !positionOf.contains(pipe->fjoint2_))
                throw Exception(
                    "MPIDomainSimple::shrink (fluid logic): pipe %1 does not join two joints of the network",
                    qint64(p));
            if (positionOfPipe.contains(pipe->seq_))
                throw Exception("MPIDomainSimple::shrink (fluid logic): pipe number %1 is repeated",
                                qint64(pipe->seq_));
            positionOfPipe.insert(pipe->seq_, p);
            end1[p] = positionOf.value(pipe->fjoint1_);
            end2[p] = positionOf.value(pipe->fjoint2_);
        }

        for (size_t p = 0; p < pipeCount; ++p) {
            pipeClass[p] = int8_t(isIn(pipes[p], nullptr, nullptr));
            pipeGhostClass[p] = int8_t(isIn(pipes[p], nullptr, ghostMargin));
            if (pipeGhostClass[p] < 1 || pipeGhostClass[p] > 3)
                throw Exception("MPIDomainSimple::shrink (fluid logic): error: Never should gone here");
        }
        for (size_t j = 0; j < jointCount; ++j) {
            const FJoint* joint = joints[j];
            jointClass[j] = int8_t(isIn(joint, nullptr, nullptr));
            const SpringML* spring = joint->spring_;
            const int64_t s = spring ? spring->id() : -1;
            // The id alone proves nothing: a spring dropped from the list may carry an id that now
            // belongs to another one, so the pointer is compared too. If it differs, the three
            // classes stay 0, and only the joint's own class or a pipe can keep it.
            if (s < 0 || uint64_t(s) >= springs.size() || springs[size_t(s)] != spring) continue;
            springClass[j] = int8_t(isIn(spring, nullptr, nullptr));
            springGhostClass[j] = int8_t(isIn(spring, nullptr, ghostMargin));
            jointGhostClass[j] = int8_t(isIn(joint, nullptr, ghostMargin));
        }
    });

    // Joint pass.
    Retained keptJoints(jointCount);
    auto ends = [&](size_t p, bool onlyOwn) {
        for (const size_t e : {end1[p], end2[p]})
            if (!onlyOwn || jointClass[e] == 1) keptJoints.retain(e);
    };
    // Example: pipe 4-1 of class 1, pipe 1-7 of class 2, joints 1, 2 and 4 of class 1, and joint 2
    // without a pipe. This pass keeps 4 and 1, the next adds 2, so ownJoints is 3; the far end 7
    // then makes localJoints 4.
    for (size_t p = 0; p < pipeCount; ++p)
        if (pipeClass[p] == 1)
            ends(p, false);
        else if (pipeClass[p] == 2)
            ends(p, true);
    // Own joints that no inner or boundary pipe reaches; they have to come in before ownJoints is
    // taken.
    for (size_t j = 0; j < jointCount; ++j)
        if (jointClass[j] == 1) keptJoints.retain(j);
    const int64_t ownJoints = keptJoints.count();
    for (size_t p = 0; p < pipeCount; ++p)
        if (pipeClass[p] == 2) ends(p, false);
    // A joint on a boundary spring is kept as local even if none of this rank's pipes ends in it.
    for (size_t j = 0; j < jointCount; ++j)
        if (springClass[j] == 2) keptJoints.retain(j);
    const int64_t localJoints = keptJoints.count();
    if (ghostMargin) {
        for (size_t p = 0; p < pipeCount; ++p)
            if (pipeGhostClass[p] == 3) ends(p, false);
        // Here the joint and its spring must both be of class 3 with the margin; joints at the
        // ends of ghost pipes are in already.
        for (size_t j = 0; j < jointCount; ++j)
            if (jointGhostClass[j] == 3 && springGhostClass[j] == 3) keptJoints.retain(j);
    }

    // Pipe pass: inner and boundary pipes, then those of class 3 (every
    // pipe passed the check, so none is dropped and every end is kept).
    Retained keptPipes(pipeCount);
    for (size_t p = 0; p < pipeCount; ++p)
        if (pipeClass[p] == 1 || pipeClass[p] == 2) keptPipes.retain(p);
    const int64_t localPipes = keptPipes.count();
    // Runs over all pipes; those retained above keep their places, so the rest follow behind
    // localPipes.
    for (size_t p = 0; p < pipeCount; ++p)
        keptPipes.retain(p);

    // The clusters drop the joints not kept; the network unlinks and
    // deletes them and compacts to the kept elements, numbered by position.
    std::set<const IFJoint*> removed;
    // Collected before the network shrinks, as the old positions and the joint pointers are valid
    // only until then.
    for (size_t j = 0; j < jointCount; ++j)
        if (!keptJoints.has(j)) removed.insert(joints[j]);
    if (!removed.empty())
        for (morvellattice::Clust* cluster : clusters)
            if (cluster) dropFromCluster(*cluster, removed);
    // The dropped joints are gone after this call, so the pointers in removed and positionOf must
    // not be followed any more. The code below uses only numbers and counts.
    network.shrinkTo(keptJoints.order(), keptPipes.order(), this);

    // The callback turns a joint number into its old position, which keptJoints then maps to the
    // new one. With numbers 10, 20, 30 at positions 0, 1, 2 and the kept order 2, 0, number 30
    // goes to 0 and number 10 to 1. An unknown number yields -1.
    keptJoints.remap(fjointTable_, [&](int64_t seq) { return int64_t(positionOfSeq.value(seq, size_t(-1))); });
    keptPipes.remap(pipeTable_, [&](int64_t seq) { return int64_t(positionOfPipe.value(seq, size_t(-1))); });
    setOwnFJointCount(ownJoints);
    setLocalFJointCount(localJoints);
    setLocalPipeCount(localPipes);

    // Both sums are collective and so precede the return of the other ranks.
    const int64_t totalPipes = sumAtRankZero(int64_t(pipes.size()));
    const int64_t totalJoints = sumAtRankZero(int64_t(joints.size()));
    if (getRank() != 0) return;
    std::cout << "\n Number of real Pipes = " << realPipeCount_
              << ",   number of real Fluid Joints = " << realFJointCount_ << "." << std::endl;
    std::cout << " Total pipes       = " << totalPipes
              << ",  extra pipes: (total-real)/real = " << percentBeyond(totalPipes, realPipeCount_) << "% ."
              << std::endl;
    // The absolute surplus is printed beside the percentage, which shows 0 for anything below one
    // percent.
    std::cout << " Total FJNodes         = " << totalJoints
              << ",        FJNodes R:(total-real)/real = " << percentBeyond(totalJoints, realFJointCount_)
              << "% ,   Total extra = " << totalJoints - realFJointCount_ << "." << std::endl;
}

} // namespace morvelxd
