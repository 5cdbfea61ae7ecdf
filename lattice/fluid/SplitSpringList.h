#pragma once
// A spring list of a cluster or a liner saved by a run split over
// processes: rank 0 writes an int32 count and, in ascending global id, each
// spring's number in the state file (the lattice's savedSpringIds, -1 when
// the file does not hold it). Every process hands over the springs of the
// list it computes: its own and those crossing into other boxes, which no
// process owns alone; the copies meet on rank 0. Collective.

#include "core/SavedSpringIds.h"

#include <cstdint>
#include <vector>

namespace morvelxd {
class IMPIDomain;
}

namespace morvellattice {

class Archive;
class SpringML;

void storeSplitSpringList(Archive& ar, const SavedSpringIds& savedSpringIds, const morvelxd::IMPIDomain& domain,
                          const std::vector<const SpringML*>& springs, const char* what);

} // namespace morvellattice
