/*
 * Packs plain numbers into one record for the exchange to gather and select from; crossingRank
 * keeps its default, and a test with springs across ranks sets it afterwards.
 */
#pragma once
// A break candidate record built field by field for the exchange tests.

#include "mechanics/BreakCandidateRecord.h"

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

inline BreakCandidateRecord makeCandidate(int64_t spring, double force, int64_t n1, int64_t n2, int32_t c1, int32_t c2,
                                          DVect3 mid = DVect3(0.0), double radius2 = 0.0, int32_t sender = 0) {
    BreakCandidateRecord r;
    r.midpointX = mid.x();
    r.midpointY = mid.y();
    r.midpointZ = mid.z();
    r.latencyRadiusSquared = radius2;
    // A force of 2.0 is stored as 0.5, so ascending keys put the largest force first.
    r.inverseForce = 1.0 / force;
    r.springId = spring;
    r.node1Id = n1;
    r.node2Id = n2;
    r.node1IntactCount = c1;
    r.node2IntactCount = c2;
    r.senderRank = sender;
    return r;
}

} // namespace morvellattice
