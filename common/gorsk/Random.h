#pragma once
// The process-wide random generator. Draws are serialised by a spin lock so
// concurrent callers never corrupt the state; code that needs results
// independent of thread scheduling uses its own seeded RandomStream instead.

#include <cstdint>
#include <random>

class Random {
public:
    static double Uniform();                     // [0, 1)
    static double Gauss();                       // standard normal
    static double LogNormal(double m, double s); // exp(m + s * N(0,1))
    static void Seed(int seed);
    static int GetInfo(); // the current seed
};

// A private generator with the same draws, for per-entity or per-worker
// sequences that must not depend on the order in which threads run.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed) : engine_(seed) {}
    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    double gauss() { return std::normal_distribution<double>(0.0, 1.0)(engine_); }
    double logNormal(double m, double s) { return std::lognormal_distribution<double>(m, s)(engine_); }

private:
    std::mt19937_64 engine_;
};
