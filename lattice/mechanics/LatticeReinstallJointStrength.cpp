// Jointed springs back to the state their joint gave them: ILattice slot 33.

#include "mechanics/ResetServices.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

// Puts springs that have a joint back to that joint's strengths and to their own initial joint
// value and aperture, clears their slipped flag and returns how many were reset. A fluid element
// on such a spring gets its aperture and volume rebuilt, with the fluid it held measured before
// the rebuild and put back after it. Where jointFlag_ has bit 0 set, the spring is also marked
// impermeable and its end nodes and element are unlinked.
uint32_t ResetServices::reinstallJointStrength(SpringList& springs, NodeArray& nodes, const Global* model, int) const {
    const double volumeFactor = model ? model->fluid().fluidVolumeFactor : Global::Fluid().fluidVolumeFactor;
    const FluidJoint* network = model ? model->fluidNetwork() : nullptr;
    const double multiplier = model ? fluidpass::stepMultiplier(*model) : 1.0;
    const double cavitation = model ? model->fluid().cavitationPressure : 0.0;
    // Evaluated anew at each call: without a network it reads the aperture the element has at that
    // moment, so the two calls below can differ.
    auto modulus = [&](const FJoint& j) {
        return network ? fluidpass::jointModulus(j, network->fluidTable_, multiplier)
                       : fluidpass::jointModulus(j.springValue(), j.aperture_, 0.0, multiplier);
    };
    uint32_t count = 0;
    for (SpringML* s : springs) {
        if (!s || !s->getJointProp()) continue;
        const JointProp& joint = *s->getJointProp();
        s->setJointCohesion(joint.cohesion_);
        s->setJointTensileStrength(joint.tensileStrength_);
        s->setJointValue(s->initialJointValue());
        s->clearFlags(uint32_t(Spring::JOINT_SLIPPED));
        s->setAperture(s->initialAperture());

        FJoint* element = s->getFluidElement();
        if (element) {
            // An injection element keeps at least 0.1 mm open; V = A a. A
            // joint that had a volume keeps its fluid.
            const double V0 = element->volume_;
            // Has to come before aperture_ and volume_ are overwritten, as it measures the fluid
            // of the old state.
            const double c = fluidpass::heldFluid(*element, modulus(*element));
            // An initial aperture of 2e-5 stays 2e-5, or becomes 1e-4 with injection; 0 becomes
            // 1e-6, which keeps the aperture above zero.
            double a = std::max(s->initialFluidAperture(), 1e-6);
            if (element->injectionRate_ != 0.0) a = std::max(a, 1e-4);
            element->aperture_ = a;
            element->volume_ = fluidpass::storageArea(*element, volumeFactor) * a;
            if (V0 > 0.0 && fluidpass::keepsItsFluid(*element))
                fluidpass::holdFluid(*element, c, modulus(*element), cavitation);
        }

        if (s->jointFlag_ & 1) {
            // An impermeable joint closes again and leaves the cluster's path.
            s->addFlags(Spring::IMPERMEABLE_JOINT);
            Node& a = nodes.checkedNode(s->end1());
            Node& b = nodes.checkedNode(s->end2());
            a.setPathDistance(0);
            b.setPathDistance(0);
            a.boreholeLink_ = nullptr;
            b.boreholeLink_ = nullptr;
            if (element) {
                element->cluster_ = nullptr;
                element->upstream_ = nullptr;
            }
        }
        ++count;
    }
    return count;
}

} // namespace morvellattice
