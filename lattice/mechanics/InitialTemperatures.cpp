// Initial rock and fluid temperatures, uniform or with a gradient below a
// reference elevation.

#include "mechanics/HeatTransfer.h"

#include "assembly/LatticeRunSettings.h"
#include "assembly/LatticeStores.h"
#include "assembly/ModelBuildStages.h"
#include "assembly/OwnEntities.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

namespace morvellattice {

// Rock goes on the springs and fluid on their joints, both linear in z and uniform when the
// gradient is 0. With a rock value of 20 at elevation 0 and a gradient of 0.03, a spring at z =
// -1000 gets 20 + 1000 x 0.03 = 50.
void HeatTransfer::initializeTemperatures(const NodeArray& nodeArray, SpringList& springList,
                                          const ModelData* model) const {
    // Tested before the dereference below, so a null model raises before any temperature changes.
    if (!model) throw Exception("Lattice::initializeTemperatures needs the lattice's model description");
    const ModelInSI::Temperatures t = ModelInSI::Temperatures::of(*model);
    const double rock = t.rock, rockElevation = t.rockElevation, rockGradient = t.rockGradient;
    const double fluid = t.fluid, fluidElevation = t.fluidElevation, fluidGradient = t.fluidGradient;

    // The loop stops at this count; list entries from there on keep their temperatures.
    const int64_t own = ownentities::ownSpringCount(springList);
    Node* const* nodes = nodeArray.data();
    SpringML* const* springs = springList.data();
    for (int64_t i = 0; i < own; ++i) {
        SpringML& s = *springs[i];
        // T = T0 + (elevation - z) x gradient
        if (FJoint* joint = s.getFluidElement())
            joint->temperature_ = fluid + (fluidElevation - joint->position_.z()) * fluidGradient;
        // The rock is taken at the midpoint of the two nodes, the fluid above at the joint's own
        // position, so the two heights can differ.
        const double z = 0.5 * (nodes[s.end1()]->pos().z() + nodes[s.end2()]->pos().z());
        s.setTemperature(rock + (rockElevation - z) * rockGradient);
    }
}

// Its stage in the model build (assembly/ModelBuildStages.h).
void mechanics::initializeTemperatures(const NodeArray& nodes, SpringList& springs, const LatticeRunSettings& run,
                                       Global& global) {
    global.heatTransfer().initializeTemperatures(nodes, springs, run.modelData);
}

} // namespace morvellattice
