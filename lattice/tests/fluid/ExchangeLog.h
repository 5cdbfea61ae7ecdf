#pragma once
// The driver of a split run whose ranks share no fluid joint: it records
// the fluid-joint exchanges asked of it and has nothing to send.

#include "core/RunControl.h"

#include <utility>
#include <vector>

namespace flowtest {

class ExchangeLog : public morvellattice::IRunListener {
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
    bool exchangeFluidJoints(morvellattice::FluidJointValues values, int tag) override {
        exchanges.emplace_back(values, tag);
        return true;
    }
    bool exchangeSubLattice(int) override { return true; }
    std::vector<std::pair<morvellattice::FluidJointValues, int>> exchanges;
};

} // namespace flowtest
