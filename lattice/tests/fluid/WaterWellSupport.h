#pragma once
// The model of the wellbore flow and proppant tests: the global adopts a
// lattice for the clusters, the fluid network and one borehole container,
// with water (1000 kg/m3, 1 mPa s, K_f = 2e9 Pa) as the model's fluid.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"

namespace fluidtest {

inline void adoptWaterWell(morvellattice::Global& global, morvellattice::Lattice* lattice,
                           morvellattice::FluidJoint* network, morvellattice::FluidBHContainer* container,
                           morvellattice::ModelData& model) {
    global.adoptLattice(lattice);
    global.adoptFluidNetwork(network);
    morvellattice::FluidProperty water;
    water.density = 1000.0;
    water.viscosity = 0.001;
    water.bulkModulus = 2e9;
    model.fluids["Water"] = water;
    model.fluid.fluidType = "Water";
    network->buildFluidTable(model);
    global.adoptBoreholeNetwork(container);
}

} // namespace fluidtest
