/*
 * Equips a lattice with the separate objects that carry out its operations. Each is allocated here
 * and handed to an owner slot of the lattice, which from then on holds it. Most are built without
 * arguments and so know no lattice at construction; the event store is bound to its lattice, and
 * the force pass depends on whether the node array has a process domain. A new lattice is
 * therefore constructed first and equipped second, before it reaches the caller.
 */
#include "cycle/LatticeParts.h"

#include "assembly/Lattice.h"
#include "cycle/LatticeSection.h"
#include "cycle/MechanicalTimeStep.h"
#include "events/AEContainer.h"
#include "fluid/FaceConditions.h"
#include "fluid/PerforationClusters.h"
#include "generation/JointCutting.h"
#include "generation/Pbrick.h"
#include "mechanics/CadLayers.h"
#include "mechanics/ClusterPlugging.h"
#include "mechanics/ClusterPressures.h"
#include "mechanics/CrackConnectivity.h"
#include "mechanics/CrackTransfer.h"
#include "mechanics/Excavation.h"
#include "mechanics/FluidNodeLoads.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/LatticeServices.h"
#include "mechanics/LawOfMotion.h"
#include "mechanics/MatrixFlow.h"
#include "mechanics/ResetServices.h"
#include "mechanics/SetupPasses.h"
#include "mechanics/SpringQueries.h"
#include "mechanics/ThermalStep.h"

#include <memory>

namespace morvellattice {

// May be called on a lattice that already has parts, but references to the old ones then dangle.
// If a constructor throws, the slots set so far keep their new parts and the rest stay as they
// were.
Lattice& createLatticeParts(Lattice& lattice) {
    // The event store takes the lattice by reference, so it belongs to this lattice alone.
    lattice.acousticEmissionSlot().reset(new AEContainer(lattice));
    lattice.nodeBrickSlot().reset(new BrickRecords);
    lattice.jointCuttingSlot().reset(new JointCutting);
    lattice.crackTransferSlot().reset(new CrackTransfer);
    lattice.excavationSlot().reset(new Excavation);
    lattice.fluidNodeLoadsSlot().reset(new FluidNodeLoads);
    lattice.resetServicesSlot().reset(new ResetServices);
    lattice.setupPassesSlot().reset(new SetupPasses);
    lattice.perforationClustersSlot().reset(new PerforationClusters);
    lattice.sectionSlot().reset(new LatticeSection);
    lattice.timeStepSlot().reset(new MechanicalTimeStep);
    lattice.faceConditionsSlot().reset(new FaceConditions);
    // The containers took the process domain at construction when it is
    // initialised; the cluster exchange then needs its pair type.
    lattice.forcePassSlot().reset(new ForcePass(lattice.nodeArray().domain() != nullptr));
    lattice.springQueriesSlot().reset(new SpringQueries);
    lattice.pluggingSlot().reset(new ClusterPlugging);
    lattice.motionSlot().reset(new LawOfMotion);
    lattice.matrixFlowSlot().reset(new MatrixFlow);
    lattice.thermalStepSlot().reset(new ThermalStep);
    lattice.clusterPressuresSlot().reset(new ClusterPressures);
    lattice.crackConnectivitySlot().reset(new CrackConnectivity);
    lattice.servicesSlot().reset(new LatticeServices);
    lattice.cadLayersSlot().reset(new CadLayers);
    return lattice;
}

Lattice* newLattice(morvel::IKernelOutput* output) {
    // Held by a unique_ptr so that a throw while the parts are made frees the lattice; release()
    // gives up ownership only when it is complete.
    std::unique_ptr<Lattice> lattice = std::make_unique<Lattice>(output);
    createLatticeParts(*lattice);
    return lattice.release();
}

} // namespace morvellattice
