#pragma once
// The cube model of the exclusion-region tests and benchmark: 100 x 50 x 40 m
// at 20 cm resolution, lattice resolution 0.5 m.

#include "assembly/Global.h"
#include "model/ModelData.h"

namespace excludecube {

inline void describeCube(morvellattice::ModelData& model, morvellattice::Global& global, bool voronoi) {
    model.modelType = 1;
    model.length = 100.0;
    model.width = 50.0;
    model.height = 40.0;
    model.modelResolution = 20.0;
    model.useVoronoi = voronoi;
    global.geometry().resolution = 0.5;
}

} // namespace excludecube
