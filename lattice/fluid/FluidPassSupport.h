#pragma once
// Shared by the passes of the fluid network: the running model they work
// on and the wellbore-joint test of the explicit and implicit steps.

#include "assembly/Global.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"

#include "gorsk/Exception.h"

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
    if (!joint.spring_ || !joint.spring_->fluidLink_) return false;
    const Clust* c = Clust::ofSpring(*joint.spring_);
    return c && (c->kind_ == Clust::OpenHole || c->kind_ == Clust::PerforationTunnel);
}

} // namespace fluidpass
} // namespace morvellattice
