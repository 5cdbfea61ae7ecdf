#pragma once
// Runs a restore over the same bytes twice: from a stream that knows its
// length and from one that reads front to back and cannot seek, so cannot
// tell it. restore(Archive&) is handed a restoring archive each time.

#include "core/Archive.h"

#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

namespace fuzzsupport {

class OneWayBuffer : public std::streambuf {
public:
    explicit OneWayBuffer(std::string& bytes) {
        char* p = bytes.data();
        setg(p, p, p + bytes.size());
    }
};

template <typename Restore> void restoreBothWays(std::string& bytes, Restore restore) {
    using morvellattice::Archive;
    for (bool oneWay : {false, true}) {
        std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
        OneWayBuffer buffer(bytes);
        std::istream oneWayStream(&buffer);
        Archive ar = oneWay ? Archive(&oneWayStream, nullptr, false, true, false) : Archive(&s, false, true, false);
        restore(ar);
    }
}

} // namespace fuzzsupport
