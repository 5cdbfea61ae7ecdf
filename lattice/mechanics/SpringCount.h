#pragma once
// Which process counts a spring in the sums a split run adds over its
// processes (broken springs, crack areas): a spring held by two processes
// (a boundary spring) counts on the one whose box holds its midpoint, so
// the processes' parts add up to what one process counts.

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"

#include "gorsk/Vector.h"

namespace morvellattice {

// True without a split run; otherwise for a spring this process holds as
// its own (held, the caller's test of its local id) whose midpoint lies in
// this process's box.
inline bool countsSpringHere(bool held, const DVect3& midpoint) {
    const morvelxd::IMPIDomain* domain = defaultProcessDomain();
    if (!domain || !domain->isInitialized()) return true;
    if (!held) return false;
    const double point[3] = {midpoint.x(), midpoint.y(), midpoint.z()};
    return domain->processOfPoint(point) == domain->getRank();
}

} // namespace morvellattice
