#pragma once

namespace morvellattice {

// Compares two zero-terminated 8-bit texts byte by byte with ASCII letters
// folded to lower case: negative, 0 or positive. A null text is empty.
int compareStringNoCase(const char* a, const char* b);

} // namespace morvellattice
