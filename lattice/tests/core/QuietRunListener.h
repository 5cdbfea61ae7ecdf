#pragma once
// A driver that hears nothing and sends nothing: every exchange succeeds.
// Tests override what they watch.

#include "core/RunControl.h"

namespace runtest {

class QuietRunListener : public morvellattice::IRunListener {
public:
    void pumpEvents() override {}
    void aborted(bool) override {}
    void historyPageChanged() override {}
    void sinkActivated(bool) override {}
    void jointSetsReplaced() override {}
    void zoneGridRebuilt(const morvellattice::IGlobal&, morvellattice::ModelData*) override {}
    void cycleStarted(double) override {}
    void stepCountChanged(int) override {}
    void cycleCompleted() override {}
    bool exchangeNodeSums(int) override { return true; }
    bool exchangeFluidJoints(morvellattice::FluidJointValues, int) override { return true; }
    bool exchangeSubLattice(int) override { return true; }
};

} // namespace runtest
