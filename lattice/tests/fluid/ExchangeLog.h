#pragma once
// The driver of a split run whose ranks share no fluid joint: it records
// the fluid-joint exchanges asked of it and has nothing to send.

#include "../core/QuietRunListener.h"

#include <utility>
#include <vector>

namespace flowtest {

class ExchangeLog : public runtest::QuietRunListener {
public:
    bool exchangeFluidJoints(morvellattice::FluidJointValues values, int tag) override {
        exchanges.emplace_back(values, tag);
        return true;
    }
    std::vector<std::pair<morvellattice::FluidJointValues, int>> exchanges;
};

} // namespace flowtest
