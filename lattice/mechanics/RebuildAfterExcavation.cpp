// Excavation and core removal, second half: every structure that pointed
// at a deleted spring, fluid joint or pipe, or that followed the old
// numbering, is brought up to date.

#include "events/AEContainer.h"
#include "mechanics/Excavation.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "fluid/FluidJoint.h"
#include "mechanics/ElementRemoval.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QtGlobal>

namespace morvellattice {

namespace {

// "<label> <number>"; the labels end in a space.
void countLine(const char* label, long long n) { qDebug("%s %lld", label, n); }

void title(morvel::IKernelOutput* sink, const char* text, RunControl& run) {
    if (sink) sink->progress(-1, QString::fromLatin1(text));
    run.pollEvents();
}

} // namespace

void Excavation::rebuildAfterExcavation(Lattice& lattice, Global* model, const RemovedSprings& removedSprings,
                                        const RemovedFluidJoints& removedFluidJoints) const {
    const char* op = "Lattice::rebuildAfterExcavation";
    if (!model) throw Exception("%1 needs a current model", op);

    // 1. Clusters.
    removal::dropClusterElements(lattice.clusters(), removedSprings, removedFluidJoints);

    // 2. Counts.
    countLine("Number of springs AFTER excavation: ", (long long)lattice.springs().size());
    countLine("Number of deleted springs         : ", (long long)removedSprings.size());
    countLine("Number of deleted fluid nodes     : ", (long long)removedFluidJoints.size());

    // 3. The fluid network.
    if (FluidJoint* network = model->fluidNetwork()) {
        network->resetChunkPlans();
        network->renumber();
        countLine("Number of fluid joints:             ", (long long)network->joints().size());
        countLine("Number of pipes:                    ", (long long)network->pipes().size());

        title(lattice.runSettings().output, "Excavation: Recreating fluid elements cell space.", lattice.runControl());
        removal::refreshNetworkAfterRemoval(*model, *network, removedFluidJoints);
    }

    // 4. Springs of the events.
    title(lattice.runSettings().output, "Excavation: Recreating spring list.", lattice.runControl());
    lattice.springs().resetChunks();
    lattice.acousticEmission().removeSprings(removedSprings);

    // 5. The zone grid; stress histories follow their zones into it.
    title(lattice.runSettings().output, "Excavation: Building export grid.", lattice.runControl());
    // Without a description the old zones would list deleted springs.
    removal::rebuildZoneGrid(*model, lattice.runSettings().modelData);
}

} // namespace morvellattice
