// A few hundred mechanical steps of a small breaking lattice, bit for bit
// against values stored from a run of the step as it was before the spring
// constants were cached: any rearrangement of the force pass or the law of
// motion must leave every force, moment, velocity and displacement as it
// was. DRAVO_WRITE_GOLDEN=1 rewrites the stored values (common/tests/GoldenFile.h).

#include "../../../common/tests/GoldenFile.h"
#include "../core/AccumulatorScope.h"
#include "ForceDisplacementSupport.h"

#include "core/MaterialRecord.h"
#include "core/SpringML.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/LawOfMotion.h"

#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

using accumulatortest::AccumulatorScope;
using pooltest::PoolScope;

struct Case {
    const char* name; // also the golden file's stem
    bool twoRocks;
    int accumulatorType;
    double forceLimit, momentLimit; // N, N m
    uint32_t poolThreads;
    int steps;
    bool combined = false;                        // the time loop's step (forceDisplacementAndMotion)
    double size = 2.0;                            // the cube's edge, m
    double stretch = 1.0;                         // scales the initial velocities
    std::function<void(Lattice&, int)> edit = {}; // before each step, with its number
};

// The stretched cube at a stable step: m = 1 kg, kn = 3e9 N/m, so
// dt = 2e-6 s is well below sqrt(m / kn); stretched along x and sheared in
// y so that springs fail over the run; spin with a rotation field. With
// twoRocks the nodes alternate between two rocks of different stiffness
// and strength, the first of them anisotropic.
std::string runCase(const Case& c) {
    PoolScope::use(c.poolThreads);
    AccumulatorScope config(c.accumulatorType, c.forceLimit, c.momentLimit);
    fdtest::StretchedCube t(c.size);
    Global& global = t.cube.global;
    Lattice& lattice = t.lattice;
    const double dt = 2e-6;
    const double res = t.cube.resolution();
    lattice.setSpin(true);
    lattice.setMechanicalTimeStep(dt);
    global.clock().timeStep = dt;
    if (c.twoRocks) {
        global.resetMaterialTable(2);
        std::vector<LatticeMaterial> table(2);
        for (int k = 0; k < 2; ++k) {
            MaterialRecord& m = global.material(k);
            m.tensileStrength = 1e6 * (1 + k);
            m.ucs = 1e7;
            m.shearModulus() = 1e10;
            m.anisotropic = k == 0;
            m.anisotropyNormal = k == 0 ? DVect3(0.0, 0.6, 0.8) : DVect3(1.0, 0.0, 0.0);
            m.stiffnessAnisotropyRatio = 1.5 + k;
            m.strengthAnisotropyRatio = 0.7;
            m.toughnessAnisotropyRatio = 1.2;
            LatticeMaterial& l = table[size_t(k)];
            l.normalStiffness = 3e9 * (1.0 + 0.5 * k);
            l.tensileStrength = 2e3 * (1.0 + 0.3 * k);
            l.toughness = 2e3;
            l.mass = 1.0;
        }
        lattice.setMaterialTable(table);
    }
    int i = 0;
    for (Node* n : lattice.nodeArray()) {
        const DVect3 p = n->pos() / res;
        n->material() = c.twoRocks ? (i++ % 2) : 0;
        n->vel() = DVect3(2e-3 * p.x(), 5e-4 * p.x(), -3e-4 * p.z()) * c.stretch;
        n->angularVelocity() = DVect3(1e-3 * p.y(), -2e-3 * p.z(), 5e-4 * p.x());
    }
    for (int step = 0; step < c.steps; ++step) {
        if (c.edit) c.edit(lattice, step);
        lattice.forcePass().pruneLatencyLists(lattice.failures(), global);
        if (c.combined) {
            lattice.forcePass().forceDisplacementAndMotion(lattice, global, false, false, false, false);
        } else {
            lattice.forcePass().forceDisplacementStep(lattice, global, false, false, false, false);
            lattice.motion().lawOfMotion(lattice.nodeArray(), lattice.runSettings(), global);
        }
        global.clock().time += dt;
    }
    // Exact values as hexadecimal floats: nodes, then spring forces, then
    // the broken springs in break order.
    std::ostringstream out;
    char text[64];
    auto put = [&](double v) {
        std::snprintf(text, sizeof text, "%a\n", v);
        out << text;
    };
    for (const Node* n : lattice.nodeArray()) {
        for (int a = 0; a < 3; ++a) {
            put(n->forceSum()[a].toDouble());
            put(n->momentSum()[a].toDouble());
            put(n->vel()[a]);
            put(n->angularVelocity()[a]);
            put(n->disp()[a]);
        }
    }
    for (const SpringML* s : lattice.springs())
        for (int a = 0; a < 3; ++a)
            put(s->normalForceRef()[a]);
    out << "broken";
    for (const SpringML* s : lattice.failures().brokenSprings)
        out << ' ' << s->id_;
    out << '\n';
    return out.str();
}

} // namespace

TEST(MechanicalStepGolden, breakingCubeKeepsItsStoredForcesAndMotion) {
    PoolScope restorePool;
    const Case cases[] = {
        {"step_one_rock", false, 0, 0.0, 0.0, 2, 300},
        {"step_one_rock_compensated", false, 1, 0.0, 0.0, 7, 300},
        {"step_two_rocks_fixed_point", true, 2, 1e7, 1e5, 7, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string values = runCase(c);
        const std::string path = std::string(DRAVO_MECHANICS_GOLDEN_DIR) + "/" + c.name + ".txt";
        // A run in which nothing broke would not test the breakage path.
        EXPECT_EQ(values.find("broken\n"), std::string::npos);
        EXPECT_TRUE(golden::matchesText(path, values));
    }
}

// The time loop's step (the law of motion beside the clusters' bookkeeping)
// gives the stored values too: at 1, 2 and 8 participants, in every
// accumulation mode.
TEST(MechanicalStepGolden, timeLoopStepKeepsTheStoredForcesAndMotion) {
    PoolScope restorePool;
    const Case cases[] = {
        {"step_one_rock", false, 0, 0.0, 0.0, 0, 300, true},
        {"step_one_rock", false, 0, 0.0, 0.0, 1, 300, true},
        {"step_one_rock", false, 0, 0.0, 0.0, 7, 300, true},
        {"step_one_rock_compensated", false, 1, 0.0, 0.0, 2, 300, true},
        {"step_two_rocks_fixed_point", true, 2, 1e7, 1e5, 7, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " pool " + std::to_string(c.poolThreads));
        const std::string values = runCase(c);
        const std::string path = std::string(DRAVO_MECHANICS_GOLDEN_DIR) + "/" + c.name + ".txt";
        EXPECT_TRUE(golden::matchesText(path, values));
    }
}

// Two-pass steps note the springs' ends only after an edit their key
// covers: an end re-pointed (step 10), an inactive spring appended (20, 33),
// the list cut (30), its last spring replaced at the same count (35), a kind
// bit set (40). Each such step notes, and so does the one after a rebuild
// (new builds); the steps between note nothing. The bits are those of a run
// that notes and rebuilds the incidence every step.
TEST(MechanicalStepGolden, twoPassStepsNoteTheEndsAgainAfterEachEdit) {
    PoolScope restorePool;
    auto inactiveSpring = [](Lattice& lattice, int64_t a, int64_t b) {
        auto* s = new SpringML;
        s->id_ = 100000 + int64_t(lattice.springs().size());
        s->setEnd1(a);
        s->setEnd2(b);
        s->addFlags(Spring::INACTIVE);
        lattice.springs().push_back(s);
        lattice.springs().resetChunks();
    };
    auto cutLast = [](Lattice& lattice) {
        SpringList& springs = lattice.springs();
        ASSERT_GT(springs.size(), 0);
        std::vector<char> keep(springs.size(), 1);
        keep[keep.size() - 1] = 0;
        springs.keepInOrder(keep, [](SpringML* s) { delete s; });
        springs.resetChunks();
    };
    auto edits = [&](Lattice& lattice, int step) {
        SpringList& springs = lattice.springs();
        if (step == 10) springs.back()->setEnd1(0); // last spring (noted last) to node 0
        if (step == 20 || step == 33) inactiveSpring(lattice, 0, 1);
        if (step == 30) cutLast(lattice);
        if (step == 35) {
            cutLast(lattice);
            inactiveSpring(lattice, 1, 2);
        }
        if (step == 40) springs[81]->addFlags(Spring::SKIP_MECH);
    };
    std::vector<int> noted;
    int64_t notings = 0;
    auto watched = [&](Lattice& lattice, int step) {
        const int64_t now = lattice.forcePass().incidence().storedNotings();
        if (now != notings) noted.push_back(step - 1);
        notings = now;
        edits(lattice, step);
    };
    auto everyStep = [&](Lattice& lattice, int step) {
        edits(lattice, step);
        lattice.forcePass().incidence().resize(0); // the next pass notes and rebuilds
    };
    for (const uint32_t pool : {0u, 7u}) {
        SCOPED_TRACE("pool " + std::to_string(pool));
        // 61 steps: the callback before step 60 sees step 59's noting.
        const Case rebuilt{"", false, 0, 0.0, 0.0, pool, 61, false, 4.0, 0.01, everyStep};
        const std::string expected = runCase(rebuilt);
        EXPECT_NE(expected.find("broken\n"), std::string::npos);
        noted.clear();
        notings = 0;
        Case keyed = rebuilt;
        keyed.edit = watched;
        EXPECT_TRUE(golden::sameText(expected, runCase(keyed)));
        EXPECT_EQ(noted, (std::vector<int>{0, 1, 10, 11, 20, 21, 30, 31, 33, 34, 35, 36, 40}));
    }
}
