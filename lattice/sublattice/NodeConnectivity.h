#pragma once
// The Voronoi contacts of one sub-lattice node: one ConnectivityPoint per
// face of its cell shared with another node (recorded on both nodes), from
// which a zone makes its springs when it is built. The used flag of a point
// is set once a spring was made from it; the list's flag once any was.

#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

struct ConnectivityPoint {
    int64_t node = -1; // grid index of the other node
    double area = 0.0; // m2, the shared Voronoi face
    DVect3 centroid;   // m, absolute position of the face's centroid
    uint8_t used = 0;
};

struct NodeConnectivity {
    std::vector<ConnectivityPoint> points;
    bool flag = false;
};

} // namespace morvellattice
