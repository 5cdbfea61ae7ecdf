#pragma once
// Shared by the passes of the fluid network and the contact laws that
// couple cracks to it: the bound model the passes work on, the
// wellbore-joint test of the explicit and implicit steps, the fluid a joint
// holds with its storage area and modulus, and the stamps of the pipe
// passes.

#include "assembly/Global.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidTable.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace morvellattice {
namespace fluidpass {

// The model a part is bound to; Exception "<operation> needs a model with a
// lattice" without one or without its lattice.
inline Global& modelOf(Global* model, const char* operation) {
    if (!model || !model->L()) throw Exception("%1 needs a model with a lattice", operation);
    return *model;
}

// A joint on a spring of an open-hole or perforation-tunnel cluster (the
// joint's copy of its spring's state).
inline bool isWellbore(const FJoint& joint) { return joint.isWellbore(); }

// Joints whose pressure follows their fluid (not held by a boundary, a
// group or the wellbore).
inline bool keepsItsFluid(const FJoint& j) { return j.pressureFree_ && !j.group_ && !isWellbore(j); }

// The fluid a joint holds is c = V (s + p / K), a volume at zero pressure.
// Only pipe flows, injection, leak-off and the pore fluid a new crack draws
// from the rock change it; every pass that changes a joint's volume or
// modulus (mechanics, pipes joining, the step pass) re-expresses the same c
// as pressure and saturation (holdFluid), so that the network gains or
// loses fluid only across its edges (FluidBalance).
//
// Storage area A: V = A w for aperture w. A joint on a lattice spring
// stores on the area its crack's faces carry its pressure on (faceArea_),
// so that the fluid it holds is the volume the faces open; one without
// (faceArea 0) on pi r^2 f (r the joint's mean half pipe length, f the
// fluid-volume factor).
inline double storageArea(double meanHalfPipeLength, double volumeFactor, double faceArea = 0.0) {
    constexpr double pi = 3.14159265358979323846;
    if (faceArea > 0.0) return faceArea;
    return pi * meanHalfPipeLength * meanHalfPipeLength * volumeFactor;
}
inline double storageArea(const FJoint& j, double volumeFactor) {
    return storageArea(j.averageLength_.toDouble(), volumeFactor, j.faceArea_);
}

// The area a crack on spring s carries its pressure on: Ap = D res^2 sf^2
// (D the plain pressure-area scale, sf the mean size factor of its ends), or
// the Voronoi pressure-area scale x res^2 sf^2 for a spring with a facet. A
// crack pushes its ends apart along the spring's axis n with p Ap, so that
// over the springs crossing a plane of normal m the parts Ap |n . m| sum to
// the plane's area. A spring cut by a joint pushes along the joint's normal
// m instead: its share of the joint's plane is Ap |n . m| (axisCosine), the
// area it carries the pressure on and stores its fluid on.
inline double crackFaceArea(const Global& model, const SpringML& s, double meanSizeFactor, double axisCosine = 1.0) {
    const double scale = s.area_ > 0.0 ? model.springModel().jointLengthFactor : model.constants().latticeConstantD;
    const double d = model.geometry().resolution;
    return scale * model.constants().latticeConstantG * d * d * meanSizeFactor * meanSizeFactor * std::fabs(axisCosine);
}

// K = beta w at the joint's current aperture w, beta the spring's bulk
// factor (springValue, Pa/m): with c kept, dp/dw = -beta, the stiffness the
// fluid lends the crack's faces. The fluid's bulk modulus when the spring
// gives no factor (0 before the fluid table is built). Divided by the step
// multiplier a.
inline double jointModulus(double beta, double aperture, double fluidModulus, double a = 1.0) {
    return (beta != 0.0 ? beta * aperture : fluidModulus) / a;
}
inline double jointModulus(const FJoint& j, double beta, const FluidTable& fluids, double a = 1.0) {
    if (beta != 0.0) return jointModulus(beta, j.aperture_, 0.0, a);
    return jointModulus(0.0, j.aperture_,
                        fluids.isBuilt() ? fluids.value(&FluidRecord::bulkModulus, j.twoFluid().fluidFraction) : 0.0,
                        a);
}
inline double jointModulus(const FJoint& j, const FluidTable& fluids, double a = 1.0) {
    return jointModulus(j, j.springValue(), fluids, a);
}
// beta of joint i of the network's joints: the step's bulk factors when
// taken (FluidJoint::stepBulkFactors), else the spring's.
inline double bulkFactor(const FJoint& j, const double* stepFactors, uint64_t i) {
    return stepFactors ? stepFactors[i] : j.springValue();
}

// A joint at pressure p and saturation s holds c = V s (1 + p / K): full
// (s = 1) compressed to V at p; partly full at p = 0 (no cavitation
// pressure) or at p = -pc, the cavitation pressure pc, where its fluid has
// cavitated. K <= 0: c = V s.
inline double heldFluid(const FJoint& j, double K) {
    return j.volume_ * (j.saturation_ * (1.0 + (K > 0.0 ? j.pressure_ / K : 0.0)));
}

// Puts the fluid c into the joint's volume V at modulus K: full, at p =
// K (c / V - 1), while that is at least -pc; below, the joint desaturates
// at p = -pc with s = c / (V (1 - pc / K)) (0 for a negative c), so that a
// full joint that widens falls to the cavitation pressure and no further.
// pc is the model's cavitation pressure (its magnitude), at most K / 2: a
// joint of modulus below twice it (one nearly closed) cavitates once its
// fluid has expanded to twice its volume at zero pressure. pc = 0: partly
// full at zero pressure. K <= 0: s = c / V within [0, 1], the pressure
// left as it is.
inline void holdFluid(FJoint& j, double c, double K, double cavitationPressure) {
    const double V = j.volume_;
    if (!(V > 0.0)) return;
    if (!(K > 0.0)) {
        j.saturation_ = std::min(1.0, std::max(0.0, c / V));
        return;
    }
    const double pc = std::min(std::fabs(cavitationPressure), 0.5 * K);
    const double full = K * (c / V - 1.0);
    if (full >= -pc) {
        j.saturation_ = 1.0;
        j.pressure_ = full;
        return;
    }
    // the volume unit fluid fills at -pc
    j.saturation_ = std::min(1.0, std::max(0.0, c / (V * (1.0 - pc / K))));
    j.pressure_ = pc > 0.0 ? -pc : 0.0;
}

// Stamps of the passes that leave values on the pipes for a joint phase
// (Pipe::passStamp_), unique in the process.
inline uint64_t nextPassStamp() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The step multiplier of the run's pressure update (1 without its option).
inline double stepMultiplier(const Global& model) {
    return model.fluid().fluidOptionFlag ? model.fluid().fluidOptionValue : 1.0;
}

} // namespace fluidpass
} // namespace morvellattice
