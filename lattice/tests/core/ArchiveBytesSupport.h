#pragma once
// Little-endian bytes of the values a state file holds, for writing the
// expected bytes of a section by hand.

#include <cstdint>
#include <cstring>
#include <string>

namespace archivebytes {

inline std::string le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xff);
    return s;
}
inline std::string le64(uint64_t v) {
    std::string s;
    for (int i = 0; i < 8; ++i)
        s += char((v >> (8 * i)) & 0xff);
    return s;
}
inline std::string dbl(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    return le64(u);
}

} // namespace archivebytes
