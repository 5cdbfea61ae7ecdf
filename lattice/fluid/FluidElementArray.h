#pragma once
// The threaded element containers of the fluid network: an ordered sequence
// of fluid-joint (FJointArray) or pipe (PipeArray) pointers that runs
// per-chunk workers on the worker pool (core/MultiContainer.h). The network
// uses chunks of 200 elements.
//
// Under a process domain the owner is the domain and isGhost answers the
// element's ghost flag; without one no element is a ghost. The container
// never deletes an element.

#include "core/MultiContainer.h"

namespace morvellattice {

class FJoint;
class Pipe;

// Final: the passes reach the sequences through references (the network's
// joints() and pipes()), and only a final class lets every isGhost there be
// a direct, inlined call.
template <typename Element> class FluidElementArray final : public morvel::MultiContainer<Element> {
public:
    using Base = morvel::MultiContainer<Element>;

    // Stores the process domain (set only when the domain is initialised).
    virtual void setOwner(morvelxd::IMPIDomain* domain) { this->setDomain(domain); }
    morvelxd::IMPIDomain* owner() const { return this->domain(); }
    virtual bool isGhost(const Element* element) const { return owner() && element && element->isGhost_; }
    // Appends and drops the chunk plan.
    virtual void add(Element* element) {
        this->push_back(element);
        this->resetChunks();
    }
    // After a bulk append: extends the last chunk of the plan while it stays
    // shorter than one chunk, else drops the plan. Nothing when threading is
    // off or the pool has no threads.
    void refreshChunks(bool threaded, morvel::ThreadPool* pool) { this->updateChunks(threaded, pool); }
};

using FJointArray = FluidElementArray<FJoint>;
using PipeArray = FluidElementArray<Pipe>;

} // namespace morvellattice
