#pragma once
// The lattice size of a pass benchmark, given on its command line as
// --nodes=N (about N nodes; Google Benchmark's own flags pass through), and
// the resident memory of the process for the per-node memory counters.

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// Removes --nodes=N from argv and returns N, or fallback when absent.
inline int64_t takeNodeCount(int& argc, char** argv, int64_t fallback) {
    int64_t n = fallback;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], "--nodes=", 8) == 0) {
            n = std::max<int64_t>(1, std::atoll(argv[i] + 8));
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    return n;
}

// Edge (m) of a cube of the 50 cm brick lattice holding about n nodes: the
// brick places about 9.93 nodes per m^3 (a 50 m cube holds 1.24e6), so the
// edge is 0.5 m x cbrt(0.8057 n), n x 0.8057 rounded to whole nodes.
inline double cubeEdgeForNodes(int64_t n) { return 0.5 * std::cbrt(std::round(double(n) * 0.8057)); }

// VmRSS of this process in bytes (0 where /proc is not there).
inline double residentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "VmRSS:") == 0) return 1024.0 * std::atof(line.c_str() + 6);
    return 0.0;
}

// main of a pass benchmark: the size is read before the benchmarks run;
// --tiny makes the fallback tinyFallback (bench/BenchMain.h).
#define DRAVO_BENCHMARK_MAIN_WITH_SIZE(sizeVariable, fallback, tinyFallback)                                           \
    int main(int argc, char** argv) {                                                                                  \
        benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);                                                       \
        sizeVariable = takeNodeCount(argc, argv, benchTiny() ? (tinyFallback) : (fallback));                           \
        return benchmain::run(argc, argv, nullptr);                                                                    \
    }
