#pragma once
// The history kind of each code of the state file, constructed as a
// restore starts it: bound to model (may be null), no target yet; a spring
// kind takes position (its column in the container) as its definition
// index.

#include <cstdint>

namespace morvellattice {

class Global;
class Hist_base;

// A new history of code (owned by the caller). Exception "Invalid History
// type" for a code that names no kind; Exception "<kind> is not available
// in this build" for a kind whose quantities this build does not have.
Hist_base* createHistoryOfCode(int32_t code, Global* model, int32_t position);

} // namespace morvellattice
