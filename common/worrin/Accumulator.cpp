/*
 * Switches a sum between its plain, compensated and fixed-point kinds and carries its value or raw
 * state across. scale_ selects the kind and with it the union members that are valid, so a switch
 * reads the value first, changes scale_ and then writes through fromDouble.
 */
#include "worrin/Accumulator.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace morvel {

AccumulatorConfig Accumulator::config_;

namespace {
constexpr double kUnits = 4611686018427387904.0; // 2^62

int64_t saturatingAdd(int64_t a, int64_t b) { return Accumulator::addUnits(a, b); }

int64_t toFixed(double v, double scale) { return Accumulator::units(v, scale); }
} // namespace

void Accumulator::setLimit(double limit) {
    const double v = toDouble();
    const double l = limit > 0.0 && std::isfinite(limit) ? limit : 0.0;
    // With limit 1000 a value of 1000 becomes 2^62 units, and the int64 range ends near twice the
    // limit.
    scale_ = l > 0.0 ? kUnits / l : 0.0;
    // limit_ shares its storage with comp_, so it is written for fixed point alone; reset() then
    // leaves it untouched.
    if (scale_ > 0.0) limit_ = l;
    fromDouble(v);
}

void Accumulator::setPlain() {
    const double v = toDouble();
    scale_ = -1.0;
    fromDouble(v);
}

void Accumulator::merge(const Accumulator& o) {
    if (scale_ > 0.0 && o.scale_ == scale_) {
        fixed_ = saturatingAdd(fixed_, o.fixed_);
        return;
    }
    // Different scales or kinds are added by value.
    accumulate(o.toDouble());
}

Accumulator::State Accumulator::state() const {
    State s;
    s.fixedPoint = scale_ > 0.0;
    if (s.fixedPoint) {
        std::memcpy(&s.first, &fixed_, sizeof s.first);
        std::memcpy(&s.second, &scale_, sizeof s.second);
    } else {
        std::memcpy(&s.first, &sum_, sizeof s.first);
        std::memcpy(&s.second, &comp_, sizeof s.second);
    }
    return s;
}

void Accumulator::setState(const State& s) {
    double second = 0.0;
    std::memcpy(&second, &s.second, sizeof second);
    if (s.fixedPoint) {
        int64_t units = 0;
        std::memcpy(&units, &s.first, sizeof units);
        if (scale_ > 0.0 && second == scale_) {
            fixed_ = units;
        } else {
            // 2^61 units saved under limit 1000 come back as the value 500, which is then stored
            // in this sum's own kind.
            fromDouble(second > 0.0 ? static_cast<double>(units) / second : 0.0);
        }
        return;
    }
    double sum = 0.0;
    std::memcpy(&sum, &s.first, sizeof sum);
    if (scale_ > 0.0) {
        fromDouble(sum + second);
        return;
    }
    sum_ = sum;
    comp_ = second;
}

void Accumulator::fromDouble(double v) {
    reset();
    if (scale_ > 0.0)
        fixed_ = toFixed(v, scale_);
    else
        sum_ = v;
}

} // namespace morvel
