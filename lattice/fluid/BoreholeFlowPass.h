#pragma once
// Working state of one borehole flow set-up pass (Global::setupBoreholes):
// what the cluster attachments of one well share, and what the whole pass
// collects for its closing warning.

#include <set>
#include <vector>

namespace morvellattice {

class Clust;
class FluidBHContainer;
class FluidBHNode;
class FluidBorehole;
class Lattice;
class ModelData;

struct BoreholeFlowPass {
    BoreholeFlowPass(const ModelData& m, const Lattice& l) : model(m), lattice(l) {}

    const ModelData& model;
    const Lattice& lattice;
    FluidBHContainer* container = nullptr;
    FluidBorehole* borehole = nullptr;        // the well's flow borehole
    double fluidDensity = 0.0;                // kg/m3, the fluid network's current fluid
    double headHeight = 0.0;                  // m, z of the well's head node
    double headPressure = 0.0;                // Pa, the well's constant pressure (0 without)
    FluidBHNode* current = nullptr;           // the node the next cluster location joins
    std::vector<FluidBHNode*> underResourced; // nodes whose cluster has too few fluid elements
    std::set<const Clust*> marked;            // clusters whose fluid elements are marked
};

} // namespace morvellattice
