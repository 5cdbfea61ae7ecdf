/*
 * Gives each distinct limit an index that fixed-point sums carry in their tag, and converts sums
 * between the two forms and to or from Accumulator::State. Lookups read the table without a lock,
 * up to the count in limitCount; only an insertion takes limitLock. Entries are never changed or
 * removed, so an index stays good as long as the process runs.
 */
#include "worrin/CompactAccumulator.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace morvel {

double CompactAccumulator::scales_[CompactAccumulator::maxLimits];

namespace {

constexpr double kUnits = 4611686018427387904.0; // 2^62, as Accumulator

double limits[CompactAccumulator::maxLimits];
std::atomic<size_t> limitCount{0};
std::mutex limitLock;

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The index of limit among the first n entries, or n.
size_t findLimit(double limit, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (sameBits(limits[i], limit)) return i;
    return n;
}

} // namespace

uint64_t CompactAccumulator::tagOfLimit(double limit) {
    size_t n = limitCount.load(std::memory_order_acquire);
    size_t i = findLimit(limit, n);
    if (i == n) {
        std::lock_guard<std::mutex> guard(limitLock);
        // Another thread may have entered this limit since the unlocked look, so the search runs
        // again under the lock.
        n = limitCount.load(std::memory_order_relaxed);
        i = findLimit(limit, n);
        if (i == n) {
            if (n == maxLimits) throw std::length_error("more distinct accumulator limits than a sum can name");
            limits[n] = limit;
            // A limit of 4.0 gives 2^60 units per 1.0, so a value at the limit takes 2^62.
            scales_[n] = kUnits / limit;
            // Stored last: a thread that acquires the new count also sees both entries filled.
            limitCount.store(n + 1, std::memory_order_release);
        }
    }
    return fixedTag | uint64_t(i);
}

void CompactAccumulator::setLimit(double limit) {
    // Read before tag_ changes, since the tag decides how the first word is read.
    const double v = toDouble();
    const double l = limit > 0.0 && std::isfinite(limit) ? limit : 0.0;
    tag_ = l > 0.0 ? tagOfLimit(l) : 0;
    fromDouble(v);
}

double CompactAccumulator::limit() const { return isFixed() ? limits[tag_ & indexMask] : 0.0; }

Accumulator::State CompactAccumulator::state() const {
    Accumulator::State s;
    s.fixedPoint = isFixed();
    if (s.fixedPoint) {
        const double scale = scaleAt(tag_);
        std::memcpy(&s.first, &fixed_, sizeof s.first);
        std::memcpy(&s.second, &scale, sizeof s.second);
    } else {
        std::memcpy(&s.first, &sum_, sizeof s.first);
        s.second = tag_;
    }
    return s;
}

void CompactAccumulator::setState(const Accumulator::State& s) {
    double second = 0.0;
    std::memcpy(&second, &s.second, sizeof second);
    if (s.fixedPoint) {
        int64_t units = 0;
        std::memcpy(&units, &s.first, sizeof units);
        // Equal scales keep the units exact; otherwise they pass through a double, which may round
        // beyond 2^53.
        if (isFixed() && second == scaleAt(tag_)) {
            fixed_ = units;
        } else {
            fromDouble(second > 0.0 ? static_cast<double>(units) / second : 0.0);
        }
        return;
    }
    double sum = 0.0;
    std::memcpy(&sum, &s.first, sizeof sum);
    if (isFixed()) {
        fromDouble(sum + second);
        return;
    }
    sum_ = sum;
    // A compensation read as a signalling NaN would read as the fixed-point
    // tag: it stays a NaN, quiet.
    tag_ = (s.second & tagMask) == fixedTag ? s.second | 0x0008000000000000ull : s.second;
}

} // namespace morvel
