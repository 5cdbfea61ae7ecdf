/*
 * Serves random draws from one shared generator, created on first use. Drawing, seeding and
 * reading the seed all take its lock, so a reseed cannot fall in the middle of a draw.
 */
#include "gorsk/Random.h"

#include "gorsk/CheapSpinLock.h"

#include <mutex>

namespace {
struct Generator {
    CheapSpinLock lock;
    int seed = 0;
    std::mt19937_64 engine{0};
    std::normal_distribution<double> normal{0.0, 1.0};
};

Generator& generator() {
    static Generator g;
    return g;
}
} // namespace

double Random::Uniform() {
    Generator& g = generator();
    std::lock_guard<CheapSpinLock> guard(g.lock);
    return std::uniform_real_distribution<double>(0.0, 1.0)(g.engine);
}

double Random::Gauss() {
    Generator& g = generator();
    std::lock_guard<CheapSpinLock> guard(g.lock);
    return g.normal(g.engine);
}

double Random::LogNormal(double m, double s) {
    Generator& g = generator();
    std::lock_guard<CheapSpinLock> guard(g.lock);
    return std::lognormal_distribution<double>(m, s)(g.engine);
}

void Random::Seed(int seed) {
    Generator& g = generator();
    std::lock_guard<CheapSpinLock> guard(g.lock);
    g.seed = seed;
    // Going through 32 unsigned bits avoids sign extension: seed -1 becomes 4294967295.
    g.engine.seed(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
    // The normal distribution may hold back a second value from its last draw; without the reset
    // it would leak into the new sequence.
    g.normal.reset();
}

int Random::GetInfo() {
    Generator& g = generator();
    std::lock_guard<CheapSpinLock> guard(g.lock);
    return g.seed;
}
