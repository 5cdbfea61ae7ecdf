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
    static constexpr int32_t current = 40;
    // From this minor the node and spring sections write the columns that
    // hold one value in every record once, in their header (RecordMask).
    static constexpr int32_t maskedRecords = 40;

    static int32_t inForce();
    static void setInForce(int32_t minor);

    // Major version of the model section written by this build.
    static constexpr int32_t currentMajor = 11;
    // Versions of the state last saved or restored: the current ones during
    // and after a save, the file's during and after a restore; 10 and 35
    // before the first of either. Process-wide.
    static int32_t restoredMajor();
    static int32_t restoredMinor();
    static void setRestoredMajor(int32_t major);
    static void setRestoredMinor(int32_t minor);
    // The same two values in place, for the lattice facade's version
    // accessors; written only on the thread that drives the model.
    static int32_t& restoredMajorInPlace();
    static int32_t& restoredMinorInPlace();
    // Major and minor version a save writes: currentMajor and current until
    // the facade changes them.
    static int32_t& writtenMajor();
    static int32_t& writtenMinor();
    // The four values above back to 11 / 10 / current / 35 (a new facade).
    static void resetToDefaults();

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
