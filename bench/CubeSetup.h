#pragma once
// A cube model at 50 cm resolution prepared the way model initialisation
// prepares it up to the node cell space: the cube description, the brick
// (scale in m per brick unit, lattice resolution from the replica volume),
// the exclusion regions and the node cell space. With voronoi the node cell
// space covers the generation box.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "cycle/LatticeParts.h"
#include "generation/ExclusionRegions.h"
#include "generation/NodeBrick.h"
#include "model/DomainRecords.h"
#include "model/ModelData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

struct CubeSetup {
    morvellattice::ModelData model;
    std::unique_ptr<morvellattice::Global> global;
    std::vector<morvellattice::ResolutionSpecification> working;
    double scale = 0.0;

    CubeSetup(double edge, bool voronoi) {
        using namespace morvellattice;
        model.modelType = 1;
        model.length = model.width = model.height = edge;
        model.modelResolution = 50.0; // cm
        model.useVoronoi = voronoi;
        global.reset(new Global(nullptr));
        global->geometry().useVoronoi = voronoi;
        global->adoptLattice(newLattice(nullptr));
        Lattice& lattice = *global->L();
        lattice.bindModelData(&model);
        const double volume = readPBrick(lattice.nodeBrickSlot(), QString(), lattice.runSettings().output);
        scale = model.modelResolution * 0.01 / 0.2;
        global->geometry().resolution = std::cbrt(volume) * scale;
        ExclusionRegions::buildExclusionRegions(*global, model, working);
        generation::setupNodeCellSpace(lattice.nodeCellsSlot(), &model, *global, voronoi);
    }
};

// Runs build on a fresh cube set-up in every iteration of state, timing the
// build alone (set-up and teardown paused); nodes and springs of the last.
template <class Build>
void timeCubeBuilds(benchmark::State& state, double edge, bool voronoi, Build build, size_t& nodes, size_t& springs) {
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = std::make_unique<CubeSetup>(edge, voronoi);
        morvellattice::Lattice& lattice = *setup->global->L();
        state.ResumeTiming();

        build(*setup, lattice);

        state.PauseTiming();
        nodes = lattice.nodeArray().size();
        springs = lattice.springs().size();
        setup.reset();
        state.ResumeTiming();
    }
}

// v = E p on every node, a small uniform strain rate; each node gets
// material 0 and 12 intact connections.
inline void setUniformStrainRate(morvellattice::Lattice& lattice) {
    const double E[3][3] = {{2e-6, 5e-7, 0.0}, {5e-7, -1e-6, 3e-7}, {0.0, 3e-7, 1.5e-6}};
    for (morvellattice::Node* n : lattice.nodeArray()) {
        n->material() = 0;
        n->connectionCount() = 12;
        DVect3 v;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                v[i] += E[i][j] * n->pos()[j];
        n->vel() = v;
    }
}

// One rock far stronger than any load (every spring stays intact: kn 1e9,
// strengths 1e30) of the given lattice mass, spin on, a 1e-5 s time-step
// estimate, and v = E p, a small uniform strain rate, on every node
// (material 0, 12 intact connections).
inline void setUnbreakableStrainedRock(morvellattice::Global& global, morvellattice::Lattice& lattice,
                                       double mass = morvellattice::LatticeMaterial().mass) {
    global.resetMaterialTable(1);
    morvellattice::MaterialRecord& rock = global.material(0);
    rock.tensileStrength = 1e30;
    rock.ucs = 1e31;
    rock.shearModulus() = 1e10;
    morvellattice::LatticeMaterial m;
    m.normalStiffness = 1e9;
    m.tensileStrength = 1e30;
    m.toughness = 1e30;
    m.mass = mass;
    lattice.setMaterialTable({m});
    lattice.setMechanicalTimeStep(1e-5);
    lattice.setSpin(true);
    setUniformStrainRate(lattice);
}
