#pragma once
// Voronoi contacts of the sub-lattice nodes. Every face shared by the cells
// of two nodes is one ConnectivityPoint on each of them, with the same area
// and point; a zone turns the records of its nodes into springs when it is
// first activated, setting used on both records of the face it made a
// spring from, and the node's flag once any spring came from its list.

#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

struct ConnectivityPoint {
    uint64_t other = 0; // grid index of the node on the other side of the face
    double area = 0.0;  // m2
    DVect3 point;       // area-weighted face centroid, absolute (m)
    uint8_t used = 0;   // a spring was made from this face
};

struct NodeConnectivity {
    std::vector<ConnectivityPoint> points;
    uint8_t flag = 0; // a spring was made from one of the points
};

} // namespace morvellattice
