/*
 * Passes what a run reports on to the listener, if there is one, and keeps the cancel flag that
 * the polls read back. Without a listener the notifications do nothing and a poll only reads the
 * flag. The exchanges differ: their listener answers whether it did the work, and a missing
 * listener or a false answer is an error only in a split run.
 */
#include "core/RunControl.h"

#include "core/ProcessDomain.h"

#include "gorsk/Exception.h"

namespace morvellattice {

void RunControl::setAborted(bool b) {
    canceled_ = b;
    if (listener_) listener_->aborted(b);
}

bool RunControl::pollEvents() {
    if (listener_) listener_->pumpEvents();
    // Read after the pump, so a cancel set by a handler during this call already stops the caller.
    return !canceled_;
}

size_t RunControl::pollEvery(size_t count, size_t interval) {
    // With count 10 and interval 4 the checks fall at 0, 4 and 8; a cancel seen at the second
    // returns 4. A count of 0 pumps nothing.
    for (size_t i = 0; i < count; i += interval)
        if (!pollEvents()) return i;
    return count;
}

void RunControl::historyPageChanged() {
    if (listener_) listener_->historyPageChanged();
}

void RunControl::sinkActivated(bool active) {
    if (listener_) listener_->sinkActivated(active);
}

void RunControl::jointSetsReplaced() {
    if (listener_) listener_->jointSetsReplaced();
}

void RunControl::zoneGridRebuilt(const IGlobal& model, ModelData* description) {
    if (listener_) listener_->zoneGridRebuilt(model, description);
}

void RunControl::cycleStarted(double duration) {
    if (listener_) listener_->cycleStarted(duration);
}

void RunControl::stepCountChanged(int steps) {
    if (listener_) listener_->stepCountChanged(steps);
}

void RunControl::cycleCompleted() {
    if (listener_) listener_->cycleCompleted();
}

void RunControl::exchangeNodeSums(int kind) {
    if (listener_ && listener_->exchangeNodeSums(kind)) return;
    if (splitRun()) throw Exception("A run split over processes has no ghost communicator for its node sums");
}

void RunControl::exchangeFluidJoints(FluidJointValues values, int tag) {
    if (listener_ && listener_->exchangeFluidJoints(values, tag)) return;
    if (splitRun()) throw Exception("A run split over processes has no ghost communicator for its fluid joints");
}

void RunControl::exchangeSubLattice(int tag) {
    if (listener_ && listener_->exchangeSubLattice(tag)) return;
    if (splitRun()) throw Exception("A run split over processes has no ghost communicator for its sub-lattice");
}

} // namespace morvellattice
