#include "worrin/SharedStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using morvel::storeChanged;

namespace {

uint64_t bitsOf(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

double withBits(uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

struct Pair {
    const void* pointer;
    double value;
};

} // namespace

// Values that compare equal but differ in their bits (-0 and +0, NaNs of
// other payloads) are stored: what stays in place is what was asked for,
// bit for bit; a value already in place stays.
TEST(SharedStore, storesEveryValueWhoseBitsDiffer) {
    const double quietNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double before, after;
    } cases[] = {
        {"negative zero over zero", 0.0, -0.0},
        {"zero over negative zero", -0.0, 0.0},
        {"another NaN payload", quietNaN, withBits(bitsOf(quietNaN) | 1)},
        {"a NaN over a number", 1.5, quietNaN},
        {"a number over a NaN", quietNaN, 2.5},
        {"the same value", 3.25, 3.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double slot = c.before;
        storeChanged(slot, c.after);
        EXPECT_EQ(bitsOf(slot), bitsOf(c.after));
    }

    int a = 0, b = 0;
    Pair pair{&a, 1.0};
    storeChanged(pair, Pair{&b, 1.0});
    EXPECT_EQ(pair.pointer, &b);
    storeChanged(pair, Pair{&b, -0.0});
    EXPECT_TRUE(std::signbit(pair.value));
}

// A vector takes the other's elements when any differs or the sizes do,
// and keeps its storage when it can.
TEST(SharedStore, aVectorTakesTheElementsWhereAnyDiffers) {
    using Bytes = std::vector<uint8_t>;
    const struct {
        const char* name;
        Bytes before, after;
    } cases[] = {
        {"one element differs", {1, 2, 3}, {1, 2, 4}},
        {"longer", {1, 2}, {1, 2, 0}},
        {"shorter", {1, 2, 3}, {1}},
        {"emptied", {1}, {}},
        {"from empty", {}, {7, 8}},
        {"the same", {5, 6}, {5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes slot = c.before;
        slot.reserve(8);
        const uint8_t* storage = slot.data();
        storeChanged(slot, c.after);
        EXPECT_EQ(slot, c.after);
        EXPECT_EQ(slot.data(), storage);
    }
}
