// Excavation and core removal, second half: every structure that pointed
// at a deleted spring, fluid joint or pipe, or that followed the old
// numbering, is brought up to date.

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

void Lattice::rebuildAfterExcavation(const RemovedSprings& removedSprings,
                                     const RemovedFluidJoints& removedFluidJoints) {
    const char* op = "Lattice::rebuildAfterExcavation";
    Global* model = Global::instance();
    if (!model) throw Exception("%1 needs a current model", op);

    // 1. Clusters.
    removal::dropClusterElements(*this, removedSprings, removedFluidJoints);

    // 2. Counts.
    countLine("Number of springs AFTER excavation: ", (long long)stores_.springs.size());
    countLine("Number of deleted springs         : ", (long long)removedSprings.size());
    countLine("Number of deleted fluid nodes     : ", (long long)removedFluidJoints.size());

    // 3. The fluid network.
    if (FluidJoint* network = model->fluidNetwork()) {
        network->fjoints_.resetChunks();
        network->pipes_.resetChunks();
        network->renumber();
        countLine("Number of fluid joints:             ", (long long)network->fjoints_.size());
        countLine("Number of pipes:                    ", (long long)network->pipes_.size());

        title(run_.output, "Excavation: Recreating fluid elements cell space.", runControl());
        removal::refreshNetworkAfterRemoval(*model, *network, removedFluidJoints);
    }

    // 4. Springs of the events.
    title(run_.output, "Excavation: Recreating spring list.", runControl());
    stores_.springs.resetChunks();
    acousticEmission_.removeSprings(removedSprings);

    // 5. The zone grid; stress histories follow their zones into it.
    title(run_.output, "Excavation: Building export grid.", runControl());
    // Without a description the old zones would list deleted springs.
    removal::rebuildZoneGrid(*model, run_.modelData);
}

} // namespace morvellattice
