#pragma once
// Shared by the passes of the fluid network: the running model they work
// on, the wellbore-joint test of the explicit and implicit steps, the fluid
// a joint holds and the stamps of the pipe passes.

#include "assembly/Global.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidTable.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace morvellattice {
namespace fluidpass {

// The running model; Exception "<operation> needs a model with a lattice"
// without one or without its lattice.
inline Global& modelOf(const char* operation) {
    Global* model = Global::instance();
    if (!model || !model->L()) throw Exception("%1 needs a model with a lattice", operation);
    return *model;
}

// A joint on a spring of an open-hole or perforation-tunnel cluster.
inline bool isWellbore(const FJoint& joint) {
    if (!joint.spring_ || !joint.spring_->fluidLink()) return false;
    const Clust* c = Clust::ofSpring(*joint.spring_);
    return c && (c->kind_ == Clust::OpenHole || c->kind_ == Clust::PerforationTunnel);
}

// Joints whose pressure follows their fluid (not held by a boundary, a
// group or the wellbore).
inline bool keepsItsFluid(const FJoint& j) { return j.pressureFree_ && !j.group_ && !isWellbore(j); }

// The fluid a joint holds is V (s + p / K), a volume at zero pressure. The
// passes that change a joint's volume or modulus re-express it as pressure
// and saturation, so that the network gains or loses fluid only through its
// flows, injection and leak-off.
//
// K = springValue x w when the spring's model gives a value, else the
// fluid's bulk modulus (0 before the fluid table is built); divided by the
// step multiplier a.
inline double jointModulus(const FJoint& j, const FluidTable& fluids, double a = 1.0) {
    const double v = j.springValue();
    if (v != 0.0) return v * j.referenceAperture_ / a;
    return fluids.isBuilt() ? fluids.value(&FluidRecord::bulkModulus, j.fluidFraction_) / a : 0.0;
}

inline double heldFluid(const FJoint& j, double K) {
    return j.volume_ * (j.saturation_ + (K > 0.0 ? j.pressure_ / K : 0.0));
}

// Puts the fluid c into the joint's volume at modulus K: full, at p =
// K (c / V - 1), when it fills the joint or when a full joint may go below
// zero pressure (cavitation pressure set); else partly full at zero
// pressure.
inline void holdFluid(FJoint& j, double c, double K, bool negativePressures) {
    const double V = j.volume_;
    if (!(V > 0.0)) return;
    if (!(K > 0.0)) {
        j.saturation_ = std::min(1.0, std::max(0.0, c / V));
        return;
    }
    if (c >= V || (negativePressures && j.saturation_ >= 1.0)) {
        j.saturation_ = 1.0;
        j.pressure_ = K * (c / V - 1.0);
    } else {
        j.saturation_ = std::max(0.0, c / V);
        j.pressure_ = 0.0;
    }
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
