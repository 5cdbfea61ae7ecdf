#pragma once
// main of a benchmark program, and the models its benchmarks share.
//
// --tiny runs every benchmark once at the program's smallest size: CI's
// sanitizer stage runs each program so, to check its set-up and its exit,
// not its speed; benchTiny() tells the program which sizes to take.
//
// A model built once for several benchmarks lives in a KeptModel, which
// main empties before it returns, and the global pool goes with it: a model
// destroyed by the exit handlers would outlive the statics of Qt and of the
// lattice library that its destructors still use.

#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace benchmain {

inline bool& tinyFlag() {
    static bool tiny = false;
    return tiny;
}

inline std::vector<std::function<void()>>& releases() {
    static std::vector<std::function<void()>> list;
    return list;
}

// Removes --tiny from argv; true when it was there.
inline bool takeTiny(int& argc, char** argv) {
    bool found = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--tiny") == 0) {
            found = true;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    return found;
}

// Removes every --NAME=VALUE from argv (name without the "=");
// the last value, or null when absent.
inline const char* takeSwitch(int& argc, char** argv, const char* name) {
    const size_t n = std::strlen(name);
    const char* value = nullptr;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') {
            value = argv[i] + n + 1;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

inline void releaseModels() {
    for (const std::function<void()>& release : releases())
        release();
    morvel::ThreadPool::destroyGlobal();
}

// Runs the benchmarks, registerAll first (null when every benchmark is
// registered statically); argc and argv without --tiny and the program's
// own size switches.
inline int run(int argc, char** argv, void (*registerAll)()) {
    std::vector<char*> args(argv, argv + argc);
    static char onePass[] = "--benchmark_min_time=0";
    if (tinyFlag()) args.push_back(onePass);
    int count = int(args.size());
    if (registerAll) registerAll();
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    releaseModels();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchmain

inline bool benchTiny() { return benchmain::tinyFlag(); }

// A model shared by the benchmarks of a program, built on first use.
template <typename T> class KeptModel {
public:
    KeptModel() {
        benchmain::releases().push_back([this] { model_.reset(); });
    }
    KeptModel(const KeptModel&) = delete;
    KeptModel& operator=(const KeptModel&) = delete;

    template <typename... Args> T& get(Args&&... args) {
        if (!model_) model_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *model_;
    }
    // Drops the model (the next get builds a new one).
    void reset() { model_.reset(); }

private:
    std::unique_ptr<T> model_;
};

// main of a program whose benchmarks are registered statically.
#define DRAVO_BENCHMARK_MAIN()                                                                                         \
    int main(int argc, char** argv) {                                                                                  \
        benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);                                                       \
        return benchmain::run(argc, argv, nullptr);                                                                    \
    }

// main of a program that registers its benchmarks in registerAll, after
// --tiny was read.
#define DRAVO_BENCHMARK_MAIN_REGISTERING(registerAll)                                                                  \
    int main(int argc, char** argv) {                                                                                  \
        benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);                                                       \
        return benchmain::run(argc, argv, &registerAll);                                                               \
    }
