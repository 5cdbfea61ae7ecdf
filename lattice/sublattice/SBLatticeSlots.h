#pragma once
// The force slots of the sub-lattice's springs and each node's springs,
// private to SBLattice (SBLattice.cpp, SBLatticeMechanics.cpp).
//
// The springs of the active zones are numbered in zone order and, within a
// zone, in its list order; a spring's law writes its slot only. Each node
// then adds the slots of its springs in that numbering, so the sums do not
// depend on which thread ran which zone.

#include "sublattice/SBLattice.h"

#include "gorsk/Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvellattice {

struct SBLattice::SpringSlots {
    struct Slot {
        DVect3 force;   // on end 2; end 1 takes -force (N)
        DVect3 moment1; // N m, with spin
        DVect3 moment2;
        double stiffness = 0.0;           // kn of the time step (N/m)
        double rotationalStiffness = 0.0; // kn (d^2/4 + r^2) on the contact path (N m)
        int32_t end1 = -1, end2 = -1;     // the spring's ends the numbering was built with
        uint8_t loaded = 0;               // the law ran this pass
    };
    // What the numbering was built from, per zone: active flag, spring list
    // storage and length; the zone's first slot (-1 inactive).
    struct ZoneMark {
        bool active = false;
        const void* springs = nullptr;
        size_t count = 0;
        int64_t first = -1;
    };

    std::vector<ZoneMark> zones;
    std::vector<Slot> slots;
    // Node i's springs: entries [nodeBegin[i], nodeBegin[i + 1]) of
    // nodeEntries, each 2 x slot + (0 end 1, 1 end 2), ascending.
    std::vector<int64_t> nodeBegin;
    std::vector<int64_t> nodeEntries;
    size_t nodeCount = 0;
};

} // namespace morvellattice
