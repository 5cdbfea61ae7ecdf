#pragma once
// A spring that failed in tension on some process, as it travels to rank 0
// for the breakage decision: 80 bytes without gaps, sent as raw bytes in
// machine byte order (doubles IEEE 754). Ids are global ids of the process
// decomposition; lengths in m, forces in N.
//
// BreakKey orders candidates for breaking: inverse failing force 1/F
// ascending (largest force first), then midpoint, then spring id ascending.

#include "gorsk/Vector.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace morvellattice {

struct BreakCandidateRecord {
    double midpointX = 0.0; // mean of the end nodes' positions
    double midpointY = 0.0;
    double midpointZ = 0.0;
    double latencyRadiusSquared = 0.0; // see latencyRadiusSquared() below
    double inverseForce = 0.0;         // 1/F of the failing force
    int64_t springId = -1;             // -1: never filled
    int64_t node1Id = -1;
    int64_t node2Id = -1;
    int32_t node1IntactCount = 0; // intact springs of the end nodes on the sender
    int32_t node2IntactCount = 0;
    int32_t senderRank = 0;
    int32_t crossingRank = -1; // first other rank the spring reaches into, else -1
};

static_assert(sizeof(BreakCandidateRecord) == 80, "the candidate record travels as 80 bytes");
static_assert(std::is_trivially_copyable<BreakCandidateRecord>::value, "sent as raw bytes");
static_assert(std::is_standard_layout<BreakCandidateRecord>::value, "fixed field offsets");
static_assert(offsetof(BreakCandidateRecord, latencyRadiusSquared) == 24, "layout");
static_assert(offsetof(BreakCandidateRecord, springId) == 40, "layout");
static_assert(offsetof(BreakCandidateRecord, node1IntactCount) == 64, "layout");
static_assert(offsetof(BreakCandidateRecord, crossingRank) == 76, "layout");

// Squared radius around a break inside which no other spring may break while
// the break is recent: m^2 R^2, R = resolution x (s1 + s2) / 2 with the size
// factors s1, s2 of the end nodes and the latency radius multiplier m.
inline double latencyRadiusSquared(double multiplier, double resolution, double sizeFactor1, double sizeFactor2) {
    const double r = resolution * (sizeFactor1 + sizeFactor2) * 0.5;
    return multiplier * multiplier * r * r;
}

// A break of an earlier step that still holds back breaks around it
// (kept on rank 0 across steps, pruned by Lattice::pruneLatencyLists).
struct GlobalLatencyEntry {
    double breakTime = 0.0; // s
    DVect3 midpoint;        // m
};

struct BreakKey {
    double inverseForce = 0.0;
    int64_t springId = 0;
    // Equal forces (a regular lattice has many) go by midpoint, x then y
    // then z: ids are numbered one way in one process and another in a
    // split run, the midpoint is the same in both.
    double midpointX = 0.0, midpointY = 0.0, midpointZ = 0.0;

    bool operator<(const BreakKey& o) const {
        if (inverseForce != o.inverseForce) return inverseForce < o.inverseForce;
        if (midpointX != o.midpointX) return midpointX < o.midpointX;
        if (midpointY != o.midpointY) return midpointY < o.midpointY;
        if (midpointZ != o.midpointZ) return midpointZ < o.midpointZ;
        return springId < o.springId;
    }
};

} // namespace morvellattice
