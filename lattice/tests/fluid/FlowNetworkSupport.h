#pragma once
// A model whose lattice carries fluid joints placed by hand: each joint
// sits on its own spring between two nodes at the joint's position, and
// pipes join them. The model description carries one Newtonian fluid
// "Water" (1000 kg/m3, 1 mPa s) and is in SI units.

#include "../core/MaterialTerms.h"
#include "../core/PoolScope.h"
#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeParts.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidNetworkBuilder.h"
#include "fluid/Pipe.h"
#include "model/MaterialRecords.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace flowtest {

using namespace morvellattice;

struct FlowModel {
    explicit FlowModel(double viscosity = 0.001, double density = 1000.0) : global(nullptr) {
        lattice = newLattice(nullptr);
        global.adoptLattice(lattice);
        lattice->bindModelData(&model);
        global.resetMaterialTable(1);
        materialterms::resize(*lattice, 1);
        FluidProperty water;
        water.density = density;
        water.viscosity = viscosity;
        water.bulkModulus = 2e9;
        model.fluids["Water"] = water;
        model.fluid.fluidType = "Water";
        network = new FluidJoint();
        global.adoptFluidNetwork(network);
        network->buildFluidTable(model);
        global.mechanics().gravity = 0.0;
        global.fluid().cavitationPressure = 0.0;
    }

    Node& addNode(const DVect3& p) {
        auto* n = new Node;
        n->pos() = p;
        lattice->nodeArray().push_back(n);
        return *n;
    }

    // A saturated joint at position on a fresh spring with the aperture.
    FJoint& addJoint(const DVect3& position, double aperture, double pressure = 0.0) {
        const int64_t first = int64_t(lattice->nodeArray().size());
        addNode(position - DVect3(0.0, 0.0, 0.01));
        addNode(position + DVect3(0.0, 0.0, 0.01));
        auto* spring = new SpringML;
        spring->setEnd1(first);
        spring->setEnd2(first + 1);
        lattice->springs().push_back(spring);
        auto* joint = new FJoint(network->nextFJointSeq());
        joint->setSpring(spring);
        spring->setFluidElement(joint);
        joint->position_ = position;
        joint->aperture_ = aperture;
        joint->pressure_ = pressure;
        joint->saturation_ = 1.0;
        FluidNetworkBuilder(*network).append(joint);
        return *joint;
    }

    Pipe& connect(FJoint& a, FJoint& b, double aperture, double length) {
        Pipe& p = FluidNetworkBuilder(*network).connect(a, b);
        p.aperture_ = aperture;
        p.length_ = length;
        return p;
    }

    // Pipe counts and mean half lengths as the fluid initialisation sets them.
    void prepare() {
        network->prepareJoints();
        network->accumulatePipeLengths();
        network->averagePipeLengths();
    }

    // An n x n grid of joints 1 m apart in the plane z = 0 (joint i n + j at
    // (i, j, 0)) with uneven apertures 1e-4 (1 + (7 i + 3 j) mod 5) m and
    // pressures base + step ((13 i + 5 j) mod 11) Pa, joined by 1 m pipes
    // 2e-4 m wide along x and 3e-4 m along y.
    void addGrid(int n, double base, double step) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                addJoint(DVect3(i, j, 0.0), 1e-4 * (1 + (i * 7 + j * 3) % 5), base + step * ((i * 13 + j * 5) % 11));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (i + 1 < n) connect(joint(size_t(i * n + j)), joint(size_t((i + 1) * n + j)), 2e-4, 1.0);
                if (j + 1 < n) connect(joint(size_t(i * n + j)), joint(size_t(i * n + j + 1)), 3e-4, 1.0);
            }
    }
    // prepare(); the first joint injects 1e-6 m3/s, the last one is held at
    // its pressure; conductances computed.
    void injectFirstHoldLast() {
        prepare();
        joint(0).injectionRate_ = 1e-6;
        joint(network->joints().size() - 1).pressureFree_ = false;
        network->computeConductances();
    }

    FJoint& joint(size_t i) { return *network->joints()[i]; }
    Pipe& pipe(size_t i) { return *network->pipes()[i]; }

    ModelData model;
    Global global;
    Lattice* lattice = nullptr;
    FluidJoint* network = nullptr;
};

// Runs `run` (it builds a model, steps it and returns the values to
// compare) on the calling thread alone and with seven pool threads beside
// it, and expects the same bits from both: the passes reduce their
// per-thread partial results in a fixed order. The pool is restored after.
template <class Run> void expectSameBitsAtOneAndEightThreads(const Run& run) {
    pooltest::PoolScope restore;
    pooltest::PoolScope::use(0);
    const std::vector<double> one = run();
    pooltest::PoolScope::use(7);
    const std::vector<double> eight = run();
    ASSERT_EQ(one.size(), eight.size());
    for (size_t i = 0; i < one.size(); ++i)
        EXPECT_EQ(one[i], eight[i]) << i;
}

} // namespace flowtest
