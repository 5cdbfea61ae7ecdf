#pragma once
// Extended-precision sums. With a positive limit the sum is kept as a 64-bit
// integer in units of limit / 2^62: integer addition is exact and does not
// depend on the order of the terms, so threaded sums give the same result
// whatever the scheduling. Terms beyond the limit saturate. Without a limit
// the sum is a compensated (Neumaier) double sum.

#include <array>
#include <cstdint>

namespace morvel {

struct AccumulatorConfig {
    // 0: plain compensated sums; other values select the fixed-point sums.
    int deterministicType = 0;
    // Limits in the order of the model's seven accumulator-limit items:
    // average pipe length, unbalanced flow rate, maximum flow rate, flow
    // rate, proppant concentration increment, nodal forces, moment.
    std::array<double, 7> limits = {{0, 0, 0, 0, 0, 0, 0}};
};

class Accumulator {
public:
    static AccumulatorConfig config_;

    Accumulator() = default;
    explicit Accumulator(double limit) { setLimit(limit); }

    void setLimit(double limit);
    double limit() const { return limit_; }
    void reset() {
        fixed_ = 0;
        sum_ = 0.0;
        comp_ = 0.0;
    }
    void accumulate(double v);
    Accumulator& operator+=(double v) {
        accumulate(v);
        return *this;
    }
    // Adds another partial sum with the same limit.
    void merge(const Accumulator& o);
    double toDouble() const;
    void fromDouble(double v);

private:
    double limit_ = 0.0;
    double scale_ = 0.0; // units per 1.0
    int64_t fixed_ = 0;
    double sum_ = 0.0;
    double comp_ = 0.0;
};

// Free functions over extended sums.
struct ExtendedPrecision {
    static void clear(Accumulator& a) { a.reset(); }
};

} // namespace morvel
