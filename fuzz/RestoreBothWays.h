#pragma once
// Runs a restore over the same bytes twice: from a stream that knows its
// length and from one that reads front to back and cannot seek, so cannot
// tell it. restore(Archive&) is handed a restoring archive each time.

#include "core/Archive.h"

#include <cstddef>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

namespace fuzzsupport {

// Reads front to back and cannot seek, so it cannot tell its length.
class OneWayBuffer : public std::streambuf {
public:
    OneWayBuffer(const char* data, size_t size) {
        char* p = const_cast<char*>(data);
        setg(p, p, p + size);
    }
    explicit OneWayBuffer(std::string& bytes) : OneWayBuffer(bytes.data(), bytes.size()) {}
};

template <typename Restore> void restoreBothWays(std::string& bytes, Restore restore) {
    using morvellattice::Archive;
    {
        std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&s, false, true, false);
        restore(ar);
    }
    OneWayBuffer buffer(bytes);
    std::istream oneWayStream(&buffer);
    Archive ar(&oneWayStream, nullptr, false, true, false);
    restore(ar);
}

} // namespace fuzzsupport
