#pragma once
// Count and size checks shared by the routines of the lattice section of
// the state file. A restore reads a count only through restoredCount, so
// that no list is sized by a count that the remaining bytes cannot hold.

#include <cstddef>
#include <cstdint>

namespace morvellattice {

class Archive;

namespace latticesection {

// Fewest bytes of one element of each restored list. Strings may be stored
// with the count 0 alone (8 bytes).
constexpr uint64_t minBoreholeBytes = 3 * 8 + 4 + 4 + 4;
// A cluster record starts with its centre, radius, a spare double and two int32.
constexpr uint64_t minClusterBytes = 3 * 8 + 8 + 8 + 4 + 4;
// Three key indices and the sample count.
constexpr uint64_t minClusterKeyEntryBytes = 3 * 4 + 4;
// Spring id and failure time.
constexpr uint64_t latencyEntryBytes = 8 + 8;
// The name; the plug-in's own state may be empty.
constexpr uint64_t minSpringModelEntryBytes = 8;
// Position, friction, tensile strength, two int32, cohesion and five
// doubles, the name, the joint number and, from minor 21, the joint id.
constexpr uint64_t minJointPropBytes(int32_t minor) {
    return 3 * 8 + 2 * 8 + 2 * 4 + 6 * 8 + 8 + 4 + (minor >= 21 ? 4 : 0);
}
// m0..m6, m17, the tensor, the flag and, from minor 16, m14..m16.
constexpr uint64_t materialRecordBytes(int32_t minor) { return 8 * 8 + 6 * 8 + 1 + (minor >= 16 ? 3 * 8 : 0); }

// Writes count, or reads it and checks that it is not negative and that
// that many elements of at least minBytes each fit in what is left
// (Exception naming the list otherwise). what names the list ("node").
int32_t restoredCount(Archive& ar, int32_t count, uint64_t minBytes, const char* what);
uint32_t restoredCount(Archive& ar, uint32_t count, uint64_t minBytes, const char* what);
int64_t restoredCount(Archive& ar, int64_t count, uint64_t minBytes, const char* what);

// size as an int32 count of a saved list; Exception when the format's
// count cannot hold it.
int32_t storedCount(size_t size, const char* what);

// A barrier on the world communicator when the facade has process boxes.
void barrier();

} // namespace latticesection
} // namespace morvellattice
