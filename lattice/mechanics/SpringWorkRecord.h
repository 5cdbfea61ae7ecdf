#pragma once
// Per-spring scratch of the force pass. Each force worker keeps one record
// on its stack, zeroed at the start of its chunk with the worker index, the
// four run switches, halfStiffnessMultiplier and areaScale set; the spring
// preparation (Lattice::prepareSpring) refills the rest for every spring,
// the spring law works on it and the force workers hand its result to the
// end nodes. SI units; normal forces are positive in tension.

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

class INode;
class SpringML;

struct SpringWorkRecord {
    SpringML* spring = nullptr;          // the spring being processed
    int32_t workerIndex = 0;             // 0 .. number of pool threads
    double contactArea = 0.0;            // areaScale x s^2, s = mean size factor of the ends (m2)
    double normalStiffness = 0.0;        // kn of this step (N/m)
    double latticeNormalStiffness = 0.0; // kn as a plain lattice spring (intact Voronoi springs only)
    DVect3 relativeVelocity;             // end 1 minus end 2 at the contact point (m/s)
    bool thermalActive = false;
    bool fluidActive = false;
    bool simplifiedRegime = false;
    bool approximatePressureGradient = false;
    double expansionCoefficient = 0.0; // mean thermal expansion of the two materials (1/K)
    double length = 0.0;               // end-node distance (m)
    DVect3 normal;                     // unit contact normal
    DVect3 shearForce;                 // N
    double normalForce = 0.0;          // N, positive in tension
    double previousShearAlongNormal = 0.0;
    double tensileLimit = 0.0;            // N
    double toughnessLimit = 0.0;          // N
    double materialMean = 0.0;            // mean shear modulus of the two materials (Pa)
    DVect3 nodeForce1, nodeForce2;        // flat-joint law only (N)
    DVect3 nodeMoment1, nodeMoment2;      // flat-joint law only (N m)
    double strengthRatio = 0.0;           // (UCS1 + UCS2) / (T1 + T2)
    DVect3 halfBranch;                    // with spin: moment arm from end 2 to the contact point
    DVect3 branch1, branch2;              // intact Voronoi springs: p1 - c, c - p2
    double effectiveTensileForce = 0.0;   // normal force + matrix pressure x pressure area
    double halfStiffnessMultiplier = 0.0; // 0.5 x the stiffness multiplier
    double areaScale = 0.0;               // contact-area scale x res^2 (m2)
    INode* endNode1 = nullptr;            // set only for springs of a spring-model plug-in
    INode* endNode2 = nullptr;
};

// A spring that failed in this pass with a copy of its work record, its
// slot in the pass's SpringGather (its index in the spring list; -1 when
// queued outside a pass) and its ends and id as the law found them (a
// break keeps them), so that the breakage reads no spring to order them.
struct SpringBreakCandidate {
    SpringML* spring = nullptr;
    SpringWorkRecord record;
    int64_t slot = -1;
    int64_t end1 = -1, end2 = -1;
    int64_t springId = -1;
};

} // namespace morvellattice
