/*
 * Converts integers to and from big-endian bytes by shifting, independent of host byte order and
 * of the pointer's alignment. The caller provides 4 or 8 accessible bytes.
 */
#pragma once
// 32- and 64-bit fields of the packed (big-endian) records read and
// rewritten in place.

#include <cstdint>

namespace morvellattice {

inline int64_t readBigEndian64(const char* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | uint64_t(static_cast<unsigned char>(p[i]));
    return int64_t(v);
}

inline int32_t readBigEndian32(const char* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | uint32_t(static_cast<unsigned char>(p[i]));
    return int32_t(v);
}

// Fills from the last byte backwards, lowest bits first: 258 ends in 01 02.
inline void writeBigEndian64(char* p, int64_t value) {
    uint64_t v = uint64_t(value);
    for (int i = 7; i >= 0; --i, v >>= 8)
        p[i] = char(v & 0xff);
}

inline void writeBigEndian32(char* p, int32_t value) {
    uint32_t v = uint32_t(value);
    for (int i = 3; i >= 0; --i, v >>= 8)
        p[i] = char(v & 0xff);
}

} // namespace morvellattice
