#pragma once
// The lattice's nodes, springs and joint properties with their indices and
// the two cell spaces (Lattice::Stores). A record of its own so that code
// handed only the stores needs no lattice. The pass buffers over them are
// the force pass's (mechanics/ForceDisplacement.h).

#include "core/NodeArray.h"
#include "core/OwnedPart.h"
#include "core/SpringIdIndex.h"
#include "core/SpringList.h"

#include <QHash>
#include <QVector>

#include <cstdint>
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
    QVector<JointProp*> jointProps; // owned
    SpringIdIndex springIndex;
};

} // namespace morvellattice
