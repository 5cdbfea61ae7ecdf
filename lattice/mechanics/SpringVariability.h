#pragma once
// Per-spring random draws that do not depend on which thread handles the
// spring or in which order: every draw comes from a private stream seeded
// by the model's seed (Distribution::Seed), the spring id and a purpose
// number, never from the process-wide generator.

#include "gorsk/Random.h"

#include <cstdint>

namespace morvellattice {

class MaterialRecord;
class SpringData;

class SpringVariability {
public:
    // Purposes 0..3 are the four variability factors.
    static constexpr uint64_t flatJointOrientation = 16;

    // The stream of one spring and purpose; the same seed, id and purpose
    // always give the same draws.
    static RandomStream streamFor(int64_t springId, uint64_t purpose);

    // Draws the factors still at 0 (Young's modulus, tensile strength, UCS,
    // toughness): 1 when the mean relative deviation d of the two end
    // materials is 0, else max(0, a draw of mean 1 and deviation d from the
    // first end material's variability distribution). Factors already set
    // are kept.
    static void drawFactors(SpringData& spring, const MaterialRecord& end1, const MaterialRecord& end2);
};

} // namespace morvellattice
