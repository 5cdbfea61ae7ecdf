#pragma once
// Extended-precision sums. With a positive limit the sum is kept as a 64-bit
// integer in units of limit / 2^62: integer addition is exact and does not
// depend on the order of the terms, so threaded sums give the same result
// whatever the scheduling. Terms beyond the limit saturate. Without a limit
// the sum is a compensated (Neumaier) double sum; setPlain makes it a plain
// double sum, for sums whose accuracy the accumulation mode leaves free.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace morvel {

struct AccumulatorConfig {
    // The accumulation mode: 0 non-deterministic, 1 deterministic with
    // extended-precision floating-point sums, 2 deterministic with 64-bit
    // integer sums. Each owner of sums picks their kind from it (the fluid
    // joints take fixed point in modes 1 and 2, the node sums plain,
    // compensated and fixed point sums in modes 0, 1, 2).
    int deterministicType = 0;
    // Limits in the order of the model's seven accumulator-limit items:
    // average pipe length, unbalanced flow rate, maximum flow rate, flow
    // rate, proppant concentration increment, nodal forces, moment.
    std::array<double, 7> limits = {{0, 0, 0, 0, 0, 0, 0}};
    // The model's defaults of the seven limits, which a limit of 0 stands for.
    static constexpr std::array<double, 7> defaultLimits = {{1000, 1000, 1000, 1000, 1000, 1e20, 1e20}};
    double limitOrDefault(size_t i) const { return limits[i] > 0.0 ? limits[i] : defaultLimits[i]; }
    // Limit i for a sum that must not depend on the order of its terms:
    // fixed point in the deterministic modes, 0 (compensated) in mode 0.
    double orderFreeLimit(size_t i) const { return deterministicType != 0 ? limitOrDefault(i) : 0.0; }
};

class Accumulator {
public:
    static AccumulatorConfig config_;

    enum class Kind : uint8_t { plain, compensated, fixedPoint };

    Accumulator() = default;
    explicit Accumulator(double limit) { setLimit(limit); }

    // A positive finite limit gives fixed point, any other a compensated sum.
    void setLimit(double limit);
    // A plain double sum from now on, keeping the value.
    void setPlain();
    double limit() const { return scale_ > 0.0 ? limit_ : 0.0; }
    Kind kind() const { return scale_ > 0.0 ? Kind::fixedPoint : (scale_ < 0.0 ? Kind::plain : Kind::compensated); }
    void reset() {
        if (scale_ > 0.0) {
            fixed_ = 0;
        } else {
            sum_ = 0.0;
            comp_ = 0.0;
        }
    }
    void accumulate(double v) {
        if (scale_ > 0.0) {
            fixed_ = addUnits(fixed_, units(v, scale_));
            return;
        }
        if (scale_ < 0.0) {
            sum_ += v;
            return;
        }
        compensatedAdd(sum_, comp_, v);
    }
    // The compensated sum's addition: s += v, the error of the addition
    // added to c, taken from the larger of s and v in magnitude.
    static void compensatedAdd(double& s, double& c, double v) {
        const double t = s + v;
        if (std::fabs(s) >= std::fabs(v))
            c += (s - t) + v;
        else
            c += (v - t) + s;
        s = t;
    }
    Accumulator& operator+=(double v) {
        accumulate(v);
        return *this;
    }
    // Adds another partial sum with the same limit.
    void merge(const Accumulator& o);

    // Fixed-point units per 1.0 (0 for a plain or compensated sum). A sum made
    // outside the accumulator in the same units, units(v, scale()) term by
    // term with addUnits, and added by accumulateUnits equals adding the
    // terms one by one, in any order.
    double scale() const { return scale_ > 0.0 ? scale_ : 0.0; }
    // For |v scale| < 2^51, v scale + 1.5 2^52 lies where doubles are one
    // apart: the addition rounds to the nearest integer, ties to even, as
    // nearbyint does, and its bits less those of 1.5 2^52 are that integer
    // (a carry into the exponent included). Larger, infinite and NaN terms
    // take nearbyint and saturate.
    static constexpr double roundingShift = 6755399441055744.0; // 1.5 2^52
    static constexpr double roundingBound = 2251799813685248.0; // 2^51
    static int64_t units(double v, double scale) {
        const double p = v * scale;
        if (std::fabs(p) < roundingBound) {
            const double t = p + roundingShift;
            int64_t bits, base;
            std::memcpy(&bits, &t, sizeof bits);
            std::memcpy(&base, &roundingShift, sizeof base);
            return bits - base;
        }
        const double f = std::nearbyint(p);
        if (!(f < 9.2e18))
            return f > 0 ? std::numeric_limits<int64_t>::max()
                         : (std::isnan(f) ? 0 : std::numeric_limits<int64_t>::min());
        if (f < -9.2e18) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(f);
    }
    // a + b, held at the int64 range.
    static int64_t addUnits(int64_t a, int64_t b) {
        int64_t r;
        if (__builtin_add_overflow(a, b, &r))
            return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        return r;
    }
    void accumulateUnits(int64_t u) { fixed_ = addUnits(fixed_, u); }
    double toDouble() const { return scale_ > 0.0 ? static_cast<double>(fixed_) / scale_ : sum_ + comp_; }
    void fromDouble(double v);

    // The whole state of the sum, for a copy that goes on as the original
    // would: with a limit the fixed-point units and the scale, without one
    // the sum and its compensation (both words as bits; a plain sum's
    // compensation stays as it was set).
    struct State {
        bool fixedPoint = false;
        uint64_t first = 0;
        uint64_t second = 0;
    };
    State state() const;
    // Takes a state of this sum's own kind (and scale) as it is; a state of
    // the other kind or another scale sets the sum to its value.
    void setState(const State& s);

private:
    double scale_ = 0.0; // units per 1.0; -1 marks a plain sum
    union {
        double sum_ = 0.0; // compensated
        int64_t fixed_;    // fixed point
    };
    union {
        double comp_ = 0.0; // compensated
        double limit_;      // fixed point
    };
};

// Free functions over extended sums.
struct ExtendedPrecision {
    static void clear(Accumulator& a) { a.reset(); }
};

} // namespace morvel
