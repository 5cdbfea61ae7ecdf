/*
 * Checks that text is taken as an integer only when the whole of it is one decimal number within
 * the given bounds. Signed and unsigned parsing both return an optional, which is empty for
 * refused text, so a refusal cannot be mistaken for the value 0. The cases sit on both sides of
 * the limits of the 64-bit types and of narrower bounds.
 */
#include "gorsk/ParseNumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {
constexpr int64_t int64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t int64Max = std::numeric_limits<int64_t>::max();
constexpr uint64_t uint64Max = std::numeric_limits<uint64_t>::max();
} // namespace

TEST(ParseNumber, signedTextMustBeOneWholeNumberInRange) {
    struct Case {
        const char* text;
        // Both bounds belong to the range: with 0 to 100, "100" is accepted and "101" refused.
        int64_t min, max;
        bool accepted;
        // Compared for accepted text only; refused cases carry a 0 that is not read.
        int64_t value;
    };
    const Case cases[] = {
        {"12", 0, 100, true, 12},
        {"0", 0, 100, true, 0},
        {"-7", -10, 10, true, -7},
        {"007", 0, 100, true, 7},
        {"100", 0, 100, true, 100},
        {"101", 0, 100, false, 0},
        {"-1", 0, 100, false, 0},
        {"9223372036854775807", int64Min, int64Max, true, int64Max},
        {"-9223372036854775808", int64Min, int64Max, true, int64Min},
        {"9223372036854775808", int64Min, int64Max, false, 0},
        {"99999999999999999999", int64Min, int64Max, false, 0},
        {"", int64Min, int64Max, false, 0},
        {"12abc", int64Min, int64Max, false, 0},
        {"1e3", int64Min, int64Max, false, 0},
        {"1.5", int64Min, int64Max, false, 0},
        {"0x10", int64Min, int64Max, false, 0},
        {" 12", int64Min, int64Max, false, 0},
        {"12 ", int64Min, int64Max, false, 0},
        {"+12", int64Min, int64Max, false, 0},
        {"-", int64Min, int64Max, false, 0},
        {"--1", int64Min, int64Max, false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<int64_t> v = ParseNumber::integer(c.text, c.min, c.max);
        // Stops the test on a mismatch, since reading *v from an empty optional below would be
        // undefined.
        ASSERT_EQ(c.accepted, v.has_value()) << '"' << c.text << '"';
        if (c.accepted) {
            EXPECT_EQ(c.value, *v) << c.text;
        }
    }
}

TEST(ParseNumber, unsignedTextTakesNoSign) {
    // An empty optional equals no value, so these comparisons also fail if the text is refused.
    EXPECT_EQ(uint64Max, ParseNumber::unsignedInteger("18446744073709551615", 0, uint64Max));
    EXPECT_EQ(20240611u, ParseNumber::unsignedInteger("20240611", 0, uint64Max));
    // The first is one more than the largest value. "-0" is refused for its sign, although zero
    // lies in the range.
    for (const char* refused : {"18446744073709551616", "-1", "-0", "", "+5", "5x", "1e3"})
        EXPECT_FALSE(ParseNumber::unsignedInteger(refused, 0, uint64Max).has_value()) << '"' << refused << '"';
    EXPECT_FALSE(ParseNumber::unsignedInteger("3", 4, 8).has_value());
    EXPECT_FALSE(ParseNumber::unsignedInteger("9", 4, 8).has_value());
}

// The text ends where the view ends, not at a terminating zero.
TEST(ParseNumber, readsOnlyTheGivenView) {
    const std::string text = "1234";
    // The view covers "12" while the digits go on behind it. Reading on would give 1234, which is
    // above the maximum of 100.
    EXPECT_EQ(12, ParseNumber::integer(std::string_view(text.data(), 2), 0, 100));
}
