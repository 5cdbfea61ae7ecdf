#pragma once
// Test and benchmark support: builds a fluid network by hand, joints the
// caller made (on springs of its own lattice) and pipes between them,
// without the lattice geometry and cell space the network's own growth
// (FluidJoint::createFJoints, createFJoint) needs. A run never uses it.

#include "fluid/FluidJoint.h"

namespace morvellattice {

class FluidNetworkBuilder {
public:
    explicit FluidNetworkBuilder(FluidJoint& network) : network_(network) {}

    // Appends joint, which the network then owns (number and values are the
    // caller's); the chunk plan is dropped.
    FJoint& append(FJoint* joint);
    // A pipe between first and second numbered by the network
    // (FluidJoint::makePipe), in both joints' pipe sets.
    Pipe& connect(FJoint& first, FJoint& second);
    // Takes joint out of the joints, not deleted (the caller's again), or
    // puts with (which the network then owns) in its place: a network whose
    // joints changed behind the passes' back. Nothing for a joint the
    // network does not hold.
    void detach(FJoint& joint);
    void replace(FJoint& joint, FJoint* with);
    // A joint's pipe set changed behind the network's back, for the checks
    // that refuse a damaged set: pipe (null too) added, pipe taken out,
    // every entry dropped.
    static void linkPipe(FJoint& joint, Pipe* pipe);
    static void unlinkPipe(FJoint& joint, const Pipe* pipe);
    static void clearPipes(FJoint& joint);
    // Both sequences' process domain (null: none).
    void setOwner(morvelxd::IMPIDomain* domain);

private:
    FluidJoint& network_;
};

} // namespace morvellattice
