#pragma once
// Which process counts a spring in the sums a split run adds over its
// processes (broken springs, crack areas): a spring held by two processes
// (a boundary spring) counts on the one whose box holds its midpoint, so
// the processes' parts add up to what one process counts.

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

// True without a split run; otherwise for a spring of this process (local
// id below the domain's bound) whose midpoint lies in this process's box.
inline bool countsSpringHere(int64_t localId, const DVect3& midpoint) {
    const morvelxd::IMPIDomain* domain = defaultProcessDomain();
    if (!domain || !domain->isInitialized()) return true;
    if (localId >= domain->localIdBound()) return false;
    const double point[3] = {midpoint.x(), midpoint.y(), midpoint.z()};
    return domain->processOfPoint(point) == domain->getRank();
}

} // namespace morvellattice
