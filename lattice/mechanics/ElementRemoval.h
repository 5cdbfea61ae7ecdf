#pragma once
// The passes shared by every operation that deletes springs, fluid joints
// or pipes (excavation, core removal, loose-node removal): each structure
// that points at a deleted element drops it, so that nothing keeps a
// dangling pointer. The sets (ExcavationSets.h) are used as keys only, also
// after the elements are gone.
//
// Order for a deletion: addJointsOfRemovedSprings, dropSpringReferences and
// dropLinerSprings while the springs live, every kept spring's
// dropNeighbourhood, delete the springs, deleteFluidElements, then
// dropClusterElements, refreshNetworkAfterRemoval (after the network's
// renumber), AEContainer::removeSprings and rebuildZoneGrid.

// The standard sizes first: ExcavationSets.h does not include them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mechanics/ExcavationSets.h"

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class FluidJoint;
class Global;
class Clust;
class HistContainer;
class Lattice;
struct LatticeFailures;
struct LatticeWells;
class ModelData;
class PerforationClusters;
class RunControl;

namespace removal {

// One phase on the kernel output: -1 with the title, then each percentage
// of the elements visited once it grows, 101 only where the phase closes.
// Silent with a null sink. Opening a phase pumps run's events.
class Phase {
public:
    Phase(morvel::IKernelOutput* sink, const char* title, RunControl& run);
    void update(size_t done, size_t total) {
        if (!sink_ || total == 0) return;
        const int p = int(uint64_t(done) * 100 / uint64_t(total));
        if (p <= percent_) return;
        percent_ = p;
        report(p);
    }
    void close();

private:
    void report(int percent);
    morvel::IKernelOutput* sink_;
    int percent_ = -1;
};

// Adds to joints every fluid joint of network whose spring is in springs,
// also one its spring no longer points at. network may be null.
void addJointsOfRemovedSprings(const FluidJoint* network, const RemovedSprings& springs, RemovedFluidJoints& joints);

// Every spring history bound to a removed spring is unbound (and so
// inactive); the latency list (keeping its order), the open cluster springs
// and the broken list drop the removed springs. histories may be null.
void dropSpringReferences(LatticeFailures& failures, PerforationClusters& clusters, HistContainer* histories,
                          const RemovedSprings& springs);

// The liner records of every borehole drop the removed springs; phase (may
// be null) sees one step per borehole.
void dropLinerSprings(const LatticeWells& wells, const RemovedSprings& springs, Phase* phase);

// Deletes every pipe that touches a removed fluid joint, then the removed
// joints, each list keeping its order. A flow-rate history of a deleted pipe
// releases it and stays active (it reads 0); the kept joints forget the
// deleted pipes and a removed upstream joint. Deleted pipes leave the pipe
// sets of their surviving ends before any of them is destroyed. The titles
// name the two phases on sink; without a sink nothing is reported; run's
// events are pumped between the phases. Nothing without removed joints.
void deleteFluidElements(FluidJoint& network, HistContainer* histories, const RemovedFluidJoints& joints,
                         morvel::IKernelOutput* sink, const char* pipeTitle, const char* jointTitle, RunControl& run);

// The clusters' spring and fluid-joint lists and path sets drop the removed
// elements.
void dropClusterElements(const std::vector<Clust*>& clusters, const RemovedSprings& springs,
                         const RemovedFluidJoints& joints);

// After the network's renumber: its cell space is filled again, the groups
// and the sink drop the removed joints, thermal step levels are assigned
// again where they were in use and the model's pipe index is cleared.
void refreshNetworkAfterRemoval(Global& model, FluidJoint& network, const RemovedFluidJoints& joints);

// The zone grid built again from description (cleared without one: the old
// zones list deleted springs); stress histories follow their zones by index.
void rebuildZoneGrid(Global& model, ModelData* description);

} // namespace removal

} // namespace morvellattice
