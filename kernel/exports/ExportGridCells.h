#pragma once
// Cells of an export grid: block centroid (model frame) and (I, J, K).

#include "gorsk/FArray.h"
#include "gorsk/Vector.h"

#include <QPair>

namespace morvellattice {

using ExportGridCells = FArray<QPair<DVect3, IVect3>, 32>;

} // namespace morvellattice
