#pragma once
// Fixtures of the force-displacement tests: a pool scope, a unit model and
// a generated cube stretched past the strength of many of its springs.

#include "../core/MaterialTerms.h"
#include "../core/PoolScope.h"
#include "../generation/LatticeBuildSupport.h"

#include "core/SpringML.h"
#include "mechanics/ForceDisplacement.h"

#include <vector>

namespace fdtest {

using namespace morvellattice;

using pooltest::PoolScope;

// Unit time step, unit resolution and contact area, one material with
// kn = 3e9 N/m and tensile limit 2e3 N: a spring stretched at v m/s carries
// Fn = 3e9 v after one step and fails above v = 2/3 um/s.
inline void setUnitModel(Global& global, Lattice& lattice) {
    global.resetMaterialTable(1);
    lattice.setMaterialTable(std::vector<LatticeMaterial>(1, LatticeMaterial()));
    global.material(0).tensileStrength = 1e6;
    global.material(0).ucs = 1e7;
    global.material(0).shearModulus() = 1e10;
    materialterms::edit(lattice, 0, [&](LatticeMaterial& row) {
        row.normalStiffness = 3e9;
        row.tensileStrength = 2e3;
        row.toughness = 2e3;
        row.mass = 1.0;
    });
    lattice.setSpin(false);
    lattice.setMechanicalTimeStep(1.0);
    global.geometry().resolution = 1.0;
    global.clock().timeStep = 1.0;
    global.clock().time = 0.0;
    global.constants().latticeConstantG = 1.0;
    global.constants().latticeConstantJ = 1.0;
    global.mechanics().looseNodeCriterion = 2;
}

// A generated cube stretched along x beyond the strength of many springs.
struct StretchedCube {
    buildtest::CubeModel cube;
    Lattice& lattice = *cube.lattice;
    // size: the cube's edge (m), at 50 cm resolution.
    explicit StretchedCube(double size = 2.0) : cube(size, 50.0, false) {
        const double res = cube.resolution();
        setUnitModel(cube.global, lattice);
        cube.global.geometry().resolution = res;
        cube.global.mechanics().latencyRadiusMultiplier = 1.0;
        cube.global.mechanics().latencyStepMultiplier = 1.0;
        // Strengths spread over the springs by their variability factors.
        for (Node* n : lattice.nodeArray()) {
            n->material() = 0;
            n->connectionCount() = 12;
            n->vel() = DVect3(2e-7 * n->pos().x() / res, 0, 0);
        }
    }
    // Outcome of steps force-displacement steps.
    struct Outcome {
        std::vector<int64_t> broken; // ids in break order
        int32_t brokenCount = 0;
        int32_t maxCandidates = 0;
        size_t springCount = 0;
    };
    Outcome run(int steps) {
        for (int i = 0; i < steps; ++i) {
            lattice.forcePass().pruneLatencyLists(lattice.failures(), cube.global);
            lattice.forcePass().forceDisplacementStep(lattice, cube.global, false, false, false, false);
            cube.global.clock().time += 1.0;
        }
        Outcome out;
        for (const SpringML* s : lattice.failures().brokenSprings)
            out.broken.push_back(s->id_);
        out.brokenCount = lattice.brokenSpringCount();
        out.maxCandidates = lattice.forcePass().maxSpringCandidates();
        out.springCount = lattice.springs().size();
        return out;
    }
};

} // namespace fdtest
