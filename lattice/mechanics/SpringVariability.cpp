/*
 * Turns the model seed, a spring id and a purpose number into a private random stream, and uses
 * one such stream per factor to fill in a spring's missing variability factors. Because no stream
 * is shared, skipping one factor does not shift the draws of the others.
 */
#include "mechanics/SpringVariability.h"

#include "core/MaterialRecord.h"
#include "core/SpringData.h"
#include "model/Distribution.h"

#include <QString>

#include <algorithm>

namespace morvellattice {

namespace {

uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

RandomStream SpringVariability::streamFor(int64_t springId, uint64_t purpose) {
    // The seed passes through 32 bits unsigned, so -1 enters as 4294967295. Mixing before and
    // after the id is added keeps neighbouring ids from giving neighbouring streams.
    return RandomStream(mix(mix(uint64_t(uint32_t(Distribution::Seed()))) ^ uint64_t(springId)) + purpose);
}

void SpringVariability::drawFactors(SpringData& spring, const MaterialRecord& m1, const MaterialRecord& m2) {
    double factors[4] = {spring.youngsModulusFactor(), spring.tensileStrengthFactor(), spring.ucsFactor(),
                         spring.toughnessFactor()};
    const double deviations[4] = {0.5 * (m1.youngsModulusVariability + m2.youngsModulusVariability),
                                  0.5 * (m1.tensileStrengthVariability + m2.tensileStrengthVariability),
                                  0.5 * (m1.ucsVariability + m2.ucsVariability),
                                  0.5 * (m1.toughnessVariability + m2.toughnessVariability)};
    for (int k = 0; k < 4; ++k) {
        // Zero means not yet drawn.
        if (factors[k] != 0.0) continue;
        if (deviations[k] == 0.0) {
            factors[k] = 1.0;
            continue;
        }
        RandomStream stream = streamFor(spring.id_, uint64_t(k));
        const Distribution d(1.0, deviations[k], QString::fromStdString(m1.variabilityDistribution));
        // Wide distributions can draw below zero; -0.2 becomes 0.
        factors[k] = std::max(0.0, d.ranValue(1.0, stream));
    }
    spring.setVariabilityFactors(factors[0], factors[1], factors[2], factors[3]);
}

} // namespace morvellattice
