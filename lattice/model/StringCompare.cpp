/*
 * Orders two texts in one pass without a locale: only A to Z are folded, and other bytes compare
 * by their unsigned value.
 */
#include "model/StringCompare.h"

namespace morvellattice {

namespace {
inline int foldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
} // namespace

int compareStringNoCase(const char* a, const char* b) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++p, ++q) {
        const int d = foldAscii(*p) - foldAscii(*q);
        // One end test is enough, because a zero difference at a zero byte means both texts ended.
        // A shorter text sorts first: "ab" against "ABC" gives 0 - 99 = -99.
        if (d != 0 || *p == 0) return d;
    }
}

} // namespace morvellattice
