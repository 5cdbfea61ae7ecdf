#pragma once
// The history kind a project file names: the writer's name of each code
// (History::typeName), compared without regard to ASCII case, and
// "microcrack area" for the fracture area.

#include "model/History.h"

namespace morvellattice {

// The code of the kind named name (8-bit text, UTF-8); History::NoType for
// a null text or a name outside the table.
History::HistType historyTypeFromName(const char* name);
// The name a file gives the kind of code: History::typeName, or "Invalid
// History type" for a code without one.
const char* historyTypeText(int32_t code);

} // namespace morvellattice
