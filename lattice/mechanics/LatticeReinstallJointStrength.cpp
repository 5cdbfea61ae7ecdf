// Jointed springs back to the state their joint gave them: ILattice slot 33.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

uint32_t Lattice::reinstallJointStrength(int) {
    const Global* model = Global::instance();
    const double volumeFactor = model ? model->fluid().fluidVolumeFactor : Global::Fluid().fluidVolumeFactor;
    constexpr double pi = 3.14159265358979323846;
    uint32_t count = 0;
    for (SpringML* s : stores_.springs) {
        if (!s || !s->getJointProp()) continue;
        const JointProp& joint = *s->getJointProp();
        s->setJointCohesion(joint.cohesion_);
        s->setJointTensileStrength(joint.tensileStrength_);
        s->setJointValue(s->initialJointValue());
        s->clearFlags(uint32_t(Spring::JOINT_SLIPPED));
        s->setAperture(s->initialAperture());

        FJoint* element = s->getFluidElement();
        if (element) {
            // An injection element keeps at least 0.1 mm open; V = pi L^2 a f.
            double a = std::max(s->initialFluidAperture(), 1e-6);
            if (element->injectionRate_ != 0.0) a = std::max(a, 1e-4);
            element->aperture_ = a;
            const double L = element->getAverageLength();
            element->volume_ = pi * L * L * a * volumeFactor;
        }

        if (s->jointFlag_ & 1) {
            // An impermeable joint closes again and leaves the cluster's path.
            s->addFlags(Spring::IMPERMEABLE_JOINT);
            Node& a = nodeAt(s->end1());
            Node& b = nodeAt(s->end2());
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
