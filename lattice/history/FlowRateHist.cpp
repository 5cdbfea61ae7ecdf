/*
 * Records the flow rate of one pipe and keeps that link when the model is replaced or archived.
 * attach finds the new pipe by position, while archive goes by sequence number, so a load needs
 * global_ and its fluid network in place first.
 */
#include "history/FlowRateHist.h"

#include "assembly/Global.h"
#include "core/Archive.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"

namespace morvellattice {

void FlowRateHist::bindPipe(Pipe* pipe) {
    pipe_ = pipe;
    active_ = pipe != nullptr;
}

double FlowRateHist::value() { return active_ && pipe_ ? pipe_->flowRate_ : 0.0; }

void FlowRateHist::attach(Global* model) {
    // The model is taken over also when inactive: the old one is deleted.
    global_ = model;
    if (!active_) return;
    const FluidJoint* network = model ? model->fluidNetwork() : nullptr;
    Pipe* found = nullptr;
    // The old pipe is still read here for its midpoint: ends at x = 2 and x = 6 search around x =
    // 4. A missing end leaves found null, and bindPipe then turns the history off.
    if (network && pipe_ && pipe_->fjoint1_ && pipe_->fjoint2_)
        found = network->findClosestPipe((pipe_->fjoint1_->position_ + pipe_->fjoint2_->position_) * 0.5);
    bindPipe(found);
}

void FlowRateHist::archive(Archive& ar, morvelxd::IMPIDomain* domain) {
    archiveActive(ar, domain);
    int64_t number = pipe_ ? pipe_->seq_ : -1;
    const FluidJoint* network = global_ ? global_->fluidNetwork() : nullptr;
    if (ar.isStore() && domain) {
        reduceId(number, domain);
        // Rank 0 writes the number the pipe has in the saved network.
        if (number >= 0 && network) {
            const auto saved = network->savedPipeIndex_.find(number);
            // A pipe absent from the saved network is written as -1, which loads as an inactive
            // history.
            number = saved == network->savedPipeIndex_.end() ? -1 : saved->second;
        }
    }
    ar.archiveInt64(number);
    // Storing stops here, so saving never changes the current binding.
    if (ar.isStore()) return;

    pipe_ = nullptr;
    if (number < 0 || !network) {
        active_ = false;
        return;
    }
    if (!active_) return;
    for (Pipe* p : network->pipes())
        if (p && p->seq_ == number) {
            pipe_ = p;
            break;
        }
    active_ = pipe_ != nullptr;
}

} // namespace morvellattice
