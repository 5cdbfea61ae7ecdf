#pragma once
// The lattice's perforation clusters and lattice boreholes (Lattice::Wells),
// held and changed by the lattice's PerforationClusters
// (fluid/PerforationClusters.h), read by everyone through Lattice::wells().
// A record of its own so that code handed only the wells needs no lattice.

#include "gorsk/CheapSpinLock.h"

#include <QSet>

#include <vector>

namespace morvellattice {

class Borehole;
class Clust;
class SpringML;

// A spring set with its own lock (Lattice::GuardedSprings).
struct GuardedSprings {
    CheapSpinLock lock;
    QSet<SpringML*> springs;
};

struct LatticeWells {
    std::vector<Borehole*> boreholes; // owned, in creation order
    std::vector<Clust*> clusters;     // owned, in creation order
    GuardedSprings clusterSprings;    // inside springs of the open clusters (collectOpenClusterSprings)
};

} // namespace morvellattice
