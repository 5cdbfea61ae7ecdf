#pragma once
// Accumulator's fixed-point and compensated sums in 16 bytes instead of 24,
// for records that hold many sums: the same terms give the same bits, the
// same value and the same State. The first word is the sum (fixed-point
// units or the compensated double), the second the compensation or, for a
// fixed-point sum, a signalling-NaN tag with the index of its limit in a
// process-wide table of the limits in use. Arithmetic never yields a
// signalling NaN, and setState quiets one read from outside, so a
// compensated sum never carries the tag.

#include "worrin/Accumulator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace morvel {

class CompactAccumulator {
public:
    // Distinct limits a process can use.
    static constexpr size_t maxLimits = 1 << 16;

    CompactAccumulator() = default;
    explicit CompactAccumulator(double limit) { setLimit(limit); }

    // A positive finite limit gives fixed point, any other a compensated sum.
    void setLimit(double limit);
    double limit() const;
    Accumulator::Kind kind() const {
        return isFixed() ? Accumulator::Kind::fixedPoint : Accumulator::Kind::compensated;
    }
    void reset() {
        fixed_ = 0;
        if (!isFixed()) tag_ = 0;
    }
    void accumulate(double v) {
        if (isFixed()) {
            fixed_ = Accumulator::addUnits(fixed_, Accumulator::units(v, scaleAt(tag_)));
            return;
        }
        double comp = compensation();
        const double t = sum_ + v;
        if (std::fabs(sum_) >= std::fabs(v))
            comp += (sum_ - t) + v;
        else
            comp += (v - t) + sum_;
        sum_ = t;
        std::memcpy(&tag_, &comp, sizeof comp);
    }
    CompactAccumulator& operator+=(double v) {
        accumulate(v);
        return *this;
    }
    // Adds another partial sum with the same limit.
    void merge(const CompactAccumulator& o) {
        if (isFixed() && o.isFixed() && scaleAt(o.tag_) == scaleAt(tag_)) {
            fixed_ = Accumulator::addUnits(fixed_, o.fixed_);
            return;
        }
        accumulate(o.toDouble());
    }
    // Fixed-point units per 1.0 (0 for a compensated sum); see Accumulator.
    double scale() const { return isFixed() ? scaleAt(tag_) : 0.0; }
    void accumulateUnits(int64_t u) { fixed_ = Accumulator::addUnits(fixed_, u); }
    double toDouble() const { return isFixed() ? static_cast<double>(fixed_) / scaleAt(tag_) : sum_ + compensation(); }
    void fromDouble(double v) {
        if (isFixed()) {
            fixed_ = Accumulator::units(v, scaleAt(tag_));
            return;
        }
        sum_ = v;
        tag_ = 0;
    }

    // As Accumulator::state and setState.
    Accumulator::State state() const;
    void setState(const Accumulator::State& s);

private:
    static constexpr uint64_t tagMask = 0xFFFF000000000000ull;
    static constexpr uint64_t fixedTag = 0xFFF4000000000000ull; // negative signalling NaN
    static constexpr uint64_t indexMask = maxLimits - 1;

    bool isFixed() const { return (tag_ & tagMask) == fixedTag; }
    double compensation() const {
        double c;
        std::memcpy(&c, &tag_, sizeof c);
        return c;
    }
    static double scaleAt(uint64_t tag) { return scales_[tag & indexMask]; }
    // The tag of limit, its limit and scale entered in the table on first
    // use; std::length_error when the table holds maxLimits limits already.
    static uint64_t tagOfLimit(double limit);

    // Units per 1.0 of each limit in use; entries are written once, before
    // any tag names them.
    static double scales_[maxLimits];

    union {
        double sum_ = 0.0; // compensated
        int64_t fixed_;    // fixed point
    };
    uint64_t tag_ = 0; // compensation bits, or fixedTag | limit index
};

static_assert(sizeof(CompactAccumulator) == 16, "two words");

} // namespace morvel
