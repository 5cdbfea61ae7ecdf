#pragma once
// The process-wide accumulator settings for one test (mode and the force
// and moment limits), restored when the scope ends.

#include "worrin/Accumulator.h"

namespace accumulatortest {

struct AccumulatorScope {
    morvel::AccumulatorConfig saved = morvel::Accumulator::config_;
    AccumulatorScope(int type, double forceLimit, double momentLimit) {
        morvel::Accumulator::config_.deterministicType = type;
        morvel::Accumulator::config_.limits[5] = forceLimit;
        morvel::Accumulator::config_.limits[6] = momentLimit;
    }
    ~AccumulatorScope() { morvel::Accumulator::config_ = saved; }
};

} // namespace accumulatortest
