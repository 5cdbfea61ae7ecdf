#pragma once
// A square grid of side^2 fluid joints of water on their own springs, each
// joined to its right and upper neighbour by a pipe (about 2 side^2 pipes, at
// most pipesWanted), for the fluid-network benchmarks. Apertures and
// pressures vary smoothly over the grid; pipe lengths are 1 m.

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

#include <cmath>
#include <limits>

struct GridNetwork {
    explicit GridNetwork(int side, int pipesWanted = std::numeric_limits<int>::max()) : global(nullptr) {
        using namespace morvellattice;
        lattice = newLattice(nullptr);
        global.adoptLattice(lattice);
        lattice->bindModelData(&model);
        FluidProperty water;
        water.density = 1000.0;
        water.viscosity = 0.001;
        water.bulkModulus = 2e9;
        model.fluids["Water"] = water;
        model.fluid.fluidType = "Water";
        network = new FluidJoint();
        global.adoptFluidNetwork(network);
        network->buildFluidTable(model);
        global.mechanics().gravity = 9.81;

        // Both ends of every spring at one node: the passes read only flags.
        lattice->nodeArray().push_back(new Node);
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) {
                auto* spring = new SpringML;
                lattice->springs().push_back(spring);
                auto* joint = new FJoint(network->nextFJointSeq());
                joint->setSpring(spring);
                spring->setFluidElement(joint);
                joint->position_ = DVect3(i, j, -0.01 * i);
                joint->aperture_ = 1e-4 * (1.0 + 0.5 * std::sin(0.1 * i + 0.07 * j));
                joint->pressure_ = 1e6 + 1e3 * ((i * 31 + j * 17) % 101);
                joint->saturation_ = 1.0;
                FluidNetworkBuilder(*network).append(joint);
            }
        int made = 0;
        for (int i = 0; i < side && made < pipesWanted; ++i)
            for (int j = 0; j < side && made < pipesWanted; ++j) {
                FJoint* a = network->joints()[size_t(i * side + j)];
                for (int d = 0; d < 2 && made < pipesWanted; ++d) {
                    const int ni = i + (d == 0 ? 1 : 0), nj = j + (d == 1 ? 1 : 0);
                    if (ni >= side || nj >= side) continue;
                    FJoint* b = network->joints()[size_t(ni * side + nj)];
                    Pipe& p = FluidNetworkBuilder(*network).connect(*a, *b);
                    p.aperture_ = 0.5 * (a->aperture_ + b->aperture_);
                    p.length_ = 1.0;
                    ++made;
                }
            }
    }

    // Joint preparation and pipe lengths, once the caller has set its values.
    void prepare() {
        network->prepareJoints();
        network->accumulatePipeLengths();
        network->averagePipeLengths();
    }

    morvellattice::ModelData model;
    morvellattice::Global global;
    morvellattice::Lattice* lattice = nullptr;
    morvellattice::FluidJoint* network = nullptr;
};
