#pragma once
// The lattice's nodes, springs and joint properties with their indices, the
// pass buffers over them and the two cell spaces (Lattice::Stores). A record
// of its own so that code handed only the stores needs no lattice.

#include "core/NodeArray.h"
#include "core/OwnedPart.h"
#include "core/SpringList.h"
#include "mechanics/SpringGather.h"
#include "mechanics/SpringIncidence.h"

#include <QHash>
#include <QVector>

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace morvellattice {

struct BrickRecords;
class JointProp;
class NodeBucket;
class SpringBucket;
class SpringML;

struct LatticeStores {
    OwnedPart<BrickRecords> brick; // the periodic brick (generation/Pbrick.h), empty until read
    NodeArray nodes;               // owned nodes
    SpringList springs;            // owned springs
    OwnedPart<NodeBucket> nodeCells;
    OwnedPart<SpringBucket> springCells;
    SpringIncidence incidence; // the springs of each node, for the gathering passes
    SpringGather gather;       // force slots of the force pass
    // One value per spring and whether it counts, for the node sums of the
    // matrix-flow and thermal sub-steps.
    std::vector<double> springValues;
    std::vector<uint8_t> springValueUsed;
    QVector<JointProp*> jointProps; // owned
    QHash<int64_t, SpringML*> springIndex;
    // Global spring id -> the spring's number in the state file, filled on
    // rank 0 by the lattice section when a split run is stored; an id
    // without entry (or -1) was not written. Empty in a single process.
    QHash<int64_t, int64_t> savedSpringIds;
    std::unordered_set<int> cellScratch; // scratch set of spring-cell numbers
};

} // namespace morvellattice
