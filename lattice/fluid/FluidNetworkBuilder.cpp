/*
 * Edits a fluid network's joint array, pipes and process domain directly, without the network's
 * own growth. Taking out or swapping a joint matches it by address and then drops the chunk plan.
 */
#include "fluid/FluidNetworkBuilder.h"

#include <algorithm>

namespace morvellattice {

FJoint& FluidNetworkBuilder::append(FJoint* joint) {
    network_.fjoints_.add(joint);
    return *joint;
}

Pipe& FluidNetworkBuilder::connect(FJoint& first, FJoint& second) {
    Pipe* pipe = network_.makePipe(first, second);
    // Both ends get the pipe, so either joint reaches it through its own set.
    first.linkPipe(*pipe);
    second.linkPipe(*pipe);
    return *pipe;
}

void FluidNetworkBuilder::detach(FJoint& joint) {
    FJointArray& joints = network_.fjoints_;
    const auto it = std::find(joints.begin(), joints.end(), &joint);
    // An unknown joint returns here, before the chunk plan is touched.
    if (it == joints.end()) return;
    joints.erase(it);
    joints.resetChunks();
}

void FluidNetworkBuilder::replace(FJoint& joint, FJoint* with) {
    FJointArray& joints = network_.fjoints_;
    const auto it = std::find(joints.begin(), joints.end(), &joint);
    if (it == joints.end()) return;
    *it = with;
    // Only the array slot changes: the old joint's pipes are not handed to the new one.
    joints.resetChunks();
}

void FluidNetworkBuilder::linkPipe(FJoint& joint, Pipe* pipe) { joint.pipes_.insert(pipe); }

void FluidNetworkBuilder::unlinkPipe(FJoint& joint, const Pipe* pipe) { joint.pipes_.erase(pipe); }

void FluidNetworkBuilder::clearPipes(FJoint& joint) { joint.pipes_.clear(); }

void FluidNetworkBuilder::setOwner(morvelxd::IMPIDomain* domain) {
    network_.fjoints_.setOwner(domain);
    network_.pipes_.setOwner(domain);
}

} // namespace morvellattice
