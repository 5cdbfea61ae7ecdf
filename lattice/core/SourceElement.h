#pragma once
// A velocity source of the lattice: drives velocity component `axis` of its
// nodes with a pulse of the given amplitude and period. Owned by the
// lattice; the mechanics that applies it is not part of this record.

#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class Archive;

class SourceElement {
public:
    // State-file record: axis (int32), corner1, corner2 (3 doubles each),
    // amplitude, period (double), the node count (int32) and each node
    // index as int64. A restore refuses (Exception) an axis other than 0,
    // 1, 2, a count the remaining bytes cannot hold, or an index, taken in
    // all its 64 bits, outside [0, nodeCount).
    void archive(Archive& ar, int64_t nodeCount);

    int32_t axis = 0; // 0, 1, 2: x, y, z
    DVect3 corner1;   // m
    DVect3 corner2;   // m
    double amplitude = 0.0;
    double period = 0.0;        // s
    std::vector<int32_t> nodes; // indices into the lattice's nodes
};

} // namespace morvellattice
