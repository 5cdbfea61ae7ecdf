#pragma once
// Whole-text decimal integers of command lines and other user text.
//
// The text must be the number and nothing else: an optional '-' (signed
// form only) and decimal digits. Refused (no value): an empty text, leading
// or trailing blanks, a '+' sign, any other character ("12abc", "1e3",
// "0x10", "1.5"), a value outside the type, and a value outside [min, max].
// Plain C++ (no Qt, no fmt), so stand-alone tools can compile it in.

#include <cstdint>
#include <optional>
#include <string_view>

class ParseNumber {
public:
    static std::optional<int64_t> integer(std::string_view text, int64_t min, int64_t max);
    // No sign at all: "-0" and "-1" are refused.
    static std::optional<uint64_t> unsignedInteger(std::string_view text, uint64_t min, uint64_t max);
};
