// The node sums of the matrix-flow and thermal sub-steps are gathered per
// node in spring order: the same bits at any thread count, and the sums of
// adding spring by spring.

#include "../core/PoolScope.h"
#include "MatrixTestSupport.h"
#include "mechanics/MatrixFlow.h"
#include "mechanics/ThermalStep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace morvellattice;
using matrixtest::CubeGrid;
using pooltest::PoolScope;

namespace {

const MatrixFlow::Fluid water{1000.0, 1.0 / 12e-3};

// The parts in which the two sub-steps differ, held as functions so that run() builds, steps and
// reads both in the same way. springValue and nodeSum pick the quantities whose bits are compared.
struct SubStep {
    const char* name;
    std::function<void(CubeGrid&)> setUp; // materials and spring values
    std::function<void(CubeGrid&)> step;
    std::function<double(const SpringML&)> springValue;
    std::function<double(const Node&)> nodeSum;
};

// Spring values and node sums after steps sub-steps at poolThreads.
std::vector<double> run(const SubStep& sub, uint32_t poolThreads, int steps) {
    PoolScope::use(poolThreads);
    // Each run builds its own grid, so none starts from values another run left. Ten nodes a side
    // make 1000 nodes and 3 x 9 x 10 x 10 = 2700 springs.
    CubeGrid grid(10);
    grid.global.mechanics().gravity = 9.81;
    sub.setUp(grid);
    for (int i = 0; i < steps; ++i)
        sub.step(grid);
    std::vector<double> v;
    for (const SpringML* s : grid.lattice->springs())
        v.push_back(sub.springValue(*s));
    for (const Node* n : grid.lattice->nodeArray()) {
        v.push_back(sub.nodeSum(*n));
        // The count shares the vector with the sums; a double holds whole numbers up to 2^53
        // exactly, so comparing bits still compares counts.
        v.push_back(double(n->sumCount_));
    }
    return v;
}

} // namespace

TEST(MatrixPasses, nodeSumsAndSpringValuesAreTheSameAtOneTwoAndEightThreads) {
    PoolScope restorePool;
    const SubStep subSteps[] = {
        {"matrix flow",
         [](CubeGrid& g) {
             g.editTerms(0, [&](LatticeMaterial& row) {
                 row.normalStiffness = 1e9;
                 row.permeability = 1e-12;
             });
             // Values of mixed sign and size make the last bits of a sum depend on the order of
             // its additions, which is what the test has to notice.
             for (size_t i = 0; i < g.lattice->springs().size(); ++i)
                 g.spring(int(i)).setRelativeMatrixPressure(1e6 * std::sin(double(i)) + 3e5 * std::cos(0.1 * i));
             // Must follow the loop, which would otherwise overwrite the fixed value: spring 0
             // gets 1e6 x sin 0 + 3e5 x cos 0 = 3e5 there.
             g.fix(0, 2e6);
         },
         [](CubeGrid& g) { g.lattice->matrixFlow().matrixFlowStep(*g.lattice, g.global, 0.2, water); },
         [](const SpringML& s) { return s.relativeMatrixPressureValue(); }, [](const Node& n) { return n.valueSum_; }},
        {"heat conduction",
         [](CubeGrid& g) {
             g.editTerms(0, [&](LatticeMaterial& row) {
                 row.conductivityTerm = 2.0;
                 row.heatCapacityTerm = 1e3;
             });
             for (size_t i = 0; i < g.lattice->springs().size(); ++i)
                 g.spring(int(i)).setTemperature(20.0 + 50.0 * std::sin(0.7 * double(i)));
             g.spring(7).setBrokenState(1);
         },
         [](CubeGrid& g) {
             g.lattice->thermalStep().thermalStep(g.lattice->springs(), g.lattice->nodeArray(),
                                                  g.lattice->runSettings(), g.lattice->forcePass(),
                                                  g.lattice->runControl(), 10.0);
         },
         [](const SpringML& s) { return s.temperatureValue(); }, [](const Node& n) { return n.temperature_; }},
    };
    for (const SubStep& sub : subSteps) {
        SCOPED_TRACE(sub.name);
        // The calling thread counts too, so 0, 1 and 7 pool threads mean 1, 2 and 8 threads; the
        // single-threaded run is the reference.
        const std::vector<double> one = run(sub, 0, 5);
        for (uint32_t poolThreads : {1u, 7u}) {
            SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
            const std::vector<double> more = run(sub, poolThreads, 5);
            ASSERT_EQ(one.size(), more.size());
            size_t differing = 0;
            // Bits are compared because == would take 0.0 and -0.0 as equal and a NaN as different
            // from itself. Counting gives one failure line instead of one per value.
            for (size_t i = 0; i < one.size(); ++i)
                if (std::memcmp(&one[i], &more[i], sizeof(double)) != 0) ++differing;
            EXPECT_EQ(differing, 0u);
        }
    }
}
