// One threaded pass of a node-like update over an entity container:
// v += F/m dt, x += v dt, F = 0, for 10^6 and 10^7 elements on 1, 2, 4 and 8
// participants (the caller plus a pool of participants - 1 threads), and the
// cost of a region on a small container, passes following one another as the
// fluid passes of one step do; and a sample-sized pass with and without
// the fine tail.

#include "BenchMain.h"
#include "core/MultiContainer.h"

#include "gorsk/Vector.h"
#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Particle {
    DVect3 position;
    DVect3 velocity;
    DVect3 force{1.0, -2.0, 0.5};
    double mass = 2.0;
};

using Particles = morvel::MultiContainer<Particle>;
constexpr double dt = 1e-6;

void lawOfMotion(Particles::Iterator& first, Particles::Iterator& last, uint32_t, uint32_t) {
    for (Particles::Iterator i = first; i != last; ++i) {
        Particle& p = **i;
        // v += F / m dt, x += v dt
        p.velocity += p.force * (dt / p.mass);
        p.position += p.velocity * dt;
    }
}

// Times back-to-back passes of update over state.range(0) elements on
// state.range(1) participants, in chunks of chunk elements.
template <class Update> void timePasses(benchmark::State& state, size_t chunk, bool fineTail, Update update) {
    const size_t count = size_t(state.range(0));
    const uint32_t participants = uint32_t(state.range(1));
    morvel::ThreadPool pool(participants - 1);
    std::vector<Particle> storage(count);
    Particles particles;
    particles.setChunkSize(chunk);
    particles.setFineTail(fineTail);
    particles.reserve(count);
    for (Particle& p : storage)
        particles.push_back(&p);
    for (auto _ : state) {
        particles.run(update, true, &pool);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

void containerPass(benchmark::State& state) { timePasses(state, 200, false, lawOfMotion); }

// Back-to-back passes over a few thousand elements: the region's own cost
// (waking the pool, the chunk claims, the end of the region) dominates.
void smallPass(benchmark::State& state) { timePasses(state, 200, false, lawOfMotion); }

// Some 100 ns of arithmetic per element.
void heavyUpdate(Particles::Iterator& first, Particles::Iterator& last, uint32_t, uint32_t) {
    for (Particles::Iterator i = first; i != last; ++i) {
        Particle& p = **i;
        for (int k = 0; k < 40; ++k)
            p.velocity = p.velocity * 0.999 + p.force * (dt / p.mass);
        p.position += p.velocity * dt;
    }
}

// A pass the size of the sample's spring pass (115572 elements in chunks
// of 1000, some 100 ns each) with and without the fine tail: the region
// ends when the last chunk does.
void tailPass(benchmark::State& state) { timePasses(state, 1000, state.range(2) != 0, heavyUpdate); }

// 10^4 elements for the large pass with --tiny.
void registerAll() {
    const std::vector<int64_t> large =
        benchTiny() ? std::vector<int64_t>{10000} : std::vector<int64_t>{1000000, 10000000};
    benchmark::RegisterBenchmark("smallPass", smallPass)
        ->ArgNames({"elements", "threads"})
        ->ArgsProduct({{500, 2000, 5000, 20000}, {1, 8}})
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("containerPass", containerPass)
        ->ArgNames({"elements", "threads"})
        ->ArgsProduct({large, {1, 2, 4, 8}})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("tailPass", tailPass)
        ->ArgNames({"elements", "threads", "fineTail"})
        ->ArgsProduct({{benchTiny() ? 10000 : 115572}, {8}, {0, 1}})
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
}

} // namespace

DRAVO_BENCHMARK_MAIN_REGISTERING(registerAll)
