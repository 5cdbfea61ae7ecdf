#pragma once
// The minor version of the state format that packed entity records follow.
// New state files are written at `current`; while a state file is read, the
// restore puts the file's own minor version in force (Scope) so that both
// the readers and the block sizes they derive from packing a fresh entity
// follow the older layout. Process-wide; reads are atomic.

#include <cstdint>

namespace morvellattice {

class StateVersion {
public:
    static constexpr int32_t current = 36;

    static int32_t inForce();
    static void setInForce(int32_t minor);

    // Puts minor in force for its lifetime, then the previous version back.
    class Scope {
    public:
        explicit Scope(int32_t minor);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        int32_t previous_;
    };
};

} // namespace morvellattice
