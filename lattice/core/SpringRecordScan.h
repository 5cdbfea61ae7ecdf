#pragma once
// Where the packed records of main-lattice springs (SpringML::packState with
// data and base) end in a run of bytes, without reading them: the restore
// finds the records of a block this way and decodes them on the pool.

#include <cstddef>
#include <cstdint>

namespace morvellattice {

// A spring model's name is a short label; a longer stored length is damage.
inline constexpr uint32_t maxSpringModelNameBytes = 2048;
// Contacts of a flat joint accepted where the bytes left cannot bound them.
inline constexpr int32_t maxSpringContacts = 1 << 16;

// The lengths of a full record's fixed blocks at the state version in force.
struct SpringRecordLayout {
    int64_t base = 0, data = 0, flatJoint = 0, contact = 0, mainLattice = 0;
    static SpringRecordLayout inForce();
};

// Bytes of the full record at data when all of it lies within size bytes and
// its spring has no spring model: 0 when the record goes on past size, -1
// when it has a spring model or a flat joint of a negative or implausible
// contact count (a record read the general way, on its own).
int64_t plainSpringRecordLength(const char* data, size_t size, const SpringRecordLayout& layout);

} // namespace morvellattice
