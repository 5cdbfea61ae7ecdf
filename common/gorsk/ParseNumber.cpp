/*
 * Parses decimal integers strictly through one template that both public functions instantiate
 * with their own type, which also decides whether a minus sign is accepted.
 */
#include "gorsk/ParseNumber.h"

#include <charconv>
#include <system_error>

namespace {

// from_chars reads a maximal prefix; the whole text must be used.
template <typename T> std::optional<T> parseWhole(std::string_view text, T min, T max) {
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, value, 10);
    // An overflowing number sets ec, while trailing characters leave ptr short of end: "12abc"
    // stops at the a. Both must be checked.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

} // namespace

std::optional<int64_t> ParseNumber::integer(std::string_view text, int64_t min, int64_t max) {
    return parseWhole<int64_t>(text, min, max);
}

std::optional<uint64_t> ParseNumber::unsignedInteger(std::string_view text, uint64_t min, uint64_t max) {
    return parseWhole<uint64_t>(text, min, max);
}
