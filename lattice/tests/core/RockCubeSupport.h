#pragma once
// The 1 m cube (SI) of one rock "rock" at 20 cm resolution without Voronoi
// springs that the model initialisation tests build.

#include "model/ModelData.h"

namespace rockcube {

inline void describeOneRockCube(morvellattice::ModelData& model) {
    model.modelType = 1;
    model.length = model.width = model.height = 1.0;
    model.modelResolution = 20.0;
    model.useVoronoi = false;
    model.material = "rock";
    morvellattice::MaterialProperty rock;
    rock.name = "rock";
    rock.density = 2650;
    rock.youngsModulus = 2e10;
    rock.poissonsRatio = 0.25;
    model.materials["rock"] = rock;
}

} // namespace rockcube
