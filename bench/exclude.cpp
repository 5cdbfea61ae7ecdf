// Global::isExcluded per million candidate node positions of a cube model
// (100 x 50 x 40 m, six rollers) with four finer resolution domains (box,
// cylinder sector, plane slab, triangular prism): as the main lattice asks
// (no owner, model box) and as a domain's own lattice asks (owner given).

#include "../lattice/tests/generation/ExcludeCubeSupport.h"
#include "BenchMain.h"

#include "assembly/Global.h"
#include "generation/ExclusionRegions.h"
#include "model/DomainRecords.h"
#include "model/ModelData.h"

#include "gorsk/Random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace morvellattice;

namespace {

// The domains share their dip, length, thickness and corner offsets; only the width follows the
// shape. point1 and point2 lie 10 m from the origin along x and y, so origin (-20, 5, -5) gives
// the corners (-10, 5, -5) and (-20, 15, -5).
ResolutionSpecification domain(int32_t type, int32_t shape, const DVect3& origin, double localResolution) {
    ResolutionSpecification s;
    s.seamType = type;
    s.shape = shape;
    s.origin = origin;
    s.dip = 30.0;
    s.dipDirection = 60.0;
    s.length = 20.0;
    s.width = shape == ResolutionSpecification::Cylinder ? 270.0 : 10.0;
    s.thickness = 6.0;
    s.point1 = origin + DVect3(10, 0, 0);
    s.point2 = origin + DVect3(0, 10, 0);
    s.localResolution = localResolution;
    return s;
}

// Both benchmarks query the same regions at the same points, so their times can be compared. The
// cube is described before the regions are built from it, and the points are drawn last, inside
// the outer box held by global.
struct CubeModel {
    CubeModel() : global(nullptr) {
        excludecube::describeCube(model, global, true);
        working = {domain(1, 0, DVect3(-70, -5, -20), 5.0), domain(1, 1, DVect3(-40, 0, -25), 10.0),
                   domain(0, 0, DVect3(-50, 0, -10), 15.0), domain(1, 2, DVect3(-20, 5, -5), 10.0)};
        ExclusionRegions::buildExclusionRegions(global, model, working);

        // Seeding right before the draws makes the points repeat from run to run.
        Random::Seed(1);
        points.resize(benchTiny() ? 1000 : 1000000);
        const DVect3 lo = global.geometry().outerMin, hi = global.geometry().outerMax;
        for (DVect3& p : points)
            p = DVect3(lo.x() + Random::Uniform() * (hi.x() - lo.x()), lo.y() + Random::Uniform() * (hi.y() - lo.y()),
                       lo.z() + Random::Uniform() * (hi.z() - lo.z()));
    }
    ModelData model;
    Global global;
    std::vector<ResolutionSpecification> working;
    std::vector<DVect3> points;
};

KeptModel<CubeModel> kept;

CubeModel& cube() { return kept.get(); }

void isExcludedMainLattice(benchmark::State& state) {
    CubeModel& c = cube();
    for (auto _ : state) {
        // This count hides the file-level kept, which is no longer needed here because cube() has
        // already been called.
        size_t kept = 0;
        // Combining the masks of all points gives the compiler one value it must keep, so the work
        // of filling bits cannot be dropped as unused.
        uint64_t orBits = 0;
        for (const DVect3& p : c.points) {
            uint64_t bits = 0;
            if (!ExclusionRegions::isExcluded(c.global, p, bits, 1.0, nullptr, true)) ++kept;
            orBits |= bits;
        }
        benchmark::DoNotOptimize(kept);
        benchmark::DoNotOptimize(orBits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.points.size()));
}
BENCHMARK(isExcludedMainLattice)->Unit(benchmark::kMillisecond);

void isExcludedOwnLattice(benchmark::State& state) {
    CubeModel& c = cube();
    // The owner is identified by address alone: it is the first domain, the box, in the same
    // vector that buildExclusionRegions was given. That vector must therefore not be resized after
    // construction.
    const void* owner = &c.working[0];
    for (auto _ : state) {
        size_t kept = 0;
        for (const DVect3& p : c.points) {
            uint64_t bits = 0;
            if (!ExclusionRegions::isExcluded(c.global, p, bits, 0.5, owner, false)) ++kept;
        }
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.points.size()));
}
BENCHMARK(isExcludedOwnLattice)->Unit(benchmark::kMillisecond);

} // namespace

DRAVO_BENCHMARK_MAIN()
