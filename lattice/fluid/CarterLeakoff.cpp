// The Carter values of a fluid element.

#include "fluid/LeakOff.h"

#include "assembly/Global.h"

#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/Spring.h"
#include "fluid/FluidJoint.h"

#include "gorsk/Exception.h"

namespace morvellattice {

namespace {
// Node state bit of nodes whose material carries its own Carter values.
constexpr int materialLeakoffBit = 25;
} // namespace

// The two results come back through coefficient and spurt, both taken from the same source: the
// materials of the end nodes or the current fluid. An exception leaves them unchanged.
void LeakOff::carterLeakoffParameters(const Global& model, const Spring& spring, double& coefficient, double& spurt) {
    const Lattice* lattice = model.L();
    if (!lattice) throw Exception("Global::carterLeakoffParameters: the model has no lattice");
    const Node& n1 = lattice->nodeAt(spring.end1());
    const Node& n2 = lattice->nodeAt(spring.end2());
    // One flagged end node is enough, and then both materials enter the mean, the unflagged one
    // too: coefficients of 4e-5 and 0 give 2e-5.
    if (n1.hasState(materialLeakoffBit) || n2.hasState(materialLeakoffBit)) {
        const MaterialRecord& m1 = model.material(n1.material());
        const MaterialRecord& m2 = model.material(n2.material());
        coefficient = 0.5 * (m1.carterLeakoffCoefficient + m2.carterLeakoffCoefficient);
        spurt = 0.5 * (m1.carterSpurtLossCoefficient + m2.carterSpurtLossCoefficient);
        return;
    }
    // The fluid network is needed only on this path, so springs with a flagged node work without
    // one.
    const FluidJoint* network = model.fluidNetwork();
    if (!network) throw Exception("Global::carterLeakoffParameters: the model has no fluid network");
    const FluidRecord& fluid = network->fluidTable_.current();
    coefficient = fluid.carterCoefficient;
    spurt = fluid.spurtCoefficient;
}

} // namespace morvellattice
