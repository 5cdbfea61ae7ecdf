#pragma once
// Carrying a model over onto a newly generated lattice: adaptive resolution
// and the initial-state replay build the model with model initialisation,
// then take the old model's deformation and run state over with these.
// Works on the model it is handed (the new one).

#include "core/NeighboringNode.h"

namespace morvellattice {

class Global;
class Grid;
class Lattice;
class ModelData;
class NodeArray;

class ModelCarryOver {
public:
    explicit ModelCarryOver(Global& model) : model_(model) {}

    // Global::createClosetNeighborList: lists gets one list per node of the
    // model's lattice: the nearest old node in each octant
    // (core/NeighboringNode.h) within the cube of half-width 1.05 x resolution
    // around the node, searched in the old lattice's node cell space. Runs over
    // the worker pool. Exception "'createClosetNeighborList()' buffer overflow!"
    // when one search meets 100000 old nodes or more; Exception without a
    // lattice in the model or without a node cell space in the old lattice.
    void createClosetNeighborList(NeighborLists& lists, const Lattice& oldLattice);
    // Global::interpolateDisplacements: total displacement of every new node:
    // the mean of its neighbours' total displacements weighted by 1 / distance
    // (at most 1e4), leaving out loose old nodes and, when the plain mean m is
    // not zero, those with |d| / |m| > 5; a node without such a neighbour keeps
    // its value. Progress "Displacement interpolation". The relaxation grid is
    // not read. Exception when lists does not hold one list per new node.
    void interpolateDisplacements(const Grid& relaxationGrid, const NodeArray& oldNodes, const NeighborLists& lists);
    // Global::recreateFluidJoints: progress "Recreating fluid joints"; the
    // lattice's fluid elements from oldModel's
    // (Lattice::transferCracksFromOldModel with the flags); data is not used.
    void recreateFluidJoints(Global& oldModel, ModelData* data, bool flagA, bool flagB);
    // Global::recreateBoreholeNodes: progress "Recreating borehole nodes"; with
    // a borehole network and a fluid network, every flow node takes its
    // concentrations back from its cluster's new fluid joints
    // (FluidBHContainer::resetConcentrationsFromClusters).
    void recreateBoreholeNodes();
    // Global::adaptResolution: interpolation, fluid elements (flags false,
    // false), spring forces, borehole nodes, bulk modulus, tension events copied
    // over; the interface is polled between steps (a cancel is the caller's to
    // see). The model-ready flag is false throughout and restored on every exit.
    void adaptResolution(const Grid& relaxationGrid, Global& oldModel, ModelData* data, const NeighborLists& lists);
    // Global::replayInitialState: interpolation, fluid elements (true, flag),
    // spring forces, bulk modulus; model-ready flag as above.
    void replayInitialState(const Grid& relaxationGrid, Global& oldModel, ModelData* data, const NeighborLists& lists,
                            bool flag);
    // Global::transferState: copies the run state (step count, time step, time,
    // carried values and count, loop factor, computed step, substep state); with
    // moveHistories also moves the history container (oldModel is left without
    // one), the active flags of the stages (copyActiveFlags) and the thermal
    // time covered by conduction steps, and rebinds the histories to the model.
    // Nothing from itself.
    void transferState(Global& oldModel, bool moveHistories);

private:
    Global& model_;
};

} // namespace morvellattice
